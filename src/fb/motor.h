#pragma once
// The embedded engine's own folders: the one it runs from (its configuration, plugins and
// modules) and the lock folder through which the processes that open one database coordinate.
//
// In the mode in which processes share a database, each process's engine keeps the database's
// lock table (its shared memory) in the lock folder. Processes that open one database must use one
// lock folder: two with different folders each believe they are alone and their caches corrupt it.
// The engine's default lock folder belongs to its system account, where a plain user cannot write,
// so the program chooses one of its own in the folder of the databases it shares (the program's
// data folder, beside the database): every copy of the program, its benchmark and the engine's tools
// started with it on that folder meet there, whoever started them. The folder is the user's alone
// (made 0700, and refused when another user owns it or can enter it), so nobody else can make it
// first or swap it. FIREBIRD_LOCK from the environment, when set, is kept, as FIREBIRD is.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

#include "fb/error.h"

namespace fb {

// The name of the lock folder in the folder of the databases.
inline constexpr const char* kLockFolderName = "travas-firebird";

// The whole of a file the system writes as it is read (one under /proc), read with the system's own
// calls: the threads that watch the program (core/sinais.cpp) read these before the application
// object exists, when a Qt object (a QFile) made by any thread but the main one would make that
// thread Qt's main thread, and the windows made later would never get their events. nullopt when
// it cannot be opened.
std::optional<QByteArray> readSystemFile(const QByteArray& path);

// The name of a user of the system (its number when it has none), as messages name it.
QString userName(uid_t uid);
// How a message names a running process: "sped-importa, processo 4242"; a control character in its
// name (a line break) is shown by its code ("[LF]", "[código 9]"), so that the message stays one line.
QString processName(qint64 pid);
// Whether a process is stopped (Ctrl-Z in a terminal, SIGSTOP, a debugger).
bool processStopped(qint64 pid);

// Another process that has the local database open through an engine, as this user can see it (its
// own processes, every one for root).
struct OtherHolder {
  qint64 pid = 0;
  bool stopped = false;
};
// The processes other than this one that have the local database `resolved` (a resolved path) open
// through an engine (they hold its file, by its device and inode, and map a lock table of the engine).
QList<OtherHolder> otherHoldersOf(const QString& resolved);
// How a message names them: "isql-fb, processo 4242" (", parado" after a stopped one when asked),
// joined by "e".
QString holdersText(const QList<OtherHolder>& holders, bool sayStopped = true);
// What the user can do about the stopped ones: "Deixe-o continuar (fg no terminal dele, ou kill -CONT
// 4242) ou feche-o"; empty when none is stopped.
QString stoppedAdvice(const QList<OtherHolder>& holders);
// What a wait or a refusal says of one stopped program, after its name: "está parado (por Ctrl-Z num
// terminal, ou por um depurador): deixe-o continuar (fg no terminal dele, ou kill -CONT 4242) ou
// feche-o".
QString stoppedSentence(qint64 pid);

// A process that holds a lock on a file, as the kernel shows it.
struct LockHolder {
  qint64 pid = 0;          // 0: not known (a lock of a process that this user cannot inspect)
  bool otherUser = false;  // a process of another user than this program's (always so when pid is 0)
  bool stopped = false;
};
// The kinds of lock a file may hold: flock's, and the record locks of fcntl and lockf (a process's,
// or an open file description's, which the kernel lists without its process).
enum class LockKind { Flock, Record };
// The holder of a lock of that kind on the file `st` (its device and inode); none when no lock is
// held. It is told by the descriptors that carry the lock (a process's fdinfo lists them), among the
// processes this user may inspect (its own, every one for root): a lock that none of the user's
// processes holds is another user's (otherUser), whatever process the kernel's list names (the one
// that took it, which may have ended while a child of it keeps it). Such a holder's process is
// known when root looks, or when the list names a running process of another user; else pid is 0.
std::optional<LockHolder> lockHolderOf(const struct stat& st, LockKind kind);
// Whether the process holds a lock of that kind on the file `st` (through any of its descriptors).
bool holdsLock(qint64 pid, const struct stat& st, LockKind kind);
bool holdsRecordLock(qint64 pid, const struct stat& st);
// How a message names a holder of another user: "o processo 4242 (python3), do usuário nobody", or,
// when the system does not say which, "um programa de outro usuário (só o root pode ver qual)".
QString otherUsersHolderText(const LockHolder& holder);
// What the user can do about a holder that is not one of the program's: "peça ao usuário nobody
// que o feche (kill 4242, como esse usuário ou o root)", "feche-o (kill 4242)" for one of the user's
// own, or, when the system does not say which, "peça ao root que o encontre (lslocks) e o feche".
QString holderAdvice(const LockHolder& holder);

// The engine folder beside the running program (`firebird/`, made by the build), when it is there.
QByteArray programEngineRoot();
// Points FIREBIRD at the program's engine folder unless the environment sets it; must run before
// the client reads its configuration, that is before its first call.
void configureEngine();
// Leaves the process's umask closing write to the group and to others (adds 022 to it), so that
// nothing the program makes (its folders, the files it writes, what the engine makes) gives another
// user write access, whatever umask it was started with (0, or 002 with a group shared with other
// users). Run by configureEngine.
void closeUmaskToOthers();
// Makes the process's character type a UTF-8 one when it is not (the POSIX locale, a Latin-1
// one), so that the engine opens a path by the very bytes the program names it by. Run by
// configureEngine; nothing when no UTF-8 locale exists.
void useUtf8FileNames();

// The database that this process shares with others (the program's own, in its data folder, as
// the program names it). The lock folder goes beside the file its opening resolves it to (see
// useLockFolderOf); when another local database is opened first (a scratch database), beside the
// file its path leads to at that moment.
void setSharedDatabase(const QString& path);
// The lock folder that the local database at `resolved` (a resolved path) needs: the one beside
// its file, where every program that opens it meets.
QString lockFolderOf(const QString& resolved);
// At the opening of the shared database `name`, resolved by that opening to `resolved`: chooses its
// lock folder (lockFolderOf) when the process has none yet, and refuses the opening when the
// process's engine already works through another (chosen at its first connection: the engine takes
// one lock folder per process), since through that one it would meet the other programs of the
// database through another lock table. Throws Error, in Portuguese, naming both folders. Nothing
// when the lock folder comes from FIREBIRD_LOCK.
void useLockFolderOf(const QString& name, const QString& resolved);
// The lock folder of this process's engine: FIREBIRD_LOCK from the environment, or the one chosen
// at the first local connection; empty before that.
QString lockFolder();
// Whether a database name reaches a server ("host:path", "host/port:path") rather than a file.
bool isRemoteName(const QString& name);

// Makes the lock folder ready before a connection to the local database `resolved` (a resolved
// path; nothing for a server's database): chooses it at the first one when no opening of the
// shared database chose it (see setSharedDatabase), makes it when missing and checks that it is
// the user's alone. Throws Error, in Portuguese, when it cannot be used. Returns false, having
// done nothing, when the database's folder does not exist (so neither can the database).
bool prepareLockFolder(const QString& resolved);

// Once the engine has attached (and made its files in the lock folder, open to their group): leaves
// every file of the program's lock folder that the user's programs made to its owner alone. Nothing
// for a lock folder from FIREBIRD_LOCK, which may be the engine's own, shared with its group.
void closeLockFolderFiles();

// Checks again, once this process has attached to the local database `name`, that no other process
// it can see works on it through another lock table (one that attached meanwhile without the
// opening's gate, a tool of the engine, is seen only now). Throws Error at once, naming that
// process, when one does; the caller then lets the attachment go before anything goes through it.
void confirmLockTable(const QString& name);

// An engine failure caused by its lock folder (no permission in it, cannot make it) told in
// Portuguese, with what the user can do, before the engine's text; any other failure unchanged.
Error explainLockFailure(const Error& e);

}  // namespace fb
