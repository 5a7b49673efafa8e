// sped-bench: measures the program's database paths without any window, on a database in a
// folder it is given, and prints one result line per command.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <map>

#include "core/arquivoini.h"
#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/gravadorlinhas.h"
#include "core/literais.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"
#include "fb/motor.h"
#include "core/tibtabmovra.h"
#include "dma/importadma.h"
#include "ecd/importaecd.h"
#include "ecf/importaecf.h"
#include "efd_contrib/importaefdcontrib.h"
#include "efd_icms/importaefdicms.h"
#include "ferramentas_bench.h"
#include "linha_longa.h"
#include "modos.h"
#include "simultaneas.h"
#include <QTextStream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::BancoRascunho;
using bench::daExecucao;

// Messages go to stderr: the benchmark answers every question with Yes and shows nothing.
struct DialogosDoBench : Dialogos {
  void mostraMensagem(const QString& t) override { DizNaSaidaDeErro(t); }
  bool perguntaSimNao(const QString&, const QString&) override { return true; }
  void mostraErroSql(const QString& m, const QStringList& l) override {
    DizNaSaidaDeErro(m + QLatin1Char('\n') + l.join('\n'));
  }
  void mostraExcecao(const QString& t) override { DizNaSaidaDeErro(t); }
  bool abreNoDesktop(const QString&) override { return false; }
  QString arquivoParaAbrir(const QString&, const QString&, const QString&) override { return {}; }
  QString arquivoParaSalvar(const QString&, const QString&, const QString&) override { return {}; }
};

QString opcao(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

[[noreturn]] void falha(const QString& m) {
  DizNaSaidaDeErro(QStringLiteral("sped-bench: ") + m);
  std::exit(CodigoDeSaida(1));
}

[[noreturn]] void falha(const std::exception& e) {
  bench::erro(e);
  std::exit(CodigoDeSaida(1));
}

// Places the program in dir, with a configuration file holding the connection (copied from the
// one beside the benchmark when dir has none).
void programaEm(const QString& dir) {
  if (dir.isEmpty()) falha("informe --dir PASTA");
  QDir().mkpath(dir);
  QString destino = dir + "/sped.cfg";
  QString origem = QCoreApplication::applicationDirPath() + "/sped.cfg";
  // A configuration that cannot be placed there is said so, with why, before anything reads it.
  // Another run started at the same time may place it first: the copy then finds it there.
  if (!QFile::exists(destino) && QFile::exists(origem) && !QFile::copy(origem, destino) && !QFile::exists(destino))
    falha(MensagemConfiguracaoNaoGravada(QFileInfo(destino).absoluteFilePath()));
  DefineCaminhoPrograma(QDir(dir).absolutePath() + "/sped");
  CriaArquivoConfiguracao();
}

bool abre(TdmdbMovra& dm) {
  dm.PreencheVarMovra();
  return dm.AbreBancoDeDados();
}

// The first opening as the program made it before: forced writes on from the start and a
// synchronous commit after each step of each table (the table with its key and indexes, the
// generator, its reset, the key procedure, the table's own), then the opening's steps. Returns
// the seconds and counts the commits. A signal stops it between tables and steps.
double aberturaAntiga(const QString& pasta, int& commits) {
  QDir().mkpath(pasta);
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  IbTabMovra.SetaDb(&dm.db);
  IbTabMovra.SetaTr(&dm.tr);
  QElapsedTimer t;
  t.start();
  dm.db.create(pasta + "/DBMOVRA.GDB", VarMovra.Usuario, VarMovra.Senha, 4096, fb::ForcedWrites::On);
  commits = 0;
  auto confirma = [&] {
    dm.tr.commit();
    dm.tr.start();
    ++commits;
  };
  dm.tr.start();
  for (const char* d : {"CREATE DOMAIN CAMPOVALOR AS NUMERIC(16,2)", "CREATE DOMAIN CAMPOALIQUOTA AS NUMERIC(8,4)"}) {
    ExecutaComando(dm.tr, d);
    confirma();
  }
  for (const QString& tabela : IbTabMovra.TabEsperadas()) {
    VerificaSinal();
    const DefinicaoTabela* def = DefinicaoDaTabela(tabela);
    if (!def) continue;
    for (const QString& c : ComandosTabela(*def)) ExecutaComando(dm.tr, c);
    CriaGenerator_Procedure2(dm.tr, tabela);  // three commits
    commits += 3;
    confirma();
  }
  dm.AdaptaBancoDeDados();
  for (const auto& passo : PassosAbertura()) {
    VerificaSinal();
    passo();
  }
  dm.tr.commit();
  const double s = t.nsecsElapsed() / 1e9;
  dm.db.detach();
  return s;
}

// Loads the engine and its plugins once, so that neither way measured pays for it.
void aqueceMotor(const QString& pasta) {
  fb::Database db;
  db.create(pasta + "/AQUECE.GDB", VarMovra.Usuario, VarMovra.Senha, 4096, fb::ForcedWrites::Off);
  db.drop();
}

// The first opening of the program in the folder (its database is created when missing). When this
// run created the database, the old way is measured in the same run, in a folder of the run's own
// beside it (removed after), and the speed-up is their ratio.
int opendb(const QStringList& args) {
  const QString dir = opcao(args, "--dir");
  programaEm(dir);
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  const bench::ApagaAoFim comparacao{daExecucao(dir, QStringLiteral("comparacao-opendb"))};
  QDir(comparacao.caminho).removeRecursively();
  QDir().mkpath(comparacao.caminho);
  aqueceMotor(comparacao.caminho);
  const bool criar = !QFile::exists(QDir(dir).absoluteFilePath("DADOS/DBMOVRA.GDB"));
  QElapsedTimer t;
  t.start();
  IbTabMovra.Commits = 0;
  if (!dm.AbreBancoDeDados()) throw fb::Error(QStringLiteral("o banco de dados não pôde ser aberto"));
  const double s = t.nsecsElapsed() / 1e9;
  const int commits = IbTabMovra.Commits;
  QStringList tabelas;
  dm.PegaNomesTabelas(tabelas);
  dm.FechaBancoDeDados();
  QString resultado = QString::asprintf("opendb tables=%lld seconds=%.3f table_commits=%d",
                                        static_cast<long long>(tabelas.size()), s, commits);
  // Another run may have created it meanwhile: this one then only opened it.
  if (criar && commits > 0) {
    int commitsAntigos = 0;
    const double antigo = aberturaAntiga(comparacao.caminho, commitsAntigos);
    resultado += QString::asprintf(" old_seconds=%.3f old_table_commits=%d speedup=%.2f", antigo, commitsAntigos, antigo / s);
  }
  // Printed whole once measured: a measure that a signal stopped prints none of it.
  std::printf("%s\n", qPrintable(resultado));
  return 0;
}

// A register-like table: a dozen columns of text, numbers and dates.
const QStringList kColunas = {"CODIMPORTA", "REG",     "COD_CTA", "DT_LCTO", "VL_DEB", "VL_CRED", "IND_DC",
                              "NUM_ARQ",    "COD_HIST", "HIST",   "DT_FIN",  "QTD"};

// The engine's ceiling on this machine: n rows of a register-like table through one prepared
// INSERT with typed values in one transaction, one commit. A signal stops it at its next row.
double tetoInsercoes(BancoRascunho& rascunho, int n) {
  TdmdbMovra& dm = rascunho.dm;
  rascunho.criaTabela();
  QElapsedTimer t;
  t.start();
  {
    fb::Statement s(dm.db, dm.tr);
    QStringList marcas;
    for (int i = 0; i <= kColunas.size(); ++i) marcas << "?";
    s.prepare("INSERT INTO BENCH_REG (CODIGO, " + kColunas.join(", ") + ") VALUES (" + marcas.join(", ") + ")");
    for (int i = 0; i < n; ++i) {
      VerificaSinal();
      s.bind(0, i + 1);
      s.bind(1, 1);
      s.bind(2, QByteArray("I250"));
      s.bind(3, QByteArray("1.01.01.") + QByteArray::number(i % 997));
      s.bind(4, QDate(2023, 1 + i % 12, 1 + i % 28));
      s.bind(5, (i % 7 == 0) ? QVariant() : QVariant(double(i % 100000) + (i % 100) / 100.0));
      s.bind(6, -(i % 3000) - 0.5);
      s.bind(7, QByteArray((i % 2) ? "D" : "C"));
      s.bind(8, QByteArray("ARQ-") + QByteArray::number(i));
      s.bind(9, QByteArray("H") + QByteArray::number(i % 50));
      s.bind(10, QByteArray("PAGAMENTO DE FORNECEDOR D'\xC1GUA N\xBA ") + QByteArray::number(i) +
                     QByteArray(" \x96 LAN\xC7" "AMENTO"));
      s.bind(11, QDate(2023, 12, 31));
      s.bind(12, (i % 10) + 0.1234);
      s.execute();
    }
    dm.tr.commit();
    dm.tr.start();
  }
  return n / (t.nsecsElapsed() / 1e9);
}

// The fields of row i as an importer has them after splitting a line.
QStringList campos(int i) {
  return {QString::number(1),
          QStringLiteral("I250"),
          QStringLiteral("1.01.01.%1").arg(i % 997, 3, 10, QChar('0')),
          QStringLiteral("%1/%2/2023").arg(1 + i % 28, 2, 10, QChar('0')).arg(1 + i % 12, 2, 10, QChar('0')),
          (i % 7 == 0) ? QString() : QStringLiteral("%1,%2").arg(i % 100000).arg(i % 100, 2, 10, QChar('0')),
          QStringLiteral("-%1,50").arg(i % 3000),
          (i % 2) ? QStringLiteral("D") : QStringLiteral("C"),
          QStringLiteral("ARQ-%1").arg(i),
          QStringLiteral("H%1").arg(i % 50),
          QString::fromUtf8("PAGAMENTO DE FORNECEDOR D'ÁGUA Nº %1 – LANÇAMENTO").arg(i),
          QStringLiteral("31/12/2023"),
          QStringLiteral("%1,1234").arg(i % 10)};
}


// A realistic ECD file: 0000, I010, the plan of accounts (I050/I051), balances (I150/I155),
// entries (I200/I250) making most of the lines, J100/J150 and 9999; decimal commas, some
// negative amounts, apostrophes and accents (Windows-1252).
int generateEcd(const QStringList& args) {
  const qint64 alvo = opcao(args, "--lines", "100000").toLongLong();
  const QString saida = opcao(args, "--out");
  if (saida.isEmpty()) falha("informe --out ARQUIVO");
  QFile f(saida);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) falha("não foi possível criar " + saida);
  qint64 n = 0;
  QByteArray buf;
  auto linha = [&](const QByteArray& l) {
    buf += l;
    buf += "\r\n";
    ++n;
    if (buf.size() > (1 << 20)) {
      f.write(buf);
      buf.clear();
    }
  };
  auto valor = [](qint64 i) { return QByteArray::number(i / 100) + "," + QByteArray::number(100 + i % 100).right(2); };
  linha("|0000|LECD|01012023|31122023|COM\xC9RCIO D'OESTE LTDA|01234567000189|BA|012345678|2927408||0|0|1|0||N|0||0|N|");
  linha("|I010|G|9.00|");
  const int contas = 200;
  for (int c = 1; c <= contas; ++c) {
    QByteArray cod = "1.01." + QByteArray::number(c).rightJustified(3, '0');
    linha("|I050|01012023|01|A|3|" + cod + "|1.01|CONTA ANAL\xCDTICA N\xBA " + QByteArray::number(c) + "|");
    linha("|I051|1|10|" + cod + "|");
  }
  linha("|I150|01012023|31122023|");
  for (int c = 1; c <= contas; ++c)
    linha("|I155|1.01." + QByteArray::number(c).rightJustified(3, '0') + "|10|" + valor(c * 1234) + "|D|" +
          valor(c * 77) + "|" + valor(c * 55) + "|" + valor(c * 1256) + "|D|");
  qint64 lcto = 0;
  const qint64 reservado = 5;
  while (n < alvo - reservado) {
    ++lcto;
    QByteArray data = QByteArray::number(1 + lcto % 28).rightJustified(2, '0') +
                      QByteArray::number(1 + lcto % 12).rightJustified(2, '0') + "2023";
    linha("|I200|L" + QByteArray::number(lcto) + "|" + data + "|" + valor(lcto * 37 % 10000000) + "|N||");
    for (int p = 0; p < 3 && n < alvo - reservado; ++p) {
      qint64 v = (lcto * 37 + p) % 10000000;
      linha("|I250|1.01." + QByteArray::number(1 + (lcto + p) % contas).rightJustified(3, '0') + "|10|" +
            (p == 2 ? "-" : "") + valor(v) + "|" + (p % 2 ? "C" : "D") + "|NF " + QByteArray::number(lcto) +
            "|H01|PAGTO D'\xC1GUA E LUZ \x96 NF " + QByteArray::number(lcto) + "|P" + QByteArray::number(p) + "|");
    }
  }
  linha("|J005|01012023|31122023|1||");
  linha("|J100|1|T|1|0|A|ATIVO|1000,00|D|1100,00|D||");
  linha("|J150|3|T|1||RESULTADO|-50,00|C|");
  linha("|I990|" + QByteArray::number(n) + "|");
  linha("|9999|" + QByteArray::number(n + 1) + "|");
  f.write(buf);
  std::printf("generate ecd lines=%lld bytes=%lld\n", static_cast<long long>(n), static_cast<long long>(f.size()));
  return 0;
}

// The process's resident memory now.
long memoriaAtualKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> campos = f.readAll().split(' ');
  return campos.size() > 1 ? campos[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long picoMemoriaKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

int importEcd(const QStringList& args) {
  const QString arquivo = opcao(args, "--file");
  if (arquivo.isEmpty()) falha("informe --file ARQUIVO");
  programaEm(opcao(args, "--dir"));
  TdmdbMovra dm;
  if (!abre(dm)) falha("o banco de dados não pôde ser aberto");
  ImportadorEcd imp(dm);
  QElapsedTimer t;
  t.start();
  imp.Importa(arquivo, false);
  const double s = t.nsecsElapsed() / 1e9;
  const double taxa = imp.cc_linha / s;
  const long memoria = picoMemoriaKb();
  dm.FechaBancoDeDados();
  BancoRascunho rascunho;
  const double teto = tetoInsercoes(rascunho, int(std::min<qint64>(imp.cc_linha, 2000000)));
  std::printf("import ecd lines=%lld seconds=%.2f lines_per_s=%.0f ceiling_rows_per_s=%.0f peak_rss_kb=%ld ratio=%.2f\n",
              static_cast<long long>(imp.cc_linha), s, taxa, teto, memoria, taxa / teto);
  std::printf("%s\n", qPrintable(imp.MensagemFinal));
  return imp.Completa ? 0 : 1;
}

int rows(const QStringList& args) {
  programaEm(opcao(args, "--dir"));
  const int n = opcao(args, "--rows", "200000").toInt();
  BancoRascunho rascunho;
  const double teto = tetoInsercoes(rascunho, n);
  QElapsedTimer t;

  // The row path: text fields converted as the importers do, keys from the generator, batched commits.
  rascunho.criaTabela();
  t.start();
  {
    GravadorLinhas g(rascunho.dm);
    int tab = g.Tabela("BENCH_REG", kColunas);
    QVariantList valores;
    for (int i = 0; i < n; ++i) {
      const QStringList c = campos(i);
      valores.clear();
      valores << ValorNumero(c[0]) << ValorTexto(c[1]) << ValorTexto(c[2]) << ValorData(c[3]) << ValorNumero(c[4])
              << ValorNumero(c[5]) << ValorTexto(c[6]) << ValorTexto(c[7]) << ValorTexto(c[8]) << ValorTexto(c[9])
              << ValorData(c[10]) << ValorNumero(c[11]);
      g.Insere(tab, valores);
    }
    g.Confirma();
  }
  const double caminho = n / (t.nsecsElapsed() / 1e9);
  std::printf("rows n=%d ceiling_rows_per_s=%.0f rowpath_rows_per_s=%.0f ratio=%.2f\n", n, teto, caminho,
              caminho / teto);
  return 0;
}


}  // namespace

int BenchEcf(const QStringList& args, const std::function<void(const QString&)>& programaEm,
             const std::function<double(int)>& teto);  // bench/ecf.cpp
int BenchEfdIcms(const QStringList& args);  // bench/efd_icms.cpp
int BenchEfdContrib(const QStringList& args);  // bench/efd_contrib.cpp
int BenchDma(const QStringList& args);        // bench/dma.cpp

// The long-line measure of an importer: a small generated file of the kind with one line made
// --long-line MB long in a real register (a field of letters and blanks, or of digits, in place of
// the register's own, or text after a DMA record's last field; or the register's code followed by
// only '|', for a DMA record blanks after it), imported in a folder's database; the
// peak memory of the process divided by the line's length is the figure. The import's message
// (the line refused, or the remark of the text not stored) is printed, with its length.
int importLongLine(const QString& tipo, const QStringList& args) {
  struct Forma {
    const char* tipo;
    std::function<void(const QString&)> gera;  // a small file of the kind
    QByteArray codigo;
    int campoNumero, campoTexto;  // the long field: a number field, a text field (0: after the record)
    std::function<std::pair<QString, bool>(TdmdbMovra&, const QString&)> importa;  // message, complete
  };
  auto base = [](const char* t) {
    return [t](const QString& saida) {
      const QStringList a = {"generate", t, "--lines", "2000", "--out", saida};
      const int r = QString::fromLatin1(t) == "ecd"           ? generateEcd(a.mid(2))
                    : QString::fromLatin1(t) == "ecf"         ? BenchEcf(a, nullptr, nullptr)
                    : QString::fromLatin1(t) == "efd-icms"    ? BenchEfdIcms(a)
                    : QString::fromLatin1(t) == "efd-contrib" ? BenchEfdContrib(a)
                                                              : BenchDma(a);
      if (r != 0) falha("o arquivo de base não pôde ser gerado");
    };
  };
  auto sped = [](auto importador) {
    return [importador](TdmdbMovra& dm, const QString& caminho) {
      auto imp = importador(dm);
      imp.Importa(caminho, false);
      return std::pair<QString, bool>(imp.MensagemFinal, imp.Completa);
    };
  };
  const Forma formas[] = {
      {"ecd", base("ecd"), "I250", 4, 8, sped([](TdmdbMovra& dm) { return ImportadorEcd(dm); })},
      {"ecf", base("ecf"), "0030", 3, 4, sped([](TdmdbMovra& dm) { return ImportadorEcf(dm); })},
      {"efd-icms", base("efd-icms"), "0150", 4, 3, sped([](TdmdbMovra& dm) { return ImportadorEfdIcms(dm); })},
      {"efd-contrib", base("efd-contrib"), "0150", 4, 3,
       sped([](TdmdbMovra& dm) { return ImportadorEfdContrib(dm); })},
      {"dma", base("dma"), "10", 0, 0,
       [](TdmdbMovra& dm, const QString& caminho) {
         ImportadorDma imp(dm);
         imp.Importa(caminho);
         return std::pair<QString, bool>(imp.MensagemFinal + "\n" + imp.Relatorio, imp.Completa);
       }},
  };
  const Forma* forma = nullptr;
  for (const Forma& f : formas)
    if (tipo == QLatin1String(f.tipo)) forma = &f;
  if (!forma) falha("tipo desconhecido: " + tipo);
  const QString dir = opcao(args, "--dir");
  const qint64 mb = opcao(args, "--long-line").toLongLong();
  const QString campo = opcao(args, "--long-field", "texto");
  // texto: words in a text field; numero: words in a number field; algarismos: a number of that
  // many digits; vazios: the register's code and then only '|' (for a DMA record, blanks after it).
  const std::map<QString, Preenchimento> preenchimentos = {{"texto", Preenchimento::Texto},
                                                           {"numero", Preenchimento::Texto},
                                                           {"algarismos", Preenchimento::Algarismos},
                                                           {"vazios", Preenchimento::Barras}};
  if (mb <= 0 || !preenchimentos.count(campo))
    falha("informe --long-line MB (e --long-field texto, numero, algarismos ou vazios) --dir PASTA");
  Preenchimento preenchimento = preenchimentos.at(campo);
  if (preenchimento == Preenchimento::Barras && forma->campoTexto == 0) preenchimento = Preenchimento::Brancos;
  TdmdbMovra dm;
  if (dir.isEmpty() || !bench::abreProgramaEm(dir, dm)) falha("o banco de dados não pôde ser aberto");
  const QString origem = QDir(dir).absoluteFilePath("linha-longa-base.txt");
  const QString arquivo = QDir(dir).absoluteFilePath("linha-longa.txt");
  const bench::ApagaAoFim apagaOrigem{origem}, apagaArquivo{arquivo};
  forma->gera(origem);
  const LinhaLongaGerada longa =
      EscreveComLinhaLonga(origem, arquivo, forma->codigo,
                           campo == "numero" || campo == "algarismos" ? forma->campoNumero : forma->campoTexto, mb << 20,
                           preenchimento);
  QFile::remove(origem);
  const long antes = memoriaAtualKb();
  QString mensagem;
  bool completa = false;
  try {
    std::tie(mensagem, completa) = forma->importa(dm, arquivo);
  } catch (const fb::Error& e) {
    if (SinalRecebido()) throw;  // a stop, not the measure's result
    mensagem = e.text();
  }
  const long pico = picoMemoriaKb();
  const long linhaKb = long(longa.tamanho / 1024);
  std::printf(
      "import %s long_line line=%lld field=%s longest_line_kb=%ld rss_before_kb=%ld peak_rss_kb=%ld ratio=%.2f "
      "message_chars=%lld complete=%d\n",
      forma->tipo, static_cast<long long>(longa.linha), qPrintable(campo), linhaKb, antes, pico,
      double(pico) / double(linhaKb), static_cast<long long>(mensagem.size()), completa ? 1 : 0);
  std::printf("%s\n", qPrintable(mensagem));
  // An incomplete import (a refused line among them) fails the command, as an import of --file does.
  return completa ? 0 : 1;
}

namespace {

int roda(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  DialogosDoBench dialogosBench;
  defineDialogos(&dialogosBench);
  // A file or folder named on the command line is the current folder's, as for any command-line
  // tool: made whole here, before the opening of the database changes the current folder.
  QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i + 1 < args.size(); ++i)
    if ((args[i] == "--file" || args[i] == "--dir" || args[i] == "--out") && !args[i + 1].isEmpty())
      args[i + 1] = QFileInfo(args[i + 1]).absoluteFilePath();
  // The run of one mode of an import: its engine folder, before anything reaches the engine.
  if (args.contains("--motor-temporario") && !PreparaExecucaoDoModo(args)) return 1;
  std::map<QString, std::function<int(const QStringList&)>> comandos = {{"opendb", opendb}, {"rows", rows}};
  if (args.size() >= 2 && args[0] == "generate" && args[1] == "ecd") return generateEcd(args.mid(2));
  if (args.size() >= 2 && args[0] == "import" && args.contains("--long-line")) {
    try {
      return importLongLine(args[1], args.mid(2));
    } catch (const std::exception& e) {
      falha(e);
    }
  }
  if (args.size() >= 2 && args[1] == "ecf")
    return BenchEcf(args, programaEm, [](int n) {
      BancoRascunho rascunho;
      return tetoInsercoes(rascunho, n);
    });
  if (args.size() >= 2 && args[0] == "concurrent") return ImportacoesSimultaneas(args);
  // An import of these two kinds runs in both modes of the engine, unless it is one of those runs.
  if (args.size() >= 2 && args[0] == "import" && (args[1] == "efd-icms" || args[1] == "dma") &&
      !args.contains("--modo"))
    return ImportaNosDoisModos(args);
  if (args.size() >= 2 && args[1] == "efd-icms") return BenchEfdIcms(args);
  if (args.size() >= 2 && args[1] == "efd-contrib") return BenchEfdContrib(args);
  if (args.size() >= 2 && args[1] == "dma") return BenchDma(args);
  if (args.size() >= 2 && args[0] == "import" && args[1] == "ecd") {
    try {
      return importEcd(args.mid(2));
    } catch (const std::exception& e) {
      falha(e);
    }
  }
  if (args.isEmpty() || !comandos.count(args[0])) {
    std::fprintf(stderr,
                 "uso: sped-bench opendb --dir PASTA   (a primeira abertura também mede a forma antiga)\n"
                 "     sped-bench rows --dir PASTA --rows N\n"
                 "     sped-bench generate ecd --lines N --out ARQUIVO\n"
                 "     sped-bench import ecd --file ARQUIVO --dir PASTA\n"
                 "     sped-bench import TIPO --long-line MB [--long-field texto|numero|algarismos|vazios] --dir PASTA\n"
                 "         (TIPO: ecd, ecf, efd-icms, efd-contrib, dma; memória de pico / linha mais longa)\n"
                 "     sped-bench generate ecf --lines N --out ARQUIVO\n"
                 "     sped-bench import ecf --file ARQUIVO --dir PASTA\n"
                 "     sped-bench generate efd-icms --lines N --out ARQUIVO\n"
                 "     sped-bench import efd-icms --file ARQUIVO --dir PASTA   (nos dois modos do motor)\n"
                 "     sped-bench concurrent efd-icms --file ARQUIVO1 --file ARQUIVO2 --dir PASTA\n"
                 "         (duas importações ao mesmo tempo, cada uma em um processo, contra as duas em sequência)\n"
                 "     sped-bench report efd-icms --dir PASTA   (depois de import efd-icms na mesma pasta)\n"
                 "     sped-bench consult efd-icms --file ARQUIVO --dir PASTA\n"
                 "     sped-bench generate efd-contrib --lines N --out ARQUIVO\n"
                 "     sped-bench import efd-contrib --file ARQUIVO --dir PASTA\n"
                 "     sped-bench generate dma --lines N --out ARQUIVO\n"
                 "     sped-bench import dma --file ARQUIVO --dir PASTA   (nos dois modos do motor)\n"
                 "     sped-bench consult dma --file ARQUIVO --dir PASTA\n");
    return 2;
  }
  try {
    return comandos[args[0]](args.mid(1));
  } catch (const std::exception& e) {
    falha(e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // First, before any thread: SIGTERM, SIGINT and SIGHUP are the program's alone, and an import or
  // a measure they stop says so (its message is printed) instead of losing its connection.
  InstalaSinais();
  fb::closeUmaskToOthers();
  return CodigoDeSaida(roda(argc, argv));
}
