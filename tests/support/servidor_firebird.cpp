/*
 * Starts a private Firebird server process for one test and stops it again. The constructor finds
 * the engine's folder, picks a free port on kEndereco, builds a root folder inside raiz_ (plugins
 * and messages by link, the character-set module copied or linked, its own configuration files),
 * makes the security database there with isql-fb, then starts the server with an environment that
 * points at that root and polls the port until it answers. Each failure throws std::runtime_error
 * through falha, naming what is missing. The destructor kills the process if it still runs.
 */
#include "support/servidor_firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The server binary; the constructor checks that it is executable before anything else is built.
constexpr const char* kServidor = "/usr/sbin/firebird";
// Used both as the server's bind address and by the port probes, so the server is reached only on
// this address.
constexpr const char* kEndereco = "127.0.0.2";

// Every failure in this file ends here. Being noreturn lets pastaDoMotor end without a return.
[[noreturn]] void falha(const QString& m) { throw std::runtime_error(("servidor Firebird de teste: " + m).toStdString()); }

// The engine's own folder (plugins, character sets, messages) as Debian installs it.
QString pastaDoMotor() {
  // Looks in each folder directly under /usr/lib for firebird/3.0 with the engine plugin in it.
  // The first match is used.
  for (const QFileInfo& d : QDir("/usr/lib").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString p = d.filePath() + "/firebird/3.0";
    if (QFile::exists(p + "/plugins/libEngine12.so")) return p;
  }
  falha("a pasta do motor (/usr/lib/*/firebird/3.0) não existe: rode scripts/setup.sh");
}

// a{} leaves sin_port at zero, so bind lets the kernel pick a free port, and getsockname reads it
// back. The socket is closed before the server binds that port.
int portaLivre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, kEndereco, &a.sin_addr);
  socklen_t n = sizeof a;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    falha(QStringLiteral("nenhuma porta livre em %1").arg(kEndereco));
  ::close(s);
  // Back from network byte order.
  return ntohs(a.sin_port);
}

// A plain TCP connect: true once something listens on the port at kEndereco. The socket is closed
// either way.
bool aceitaConexao(int porta) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(porta);
  ::inet_pton(AF_INET, kEndereco, &a.sin_addr);
  const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (s >= 0) ::close(s);
  return ok;
}

// A file that cannot be opened, or that is written short, makes the constructor throw.
void escreve(const QString& caminho, const QByteArray& texto) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size()) falha("não foi possível escrever " + caminho);
}

}  // namespace

ServidorFirebird::ServidorFirebird(const QString& senha, bool intlPorLink) {
  if (!QFileInfo(kServidor).isExecutable()) falha(QStringLiteral("%1 não existe: rode scripts/setup.sh").arg(kServidor));
  const QString motor = pastaDoMotor(), raiz = raiz_.path();
  // Chosen first, because firebird.conf below names it.
  porta_ = portaLivre();

  // The root: the engine's plugins and messages by link, its character-set module copied (the
  // engine refuses one reached through a link), and a configuration of its own.
  if (!QFile::link(motor + "/plugins", raiz + "/plugins") || !QFile::link(motor + "/firebird.msg", raiz + "/firebird.msg"))
    falha("não foi possível montar a pasta do servidor");
  // The result of this link is not checked.
  if (intlPorLink) {
    QFile::link(motor + "/intl", raiz + "/intl");
  } else {
    QDir().mkpath(raiz + "/intl");
    // Otherwise only libfbintl.so goes into a real intl folder, and a failed copy throws.
    if (!QFile::copy(motor + "/intl/libfbintl.so", raiz + "/intl/libfbintl.so")) falha("intl/libfbintl.so não copiado");
  }
  // These folders match FIREBIRD_LOCK, FIREBIRD_TMP and TempDirectories below.
  QDir().mkpath(raiz + "/lock");
  QDir().mkpath(raiz + "/tmp");
  const QString seguranca = raiz + "/security3.fdb";
  escreve(raiz + "/firebird.conf", QStringLiteral("RemoteServicePort = %1\n"
                                                  "RemoteBindAddress = %2\n"
                                                  "ServerMode = Super\n"
                                                  "SecurityDatabase = %3\n"
                                                  "AuthServer = Srp\n"
                                                  "UserManager = Srp\n"
                                                  "TempDirectories = %4/tmp\n")
                                       .arg(porta_)
                                       .arg(QLatin1String(kEndereco), seguranca, raiz)
                                       .toUtf8());
  // Maps the alias security.db to the root's own security database.
  escreve(raiz + "/databases.conf", ("security.db = " + seguranca + "\n").toUtf8());
  escreve(raiz + "/plugins.conf", QByteArray());

  // Starts from the test process's environment, so PATH and the rest carry over to isql-fb and the
  // server.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("FIREBIRD", raiz);
  ambiente.insert("FIREBIRD_LOCK", raiz + "/lock");
  ambiente.insert("FIREBIRD_TMP", raiz + "/tmp");
  // The server turns paths into the character set of its locale: a UTF-8 one, whatever the tests'.
  ambiente.insert("LC_ALL", "C.UTF-8");
  // A user or password set around the tests does not reach isql-fb or the server.
  ambiente.remove("ISC_USER");
  ambiente.remove("ISC_PASSWORD");

  // The security database, made by the embedded engine under this root, with SYSDBA's password.
  {
    QProcess isql;
    isql.setProcessEnvironment(ambiente);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("isql-fb", {"-q"});
    if (!isql.waitForStarted()) falha("isql-fb não existe: rode scripts/setup.sh");
    isql.write(QStringLiteral("create database '%1' user SYSDBA;\ncreate user SYSDBA password '%2';\ncommit;\nexit;\n")
                   .arg(seguranca, senha)
                   .toUtf8());
    isql.closeWriteChannel();
    // Waits up to 60 s. A nonzero exit or a missing file throws, with isql's merged output in the
    // message.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFile::exists(seguranca))
      falha("a base de segurança não foi criada: " + QString::fromUtf8(isql.readAll()));
  }

  processo_.setProcessEnvironment(ambiente);
  // The server's output goes straight to the test's own output.
  processo_.setProcessChannelMode(QProcess::ForwardedChannels);
  // Dies with the test process, whatever ends it.
  processo_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  processo_.start(kServidor, {});
  if (!processo_.waitForStarted()) falha(QStringLiteral("%1 não iniciou").arg(kServidor));
  // Polls up to 200 times, 50 ms apart (about 10 s). A server that exits meanwhile throws at once
  // instead of using up the wait.
  for (int i = 0; i < 200 && !aceitaConexao(porta_); ++i) {
    if (processo_.state() != QProcess::Running) falha("o servidor terminou ao iniciar");
    QThread::msleep(50);
  }
  // The loop may end on its count alone, so the port is checked once more.
  if (!aceitaConexao(porta_)) falha(QStringLiteral("o servidor não atende em %1").arg(nome()));
}

ServidorFirebird::~ServidorFirebird() {
  // kill sends SIGKILL. The wait of up to 10 s lets the process end before the members, the root
  // folder among them, are destroyed.
  if (processo_.state() != QProcess::NotRunning) {
    processo_.kill();
    processo_.waitForFinished(10000);
  }
}

}  // namespace testing_support
