// sped-bench's DMA commands: a realistic synthetic DMA file of Bahia (fixed-width lines written
// from the program's own record layouts), its import measured against the engine's
// prepared-insert ceiling on the module's own table in the same run, and the window's monthly
// consultations measured against the plain reading of the tables they sum.
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

#include "core/dmdbmovra.h"
#include "dma/consultasdma.h"
#include "dma/importadma.h"
#include "dma/layoutsdma.h"
#include "fb/database.h"
#include "fb/error.h"
#include "fb/text1252.h"
#include "ferramentas_bench.h"

namespace {

using namespace bench;

// One line of a record type, every field filled by its conversion from the running number n.
QString linhaDoTipo(const LayoutDma& l, qint64 n, int ano, int mes, const QString& ie) {
  static const QString nomes[] = {QString::fromUtf8("COMÉRCIO D'OESTE LTDA"), QStringLiteral("ATACADO BAHIA SA"),
                                  QString::fromUtf8("INDÚSTRIA DO RECÔNCAVO"), QStringLiteral("MERCADO CENTRAL ME")};
  QString linha;
  for (const CampoDma& c : l.campos) {
    QString v;
    if (c.coluna == QLatin1String("TIPOREG")) v = l.tipo;
    else if (c.coluna == QLatin1String("ANOREF")) v = QString::number(ano);
    else if (c.coluna == QLatin1String("MESREF")) v = QString::number(mes).rightJustified(2, QLatin1Char('0'));
    else if (c.coluna == QLatin1String("INSCRICAOESTAD")) v = ie;
    else if (c.coluna == QLatin1String("SIGLA_UF") || c.coluna.endsWith(QLatin1String("_UF")))
      v = (n % 3 == 0) ? QStringLiteral("BA") : (n % 3 == 1) ? QStringLiteral("SP") : QStringLiteral("PE");
    else {
      switch (c.conversao) {
        case ConversaoDma::Texto:
          v = c.largura <= 2 ? QString::number(n % 10).rightJustified(c.largura, QLatin1Char('0'))
                             : nomes[n % 4].left(c.largura);
          break;
        case ConversaoDma::Numero:
          v = QString::number(n % 100000).right(c.largura).rightJustified(c.largura, QLatin1Char('0'));
          break;
        case ConversaoDma::Valor:
          v = QString::number((n * 7919) % 1000000000LL).rightJustified(c.largura, QLatin1Char('0'));
          break;
        case ConversaoDma::Data:
          v = QDate(ano, mes, 1).addMonths(1).addDays(-1).toString(QStringLiteral("ddMMyyyy"));
          break;
      }
    }
    linha += v.leftJustified(c.largura, QLatin1Char(' '), true);
  }
  return linha;
}

// Declarations of many registrations and months, each with its identification, operations by
// state and by CFOP group (most of the lines), stock, apuração and the accountant; a master
// record first and the closing record last.
int generateDma(const QStringList& args) {
  const qint64 alvo = argumento(args, "--lines", "100000").toLongLong();
  const QString saida = argumento(args, "--out");
  if (saida.isEmpty()) return erro("informe --out ARQUIVO");
  QFile f(saida);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return erro("não foi possível criar " + saida);
  qint64 n = 0;
  QByteArray buf;
  auto escreve = [&](const QString& tipo, int ano, int mes, const QString& ie) {
    buf += fb::toWin1252(linhaDoTipo(*LayoutDoTipoDma(tipo), n, ano, mes, ie));
    buf += "\r\n";
    ++n;
    if (buf.size() > (1 << 20)) {
      f.write(buf);
      buf.clear();
    }
  };
  escreve("00", 2023, 1, QString());
  qint64 declaracoes = 0;
  while (n < alvo - 1) {
    const int ano = 2020 + int(declaracoes / 12 % 5);
    const int mes = 1 + int(declaracoes % 12);
    const QString ie = QString::number(10000000 + declaracoes / 60).rightJustified(9, QLatin1Char('0'));
    ++declaracoes;
    escreve("01", ano, mes, ie);
    for (int i = 0; i < 5 && n < alvo - 1; ++i) escreve("08", ano, mes, ie);
    for (int i = 0; i < 5 && n < alvo - 1; ++i) escreve("09", ano, mes, ie);
    for (int i = 0; i < 30 && n < alvo - 1; ++i) escreve("10", ano, mes, ie);
    for (int i = 0; i < 30 && n < alvo - 1; ++i) escreve("11", ano, mes, ie);
    for (const char* t : {"12", "12", "13", "13", "14", "15", "16", "17", "18", "21", "22"})
      if (n < alvo - 1) escreve(t, ano, mes, ie);
  }
  buf += fb::toWin1252(QStringLiteral("99") + QString::number(declaracoes % 100000).rightJustified(5, QLatin1Char('0')));
  buf += "\r\n";
  ++n;
  f.write(buf);
  std::printf("generate dma lines=%lld declarations=%lld bytes=%lld\n", static_cast<long long>(n),
              static_cast<long long>(declaracoes), static_cast<long long>(f.size()));
  return 0;
}

// The engine's ceiling in the same run: n rows of the table most lines of a DMA fill (DMA_REG10:
// keys, the period's head, codes and four amounts), made as the program makes it in the run's
// scratch database, through one prepared INSERT with values already typed, in one transaction,
// one commit.
double tetoInsercoes(qint64 n) {
  BancoRascunho rascunho;
  rascunho.criaTabelaDoPrograma(QStringLiteral("DMA_REG10"));
  TdmdbMovra& dm = rascunho.dm;
  fb::Transaction tr(dm.db);
  tr.start();
  fb::Statement s(dm.db, tr);
  s.prepare(
      "INSERT INTO DMA_REG10 (CODIGO, COD_DMAIMP, TIPOREG, ANOREF, MESREF, INSCRICAOESTAD, STATUS_ENT_SAI, "
      "NUM_DETALHE, TIPO_DETALHE, VLR_CONTABIL, VLR_BASECALC, VLR_ISENTAS, VLR_OUTRAS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  QElapsedTimer t;
  t.start();
  for (qint64 i = 0; i < n; ++i) {
    VerificaSinal();  // a signal stops the measure at its next row
    const double v = double((i * 7919) % 1000000000LL) / 100.0;
    s.bind(0, kChaveTeto + int(i));
    s.bind(1, kChaveTeto);
    s.bind(2, QByteArray("10"));
    s.bind(3, 2020 + int(i % 5));
    s.bind(4, 1 + int(i % 12));
    s.bind(5, QByteArray("010000001"));
    s.bind(6, QByteArray("E"));
    s.bind(7, int(i % 10));
    s.bind(8, int(i % 100));
    s.bind(9, v);
    s.bind(10, v);
    s.bind(11, v);
    s.bind(12, v);
    s.execute();
  }
  tr.commit();
  return n / (t.nsecsElapsed() / 1e9);
}

int importDma(const QStringList& args) {
  return comProgramaNaPasta(args, [](TdmdbMovra& dm, const QString& caminho) {
    ImportadorDma imp(dm);
    QElapsedTimer t;
    t.start();
    imp.Importa(caminho);
    const double s = t.nsecsElapsed() / 1e9;
    const long memoria = picoMemoria();
    const double taxa = imp.cc_linha / s;
    const double teto = tetoInsercoes(std::min<qint64>(imp.RegistrosGravados, 1000000));
    std::printf(
        "import dma lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f ceiling_rows_per_s=%.0f peak_rss_kb=%ld "
        "ratio=%.2f\n",
        static_cast<long long>(imp.cc_linha), static_cast<long long>(imp.RegistrosGravados), s, taxa, teto, memoria,
        (imp.RegistrosGravados / s) / teto);
    // The remarks of its end, as the window shows them.
    if (!imp.Relatorio.isEmpty()) std::printf("%s\n", qPrintable(imp.Relatorio));
    return 0;
  });
}

// The comparison of entries against exits and the monthly balances of an imported file, each as
// the window makes it (the query opened, its rows fetched, the page's totals summed), against the
// plain reading of every row of the two tables it reads in the same run: the ratio is the plain
// reading's time over the consultation's. Each is timed at its best of a few runs, the engine's
// cache warmed first.
int consultDma(const QStringList& args) {
  return comProgramaNaPasta(args, [](TdmdbMovra& dm, const QString& caminho) {
    ImportadorDma imp(dm);
    imp.Importa(caminho);
    if (!imp.Completa) return erro(imp.MensagemFinal);
    const QString prefixo = QStringLiteral("bench: ");
    struct Consulta {
      const char* nome;
      DataSource* (*abre)(TdmdbMovra&, const QString&);
      const QStringList& totais;
      const char* tabelas[2];
    };
    const Consulta consultas[] = {
        {"comparison", DMA_CsComparEntSai, ColunasTotaisComparacaoDma(), {"DMA_REG10", "DMA_REG11"}},
        {"balances", DMACsSaldosApura, ColunasTotaisSaldosDma(), {"DMA_REG14", "DMA_REG15"}},
    };
    for (const Consulta& c : consultas) {
      qint64 linhas = 0, lidas = 0;
      const double t = segundosAquecido(
          [&] {
            DataSource* ds = c.abre(dm, QString());
            ds->dataSet()->fetchAll();
            linhas = ds->dataSet()->rowCount();
            SomasDasColunas(*ds->dataSet(), c.totais);
            dm.FechaQueryGenerico(ds);
          },
          5);
      const double base = segundosAquecido(
          [&] {
            lidas = 0;
            for (const char* tabela : c.tabelas) {
              DataSource* ds = dm.AbreConsultaPadrao(prefixo, {QStringLiteral("SELECT * FROM ") + tabela});
              ds->dataSet()->fetchAll();
              lidas += ds->dataSet()->rowCount();
              dm.FechaQueryGenerico(ds);
            }
          },
          5);
      std::printf("consult dma %s rows=%lld seconds=%.4f read_rows=%lld read_seconds=%.4f ratio=%.2f\n", c.nome,
                  static_cast<long long>(linhas), t, static_cast<long long>(lidas), base, base / t);
    }
    return 0;
  });
}

}  // namespace

int BenchDma(const QStringList& args) {
  if (args.value(0) == "generate") return generateDma(args.mid(2));
  if (args.value(0) == "import") return importDma(args.mid(2));
  if (args.value(0) == "consult") return consultDma(args.mid(2));
  return 2;
}
