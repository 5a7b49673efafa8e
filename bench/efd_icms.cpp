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
#include "efd_icms/importaefdicms.h"
#include "gerador_efd_icms.h"
#include "fb/database.h"
#include "fb/error.h"

namespace {

QString argumento(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  const int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

int erro(const QString& m) {
  std::fprintf(stderr, "sped-bench: %s\n", qPrintable(m));
  return 1;
}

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
    return erro(fb::messageOf(e));
  }
}

// The processor time of the process so far (user and system), in seconds.
double tempoProcessador() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

long picoMemoria() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// The engine's ceiling, in the same database and run, for the two kinds of rows an import
// writes for each line: its raw row (EFD_ICMS_XTEXTO, a text of the file's mean line length) and
// a register row (EFD_ICMS_C190: keys, codes and amounts), both tables with their indexes. n rows,
// half of each, through one prepared INSERT per table with values already typed, in one
// transaction, one commit; then the rows (under import code -1) are deleted again.
double tetoInsercoes(TdmdbMovra& dm, qint64 n, int tamanhoLinha, double* taxaProcessador) {
  dm.ConfirmaTransacao();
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
    const double valor = double(1000 + (i * 37) % 500000) / 100.0;
    std::memcpy(texto.data(), "|C190|", 6);
    texto[6] = char('0' + i % 10);
    bruta.bind(0, -1 - int(i));
    bruta.bind(1, -1);
    bruta.bind(2, QByteArray("C190"));
    bruta.bind(3, int(i + 1));
    bruta.bind(4, texto);
    bruta.execute();
    registro.bind(0, -1 - int(i));
    registro.bind(1, -1);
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
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = -1"));
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM EFD_ICMS_C190 WHERE CODIMPORTA = -1"));
  return taxa;
}

// The program placed in the folder, with the configuration beside the benchmark, and its database
// opened.
bool abreProgramaEm(const QString& pasta, TdmdbMovra& dm) {
  QDir().mkpath(pasta);
  const QString cfg = QCoreApplication::applicationDirPath() + "/sped.cfg";
  if (!QFile::exists(pasta + "/sped.cfg") && QFile::exists(cfg)) QFile::copy(cfg, pasta + "/sped.cfg");
  DefineCaminhoPrograma(QDir(pasta).absolutePath() + "/sped");
  CriaArquivoConfiguracao();
  dm.PreencheVarMovra();
  return dm.AbreBancoDeDados();
}

int importEfdIcms(const QStringList& args) {
  const QString arquivo = argumento(args, "--file");
  const QString pasta = argumento(args, "--dir");
  if (arquivo.isEmpty() || pasta.isEmpty()) return erro("informe --file ARQUIVO --dir PASTA");
  const QString caminho = QFileInfo(arquivo).absoluteFilePath();
  try {
    TdmdbMovra dm;
    if (!abreProgramaEm(pasta, dm)) return erro("o banco de dados não pôde ser aberto");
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
    const int tamanhoLinha = imp.cc_linha > 0 ? int(QFileInfo(caminho).size() / imp.cc_linha) - 2 : 100;
    double tetoProcessador = 0;
    const double teto = tetoInsercoes(dm, std::min<qint64>(linhas, 1000000), tamanhoLinha, &tetoProcessador);
    std::printf(
        "import efd-icms lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f rows_per_s=%.0f ceiling_rows_per_s=%.0f "
        "peak_rss_kb=%ld ratio=%.2f cpu_ratio=%.2f\n",
        static_cast<long long>(imp.cc_linha), static_cast<long long>(linhas), s, imp.cc_linha / s, taxa, teto, memoria,
        taxa / teto, (linhas / cpu) / tetoProcessador);
    return 0;
  } catch (const std::exception& e) {
    return erro(fb::messageOf(e));
  }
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
    auto mede = [](const std::function<void()>& f) {
      f();  // the engine's cache warmed for both sides
      QElapsedTimer t;
      t.start();
      f();
      return t.nsecsElapsed() / 1e9;
    };
    auto varredura = [&](const QString& tabela, const QString& coluna) {
      return mede([&] {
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
      const double s = mede([&] { linhas = r.roda(); });
      const double base = varredura(r.tabela, r.coluna);
      std::printf(
          "report efd-icms name=%s table_rows=%lld result_rows=%lld seconds=%.3f scan_seconds=%.3f ratio=%.2f\n",
          r.nome, static_cast<long long>(linhasTabela), static_cast<long long>(linhas), s, base, s / base);
    }
    return 0;
  } catch (const std::exception& e) {
    return erro(fb::messageOf(e));
  }
}

}  // namespace

// "generate efd-icms ...", "import efd-icms ..." and "report efd-icms ...".
int BenchEfdIcms(const QStringList& args) {
  if (args.value(0) == "generate") return generateEfdIcms(args.mid(2));
  if (args.value(0) == "import") return importEfdIcms(args.mid(2));
  if (args.value(0) == "report") return reportEfdIcms(args.mid(2));
  return 2;
}
