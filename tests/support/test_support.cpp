#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "fb/abertura.h"

namespace testing_support {

TempDir::TempDir() {
  if (!dir_.isValid()) throw std::runtime_error("temporary folder");
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
  QFile f(file(name));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("writing a test file");
  return f.fileName();
}

FreshDatabase::FreshDatabase() {
  db.create(dir.file("TESTE.GDB"), "SYSDBA", "masterkey");
  tr.start();
}

void FreshDatabase::exec(const QString& sql) {
  fb::Statement s(db, tr);
  s.prepare(sql);
  s.execute();
  tr.commitRetaining();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

gid_t GrupoComOutros(uid_t alem) {
  const uid_t eu = alem == uid_t(-1) ? ::geteuid() : alem;
  const passwd* dele = ::getpwuid(eu);
  const gid_t seu = dele ? dele->pw_gid : gid_t(-1);
  gid_t achado = 0;
  ::setpwent();
  while (const passwd* p = ::getpwent())
    if (p->pw_uid != eu && p->pw_uid != 0 && p->pw_gid != 0 && p->pw_gid != seu) {
      achado = p->pw_gid;
      break;
    }
  ::endpwent();
  return achado;
}

namespace {

// The processes the tests started that hold a lock, and the pipe whose write end only the test
// process keeps: each of them ends when it reads the pipe's end, that is when the test process ends,
// however it ends (killed at a timeout too), since the kernel then closes that end.
std::mutex processosMutex;
std::vector<pid_t> processosVivos;
int linhaDeVida[2] = {-1, -1};

int leituraDaLinhaDeVida() {
  const std::lock_guard<std::mutex> lock(processosMutex);
  if (linhaDeVida[0] < 0 && ::pipe2(linhaDeVida, O_CLOEXEC) != 0) linhaDeVida[0] = linhaDeVida[1] = -1;
  return linhaDeVida[0];
}

void registra(pid_t pid) {
  const std::lock_guard<std::mutex> lock(processosMutex);
  processosVivos.push_back(pid);
}

void esquece(pid_t pid) {
  const std::lock_guard<std::mutex> lock(processosMutex);
  processosVivos.erase(std::remove(processosVivos.begin(), processosVivos.end(), pid), processosVivos.end());
}

// In the started process: keeps only the descriptors it needs (the test's output and every other
// file the test had open are closed, so that nothing waits on them while it lives), with the
// standard ones on /dev/null. Only system calls: the test's other threads are not in this process.
void soOsProprios(std::initializer_list<int> proprios) {
  const int nulo = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd)
    if (nulo >= 0 && nulo != fd) ::dup2(nulo, fd);
  int mantidos[8];
  int n = 0;
  for (const int fd : proprios) {
    if (fd <= 2 || n == 8) continue;
    int i = n++;
    for (; i > 0 && mantidos[i - 1] > fd; --i) mantidos[i] = mantidos[i - 1];
    mantidos[i] = fd;
  }
  unsigned de = 3;
  for (int i = 0; i < n; ++i) {
    if (unsigned(mantidos[i]) > de) ::close_range(de, unsigned(mantidos[i]) - 1, 0);
    de = unsigned(mantidos[i]) + 1;
  }
  ::close_range(de, ~0U, 0);
}

}  // namespace

void EncerraProcessosDosTestes() {
  // Called from a fatal end too: no lock may be taken there (the failing thread may hold it).
  for (const pid_t pid : processosVivos)
    if (pid > 0) ::kill(pid, SIGKILL);
}

TravaDeOutroProcesso::TravaDeOutroProcesso(const QString& arquivo, Tipo tipo, uid_t usuario, bool parado, bool orfao) {
  const QByteArray nome = QFile::encodeName(arquivo);
  const int vida = leituraDaLinhaDeVida();
  int pronto[2];
  if (::pipe2(pronto, O_CLOEXEC) != 0) return;
  const pid_t filho = ::fork();
  if (filho == 0) {
    // Only system calls here: the test's other threads are not in this process.
    soOsProprios({pronto[1], vida});
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) ::_exit(1);
    if (usuario != uid_t(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0))
      ::_exit(2);
    struct flock f {};
    f.l_type = F_RDLCK;
    f.l_whence = SEEK_SET;
    const bool travou = tipo == Tipo::Flock              ? ::flock(fd, LOCK_SH | LOCK_NB) == 0
                        : tipo == Tipo::Registro         ? ::fcntl(fd, F_SETLK, &f) == 0
                                                         : ::fcntl(fd, F_OFD_SETLK, &f) == 0;
    if (!travou) ::_exit(3);
    pid_t quem = ::getpid();
    if (orfao) {
      // The child keeps the lock (a flock or an open file description's is its descriptor's); the
      // one that took it ends once the child said its number.
      const pid_t neto = ::fork();
      if (neto < 0) ::_exit(5);
      if (neto > 0) {
        if (::write(pronto[1], &neto, sizeof neto) != sizeof neto) ::_exit(4);
        ::_exit(0);
      }
    } else if (::write(pronto[1], &quem, sizeof quem) != sizeof quem) {
      ::_exit(4);
    }
    ::close(pronto[1]);
    if (parado) ::raise(SIGSTOP);
    // Lives until the test process ends (the pipe's end) or kills it.
    char c;
    while (vida >= 0 && (::read(vida, &c, 1) != 0)) {
    }
    if (vida < 0)
      for (;;) ::pause();
    ::_exit(0);
  }
  ::close(pronto[1]);
  pid_t quem = -1;
  const bool travou = filho > 0 && ::read(pronto[0], &quem, sizeof quem) == sizeof quem;
  ::close(pronto[0]);
  if (filho > 0 && (!travou || orfao)) ::waitpid(filho, nullptr, 0);
  if (!travou) return;
  pid_ = quem;
  filho_ = !orfao;
  registra(pid_);
  int estado = 0;
  if (parado && filho_) ::waitpid(pid_, &estado, WUNTRACED);
}

TravaDeOutroProcesso::~TravaDeOutroProcesso() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  if (filho_) ::waitpid(pid_, nullptr, 0);
  esquece(pid_);
}

void TravasProprias(QProcess& processo, const TempDir& travas) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
  processo.setProcessEnvironment(ambiente);
}

}  // namespace testing_support

namespace testing_support {

bool PoeAcl(const QString& caminho, const QStringList& nomeadas, bool padrao) {
  // The kernel's form (linux/posix_acl_xattr.h): version 2, then entries of tag, permissions and id,
  // little-endian, in the order of their tags and, among named ones, of their ids.
  enum : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
  struct Entrada {
    quint16 tag, perm;
    quint32 id;
  };
  const QByteArray p = QFile::encodeName(caminho);
  struct stat st {};
  if (::stat(p.constData(), &st) != 0) return false;
  const auto bits = [](const QString& t) {
    return quint16((t.contains('r') ? 4 : 0) | (t.contains('w') ? 2 : 0) | (t.contains('x') ? 1 : 0));
  };
  std::vector<Entrada> e{{UserObj, quint16(st.st_mode >> 6 & 7), 0xFFFFFFFF},
                         {GroupObj, quint16(st.st_mode >> 3 & 7), 0xFFFFFFFF},
                         {Other, quint16(st.st_mode & 7), 0xFFFFFFFF}};
  int mascara = -1;
  quint16 uniao = quint16(st.st_mode >> 3 & 7);
  for (const QString& n : nomeadas) {
    const QStringList f = n.split(':');
    if (f.size() != 3) return false;
    if (f[0] == "m") {
      mascara = bits(f[2]);
      continue;
    }
    e.push_back({f[0] == "u" ? User : Group, bits(f[2]), f[1].toUInt()});
    uniao |= bits(f[2]);
  }
  e.push_back({Mask, quint16(mascara >= 0 ? mascara : uniao), 0xFFFFFFFF});
  std::sort(e.begin(), e.end(), [](const Entrada& a, const Entrada& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
  QByteArray xattr;
  const auto poe = [&xattr](quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) xattr.append(char(v >> (8 * i) & 0xFF));
  };
  poe(2, 4);
  for (const Entrada& x : e) {
    poe(x.tag, 2);
    poe(x.perm, 2);
    poe(x.id, 4);
  }
  return ::setxattr(p.constData(), padrao ? "system.posix_acl_default" : "system.posix_acl_access", xattr.constData(),
                    size_t(xattr.size()), 0) == 0;
}

bool TemAcl(const QString& caminho, bool padrao) {
  return ::getxattr(QFile::encodeName(caminho).constData(), padrao ? "system.posix_acl_default" : "system.posix_acl_access",
                    nullptr, 0) > 0;
}

PortaoTomado::PortaoTomado(const QString& banco) {
  fd = ::open(QFile::encodeName(fb::OpeningGate::fileOf(banco)).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ADD_FAILURE() << "o portão não pôde ser tomado";
}

PortaoTomado::~PortaoTomado() {
  if (fd >= 0) ::close(fd);
}

}  // namespace testing_support
