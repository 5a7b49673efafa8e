// SIGTERM, SIGINT and SIGHUP at any moment of a program's life end it as the program decides, never
// as the engine does: exit 128 + the signal, a message that names it once, never the engine's "shutdown"
// as the cause, never a crash; a creation under way leaves no database, an import under way is
// left incomplete, and the database opens afterwards. The programs run beside busy processes, as
// on a loaded machine, and each moment is tried several times with the signal at spread delays,
// so that a race that shows once in ten runs shows here. How long a program may take to end is not
// a fixed time but follows what the machine does in the same run (see Prazo).
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "core/sinais.h"
#include "core/travaimportacao.h"
#include "fb/abertura.h"
#include "fb/database.h"
#include "fb/motor.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;
using testing_support::PortaoTomado;
using testing_support::TempDir;

namespace {

// Processes that keep the processors busy while they live (and no longer than this process).
class Ocupacao {
 public:
  explicit Ocupacao(int quantos) {
    for (int i = 0; i < quantos; ++i) {
      auto p = std::make_unique<QProcess>();
      p->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while kill -0 $PPID 2>/dev/null; do :; done")});
      p->waitForStarted();
      processos_.push_back(std::move(p));
    }
  }
  ~Ocupacao() {
    for (auto& p : processos_) {
      p->kill();
      p->waitForFinished();
    }
  }

 private:
  std::vector<std::unique_ptr<QProcess>> processos_;
};

struct Fim {
  bool pelaSaida;  // ended by exit (false: by a signal's default action)
  int codigo;      // the exit code, or the signal that ended it
  QString erro;    // what it wrote on its standard error
};

bool abreBanco(const QString& pasta, QString* saida = nullptr) {
  QProcess p;
  p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta});
  const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (saida) *saida = QString::fromUtf8(p.readAllStandardError());
  return ok;
}

// How long a program may take to end after its signal. No fixed time fits every machine: beside
// busy processes each step of a program takes several times longer than on a quiet machine, and the
// engine's calls, which no signal shortens, with it. A program stops at the latest at its
// next step, sooner than it would have completed its work, so the bound is a few times what a whole
// creation of the database (the longest work of the programs here, their start and end included)
// takes on this machine in this run, beside the same busy processes: the longest one timed so far,
// and one timed again whenever a wait outlasts the bound, while the program still runs (the machine
// may have grown busier since). Before any is timed, the bound is a few seconds: a creation is
// timed only when a program takes longer than that, so a quick test pays for none. A program
// that does not end outlasts the bound all the same.
class Prazo {
 public:
  // Times measured again in one wait, at most.
  static constexpr int kNovasMedidas = 3;

  // Times a creation of the database in a folder of its own; false when it did not create it.
  bool mede() {
    TempDir pasta;
    { testing_support::ProgramaEm programa(pasta.path()); }  // its configuration file
    QElapsedTimer tempo;
    tempo.start();
    QString saida;
    const bool criou = abreBanco(pasta.path(), &saida) && saida.contains(QStringLiteral("DBMOVRA.GDB criado"));
    if (criou) anota(tempo.elapsed());
    return criou;
  }
  // A whole creation timed elsewhere in the run.
  void anota(qint64 ms) { criacaoMs_ = std::max(criacaoMs_, ms); }
  // A program's time from its signal to its end.
  void anotaEspera(qint64 ms) { maiorEsperaMs_ = std::max(maiorEsperaMs_, ms); }
  ~Prazo() {
    std::printf("[ prazo    ] o programa mais lento terminou %.1f s depois do sinal; prazo no fim: %.1f s (%s)\n",
                double(maiorEsperaMs_) / 1000, double(ms()) / 1000, qPrintable(descricao()));
  }

  qint64 ms() const { return std::max(kMinimoMs, kVezes * criacaoMs_); }
  QString descricao() const {
    return QStringLiteral("%1 vezes o tempo de uma criação do banco de dados nesta máquina agora, %2 s")
        .arg(kVezes)
        .arg(double(criacaoMs_) / 1000, 0, 'f', 1);
  }

 private:
  static constexpr qint64 kVezes = 3;
  static constexpr qint64 kMinimoMs = 5000;
  qint64 criacaoMs_ = 0;
  qint64 maiorEsperaMs_ = 0;
};

// Sends the signals to the running program after `esperaMs`, back to back (several are one
// request, as a session's end sends SIGTERM and then SIGHUP), and waits for its end within the bound.
Fim sinalizaEEspera(QProcess& p, const std::vector<int>& sinais, int esperaMs, Prazo& prazo) {
  if (esperaMs > 0) QThread::msleep(esperaMs);
  for (int sinal : sinais) ::kill(pid_t(p.processId()), sinal);
  QElapsedTimer desde;
  desde.start();
  for (int novas = 0;;) {
    p.waitForFinished(int(std::max<qint64>(prazo.ms() - desde.elapsed(), 10)));
    if (p.state() == QProcess::NotRunning) {
      prazo.anotaEspera(desde.elapsed());
      break;
    }
    if (desde.elapsed() < prazo.ms()) continue;
    // Outlasted: a creation timed now, beside the program that still runs, may lengthen the bound.
    const qint64 antes = prazo.ms();
    if (novas++ < Prazo::kNovasMedidas && prazo.mede() && prazo.ms() > antes) continue;
    const qint64 esperou = desde.elapsed();
    p.kill();
    p.waitForFinished();
    return {false, -1,
            QStringLiteral("não terminou em %1 s depois do sinal (o prazo: %2)")
                .arg(double(esperou) / 1000, 0, 'f', 1)
                .arg(prazo.descricao())};
  }
  return {p.exitStatus() == QProcess::NormalExit, p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}
Fim sinalizaEEspera(QProcess& p, int sinal, int esperaMs, Prazo& prazo) {
  return sinalizaEEspera(p, std::vector<int>{sinal}, esperaMs, prazo);
}

const char* nomeDoSinal(int sinal) { return sinal == SIGTERM ? "SIGTERM" : sinal == SIGINT ? "SIGINT" : "SIGHUP"; }

// What every end by a signal shows: the program's own exit, or (a signal before the program took
// the signals, at its very start) the signal's default; never a crash, never the engine's shutdown.
void confereFim(const Fim& f, int sinal, bool podeTerTerminado) {
  const std::string e = f.erro.toStdString();
  if (!f.pelaSaida) {
    EXPECT_EQ(f.codigo, sinal) << "terminou por outro sinal (uma falha?): " << e;
    return;
  }
  if (podeTerTerminado && f.codigo == 0) return;  // it ended before the signal came
  EXPECT_EQ(f.codigo, 128 + sinal) << e;
  // A failure it reports is the signal's (a signal that comes once its work is done ends it with
  // nothing to report).
  if (f.erro.contains(QStringLiteral("erro"), Qt::CaseInsensitive)) {
    EXPECT_TRUE(f.erro.contains(QStringLiteral("recebeu o sinal %1").arg(nomeDoSinal(sinal)))) << e;
  }
  EXPECT_LE(f.erro.count(QStringLiteral("recebeu o sinal")), 1) << e;  // said once
  EXPECT_FALSE(f.erro.contains(QStringLiteral("shutdown"))) << e;
  EXPECT_FALSE(f.erro.contains(QStringLiteral("gbak"))) << e;  // no repair advice: nothing is damaged
}

// A synthetic file of the kind, of that many lines, made by the benchmark's generator.
void gera(const char* tipo, int linhas, const QString& saida) {
  QProcess g;
  g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", tipo, "--lines", QString::number(linhas), "--out", saida});
  ASSERT_TRUE(g.waitForFinished(120000) && g.exitCode() == 0) << g.readAllStandardError().toStdString();
}

// The import lock taken as another program's import of an ECD file takes it.
bool importaOutroECD(TravaImportacao& trava, const BancoDeTeste& b) {
  TrabalhoNoBanco ecd;
  ecd.tipo = "ECD";
  ecd.cabecalho = "ECD_CADIMPORTA";
  ecd.caminho = b.dir.file("ecd.txt");
  ecd.processo = 4242;
  return trava.Tenta(ecd);
}

constexpr int kSinais[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kVezes = 5;

// The moments of a program's life are three tests, each beside its own busy processes, so that
// each one's whole time stays well within the test's limit on a machine already loaded.

// At its very start, before the engine: no database is left half made.
TEST(SinaisEmProcessos, AtItsStartTheProgramEndsAsItDecidesOnABusyMachine) {
  Ocupacao ocupacao(6);
  Prazo prazo;
  for (int sinal : kSinais) {
    for (int i = 0; i < kVezes; ++i) {
      SCOPED_TRACE(std::string("início ") + nomeDoSinal(sinal) + " " + std::to_string(i));
      TempDir pasta;
      { testing_support::ProgramaEm programa(pasta.path()); }  // its configuration file
      QProcess p;
      p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta.path()});
      ASSERT_TRUE(p.waitForStarted());
      confereFim(sinalizaEEspera(p, sinal, i * 5, prazo), sinal, false);
      EXPECT_FALSE(QFile::exists(pasta.path() + "/DADOS/DBMOVRA.GDB.criando"));
    }
  }
}

// While the database is created: the creation leaves nothing in its place, and the next opening
// creates it.
TEST(SinaisEmProcessos, WhileTheDatabaseIsCreatedTheProgramEndsAsItDecidesOnABusyMachine) {
  Ocupacao ocupacao(6);
  Prazo prazo;
  // The next openings, each a whole creation, go on beside the runs that follow (a creation costs
  // seconds, and many on a busy machine); each one timed tells the bound how busy the machine is.
  struct Seguinte {
    std::unique_ptr<TempDir> pasta;
    std::unique_ptr<QProcess> processo;
    QElapsedTimer tempo;
    std::string traco;
  };
  std::vector<Seguinte> seguintes;
  const auto confereSeguinte = [&prazo](Seguinte& s) {
    SCOPED_TRACE(s.traco + ", a abertura seguinte");
    const bool terminou = s.processo->waitForFinished(180000);
    const qint64 ms = s.tempo.elapsed();
    const QString saida = QString::fromUtf8(s.processo->readAllStandardError());
    EXPECT_TRUE(terminou && s.processo->exitStatus() == QProcess::NormalExit && s.processo->exitCode() == 0)
        << saida.toStdString();
    if (saida.contains(QStringLiteral("DBMOVRA.GDB criado"))) prazo.anota(ms);
    s.processo.reset();
  };
  for (int sinal : kSinais) {
    for (int i = 0; i < kVezes; ++i) {
      const std::string traco = std::string("criação ") + nomeDoSinal(sinal) + " " + std::to_string(i);
      SCOPED_TRACE(traco);
      auto pasta = std::make_unique<TempDir>();
      { testing_support::ProgramaEm programa(pasta->path()); }  // its configuration file
      QProcess p;
      p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta->path()});
      ASSERT_TRUE(p.waitForStarted());
      const QString criando = pasta->path() + "/DADOS/DBMOVRA.GDB.criando";
      while (!QFile::exists(criando) && !p.waitForFinished(2)) {
      }
      ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
      const Fim f = sinalizaEEspera(p, sinal, i * 1200, prazo);  // spread over the creation
      confereFim(f, sinal, true);
      EXPECT_FALSE(QFile::exists(criando));
      // Stopped, it leaves no database; a signal after the creation leaves the database made.
      EXPECT_EQ(QFile::exists(pasta->path() + "/DADOS/DBMOVRA.GDB"), f.erro.contains(QStringLiteral("DBMOVRA.GDB criado")))
          << f.erro.toStdString();
      // The next opening creates it (tried after every other run).
      for (Seguinte& s : seguintes)
        if (s.processo && s.processo->state() == QProcess::NotRunning) confereSeguinte(s);
      if (i % 2 == 1) {
        Seguinte s{std::move(pasta), std::make_unique<QProcess>(), {}, traco};
        s.tempo.start();
        s.processo->start(QStringLiteral(ABRE_BANCO_PROGRAMA), {s.pasta->path()});
        ASSERT_TRUE(s.processo->waitForStarted());
        seguintes.push_back(std::move(s));
      }
    }
  }
  for (Seguinte& s : seguintes)
    if (s.processo) confereSeguinte(s);
}

// While an existing database opens, and while a file is imported into it: the import stays
// incomplete, and the database opens afterwards.
TEST(SinaisEmProcessos, WhileADatabaseOpensOrImportsTheProgramEndsAsItDecidesOnABusyMachine) {
  Ocupacao ocupacao(6);
  Prazo prazo;
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString arquivo = QStringLiteral(SAMPLES_DIR) + "/efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt";
  int completas = 0;
  std::string fins;  // how each run ended, for a count that differs
  for (int sinal : kSinais) {
    for (int i = 0; i < 2 * kVezes; ++i) {
      const std::string traco = std::string("abertura e importação ") + nomeDoSinal(sinal) + " " + std::to_string(i);
      SCOPED_TRACE(traco);
      QProcess p;
      p.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), QStringLiteral("efd-contrib"), arquivo});
      ASSERT_TRUE(p.waitForStarted());
      const Fim f = sinalizaEEspera(p, sinal, i * 60, prazo);
      confereFim(f, sinal, true);
      // Complete, as the program says: exit 0, or "importação completa" before a signal ended it.
      const bool completa = (f.pelaSaida && f.codigo == 0) || p.readAllStandardOutput().contains("importação completa");
      if (completa) ++completas;
      fins += traco + (f.pelaSaida ? ": saída " : ": sinal ") + std::to_string(f.codigo) + (completa ? ", completa" : "") +
              "\n" + f.erro.toStdString() + "\n";
    }
  }
  ASSERT_TRUE(b.abre());
  // Only the imports that ended before their signal are complete; the others are incomplete or
  // (stopped before their first commit) absent.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0128_IMPORTA WHERE CONTROLE = 1"), completas) << fins;
}

// The window program (sped-janela): the signal is named once on its standard error whatever the
// window does when it comes. Idle, the sentence stands alone; while an import waits for another
// program, or runs, the message of the import it stops names it, and nothing else does. While the
// DMA window asks "importa a DMA do texto …?", the sentence stands alone too: the question closed
// by the signal is no "Não", and nothing says "operação concluída". SIGTERM and SIGHUP sent back to
// back (a session's end) are one request, named by the first, though the system hands SIGHUP over first.
TEST(SinaisEmProcessos, TheWindowNamesTheSignalOnceWhateverItDoes) {
  Ocupacao ocupacao(6);
  Prazo prazo;
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString grande = b.dir.file("grande.txt");
  ASSERT_NO_FATAL_FAILURE(gera("efd-icms", 40000, grande));
  struct Momento {
    const char* nome;
    const char* marca;  // what the program prints once it is there
    const char* modo;   // sped-janela's
    bool outroImporta;  // another program holds the import lock all along
  } momentos[] = {{"ociosa", "pronta", "ociosa", false},
                  {"aguardando", "aguardando", "importa", true},
                  {"importando", "importando", "importa", false},
                  {"pergunta", "pergunta", "pergunta-dma", false}};
  const std::vector<std::vector<int>> pedidos = {{SIGTERM}, {SIGINT}, {SIGHUP}, {SIGTERM, SIGHUP}};
  int interrompidas = 0;
  for (const Momento& m : momentos) {
    for (size_t n = 0; n < pedidos.size(); ++n) {
      const int sinal = pedidos[n].front();  // the one that names the request
      SCOPED_TRACE(std::string(m.nome) + " " + nomeDoSinal(sinal) + (pedidos[n].size() > 1 ? " e SIGHUP" : ""));
      const QString arquivo = b.dir.file(QStringLiteral("efd-%1-%2.txt").arg(QLatin1String(m.nome)).arg(n));
      const QString modo = QLatin1String(m.modo);
      QStringList args = {b.dir.path(), modo};
      if (modo == "importa") {
        ASSERT_TRUE(QFile::copy(grande, arquivo));
        args << arquivo;
      } else if (modo == "pergunta-dma") {
        args << b.dir.write(QStringLiteral("DMA-pergunta-%1.txt").arg(n), "11DMA\r\n");
      }
      TravaImportacao outro(b.dm);
      if (m.outroImporta) {
        ASSERT_TRUE(importaOutroECD(outro, b));
      }
      QProcess p;
      p.start(QStringLiteral(JANELA_PROGRAMA), args);
      ASSERT_TRUE(p.waitForStarted());
      QByteArray saida;
      QElapsedTimer desde;
      desde.start();
      while (!saida.contains(m.marca) && p.state() == QProcess::Running && desde.elapsed() < 180000) {
        p.waitForReadyRead(50);
        saida += p.readAllStandardOutput();
      }
      ASSERT_TRUE(saida.contains(m.marca)) << saida.toStdString() << p.readAllStandardError().toStdString();
      const Fim f = sinalizaEEspera(p, pedidos[n], 0, prazo);
      saida += p.readAllStandardOutput();
      confereFim(f, sinal, false);
      const std::string e = f.erro.toStdString();
      // Once, and where the moment says it.
      const QString frase = ErroSinal(sinal).text();
      EXPECT_EQ(f.erro.count(QStringLiteral("recebeu o sinal")), 1) << e;
      // Nothing was done: nothing says it was.
      EXPECT_FALSE(f.erro.contains(QStringLiteral("concluída")) || saida.contains("conclu")) << e << saida.toStdString();
      if (modo == "ociosa" || modo == "pergunta-dma") {
        // The sentence alone: the question's text is not printed either, since it was on screen.
        QStringList linhas = f.erro.split('\n', Qt::SkipEmptyParts);
        linhas.removeIf([](const QString& l) {  // Qt's own notes on the environment
          return l.startsWith(QStringLiteral("QStandardPaths:")) || l.startsWith(QStringLiteral("This plugin"));
        });
        EXPECT_EQ(linhas, QStringList{frase}) << e;
      } else if (m.outroImporta) {
        EXPECT_TRUE(f.erro.contains(frase + QStringLiteral(" A importação do arquivo %1 não começou (esperava outro "
                                                           "programa): nada dele foi gravado.\n")
                                                .arg(QFileInfo(arquivo).fileName())))
            << e;
      } else {
        EXPECT_TRUE(f.erro.contains(QStringLiteral("erro rotina TFrSpedEfdIcmsIpi::Importa: ") + frase + "\n")) << e;
        ++interrompidas;
      }
    }
  }
  // The imports stopped are incomplete or (stopped before their first commit) absent; those that
  // only waited left nothing.
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(interrompidas, int(pedidos.size()));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 0);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE ARQUIVO_NOME STARTING WITH 'efd-aguardando'"), 0);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA"), 0);  // the question had no answer
}

}  // namespace

// A program that has the database open and is stopped (Ctrl-Z, SIGSTOP) holds what the engine gives
// every other process first: another one waits for it inside the engine, where no signal reaches it.
// Here the holder is the engine's own tool, isql-fb, attached through the program's lock folder as
// the README tells, having read the DMA tables, then stopped. An import started then waits before
// attaching, and one already at work waits inside the engine: either says, after a few seconds,
// that another program holds the database, naming it and `kill -CONT` with its number, and SIGTERM
// ends it with the signal's message, its exit 128 + 15; once the holder goes on, the database opens.
TEST(SinaisEmProcessos, AProgramHeldByAStoppedHolderSaysSoAndEndsOnItsSignal) {
  Ocupacao ocupacao(4);
  Prazo prazo;
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString dma = b.dir.path() + "/dma.txt";
  // Long enough that the import's first count (a tenth of a second into its lines, where it
  // pauses below) falls well before its end, however fast the machine.
  ASSERT_NO_FATAL_FAILURE(gera("dma", 60000, dma));
  const QString banco = fb::resolveDatabasePath(b.caminhoBanco());
  // Rows in the DMA tables for the holder to read; the imports that follow take copies (a file is
  // imported once).
  ASSERT_EQ(QProcess::execute(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", dma}), 0);
  const QString antes = b.dir.path() + "/dma-antes.txt", durante = b.dir.path() + "/dma-durante.txt";
  ASSERT_TRUE(QFile::copy(dma, antes) && QFile::copy(dma, durante));

  // The holder: attached, the tables read, stopped.
  struct Dono {
    QProcess isql;
    explicit Dono(const QString& banco) {
      QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
      ambiente.insert("FIREBIRD", fb::Database::engineRoot());
      // The programs' lock folder: the tests' own when the environment gives one.
      const QString travas = fb::lockFolder();
      ambiente.insert("FIREBIRD_LOCK", travas.isEmpty() ? fb::lockFolderOf(banco) : travas);
      isql.setProcessEnvironment(ambiente);
      isql.setProcessChannelMode(QProcess::MergedChannels);
      isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "senha-de-teste", banco});
      if (!isql.waitForStarted()) return;
      isql.write("select count(*) from DMA_REG10; select count(*) from DMA_REG11; select count(*) from DMA_REG01;\n"
                 "select 'li' || 'das' from rdb$database;\n");
      QByteArray saida;
      QElapsedTimer t;
      t.start();
      while (!saida.contains("lidas") && t.elapsed() < 120000 && isql.state() == QProcess::Running)
        if (isql.waitForReadyRead(1000)) saida += isql.readAll();
      ::kill(pid_t(isql.processId()), SIGSTOP);
    }
    ~Dono() { vaiEmbora(); }
    qint64 pid() const { return isql.processId(); }
    void vaiEmbora() {
      if (isql.state() == QProcess::NotRunning) return;
      ::kill(pid_t(isql.processId()), SIGCONT);
      isql.write("quit;\n");
      isql.closeWriteChannel();
      if (!isql.waitForFinished(60000)) isql.kill();
      isql.waitForFinished();
    }
  };
  // Waits (the machine may be slow) until the program says that the stopped holder holds it.
  const auto esperaODizer = [](QProcess& p, qint64 dono, const QString& esperado) {
    QString erro;
    QElapsedTimer t;
    t.start();
    const QString cont = QStringLiteral("kill -CONT %1").arg(dono);
    while (!(erro.contains(cont) && erro.contains(esperado)) && t.elapsed() < 120000 && p.state() == QProcess::Running) {
      p.waitForReadyRead(200);
      erro += QString::fromUtf8(p.readAllStandardError());
    }
    return erro;
  };
  const auto confereFimPreso = [](const Fim& f, const QString& antes, qint64 dono) {
    EXPECT_TRUE(antes.contains(QStringLiteral("isql-fb, processo %1").arg(dono)) &&
                antes.contains(QStringLiteral("kill -CONT %1").arg(dono)))
        << antes.toStdString();
    confereFim(f, SIGTERM, false);
    EXPECT_TRUE(f.pelaSaida && f.erro.contains(QStringLiteral("recebeu o sinal SIGTERM"))) << f.erro.toStdString();
    EXPECT_FALSE((antes + f.erro).contains(QStringLiteral("erro"), Qt::CaseInsensitive) &&
                 !(antes + f.erro).contains(QStringLiteral("sinal")))
        << (antes + f.erro).toStdString();
  };

  {
    SCOPED_TRACE("antes de abrir o banco de dados");
    Dono dono(banco);
    ASSERT_EQ(dono.isql.state(), QProcess::Running) << "isql-fb não existe: rode scripts/setup.sh";
    QProcess p;
    p.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", antes});
    ASSERT_TRUE(p.waitForStarted());
    const QString dito = esperaODizer(p, dono.pid(), QStringLiteral("isql-fb, processo %1").arg(dono.pid()));
    ASSERT_EQ(p.state(), QProcess::Running) << dito.toStdString();
    const Fim f = sinalizaEEspera(p, SIGTERM, 0, prazo);
    confereFimPreso(f, dito, dono.pid());
  }
  {
    SCOPED_TRACE("dentro do Firebird, no meio da importação");
    QProcess p;
    p.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", durante, "--pausa", "1"});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray saida;
    while (!saida.contains("pausado") && p.waitForReadyRead(120000)) saida += p.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("pausado")) << p.readAllStandardError().toStdString();
    Dono dono(banco);
    ASSERT_EQ(dono.isql.state(), QProcess::Running);
    p.write("\n");  // goes on, into the engine's wait for the stopped holder
    const QString dito = esperaODizer(p, dono.pid(), QStringLiteral("o Firebird espera há"));
    ASSERT_EQ(p.state(), QProcess::Running) << dito.toStdString();
    const Fim f = sinalizaEEspera(p, SIGTERM, 0, prazo);
    confereFimPreso(f, dito, dono.pid());
    EXPECT_TRUE(f.erro.contains(QStringLiteral("esperava dentro do Firebird"))) << f.erro.toStdString();
    // The holder goes on: the database opens, with the import stopped left incomplete.
    dono.vaiEmbora();
  }
  QString saida;
  EXPECT_TRUE(abreBanco(b.dir.path(), &saida)) << saida.toStdString();
  ASSERT_TRUE(b.abre());
  // The first import alone is complete; the one stopped inside the engine is not.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_111_IMPORTA WHERE CONTROLE = 1"), 1);
}

// A signal that comes as an import ends (held at its last line's count, the signal sent, then let
// go into its last commit) stops nothing: the import is complete, and the program says so with the
// signal, once, before it ends by it.
TEST(SinaisEmProcessos, ASignalAsTheImportEndsIsSaidWithTheImportComplete) {
  Prazo prazo;
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString arquivo = QStringLiteral(SAMPLES_DIR) + "/efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt";
  // Held once the import has ended, its last commit made: a pause at the last line's count may come
  // before that line is stored, and the signal would then stop the import at it.
  QProcess p;
  p.start(QStringLiteral(IMPORTA_PROGRAMA),
          {b.dir.path(), QStringLiteral("efd-contrib"), arquivo, "--pausa", "fim"});
  ASSERT_TRUE(p.waitForStarted());
  QByteArray saida;
  while (!saida.contains("pausado") && p.waitForReadyRead(120000)) saida += p.readAllStandardOutput();
  ASSERT_TRUE(saida.contains("pausado fim")) << p.readAllStandardError().toStdString();
  ::kill(pid_t(p.processId()), SIGTERM);
  p.write("\n");
  const Fim f = sinalizaEEspera(p, std::vector<int>{}, 0, prazo);
  confereFim(f, SIGTERM, false);
  EXPECT_TRUE(p.readAllStandardOutput().contains("importação completa"));
  EXPECT_TRUE(f.erro.contains(QStringLiteral("o programa recebeu o sinal SIGTERM (pedido de término do programa, como o "
                                             "do fim da sessão) e está terminando. O sinal chegou quando a importação "
                                             "terminava: o arquivo foi todo gravado, e a importação está completa.")))
      << f.erro.toStdString();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0128_IMPORTA WHERE CONTROLE = 1"), 1);
}

namespace {

// How the program is started: with the signals' default actions and none blocked (a terminal's
// command), or with SIGINT ignored (a script's command in the background, as the shell starts it).
enum class Disposicao { Padrao, SigintIgnorado };

void iniciaCom(QProcess& p, Disposicao d, const QString& programa, const QStringList& args) {
  p.setChildProcessModifier([d] {
    sigset_t nenhum;
    sigemptyset(&nenhum);
    pthread_sigmask(SIG_SETMASK, &nenhum, nullptr);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, d == Disposicao::SigintIgnorado && s == SIGINT ? SIG_IGN : SIG_DFL);
  });
  p.start(programa, args);
}

// A signal the program takes is never lost: it ends the program by the signal's default (before the
// program took its signals), or with the exit 128 + the signal and the signal named once.
void confereNuncaCalado(const Fim& f, int sinal) {
  confereFim(f, sinal, false);
  if (f.pelaSaida) {
    EXPECT_EQ(f.erro.count(QStringLiteral("recebeu o sinal %1").arg(nomeDoSinal(sinal))), 1) << f.erro.toStdString();
  }
}

// Waits (the machine may be slow) until the program writes `marca` on the channel, or ends; what it
// wrote stays to be read.
bool esperaMarca(QProcess& p, QProcess::ProcessChannel canal, const QByteArray& marca) {
  p.setReadChannel(canal);
  QElapsedTimer t;
  t.start();
  while (!p.peek(p.bytesAvailable()).contains(marca) && p.state() == QProcess::Running && t.elapsed() < 180000)
    p.waitForReadyRead(100);
  const bool achou = p.peek(p.bytesAvailable()).contains(marca);
  p.setReadChannel(QProcess::StandardOutput);
  return achou;
}

}  // namespace

// SIGINT and SIGTERM at every phase of an import's program, from its start to its end: before it
// takes its signals, while its libraries load, while it opens the database (held at the gate that
// another program holds, and at the import lock another import holds), while it reads the lines,
// and in its last commit. Each phase where the program can be held is held there for the signal;
// then the signal comes after delays spread over its whole start and opening, beside busy processes.
// The program is held at its last line until after its signal, so an import can never have ended
// before it: whatever the timing, it is never an exit 0 with nothing said. A program started with
// SIGINT ignored ignores it at every moment alike (the system drops one that comes before the
// program runs any code of its own): its import ends complete and says nothing of it.
TEST(SinaisEmProcessos, ASignalAtAnyPhaseOfTheStartOrTheOpeningIsNeverLost) {
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString dma = b.dir.file("dma.txt");
  ASSERT_NO_FATAL_FAILURE(gera("dma", 4000, dma));
  qint64 linhas = 0;
  {
    QFile f(dma);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    linhas = f.readAll().count('\n');
  }
  const QString banco = fb::resolveDatabasePath(b.caminhoBanco());
  int n = 0;
  // Each run imports a copy of its own (a file is imported once), held at its last line.
  const auto inicia = [&](QProcess& p, Disposicao d, const QString& pausas) {
    const QString arquivo = b.dir.file(QStringLiteral("dma-%1.txt").arg(++n));
    QFile::copy(dma, arquivo);
    iniciaCom(p, d, QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", arquivo, "--pausa", pausas});
    return p.waitForStarted();
  };
  const QString ultima = QString::number(linhas);
  Prazo prazo;

  struct Fase {
    const char* nome;
    enum { Portao, TravaDeImportacao, Linhas, UltimoCommit } qual;
  } fases[] = {{"no portão da abertura, que outro programa tem", Fase::Portao},
               {"na trava de importação, que outra importação tem", Fase::TravaDeImportacao},
               {"nas linhas", Fase::Linhas},
               {"no último commit", Fase::UltimoCommit}};
  for (const Fase& fase : fases) {
    for (int sinal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(fase.nome) + " " + nomeDoSinal(sinal));
      std::optional<PortaoTomado> portao;
      TravaImportacao outra(b.dm);
      if (fase.qual == Fase::Portao) portao.emplace(banco);
      if (fase.qual == Fase::TravaDeImportacao) {
        ASSERT_TRUE(importaOutroECD(outra, b));
      }
      QProcess p;
      ASSERT_TRUE(inicia(p, Disposicao::Padrao, fase.qual == Fase::Linhas ? "1," + ultima : ultima));
      const bool chegou = fase.qual == Fase::Portao              ? esperaMarca(p, QProcess::StandardError, "aguarde")
                          : fase.qual == Fase::TravaDeImportacao ? esperaMarca(p, QProcess::StandardError, "ECD")
                          : fase.qual == Fase::Linhas            ? esperaMarca(p, QProcess::StandardOutput, "pausado ")
                                                                 : esperaMarca(p, QProcess::StandardOutput, "pausado " + ultima.toUtf8());
      ASSERT_TRUE(chegou) << p.readAllStandardError().toStdString();
      ::kill(pid_t(p.processId()), sinal);
      portao.reset();
      outra.Libera();
      p.write("\n\n");
      const Fim f = sinalizaEEspera(p, std::vector<int>{}, 0, prazo);
      confereNuncaCalado(f, sinal);
      EXPECT_TRUE(f.pelaSaida) << "o programa já tinha tomado os seus sinais";
    }
  }

  // Delays spread over the start, the opening and the lines, on a busy machine.
  Ocupacao ocupacao(6);
  for (int ms = 0, i = 0; ms <= 1000; ms += 25, ++i) {
    const int sinal = i % 2 ? SIGTERM : SIGINT;
    SCOPED_TRACE(std::to_string(ms) + " ms " + nomeDoSinal(sinal));
    QProcess p;
    ASSERT_TRUE(inicia(p, Disposicao::Padrao, ultima));
    if (ms) QThread::msleep(ms);
    ::kill(pid_t(p.processId()), sinal);
    p.write("\n");
    confereNuncaCalado(sinalizaEEspera(p, std::vector<int>{}, 0, prazo), sinal);
  }
  // SIGINT ignored since the start: ignored at every moment.
  for (int ms : {0, 50, 150, 400, 800}) {
    SCOPED_TRACE(std::to_string(ms) + " ms, SIGINT ignorado desde o início");
    QProcess p;
    ASSERT_TRUE(inicia(p, Disposicao::SigintIgnorado, ultima));
    if (ms) QThread::msleep(ms);
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(esperaMarca(p, QProcess::StandardOutput, "pausado"));
    p.write("\n");
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString erro = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("sinal"))) << erro.toStdString();
  }
}

// The window program, from its start to its idle window: a signal at any moment ends it by the
// signal's default (before it took its signals) or with 128 + the signal, named once.
TEST(SinaisEmProcessos, ASignalAtAnyMomentOfTheWindowsStartIsNeverLost) {
  Ocupacao ocupacao(6);
  Prazo prazo;
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  for (int ms = 0, i = 0; ms <= 1000; ms += 50, ++i) {
    const int sinal = i % 2 ? SIGTERM : SIGINT;
    SCOPED_TRACE(std::to_string(ms) + " ms " + nomeDoSinal(sinal));
    QProcess p;
    iniciaCom(p, Disposicao::Padrao, QStringLiteral(JANELA_PROGRAMA), {b.dir.path(), "ociosa"});
    ASSERT_TRUE(p.waitForStarted());
    confereNuncaCalado(sinalizaEEspera(p, sinal, ms, prazo), sinal);
  }
}
