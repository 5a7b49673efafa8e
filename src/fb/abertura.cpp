#include "fb/abertura.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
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
#include <sys/xattr.h>
#include <unistd.h>

#include "fb/database.h"
#include "fb/error.h"
#include "fb/motor.h"
#include "fb/trava.h"

namespace fb {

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

namespace {

// A POSIX ACL as the kernel keeps it in a file's extended attribute: a version word (2), then
// entries of a tag, permissions (r 4, w 2, x 1) and a user's or group's id, little-endian.
struct AclEntry {
  std::uint16_t tag = 0, perm = 0;
  std::uint32_t id = 0;
};
enum : std::uint16_t { kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10,
                       kAclOther = 0x20 };

// The ACL (access or default) of what `fd` holds; none when it has none or its file system keeps
// none. Read through /proc/self/fd, which leads to the very file the descriptor holds (an O_PATH
// descriptor cannot be read with fgetxattr).
std::vector<AclEntry> aclOf(int fd, bool defaults) {
  const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
  const char* name = defaults ? "system.posix_acl_default" : "system.posix_acl_access";
  QByteArray raw;
  for (int tries = 0; tries < 3; ++tries) {
    const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
    if (size <= 0) return {};  // none (ENODATA), or no ACLs on this file system (ENOTSUP)
    raw.resize(size);
    const ssize_t n = ::getxattr(path.constData(), name, raw.data(), size_t(raw.size()));
    if (n >= 0) {
      raw.truncate(n);
      break;
    }
    if (errno != ERANGE) return {};
    raw.clear();
  }
  const auto word = [&raw](qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(raw[at + i]);
    return v;
  };
  std::vector<AclEntry> entries;
  if (raw.size() < 4 || word(0, 4) != 2) return entries;
  for (qsizetype at = 4; at + 8 <= raw.size(); at += 8)
    entries.push_back({std::uint16_t(word(at, 2)), std::uint16_t(word(at + 2, 2)), word(at + 4, 4)});
  return entries;
}

QString permText(unsigned perm) {
  return QString(QLatin1Char(perm & 4 ? 'r' : '-')) + QLatin1Char(perm & 2 ? 'w' : '-') + QLatin1Char(perm & 1 ? 'x' : '-');
}

QString groupName(gid_t gid) {
  if (const group* g = ::getgrgid(gid)) return QString::fromLocal8Bit(g->gr_name);
  return QString::number(gid);
}

}  // namespace

QList<AclGrant> aclGrantsToOthers(int fd, bool defaults, bool writeOnly) {
  const std::vector<AclEntry> entries = aclOf(fd, defaults);
  // A default ACL is judged by its entries, whatever its mask: what is made in the folder takes the
  // mask from the mode it is made with (the engine makes the database 0660), which raises it.
  unsigned mask = 7;
  for (const AclEntry& e : entries)
    if (e.tag == kAclMask && !defaults) mask = e.perm & 7;
  const uid_t me = ::geteuid();
  QList<AclGrant> grants;
  for (const AclEntry& e : entries) {
    const unsigned effective = e.perm & mask;
    if (writeOnly ? !(effective & 2) : !effective) continue;
    QString who;
    if (e.tag == kAclUser && e.id != me && e.id != 0) who = QStringLiteral("u:") + userName(e.id);
    else if (e.tag == kAclGroup && groupHasOthers(e.id)) who = QStringLiteral("g:") + groupName(e.id);
    if (who.isEmpty()) continue;
    QString text = who + QLatin1Char(':') + permText(e.perm & 7);
    if (effective != (e.perm & 7u)) text += QStringLiteral(" (efetivas: %1)").arg(permText(effective));
    grants.append({who, text});
  }
  return grants;
}

QString aclGrantsText(const QList<AclGrant>& grants) {
  QStringList t;
  for (const AclGrant& g : grants) t << g.text;
  return t.join(QStringLiteral(", "));
}

QString aclGrantsSpec(const QList<AclGrant>& grants) {
  QStringList t;
  for (const AclGrant& g : grants) t << g.who;
  return t.join(QLatin1Char(','));
}

namespace {
// What permission bits (r 4, w 2, x 1) let a user do with a file.
QString whatBitsLet(unsigned bits) {
  if ((bits & 6) == 6) return QStringLiteral("lê-lo e gravar nele");
  if (bits & 4) return QStringLiteral("lê-lo");
  if (bits & 2) return QStringLiteral("gravar nele");
  return QStringLiteral("executá-lo");
}
}  // namespace

QString accessOfOthers(int fd, const struct stat& st, bool* byAcl) {
  QStringList whys;
  if (const unsigned others = st.st_mode & 07)
    whys << QStringLiteral("qualquer usuário pode ") + whatBitsLet(others);
  // With an ACL the mode's group bits are its mask, within which the file's group gets what its own
  // entry gives.
  unsigned group = st.st_mode >> 3 & 07;
  const std::vector<AclEntry> entries = aclOf(fd, false);
  for (const AclEntry& e : entries)
    if (e.tag == kAclGroupObj) group &= e.perm;
  if (group && groupHasOthers(st.st_gid))
    whys << QStringLiteral("os usuários do grupo %1 podem %2").arg(groupName(st.st_gid), whatBitsLet(group));
  const QList<AclGrant> grants = aclGrantsToOthers(fd, false, false);
  if (!grants.isEmpty())
    whys << QStringLiteral("a ACL dele (lista de controle de acesso) dá acesso a outros usuários: %1")
                .arg(aclGrantsText(grants));
  if (byAcl) *byAcl = !grants.isEmpty();
  return whys.join(QStringLiteral("; "));
}

QString modeText(const struct stat& st) {
  return QStringLiteral("permissões %1, do usuário %2, grupo %3")
      .arg(QString::number(st.st_mode & 07777, 8), userName(st.st_uid), groupName(st.st_gid));
}

bool leaveToOwner(int fd, mode_t mode, bool defaultsToo) {
  const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
  const auto drop = [&path](const char* name) {
    return ::removexattr(path.constData(), name) == 0 || errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP;
  };
  // The ACL first: without it the mode's group bits are the group's again, and the mode closes them.
  return drop("system.posix_acl_access") && (!defaultsToo || drop("system.posix_acl_default")) &&
         ::chmod(path.constData(), mode) == 0;
}

QString closeFileToOthers(int fd, const QString& path,
                          const std::function<Error(const QString& was, const QString& why, const QString& fix)>& refusal,
                          bool always) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  bool byAcl = false;
  const QString access = accessOfOthers(fd, st, &byAcl);
  if (access.isEmpty() && !always) return {};
  const QString was = access.isEmpty() ? modeText(st) : modeText(st) + QStringLiteral(": ") + access;
  const mode_t closed = st.st_mode & 0700;
  QString why;
  // An immutable or append-only file refuses every change of its mode, its owner's too: the
  // attribute goes first, as root.
  Attributes attributes;
  if (!leaveToOwner(fd, closed)) {
    why = QString::fromLocal8Bit(std::strerror(errno));
    if (errno == EPERM) attributes = blockingAttributes(fd, path);
    if (!attributes.why.isEmpty()) why = attributes.why;
  } else {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && !accessOfOthers(fd, now).isEmpty())
      why = QStringLiteral("o sistema de arquivos dele não guarda as permissões que o programa lhe deu (ficaram %1)")
                .arg(QString::number(now.st_mode & 07777, 8));
  }
  if (why.isEmpty()) return access.isEmpty() ? QString() : was;
  QString fix = QStringLiteral("chmod %1 \"%2\"").arg(QString::number(closed & 0777, 8), path);
  if (byAcl) fix += QStringLiteral(" e setfacl -b \"%1\"").arg(path);
  if (!attributes.fix.isEmpty()) fix = attributes.fix + QStringLiteral(", e depois ") + fix;
  throw refusal(was, why, fix);
}

void closeLockFileToOthers(int fd, const QString& path, const QString& reserves, const QString& waiting,
                           const QString& again) {
  closeFileToOthers(fd, path, [&](const QString& was, const QString& why, const QString& fix) {
    return Error(QStringLiteral("o arquivo %1, que reserva %2, dá acesso a outros usuários (%3), e o programa não pôde "
                                "deixá-lo só para o usuário %4: %5. Qualquer um deles poderia travá-lo e deixar %6 "
                                "esperando. Feche-o a eles (%7) e %8 de novo.")
                     .arg(path, reserves, was, userName(::geteuid()), why, waiting, fix, again));
  });
}

namespace {

// Why the database's file `resolved` (by the name `name`), of the user's own, stays open to others:
// the refusal when it cannot be closed; `made`, a file the engine has just made.
std::function<Error(const QString&, const QString&, const QString&)> databaseRefusal(const QString& name,
                                                                                      const QString& resolved,
                                                                                      bool made) {
  return [name, resolved, made](const QString& was, const QString& why, const QString& fix) {
    if (made)
      return Error(QStringLiteral("o banco de dados %1 não foi criado: o arquivo que o Firebird fez para ele, %2, dá acesso "
                                  "a outros usuários (%3), e o programa não pôde deixá-lo só para o usuário %4: %5. "
                                  "Esses usuários poderiam ler tudo o que fosse importado nele e mudá-lo a qualquer "
                                  "momento; por isso o programa o apagou. Guarde o banco de dados numa pasta de um "
                                  "sistema de arquivos que guarde as permissões de cada arquivo (um pendrive em FAT não "
                                  "as guarda) e abra o banco de dados de novo.")
                       .arg(name, resolved, was, userName(::geteuid()), why));
    return Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %2, dá acesso a outros usuários "
                                "(%3), e o programa não pôde deixá-lo só para o usuário %4: %5. Esses usuários poderiam "
                                "ler tudo o que fosse importado nele e mudá-lo a qualquer momento, mesmo enquanto este "
                                "programa o usa; o arquivo de um banco de dados é só do usuário dele. Feche-o a eles "
                                "(%6) e abra o banco de dados de novo.")
                     .arg(name, resolved, was, userName(::geteuid()), why, fix));
  };
}

// What the path's walk closed of a database's file (by its device and inode), for the opening's
// notice: the walk closes it as soon as it finds it, before it judges anything else.
std::mutex closedMutex;
QMap<QPair<dev_t, ino_t>, QString> closedByWalk;

QString takeClosedByWalk(const struct stat& st) {
  const std::lock_guard<std::mutex> lock(closedMutex);
  return closedByWalk.take({st.st_dev, st.st_ino});
}

}  // namespace

QString copyInPlaceCommand(const QString& path) {
  return QStringLiteral("cp --preserve=timestamps \"%1\" \"%1.copia\" && mv \"%1.copia\" \"%1\"").arg(path);
}

QString closeDatabaseFile(const QString& name, const QString& resolved, bool made) {
  if (isRemoteName(resolved)) return {};
  const int fd = ::open(QFile::encodeName(resolved).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};  // none: the engine's opening says so
  struct Closes {
    int fd;
    ~Closes() { ::close(fd); }
  } closes{fd};
  // Another user's file, a link or anything but a plain file is refused by the resolution.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return {};
  // A file the engine has just made is left to the user alone whatever its group: nothing is in it yet.
  QString was = closeFileToOthers(fd, resolved, databaseRefusal(name, resolved, made), made);
  if (was.isEmpty() && !made) was = takeClosedByWalk(st);
  if (was.isEmpty()) return {};
  struct stat now {};
  ::fstat(fd, &now);
  return QStringLiteral("O arquivo do banco de dados %1 dava acesso a outros usuários (%2). O arquivo de um banco de "
                        "dados é só do usuário dele: esses usuários poderiam ler tudo o que fosse importado nele e mudá-lo "
                        "a qualquer momento. Por isso o programa o deixou só para o usuário %3 (permissões %4, sem ACL) "
                        "antes de abri-lo; um programa que outro usuário já tivesse aberto nele antes continua com ele "
                        "aberto até fechá-lo.")
      .arg(resolved == name ? resolved : QStringLiteral("%1 (%2)").arg(name, resolved), was, userName(::geteuid()),
           QString::number(now.st_mode & 07777, 8));
}

namespace {

// Who else than this program's user (or root) can add names to a folder, as a sentence; empty
// when nobody can. With an ACL, the mode's group bits show its mask: the folder's group gets what
// its own entry gives within that mask (read through `fd`, the folder's descriptor, when given).
QString othersWhoCanAdd(const struct stat& st, int fd = -1) {
  if (st.st_mode & S_IWOTH) return QStringLiteral("qualquer usuário pode gravar nela");
  bool groupWrites = st.st_mode & S_IWGRP;
  if (groupWrites && fd >= 0)
    for (const AclEntry& e : aclOf(fd, false))
      if (e.tag == kAclGroupObj) groupWrites = e.perm & 2;
  if (groupWrites && groupHasOthers(st.st_gid))
    return QStringLiteral("os usuários do grupo %1 podem gravar nela").arg(groupName(st.st_gid));
  return {};
}

// Why another user than this program's (or root) can change what a folder holds; empty when none
// can. A sticky folder (/tmp) lets others add their own entries, but not remove or rename another's.
QString whyOthersCanWrite(const struct stat& st, int fd = -1) {
  const uid_t me = ::geteuid();
  if (st.st_uid != me && st.st_uid != 0)
    return QStringLiteral("ela pertence ao usuário %1, que pode mudar o que ela guarda").arg(userName(st.st_uid));
  if (st.st_mode & S_ISVTX) return {};
  return othersWhoCanAdd(st, fd);
}

// The user other than this program's whose home (as the user database says) holds `path`: the
// home itself, or a folder or file in it, all of which stay theirs. The deepest such home wins;
// a home of "/" holds nothing. Empty when none; `home` is set to that home.
QString homeHolderOf(const QString& path, QString* home = nullptr) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  const QString p = canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
  QString holder, found;
  ::setpwent();
  while (const passwd* u = ::getpwent()) {
    if (u->pw_uid == ::geteuid() || !u->pw_dir || !*u->pw_dir) continue;
    const QString h = QFileInfo(QFile::decodeName(u->pw_dir)).canonicalFilePath();
    if (h.isEmpty() || h == QLatin1String("/") || h.size() <= found.size()) continue;
    if (p == h || p.startsWith(h + QLatin1Char('/'))) {
      found = h;
      holder = QString::fromLocal8Bit(u->pw_name);
    }
  }
  ::endpwent();
  if (home) *home = found;
  return holder;
}

// What a refusal advises for what lies in another user's home (a program folder, a sub-folder, the
// database's file): it stays theirs, never to be handed over nor replaced in place.
QString homeAdvice(const QString& path, const QString& what) {
  QString home;
  const QString holder = homeHolderOf(path, &home);
  if (holder.isEmpty()) return {};
  const QString where = QFileInfo(path).canonicalFilePath() == home
                            ? QStringLiteral("%1 é a pasta pessoal do usuário %2").arg(what, holder)
                            : QStringLiteral("%1 fica na pasta pessoal do usuário %2 (%3)").arg(what, holder, home);
  return QStringLiteral("%1, e continua dele: abra o banco de dados como o usuário %2; ou copie a pasta do programa "
                        "para uma pasta do usuário %3")
      .arg(where, holder, userName(::geteuid()));
}

// The refusal of a database whose folder (or one above it) another user can change: `folder` as
// the path names it, `real` the folder itself (where a link on the path leads), on which the
// advice acts: chown and chmod follow a link, and would act on what it leads to.
Error folderRefusal(const QString& databaseName, const QString& folder, const QString& real, const struct stat& st,
                    const QString& why, QString fix = QString()) {
  const bool owner = st.st_uid != ::geteuid() && st.st_uid != 0;
  // What lies in another user's home stays theirs: never advised to be handed over.
  const QString home = owner ? homeAdvice(real, QStringLiteral("Ela")) : QString();
  if (!fix.isEmpty()) {
  } else if (!home.isEmpty()) {
    fix = home;
  } else if (owner) {
    fix = QStringLiteral("Abra-o como o usuário %1, ou peça ao administrador que dê a pasta ao usuário %2 (chown %2 "
                         "\"%3\") e tire dos outros a permissão de gravar nela (chmod go-w \"%3\")")
              .arg(userName(st.st_uid), userName(::geteuid()), real);
  } else {
    fix = QStringLiteral("Tire dos outros a permissão de gravar nela (chmod go-w \"%1\")").arg(real);
  }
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
                        "nomes nela (%5; o sticky bit dela só os impede de apagar ou trocar o que é de outros). "
                        "Qualquer um deles poderia criar %3 num instante, como um link para um arquivo ou uma pasta "
                        "sua, e levar este programa a %6 outro arquivo que não o banco de dados; por isso o programa "
                        "não usa esse nome. Guarde o banco de dados numa pasta que só o usuário %7 possa alterar e "
                        "abra-o de novo.")
      .arg(database, creating ? QStringLiteral("criado") : QStringLiteral("aberto"),
           QFile::decodeName(folder + '/' + missing), folderName(folder),
           who, creating ? QStringLiteral("criar") : QStringLiteral("abrir ou apagar"), userName(::geteuid()));
}

// What the refusal of a database file of another user (`path`, st) advises: open it as its owner,
// or put in its place a copy of this user's; in another user's home, open it as that user or copy
// the program's folder to a folder of this user's (what lies there stays theirs).
QString ownerAdvice(const QString& path, const struct stat& st) {
  const QString home = homeAdvice(path, QStringLiteral("O arquivo"));
  if (!home.isEmpty()) return home;
  return QStringLiteral("Abra-o como o usuário %1; ou, se ele deve ser do usuário %2, ponha no lugar dele uma cópia "
                        "desse usuário, com nenhum programa aberto nele (cp \"%3\" \"%3.copia\" && mv \"%3.copia\" "
                        "\"%3\")")
      .arg(userName(st.st_uid), userName(::geteuid()), path);
}

// Whether a folder is one the system shares by design among its users (/tmp and the like): never
// to be closed to them.
bool sharedBySystem(const QString& folder) {
  static const QStringList shared{QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm"),
                                  QStringLiteral("/run/shm"), QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
  const QString c = QFileInfo(folder).canonicalFilePath();
  for (const QString& f : shared)
    if (c == f || c == QFileInfo(f).canonicalFilePath()) return true;
  return c == QFileInfo(QDir::tempPath()).canonicalFilePath();
}

// The ACL's grants as the reason a message gives, and the advice that takes them out.
QString aclWhy(const QList<AclGrant>& grants) {
  return QStringLiteral("a ACL dela (lista de controle de acesso) dá a outros usuários a permissão de gravar nela: %1")
      .arg(aclGrantsText(grants));
}
QString aclFix(const QString& path, const QList<AclGrant>& grants, uid_t owner) {
  const QString fix = QStringLiteral("tire essas entradas da ACL (setfacl -x %1 \"%2\"; ou setfacl -b \"%2\", que "
                                     "tira a ACL toda)")
                          .arg(aclGrantsSpec(grants), path);
  if (owner == ::geteuid()) return fix;
  return QStringLiteral("peça ao usuário %1, dono dela, que %2").arg(userName(owner), fix);
}
QString capitalized(QString s) {
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}
QString uncapitalized(QString s) {
  if (!s.isEmpty()) s[0] = s[0].toLower();
  return s;
}

// What the walk found at the database's name: whether a file is there, and what it is.
struct FileFound {
  bool exists = false;
  QByteArray path;
  struct stat st {};
};

// The refusal of a database whose file lies (or would be made) in the folder `folder`, where other
// users can add names (`who`, by the mode's bits; `writers`, by its ACL), sticky or not: a data
// folder is one user's. Another could put there, before this program, the database, its lock folder
// or a link of theirs (the sticky bit only keeps them from removing or renaming what is not theirs),
// read what the program stores in it and change it at any moment. A real folder of the user's own
// (not a link to it, nor a folder the system shares, as /tmp) is to be closed to the others; in a
// folder shared by design, a folder of the user's own is made. A file of another user there is named
// at once: closing the folder would not let the program open it.
Error sharedFolderRefusal(const QString& database, const QByteArray& folder, const struct stat& st, const QString& who,
                          const QList<AclGrant>& writers, const FileFound& file) {
  const uid_t me = ::geteuid();
  const QString myName = userName(me), real = folderName(folder);
  // The folder as the path names it, when a link leads there (DADOS a link to /tmp).
  const QString given = QFileInfo(QFileInfo(database).absoluteFilePath()).path();
  const bool throughLink = QFileInfo(given).isSymLink();
  const QString through = given != real && QFileInfo(given).canonicalFilePath() == real
                              ? QStringLiteral(", a que o caminho %1 leva").arg(given)
                              : QString();
  QStringList whys;
  if (!who.isEmpty()) whys << who;
  if (!writers.isEmpty()) whys << aclWhy(writers);
  QString fix;
  if (who.isEmpty()) {
    fix = capitalized(aclFix(real, writers, st.st_uid));
  } else if (st.st_uid == me && !throughLink && !sharedBySystem(real)) {
    fix = QStringLiteral("Feche-a aos outros usuários (chmod 700 \"%1\"%2)")
              .arg(real, writers.isEmpty() ? QString() : QStringLiteral(" e setfacl -b \"%1\"").arg(real));
  } else {
    fix = QStringLiteral("Faça nela uma pasta só do usuário %1 (mkdir -m 700 \"%2\"), ponha nela o banco de dados e %3, "
                         "ou use uma pasta do programa que só esse usuário possa alterar")
              .arg(myName, folderName(folder + "/dados-" + QFile::encodeName(myName)),
                   throughLink ? QStringLiteral("faça o link %1 levar a ela").arg(given)
                               : QStringLiteral("faça o caminho dele levar a ela (um link DADOS na pasta do programa, "
                                                "por exemplo)"));
  }
  QString alsoFile;
  if (file.exists && file.st.st_uid != me)
    alsoFile = QStringLiteral(" O arquivo dele, %1, também não é do usuário %2, mas do usuário %3, e o programa não abre "
                              "o banco de dados de outro usuário mesmo numa pasta fechada aos outros: %4.")
                   .arg(QFile::decodeName(file.path), myName, userName(file.st.st_uid),
                        uncapitalized(ownerAdvice(QFile::decodeName(file.path), file.st)));
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: a pasta %2 (permissões %3, do usuário %4, grupo %5)%8, "
                              "%9, deixa outros usuários criarem nomes nela: %6 (o sticky bit só os impede de apagar ou "
                              "renomear o que é de outros). A pasta de um banco de dados é de um só usuário: qualquer um "
                              "desses poderia pôr ali, antes deste programa, um banco de dados, uma pasta de travas ou um "
                              "link seu, ler o que este programa importa e mudá-lo a qualquer momento; por isso o "
                              "programa não abre nem cria nada ali. %7; depois abra o banco de dados de novo.")
                   .arg(database, real, QString::number(st.st_mode & 07777, 8), userName(st.st_uid),
                        groupName(st.st_gid), whys.join(QStringLiteral("; ")), fix, through,
                        file.exists ? QStringLiteral("onde fica o arquivo dele")
                                    : QStringLiteral("onde o arquivo dele seria criado")) +
               alsoFile);
}

// The refusal of a database whose folder `folder` (st) has a default ACL that gives other users
// access (`grants`) to what is made in it: the database's file, its lock folder and the program's
// folders made there would inherit it. `where` says what the folder is to the database.
Error defaultAclRefusal(const QString& database, const QByteArray& folder, const struct stat& st, const QString& where,
                        const QList<AclGrant>& grants) {
  const QString real = folderName(folder);
  QString fix = QStringLiteral("tire essas entradas da ACL padrão dela (setfacl -d -x %1 \"%2\"; ou setfacl -k \"%2\", "
                               "que tira a ACL padrão toda)")
                    .arg(aclGrantsSpec(grants), real);
  if (st.st_uid != ::geteuid()) fix = QStringLiteral("peça ao usuário %1, dono dela, que %2").arg(userName(st.st_uid), fix);
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: a pasta %2 (permissões %3, do usuário %4, grupo %5), "
                              "%6, tem uma ACL padrão (default) que dá a outros usuários acesso ao que for criado nela: "
                              "%7. O arquivo do banco de dados, a pasta de travas do Firebird e as pastas que o programa "
                              "criasse ali herdariam essas entradas, e esses usuários poderiam ler e mudar o banco de "
                              "dados; por isso o programa não abre nem cria nada ali. %8 e abra o banco de dados de novo.")
                   .arg(database, real, QString::number(st.st_mode & 07777, 8), userName(st.st_uid),
                        groupName(st.st_gid), where, aclGrantsText(grants), capitalized(fix)));
}

// The refusal of a database whose file (`file`, as the walk found it: st) belongs to another user
// than this program's, root or not: its owner can read it and change it at any moment, while the
// program works on it too.
Error ownerRefusal(const QString& database, const QByteArray& file, const struct stat& st) {
  const QString path = QFile::decodeName(file);
  return Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %2, pertence ao usuário %3, e não ao "
                              "usuário %4, que abre o banco de dados. O dono do arquivo pode lê-lo e mudá-lo a qualquer "
                              "momento, mesmo enquanto este programa o usa, e veria tudo o que fosse importado nele; "
                              "por isso o programa não abre o banco de dados de outro usuário. %5, e abra o banco de "
                              "dados de novo.")
                   .arg(database, path, userName(st.st_uid), userName(::geteuid()), ownerAdvice(path, st)));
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

// What a program that waits for the gate (its file, `gate`) is told: another program is attaching;
// one stopped meanwhile is named, with how it goes on; a lock that no program of the user's holds
// (one the gate could not be taken from: see LockFile) is not a program opening the database.
QString gateWaitReason(const LockFile& gate) {
  const std::optional<LockHolder> holder = gate.holder();
  if (holder && holder->otherUser)
    return QStringLiteral("o arquivo %1, que reserva %2, está travado por %3, e não por um programa que abre o banco de "
                          "dados: aguarde…")
        .arg(gate.path(), gate.words().reserves, otherUsersHolderText(*holder));
  if (holder && holder->stopped)
    return QStringLiteral("outro programa (%1) está abrindo o banco de dados e %2: aguarde…")
        .arg(processName(holder->pid), stoppedSentence(holder->pid));
  return QStringLiteral("outro programa está abrindo o banco de dados: aguarde…");
}

Error gateRefusal(const QString& database, const LockFile& gate, qint64 waitedMs) {
  const std::optional<LockHolder> holder = gate.holder();
  if (holder && holder->otherUser)
    return Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo %2, que reserva %3, está travado há %4 s "
                                "por %5, e não por um programa que abre o banco de dados, e o programa não pôde pôr no "
                                "lugar dele um arquivo novo, só do usuário %6. Para abrir o banco de dados, %7, ou apague "
                                "o arquivo (rm \"%2\") e abra o banco de dados de novo.")
                     .arg(database, gate.path(), gate.words().reserves)
                     .arg(waitedMs / 1000)
                     .arg(otherUsersHolderText(*holder), userName(::geteuid()), holderAdvice(*holder)));
  const qint64 pid = holder ? holder->pid : 0;
  QString who = pid ? QStringLiteral("outro programa (%1)").arg(processName(pid)) : QStringLiteral("outro programa");
  QString what = QStringLiteral("Espere que ele termine de abri-lo e abra o banco de dados de novo.");
  if (holder && holder->stopped)
    what = QStringLiteral("Esse programa %1, e abra o banco de dados de novo.").arg(stoppedSentence(pid));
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
  QString closedWas;  // what the database's file gave others, when the walk closed it
  bool mustBeOurs = false;  // the next name is one the program has just made
  // The folder walked last holds the path's last name (the database's file, found or not).
  bool inFilesFolder = false;
  // The folder walked last, judged by the folder rule: no other user may change what it holds.
  const auto judged = [&name, &walk] {
    struct stat st {};
    if (::fstat(walk.fd(), &st) != 0) return st;
    const QString why = whyOthersCanWrite(st, walk.fd());
    if (!why.isEmpty()) {
      const QString folder = folderName(walk.path());
      throw folderRefusal(name, folder, folder, st, why);
    }
    return st;
  };
  // Every folder the walk enters is judged with its ACL too, as its mode's bits are: an entry that
  // lets another user (or a group with another member) write in it refuses it, unless it is sticky
  // (then judged, if it is the folder that holds the file, once the walk ends). A folder of another
  // user is refused by the folder rule, for its owner.
  const auto aclJudged = [&name, &walk] {
    struct stat st {};
    if (::fstat(walk.fd(), &st) != 0 || (st.st_mode & S_ISVTX)) return;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return;
    const QList<AclGrant> writers = aclGrantsToOthers(walk.fd(), false, true);
    if (writers.isEmpty()) return;
    const QString folder = folderName(walk.path());
    throw folderRefusal(name, folder, folder, st, aclWhy(writers), capitalized(aclFix(folder, writers, st.st_uid)));
  };
  aclJudged();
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
      // What is made here (folders of the program, the file) inherits the folder's default ACL.
      // The file's own folder is judged once the walk ends, as the database's; an opening makes no
      // folder above it.
      if (!inFilesFolder && missingName != MissingName::Refused) {
        const QList<AclGrant> inherited = aclGrantsToOthers(walk.fd(), true, false);
        if (!inherited.isEmpty())
          throw defaultAclRefusal(name, walk.path(), here,
                                  QStringLiteral("onde seria criada a pasta %1").arg(QFile::decodeName(next)), inherited);
      }
      const QString who = (here.st_mode & S_ISVTX) ? othersWhoCanAdd(here, walk.fd()) : QString();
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
      aclJudged();
      done = next;
      inFilesFolder = false;
      continue;
    }
    // A file of the user's own that gives others access is closed to them now, through what the
    // walk opened, before anything else is judged (its other names, its folder): whatever is
    // refused after, nobody else goes on reading it, by this name or by one of theirs.
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && inFilesFolder) {
      try {
        closedWas = closeFileToOthers(fd, QFile::decodeName(next), databaseRefusal(name, QFile::decodeName(next), false));
      } catch (...) {
        ::close(fd);
        throw;
      }
      if (!closedWas.isEmpty()) {
        const std::lock_guard<std::mutex> lock(closedMutex);
        closedByWalk.insert({st.st_dev, st.st_ino}, closedWas);
      }
    }
    ::close(fd);
    done = next;
    file = st;
    isFile = true;
  }
  if (done.isEmpty()) done = "/";
  const bool fileThere = isFile && !missing;
  struct stat here {};
  if (inFilesFolder && ::fstat(walk.fd(), &here) == 0 && whyOthersCanWrite(here, walk.fd()).isEmpty()) {
    // The folder that holds the database's file, or where it would be made, is one user's: others
    // may not add names to it, by its mode's bits or its ACL, sticky bit or not. (One that others
    // can change otherwise is refused by the folder rule, which names it as the path reaches it.)
    const QString who = othersWhoCanAdd(here, walk.fd());
    const QList<AclGrant> writers = aclGrantsToOthers(walk.fd(), false, true);
    if (!who.isEmpty() || !writers.isEmpty())
      throw sharedFolderRefusal(name, walk.path(), here, who, writers, FileFound{fileThere, done, file});
    // What the engine and the program make there (the file, the lock folder) would inherit its
    // default ACL.
    const QList<AclGrant> inherited = aclGrantsToOthers(walk.fd(), true, false);
    if (!inherited.isEmpty())
      throw defaultAclRefusal(name, walk.path(), here,
                              fileThere ? QStringLiteral("onde fica o arquivo dele")
                                        : QStringLiteral("onde o arquivo dele seria criado"),
                              inherited);
  }
  // Judged by what the walk found at the name, never looked up again: a file of another user, root
  // or not, is theirs to read and change at any moment. (One of the user's own that gives others
  // access is closed to them before it is attached: closeDatabaseFile.)
  if (fileThere && file.st_uid != ::geteuid()) throw ownerRefusal(name, done, file);
  if (isFile && !missing && S_ISREG(file.st_mode) && file.st_nlink > 1) {
    const QString path = QFile::decodeName(done);
    throw Error(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %2, tem %3 nomes (links físicos, como "
                               "os que ln faz sem -s), e um programa que o abrisse por outro desses nomes se coordenaria "
                               "com os outros por outra pasta de travas do Firebird: os dois se julgariam sozinhos e "
                               "corromperiam o banco de dados.%4 Deixe ao banco de dados um arquivo de um só nome: com "
                               "nenhum programa aberto nele, ponha no lugar dele uma cópia (%6); os outros nomes "
                               "continuam levando ao arquivo antigo, que fica só do usuário %5 (apague os que forem seus). "
                               "Para alcançar o banco de dados de outra pasta, um link simbólico (ln -s) serve. Depois abra "
                               "o banco de dados de novo.")
                    .arg(name, path)
                    .arg(file.st_nlink)
                    .arg(closedWas.isEmpty()
                             ? QString()
                             : QStringLiteral(" O arquivo dava acesso a outros usuários (%1): o programa o deixou só para "
                                              "o usuário %2, e quem o lê por outro nome não o lê mais.")
                                   .arg(closedWas, userName(::geteuid())),
                         userName(::geteuid()), copyInPlaceCommand(path)));
  }
  return QFile::decodeName(done);
}

bool makeFolders(const QString& path, mode_t mode) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString done;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    done += QLatin1Char('/') + parts[i];
    const QByteArray folder = QFile::encodeName(done);
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0) continue;
    if (::mkdir(folder.constData(), i + 1 == parts.size() ? mode : 0755) != 0 && errno != EEXIST) return false;
  }
  return QFileInfo(absolute).isDir();
}

void refuseFolderOthersCanWrite(const QString& databaseName, const QString& resolved) {
  if (isRemoteName(databaseName)) return;
  for (const QString& folder : chainOf(databaseName, resolved)) {
    // Its mode and its ACL read through one descriptor of it.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool isFolder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    QString why = isFolder ? whyOthersCanWrite(st, fd) : QString(), fix;
    // An ACL entry that lets another user write, as the walk judges the folders it enters.
    if (isFolder && why.isEmpty() && !(st.st_mode & S_ISVTX)) {
      if (const QList<AclGrant> writers = aclGrantsToOthers(fd, false, true); !writers.isEmpty()) {
        why = aclWhy(writers);
        fix = capitalized(aclFix(QFileInfo(folder).canonicalFilePath(), writers, st.st_uid));
      }
    }
    ::close(fd);
    if (why.isEmpty()) continue;
    // The folder as the path names it lexically may be reached through a link.
    const QString real = QFileInfo(folder).canonicalFilePath();
    throw folderRefusal(databaseName, folder, real.isEmpty() ? folder : real, st, why, fix);
  }
}

OpeningWait setOpeningWait(OpeningWait wait) {
  const std::lock_guard<std::mutex> lock(waitMutex);
  std::swap(wait, waitFunction);
  return wait;
}

QString openingWaitSentence(const QString& reason, qint64 seconds) {
  return QStringLiteral("%1 (%2 s)").arg(reason, QString::number(seconds));
}

void setOpeningWaitLimit(int ms) { waitLimitMs = ms; }
int openingWaitLimit() { return waitLimitMs; }

QString OpeningGate::fileOf(const QString& name) {
  return QFileInfo(name).absolutePath() + QLatin1Char('/') + QLatin1String(kGateFileName);
}

OpeningGate::OpeningGate(const QString& name) {
  if (isRemoteName(name)) return;
  auto gate = std::make_unique<LockFile>(fileOf(name), LockKind::Flock, false,
                                         LockFileWords{QStringLiteral("a abertura do banco de dados para um programa por vez"),
                                                       QStringLiteral("a abertura do banco de dados"),
                                                       QStringLiteral("abrindo o banco de dados"),
                                                       QStringLiteral("abra o banco de dados")});
  OpeningWait wait;
  {
    const std::lock_guard<std::mutex> lock(waitMutex);
    wait = waitFunction;
  }
  QElapsedTimer clock, looked;
  clock.start();
  QString reason, said;
  while (!gate->take()) {
    // No folder, no database: the opening says so. A folder where the file cannot be made (a
    // read-only disk) has no gate: nothing can be written there either.
    if (gate->error()) return;
    const qint64 elapsed = clock.elapsed();
    if (elapsed >= waitLimitMs) throw gateRefusal(name, *gate, elapsed);
    // Who holds it is looked at a few times a second; a change (the holder stopped) is said again.
    if (reason.isEmpty() || looked.elapsed() >= 400) {
      reason = gateWaitReason(*gate);
      looked.start();
    }
    const bool first = std::exchange(said, reason) != reason;
    if (wait) wait(reason, elapsed / 1000, first);
    else if (first) std::fprintf(stderr, "%s\n", qPrintable(openingWaitSentence(reason, elapsed / 1000)));
    ::usleep(kGateStepMs * 1000);
  }
  gate_ = std::move(gate);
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
  QString said;
  while (!stopped.isEmpty()) {
    const qint64 elapsed = clock.elapsed();
    if (elapsed >= waitLimitMs)
      throw Error(QStringLiteral("o banco de dados %1 não foi aberto depois de %2 s de espera: %3 e abra o banco de dados "
                                 "de novo.")
                      .arg(name)
                      .arg(elapsed / 1000)
                      .arg(stoppedHoldersSentence(stopped)));
    const QString reason = stoppedHoldersSentence(stopped) + QStringLiteral(": aguarde…");
    // Said again when it changes (another one stopped, one of them went on).
    const bool first = std::exchange(said, reason) != reason;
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

OpeningGate::~OpeningGate() = default;

}  // namespace fb
