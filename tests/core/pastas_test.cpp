/*
 * Checks that each folder getter returns a folder beside the program's path, that the folder then
 * exists, and that the current folder moves into it on the first call checked but is left alone on
 * the next; an ordinary file with the Excel folder's name is returned as it is. No test may show a
 * message.
 */
#include "core/pastas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/programa.h"
#include "support/dialogos_gravados.h"
#include "support/test_support.h"

namespace {

// The program placed in a temporary folder; the current folder restored afterwards.
class Pastas : public testing::Test {
 protected:
  void SetUp() override { DefineCaminhoPrograma(dir.file("sped")); }
  // Restores the current folder and clears the program path, so later tests neither run inside the
  // deleted temporary folder nor find their folders under it.
  void TearDown() override {
    QDir::setCurrent(atual);
    DefineCaminhoPrograma("");
  }
  QString atual = QDir::currentPath();
  testing_support::TempDir dir;
  DialogosGravados dialogos;
};

TEST_F(Pastas, CriaNaPrimeiraChamadaEEntraNela) {
  struct Caso {
    QString (*getter)();
    const char* nome;
  } casos[] = {
      {DiretorioTextosCriados, "TextosCriados"}, {DiretorioImportaECD, "DirImportaECD"},
      {DiretorioImportaECF, "DirImportaECF"},     {DiretorioImportaRegs, "ImportaRegs"},
      {DiretorioTmp, "tmp"},                      {DiretorioExportaHtml, "ExportaHtml"},
      {DiretorioExportaTxt, "ExportaTxt"},        {DiretorioExportaExcel, "ExportaEXCEL"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString esperado = dir.path() + "/" + c.nome;
    // Reset before each getter, so the folder entered by the previous case does not count as
    // entered here.
    QDir::setCurrent(atual);
    EXPECT_EQ(c.getter(), esperado);
    EXPECT_TRUE(QFileInfo(esperado).isDir());
    EXPECT_EQ(QDir::currentPath(), QDir(esperado).canonicalPath());
    // Once there, a second call leaves the current folder alone.
    QDir::setCurrent(atual);
    EXPECT_EQ(c.getter(), esperado);
    EXPECT_EQ(QDir::currentPath(), atual);
  }
  EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_F(Pastas, ArquivoComONomeDaPastaDeExcelBasta) {
  QFile arquivo(dir.file("ExportaEXCEL"));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.close();
  EXPECT_EQ(DiretorioExportaExcel(), dir.file("ExportaEXCEL"));
  EXPECT_TRUE(QFileInfo(dir.file("ExportaEXCEL")).isFile());
  EXPECT_EQ(QDir::currentPath(), atual);
  EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

}  // namespace
