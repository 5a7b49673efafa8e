// sped-bench's EFD ICMS/IPI commands: a realistic synthetic file, and its import measured against
// the engine's prepared-insert ceiling in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "efd_icms/apuracaoefdicms.h"
#include "core/somacoluna.h"
#include "efd_icms/importaefdicms.h"
#include "efd_icms/notasinventario.h"
#include "ferramentas_bench.h"
#include "gerador_efd_icms.h"
#include "fb/database.h"
#include "fb/error.h"

namespace {

using namespace bench;

int generateEfdIcms(const QStringList& args) {
  const qint64 alvo = argumento(args, "--lines", "100000").toLongLong();
  const QString saida = argumento(args, "--out");
  if (saida.isEmpty()) return erro("informe --out ARQUIVO");
  try {
    const ArquivoEfdGerado g = GeraArquivoEfdIcms(saida, alvo);
    std::printf("generate efd-icms lines=%lld notes=%lld bytes=%lld\n", static_cast<long long>(g.linhas),
                static_cast<long long>(g.notas), static_cast<long long>(QFileInfo(saida).size()));
    return 0;
  } catch (const std::exception& e) {
    return erro(e);
  }
}

// The engine's ceiling in the same run for the two kinds of rows an import writes for each line:
// its raw row (EFD_ICMS_XTEXTO, a text of the file's mean line length) and a register row
// (EFD_ICMS_C190: keys, codes and amounts), both tables made as the program makes them, with
// their indexes, in the run's scratch database. n rows, half of each, through one prepared INSERT
// per table with values already typed, in one transaction, one commit.
double tetoInsercoes(qint64 n, int tamanhoLinha, double* taxaProcessador) {
  BancoRascunho rascunho;
  for (const char* tabela : {"EFD_ICMS_XTEXTO", "EFD_ICMS_C190"})
    rascunho.criaTabelaDoPrograma(QString::fromLatin1(tabela));
  TdmdbMovra& dm = rascunho.dm;
  fb::Transaction tr(dm.db);
  tr.start();
  fb::Statement bruta(dm.db, tr), registro(dm.db, tr);
  bruta.prepare("INSERT INTO EFD_ICMS_XTEXTO (CODIGO, CODIMPORTA, REG, NUM_LINHA_TXT, LINHA_TXT) VALUES (?, ?, ?, ?, ?)");
  registro.prepare(
      "INSERT INTO EFD_ICMS_C190 (CODIGO, CODIMPORTA, CODNOTA, REG, NUM_LINHA_TXT, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, "
      "VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI, COD_OBS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  QByteArray texto(std::max(tamanhoLinha, 8), 'x');
  QElapsedTimer t;
  t.start();
  const double cpu0 = tempoProcessador();
  for (qint64 i = 0; i < n / 2; ++i) {
    VerificaSinal();  // a signal stops the measure at its next row
    const double valor = double(1000 + (i * 37) % 500000) / 100.0;
    std::memcpy(texto.data(), "|C190|", 6);
    texto[6] = char('0' + i % 10);
    bruta.bind(0, kChaveTeto + int(i));
    bruta.bind(1, kChaveTeto);
    bruta.bind(2, QByteArray("C190"));
    bruta.bind(3, int(i + 1));
    bruta.bind(4, texto);
    bruta.execute();
    registro.bind(0, kChaveTeto + int(i));
    registro.bind(1, kChaveTeto);
    registro.bind(2, int(i / 2));
    registro.bind(3, QByteArray("C190"));
    registro.bind(4, int(i + 1));
    registro.bind(5, int(i % 3) * 20);
    registro.bind(6, (i % 3) ? 1102 : 5102);
    registro.bind(7, 18.0);
    registro.bind(8, valor);
    registro.bind(9, valor);
    registro.bind(10, valor * 0.18);
    registro.bind(11, 0.0);
    registro.bind(12, 0.0);
    registro.bind(13, (i % 10) ? 0.0 : -1.0);
    registro.bind(14, 0.0);
    registro.bind(15, (i % 50) ? QVariant() : QVariant(QByteArray("OBS1")));
    registro.execute();
  }
  tr.commit();
  const double taxa = (n / 2 * 2) / (t.nsecsElapsed() / 1e9);
  *taxaProcessador = (n / 2 * 2) / (tempoProcessador() - cpu0);
  return taxa;
}

int importEfdIcms(const QStringList& args) {
  // --sem-teto: the import alone, as a process of `concurrent` runs it.
  const bool semTeto = args.contains(QStringLiteral("--sem-teto"));
  return comProgramaNaPasta(args, [semTeto](TdmdbMovra& dm, const QString& caminho) {
    ImportadorEfdIcms imp(dm);
    QElapsedTimer t;
    t.start();
    const double cpu0 = tempoProcessador();
    imp.Importa(caminho, false);
    const double s = t.nsecsElapsed() / 1e9;
    const double cpu = tempoProcessador() - cpu0;
    const long memoria = picoMemoria();
    const qint64 linhas = imp.RegistrosGravados;
    const double taxa = linhas / s;
    if (semTeto) {
      std::printf("import efd-icms lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f\n",
                  static_cast<long long>(imp.cc_linha), static_cast<long long>(linhas), s, imp.cc_linha / s);
      std::printf("%s\n", qPrintable(imp.MensagemFinal));
      return imp.Completa ? 0 : 1;
    }
    const int tamanhoLinha = imp.cc_linha > 0 ? int(QFileInfo(caminho).size() / imp.cc_linha) - 2 : 100;
    double tetoProcessador = 0;
    const double teto = tetoInsercoes(std::min<qint64>(linhas, 1000000), tamanhoLinha, &tetoProcessador);
    std::printf(
        "import efd-icms lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f rows_per_s=%.0f ceiling_rows_per_s=%.0f "
        "peak_rss_kb=%ld ratio=%.2f cpu_ratio=%.2f\n",
        static_cast<long long>(imp.cc_linha), static_cast<long long>(linhas), s, imp.cc_linha / s, taxa, teto, memoria,
        taxa / teto, (linhas / cpu) / tetoProcessador);
    // How the import ended, as the window says it: an incomplete one fails the command.
    std::printf("%s\n", qPrintable(imp.MensagemFinal));
    return imp.Completa ? 0 : 1;
  });
}

// The consultations of the notes and of the inventory of an imported file, each against the plain
// reading of its main table's rows in the same order (no joins, no computed columns) in the same run:
// the ratio is the plain reading's time over the consultation's.
int consultEfdIcms(const QStringList& args) {
  return comProgramaNaPasta(args, [](TdmdbMovra& dm, const QString& caminho) {
    ImportadorEfdIcms imp(dm);
    imp.Importa(caminho, false);
    const QString cod = imp.CodImporta;
    const QString prefixo = QStringLiteral("bench: ");

    // The notes list with its participants and its two totals; the plain notes of the import
    // (read once before, so that both find the pages in the engine's cache).
    leSoma(dm, dm.AbreConsultaPadrao(prefixo, {"SELECT * FROM EFD_ICMS_C100 ORDER BY CODIGO"}), "VL_DOC");
    qint64 notas = 0;
    const double tNotas = segundos([&] {
      DataSource* ds = EFD_ICMS_CsNotasComParticip(dm, QString(), QString());
      ds->dataSet()->fetchAll();
      notas = ds->dataSet()->rowCount();
      TotalizaNotas(*ds->dataSet());
      dm.FechaQueryGenerico(ds);
    });
    const double bNotas = segundos(
        [&] { leSoma(dm, dm.AbreConsultaPadrao(prefixo, {"SELECT * FROM EFD_ICMS_C100 ORDER BY CODIGO"}), "VL_DOC"); });

    // The tax lines and goods of a note, for many notes.
    QList<QVariant> chaves;
    {
      DataSource* ds = dm.AbreConsultaPadrao(
          prefixo, {"SELECT FIRST 2000 CODIGO FROM EFD_ICMS_C100 WHERE CODIMPORTA = ?"}, {cod.toInt()});
      ds->dataSet()->fetchAll();
      for (int i = 0; i < ds->dataSet()->rowCount(); ++i) chaves << ds->dataSet()->value(i, 0);
      dm.FechaQueryGenerico(ds);
    }
    const double tNota = segundos([&] {
      for (const QVariant& c : chaves) {
        leSoma(dm, EFD_ICMS_AbreItensDaNota(dm, c.toString(), QString()), "VL_OPR");
        leSoma(dm, EFD_ICMS_AbreItensDaNota_2(dm, c.toString(), QString()), "VL_ITEM");
      }
    });
    const double bNota = segundos([&] {
      for (const QVariant& c : chaves) {
        leSoma(dm,
               dm.AbreConsultaPadrao(prefixo, {"SELECT * FROM EFD_ICMS_C190 WHERE CODNOTA = ? ORDER BY CODIGO"}, {c}),
               "VL_OPR");
        leSoma(dm,
               dm.AbreConsultaPadrao(prefixo, {"SELECT * FROM EFD_ICMS_C170 WHERE CODNOTA = ? ORDER BY NUM_ITEM"}, {c}),
               "VL_ITEM");
      }
    });

    // The inventory list of the import and its total.
    const double tInv = segundos([&] { leSoma(dm, EFD_ICMS_CsInventH010(dm, cod, QString()), "VL_ITEM"); });
    const double bInv = segundos([&] {
      leSoma(dm,
             dm.AbreConsultaPadrao(prefixo, {"SELECT * FROM EFD_ICMS_H010 WHERE CODIMPORTA = ? ORDER BY CODIGO"},
                                   {cod.toInt()}),
             "VL_ITEM");
    });
    std::printf(
        "consult efd-icms notes=%lld notes_s=%.3f notes_ratio=%.2f per_note_ms=%.3f note_ratio=%.2f "
        "inventory_s=%.3f inventory_ratio=%.2f\n",
        static_cast<long long>(notas), tNotas, bNotas / tNotas, tNota * 1000 / std::max<qsizetype>(1, chaves.size()),
        bNota / tNota, tInv, bInv / tInv);
    return 0;
  });
}

// Each report of every import in the folder's database, as the window runs it (the query opened,
// its rows fetched, the sums of its page made), against a plain scan of the table it reads in the
// same run: SELECT COUNT(*) and one SUM over every row, which no report can beat.
int reportEfdIcms(const QStringList& args) {
  const QString pasta = argumento(args, "--dir");
  if (pasta.isEmpty()) return erro("informe --dir PASTA (com uma importação feita por import efd-icms)");
  try {
    TdmdbMovra dm;
    if (!abreProgramaEm(pasta, dm)) return erro("o banco de dados não pôde ser aberto");
    auto varredura = [&](const QString& tabela, const QString& coluna) {
      return segundosAquecido([&] {  // the engine's cache warmed for both sides
        dm.ConsultaValor(QString(), {QStringLiteral("SELECT COUNT(*), SUM(%1) FROM %2").arg(coluna, tabela)});
      });
    };
    struct Relatorio {
      const char* nome;
      QString tabela, coluna;
      std::function<qint64()> roda;
    };
    auto consulta = [&](DataSource* ds, const std::function<void(fb::Query&)>& somas) {
      fb::Query& q = *ds->dataSet();
      q.fetchAll();
      somas(q);
      const qint64 n = q.rowCount();
      dm.FechaQueryGenerico(ds);
      return n;
    };
    const Relatorio relatorios[] = {
        {"totais_notas_55", "EFD_ICMS_C100", "VL_DOC",
         [&] { return consulta(EFD_ICMS_CsTotaisNotas(dm, QString()), [](fb::Query& q) { TextosTotaisNotas(q); }); }},
        {"totais_mensais_2", "EFD_ICMS_C170", "VL_ITEM",
         [&] {
           return consulta(EFD_ICMS_TotaisMensais_2(dm, QString()), [](fb::Query& q) { GradeTotaisMensais(q); });
         }},
        {"totais_por_cfop", "EFD_ICMS_C190", "VL_OPR",
         [&] { return consulta(EFD_ICMS_TotaisPorCfop(dm, QString()), [](fb::Query& q) { SeparaTotaisPorCfop(q); }); }},
    };
    for (const Relatorio& r : relatorios) {
      const qint64 linhasTabela = dm.ConsultaValor(QString(), {"SELECT COUNT(*) FROM " + r.tabela}).toLongLong();
      qint64 linhas = 0;
      const double s = segundosAquecido([&] { linhas = r.roda(); });
      const double base = varredura(r.tabela, r.coluna);
      std::printf(
          "report efd-icms name=%s table_rows=%lld result_rows=%lld seconds=%.3f scan_seconds=%.3f ratio=%.2f\n",
          r.nome, static_cast<long long>(linhasTabela), static_cast<long long>(linhas), s, base, s / base);
    }
    return 0;
  } catch (const std::exception& e) {
    return erro(e);
  }
}

}  // namespace

// "generate efd-icms ...", "import efd-icms ...", "consult efd-icms ..." and "report efd-icms ...".
int BenchEfdIcms(const QStringList& args) {
  if (args.value(0) == "generate") return generateEfdIcms(args.mid(2));
  if (args.value(0) == "import") return importEfdIcms(args.mid(2));
  if (args.value(0) == "consult") return consultEfdIcms(args.mid(2));
  if (args.value(0) == "report") return reportEfdIcms(args.mid(2));
  return 2;
}
