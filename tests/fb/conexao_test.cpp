// Creating, attaching and dropping databases: names with accents, forced writes, a missing file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fb/database.h"
#include "support/test_support.h"

namespace {

// Runs sql in a transaction of its own and returns the first column of the first row as an
// integer, or -1 when no row comes back.
qint64 valor(fb::Database& db, const QString& sql) {
  fb::Transaction tr(db);
  fb::Statement s(db, tr);
  s.prepare(sql);
  s.open();
  return s.fetch() ? s.value(0).toLongLong() : -1;
}

TEST(Conexao, ADatabaseInAFolderWithAccentsIsCreatedUnderItsOwnNameAndOpened) {
  testing_support::TempDir d;
  const QString pasta = d.path() + QString::fromUtf8("/joão/Área de Trabalho");
  ASSERT_TRUE(QDir().mkpath(pasta));
  const QString arquivo = pasta + QString::fromUtf8("/CÓPIA.GDB");
  {
    fb::Database db;
    // Creates the database with 4096-byte pages and forced writes off, so the check on the next
    // line expects 0.
    db.create(arquivo, "SYSDBA", "x", 4096, fb::ForcedWrites::Off);
    EXPECT_EQ(valor(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 0);
    fb::Transaction tr(db);
    fb::Statement s(db, tr);
    s.prepare("CREATE TABLE T (S VARCHAR(20))");
    s.execute();
    tr.commit();
  }
  // The file bears the name as the folder shows it, not a Windows-1252 spelling of it.
  EXPECT_TRUE(QFile::exists(arquivo));
  // The folder must list exactly one database file, spelled exactly as the accented name that was
  // asked for.
  EXPECT_EQ(QDir(pasta).entryList({"*.GDB"}, QDir::Files), QStringList{QString::fromUtf8("CÓPIA.GDB")});
  fb::Database db;
  // Attaching with ForcedWrites::On turns the flag on, so the check expects 1.
  db.attach(arquivo, "SYSDBA", "x", fb::ForcedWrites::On);
  EXPECT_EQ(db.name(), arquivo);
  EXPECT_EQ(valor(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
  db.detach();
  // Attaching with no forced-writes argument leaves the flag as the last attach set it.
  db.attach(arquivo, "SYSDBA", "x");
  EXPECT_EQ(valor(db, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);  // the switch stays
  db.drop();
  EXPECT_FALSE(db.connected());
  EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(Conexao, AMissingFileIsToldApartFromOtherFailures) {
  testing_support::TempDir d;
  fb::Database db;
  EXPECT_THROW(db.attach(d.file("NADA.GDB"), "SYSDBA", "x"), fb::DatabaseNotFound);
  QFile f(d.file("LIXO.GDB"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 8192 bytes of 'x' make a file that exists but is no database, so attaching it must fail for a
  // reason other than a missing file.
  f.write(QByteArray(8192, 'x'));
  f.close();
  try {
    db.attach(f.fileName(), "SYSDBA", "x");
    FAIL();
  } catch (const fb::DatabaseNotFound&) {
    FAIL() << "a file that is no database is not a missing one";
  } catch (const fb::Error& e) {
    EXPECT_FALSE(e.text().isEmpty());
  }
  EXPECT_FALSE(db.connected());
  // Dropping by name, as a failed creation's leftover is dropped.
  fb::Database novo;
  novo.create(d.file("SOBRA.GDB"), "SYSDBA", "x");
  novo.detach();
  // The static drop works from the file name alone, after the only connection to it has been
  // detached.
  fb::Database::drop(d.file("SOBRA.GDB"), "SYSDBA", "x");
  EXPECT_FALSE(QFile::exists(d.file("SOBRA.GDB")));
}

}  // namespace
