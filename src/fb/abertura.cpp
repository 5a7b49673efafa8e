#include "fb/abertura.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <utility>
#include <vector>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "fb/database.h"
#include "fb/error.h"
#include "fb/motor.h"

namespace fb {
namespace {

// Whether a group has members other than this program's user and root: as listed in the group,
// or users whose own group it is.
bool groupHasOthers(gid_t gid) {
  const uid_t me = ::geteuid();
  const passwd* mine = ::getpwuid(me);
  const QByteArray myName = mine ? QByteArray(mine->pw_name) : QByteArray();
  if (const group* g = ::getgrgid(gid))
    for (char** m = g->gr_mem; m && *m; ++m)
      if (myName != *m && std::strcmp(*m, "root") != 0) return true;
  bool others = false;
  ::setpwent();
  while (const passwd* p = ::getpwent())
    if (p->pw_gid == gid && p->pw_uid != me && p->pw_uid != 0) {
      others = true;
      break;
    }
  ::endpwent();
  return others;
}

QString groupName(gid_t gid) {
  if (const group* g = ::getgrgid(gid)) return QString::fromLocal8Bit(g->gr_name);
  return QString::number(gid);
}

// Who else than this program's user (or root) can add names to a folder, as a sentence; empty
// when nobody can.
QString othersWhoCanAdd(const struct stat& st) {
  if (st.st_mode & S_IWOTH) return QStringLiteral("qualquer usuário pode gravar nela");
  if ((st.st_mode & S_IWGRP) && groupHasOthers(st.st_gid))
    return QStringLiteral("os usuários do grupo %1 podem gravar nela").arg(groupName(st.st_gid));
  return {};
}

// Why another user than this program's (or root) can change what a folder holds; empty when none
// can. A sticky folder (/tmp) lets others add their own entries, but not remove or rename another's.
QString whyOthersCanWrite(const struct stat& st) {
  const uid_t me = ::geteuid();
  if (st.st_uid != me && st.st_uid != 0)
    return QStringLiteral("ela pertence ao usuário %1, que pode mudar o que ela guarda").arg(userName(st.st_uid));
  if (st.st_mode & S_ISVTX) return {};
  return othersWhoCanAdd(st);
}

// Whether a folder is the home of the user `uid` (as the user database says), whom it stays with.
bool isHomeOf(const QString& folder, uid_t uid) {
  const passwd* p = ::getpwuid(uid);
  if (!p || !p->pw_dir || !*p->pw_dir) return false;
  const QString home = QFileInfo(QFile::decodeName(p->pw_dir)).canonicalFilePath();
  return !home.isEmpty() && home == QFileInfo(folder).canonicalFilePath();
}

// The refusal of a database whose folder (or one above it) another user can change: `folder` as
// the path names it, `real` the folder itself (where a link on the path leads), on which the
// advice acts: chown and chmod follow a link, and would act on what it leads to.
Error folderRefusal(const QString& databaseName, const QString& folder, const QString& real, const struct stat& st,
                    const QString& why) {
  const bool owner = st.st_uid != ::geteuid() && st.st_uid != 0;
  // Another user's home stays theirs: never advised to be handed over.
  const QString fix =
      owner && isHomeOf(real, st.st_uid)
          ? QStringLiteral("Ela é a pasta pessoal do usuário %1, e continua dele: abra o banco de dados como o usuário "
                           "%1; ou copie a pasta do programa para uma pasta do usuário %2")
                .arg(userName(st.st_uid), userName(::geteuid()))
      : owner ? QStringLiteral("Abra-o como o usuário %1, ou peça ao administrador que dê a pasta ao usuário %2 (chown %2 "
                               "\"%3\") e tire dos outros a permissão de gravar nela (chmod go-w \"%3\")")
                    .arg(userName(st.st_uid), userName(::geteuid()), real)
              : QStringLiteral("Tire dos outros a permissão de gravar nela (chmod go-w \"%1\")").arg(real);
  const QString through = real == folder ? QString() : QStringLiteral(", a que o caminho %1 leva,").arg(folder);
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: a pasta %2 (permissões %3, do usuário %4, grupo %5)%8 "
                              "pode ser alterada por outros usuários: %6. "
                              "Quem pode gravar na pasta do banco de dados, ou numa pasta acima dela, pode trocar os "
                              "arquivos dele e as travas do Firebird por links e fazer este programa corromper o banco de "
                              "dados ou gravar sobre arquivos de outros; por isso o programa não abre nem cria nada ali. "
                              "%7 e abra o banco de dados de novo.")
                   .arg(databaseName, real, QString::number(st.st_mode & 07777, 8), userName(st.st_uid),
                        groupName(st.st_gid), why, fix, through));
}

// The folders from the root down to the database's, as given (lexically: the system follows its
// links when each is looked at) and as resolved: the folders of both paths.
QStringList chainOf(const QString& given, const QString& resolved) {
  QStringList chain;
  const auto add = [&chain](const QString& path) {
    QString p = QDir::cleanPath(path);
    for (;;) {
      if (!chain.contains(p)) chain << p;
      if (p == QLatin1String("/") || p.isEmpty()) break;
      p = QFileInfo(p).path();
    }
  };
  add(QFileInfo(QFileInfo(given).absoluteFilePath()).path());
  add(QFileInfo(resolved).path());
  return chain;
}

// The engine's code for a file it cannot open (isc_io_error), which a missing database carries.
constexpr long kIoError = 335544344L;

// The most links followed in one path, as the system allows.
constexpr int kMaxLinks = 40;

Error linkRefusal(const QString& database, const QByteArray& link, const QByteArray& target, const struct stat& st) {
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: o caminho dele passa pelo link simbólico %2 (para %3), "
                              "que pertence ao usuário %4. Esse usuário pode trocar o link a qualquer momento e levar "
                              "este programa a abrir, criar ou travar outro arquivo que não o banco de dados; por isso o "
                              "programa não segue links de outros usuários. Abra o banco de dados pelo caminho a que o "
                              "link leva, ou peça ao administrador que dê o link ao usuário %5 (chown -h %5 \"%2\"), e "
                              "abra o banco de dados de novo.")
                   .arg(database, QFile::decodeName(link),
                        target.isEmpty() ? QStringLiteral("?") : QFile::decodeName(target), userName(st.st_uid),
                        userName(::geteuid())));
}

// A folder's path as a message shows it ("" is the root).
QString folderName(const QByteArray& path) { return path.isEmpty() ? QStringLiteral("/") : QFile::decodeName(path); }

// The refusal of a path on which `missing` is not in the folder `folder`, where other users can
// add names (`who`): one of them could make it at any moment, a link to a file or folder of theirs.
QString missingNameRefusal(const QString& database, bool creating, const QByteArray& missing, const QByteArray& folder,
                           const QString& who) {
  return QStringLiteral("o banco de dados %1 não foi %2: %3 não existe, e a pasta %4 deixa outros usuários criarem "
                        "nomes nela (%5; o bit pegajoso dela só os impede de apagar ou trocar o que é de outros). "
                        "Qualquer um deles poderia criar %3 num instante, como um link para um arquivo ou uma pasta "
                        "sua, e levar este programa a %6 outro arquivo que não o banco de dados; por isso o programa "
                        "não usa esse nome. Guarde o banco de dados numa pasta que só o usuário %7 possa alterar e "
                        "abra-o de novo.")
      .arg(database, creating ? QStringLiteral("criado") : QStringLiteral("aberto"),
           QFile::decodeName(folder + '/' + missing), folderName(folder),
           who, creating ? QStringLiteral("criar") : QStringLiteral("abrir ou apagar"), userName(::geteuid()));
}

// The refusal of a database whose file lies (or would be made) in the folder `folder`, a sticky one
// where other users can add names (`who`): a data folder is one user's. Another could put there,
// before this program, the database, its lock folder or a link of theirs (the sticky bit only
// keeps them from removing or renaming what is not theirs), read what the program stores in it and
// change it at any moment. The advice is a folder of the user's own made there: the folder itself
// is shared by design (/tmp), never to be closed to the others.
Error sharedFolderRefusal(const QString& database, const QByteArray& folder, const struct stat& st, const QString& who) {
  const QString me = userName(::geteuid()), real = folderName(folder);
  // The folder as the path names it, when a link leads there (DADOS a link to /tmp).
  const QString given = QFileInfo(QFileInfo(database).absoluteFilePath()).path();
  const QString through = given != real && QFileInfo(given).canonicalFilePath() == real
                              ? QStringLiteral(", a que o caminho %1 leva").arg(given)
                              : QString();
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: a pasta %2 (permissões %3, do usuário %4, grupo %5)%9, "
                              "onde fica o arquivo dele, deixa outros usuários criarem nomes nela: %6 (o bit pegajoso "
                              "dela só os impede de apagar ou renomear o que é de outros). A pasta de um banco de dados "
                              "é de um só usuário: qualquer um desses poderia pôr ali, antes deste programa, um banco de "
                              "dados, uma pasta de travas ou um link seu, ler o que este programa importa e mudá-lo a "
                              "qualquer momento; por isso o programa não abre nem cria nada ali. Faça nela uma pasta só "
                              "do usuário %7 (mkdir -m 700 \"%8\"), ponha nela o banco de dados e faça o caminho dele "
                              "(o link DADOS, por exemplo) levar a ela, ou use uma pasta do programa que só esse usuário "
                              "possa alterar; depois abra o banco de dados de novo.")
                   .arg(database, real, QString::number(st.st_mode & 07777, 8), userName(st.st_uid),
                        groupName(st.st_gid), who, me, folderName(folder + "/dados-" + QFile::encodeName(me)), through));
}

// The refusal of a database whose file (`file`, as the walk found it: st) belongs to another user
// than this program's, root or not: its owner can read it and change it at any moment, while the
// program works on it too.
Error ownerRefusal(const QString& database, const QByteArray& file, const struct stat& st) {
  const QString path = QFile::decodeName(file);
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %2, pertence ao usuário %3, e não ao "
                              "usuário %4, que abre o banco de dados. O dono do arquivo pode lê-lo e mudá-lo a qualquer "
                              "momento, mesmo enquanto este programa o usa, e veria tudo o que fosse importado nele; "
                              "por isso o programa não abre o banco de dados de outro usuário. Abra-o como o usuário %3; "
                              "ou, se ele deve ser do usuário %4, ponha no lugar dele uma cópia desse usuário, com "
                              "nenhum programa aberto nele (cp \"%2\" \"%2.copia\" && mv \"%2.copia\" \"%2\"), e abra "
                              "o banco de dados de novo.")
                   .arg(database, path, userName(st.st_uid), userName(::geteuid())));
}

// The folders a resolution walks, each held open as it was found (O_PATH): from the root down to
// the one it is in. A ".." goes back to the folder walked before, never looked up again.
class Walk {
 public:
  Walk() { push(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), {}); }
  ~Walk() {
    for (const Folder& f : folders_) ::close(f.fd);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  bool ok() const { return !folders_.empty() && folders_.back().fd >= 0; }
  int fd() const { return folders_.back().fd; }
  const QByteArray& path() const { return folders_.back().path; }  // "" for the root
  void push(int fd, const QByteArray& path) { folders_.push_back({fd, path}); }
  void up() {
    if (folders_.size() <= 1) return;
    ::close(folders_.back().fd);
    folders_.pop_back();
  }
  void toRoot() {
    while (folders_.size() > 1) up();
  }

 private:
  struct Folder {
    int fd;
    QByteArray path;
  };
  std::vector<Folder> folders_;
};

std::mutex waitMutex;
OpeningWait waitFunction;
std::atomic<int> waitLimitMs{60000};
constexpr int kGateStepMs = 50;

// The holder of the gate (the folder's device and inode) as /proc/locks lists it: 0 when none is seen.
qint64 gateHolder(const struct stat& st) {
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return 0;
  const QByteArray id = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                        QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                        QByteArray::number(quint64(st.st_ino));
  for (const QByteArray& line : locks.readAll().split('\n')) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF"; a waiter's line has "->" after the number.
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 6 && f[1] == "FLOCK" && f[5] == id) return f[4].toLongLong();
  }
  return 0;
}

Error gateRefusal(const QString& database, const struct stat& st, qint64 waitedMs) {
  const qint64 holder = gateHolder(st);
  QString who = holder ? QStringLiteral("outro programa (%1)").arg(processName(holder)) : QStringLiteral("outro programa");
  QString what = QStringLiteral("Espere que ele termine de abri-lo e abra o banco de dados de novo.");
  if (holder && processStopped(holder))
    what = QStringLiteral("Esse programa está parado (por Ctrl-Z num terminal, ou por um depurador): deixe-o continuar "
                          "(fg no terminal dele, ou kill -CONT %1) ou feche-o, e abra o banco de dados de novo.")
               .arg(holder);
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: %2 começou a abri-lo e não terminou em %3 s. Enquanto "
                              "um programa abre o banco de dados, nenhum outro o abre, para que dois programas nunca se "
                              "juntem a ele ao mesmo tempo por travas diferentes. %4")
                   .arg(database, who)
                   .arg(waitedMs / 1000)
                   .arg(what));
}

}  // namespace

QString resolveDatabasePath(const QString& name, MissingName missingName) {
  if (isRemoteName(name)) return name;
  // The components still to walk, first first; `done` is the path resolved so far ("" is the root).
  // Taken as the system takes it: a ".." after a link is the parent of where the link leads.
  const QString absolute = QFileInfo(name).isAbsolute() ? name : QDir::currentPath() + QLatin1Char('/') + name;
  QList<QByteArray> pending = QFile::encodeName(absolute).split('/');
  Walk walk;
  if (!walk.ok()) return QDir::cleanPath(absolute);
  QByteArray done;
  bool missing = false;  // below a name that does not exist (or cannot be looked at): kept as named
  bool isFile = false;   // `done` names a file (not a folder): `file` is what it is
  struct stat file {};
  int links = 0, made = 0;
  bool mustBeOurs = false;  // the next name is one the program has just made
  // The folder walked last holds the path's last name (the database's file, found or not).
  bool inFilesFolder = false;
  // The folder walked last, judged by the folder rule: no other user may change what it holds.
  const auto judged = [&name, &walk] {
    struct stat st {};
    if (::fstat(walk.fd(), &st) != 0) return st;
    const QString why = whyOthersCanWrite(st);
    if (!why.isEmpty()) {
      const QString folder = folderName(walk.path());
      throw folderRefusal(name, folder, folder, st, why);
    }
    return st;
  };
  while (!pending.isEmpty()) {
    const QByteArray c = pending.takeFirst();
    if (c.isEmpty() || c == ".") continue;
    if (missing || isFile) {
      missing = true;
      if (c == "..") done.truncate(std::max<qsizetype>(0, done.lastIndexOf('/')));
      else done += '/' + c;
      continue;
    }
    if (c == "..") {
      walk.up();
      done = walk.path();
      inFilesFolder = false;
      continue;
    }
    inFilesFolder =
        std::all_of(pending.cbegin(), pending.cend(), [](const QByteArray& p) { return p.isEmpty() || p == "."; });
    const QByteArray next = walk.path() + '/' + c;
    const int fd = ::openat(walk.fd(), c.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      done = next;
      missing = true;
      // A name that cannot be looked at: the engine's opening says what the system says.
      if (error != ENOENT) continue;
      const struct stat here = judged();
      const QString who = (here.st_mode & S_ISVTX) ? othersWhoCanAdd(here) : QString();
      // The file's own folder is judged once the walk ends, as the database's.
      if (who.isEmpty() || inFilesFolder) continue;
      // A folder above the file: made by this program, here, or refused.
      if (missingName != MissingName::FoldersMade || ++made > 3) {
        const QString text = missingNameRefusal(name, missingName != MissingName::Refused, c, walk.path(), who);
        if (missingName == MissingName::Refused) throw DatabaseNotFound(text, kIoError);
        throw Error(text);
      }
      // Made without following anything that stands there, then looked at again: it must be this
      // user's folder (another user may have made the name first).
      if (::mkdirat(walk.fd(), c.constData(), 0755) != 0 && errno != EEXIST) continue;
      pending.prepend(c);
      done = walk.path();
      missing = false;
      mustBeOurs = true;
      continue;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      done = next;
      missing = true;
      continue;
    }
    if (std::exchange(mustBeOurs, false) && !(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())) {
      ::close(fd);
      throw Error(QStringLiteral("o banco de dados %1 não foi aberto: %2 não existia na pasta %3, onde outros usuários "
                                 "podem criar nomes, e quando o programa foi criá-la como pasta sua o usuário %5 já "
                                 "tinha posto ali %4. O programa não segue esse nome. Guarde o banco de dados numa pasta "
                                 "que só o usuário %6 possa alterar e abra-o de novo.")
                      .arg(name, QFile::decodeName(next),
                           folderName(walk.path()),
                           S_ISLNK(st.st_mode)  ? QStringLiteral("um link simbólico")
                           : S_ISDIR(st.st_mode) ? QStringLiteral("uma pasta")
                                                 : QStringLiteral("um arquivo"),
                           userName(st.st_uid), userName(::geteuid())));
    }
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlinkat(fd, "", target, sizeof target);
      ::close(fd);
      const QByteArray to = n > 0 ? QByteArray(target, n) : QByteArray();
      // The folder that holds it, then the link itself: nobody else may re-point it.
      judged();
      if (st.st_uid != ::geteuid() && st.st_uid != 0) throw linkRefusal(name, next, to, st);
      if (n <= 0 || ++links > kMaxLinks) {
        // A link that cannot be read, or a loop: the engine's opening says what the system says.
        done = next;
        missing = true;
        continue;
      }
      if (to.startsWith('/')) walk.toRoot();
      done = walk.path();
      pending = to.split('/') + pending;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      walk.push(fd, next);
      done = next;
      inFilesFolder = false;
      continue;
    }
    ::close(fd);
    done = next;
    file = st;
    isFile = true;
  }
  if (done.isEmpty()) done = "/";
  struct stat here {};
  if (inFilesFolder && ::fstat(walk.fd(), &here) == 0 && whyOthersCanWrite(here).isEmpty()) {
    // The folder that holds the database's file, or where it would be made, is one user's: others
    // may not add names to it, sticky bit or not. (One that others can change otherwise is refused
    // by the folder rule, which names it as the path reaches it.)
    const QString who = othersWhoCanAdd(here);
    if (!who.isEmpty()) throw sharedFolderRefusal(name, walk.path(), here, who);
  }
  // Judged by what the walk found at the name, never looked up again: a file of another user, root
  // or not, is theirs to read and change at any moment.
  if (isFile && !missing && file.st_uid != ::geteuid()) throw ownerRefusal(name, done, file);
  if (isFile && !missing && S_ISREG(file.st_mode) && file.st_nlink > 1)
    throw Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele tem %2 nomes (links físicos, como os "
                               "que ln faz sem -s), e um programa que o abrisse por outro desses nomes se coordenaria com "
                               "os outros por outra pasta de travas do Firebird: os dois se julgariam sozinhos e "
                               "corromperiam o banco de dados. Deixe ao arquivo um só nome (apague os outros; para "
                               "alcançá-lo de outra pasta, um link simbólico, ln -s, serve) e abra o banco de dados de "
                               "novo.")
                    .arg(name)
                    .arg(file.st_nlink));
  return QFile::decodeName(done);
}

void refuseFolderOthersCanWrite(const QString& databaseName, const QString& resolved) {
  if (isRemoteName(databaseName)) return;
  for (const QString& folder : chainOf(databaseName, resolved)) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const QString why = whyOthersCanWrite(st);
    if (why.isEmpty()) continue;
    // The folder as the path names it lexically may be reached through a link.
    const QString real = QFileInfo(folder).canonicalFilePath();
    throw folderRefusal(databaseName, folder, real.isEmpty() ? folder : real, st, why);
  }
}

OpeningWait setOpeningWait(OpeningWait wait) {
  const std::lock_guard<std::mutex> lock(waitMutex);
  std::swap(wait, waitFunction);
  return wait;
}

QString openingWaitSentence(const QString& reason, qint64 seconds) {
  return QStringLiteral("%1 (%2 s)").arg(reason).arg(seconds);
}

void setOpeningWaitLimit(int ms) { waitLimitMs = ms; }
int openingWaitLimit() { return waitLimitMs; }

QString OpeningGate::folderOf(const QString& name) { return QFileInfo(name).absolutePath(); }

OpeningGate::OpeningGate(const QString& name) {
  if (isRemoteName(name)) return;
  const QString folder = folderOf(name);
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // no folder, no database: the opening says so
  OpeningWait wait;
  {
    const std::lock_guard<std::mutex> lock(waitMutex);
    wait = waitFunction;
  }
  QElapsedTimer clock;
  clock.start();
  bool waited = false;
  try {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      // A file system without such locks (a network one, where the engine opens no database
      // anyway) has no gate.
      if (errno != EWOULDBLOCK) {
        ::close(fd);
        return;
      }
      const qint64 elapsed = clock.elapsed();
      if (elapsed >= waitLimitMs) {
        struct stat st {};
        ::fstat(fd, &st);
        throw gateRefusal(name, st, elapsed);
      }
      const QString reason = QStringLiteral("outro programa está abrindo o banco de dados: aguarde…");
      if (wait) wait(reason, elapsed / 1000, !waited);
      else if (!waited) std::fprintf(stderr, "%s\n", qPrintable(openingWaitSentence(reason, elapsed / 1000)));
      waited = true;
      ::usleep(kGateStepMs * 1000);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  fd_ = fd;
}

QString stoppedHoldersSentence(const QList<OtherHolder>& stopped) {
  const bool one = stopped.size() == 1;
  return QStringLiteral("%1 que %2 o banco de dados aberto %3 parado (%4): enquanto %5 parado, o Firebird não deixa "
                        "outro programa abrir o banco de dados nem gravar nele. %6")
      .arg(one ? QStringLiteral("outro programa") : QStringLiteral("outros programas"),
           one ? QStringLiteral("tem") : QStringLiteral("têm"), one ? QStringLiteral("está") : QStringLiteral("estão"),
           holdersText(stopped, false), one ? QStringLiteral("ele estiver") : QStringLiteral("eles estiverem"),
           stoppedAdvice(stopped));
}

namespace {
QList<OtherHolder> stoppedHoldersOf(const QString& resolved) {
  QList<OtherHolder> stopped = otherHoldersOf(resolved);
  stopped.removeIf([](const OtherHolder& h) { return !h.stopped; });
  return stopped;
}
}  // namespace

void waitWhileHolderStopped(const QString& name, const QString& resolved) {
  if (isRemoteName(resolved)) return;
  QList<OtherHolder> stopped = stoppedHoldersOf(resolved);
  if (stopped.isEmpty()) return;
  OpeningWait wait;
  {
    const std::lock_guard<std::mutex> lock(waitMutex);
    wait = waitFunction;
  }
  QElapsedTimer clock, looked;
  clock.start();
  looked.start();
  for (bool first = true; !stopped.isEmpty(); first = false) {
    const qint64 elapsed = clock.elapsed();
    if (elapsed >= waitLimitMs)
      throw Error(QStringLiteral("o banco de dados %1 não foi aberto depois de %2 s de espera: %3 e abra o banco de dados "
                                 "de novo.")
                      .arg(name)
                      .arg(elapsed / 1000)
                      .arg(stoppedHoldersSentence(stopped)));
    const QString reason = stoppedHoldersSentence(stopped) + QStringLiteral(": aguarde…");
    if (wait) wait(reason, elapsed / 1000, first);
    else if (first) std::fprintf(stderr, "%s\n", qPrintable(openingWaitSentence(reason, elapsed / 1000)));
    ::usleep(kGateStepMs * 1000);
    // The processes are looked at a few times a second; the wait is called more often, for a window
    // that keeps painting and takes its user's way out.
    if (looked.elapsed() >= 400) {
      stopped = stoppedHoldersOf(resolved);
      looked.restart();
    }
  }
}

OpeningGate::~OpeningGate() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace fb
