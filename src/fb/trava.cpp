#include "fb/trava.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fb/abertura.h"
#include "fb/error.h"

namespace fb {

Attributes blockingAttributes(int fd, const QString& path) {
  // The flags are read through a descriptor that reads: an O_PATH one cannot be asked.
  const int readable =
      ::open(("/proc/self/fd/" + QByteArray::number(fd)).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (readable < 0) return {};
  int flags = 0;
  const bool known = ::ioctl(readable, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(readable);
  if (!known) return {};
  // Only root (CAP_LINUX_IMMUTABLE) sets or clears them.
  const QString asRoot = ::geteuid() == 0 ? QString() : QStringLiteral(", como root");
  if (flags & FS_IMMUTABLE_FL)
    return {QStringLiteral("ele é imutável (chattr +i): nem o dono dele pode mudá-lo"),
            QStringLiteral("chattr -i \"%1\"%2").arg(path, asRoot)};
  if (flags & FS_APPEND_FL)
    return {QStringLiteral("ele só aceita acréscimos (chattr +a): nem o dono dele pode mudá-lo"),
            QStringLiteral("chattr -a \"%1\"%2").arg(path, asRoot), true};
  return {};
}

Attributes blockingAttributesOf(const QString& path, bool folder) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  Attributes a = blockingAttributes(fd, path);
  ::close(fd);
  // An immutable folder takes no new name, nor a change of one; an append-only one takes new names,
  // but never removes or changes one.
  if (folder && !a.why.isEmpty())
    a.why = !a.appendOnly
                ? QStringLiteral("é imutável (chattr +i): nela nenhum arquivo é criado, apagado ou renomeado, nem pelo dono dela")
                : QStringLiteral("só aceita acréscimos (chattr +a): nela nenhum arquivo é apagado ou renomeado, nem pelo "
                                 "dono dela");
  return a;
}

struct flock wholeFile(short type) {
  struct flock f {};
  f.l_type = type;
  f.l_whence = SEEK_SET;
  f.l_start = 0;
  f.l_len = 0;
  f.l_pid = 0;  // required of the open-file-description commands
  return f;
}

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString lead(const QString& path, const LockFileWords& w) {
  return QStringLiteral("o arquivo %1, que reserva %2,").arg(path, w.reserves);
}

// What stands at the name is a link: never followed.
Error linkRefusal(const QString& path, const LockFileWords& w) {
  char target[4096];
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
  return Error(QStringLiteral("%1 é um link simbólico (para %2), e não o arquivo do programa: o programa não o abre, para "
                              "não criar, apagar nem mudar através dele um arquivo que não é seu. Apague o link (rm \"%3\") "
                              "e %4 de novo: o programa cria o seu.")
                   .arg(lead(path, w), n > 0 ? QFile::decodeName(QByteArray(target, n)) : QStringLiteral("?"), path,
                        w.again));
}

// A link to a file of other names, or no plain file at all: the program writes nothing into it.
Error notTheProgramsRefusal(const QString& path, const struct stat& st, const LockFileWords& w) {
  const QString what = S_ISREG(st.st_mode) ? QStringLiteral("um link (um dos %1 nomes de um mesmo arquivo)").arg(st.st_nlink)
                                           : QStringLiteral("algo que não é um arquivo comum");
  return Error(QStringLiteral("%1 é %2, e não o arquivo do programa: o programa não o usa, para não apagar nem mudar um "
                              "arquivo que não é seu. Apague-o (rm \"%3\") e %4 de novo: o programa cria o seu.")
                   .arg(lead(path, w), what, path, w.again));
}

// A file of another user: its owner could take its lock at any moment, or read what it says. The
// folder is the user's: the file is removed, never used.
Error ownerRefusal(const QString& path, const struct stat& st, const LockFileWords& w) {
  return Error(QStringLiteral("%1 pertence ao usuário %2, e não ao usuário %3: o dono dele poderia travá-lo a qualquer "
                              "momento e deixar %4 esperando. Apague-o (rm \"%5\") quando nenhum programa estiver %6 e %7 "
                              "de novo: o programa cria o seu.")
                   .arg(lead(path, w), userName(st.st_uid), userName(::geteuid()), w.waiting, path, w.busy, w.again));
}

// Why the file, there, cannot be opened as the lock needs it: its owner and rights, or an attribute
// that no mode undoes.
Error openRefusal(const QString& path, int error, const LockFileWords& w, bool writable) {
  const QString start = QStringLiteral("%1 não pôde ser aberto%2").arg(lead(path, w),
                                                                       writable ? QStringLiteral(" para gravação")
                                                                                : QString());
  const QString system = systemText(error);
  struct stat st {};
  const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && ::fstat(fd, &st) == 0 && (error == EACCES || error == EPERM)) {
    const Attributes a = blockingAttributes(fd, path);
    ::close(fd);
    if (!a.why.isEmpty())
      return Error(start + QStringLiteral(": %1. Tire-lhe esse atributo (%2) e %3 de novo.\n%4")
                               .arg(a.why, a.fix, w.again, system));
    // The user's own file gets back the right it lacks; another user's is removed (the folder is the
    // user's), never opened to all.
    const QString fix = st.st_uid == ::geteuid()
                            ? QStringLiteral("Dê a esse usuário permissão de gravação no arquivo (chmod 600 \"%1\") ou "
                                             "apague-o")
                                  .arg(path)
                            : QStringLiteral("Apague-o (rm \"%1\")").arg(path);
    return Error(start + QStringLiteral(": ele existe, pertence ao usuário %1 e tem as permissões %2, que não deixam o "
                                        "usuário %3 %4. %5 quando nenhum programa estiver %6: o programa o cria de novo.\n%7")
                             .arg(userName(st.st_uid), QString::number(st.st_mode & 0777, 8), userName(::geteuid()),
                                  writable ? QStringLiteral("gravar nele") : QStringLiteral("lê-lo"), fix, w.busy, system));
  }
  if (fd >= 0) ::close(fd);
  const QString folder = QFileInfo(path).absolutePath();
  if (const Attributes a = blockingAttributesOf(folder, true); !a.why.isEmpty())
    return Error(start + QStringLiteral(" nem criado: a pasta %1, a do banco de dados, %2. Tire-lhe esse atributo (%3) e "
                                        "%4 de novo.\n%5")
                             .arg(folder, a.why, a.fix, w.again, system));
  return Error(start + QStringLiteral(" nem criado: dê ao usuário %1 permissão de gravação na pasta %2, a do banco de "
                                      "dados.\n%3")
                           .arg(userName(::geteuid()), QFileInfo(path).absolutePath(), system));
}

std::atomic<unsigned> replacements{0};

}  // namespace

LockFile::LockFile(const QString& path, LockKind kind, bool writable, LockFileWords words)
    : path_(path), kind_(kind), writable_(writable), words_(std::move(words)) {}

LockFile::~LockFile() {
  release(false);
  drop();
}

void LockFile::drop() {
  if (fd_ >= 0) ::close(fd_);
  if (putAside_ >= 0) ::close(putAside_);
  fd_ = putAside_ = -1;
  held_ = false;
}

bool LockFile::open() {
  // Never inherited by a program this one starts (the lock would live on in it); never through a
  // link; made to the user alone, whatever the umask or a default ACL would give it.
  const int flags = (writable_ ? O_RDWR : O_RDONLY) | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  struct stat st {};
  // The file is judged by one look at what was opened, never by a second one: its name may go at any
  // moment (its holder removes it as it lets go, a replacement puts it aside), and a second look
  // would find a file of no name, never one of the user's to refuse. A file whose name went between
  // the opening and that look has none left: the name's new file is opened instead.
  for (int tries = 0;; ++tries) {
    fd = ::open(QFile::encodeName(path_).constData(), flags, 0600);
    if (fd < 0) break;
    if (::fstat(fd, &st) != 0) {
      const int error = errno;
      ::close(fd);
      throw openRefusal(path_, error, words_, writable_);
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 0) break;
    ::close(fd);
    if (tries == 50) return false;  // tried again at the caller's next step
  }
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) throw linkRefusal(path_, words_);
    struct stat there {};
    const bool exists = ::lstat(QFile::encodeName(path_).constData(), &there) == 0;
    // What keeps it from being made is its folder's: the caller says so.
    if (!exists && (error == ENOENT || error == EACCES || error == EROFS || error == EPERM)) {
      error_ = error;
      return false;
    }
    if (exists && !S_ISREG(there.st_mode)) throw notTheProgramsRefusal(path_, there, words_);
    throw openRefusal(path_, error, words_, writable_);
  }
  try {
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) throw notTheProgramsRefusal(path_, st, words_);
    if (st.st_uid != ::geteuid()) throw ownerRefusal(path_, st, words_);
    // One left open to others (by an earlier version) is closed to them now; whoever opened it
    // before keeps their descriptor, and a lock they take through it is found below.
    closeLockFileToOthers(fd, path_, words_.reserves, words_.waiting, words_.again);
  } catch (...) {
    ::close(fd);
    throw;
  }
  fd_ = fd;
  return true;
}

bool LockFile::lock(int fd) const {
  for (;;) {
    if (kind_ == LockKind::Flock) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    } else {
      struct flock f = wholeFile(F_WRLCK);
      if (::fcntl(fd, F_OFD_SETLK, &f) == 0) return true;
    }
    if (errno != EINTR) return false;
  }
}

bool LockFile::nameLeadsTo(int fd) const {
  struct stat open {}, now {};
  return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path_).constData(), &now) == 0 && sameFile(open, now);
}

std::optional<LockHolder> LockFile::holder() const {
  struct stat st {};
  const int watched = putAside_ >= 0 ? putAside_ : fd_;
  if (watched < 0 || ::fstat(watched, &st) != 0) return std::nullopt;
  return lockHolderOf(st, kind_);
}

bool LockFile::take() {
  if (held_) return true;
  error_ = 0;
  // A bound on the rounds: names that change under it again and again are tried again at the
  // caller's next step.
  for (int round = 0; round < 50; ++round) {
    if (fd_ < 0 && !open()) return false;
    if (putAside_ >= 0) {
      // Held (the new file) while a program of the user's still holds the file put aside.
      const std::optional<LockHolder> h = holder();
      if (h && !h->otherUser) return false;
      ::close(std::exchange(putAside_, -1));
      if (nameLeadsTo(fd_)) return held_ = true;
      drop();
      continue;
    }
    if (lock(fd_)) {
      // Held: the lock is the name's while the name still leads to this file (a program that let
      // go removed it, or a replacement put a new one there).
      if (nameLeadsTo(fd_)) return held_ = true;
      drop();
      continue;
    }
    if (errno != EWOULDBLOCK && errno != EAGAIN && errno != EACCES) {
      const int error = errno;
      drop();
      throw Error(QStringLiteral("%1 não pôde ser travado.\n%2").arg(lead(path_, words_), systemText(error)));
    }
    const std::optional<LockHolder> h = holder();
    if (!h) continue;                       // let go meanwhile
    if (!h->otherUser || !replace(*h)) return false;  // a program of the user's: waited for
  }
  return false;
}

bool LockFile::replace(const LockHolder& other) {
  const QByteArray name = QFile::encodeName(path_);
  const QByteArray fresh = name + ".nova-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(++replacements);
  const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        0600);
  if (fd < 0) return false;
  // The user's alone, whatever a default ACL gave it; locked before any name leads to it.
  if (!leaveToOwner(fd, 0600) || !lock(fd)) {
    ::unlink(fresh.constData());
    ::close(fd);
    return false;
  }
  // Exchanged with what the name leads to now, in one step: what was there is then known (the file
  // another user holds, or one that another program of the user's put there a moment before).
  if (::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) != 0) {
    const int error = errno;
    ::unlink(fresh.constData());
    ::close(fd);
    if (error != ENOENT) return false;  // a file system that cannot exchange two names: waited for
    // Removed meanwhile (its holder let go of it): the name is made again by the next round.
    drop();
    return true;
  }
  // What was there is held open while it is watched: its inode is never another file's meanwhile.
  const int old = ::open(fresh.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  ::unlink(fresh.constData());
  const QString was = other.pid ? otherUsersHolderText(other) : QStringLiteral("um programa de outro usuário");
  std::fprintf(stderr, "%s\n",
               qPrintable(QStringLiteral("%1 estava travado por %2, e não por um programa do usuário %3: esse programa "
                                         "pôde abri-lo quando o arquivo dava acesso a outros usuários. O programa pôs no "
                                         "lugar dele um arquivo novo, só do usuário %3, e seguiu.")
                              .arg(lead(path_, words_), was, userName(::geteuid()))));
  ::close(fd_);
  fd_ = fd;
  // A program of the user's that took the file put aside a moment before still holds it: the new
  // one is held until it lets go.
  putAside_ = old;
  return true;
}

Error LockFile::openError() const { return openRefusal(path_, error_, words_, writable_); }

void LockFile::release(bool remove) {
  if (!held_) return;
  held_ = false;
  if (remove && nameLeadsTo(fd_)) ::unlink(QFile::encodeName(path_).constData());
  if (kind_ == LockKind::Flock) {
    ::flock(fd_, LOCK_UN);
  } else {
    struct flock f = wholeFile(F_UNLCK);
    ::fcntl(fd_, F_OFD_SETLK, &f);
  }
}

}  // namespace fb
