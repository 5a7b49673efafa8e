// The benchmark program in a folder of its own: runs at the same time in one folder never share a
// scratch file, and leave none behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "support/test_support.h"

using testing_support::TempDir;

namespace {

TEST(SpedBench, TwoFirstOpeningsAtOnceCreateTheDatabaseOnceAndLeaveNoScratchFile) {
  TempDir pasta;
  TempDir travas;  // one lock manager for both, as for two programs of one machine
  QProcess a, b;
  for (QProcess* p : {&a, &b}) {
    testing_support::TravasProprias(*p, travas);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral(SPED_BENCH_PROGRAMA), {"opendb", "--dir", pasta.path()});
  }
  ASSERT_TRUE(a.waitForFinished(600000) && b.waitForFinished(600000));
  int criaram = 0;
  for (QProcess* p : {&a, &b}) {
    const QString saida = QString::fromUtf8(p->readAll());
    EXPECT_TRUE(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("opendb tables=")) << saida.toStdString();
    if (saida.contains("criado")) ++criaram;
  }
  EXPECT_EQ(criaram, 1);
  EXPECT_TRUE(QFile::exists(pasta.path() + "/DADOS/DBMOVRA.GDB"));
  // Only the program's own files stay: its configuration and its data folder.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"DADOS", "sped.cfg"}));
  EXPECT_EQ(QDir(pasta.path() + "/DADOS").entryList(QDir::Files), QStringList{"DBMOVRA.GDB"});
}

}  // namespace
