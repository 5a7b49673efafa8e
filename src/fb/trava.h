#pragma once
// The lock files beside a local database (the opening's gate, the creation's lock, the import's
// lock): each reserves something for one program at a time, and no other user may hold it.
//
// A lock file is the user's alone: made 0600 whatever the umask, opened without following a link,
// closed to others when an earlier version left it open to them, refused when another user owns it
// or when it is not a plain file of one name. A lock on it that no process of the user's holds is
// another user's (one who opened the file while it was open to all, and may keep it as long as they
// like, through a child of theirs too): the file is then replaced, at once, by a new one of the
// user's alone (made under another name, locked, and renamed over the old one in one step), and the
// other user keeps a lock on a file that no name leads to any more. Every taker checks, once it has
// the lock, that the name still leads to the file it locked, and takes the name's new file when not.
// A replacement never lets two of the user's programs both hold the lock: a program of the user's
// that still holds the file put aside (it took it a moment before) is waited for, the new file held
// meanwhile, before the lock is said to be taken.

#include <QString>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

#include "fb/error.h"
#include "fb/motor.h"

namespace fb {

// What a lock file reserves, as its messages say it.
struct LockFileWords {
  QString reserves;  // "a criação do banco de dados para um programa por vez"
  QString waiting;   // what its holder keeps waiting: "a criação do banco de dados"
  QString busy;      // what no program may be doing when it is removed: "criando o banco de dados"
  QString again;     // what to do again once mended: "abra o banco de dados"
};

class LockFile {
 public:
  // `writable`: opened for writing too (a record lock, or a text written in it); a flock needs
  // reading only. `kind`: flock's lock or an open file description's record lock (fcntl F_OFD_).
  LockFile(const QString& path, LockKind kind, bool writable, LockFileWords words);
  ~LockFile();  // lets go, without removing the file
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock without waiting: true once held. False while another of the user's programs (or
  // another opening in this one) holds it (holder() says who), or when the file cannot be made
  // because of its folder (error(): ENOENT, the folder is missing; EACCES or EROFS, it cannot be
  // written). Throws Error, in Portuguese, naming the file and what to do, when what stands at its
  // name is not the user's plain file of one name, or it cannot be opened or closed to others.
  bool take();
  // Lets go of the lock; `remove`: removes the file first, while still held, so that a program
  // waiting on it finds, once it has it, that the name no longer leads to it.
  void release(bool remove = false);
  bool held() const { return held_; }
  int error() const { return error_; }
  // The refusal of a file that could not be made (error()), naming its folder.
  Error openError() const;
  int fd() const { return fd_; }
  const QString& path() const { return path_; }
  const LockFileWords& words() const { return words_; }
  // Who holds the lock now; none when nobody does (or it cannot be seen).
  std::optional<LockHolder> holder() const;

 private:
  bool open();
  void drop();
  bool lock(int fd) const;
  bool nameLeadsTo(int fd) const;
  bool replace(const LockHolder& other);

  QString path_;
  LockKind kind_;
  bool writable_;
  LockFileWords words_;
  int fd_ = -1;
  bool held_ = false;
  int error_ = 0;
  // A file put aside by a replacement, which a program of the user's may still hold: waited for,
  // held open meanwhile (O_PATH).
  int putAside_ = -1;
};

// The whole file as one record lock (fcntl, F_OFD_ too) covers it, of the type F_WRLCK, F_RDLCK or
// F_UNLCK.
struct flock wholeFile(short type);

// Why a file cannot be changed by its owner whatever its mode says: its immutable or
// append-only attribute ("ele é imutável (chattr +i)"), and the command that clears it
// (`chattr -i "…"`); both empty when it has neither. `fd`: any descriptor of it, O_PATH too.
struct Attributes {
  QString why, fix;
  bool appendOnly = false;  // +a (new data may be added, nothing changed or removed)
};
Attributes blockingAttributes(int fd, const QString& path);
// The same of what stands at `path` (never through a link at its end). For a folder (`folder`), `why`
// says it of the folder, which then takes no new file: "é imutável (chattr +i): nela nenhum arquivo é
// criado, apagado ou renomeado".
Attributes blockingAttributesOf(const QString& path, bool folder = false);

}  // namespace fb
