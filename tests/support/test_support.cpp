#include "support/test_support.h"

#include <QFile>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  if (!dir_.isValid()) throw std::runtime_error("temporary folder");
}

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
  QFile f(file(name));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw std::runtime_error("writing a test file");
  return f.fileName();
}

FreshDatabase::FreshDatabase() {
  db.create(dir.file("TESTE.GDB"), "SYSDBA", "masterkey");
  tr.start();
}

void FreshDatabase::exec(const QString& sql) {
  fb::Statement s(db, tr);
  s.prepare(sql);
  s.execute();
  tr.commitRetaining();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TravasProprias(QProcess& processo, const TempDir& travas) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
  processo.setProcessEnvironment(ambiente);
}

}  // namespace testing_support
