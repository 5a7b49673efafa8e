#pragma once
// What stands around the opening of a local database: the folders it lies in, which no other user
// may be able to change, and the gate that lets one program at a time attach to it.
//
// A database's path is resolved through its links once, at the start of every opening, creation
// and drop, and only the resolved path is used after (the folders' check, the gate, the lock
// folder, the engine, the import lock): so one database has one gate and one lock folder by
// whatever path it is reached, and nobody can re-point a link between the check and the use.
//
// Processes of the machine share a database through the engine's lock table, which lies in a lock
// folder. Two programs that attach at one moment through two lock tables (another FIREBIRD_LOCK,
// a table renamed or moved) would each believe itself alone with the database, so every program
// checks, before it attaches and once attached, who else holds it. Between those two checks it
// holds the gate: an advisory lock (flock) on a lock file of the user's alone in the database's
// folder (kGateFileName; see LockFile), which the system lets go when the process dies, whatever
// ends it. So two programs never attach to one database at the same moment, whatever their lock
// folders: the second one attaches only once the first has attached and can be seen. No other
// user can hold it: they cannot open the file, and a lock they took through it while an earlier
// version left it open is left to them on a file put aside.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

#include "fb/motor.h"

namespace fb {

class LockFile;

// The gate's lock file in the folder of the databases.
inline constexpr const char* kGateFileName = "trava-de-abertura";

// What a resolution does with a folder above the database's file that it finds missing in a
// folder where other users can add names (a sticky folder that they can write, as /tmp): one of
// them could make it a moment later, a link to a folder of theirs, and the program would follow it
// by its path. (The file's own folder is never such a folder: see resolveDatabasePath.)
enum class MissingName {
  // An opening or a drop: the database is said not to exist (DatabaseNotFound); nothing is made.
  Refused,
  // A creation by the engine, which makes the file but no folder: refused as a creation (Error).
  FileMade,
  // The program's opening or creation: a missing folder is made here, by the program, in a way
  // that never follows what stands there, and looked at again (this user's, a folder); the file
  // is left to the creation.
  FoldersMade,
};

// The path of the local database `name` with every symbolic link on it followed, as the system
// follows them now (relative to the working folder; a file or folders not made yet kept as named,
// below the nearest one that exists). A server's name is returned as it is. The path is walked
// one name at a time through the folders themselves (each held open as it was found), and a link
// is read through what was looked at: nothing is looked up again by its path between a check and
// its use. Throws Error, in Portuguese, naming it, when a link on the path belongs to another
// user than this program's or root (who could re-point it at any moment), when a folder that
// holds a link it follows, or in which a name is missing, can be changed by another user (see
// refuseFolderOthersCanWrite), when a folder is missing where another user could make it (see
// MissingName), when other users can add names to the folder that holds the database's file (or
// where it would be made), sticky bit or not, when that file belongs to another user than this
// program's (root or not: judged by what the walk found, not looked up again), or when it has more
// than one name (hard links): a program that opened it by another name would meet other programs
// through another folder, another gate and another lock table. Sticky folders above the file's
// own (a program folder under /tmp) are fine.
QString resolveDatabasePath(const QString& name, MissingName missing = MissingName::Refused);

// An entry of a POSIX ACL that gives another user than this program's, or root, access to a file
// or folder: a named user, or a named group with such a user among its members (or whose own group
// it is), with what it gives once the ACL's mask is applied, as the kernel applies it.
struct AclGrant {
  QString who;   // as setfacl names it: "u:outro", "g:equipe"
  QString text;  // the entry as getfacl shows it: "u:outro:rwx", with what the mask leaves when less
};
// The grants of the access ACL (or, `defaults`, the default ACL, which what is made in a folder
// inherits) of what the descriptor `fd` holds (any kind, O_PATH too: read through /proc/self/fd,
// never by its path) that give another user write (`writeOnly`) or any access. The entries for the
// file's owner, its group and others are what the mode's bits show, judged as those. Empty when
// there is none, or the file system keeps no ACLs.
QList<AclGrant> aclGrantsToOthers(int fd, bool defaults, bool writeOnly);
// The grants as a message lists them ("u:outro:rwx, g:equipe:rwx"), and as setfacl -x takes them.
QString aclGrantsText(const QList<AclGrant>& grants);
QString aclGrantsSpec(const QList<AclGrant>& grants);

// Whether a group has members other than this program's user and root: as listed in the group, or
// users whose own group it is. A group of the user alone (a user private group) has none.
bool groupHasOthers(gid_t gid);

// The database's files (the database, its import lock and creation lock, the lock folder's files)
// give no access to another user, nor to a group with another member, by their mode's bits or by
// an ACL: whoever could read one would see what is imported, whoever could write one could change
// it, and whoever could open a lock file could take its lock and keep the program waiting.
//
// How the file that `fd` holds (any kind, O_PATH too; `st`, what it is) gives users other than its
// owner access, as a message says it ("qualquer usuário pode lê-lo; a ACL dele dá acesso a outros
// usuários: u:outro:r--"); empty when it gives none. `byAcl` is set when an ACL entry is among them.
QString accessOfOthers(int fd, const struct stat& st, bool* byAcl = nullptr);
// The file's permissions as a message shows them: "permissões 644, do usuário ana, grupo equipe".
QString modeText(const struct stat& st);
// Leaves what `fd` holds (any kind, O_PATH too: through /proc/self/fd, never by its path) to its
// owner alone: its access ACL goes (and its default one, `defaultsToo`) and its mode becomes `mode`.
// False, with errno set, when the system refuses any of it.
bool leaveToOwner(int fd, mode_t mode, bool defaultsToo = false);
// Leaves a file of the user's own that gives others access (see accessOfOthers; `always`: whatever it
// gives, a file just made) to the user alone, through `fd`, and checks that it now gives none (a file
// system that keeps no modes, as FAT's, lets chmod succeed and change nothing). Returns what it gave
// before ("permissões 644, do usuário ana, grupo ana: qualquer usuário pode lê-lo"), empty when it
// gave nothing; throws Error, made by `refusal` from that text, the system's reason and the command
// that closes it ("chmod 600 \"…\""), when it cannot be closed.
QString closeFileToOthers(int fd, const QString& path,
                          const std::function<Error(const QString& was, const QString& why, const QString& fix)>& refusal,
                          bool always = false);

// The same for one of the database's lock files (`path`, held by `fd`, of the user's own): `reserves`
// says what it keeps for one program at a time ("a criação do banco de dados para um programa por
// vez"), `waiting` what another user who locked it would keep waiting, `again` what to do again once
// it is closed ("abra o banco de dados"). Closed without a word; refused (Error) when it cannot be.
void closeLockFileToOthers(int fd, const QString& path, const QString& reserves, const QString& waiting,
                           const QString& again);

// Before the local database `resolved` (a resolved path, by the name `name`) is attached, or once
// the engine has made it (`made`): its file, the user's own, when it gives others access, is left to
// the user alone (through a descriptor of it) and the sentence that tells the user so is returned;
// empty when nothing was done. Throws Error when it cannot be closed: naming the chmod to run, or
// (`made`) saying that the file system keeps no permissions. Nothing for a server's database.
QString closeDatabaseFile(const QString& name, const QString& resolved, bool made = false);

// The command that puts a copy of the file `path` in its place, its times kept, with the mode it has (the
// user's alone): whoever holds the old file (by another name, or through a descriptor opened while it
// was open to them) keeps it, and no name leads to it any more.
QString copyInPlaceCommand(const QString& path);

// Makes the folder `path` and the folders above it that are missing, as QDir::mkpath does, but with
// modes of the program's own, whatever the umask: the last one `mode` (a data folder, 0700: one
// user's), those above 0755. None gives another user write access, so the program never refuses a
// folder it has just made (umask 0, or 002 with a group shared with other users, would have made
// them 0777 or 0775). True when the folder is there.
bool makeFolders(const QString& path, mode_t mode = 0700);

// Refuses, before anything is opened or made in it, a database whose folder (or a folder above
// it, up to the root) another user than this program's, or root, can write or hand over: a
// folder that others or a group of other users can write without the sticky bit, or that another
// user owns. Such a user could swap the lock folder or a file of the database for a link while the
// program works and have it (or the engine, as root) write over another's files. `resolved` is the
// path resolveDatabasePath gave for `databaseName`: the folders of both are judged, as they are
// now. Throws Error, in Portuguese, naming the folder, its permissions and owner and what to do
// (on the folder itself: for one reached through a link, the folder the link leads to, since
// chown and chmod follow the link).
// A folder not made yet is judged by the nearest one that exists. Nothing for a database on a
// server.
void refuseFolderOthersCanWrite(const QString& databaseName, const QString& resolved);

// Called again and again (about twenty times a second) while an opening waits for the gate, with
// what it waits for ("outro programa está abrindo o banco de dados: aguarde…") and the whole
// seconds waited, shown after it as "(3 s)", and whether this is the first call with that reason
// (the wait's first, or the reason changed: the program that holds it stopped). It may throw to
// give the wait up (a signal came, the user cancelled): nothing was opened. Without one, each reason
// goes once to the standard error.
using OpeningWait = std::function<void(const QString& reason, qint64 seconds, bool first)>;
// The sentence of a wait as a line says it: "… aguarde… (3 s)".
QString openingWaitSentence(const QString& reason, qint64 seconds);
// Sets the function for the openings that follow; returns the one it replaces.
OpeningWait setOpeningWait(OpeningWait wait);
// How long an opening waits for the gate before it refuses, naming the program that holds it (ms).
void setOpeningWaitLimit(int ms);
int openingWaitLimit();

// A program that has the database open and is stopped (Ctrl-Z, SIGSTOP, a debugger) holds what the
// engine gives every other process first: no other process attaches, and an import waits inside the
// engine for it. The sentence that names the stopped ones and says what to do, for a wait:
// "outro programa que tem o banco de dados aberto está parado (isql-fb, processo 4242): …".
QString stoppedHoldersSentence(const QList<OtherHolder>& stopped);
// Before the local database `resolved` is attached (by the name `name`): while another program that
// has it open is stopped, waits as the gate does (see OpeningWait: the sentence above, the seconds),
// up to the limit, and then refuses (Error) naming it.
void waitWhileHolderStopped(const QString& name, const QString& resolved);

// The gate of the local database `name` (a resolved path), taken for the object's life: waits
// while another program of the user's holds it (see OpeningWait: a holder stopped is named, with how
// it goes on), up to the limit, and then refuses (Error) naming that program and whether it is
// stopped. A lock that no process of the user's holds is another user's: its file is replaced at once
// (see LockFile), and only a file that cannot be replaced is waited for, saying whose it is. Nothing
// is taken for a database on a server, one whose folder does not exist, or one in a folder where
// the file cannot be made (a read-only disk). The file stays in the folder.
class OpeningGate {
 public:
  explicit OpeningGate(const QString& name);
  ~OpeningGate();
  OpeningGate(const OpeningGate&) = delete;
  OpeningGate& operator=(const OpeningGate&) = delete;

  // What is locked: the gate's file in the folder of the database.
  static QString fileOf(const QString& name);

 private:
  std::unique_ptr<LockFile> gate_;
};

}  // namespace fb
