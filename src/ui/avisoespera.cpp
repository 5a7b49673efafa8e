#include "ui/avisoespera.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/sinais.h"
#include "ui/tela.h"

namespace {

constexpr const char* kArgumento = "--aviso-de-espera";

std::mutex g_mutex;
pid_t g_caixa = 0;  // the box's process while it shows

void fechaCaixa() {
  if (g_caixa <= 0) return;
  ::kill(g_caixa, SIGTERM);
  ::waitpid(g_caixa, nullptr, 0);
  g_caixa = 0;
}

// Called from the thread that watches the engine's calls: opens the box with the text, or closes it.
void avisa(const QString& texto) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  fechaCaixa();
  if (texto.isEmpty()) return;
  const QByteArray pid = QByteArray::number(qint64(::getpid())), bytes = texto.toUtf8();
  char* const argv[] = {const_cast<char*>("sped"), const_cast<char*>(kArgumento), const_cast<char*>(pid.constData()),
                        const_cast<char*>(bytes.constData()), nullptr};
  // The box takes its signals as any program does: none blocked, none of this program's handlers.
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t nenhum, padrao;
  sigemptyset(&nenhum);
  sigemptyset(&padrao);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&padrao, s);
  posix_spawnattr_setsigmask(&atributos, &nenhum);
  posix_spawnattr_setsigdefault(&atributos, &padrao);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t filho = 0;
  if (posix_spawn(&filho, "/proc/self/exe", nullptr, &atributos, argv, environ) == 0) g_caixa = filho;
  posix_spawnattr_destroy(&atributos);
}

}  // namespace

QMessageBox* CriaAvisoDeEspera(const QString& texto, pid_t programa) {
  auto* caixa = new QMessageBox(QMessageBox::Warning, QStringLiteral("Aguardando o banco de dados"),
                                texto + QStringLiteral("\n\nCancelar termina este programa sem esperar mais: o banco de "
                                                       "dados fica como depois de um kill, com o que foi confirmado até "
                                                       "o último commit."));
  caixa->setObjectName(QStringLiteral("AvisoDeEspera"));
  QPushButton* cancelar = caixa->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  caixa->setEscapeButton(cancelar);
  caixa->setDefaultButton(cancelar);
  caixa->setWindowFlag(Qt::WindowStaysOnTopHint);
  CabeNaTela(caixa);
  // Whichever way the box is left (its button, Esc, the window's close), the program is asked to end.
  QObject::connect(caixa, &QDialog::finished, caixa, [programa] { ::kill(programa, SIGTERM); });
  return caixa;
}

int RodaAvisoDeEspera(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], kArgumento) != 0) return -1;
  const pid_t programa = pid_t(std::atoll(argv[2]));
  // Ends with the program, whatever ends it; and at once when it already ended.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (programa <= 0 || ::getppid() != programa) return 0;
  QApplication app(argc, argv);
  QMessageBox* caixa = CriaAvisoDeEspera(QString::fromUtf8(argv[3]), programa);
  caixa->show();
  QObject::connect(caixa, &QDialog::finished, &app, &QApplication::quit);
  const int r = app.exec();
  delete caixa;
  return r;
}

void MostraEsperaNoMotorEmJanela() { DefineAvisoDeEsperaNoMotor(avisa); }
