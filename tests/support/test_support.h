#pragma once
// What the tests share: temporary folders and fresh databases on the embedded engine.

#include <QProcess>
#include <QString>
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

// Reads a whole file's bytes.
QByteArray readFile(const QString& path);

}  // namespace testing_support

// Test failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
