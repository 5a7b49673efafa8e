// The tests' entry: a Qt application (offscreen in CI) around GoogleTest, with a dialog seam that
// fails the running test on any message or question it did not expect (a test that expects them
// installs DialogosGravados over it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <exception>
#include <signal.h>
#include <unistd.h>

#include "core/dialogos.h"
#include "support/test_support.h"

namespace {

struct DialogosInesperados : Dialogos {
  static void falha(const char* o_que, const QString& texto) {
    ADD_FAILURE() << o_que << " inesperado: " << texto.toStdString();
  }
  void mostraMensagem(const QString& t) override { falha("mensagem", t); }
  bool perguntaSimNao(const QString& t, const QString&) override {
    falha("pergunta", t);
    return false;
  }
  void mostraErroSql(const QString& m, const QStringList& l) override { falha("erro de SQL", m + '\n' + l.join('\n')); }
  void mostraExcecao(const QString& t) override { falha("exceção", t); }
  bool abreNoDesktop(const QString& c) override {
    falha("abertura de arquivo", c);
    return false;
  }
  QString arquivoParaAbrir(const QString& titulo, const QString&, const QString&) override {
    falha("diálogo de abrir arquivo", titulo);
    return {};
  }
  QString arquivoParaSalvar(const QString& titulo, const QString&, const QString&) override {
    falha("diálogo de salvar arquivo", titulo);
    return {};
  }
};

// A test process that ends by an abort (an uncaught exception, a failed assertion of the library)
// or a crash first kills the processes its tests started to hold a lock: a stopped one would never
// see that the test ended. Then it ends by the signal, as it would have.
void encerraPorSinal(int sinal) {
  testing_support::EncerraProcessosDosTestes();
  ::signal(sinal, SIG_DFL);
  ::raise(sinal);
}

void encerraJuntoComOsProcessos() {
  struct sigaction a {};
  a.sa_handler = encerraPorSinal;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESETHAND;
  for (const int sinal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::sigaction(sinal, &a, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // The tests stop processes (a holder stopped by Ctrl-Z, SIGSTOP). In a process group that no
  // parent of the same session watches (ctest started by a CI runner in a session of its own, or
  // left behind by the shell that started it), the system sends every stopped member SIGHUP and
  // SIGCONT whenever another member ends, and the stopped holder a test counts on is gone. A test
  // process not in a terminal's foreground leads a group of its own, which its runner watches.
  if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::setpgid(0, 0);
  encerraJuntoComOsProcessos();
  // A program keeps ignoring a signal it was started with ignored (a script's command in the
  // background has SIGINT ignored): the programs the tests start, and signal, begin with each
  // signal's default, however this test process was started.
  for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) ::signal(sinal, SIG_DFL);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The engine's lock folder of this test process, its own (made 0700 under an unpredictable
  // name): the databases of a test live in folders that go away with it, and the programs a test
  // starts inherit it, so they share the databases' lock tables with the test. A test of the
  // program's own choice starts its programs without it.
  QTemporaryDir travas(QDir::tempPath() + QStringLiteral("/sped-teste-travas-XXXXXX"));
  if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK") && travas.isValid()) qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  DialogosInesperados inesperados;
  defineDialogos(&inesperados);
  const int r = RUN_ALL_TESTS();
  defineDialogos(nullptr);
  testing_support::EncerraProcessosDosTestes();
  return r;
}
