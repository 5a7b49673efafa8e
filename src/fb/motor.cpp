#include "fb/motor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fb {
namespace {

// Where the lock folder comes from.
enum class Origin { Unset, Environment, Chosen };

struct LockState {
  std::mutex mutex;
  Origin origin = Origin::Unset;
  QString folder;           // the lock folder in use
  QString databaseFolder;   // set by the program before its first connection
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

// Whether every entry of a folder was made by the user's programs.
bool holdsOnlyTheUsersFiles(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  for (const QString& entry :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    struct stat st {};
    if (::lstat((path + '/' + QFile::encodeName(entry)).constData(), &st) != 0 || !madeByTheUser(st.st_uid))
      return false;
  }
  return true;
}

// Makes the lock folder when missing; when it is there, checks that it is a folder of the user's
// alone, so that no other user can make it first, replace it or write in the lock table.
void makeSafe(const QString& folder, const QString& database) {
  const QByteArray path = QFile::encodeName(folder);
  // The data folder it goes in is the program's to make, as the opening does.
  QDir().mkpath(QFileInfo(folder).absolutePath());
  if (::mkdir(path.constData(), 0700) == 0) return;
  const int made = errno;
  struct stat st {};
  if (made != EEXIST || ::lstat(path.constData(), &st) != 0) {
    const QString parent = QFileInfo(folder).absolutePath();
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
  if (st.st_uid != ::geteuid() && !remadeForRoot) {
    const QString folderOwner = userName(st.st_uid);
    const QString databaseOwner = ownerOf(database);
    if (databaseOwner == folderOwner)
      throw Error(lockFolderIntro(folder) +
                  QStringLiteral("pertence ao usuário %1, como o próprio banco de dados %2: este banco de dados é usado "
                                 "por ele, e os programas de dois usuários não podem compartilhar essas travas sem que "
                                 "um possa corromper o banco do outro. Abra o banco de dados como o usuário %1; ou, "
                                 "quando nenhum programa dele o tiver aberto, peça a ele (ou ao administrador) que apague "
                                 "essa pasta, e o programa a cria de novo para o usuário %3.")
                      .arg(folderOwner, database, me));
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
  if ((st.st_mode & 077) || remadeForRoot) {
    // The engine makes the folder again, open to its group, when it was removed while a program of
    // the user's still used it: a folder of the user's holding only the user's files is closed again.
    if (holdsOnlyTheUsersFiles(folder) && (!remadeForRoot || ::lchown(path.constData(), 0, 0) == 0) &&
        ::chmod(path.constData(), 0700) == 0)
      return;
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("deixa outros usuários entrarem nela (permissões %1) e guarda arquivos de outros "
                               "usuários: qualquer um deles poderia corromper o banco de dados. Apague os arquivos que "
                               "não são do usuário %2, deixe a pasta só para ele (chmod 700 \"%3\") e abra o banco de "
                               "dados de novo.")
                    .arg(QString::number(st.st_mode & 0777, 8), me, folder));
  }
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

// A running process's mapping of the database's lock table.
struct LockTableInUse {
  qint64 pid = 0;
  QString folder;  // the folder the table was in when the process mapped it
  FileId id;
  bool deleted = false;  // the file is no longer there under that name
};

// The lock tables of the database that running processes have mapped: every process maps the lock
// table it uses, so the memory maps of the processes that this user may read (their own, or every
// one for root) tell through which lock table, and which folder, each coordinates.
QList<LockTableInUse> lockTablesInUse(const QString& table) {
  QList<LockTableInUse> tables;
  const QByteArray end = '/' + table.toLatin1();
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!pid.front().isDigit()) continue;
    QFile maps(QStringLiteral("/proc/") + pid + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly)) continue;
    for (QByteArray line : maps.readAll().split('\n')) {
      LockTableInUse t;
      if (line.endsWith(" (deleted)")) {
        line.chop(10);
        t.deleted = true;
      }
      if (!line.endsWith(end)) continue;
      // address perms offset major:minor inode path
      const QList<QByteArray> fields = line.simplified().split(' ');
      const qsizetype path = line.indexOf(" /");
      if (fields.size() < 6 || path < 0) continue;
      const QList<QByteArray> device = fields[3].split(':');
      if (device.size() != 2) continue;
      t.pid = pid.toLongLong();
      t.id = {device[0].toUInt(nullptr, 16), device[1].toUInt(nullptr, 16), fields[4].toULongLong()};
      t.folder = QFileInfo(QFile::decodeName(line.mid(path + 1))).absolutePath();
      const bool seen = std::any_of(tables.cbegin(), tables.cend(), [&t](const LockTableInUse& o) {
        return o.pid == t.pid && o.id == t.id;
      });
      if (!seen) tables << t;
    }
  }
  return tables;
}

QString processName(qint64 pid) {
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
  return name.isEmpty() ? QStringLiteral("processo %1").arg(pid) : QStringLiteral("%1, processo %2").arg(name).arg(pid);
}

// Refuses a database that a running process has open through another lock table than the one
// this process's engine uses (the one it has mapped, else the one in its lock folder now): another
// folder, or a table deleted or replaced in this folder while the process used it. That process
// believes itself alone with whoever shares its table, and the two would corrupt the database.
void refuseAnotherLockTable(const QString& database, const QString& folder) {
  const QString table = lockTableName(database);
  if (table.isEmpty()) return;
  const QList<LockTableInUse> inUse = lockTablesInUse(table);
  const qint64 self = ::getpid();
  std::optional<LockTableInUse> ours;
  for (const LockTableInUse& t : inUse)
    if (t.pid == self) ours = t;
  std::optional<FileId> reference;
  if (ours) {
    reference = ours->id;
  } else {
    struct stat st {};
    if (::stat(QFile::encodeName(folder + QLatin1Char('/') + table).constData(), &st) == 0)
      reference = FileId{unsigned(major(st.st_dev)), unsigned(minor(st.st_dev)), quint64(st.st_ino)};
  }
  const QString canonicalOurs = QFileInfo(folder).canonicalFilePath();
  for (const LockTableInUse& other : inUse) {
    if (other.pid == self || (reference && other.id == *reference)) continue;
    const bool sameFolder = QFileInfo(other.folder).canonicalFilePath() == canonicalOurs && !canonicalOurs.isEmpty();
    if (!sameFolder && !other.deleted)
      throw Error(QStringLiteral("o banco de dados %1 está aberto por outro programa que se coordena por outra pasta "
                                 "de travas do Firebird (%2), e não pela deste programa (%3): os dois se julgariam "
                                 "sozinhos e corromperiam o banco de dados. Feche esse programa (uma ferramenta do "
                                 "Firebird iniciada sem FIREBIRD_LOCK=%3, ou uma cópia do programa com outro "
                                 "FIREBIRD_LOCK) e abra o banco de dados de novo.")
                      .arg(database, other.folder, folder));
    if (ours && ours->deleted && !other.deleted)
      throw Error(QStringLiteral("o banco de dados %1 não pode ser aberto de novo por este programa: a pasta de travas "
                                 "do Firebird %2, por onde ele o abriu, foi apagada (ou trocada) enquanto ele a usava, e "
                                 "outro programa (%3) já o abriu pela pasta nova; os dois se julgariam sozinhos e "
                                 "corromperiam o banco de dados. Feche este programa e aquele, e abra o banco de dados "
                                 "de novo.")
                      .arg(database, folder, processName(other.pid)));
    throw Error(QStringLiteral("o banco de dados %1 está aberto por outro programa (%2) que ainda trabalha pela pasta "
                               "de travas do Firebird %3 que foi apagada (ou trocada por outra) enquanto ele a usava: "
                               "a tabela de travas dele não está mais nessa pasta, e um programa que abrisse agora o "
                               "banco de dados se coordenaria por outra, se julgaria sozinho com ele e corromperia o "
                               "banco de dados. Feche esse programa primeiro (ou espere que ele termine) e abra o banco "
                               "de dados de novo.")
                    .arg(database, processName(other.pid), other.folder));
  }
}

}  // namespace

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
  if (qEnvironmentVariableIsSet("FIREBIRD")) return;
  const QByteArray raiz = programEngineRoot();
  if (!raiz.isEmpty()) setenv("FIREBIRD", raiz.constData(), 0);
}

void setDatabaseFolder(const QString& folder) {
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.databaseFolder = folder;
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

bool prepareLockFolder(const QString& name) {
  if (isRemoteName(name)) return true;
  LockState& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (s.origin == Origin::Unset && qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
    s.origin = Origin::Environment;
    s.folder = qEnvironmentVariable("FIREBIRD_LOCK");
  }
  const QString databaseFolder = QFileInfo(name).absolutePath();
  if (!QFileInfo(databaseFolder).isDir()) return false;
  if (s.origin == Origin::Unset && s.folder.isEmpty()) {
    const QString base = s.databaseFolder.isEmpty() ? databaseFolder : QDir(s.databaseFolder).absolutePath();
    s.folder = QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(kLockFolderName));
    // The engine reads it at its first connection to a local database, which comes next.
    setenv("FIREBIRD_LOCK", QFile::encodeName(s.folder).constData(), 1);
    s.origin = Origin::Chosen;
  }
  // Checked at every connection: a folder removed meanwhile is made again, one swapped is refused.
  if (s.origin == Origin::Chosen) makeSafe(s.folder, name);
  refuseAnotherLockTable(name, s.folder);
  return true;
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
    if (e.systemError() == EACCES || e.systemError() == EPERM || e.text().contains(QStringLiteral("Permission denied")))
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
