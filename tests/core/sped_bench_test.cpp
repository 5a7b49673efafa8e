// The benchmark program in a folder of its own: runs at the same time in one folder never share a
// scratch file, and leave none behind, also when a signal stops them at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <functional>

#include "fb/abertura.h"
#include "support/test_support.h"

using testing_support::TempDir;

namespace {

TEST(SpedBench, TwoFirstOpeningsAtOnceCreateTheDatabaseOnceAndLeaveNoScratchFile) {
  TempDir pasta;
  TempDir travas;  // one lock manager for both, as for two programs of one machine
  QProcess a, b;
  for (QProcess* p : {&a, &b}) {
    testing_support::TravasProprias(*p, travas);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral(SPED_BENCH_PROGRAMA), {"opendb", "--dir", pasta.path()});
  }
  ASSERT_TRUE(a.waitForFinished(600000) && b.waitForFinished(600000));
  int criaram = 0;
  for (QProcess* p : {&a, &b}) {
    const QString saida = QString::fromUtf8(p->readAll());
    EXPECT_TRUE(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("opendb tables=")) << saida.toStdString();
    if (saida.contains("criado")) ++criaram;
  }
  EXPECT_EQ(criaram, 1);
  EXPECT_TRUE(QFile::exists(pasta.path() + "/DADOS/DBMOVRA.GDB"));
  // Only the program's own files stay: its configuration and its data folder.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"DADOS", "sped.cfg"}));
  EXPECT_EQ(QDir(pasta.path() + "/DADOS").entryList(QDir::Files), (QStringList{"DBMOVRA.GDB", fb::kGateFileName}));
}

// A file and a folder named on the command line from the current folder are that folder's, as for
// any command-line tool, also once the opening of the database has entered its own folder: for the
// benchmark and for the program the tests start.
TEST(SpedBench, RelativeNamesOnTheCommandLineAreTheCurrentFolders) {
  TempDir pasta;
  TempDir travas;
  QDir(pasta.path()).mkpath("mem");
  pasta.write("mem/e.txt",
              "|0000|LECD|01012021|31122021|EMPRESA|00123456000191|SP|123456789|3550308||0|0|1|0||N|0||0|N|\r\n"
              "|I150|01012021|31012021|\r\n|9999|3|\r\n");
  struct Caso {
    const char* programa;
    QStringList argumentos;
  } casos[] = {
      {SPED_BENCH_PROGRAMA, {"import", "ecd", "--file", "mem/e.txt", "--dir", "D"}},
      {IMPORTA_PROGRAMA, {"D", "ecd", "mem/e.txt"}},  // the folder the benchmark made, and its database
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa);
    QProcess p;
    testing_support::TravasProprias(p, travas);
    p.setWorkingDirectory(pasta.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(c.programa), c.argumentos);
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QString::fromUtf8("não pode ser aberto"))) << saida.toStdString();
  }
  EXPECT_TRUE(QFile::exists(pasta.path() + "/D/DADOS/DBMOVRA.GDB"));
}

// A benchmark run the tests stop: its lock folder and its temporary folder are its own, so that
// what it leaves there shows, and it leads a process group of its own, which the runs it starts
// join.
struct Execucao {
  TempDir travas, temporaria;
  QProcess p;
  explicit Execucao(const QStringList& argumentos, const QString& pastaDeTrabalho = {}) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    ambiente.insert(QStringLiteral("TMPDIR"), temporaria.path());
    p.setProcessEnvironment(ambiente);
    if (!pastaDeTrabalho.isEmpty()) p.setWorkingDirectory(pastaDeTrabalho);
    p.setChildProcessModifier([] { setpgid(0, 0); });
    p.start(QStringLiteral(SPED_BENCH_PROGRAMA), argumentos);
    p.waitForStarted();
  }
  // Waits, while the run lasts, until a file of pasta matches the pattern; its name, or empty.
  QString espera(const QString& pasta, const QString& padrao) {
    for (;;) {
      const QStringList achados = QDir(pasta).entryList({padrao}, QDir::AllEntries | QDir::NoDotAndDotDot);
      if (!achados.isEmpty()) return achados.first();
      if (p.waitForFinished(2)) return {};
    }
  }
};

// Generates a file with the benchmark's own generator.
void gera(const char* tipo, int linhas, const QString& saida) {
  QProcess g;
  g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", tipo, "--lines", QString::number(linhas), "--out", saida});
  ASSERT_TRUE(g.waitForFinished(120000) && g.exitCode() == 0) << g.readAllStandardError().toStdString();
}

// The processes of the group still running (a zombie, ended but not yet reaped by its parent, does
// not). A run keeps the group of the command that started it across its exec, unlike its command
// line, which is empty for a moment there.
QList<qint64> vivosDoGrupo(qint64 grupo) {
  QList<qint64> pids;
  for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(nome));
    if (nome.toLongLong() == 0 || !f.open(QIODevice::ReadOnly)) continue;
    // After the name in parentheses: the state, the parent, the group.
    const QByteArray stat = f.readAll();
    const QList<QByteArray> campos = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (campos.size() > 2 && campos[0] != "Z" && campos[0] != "X" && campos[2].toLongLong() == grupo)
      pids << nome.toLongLong();
  }
  return pids;
}

const char* nomeDoSinal(int sinal) { return sinal == SIGTERM ? "SIGTERM" : sinal == SIGINT ? "SIGINT" : "SIGHUP"; }

// A signal stops the measuring too, at once: the measure of the engine's ceiling after an import,
// the old way's creation of the database that opendb compares with, and an import under way. The
// run says so once, naming the signal, prints no result, exits with 128 + the signal and leaves
// no scratch file.
TEST(SpedBench, ASignalStopsTheMeasuringSayingSoAndLeavesNoScratchFile) {
  TempDir pasta;
  gera("ecd", 60000, pasta.file("pequeno.txt"));
  gera("ecd", 300000, pasta.file("grande.txt"));
  struct Caso {
    const char* nome;
    int sinal;
    QStringList argumentos;
    QString espera;  // the run's scratch file (%1: its process id) that tells the moment to signal it
    int esperaMs;    // or a time after its start, the database already made
    const char* resultado;
  } casos[] = {
      {"teto depois de import ecd", SIGHUP, {"import", "ecd", "--file", "pequeno.txt", "--dir", "D"},
       "BENCH_TETO-%1.FDB", 0, "import ecd lines="},
      {"forma antiga de opendb", SIGINT, {"opendb", "--dir", "O"}, "comparacao-opendb-%1/DBMOVRA.GDB", 0,
       "opendb tables="},
      // The import is under way (or, on a busy machine, the database still opening): its message once.
      {"importação", SIGTERM, {"import", "ecd", "--file", "grande.txt", "--dir", "D"}, {}, 2000, "import ecd lines="},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Execucao e(c.argumentos, pasta.path());
    const QString dir = pasta.file(c.argumentos.at(c.argumentos.indexOf("--dir") + 1));
    if (c.espera.isEmpty()) {
      QThread::msleep(c.esperaMs);
    } else {
      const QString caminho = QDir(dir).filePath(c.espera.arg(e.p.processId()));
      while (!QFile::exists(caminho) && !e.p.waitForFinished(2)) {
      }
    }
    ASSERT_EQ(e.p.state(), QProcess::Running) << e.p.readAllStandardError().toStdString();
    ::kill(pid_t(e.p.processId()), c.sinal);
    ASSERT_TRUE(e.p.waitForFinished(20000));  // promptly, not at the measure's end
    const QString erro = QString::fromUtf8(e.p.readAllStandardError());
    const QString saida = QString::fromUtf8(e.p.readAllStandardOutput());
    EXPECT_EQ(e.p.exitStatus(), QProcess::NormalExit) << erro.toStdString();
    EXPECT_EQ(e.p.exitCode(), 128 + c.sinal) << erro.toStdString();
    EXPECT_EQ(erro.count(QStringLiteral("recebeu o sinal %1").arg(nomeDoSinal(c.sinal))), 1) << erro.toStdString();
    EXPECT_LE(erro.count(QStringLiteral("Importação interrompida")), 1) << erro.toStdString();
    if (!c.espera.isEmpty()) {
      EXPECT_TRUE(erro.contains(QString::fromUtf8("A medição foi interrompida e não dá resultado."))) << erro.toStdString();
    }
    EXPECT_FALSE(saida.contains(c.resultado)) << saida.toStdString();
    // Only the program's own files stay (the gate's file of the scratch databases made there too).
    for (const QString& f : QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      EXPECT_TRUE(f == "DADOS" || f == "sped.cfg" || f == fb::kGateFileName) << f.toStdString();
  }
}

// The import that runs once in each mode of the engine, each in a process of its own: the run
// under way ends with the command, whatever ends it. A signal goes on to it (a stopped run is
// continued, so that it can end), a second signal does not leave it behind, and a command killed
// outright has its run end by itself, whether it dies during the run's measure or as it starts the
// run (before the run exists, or before the run knows it); no run is left, nor its scratch
// database, nor the engine folders made for the runs.
TEST(SpedBench, TheRunOfAModeEndsWithItsCommandAndLeavesNothingBehind) {
  TempDir pasta;
  gera("dma", 60000, pasta.file("dma.txt"));
  struct Caso {
    const char* nome;
    int sinal;           // SIGKILL: the command is killed outright
    bool aoIniciar;      // as the command starts the first run (else while the run measures the ceiling)
    bool paraOFilho;     // the run is stopped (SIGSTOP) first
    bool segundoSinal;   // a second signal comes a second later
  } casos[] = {
      {"um sinal", SIGTERM, false, false, false},
      {"a execução parada e um segundo sinal", SIGINT, false, true, true},
      {"o comando morto", SIGKILL, false, false, false},
      {"o comando morto ao iniciar a execução", SIGKILL, true, false, false},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A name of its own each time: a DMA file imported before is refused.
    const QString arquivo = pasta.file(QStringLiteral("dma%1.txt").arg(++n));
    ASSERT_TRUE(QFile::copy(pasta.file("dma.txt"), arquivo));
    Execucao e({"import", "dma", "--file", arquivo, "--dir", pasta.file("D")});
    const qint64 grupo = e.p.processId();
    ASSERT_GT(grupo, 0);
    const QString modo = pasta.file("D/compartilhado");
    QByteArray inicio;
    if (c.aoIniciar) {
      while (!inicio.contains("modo compartilhado") && e.p.waitForReadyRead(60000)) inicio += e.p.readAllStandardOutput();
      ASSERT_TRUE(inicio.contains("modo compartilhado")) << e.p.readAllStandardError().toStdString();
    } else {
      // The run of the first mode is measuring the ceiling: its scratch database names it.
      const QString rascunho = e.espera(modo, "BENCH_TETO-*.FDB");
      ASSERT_FALSE(rascunho.isEmpty()) << e.p.readAllStandardError().toStdString();
      if (c.paraOFilho) ::kill(pid_t(QRegularExpression("BENCH_TETO-(\\d+)").match(rascunho).captured(1).toInt()), SIGSTOP);
    }
    ::kill(pid_t(e.p.processId()), c.sinal);
    if (c.segundoSinal) {
      QThread::msleep(1200);
      ::kill(pid_t(e.p.processId()), c.sinal);
    }
    ASSERT_TRUE(e.p.waitForFinished(30000));
    const QString erro = QString::fromUtf8(e.p.readAllStandardError());
    const QString saida = QString::fromUtf8(inicio + e.p.readAllStandardOutput());
    if (c.sinal == SIGKILL) {
      // Its run notices and ends by itself, removing what it made.
      for (int i = 0; i < 3000 && !vivosDoGrupo(grupo).isEmpty(); ++i) QThread::msleep(10);
    } else {
      EXPECT_EQ(e.p.exitStatus(), QProcess::NormalExit) << erro.toStdString();
      EXPECT_EQ(e.p.exitCode(), 128 + c.sinal) << erro.toStdString();
      EXPECT_EQ(erro.count(QStringLiteral("recebeu o sinal %1").arg(nomeDoSinal(c.sinal))), 1) << erro.toStdString();
      EXPECT_TRUE(saida.contains("modo compartilhado")) << saida.toStdString();
      EXPECT_FALSE(saida.contains("modo exclusivo")) << saida.toStdString();
      EXPECT_FALSE(saida.contains("modes")) << saida.toStdString();
    }
    const QList<qint64> vivos = vivosDoGrupo(grupo);
    EXPECT_EQ(vivos, QList<qint64>()) << erro.toStdString();
    EXPECT_EQ(QDir(modo).entryList({"BENCH_TETO-*"}, QDir::AllEntries), QStringList());
    EXPECT_EQ(QDir(e.temporaria.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    for (qint64 pid : vivos) ::kill(pid_t(pid), SIGKILL);
  }
}

// How a command ends: a folder where its configuration cannot be written says so, and where (not
// that the password is empty); an import of a long line that ends incomplete fails the command,
// one that ends complete does not.
TEST(SpedBench, AFolderWithoutConfigurationAndAnIncompleteImportFailTheCommand) {
  TempDir pasta;
  TempDir travas;
  struct Caso {
    QStringList argumentos;
    int codigo;
    QString naSaida;
  } casos[] = {
      {{"opendb", "--dir", "/sys/nao-existe/sped"},
       1,
       // The cause that follows is the system's: no permission, or a disk that allows only reading.
       QString::fromUtf8("arquivo de configuração /sys/nao-existe/sped/sped.cfg não pode ser gravado: a pasta "
                         "/sys/nao-existe/sped não existe e não pode ser criada: ")},
      // The line of text is far longer than its column: refused, the import incomplete.
      {{"import", "ecd", "--long-line", "1", "--dir", pasta.path()}, 1, QString::fromUtf8("Importação interrompida")},
      // Text after a DMA record's last field is not stored, and the import is complete.
      {{"import", "dma", "--long-line", "1", "--dir", pasta.path()}, 0, QString::fromUtf8("ok. Arquivo lido.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    QProcess p;
    testing_support::TravasProprias(p, travas);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SPED_BENCH_PROGRAMA), c.argumentos);
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), c.codigo) << saida.toStdString();
    EXPECT_TRUE(saida.contains(c.naSaida)) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QString::fromUtf8("senha"))) << saida.toStdString();
  }
}

}  // namespace
