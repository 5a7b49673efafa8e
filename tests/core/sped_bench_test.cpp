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

// A file and a folder named on the command line from the current folder are that folder's, as for
// any command-line tool, also once the opening of the database has entered its own folder: for the
// benchmark and for the program the tests start.
TEST(SpedBench, RelativeNamesOnTheCommandLineAreTheCurrentFolders) {
  TempDir pasta;
  TempDir travas;
  QDir(pasta.path()).mkpath("mem");
  pasta.write("mem/e.txt",
              "|0000|LECD|01012021|31122021|EMPRESA|00123456000191|SP|123456789|3550308||0|0|1|0||N|0||0|N|\r\n"
              "|I150|01012021|31012021|\r\n|9999|3|\r\n");
  struct Caso {
    const char* programa;
    QStringList argumentos;
  } casos[] = {
      {SPED_BENCH_PROGRAMA, {"import", "ecd", "--file", "mem/e.txt", "--dir", "D"}},
      {IMPORTA_PROGRAMA, {"D", "ecd", "mem/e.txt"}},  // the folder the benchmark made, and its database
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.programa);
    QProcess p;
    testing_support::TravasProprias(p, travas);
    p.setWorkingDirectory(pasta.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(c.programa), c.argumentos);
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QString::fromUtf8("não pode ser aberto"))) << saida.toStdString();
  }
  EXPECT_TRUE(QFile::exists(pasta.path() + "/D/DADOS/DBMOVRA.GDB"));
}

// How a command ends: a folder where its configuration cannot be written says so, and where (not
// that the password is empty); an import of a long line that ends incomplete fails the command,
// one that ends complete does not.
TEST(SpedBench, AFolderWithoutConfigurationAndAnIncompleteImportFailTheCommand) {
  TempDir pasta;
  TempDir travas;
  struct Caso {
    QStringList argumentos;
    int codigo;
    QString naSaida;
  } casos[] = {
      {{"opendb", "--dir", "/sys/nao-existe/sped"},
       1,
       // The cause that follows is the system's: no permission, or a disk that allows only reading.
       QString::fromUtf8("arquivo de configuração /sys/nao-existe/sped/sped.cfg não pode ser gravado: a pasta "
                         "/sys/nao-existe/sped não existe e não pode ser criada: ")},
      // The line of text is far longer than its column: refused, the import incomplete.
      {{"import", "ecd", "--long-line", "1", "--dir", pasta.path()}, 1, QString::fromUtf8("Importação interrompida")},
      // Text after a DMA record's last field is not stored, and the import is complete.
      {{"import", "dma", "--long-line", "1", "--dir", pasta.path()}, 0, QString::fromUtf8("ok. Arquivo lido.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    QProcess p;
    testing_support::TravasProprias(p, travas);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SPED_BENCH_PROGRAMA), c.argumentos);
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString saida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), c.codigo) << saida.toStdString();
    EXPECT_TRUE(saida.contains(c.naSaida)) << saida.toStdString();
    EXPECT_FALSE(saida.contains(QString::fromUtf8("senha"))) << saida.toStdString();
  }
}

}  // namespace
