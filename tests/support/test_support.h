#pragma once
// What the tests share: temporary folders and fresh databases on the embedded engine.

#include <QString>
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

// Reads a whole file's bytes.
QByteArray readFile(const QString& path);

}  // namespace testing_support
