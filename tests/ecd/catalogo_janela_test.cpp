// The catalogue pages of the ECD window driven offscreen by the object names of their controls:
// the walk down and back, the edit panels, a loader, the table text and the table browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "core/dmdbmovra.h"
#include "ecd/tfrspedecd.h"
#include "ecd/janela_ecd.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

TEST(CatalogoEcdJanela, WalksDownToTheFieldsWithTheirHeadersAndBack) {
  JanelaEcd j;
  j.clica("ButtonLayouts");
  EXPECT_EQ(j.pagina(), "TabSheet2");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_1");
  ASSERT_EQ(j.linhas("DBGrid1"), 1);

  j.duploClique("DBGrid1", 0);
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_2");
  ASSERT_EQ(j.linhas("DBGrid2"), 5);
  EXPECT_EQ(j.texto("Label16"), "1");
  EXPECT_EQ(j.texto("Label17"), "Versao Inicial da ECD");
  EXPECT_EQ(j.texto("Label18"), "Data Início: 01/01/2000");
  EXPECT_EQ(j.texto("Label19"), "Data Fim: ");

  j.duploClique("DBGrid2", 1);  // block I
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_3");
  EXPECT_EQ(j.texto("Label24"), "Versao Inicial da ECD");
  EXPECT_EQ(j.texto("Label27"), "CÓDIGO: 2");
  EXPECT_EQ(j.texto("Label28"), "BLOCO: I");
  ASSERT_GT(j.linhas("DBGrid3"), 0);
  EXPECT_TRUE(j.celula("DBGrid3", 0, "TEXTO_REG").startsWith('I'));

  j.duploClique("DBGrid3", 0);
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");
  EXPECT_EQ(j.linhas("DBGrid4"), 0);
  EXPECT_EQ(j.texto("Label37"), "BLOCO: I");
  EXPECT_EQ(j.texto("Label40"), "CÓDIGO: " + j.celula("DBGrid3", 0, "CODIGO"));
  EXPECT_EQ(j.texto("Label41"), "NOME: registroI001");
  EXPECT_EQ(j.consultasEmUso(), 4);

  // Back up one level and down another block: the lower pages follow the new row.
  j.clica("BitBtn10");
  j.clica("BitBtn3");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_2");
  EXPECT_EQ(j.consultasEmUso(), 2);
  j.duploClique("DBGrid2", 2);  // block J
  EXPECT_EQ(j.texto("Label28"), "BLOCO: J");
  EXPECT_TRUE(j.celula("DBGrid3", 0, "TEXTO_REG").startsWith('J'));
  j.clica("BitBtn3");
  j.clica("BitBtn2");
  j.clica("BitBtn1");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

TEST(CatalogoEcdJanela, EditPanelsActOnTheRowTheyLoaded) {
  JanelaEcd j;
  j.clica("ButtonLayouts");
  j.duploClique("DBGrid1", 0);
  j.duploClique("DBGrid2", 0);
  j.duploClique("DBGrid3", 0);
  const QString registro = j.celula("DBGrid3", 0, "CODIGO");

  // "&Altera" on the empty fields grid.
  j.clica("Button19");
  EXPECT_EQ(j.b.dialogos.mensagens.value(0), "tabela vazia ou nenhum registro selecionado");
  EXPECT_FALSE(j.achar<QGroupBox>("GroupBox9")->isVisibleTo(j.w));

  for (const char* nome : {"PRIMEIRO", "SEGUNDO"}) {
    j.clica("Button18");
    ASSERT_TRUE(j.achar<QGroupBox>("GroupBox9")->isVisibleTo(j.w));
    EXPECT_EQ(j.achar<QLineEdit>("Edit20")->text(), registro);
    EXPECT_FALSE(j.achar<QLineEdit>("Edit20")->isEnabled());
    j.digita("Edit21", nome);
    for (const char* e : {"Edit22", "Edit23"}) j.digita(e, nome[0] == 'P' ? "1" : "2");
    j.digita("Edit24", "0");
    j.digita("Edit25", "10");
    j.digita("Edit26", "0");
    j.clica("BitBtn11");
  }
  EXPECT_EQ(j.b.dialogos.perguntas.value(0), "você está propondo uma ADICIONA DADOS. Confirma esta operação?");
  EXPECT_FALSE(j.achar<QGroupBox>("GroupBox9")->isVisibleTo(j.w));
  ASSERT_EQ(j.linhas("DBGrid4"), 2);

  // Change loaded from the first row, confirmed while the grid shows the second.
  j.marca("DBGrid4", 0);
  j.clica("Button19");
  EXPECT_EQ(j.achar<QLineEdit>("Edit21")->text(), "PRIMEIRO");
  EXPECT_EQ(j.achar<QPushButton>("BitBtn11")->text(), "ALTERA");
  j.marca("DBGrid4", 1);
  j.digita("Edit21", "ALTERADO");
  j.clica("BitBtn11");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS WHERE NOME IN ('ALTERADO', 'SEGUNDO') AND ORDEM IN (1, 2)"), 2);
  EXPECT_EQ(j.b.conta("SELECT ORDEM FROM ECD_0112_LAYCPOS WHERE NOME = 'ALTERADO'"), 1);

  // Delete loaded from the second row, confirmed while the grid shows the first.
  j.marca("DBGrid4", 1);
  j.clica("Button20");
  j.marca("DBGrid4", 0);
  j.clica("BitBtn11");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS"), 1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS WHERE NOME = 'ALTERADO'"), 1);

  // "&Ver": read-only, no confirm button; "No" to the question closes the panel, sending nothing.
  j.clica("Button21");
  EXPECT_TRUE(j.achar<QLineEdit>("Edit21")->isReadOnly());
  EXPECT_FALSE(j.achar<QPushButton>("BitBtn11")->isVisibleTo(j.w));
  EXPECT_EQ(j.texto("Label39x"), "CONSULTA DADOS");
  j.clica("BitBtn12");
  EXPECT_FALSE(j.achar<QGroupBox>("GroupBox9")->isVisibleTo(j.w));
  j.clica("Button20");
  j.b.dialogos.respostas = {false};
  j.clica("BitBtn11");
  EXPECT_FALSE(j.achar<QGroupBox>("GroupBox9")->isVisibleTo(j.w));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS"), 1);

  // The CREATE TABLE text of the register, and back to the fields.
  j.clica("Button24");
  EXPECT_EQ(j.pagina(), "TabSheet3");
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo1")->toPlainText(), "CREATE TABLE ECD_registro0000\n(\nALTERADO VARCHAR( 10 )\n)");
  j.clica("BitBtn14");
  EXPECT_EQ(j.pagina(), "TabSheet2");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");

  // A version without its description is asked for it: the panel stays open with what was
  // typed, nothing is sent, the grid is as it was.
  j.clica("BitBtn10");
  j.clica("BitBtn3");
  j.clica("BitBtn2");
  j.clica("Button3");
  j.digita("Edit3", "01/01/2020");
  j.clica("BitBtn4");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Informe DESCRIÇÃO: o campo é obrigatório. Nada foi gravado."));
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());
  EXPECT_TRUE(j.achar<QGroupBox>("GroupBox1")->isVisibleTo(j.w));
  EXPECT_EQ(j.linhas("DBGrid1"), 1);
  j.digita("Edit2", "Nova versão");
  j.clica("BitBtn4");
  EXPECT_EQ(j.linhas("DBGrid1"), 2);
}

TEST(CatalogoEcdJanela, EscClosesTheOpenPanelBeforeLeavingThePage) {
  JanelaEcd j;
  j.w->show();
  j.w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(j.w));
  j.clica("ButtonLayouts");
  j.clica("Button6");  // "&Ver" of the one version
  ASSERT_TRUE(j.achar<QGroupBox>("GroupBox1")->isVisible());
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_FALSE(j.achar<QGroupBox>("GroupBox1")->isVisible());
  EXPECT_EQ(j.pagina(), "TabSheet2");
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");
}

TEST(CatalogoEcdJanela, RegistersLoaderFillsTheGridOfTheBlock) {
  JanelaEcd j;
  j.clica("ButtonLayouts");
  j.duploClique("DBGrid1", 0);
  j.duploClique("DBGrid2", 1);
  const int antes = j.linhas("DBGrid3");
  j.b.dialogos.arquivos = {QStringLiteral(TEST_DATA_DIR "/ecd/tabelas_layout.csv")};
  j.clica("Button12");
  EXPECT_EQ(j.linhas("DBGrid3"), antes + 2);
  j.clica("Button12");  // cancelled file dialog
  EXPECT_EQ(j.b.dialogos.perguntas.size(), 2);
}

TEST(CatalogoEcdJanela, TableBrowserListsEcdTablesAndSortsByTheClickedTitle) {
  JanelaEcd j;
  j.clica("ButtonTabelas");
  j.clica("BitBtn15");
  j.clica("ButtonTabelas");
  EXPECT_EQ(j.pagina(), "TabSheet4");
  const QStringList nomes = j.itens("ListBox1");
  EXPECT_EQ(nomes.count("ECD_0105_LAYBLOCOS"), 1);
  EXPECT_EQ(nomes.filter(QRegularExpression("^ECD")).size(), nomes.size());

  j.w->ListBox1DblClick();
  EXPECT_EQ(j.b.dialogos.mensagens.value(0), "SELECIONE UMA TABELA NA LISTA AO LADO");
  j.duploCliqueItem("ListBox1", "ECD_0105_LAYBLOCOS");
  ASSERT_EQ(j.linhas("DBGrid5"), 5);
  EXPECT_EQ(j.celula("DBGrid5", 0, "BLOCO"), "0");

  for (const char* coluna : {"BLOCO", "DESCRICAO", "BLOCO"}) {
    j.clicaTitulo("DBGrid5", coluna);
    EXPECT_EQ(j.consultasEmUso(), 1);
  }
  EXPECT_EQ(j.celula("DBGrid5", 0, "BLOCO"), "0");
  EXPECT_EQ(j.celula("DBGrid5", 1, "BLOCO"), "9");
  EXPECT_EQ(j.celula("DBGrid5", 2, "BLOCO"), "I");

  j.clica("BitBtn15");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

}  // namespace
