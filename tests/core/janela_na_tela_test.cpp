// The window program on a real X display, with a window manager, driven as a user drives it: the
// pointer clicks "Abre Banco de Dados" and the window manager closes the window. On a busy machine
// the program's main thread may be held up for a while at its start, while its own threads already
// run; the window it then shows must still take every click and the close.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>
#include <sys/prctl.h>

#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// What the test starts ends with it however the test ends (an abort too).
void terminaComOTeste(QProcess& p) {
  p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// An X server of its own (Xvfb, on the first free display) with a window manager (openbox), for as
// long as the object lives.
class TelaX {
 public:
  TelaX() {
    servidor_.setProcessChannelMode(QProcess::SeparateChannels);
    terminaComOTeste(servidor_);
    terminaComOTeste(gerenciador_);
    // -displayfd 1: the server chooses a free display and writes its number on its standard output.
    servidor_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x900x24"});
    if (!servidor_.waitForStarted()) return;
    QByteArray numero;
    QElapsedTimer desde;
    desde.start();
    while (!numero.contains('\n') && servidor_.state() == QProcess::Running && desde.elapsed() < 30000) {
      servidor_.waitForReadyRead(100);
      numero += servidor_.readAllStandardOutput();
    }
    if (!numero.contains('\n')) return;
    ambiente_ = QProcessEnvironment::systemEnvironment();
    ambiente_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(numero.trimmed()));
    ambiente_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente_.insert(QStringLiteral("HOME"), casa_.path());  // the window manager's settings
    gerenciador_.setProcessEnvironment(ambiente_);
    gerenciador_.setProcessChannelMode(QProcess::MergedChannels);
    gerenciador_.start(QStringLiteral("openbox"), {});
    if (!gerenciador_.waitForStarted()) return;
    // Ready once it answers as the display's window manager.
    while (desde.elapsed() < 30000 && gerenciador_.state() == QProcess::Running) {
      if (roda(QStringLiteral("wmctrl"), {"-m"}).contains("Openbox")) {
        pronta_ = true;
        return;
      }
      QThread::msleep(100);
    }
  }
  ~TelaX() {
    for (QProcess* p : {&gerenciador_, &servidor_}) {
      p->kill();
      p->waitForFinished();
    }
  }
  bool pronta() const { return pronta_; }
  const QProcessEnvironment& ambiente() const { return ambiente_; }
  // Runs one of the display's tools to its end; its standard output.
  QByteArray roda(const QString& programa, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(ambiente_);
    p.start(programa, args);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
    }
    return p.readAllStandardOutput();
  }

 private:
  QTemporaryDir casa_;
  QProcess servidor_, gerenciador_;
  QProcessEnvironment ambiente_;
  bool pronta_ = false;
};

// Reads the program's standard output until it holds `marca` (or the program ends, or a minute goes).
bool esperaSaida(QProcess& p, QByteArray& saida, const QByteArray& marca) {
  QElapsedTimer desde;
  desde.start();
  while (!saida.contains(marca) && p.state() == QProcess::Running && desde.elapsed() < 60000) {
    p.waitForReadyRead(100);
    saida += p.readAllStandardOutput();
  }
  saida += p.readAllStandardOutput();
  return saida.contains(marca);
}

TEST(JanelaNaTela, AWindowWhoseStartIsHeldUpTakesTheUsersClickAndClose) {
  for (const char* programa : {"Xvfb", "openbox", "xdotool", "wmctrl"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
      GTEST_SKIP() << programa << " não está instalado (bash scripts/setup.sh o instala)";
  const TelaX tela;
  ASSERT_TRUE(tela.pronta()) << "o Xvfb com o openbox não ficou pronto";
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  // The program's own threads wake every 100 ms: held longer, they ran several times before the
  // application was made.
  for (const int segura : {0, 350, 900}) {
    SCOPED_TRACE("início segurado por " + std::to_string(segura) + " ms");
    QProcess p;
    terminaComOTeste(p);
    p.setProcessEnvironment(tela.ambiente());
    p.start(QStringLiteral(JANELA_PROGRAMA), {b.dir.path(), "na-tela", QString::number(segura)});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray saida;
    const bool pronta = esperaSaida(p, saida, "pronta ");
    if (!pronta) p.kill(), p.waitForFinished();
    ASSERT_TRUE(pronta) << saida.toStdString() << p.readAllStandardError().toStdString();
    const QList<QByteArray> campos = saida.mid(saida.indexOf("pronta ")).split('\n').first().split(' ');
    ASSERT_EQ(campos.size(), 4) << saida.toStdString();
    const QString janela = QString::fromLatin1(campos[1]);
    // The pointer on "Abre Banco de Dados", and a click: the database opens.
    tela.roda(QStringLiteral("xdotool"),
              {"mousemove", "--window", janela, QString::fromLatin1(campos[2]), QString::fromLatin1(campos[3]), "click", "1"});
    const bool aberto = esperaSaida(p, saida, "aberto");
    // The window manager's close (the title bar's button): the program ends.
    tela.roda(QStringLiteral("wmctrl"), {"-i", "-c", janela});
    const bool fechou = p.waitForFinished(60000);
    if (!fechou) p.kill(), p.waitForFinished();
    const std::string erro = p.readAllStandardError().toStdString();
    EXPECT_TRUE(aberto) << "o clique não foi atendido\n" << erro;
    EXPECT_TRUE(fechou) << "o fechamento não foi atendido\n" << erro;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erro;
    EXPECT_EQ(p.exitCode(), 0) << erro;
    EXPECT_EQ(erro.find("main() thread"), std::string::npos) << erro;
  }
}

}  // namespace
