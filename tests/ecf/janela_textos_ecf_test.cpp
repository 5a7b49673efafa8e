// The source-text pages of the ECF window as a developer walks them: texts from the catalogue,
// edited by hand and saved as thirteen files, texts from the field-definition CSV (and the message
// when it is missing), and the register-opening texts of the first ten or of every register table.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "core/pastas.h"
#include "ecf/textosecf.h"
#include "ecf/tfrspedecf.h"
#include "support/janela_teste.h"

namespace {

struct Textos : JanelaDeTeste<TFrSpedEcf> {
  QString pagina() { return w->PageControl1->currentWidget()->objectName(); }
  QString subPagina() { return achar<QStackedWidget>("PageControlTab2_7")->currentWidget()->objectName(); }
  QStringList memo(const char* nome) {
    const QString t = achar<QPlainTextEdit>(nome)->toPlainText();
    return t.isEmpty() ? QStringList() : t.split('\n');
  }
};

TEST(JanelaTextosEcf, CatalogueTextsMadeEditedAndSaved) {
  Textos j;
  j.clica("Button1");  // the catalogue's page
  j.clica("Button34");  // "TEXTOS"
  EXPECT_EQ(j.pagina(), "TabSheet2_7");
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_1");
  EXPECT_EQ(j.achar<QLineEdit>("Edit34")->text(), "ECF_REG");
  j.clica("Button35");  // "Elaborar Textos"
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_2");
  const qint64 registros = j.b.conta(
      "SELECT COUNT(*) FROM ECF_0108_LAYTABS T JOIN ECF_0105_LAYBLOCOS B ON B.CODIGO = T.CODBLOCO "
      "JOIN ECF_0101_VERSAO V ON V.CODIGO = B.CODVERSAO");
  ASSERT_GT(registros, 0);
  EXPECT_EQ(j.memo("Memo7cpp").size(), registros);
  EXPECT_TRUE(j.memo("Memo8cpp").contains("    TabEsperadas->Add( \"ECF_REG_0000\" );"));

  // What is saved is what the memos hold, edits included.
  j.achar<QPlainTextEdit>("Memo1h")->setPlainText("// à mão");
  j.clica("Button37");  // "Salvar Textos"
  const QString pasta = j.b.dir.path() + "/TextosCriados";
  EXPECT_EQ(j.ultimaMensagem(), "ok. Textos salvos em " + pasta);
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 13);
  EXPECT_EQ(testing_support::readFile(pasta + "/TextoCriado09.txt"), "// \xE0 m\xE3o\r\n");
  EXPECT_EQ(QString::fromLatin1(testing_support::readFile(pasta + "/TextoCriado07.txt")).count("\r\n"), registros);

  // The CSV's texts: a message while the file is missing, then its texts on their page.
  j.clica("BitBtn17");
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_1");
  j.clica("Button38");
  EXPECT_EQ(j.ultimaMensagem(), "arquivo \n" + ArquivoCamposEcfCsv() + "\nnão encontrado");
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_1");
  QFile csv(ArquivoCamposEcfCsv());
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("M300;REG;C;4;-;SIM\r\n0;VALOR;N;19;2;\r\n");
  csv.close();
  j.clica("Button38");
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_3");
  EXPECT_EQ(j.memo("Memo3"), QStringList{"    void CriaTabelaECF_REG_M300( int ix );"});
  EXPECT_TRUE(j.memo("Memo2").contains("        sq->SQL->Add( \"VALOR    DECIMAL( 18, 2 ),\" );"));
  EXPECT_EQ(j.memo("Memo5"), QStringList{"    void __fastcall ImportaECF_REG_M300( void );"});
  j.clica("BitBtn19");
  EXPECT_EQ(j.subPagina(), "TabSheet2_7_1");
  // Back to the versions page of the catalogue, without Qt's complaint of a page asked of the
  // wrong page control.
  static QStringList avisos;
  avisos.clear();
  const QtMessageHandler antes = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    avisos << m;
  });
  j.clica("BitBtn18");
  qInstallMessageHandler(antes);
  EXPECT_EQ(j.pagina(), "TabSheet2");
  EXPECT_EQ(j.achar<QStackedWidget>("PageControlTab2")->currentWidget()->objectName(), "TabSheet2_1");
  EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join('\n').toStdString();
}

TEST(JanelaTextosEcf, RegisterOpeningTextsOfTheFirstTenOrOfEveryTable) {
  Textos j;
  j.clica("Button33");  // "IMPORTA ECF"
  j.clica("Button40");
  EXPECT_EQ(j.pagina(), "TabSheet6");
  EXPECT_EQ(j.achar<QListWidget>("ListBox2")->count(), 159);
  j.clica("Button39");  // "Abre em dmdb"
  EXPECT_EQ(j.memo("Memo6").size(), 10 * 32);
  j.digita("Edit36", "todas");
  j.clica("Button41");  // "Abre em TFrSpedEcf"
  const QStringList m = j.memo("Memo6");
  EXPECT_EQ(m.size(), 159 * 8 + 3 + 159);
  EXPECT_EQ(m.last(), "    void __fastcall AbreRegistros_Y600( AnsiString ordem )");
  j.clica("TabSheet6Retornar");
  EXPECT_EQ(j.pagina(), "TabSheet5");
}

}  // namespace
