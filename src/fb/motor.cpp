#include "fb/motor.h"

#include "fb/abertura.h"
#include "fb/trava.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QMap>
#include <algorithm>
#include <clocale>
#include <langinfo.h>
#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fb {
namespace {

// Where the lock folder comes from.
enum class Origin { Unset, Environment, Chosen };

struct LockState {
  std::mutex mutex;
  Origin origin = Origin::Unset;
  QString folder;          // the lock folder in use
  bool connected = false;  // a connection went through it: the engine keeps it for the process
  QString sharedDatabase;  // set by the program before its first connection
};

LockState& state() {
  static LockState s;
  return s;
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What the user reads before any of the lock folder's refusals.
QString lockFolderIntro(const QString& folder) {
  return QStringLiteral("a pasta de travas do Firebird %1 (por onde os programas que abrem o mesmo banco de dados se "
                        "coordenam) ")
      .arg(folder);
}

// The name of a file's owner; empty when the file is not there.
QString ownerOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return userName(st.st_uid);
}

// Whether a file of the lock folder was made by this user's programs: the user's own, or for root
// the engine's system account too, to which the engine gives what it makes when it runs as root.
bool madeByTheUser(uid_t owner) {
  if (owner == ::geteuid()) return true;
  if (::geteuid() != 0) return false;
  const passwd* engine = ::getpwnam("firebird");
  return engine && owner == engine->pw_uid;
}

// The files of a folder that belong to another user than this program's, by owner's name.
QMap<QString, QStringList> filesOfOthers(const QString& folder) {
  QMap<QString, QStringList> whose;
  const QByteArray path = QFile::encodeName(folder);
  DIR* d = ::opendir(path.constData());
  if (!d) return whose;
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != ::geteuid())
      whose[userName(st.st_uid)] << QFile::decodeName(e->d_name);
  }
  ::closedir(d);
  for (QStringList& names : whose) names.sort();
  return whose;
}

// Calls `each` with the folder's descriptor (opened without following a link at its name) and the
// name of each of its entries, "." and ".." too; nothing when it cannot be opened.
void forEachEntry(const QString& folder, const std::function<void(int dir, const char* name)>& each) {
  const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  DIR* d = ::fdopendir(dir);
  if (!d) {
    ::close(dir);
    return;
  }
  while (const dirent* e = ::readdir(d)) each(dir, e->d_name);
  ::closedir(d);
}

// Whether every entry of a folder was made by the user's programs, each judged by one look at it
// through the folder, by the name just read. A name gone meanwhile (the engine removes a lock table
// as the last program of its database lets it go) was a file that is no more: never another user's.
bool holdsOnlyTheUsersFiles(const QString& folder) {
  bool only = true, read = false;
  forEachEntry(folder, [&](int dir, const char* name) {
    read = true;
    if (!only || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) only = madeByTheUser(st.st_uid);
    else only = errno == ENOENT;
  });
  return read && only;
}

// Gives the folder found at path (st) back to root when asked and leaves it to its user alone,
// through the folder itself: never through a link that took its place meanwhile.
bool closeToOthers(const QByteArray& path, const struct stat& st, bool toRoot) {
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat now {};
  const bool same = ::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
  // Its ACLs go with the rest: the access one (the entries of other users), and the default one,
  // which what the engine makes in it would inherit.
  const bool done = same && (!toRoot || ::fchown(fd, 0, 0) == 0) && leaveToOwner(fd, 0700, true);
  ::close(fd);
  return done;
}

// Leaves every file of the lock folder that the user's programs made (see madeByTheUser) to its
// owner alone, through a descriptor of it found in the folder: the engine makes its files there open
// to their group (0660). The folder is closed to others, but a file is closed by its own bits too
// (with an ACL, the group's bits are its mask: none left, no entry gives anything). What cannot be
// closed stays, behind the closed folder.
void closeFilesIn(const QString& folder) {
  forEachEntry(folder, [](int dir, const char* name) {
    const int fd = ::openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && madeByTheUser(st.st_uid) && (st.st_mode & 077))
      leaveToOwner(fd, st.st_mode & 0700);
    ::close(fd);
  });
}

// The entries of the ACLs of the folder found at path (st) that give another user access to it, or
// (its default ACL) to what is made in it, as a message lists them; empty when none.
QString aclOpenToOthers(const QByteArray& path, const struct stat& st) {
  const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat now {};
  QStringList entries;
  if (::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
    if (const QList<AclGrant> g = aclGrantsToOthers(fd, false, false); !g.isEmpty()) entries << aclGrantsText(g);
    if (const QList<AclGrant> g = aclGrantsToOthers(fd, true, false); !g.isEmpty())
      entries << QStringLiteral("padrão: ") + aclGrantsText(g);
  }
  ::close(fd);
  return entries.join(QStringLiteral("; "));
}

// Makes the lock folder when missing; when it is there, checks that it is a folder of the user's
// alone, so that no other user can make it first, replace it or write in the lock table.
void makeSafe(const QString& folder, const QString& database) {
  const QByteArray path = QFile::encodeName(folder);
  // The data folder it goes in is the program's to make, as the opening does.
  makeFolders(QFileInfo(folder).absolutePath());
  if (::mkdir(path.constData(), 0700) == 0) return;
  const int made = errno;
  struct stat st {};
  if (made != EEXIST || ::lstat(path.constData(), &st) != 0) {
    const QString parent = QFileInfo(folder).absolutePath();
    // An attribute that no permission undoes, not even the owner's, is what to change.
    if (const Attributes a = blockingAttributesOf(parent, true); !a.why.isEmpty())
      throw Error(lockFolderIntro(folder) +
                  QStringLiteral("não pode ser criada: a pasta %1, a do banco de dados, %2. Tire-lhe esse atributo (%3) "
                                 "e abra o banco de dados de novo.\n%4")
                      .arg(parent, a.why, a.fix, systemText(made)));
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("não pode ser criada: %1. O usuário %2 precisa poder gravar na pasta %3, a do banco de "
                               "dados: dê a ele essa permissão (ou copie a pasta do programa para um lugar onde ele possa "
                               "gravar) e abra o banco de dados de novo.")
                    .arg(systemText(made), userName(::geteuid()), parent));
  }
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("não é uma pasta, mas %1: o programa não a usa, para que ninguém desvie as travas do "
                               "banco de dados para outro lugar. Apague-o e abra o banco de dados de novo: o programa "
                               "cria a pasta.")
                    .arg(S_ISLNK(st.st_mode) ? QStringLiteral("um link simbólico") : QStringLiteral("um arquivo")));
  const QString me = userName(::geteuid());
  // Made again by the engine of a program of root's (given to the engine's account, open to its
  // group): root's own folder.
  const bool remadeForRoot = st.st_uid != ::geteuid() && madeByTheUser(st.st_uid);
  // A database of another user is refused before (by its opening's resolution): the database here
  // is the user's own, or not made yet.
  if (st.st_uid != ::geteuid() && !remadeForRoot) {
    const QString folderOwner = userName(st.st_uid);
    const QString databaseOwner = ownerOf(database);
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("pertence ao usuário %1, mas o banco de dados %2 %3: a pasta não foi feita por um "
                               "programa deste usuário para ele, e os programas de dois usuários não podem compartilhar "
                               "essas travas sem que um possa corromper o banco do outro. Peça ao usuário %1 (ou ao "
                               "administrador) que apague essa pasta, depois de fechar os programas dele que tenham o "
                               "banco de dados aberto, e abra o banco de dados de novo: o programa a cria para o "
                               "usuário %4.")
                    .arg(folderOwner, database,
                         databaseOwner.isEmpty() ? QStringLiteral("ainda não existe")
                                                 : QStringLiteral("pertence ao usuário %1").arg(databaseOwner),
                         me));
  }
  // An ACL counts as the mode's bits do: one that lets another user in, or gives them what is made
  // in the folder, opens it as 077 does.
  const QString acl = aclOpenToOthers(path, st);
  if ((st.st_mode & 077) || remadeForRoot || !acl.isEmpty()) {
    // The engine makes the folder again, open to its group, when it was removed while a program of
    // the user's still used it: a folder of the user's holding only the user's files is closed again
    // (0700, without ACL entries). Closed, nobody else reaches the files in it.
    if (holdsOnlyTheUsersFiles(folder) && closeToOthers(path, st, remadeForRoot)) return closeFilesIn(folder);
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("deixa outros usuários entrarem nela (permissões %1%4) e guarda arquivos de outros "
                               "usuários: qualquer um deles poderia corromper o banco de dados. Apague os arquivos que "
                               "não são do usuário %2, deixe a pasta só para ele (chmod 700 \"%3\"%5) e abra o banco "
                               "de dados de novo.")
                    .arg(QString::number(st.st_mode & 0777, 8), me, folder,
                         acl.isEmpty() ? QString() : QStringLiteral("; ACL: ") + acl,
                         acl.isEmpty() ? QString() : QStringLiteral(" e setfacl -b \"%1\"").arg(folder)));
  }
  closeFilesIn(folder);
}

// The name of the engine's lock table for a database file in a lock folder: "fb_lock_" and the
// file's identity (its device and inode, as their bytes lie in memory) in hexadecimal.
QString lockTableName(const QString& database) {
  struct stat st {};
  if (::stat(QFile::encodeName(database).constData(), &st) != 0) return {};
  QByteArray id(reinterpret_cast<const char*>(&st.st_dev), sizeof st.st_dev);
  id.append(reinterpret_cast<const char*>(&st.st_ino), sizeof st.st_ino);
  return QStringLiteral("fb_lock_") + QString::fromLatin1(id.toHex());
}

// A file's identity: its device (major, minor) and inode.
struct FileId {
  unsigned major = 0, minor = 0;
  quint64 inode = 0;
  bool operator==(const FileId&) const = default;
};

FileId fileIdOf(const struct stat& st) {
  return FileId{unsigned(major(st.st_dev)), unsigned(minor(st.st_dev)), quint64(st.st_ino)};
}
std::optional<FileId> fileIdOf(const QByteArray& path) {
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return std::nullopt;
  return fileIdOf(st);
}
std::optional<FileId> fileIdOf(const QString& path) { return fileIdOf(QFile::encodeName(path)); }

// A file that a process maps shared, so that what it writes there the others that map it see:
// the engine's lock table is one.
struct SharedMapping {
  FileId id;
  QString path;          // where the file is now, or was when it was deleted
  bool deleted = false;  // no name leads to it any more
  QString folder() const { return QFileInfo(path).absolutePath(); }
  QString name() const { return QFileInfo(path).fileName(); }
};

// The files a process maps shared, from the text of its /proc/<pid>/maps.
QList<SharedMapping> sharedMappings(const QByteArray& maps) {
  QList<SharedMapping> mappings;
  for (QByteArray line : maps.split('\n')) {
    SharedMapping m;
    if (line.endsWith(" (deleted)")) {
      line.chop(10);
      m.deleted = true;
    }
    // address perms offset major:minor inode path
    const qsizetype path = line.indexOf(" /");
    if (path < 0) continue;
    const QList<QByteArray> fields = line.left(path).simplified().split(' ');
    if (fields.size() < 5 || fields[1].size() < 4 || fields[1][3] != 's') continue;
    const QList<QByteArray> device = fields[3].split(':');
    if (device.size() != 2) continue;
    m.id = {device[0].toUInt(nullptr, 16), device[1].toUInt(nullptr, 16), fields[4].toULongLong()};
    m.path = QFile::decodeName(line.mid(path + 1));
    const bool seen =
        std::any_of(mappings.cbegin(), mappings.cend(), [&m](const SharedMapping& o) { return o.id == m.id; });
    if (m.id.inode != 0 && !seen) mappings << m;
  }
  return mappings;
}

// Whether the first bytes of a file are those of the engine's lock table. Each shared file of the
// engine begins with a header whose first 16-bit word says what it holds (0xFF the lock table,
// 0xFE the monitoring snapshot, 0xFC the trace configuration) and whose second is the header's
// version, never 0 once the engine has made it: a lock table is told by what it is, whatever it is
// called and wherever it lies.
bool isLockTable(int fd) {
  unsigned char head[4];
  if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)) return false;
  const unsigned type = unsigned(head[0]) | unsigned(head[1]) << 8;
  const unsigned version = unsigned(head[2]) | unsigned(head[3]) << 8;
  return type == 0xFF && version != 0;
}
bool isLockTable(const QByteArray& path, const FileId& id) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  const bool is = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fileIdOf(st) == id && isLockTable(fd);
  ::close(fd);
  return is;
}

// A running process that has the database file open (the embedded engine keeps it open while
// attached), with the files it maps shared and, among them, the engine's lock tables.
struct Holder {
  qint64 pid = 0;
  QList<SharedMapping> shared;
  QList<SharedMapping> lockTables;

  bool maps(const FileId& id) const {
    return std::any_of(shared.cbegin(), shared.cend(), [&id](const SharedMapping& m) { return m.id == id; });
  }
  // The lock table it works through: the one of the name the engine gives this database's, else
  // one whose name starts so, else any (renamed, moved, or of another database it also holds).
  std::optional<SharedMapping> lockTable(const QString& table) const {
    std::optional<SharedMapping> found;
    int best = 0;
    for (const SharedMapping& m : lockTables) {
      const QString n = m.name();
      const int rank = n == table ? 3 : n.startsWith(table) ? 2 : 1;
      if (rank > best) {
        best = rank;
        found = m;
      }
    }
    return found;
  }
};

// The processes that this user may inspect (their own, or every one for root) that have the
// database open through an engine: they hold the database file (by its device and inode, whatever
// the path they opened it by) and map a lock table. Each shared file a process maps is read
// through the process's own descriptor of it when it has one (the engine keeps its lock table
// open: a table deleted, renamed or moved is read all the same), else by its path. A process that
// holds the file and maps no lock table is not through an engine, or its engine is still attaching
// and has not mapped its table yet: the check made once it has attached sees it (confirmLockTable).
QList<Holder> holdersOf(const FileId& database) {
  QList<Holder> holders;
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!pid.front().isDigit()) continue;
    const std::optional<QByteArray> maps = readSystemFile("/proc/" + pid.toLatin1() + "/maps");
    if (!maps) continue;
    Holder h{pid.toLongLong(), sharedMappings(*maps), {}};
    if (h.shared.isEmpty()) continue;
    const QByteArray fds = "/proc/" + pid.toLatin1() + "/fd";
    DIR* dir = ::opendir(fds.constData());
    if (!dir) continue;
    bool holds = false;
    QList<std::pair<SharedMapping, QByteArray>> open;  // shared files it also holds open, by descriptor
    while (const dirent* e = ::readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      const QByteArray fd = fds + '/' + e->d_name;
      struct stat st {};
      if (::stat(fd.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const FileId id = fileIdOf(st);
      if (id == database) holds = true;
      for (const SharedMapping& m : h.shared)
        if (m.id == id && std::none_of(open.cbegin(), open.cend(), [&id](const auto& o) { return o.first.id == id; }))
          open.append({m, fd});
    }
    ::closedir(dir);
    if (!holds) continue;
    for (const SharedMapping& m : h.shared) {
      const auto o = std::find_if(open.cbegin(), open.cend(), [&m](const auto& x) { return x.first.id == m.id; });
      const bool is = o != open.cend() ? isLockTable(o->second, m.id)
                                       : !m.deleted && isLockTable(QFile::encodeName(m.path), m.id);
      if (is) h.lockTables << m;
    }
    if (!h.lockTables.isEmpty()) holders << h;
  }
  return holders;
}


// FIREBIRD_LOCK as a process was started with (a lock folder it was given), when it was.
std::optional<QString> startingLockFolder(qint64 pid) {
  const std::optional<QByteArray> environ = readSystemFile("/proc/" + QByteArray::number(pid) + "/environ");
  if (!environ) return std::nullopt;
  for (const QByteArray& v : environ->split('\0'))
    if (v.startsWith("FIREBIRD_LOCK=")) return QFile::decodeName(v.mid(14));
  return std::nullopt;
}

QString canonical(const QString& folder) {
  const QString c = QFileInfo(folder).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

// Who has the database open now, and through which lock tables.
struct Survey {
  std::optional<SharedMapping> ours;  // the table this process works through, when it has the database open
  std::optional<FileId> reference;    // the table a connection of this process uses
  QList<Holder> others;               // the processes that work through another table
};

// How long a process found working through another lock table is looked at again before the
// opening is refused (see refuseAnotherLockTable).
constexpr qint64 kLeavingMs = 2000;

Survey survey(const QString& database, const QString& table, const QString& folder) {
  Survey s;
  const std::optional<FileId> file = fileIdOf(database);
  if (!file) return s;
  const QList<Holder> holders = holdersOf(*file);
  const qint64 self = ::getpid();
  for (const Holder& h : holders)
    if (h.pid == self) s.ours = h.lockTable(table);
  // This process's own table, else the one in its lock folder now: looked for after the holders,
  // so that a table that one of them made meanwhile is there.
  s.reference = s.ours ? std::optional<FileId>(s.ours->id) : fileIdOf(folder + QLatin1Char('/') + table);
  for (const Holder& h : holders)
    if (h.pid != self && !(s.reference && h.maps(*s.reference))) s.others << h;
  return s;
}

// Why the database cannot be opened while `other` works through another lock table than this
// process's: said by what became of that table, naming the process whenever the table was the
// program's own folder's.
Error refusal(const QString& database, const QString& folder, const QString& table, const Survey& s,
              const Holder& other) {
  const QString ourFolder = canonical(folder);
  const std::optional<SharedMapping> theirs = other.lockTable(table);
  // This process itself works through a table that is no longer its folder's.
  const bool oursGone = s.ours && (s.ours->deleted || s.ours->name() != table || canonical(s.ours->folder()) != ourFolder);
  if (oursGone && !(theirs && theirs->deleted))
    return Error(QStringLiteral("o banco de dados %1 não pode ser aberto de novo por este programa: a pasta de travas "
                                "do Firebird %2, por onde ele o abriu, foi apagada (ou trocada) enquanto ele a usava, e "
                                "outro programa (%3) já o abriu pela pasta nova; os dois se julgariam sozinhos e "
                                "corromperiam o banco de dados. Feche este programa e aquele, e abra o banco de dados "
                                "de novo.")
                     .arg(database, folder, processName(other.pid)));
  const QString closeIt = QStringLiteral(
      "um programa que abrisse agora o banco de dados se coordenaria por outra, se julgaria sozinho com ele e "
      "corromperia o banco de dados. Feche esse programa primeiro (ou espere que ele termine) e abra o banco de dados "
      "de novo.");
  if (!theirs)
    return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que se coordena por uma tabela "
                                "de travas do Firebird que não é a da pasta de travas deste programa (%3): ")
                     .arg(database, processName(other.pid), folder) +
                 closeIt);
  const QString theirFolder = canonical(theirs->folder());
  // Deleted, or replaced by another of its name (seen at the moment of the change).
  if (theirs->deleted || (theirFolder == ourFolder && theirs->name() == table))
    return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que ainda trabalha pela pasta "
                                "de travas do Firebird %3 que foi apagada (ou trocada por outra) enquanto ele a usava: "
                                "a tabela de travas dele não está mais nessa pasta, e ")
                     .arg(database, processName(other.pid), theirs->folder()) +
                 closeIt);
  if (theirFolder == ourFolder)
    return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que trabalha pela tabela de "
                                "travas do Firebird %3, que foi renomeada (ou trocada por outra) na pasta de travas "
                                "enquanto ele a usava: a tabela %4 dessa pasta não é mais a dele, e ")
                     .arg(database, processName(other.pid), theirs->path, table) +
                 closeIt);
  // Under another name in another folder: the table itself was taken out of its folder (the
  // engine gives every process's table of a database the same name, wherever its folder is).
  if (!theirs->name().startsWith(table))
    return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que trabalha pela tabela de "
                                "travas do Firebird %3, que foi tirada da pasta de travas (movida ou renomeada) "
                                "enquanto ele a usava: a tabela %4 da pasta %5 não é a dele, e ")
                     .arg(database, processName(other.pid), theirs->path, table, folder) +
                 closeIt);
  // A folder the other process was given (FIREBIRD_LOCK), or the one it chooses without one: the
  // program's beside the database, or the engine's own; else the program's folder, moved away.
  const std::optional<QString> given = startingLockFolder(other.pid);
  const QString programs = canonical(QFileInfo(database).absolutePath() + QLatin1Char('/') + QLatin1String(kLockFolderName));
  const QString expected = given ? canonical(*given) : QString();
  const bool itsOwn = given ? expected == theirFolder
                            : theirFolder == programs || theirFolder == canonical(QStringLiteral("/tmp/firebird"));
  const bool movedFromOurs = given ? expected == ourFolder : ourFolder == programs;
  if (itsOwn || !movedFromOurs)
    return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%4) que se coordena por outra "
                                "pasta de travas do Firebird (%2), e não pela deste programa (%3): os dois se julgariam "
                                "sozinhos e corromperiam o banco de dados. Feche esse programa (uma ferramenta do "
                                "Firebird iniciada sem FIREBIRD_LOCK=%3, ou uma cópia do programa com outro "
                                "FIREBIRD_LOCK) e abra o banco de dados de novo.")
                     .arg(database, theirs->folder(), folder, processName(other.pid)));
  return Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que ainda trabalha pela pasta "
                              "de travas do Firebird %3, que foi movida (ou renomeada) para %4 enquanto ele a usava: a "
                              "tabela de travas dele não está mais na pasta %3, e ")
                   .arg(database, processName(other.pid), folder, theirs->folder()) +
               closeIt);
}

// Refuses a database that a running process has open through another lock table than the one
// this process's engine uses (the one it has mapped, else the one in its lock folder now): another
// folder, or a table deleted, renamed or moved while the process used it. That process believes
// itself alone with whoever shares its table, and the two would corrupt the database. Checked
// before attaching and once attached (a program that attached meanwhile through another table
// without the opening's gate, a tool of the engine, is seen only then): either way the refusal
// comes at once, and an attachment made is let go by the caller before anything goes through it.
// A process that lets the database go is not one that works through another table: the last one
// to detach removes the lock table and still maps it, and holds the database's file, for a moment
// after (longer on a busy machine). So what the survey finds is looked at again, for up to two
// seconds, and refused only when it stays.
void refuseAnotherLockTable(const QString& database, const QString& folder) {
  const QString table = lockTableName(database);
  if (table.isEmpty()) return;
  Survey s = survey(database, table, folder);
  QElapsedTimer looking;
  looking.start();
  while (!s.others.isEmpty() && looking.elapsed() < kLeavingMs) {
    ::usleep(50 * 1000);
    s = survey(database, table, folder);
  }
  if (!s.others.isEmpty()) throw refusal(database, folder, table, s, s.others.front());
}

}  // namespace

QString processName(qint64 pid) {
  QByteArray raw = readSystemFile("/proc/" + QByteArray::number(pid) + "/comm").value_or(QByteArray());
  // The system ends the name with a line break of its own; any other control character is the
  // name's (a process may call itself anything) and is shown by its code, so that the message stays
  // one line.
  if (raw.endsWith('\n')) raw.chop(1);
  QString name;
  for (const QChar c : QString::fromUtf8(raw).trimmed())
    name += c == QLatin1Char('\t') ? invisibleMark(c.unicode()) : QString(c);
  name = visible(name);
  return name.isEmpty() ? QStringLiteral("processo %1").arg(pid) : QStringLiteral("%1, processo %2").arg(name).arg(pid);
}

namespace {
// A process's state as the system shows it ('R', 'S', 'T' stopped, 'Z' ended…); 0 when it is gone.
char processState(qint64 pid) {
  const std::optional<QByteArray> stat = readSystemFile("/proc/" + QByteArray::number(pid) + "/stat");
  if (!stat) return 0;
  const QByteArray& text = *stat;
  const QByteArray after = text.mid(text.lastIndexOf(')') + 1).trimmed();
  return after.isEmpty() ? 0 : after[0];
}

// Whether a process has ended (gone, or a zombie its parent has not collected): it holds no file nor
// lock any more, whatever the kernel's list of locks still names it for.
bool processEnded(qint64 pid) {
  const char state = processState(pid);
  return state == 0 || state == 'Z' || state == 'X';
}
}  // namespace

bool processStopped(qint64 pid) {
  const char state = processState(pid);
  return state == 'T' || state == 't';
}

QString stoppedSentence(qint64 pid) {
  QString advice = stoppedAdvice({OtherHolder{pid, true}});
  advice[0] = advice[0].toLower();
  return QStringLiteral("está parado (por Ctrl-Z num terminal, ou por um depurador): ") + advice;
}

namespace {
// A file's identity as the kernel's lock lists write it: "fe:00:1234".
QByteArray lockId(const struct stat& st) {
  return QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
         QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' + QByteArray::number(quint64(st.st_ino));
}

// The locks on the file `id` that a lock list holds (/proc/locks, or the "lock:" lines of a
// descriptor's fdinfo), each as its fields: "1:" "FLOCK" "ADVISORY" "WRITE" "4242" "fe:00:1234" "0"
// "EOF". A process waiting for one ("1: -> FLOCK …") holds none.
QList<QList<QByteArray>> locksOn(const QByteArray& list, const QByteArray& id) {
  QList<QList<QByteArray>> found;
  for (QByteArray line : list.split('\n')) {
    if (line.startsWith("lock:")) line = line.mid(5);
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() >= 6 && f[1] != "->" && f[5] == id) found << f;
  }
  return found;
}

// The user a process runs as (the owner of its /proc folder).
std::optional<uid_t> userOfProcess(qint64 pid) {
  struct stat st {};
  if (::stat(("/proc/" + QByteArray::number(pid)).constData(), &st) != 0) return std::nullopt;
  return st.st_uid;
}
}  // namespace

namespace {
// Whether a lock line of the kernel's lists (its fields, see locksOn) is of the kind.
bool ofKind(const QList<QByteArray>& f, LockKind kind) {
  return kind == LockKind::Flock ? f[1] == "FLOCK" : f[1] == "POSIX" || f[1] == "OFDLCK";
}
}  // namespace

bool holdsLock(qint64 pid, const struct stat& st, LockKind kind) {
  const QByteArray base = "/proc/" + QByteArray::number(pid);
  DIR* dir = ::opendir((base + "/fd").constData());
  if (!dir) return false;
  const QByteArray id = lockId(st);
  bool holds = false;
  while (const dirent* e = holds ? nullptr : ::readdir(dir)) {
    struct stat open {};
    if (e->d_name[0] == '.' || ::stat((base + "/fd/" + e->d_name).constData(), &open) != 0 ||
        open.st_dev != st.st_dev || open.st_ino != st.st_ino)
      continue;
    // A descriptor's fdinfo lists the locks of its open file description: a flock or an open file
    // description's lock in every process that shares it (a child that outlived the one that took
    // it), a process's own record lock in that process.
    const std::optional<QByteArray> info = readSystemFile(base + "/fdinfo/" + e->d_name);
    if (!info) continue;
    for (const QList<QByteArray>& f : locksOn(*info, id))
      if (ofKind(f, kind)) holds = true;
  }
  ::closedir(dir);
  return holds;
}

bool holdsRecordLock(qint64 pid, const struct stat& st) { return holdsLock(pid, st, LockKind::Record); }

namespace {
// The holder of a lock of that kind on the file among the processes this user may inspect (its own,
// every one for root), by the descriptors that carry it: one of the user's first.
std::optional<LockHolder> userHolderOf(const struct stat& st, LockKind kind) {
  const uid_t me = ::geteuid();
  std::optional<LockHolder> other;
  for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!name.front().isDigit()) continue;
    const qint64 pid = name.toLongLong();
    const std::optional<uid_t> user = userOfProcess(pid);
    if (!user || (me != 0 && *user != me) || !holdsLock(pid, st, kind)) continue;
    const LockHolder h{pid, *user != me, processStopped(pid)};
    if (!h.otherUser) return h;
    if (!other) other = h;
  }
  return other;
}
}  // namespace

namespace {
// The locks of that kind on the file `id` as the kernel lists them now, each without its place in
// the list (which other files' locks change); none when the list cannot be read.
QList<QList<QByteArray>> locksOfKind(const QByteArray& id, LockKind kind) {
  const std::optional<QByteArray> locks = readSystemFile("/proc/locks");
  QList<QList<QByteArray>> held;
  if (!locks) return held;
  for (QList<QByteArray> f : locksOn(*locks, id))
    if (ofKind(f, kind)) {
      f.removeFirst();
      held << f;
    }
  return held;
}

// One look at who holds the locks `held` (see locksOfKind): a process of the user's (another user's
// too, for root) that carries one of them; none when no process this user may inspect does.
std::optional<LockHolder> seenHolderOf(const struct stat& st, LockKind kind, const QList<QList<QByteArray>>& held) {
  // Who holds it is told by the descriptors that carry it, not by the process the list names: that
  // is the one that took it, which may have ended since (its child holds it now) and whose number
  // another process may have taken. That process is looked at first (the holder, most often), then
  // every one this user may inspect.
  const uid_t me = ::geteuid();
  for (const QList<QByteArray>& f : held) {
    const qint64 pid = f[3].toLongLong();
    const std::optional<uid_t> user = pid > 0 ? userOfProcess(pid) : std::nullopt;
    if (user && (me == 0 || *user == me) && holdsLock(pid, st, kind))
      return LockHolder{pid, *user != me, processStopped(pid)};
  }
  return userHolderOf(st, kind);
}
}  // namespace

std::optional<LockHolder> lockHolderOf(const struct stat& st, LockKind kind) {
  const QByteArray id = lockId(st);
  const qint64 self = ::getpid();
  // A lock is another user's only when no process of the user's carried it in two looks at the
  // processes running, each while the lock stayed the same, from before that look to after it: a
  // program of the user's that let go while it was looked at (and ended, or removed the file), or
  // took it again meanwhile, was not seen by that look and is no reason to say so. Looked at again
  // while the locks change under it.
  QList<QList<QByteArray>> held = locksOfKind(id, kind);
  int unchanged = 0;
  for (int look = 0;; ++look) {
    if (held.isEmpty()) return std::nullopt;
    // One this process took (a thread of its own, or what it handed to a child) is the user's,
    // whichever of its descriptors carries it now.
    for (const QList<QByteArray>& f : held)
      if (f[3].toLongLong() == self) return LockHolder{self, false, false};
    const std::optional<LockHolder> seen = seenHolderOf(st, kind, held);
    if (seen && !seen->otherUser) return seen;
    const QList<QList<QByteArray>> after = locksOfKind(id, kind);
    unchanged = after == held ? unchanged + 1 : 0;
    held = after;
    if (unchanged < 2 && look < 40) continue;
    if (after.isEmpty()) return std::nullopt;
    if (seen) return seen;  // root sees which
    // Held by none of the processes this user may inspect: another user's. The list's process is
    // named when it runs, as another user's (an open file description's lock has none).
    const uid_t me = ::geteuid();
    for (const QList<QByteArray>& f : after) {
      const qint64 pid = f[3].toLongLong();
      const std::optional<uid_t> user = pid > 0 ? userOfProcess(pid) : std::nullopt;
      if (user && *user != me && !processEnded(pid)) return LockHolder{pid, true, processStopped(pid)};
    }
    return LockHolder{0, true, false};
  }
}

QString otherUsersHolderText(const LockHolder& holder) {
  if (!holder.pid) return QStringLiteral("um programa de outro usuário (qual, só o root pode ver)");
  const std::optional<uid_t> user = userOfProcess(holder.pid);
  return QStringLiteral("um programa do usuário %1 (%2)")
      .arg(user ? userName(*user) : QStringLiteral("?"), processName(holder.pid));
}

QString holderAdvice(const LockHolder& holder) {
  if (!holder.pid) return QStringLiteral("peça ao root que o encontre (lslocks) e o feche");
  if (!holder.otherUser) return QStringLiteral("feche-o (kill %1)").arg(holder.pid);
  const std::optional<uid_t> user = userOfProcess(holder.pid);
  return QStringLiteral("peça ao usuário %1 que o feche (kill %2, como esse usuário ou o root)")
      .arg(user ? userName(*user) : QStringLiteral("dele"))
      .arg(holder.pid);
}

QList<OtherHolder> otherHoldersOf(const QString& resolved) {
  QList<OtherHolder> others;
  if (isRemoteName(resolved)) return others;
  const std::optional<FileId> file = fileIdOf(resolved);
  if (!file) return others;
  const qint64 self = ::getpid();
  for (const Holder& h : holdersOf(*file))
    if (h.pid != self) others << OtherHolder{h.pid, processStopped(h.pid)};
  return others;
}

QString holdersText(const QList<OtherHolder>& holders, bool sayStopped) {
  QStringList names;
  for (const OtherHolder& h : holders)
    names << processName(h.pid) + (sayStopped && h.stopped ? QStringLiteral(", parado") : QString());
  if (names.size() <= 1) return names.value(0);
  const QString last = names.takeLast();
  return names.join(QStringLiteral("; ")) + QStringLiteral(" e ") + last;
}

QString stoppedAdvice(const QList<OtherHolder>& holders) {
  QStringList pids;
  for (const OtherHolder& h : holders)
    if (h.stopped) pids << QString::number(h.pid);
  if (pids.isEmpty()) return {};
  return pids.size() == 1
             ? QStringLiteral("Deixe-o continuar (fg no terminal dele, ou kill -CONT %1) ou feche-o").arg(pids[0])
             : QStringLiteral("Deixe-os continuar (fg no terminal deles, ou kill -CONT %1) ou feche-os")
                   .arg(pids.join(QLatin1Char(' ')));
}

std::optional<QByteArray> readSystemFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  QByteArray text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, n);
    else if (n == 0 || errno != EINTR) break;
  }
  ::close(fd);
  return text;
}

QString userName(uid_t uid) {
  if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
  return QString::number(uid);
}

QByteArray programEngineRoot() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  const QByteArray caminho(exe, n);
  const QByteArray raiz = caminho.left(caminho.lastIndexOf('/')) + "/firebird";
  return access((raiz + "/firebird.conf").constData(), R_OK) == 0 ? raiz : QByteArray();
}

// The program's engine folder configures the embedded engine in the mode in which processes of
// one machine share a database. A FIREBIRD already in the environment (a configuration the user
// chose) is kept.
void configureEngine() {
  closeUmaskToOthers();
  useUtf8FileNames();
  if (qEnvironmentVariableIsSet("FIREBIRD")) return;
  const QByteArray raiz = programEngineRoot();
  if (!raiz.isEmpty()) setenv("FIREBIRD", raiz.constData(), 0);
}

void closeUmaskToOthers() {
  // Read from the system, never by setting a guess to see the old one: another thread that made a
  // file meanwhile would make it with the guess. Where the system does not say, the guess closes all
  // (077) for that moment, never opens.
  if (const std::optional<QByteArray> status = readSystemFile("/proc/self/status"))
    for (const QByteArray& line : status->split('\n'))
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const mode_t now = mode_t(line.mid(6).trimmed().toUInt(&ok, 8));
        if (ok) {
          if ((now & 022) != 022) ::umask(now | 022);
          return;
        }
      }
  ::umask(::umask(077) | 022);
}

// The program gives the engine every path as the bytes Qt names the file by on disk (UTF-8), and
// says so (isc_dpb_utf8_filename); the engine turns it into "the system's" character set, which it
// takes once, at its first path, from the process's LC_CTYPE. In the POSIX locale (a login shell or
// a container with no LANG) that is ASCII, and a folder with an accent ("Área de Trabalho") cannot
// be named at all; in a Latin-1 locale "Á" becomes the byte C1, another path than the one the
// walk checked. So the character type of the process is a UTF-8 one: the same language's when the
// system has it, else C.UTF-8. Only LC_CTYPE changes: messages, numbers and dates stay the user's.
void useUtf8FileNames() {
  const auto isUtf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  };
  if (isUtf8()) return;
  QByteArray nome = std::setlocale(LC_CTYPE, nullptr);
  if (const qsizetype corte = nome.indexOf('.'); corte >= 0) nome.truncate(corte);
  if (const qsizetype corte = nome.indexOf('@'); corte >= 0) nome.truncate(corte);
  for (const QByteArray& tentativa : {nome + ".UTF-8", QByteArray("C.UTF-8"), QByteArray("C.utf8")})
    if (tentativa != ".UTF-8" && std::setlocale(LC_CTYPE, tentativa.constData()) && isUtf8()) return;
}

void setSharedDatabase(const QString& path) {
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.sharedDatabase = path;
}

QString lockFolder() {
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (s.origin == Origin::Unset && qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return qEnvironmentVariable("FIREBIRD_LOCK");
  return s.folder;
}

bool isRemoteName(const QString& name) {
  // "host:path", "host/port:path" or a protocol's "inet://host/path"; a local path may hold a colon
  // in a folder's name, but then a '/' comes before it.
  const qsizetype colon = name.indexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  const QString before = name.left(colon);
  return !before.startsWith(QLatin1Char('/')) && before.count(QLatin1Char('/')) <= 1;
}

namespace {
// The lock folder in the folder of the databases.
QString lockFolderIn(const QString& folder) {
  return QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(kLockFolderName));
}

// Takes FIREBIRD_LOCK from the environment when the process has no lock folder yet.
void takeEnvironment(LockState& s) {
  if (s.origin != Origin::Unset || !qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
  s.origin = Origin::Environment;
  s.folder = qEnvironmentVariable("FIREBIRD_LOCK");
}

// Makes `folder` the process's lock folder: the engine reads it at its first connection to a local
// database, which comes next.
void choose(LockState& s, const QString& folder) {
  s.folder = folder;
  setenv("FIREBIRD_LOCK", QFile::encodeName(s.folder).constData(), 1);
  s.origin = Origin::Chosen;
}
}  // namespace

QString lockFolderOf(const QString& resolved) { return lockFolderIn(QFileInfo(resolved).absolutePath()); }

void useLockFolderOf(const QString& name, const QString& resolved) {
  if (isRemoteName(resolved)) return;
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  takeEnvironment(s);
  const QString needed = lockFolderOf(resolved);
  // Chosen by an opening that never connected (it failed before): the engine has read none yet.
  if (s.origin == Origin::Unset || (s.origin == Origin::Chosen && !s.connected)) choose(s, needed);
  if (s.origin != Origin::Chosen || needed == s.folder) return;
  throw Error(QStringLiteral("o banco de dados %1 não foi aberto: este programa já trabalha pela pasta de travas do "
                             "Firebird %2, escolhida quando ele abriu um banco de dados pela primeira vez, e o Firebird "
                             "usa uma só pasta de travas em cada programa aberto. A pasta de travas deste banco de "
                             "dados é outra, %3, ao lado do arquivo a que o caminho dele leva agora (%4): "
                             "aberto por este programa, ele se coordenaria com os outros programas que o abrem por "
                             "outra tabela de travas, e eles se julgariam sozinhos e corromperiam o banco de dados. "
                             "Feche este programa e abra-o de novo para abrir este banco de dados.")
                  .arg(name, s.folder, needed, resolved));
}

namespace {
// The processes of this program's user (this one too) that have one of the files `ids` open, as
// this user may see them: the engine keeps open every file of the lock folder it uses (its init
// file, the trace's, each database's lock table and monitoring), for as long as it uses it.
QList<qint64> usersProcessesHolding(const QList<FileId>& ids) {
  QList<qint64> found;
  const uid_t me = ::geteuid();
  for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!name.front().isDigit()) continue;
    const qint64 pid = name.toLongLong();
    const std::optional<uid_t> user = userOfProcess(pid);
    if (!user || *user != me) continue;
    const QByteArray fds = "/proc/" + name.toLatin1() + "/fd";
    DIR* dir = ::opendir(fds.constData());
    if (!dir) continue;
    bool holds = false;
    while (const dirent* e = holds ? nullptr : ::readdir(dir)) {
      struct stat st {};
      holds = e->d_name[0] != '.' && ::stat((fds + '/' + e->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
              ids.contains(fileIdOf(st));
    }
    ::closedir(dir);
    if (holds) found << pid;
  }
  return found;
}

// A file of the lock folder that another user opened while the folder was open to them (an earlier
// version left the engine's files open to their group) and locks: the engine of every program that
// opens the database waits on it without end (its init file, a lock table's, the monitoring's, the
// trace's), or takes for set up a table that nobody set up. When no process of the user's has a
// file of the folder open (no program of theirs works through it, this one neither), the folder's
// files are removed, as the engine removes them when its last program lets the database go: it
// makes them again, the user's alone, and the other user keeps a lock on files that no name leads
// to. Else the opening is refused, naming them. Only a folder where such a lock is seen is looked
// at twice: the kernel's list of locks is read once for all of its files.
void removeOtherUsersLocks(const QString& folder) {
  const std::optional<QByteArray> locks = readSystemFile("/proc/locks");
  if (!locks) return;
  const QByteArray& list = *locks;
  QList<QByteArray> names;
  QStringList held;
  QList<FileId> ids;
  std::optional<LockHolder> holder;
  forEachEntry(folder, [&](int dir, const char* name) {
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
    names << QByteArray(name);
    ids << fileIdOf(st);
    if (locksOn(list, lockId(st)).isEmpty()) return;
    const std::optional<LockHolder> h = lockHolderOf(st, LockKind::Flock);
    if (!h || !h->otherUser) return;
    held << QFile::decodeName(name);
    if (!holder || (!holder->pid && h->pid)) holder = h;
  });
  if (held.isEmpty()) return;
  held.sort();
  const QString me = userName(::geteuid());
  const QString files = held.join(QStringLiteral(", "));
  const QList<qint64> users = usersProcessesHolding(ids);
  if (users.isEmpty()) {
    forEachEntry(folder, [&names](int dir, const char* name) {
      if (names.contains(QByteArray(name))) ::unlinkat(dir, name, 0);
    });
    std::fprintf(stderr, "%s\n",
                 qPrintable(lockFolderIntro(folder) +
                            QStringLiteral("tinha arquivos travados por %1, e não por um programa do usuário %2 (%3): "
                                           "esse programa pôde abri-los quando a pasta dava acesso a outros usuários, e "
                                           "o Firebird esperaria por ele sem fim. Nenhum programa do usuário %2 estava "
                                           "com a pasta aberta: o programa apagou os arquivos dela, que o Firebird cria "
                                           "de novo, só desse usuário, e seguiu.")
                                .arg(otherUsersHolderText(*holder), me, files)));
    return;
  }
  QStringList who;
  const bool self = users.contains(::getpid());
  for (const qint64 pid : users)
    if (pid != ::getpid()) who << processName(pid);
  if (self) who.prepend(QStringLiteral("este programa"));
  throw Error(lockFolderIntro(folder) +
              QStringLiteral("tem arquivos travados por %1, e não por um programa do usuário %2 (%3): esse programa pôde "
                             "abri-los quando a pasta dava acesso a outros usuários, e o Firebird esperaria por ele sem "
                             "fim ao abrir o banco de dados. O programa troca esses arquivos por novos, só do usuário %2, "
                             "quando nenhum programa desse usuário está com a pasta aberta, e agora a usam: %4. Feche %5 e abra o banco de dados de novo; ou %6.")
                  .arg(otherUsersHolderText(*holder), me, files, who.join(QStringLiteral("; ")),
                       self ? QStringLiteral("este programa e os outros que a usam") : QStringLiteral("esses programas"),
                       holderAdvice(*holder)));
}
}  // namespace

bool prepareLockFolder(const QString& resolved) {
  if (isRemoteName(resolved)) return true;
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  takeEnvironment(s);
  const QString databaseFolder = QFileInfo(resolved).absolutePath();
  if (!QFileInfo(databaseFolder).isDir()) return false;
  if (s.origin == Origin::Unset) {
    // A database other than the shared one, opened first: the lock folder still goes beside the
    // file the shared database's path leads to now (its own opening checks it again), else beside
    // this one.
    QString base = databaseFolder;
    if (!s.sharedDatabase.isEmpty()) {
      try {
        base = QFileInfo(resolveDatabasePath(s.sharedDatabase, MissingName::FileMade)).absolutePath();
      } catch (const Error&) {
      }
    }
    choose(s, lockFolderIn(base));
  }
  s.connected = true;
  // Checked at every connection: a folder removed meanwhile is made again, one swapped is refused.
  if (s.origin == Origin::Chosen) {
    makeSafe(s.folder, resolved);
    removeOtherUsersLocks(s.folder);
  }
  refuseAnotherLockTable(resolved, s.folder);
  return true;
}

void closeLockFolderFiles() {
  QString folder;
  {
    LockState& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.origin != Origin::Chosen) return;
    folder = s.folder;
  }
  closeFilesIn(folder);
}

void confirmLockTable(const QString& name) {
  if (isRemoteName(name)) return;
  refuseAnotherLockTable(name, lockFolder());
}

Error explainLockFailure(const Error& e) {
  QString folder;
  {
    LockState& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    folder = s.origin == Origin::Unset ? qEnvironmentVariable("FIREBIRD_LOCK") : s.folder;
    if (folder.isEmpty()) folder = QStringLiteral("/tmp/firebird");
    const bool mentioned = e.text().contains(QStringLiteral("lock files directory")) ||
                           e.text().contains(folder) || e.text().contains(QDir(folder).absolutePath());
    if (!mentioned) return e;
    QString o = lockFolderIntro(folder) + QStringLiteral("não pôde ser usada pelo Firebird");
    const bool denied =
        e.systemError() == EACCES || e.systemError() == EPERM || e.text().contains(QStringLiteral("Permission denied"));
    const QMap<QString, QStringList> others = denied ? filesOfOthers(folder) : QMap<QString, QStringList>();
    if (!others.isEmpty()) {
      // The engine, run as root (one of Firebird's tools started by root with this lock folder),
      // gives the files it makes to its own account: the user's programs can no longer open them.
      QStringList whose;
      qsizetype count = 0;
      for (auto it = others.cbegin(); it != others.cend(); ++it) {
        whose << QStringLiteral("%1 (do usuário %2)").arg(it.value().join(QStringLiteral(", ")), it.key());
        count += it.value().size();
      }
      o += (count == 1 ? QStringLiteral(": o arquivo %1, que está nela, não é do usuário %2, que precisa abri-lo.")
                       : QStringLiteral(": os arquivos %1, que estão nela, não são do usuário %2, que precisa abri-los."))
               .arg(whose.join(QStringLiteral("; ")), userName(::geteuid()));
      o += QStringLiteral(" Um programa do Firebird (isql-fb, gbak) executado por outro usuário com essa pasta os deixa "
                          "assim: execute-os com o usuário do banco de dados. Quando nenhum programa estiver com o "
                          "banco de dados aberto, apague os arquivos da pasta (rm %1; a pasta é desse usuário) e abra o "
                          "banco de dados de novo.")
               .arg(QDir(folder).absolutePath() + QStringLiteral("/fb_*"));
      return Error(o + QLatin1Char('\n') + e.text());
    }
    if (denied)
      o += QStringLiteral(": o usuário %1 não tem permissão nela.").arg(userName(::geteuid()));
    else
      o += QStringLiteral(": ela não existe e não pode ser criada, ou o usuário %1 não pode gravar nela.")
               .arg(userName(::geteuid()));
    const bool fromEnvironment = s.origin == Origin::Environment || s.origin == Origin::Unset;
    o += fromEnvironment && qEnvironmentVariableIsSet("FIREBIRD_LOCK")
             ? QStringLiteral(" Essa pasta vem da variável FIREBIRD_LOCK do ambiente: aponte-a para uma pasta desse "
                              "usuário, a mesma para todos os programas que abrem o banco de dados, ou retire-a, e o "
                              "programa usa a pasta %1 ao lado do banco de dados.")
                   .arg(QLatin1String(kLockFolderName))
             : QStringLiteral(" Dê a esse usuário permissão nela, ou abra o banco de dados com o usuário que a criou.");
    return Error(o + QLatin1Char('\n') + e.text(), e);
  }
}

}  // namespace fb
