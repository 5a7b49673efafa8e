#include "fb/motor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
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

QString userName(uid_t uid) {
  if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
  return QString::number(uid);
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What the user reads before any of the lock folder's refusals.
QString lockFolderIntro(const QString& folder) {
  return QStringLiteral("a pasta de travas do Firebird %1 (por onde os programas que abrem o mesmo banco de dados se "
                        "coordenam) ")
      .arg(folder);
}

// Makes the lock folder when missing; when it is there, checks that it is a folder of the user's
// alone, so that no other user can make it first, replace it or write in the lock table.
void makeSafe(const QString& folder) {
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
  if (st.st_uid != ::geteuid())
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("pertence ao usuário %1: este banco de dados é usado por ele, e os programas de dois "
                               "usuários não podem compartilhar essas travas sem que um possa corromper o banco do "
                               "outro. Abra o banco de dados como o usuário %1; ou, quando nenhum programa dele o tiver "
                               "aberto, peça a ele (ou ao administrador) que apague essa pasta, e o programa a cria de "
                               "novo para o usuário %2.")
                    .arg(userName(st.st_uid), userName(::geteuid())));
  if (st.st_mode & 077)
    throw Error(lockFolderIntro(folder) +
                QStringLiteral("deixa outros usuários entrarem nela (permissões %1): qualquer um deles poderia "
                               "corromper o banco de dados. Deixe-a só para o seu usuário (chmod 700 \"%2\") e abra o "
                               "banco de dados de novo.")
                    .arg(QString::number(st.st_mode & 0777, 8), folder));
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

// The lock folders through which running processes have the database open: every process maps
// the lock table it uses, so the memory maps of the processes that this user may read (their own,
// or every one for root) tell where each coordinates.
QStringList lockFoldersInUse(const QString& database) {
  const QString table = lockTableName(database);
  QStringList folders;
  if (table.isEmpty()) return folders;
  const QByteArray end = '/' + table.toLatin1();
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (!pid.front().isDigit()) continue;
    QFile maps(QStringLiteral("/proc/") + pid + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly)) continue;
    for (QByteArray line : maps.readAll().split('\n')) {
      if (line.endsWith(" (deleted)")) line.chop(10);
      if (!line.endsWith(end)) continue;
      const qsizetype path = line.indexOf(" /");
      if (path < 0) continue;
      const QString folder = QFileInfo(QFile::decodeName(line.mid(path + 1))).absolutePath();
      if (!folders.contains(folder)) folders << folder;
    }
  }
  return folders;
}

// Refuses a database that a running process has open through another lock folder: it believes
// itself alone, and the two would corrupt the database.
void refuseAnotherLockFolder(const QString& database, const QString& folder) {
  const QString ours = QFileInfo(folder).canonicalFilePath();
  for (const QString& other : lockFoldersInUse(database)) {
    if (QFileInfo(other).canonicalFilePath() == ours && !ours.isEmpty()) continue;
    throw Error(QStringLiteral("o banco de dados %1 está aberto por outro programa que se coordena por outra pasta de "
                               "travas do Firebird (%2), e não pela deste programa (%3): os dois se julgariam sozinhos "
                               "e corromperiam o banco de dados. Feche esse programa (uma ferramenta do Firebird "
                               "iniciada sem FIREBIRD_LOCK=%3, ou uma cópia do programa com outro FIREBIRD_LOCK) e abra "
                               "o banco de dados de novo.")
                    .arg(database, other, folder));
  }
}

}  // namespace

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
  if (s.origin == Origin::Chosen) makeSafe(s.folder);
  refuseAnotherLockFolder(name, s.folder);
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
