#pragma once
// What the tests share: temporary folders and fresh databases on the embedded engine.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>
#include <QTemporaryDir>
#include <memory>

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

}  // namespace testing_support

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
