#pragma once
// What the tests share: temporary folders and fresh databases on the embedded engine.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>
#include <QTemporaryDir>
#include <memory>
#include <sys/types.h>

#include "fb/database.h"

namespace testing_support {

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // Writes the bytes to a file of the folder (replacing it) and returns its path.
  QString write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// A new, empty database file in a temporary folder, attached, with a transaction.
struct FreshDatabase {
  TempDir dir;
  fb::Database db;
  fb::Transaction tr{db};
  FreshDatabase();
  void exec(const QString& sql);  // runs and commits retaining
};

// A program the tests start keeps the engine's lock files in the given folder of its own: one
// killed while it holds the engine's shared locks would otherwise leave every other process of the
// machine that uses the embedded engine waiting on them.
void TravasProprias(QProcess& processo, const TempDir& travas);

// Gives a file or folder an ACL, as setfacl -m would (`padrao`: its default ACL, as setfacl -d -m):
// the entries of its owner, group and others from its mode, the named ones given ("u:4242:rwx",
// "g:4243:r-x", by number) and the mask, given ("m::r-x") or the union of the group's and the named
// ones. False when it cannot (the file system keeps no ACLs).
bool PoeAcl(const QString& caminho, const QStringList& nomeadas, bool padrao = false);
// Whether a file or folder has an ACL (access, or default) beyond its mode's bits.
bool TemAcl(const QString& caminho, bool padrao = false);

// Reads a whole file's bytes.
QByteArray readFile(const QString& path);

// A group with a member other than the user `alem` (this one when not given) and root: the own
// group of another user of the system; 0 when there is none.
gid_t GrupoComOutros(uid_t alem = uid_t(-1));

// Another process that holds a lock on a file (or folder) as another program could: started for the
// test, it opens the file (read-only, as whoever could read it), becomes the user `usuario` when one
// is given (root only: a bare number will do), takes the lock (shared) and, when `parado`, stops as
// Ctrl-Z would stop it. `orfao`: the process that took it forks and ends, its child keeping the lock
// (the kernel's list of locks still names the one that ended). It is killed when the object goes,
// and ends with the test process however that ends (an abort, an exception, a kill at a timeout),
// holding none of its output.
class TravaDeOutroProcesso;
// Kills every such process still living: the tests' entry calls it when the test process ends by
// an abort or an uncaught exception (a stopped one cannot read that the test ended).
void EncerraProcessosDosTestes();

class TravaDeOutroProcesso {
 public:
  enum class Tipo { Flock, Registro, DescricaoAberta };  // flock; fcntl's (lockf's); fcntl's F_OFD_
  TravaDeOutroProcesso(const QString& arquivo, Tipo tipo, uid_t usuario = uid_t(-1), bool parado = false,
                       bool orfao = false);
  ~TravaDeOutroProcesso();
  TravaDeOutroProcesso(const TravaDeOutroProcesso&) = delete;
  TravaDeOutroProcesso& operator=(const TravaDeOutroProcesso&) = delete;
  // Its process, once it holds the lock (the child, when orphaned); -1 when it could not take it.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool filho_ = true;  // a child of this process (an orphan's child is not)
};

// The gate of a database (a resolved path) taken as another program of the user's takes it, for
// the object's life: an opening of its own of the gate's file.
struct PortaoTomado {
  int fd = -1;
  explicit PortaoTomado(const QString& banco);
  ~PortaoTomado();
  PortaoTomado(const PortaoTomado&) = delete;
  PortaoTomado& operator=(const PortaoTomado&) = delete;
};

}  // namespace testing_support

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
