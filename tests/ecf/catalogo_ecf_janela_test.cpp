// The catalogue pages of the ECF window driven offscreen by the object names of their controls:
// the walk down and back with its headers, the edit panels with their guards and questions, the
// fields of a version, the table text and "EXECUTA", the field rows of a text, the table browser.
#include <gtest/gtest.h>

#include <QFile>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include "ecf/tfrspedecf.h"
#include "support/consultas_teste.h"
#include "support/janela_teste.h"

namespace {

struct JanelaEcf : JanelaDeTeste<TFrSpedEcf> {
  QString pagina() { return w->PageControl1->currentWidget()->objectName(); }
  QString paginaCatalogo() { return achar<QStackedWidget>("PageControlTab2")->currentWidget()->objectName(); }
  bool visivel(const char* nome) { return achar<QWidget>(nome)->isVisibleTo(w); }
  QString celulaAtual(const char* grade, const char* campo) {
    return celula(grade, achar<QTableView>(grade)->currentIndex().row(), campo);
  }
  void desce() {
    clica("Button1");
    duploClique("DBGrid1", 0);
    duploClique("DBGrid3", 0);
    duploClique("DBGrid2", 0);
  }
  void novoCampo(const char* nome, const char* ordem) {
    clica("Button14");
    digita("Edit21", ordem);
    digita("Edit22", ordem);
    for (const char* e : {"Edit23", "Edit25"}) digita(e, "0");
    digita("Edit24", "10");
    digita("Edit26", nome);
    clica("BitBtn11");
  }
};

TEST(CatalogoEcfJanela, WalksDownWithItsHeadersAndBack) {
  JanelaEcf j;
  const QString versao = testing_support::texto(j.b, "SELECT DESCRICAO FROM ECF_0101_VERSAO WHERE CODIGO = 1");
  j.clica("Button1");
  EXPECT_EQ(j.pagina(), "TabSheet2");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_1");
  ASSERT_EQ(j.linhas("DBGrid1"), 1);

  j.duploClique("DBGrid1", 0);
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_2");
  EXPECT_EQ(j.linhas("DBGrid3"), j.b.conta("SELECT COUNT(*) FROM ECF_0105_LAYBLOCOS WHERE CODVERSAO = 1"));
  EXPECT_EQ(j.texto("Label24"), "versão: 1 - " + versao);

  j.duploClique("DBGrid3", 1);
  const QString bloco = j.celula("DBGrid3", 1, "CODIGO");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_3");
  EXPECT_EQ(j.texto("Label25"), "versão: 1 - " + versao);
  EXPECT_EQ(j.texto("Label26"), "BLOCO: " + bloco + " - " + j.celula("DBGrid3", 1, "DESCRICAO"));
  EXPECT_EQ(j.linhas("DBGrid2"), j.b.conta("SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE CODBLOCO = " + bloco));

  j.duploClique("DBGrid2", 0);
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");
  EXPECT_EQ(j.linhas("DBGrid4"), 0);
  EXPECT_EQ(j.texto("Label28"), j.texto("Label26"));
  EXPECT_EQ(j.texto("Label29"), "TABELA: " + j.celula("DBGrid2", 0, "CODIGO") + " - " + j.celula("DBGrid2", 0, "NOME") +
                                    " - " + j.celula("DBGrid2", 0, "DESCRICAO"));
  EXPECT_EQ(j.consultasEmUso(), 4);

  for (const char* volta : {"BitBtn4", "BitBtn3", "BitBtn2"}) j.clica(volta);
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_1");
  EXPECT_EQ(j.consultasEmUso(), 1);
  // The fields of the version, and back.
  j.clica("Button18");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_6");
  EXPECT_EQ(j.texto("Label36"), "versão: 1 - " + versao);
  EXPECT_EQ(j.linhas("DBGrid5"), 0);
  j.clica("SpeedButton2");
  EXPECT_EQ(j.consultasEmUso(), 2);
  j.clica("BitBtn13");
  j.clica("BitBtn1");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

TEST(CatalogoEcfJanela, PanelsAddChangeAndDeleteTheLoadedRowAndGuardsRefuse) {
  JanelaEcf j;
  j.desce();
  const QString registro = j.celula("DBGrid2", 0, "CODIGO");

  j.clica("Button15");  // "&ALTERA" on the empty fields grid
  EXPECT_EQ(j.ultimaMensagem(), "tabela vazia ou nenhum registro selecionado");
  EXPECT_FALSE(j.visivel("GroupBox4"));

  j.novoCampo("PRIMEIRO", "1");
  EXPECT_EQ(j.b.dialogos.perguntas.value(0), "você está propondo uma ADICIONA DADOS. Confirma esta operação?");
  j.novoCampo("SEGUNDO", "2");
  EXPECT_FALSE(j.visivel("GroupBox4"));
  ASSERT_EQ(j.linhas("DBGrid4"), 2);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS WHERE CODTABELA = " + registro), 2);

  // Change loaded from the first row, confirmed while the grid shows the second.
  j.marca("DBGrid4", 0);
  j.clica("Button15");
  EXPECT_EQ(j.achar<QLineEdit>("Edit26")->text(), "PRIMEIRO");
  EXPECT_EQ(j.achar<QPushButton>("BitBtn11")->text(), "ALTERA");
  EXPECT_EQ(j.texto("Label11"), "ALTERA DADOS");
  j.marca("DBGrid4", 1);
  j.digita("Edit26", "ALTERADO");
  j.clica("BitBtn11");
  EXPECT_EQ(j.b.conta("SELECT ORDEM FROM ECF_0112_LAYCPOS WHERE NOME = 'ALTERADO'"), 1);
  EXPECT_EQ(j.b.conta("SELECT ORDEM FROM ECF_0112_LAYCPOS WHERE NOME = 'SEGUNDO'"), 2);

  // "&VER": read-only, no confirm button.
  j.clica("Button17");
  EXPECT_TRUE(j.achar<QLineEdit>("Edit26")->isReadOnly());
  EXPECT_FALSE(j.visivel("BitBtn11"));
  j.clica("BitBtn12");
  EXPECT_FALSE(j.visivel("GroupBox4"));

  // The register has fields: its deletion is refused, the list reread and the panel hidden.
  j.clica("BitBtn4");
  j.marca("DBGrid2", 0);
  j.clica("Button8");
  j.clica("BitBtn7");
  EXPECT_EQ(j.ultimaMensagem(), "registro não pode ser excluido por motivo 1");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE CODIGO = " + registro), 1);
  EXPECT_FALSE(j.visivel("GroupBox2"));

  // Deleting a field: loaded from the second row, confirmed while the grid shows the first; No sends nothing.
  j.duploClique("DBGrid2", 0);
  j.marca("DBGrid4", 1);
  j.clica("Button16");
  j.marca("DBGrid4", 0);
  j.b.dialogos.respostas = {false};
  j.clica("BitBtn11");
  EXPECT_FALSE(j.visivel("GroupBox4"));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS"), 2);
  j.marca("DBGrid4", 1);
  j.clica("Button16");
  j.marca("DBGrid4", 0);
  j.clica("BitBtn11");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS"), 1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS WHERE NOME = 'ALTERADO'"), 1);

  // A required column left empty is asked for, and a number with decimals for a whole-number
  // column refused by its caption: nothing asked or sent, the panel open with what was typed.
  j.clica("Button14");
  j.digita("Edit26", "SEM_ORDEM");
  j.digita("Edit24", "1,5");
  j.clica("BitBtn11");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Informe REGISTRO: o campo é obrigatório. Nada foi gravado."));
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());
  for (const char* e : {"Edit21", "Edit22", "Edit23", "Edit25"}) j.digita(e, "1");
  const qsizetype perguntas = j.b.dialogos.perguntas.size();
  j.clica("BitBtn11");
  EXPECT_EQ(j.ultimaMensagem(),
            QString::fromUtf8("O campo TAMANHO tem \"1,5\", que não é um número inteiro. Nada foi gravado."));
  EXPECT_EQ(j.b.dialogos.perguntas.size(), perguntas);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS WHERE NOME = 'SEM_ORDEM'"), 0);
  EXPECT_TRUE(j.visivel("GroupBox4"));
  EXPECT_EQ(j.achar<QLineEdit>("Edit26")->text(), "SEM_ORDEM");
}

// Enter in an edit of the open panel presses that panel's confirm button, on every level; with
// the panel of "&VER" (no confirm button) it does nothing.
TEST(CatalogoEcfJanela, EnterInThePanelConfirmsItsOperation) {
  JanelaEcf j;
  auto enter = [&](const char* edit) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(j.achar<QLineEdit>(edit), &e);
  };
  j.clica("Button1");
  j.clica("Button3");  // "&ALTERA" on the version
  j.digita("Edit2", "VERSAO ALTERADA");
  enter("Edit2");
  EXPECT_EQ(j.b.dialogos.perguntas.value(0), "você está propondo uma ALTERA DADOS. Confirma esta operação?");
  EXPECT_EQ(testing_support::texto(j.b, "SELECT DESCRICAO FROM ECF_0101_VERSAO WHERE CODIGO = 1"), "VERSAO ALTERADA");
  EXPECT_FALSE(j.visivel("GroupBox1"));

  j.duploClique("DBGrid1", 0);
  j.clica("Button12");  // "&EXCLUI" on a block: Enter on its read-only edits asks to delete it
  enter("Edit16");
  EXPECT_EQ(j.b.dialogos.perguntas.size(), 2);
  EXPECT_EQ(j.ultimaMensagem(), "registro não pode ser excluido por motivo 1");

  j.duploClique("DBGrid3", 0);
  j.clica("Button9");  // "&VER" on a register
  enter("Edit8");
  EXPECT_EQ(j.b.dialogos.perguntas.size(), 2);
  EXPECT_TRUE(j.visivel("GroupBox2"));
}

TEST(CatalogoEcfJanela, TableTextRunsAfterItsQuestionAndTheOutlineFillsTheMemo) {
  JanelaEcf j;
  j.desce();
  j.novoCampo("REG", "1");
  const QString nome = j.celula("DBGrid2", 0, "NOME");
  j.clica("Button25");
  EXPECT_EQ(j.pagina(), "TabSheet3");
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo1")->toPlainText(), "CREATE TABLE ECF_" + nome + "\n(\nREG VARCHAR( 10 )\n)");
  j.b.dialogos.respostas = {false};
  j.clica("Button26");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "Executa comando sql abaixo?");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ECF_" + nome.toUpper() + "'"), 0);
  j.clica("Button26");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ECF_" + nome.toUpper() + "'"), 1);
  // Run again: the table exists; the message window shows the memo's lines and the memo keeps them.
  j.clica("Button26");
  EXPECT_EQ(j.b.dialogos.linhasSql.value(0).value(0), "CREATE TABLE ECF_" + nome);
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo1")->toPlainText().count('\n'), 3);
  j.clica("BitBtn15");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");

  // The outline of the version, from the versions page.
  for (const char* volta : {"BitBtn4", "BitBtn3", "BitBtn2"}) j.clica(volta);
  j.clica("Button23");
  EXPECT_EQ(j.pagina(), "TabSheet3");
  EXPECT_EQ(j.ultimaMensagem(), "operação concluída");
  const QStringList esboco = j.achar<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
  EXPECT_EQ(esboco.filter(QRegularExpression("^[^ ]")).size(),
            j.b.conta("SELECT COUNT(*) FROM ECF_0105_LAYBLOCOS WHERE CODVERSAO = 1"));
  EXPECT_EQ(esboco.filter(QRegularExpression("^ {11}\\*\\*\\* ")).size(), 1);  // the one field

  // No version to outline: said so, and nothing else changes.
  j.clica("BitBtn15");
  for (const char* volta : {"BitBtn4", "BitBtn3", "BitBtn2", "BitBtn1"}) j.clica(volta);
  j.b.dm.EnviaComandoDb("DELETE FROM ECF_0101_VERSAO");
  j.clica("Button1");
  const qsizetype excecoes = j.b.dialogos.excecoes.size();
  j.clica("Button23");
  EXPECT_EQ(j.ultimaMensagem(), "tabela vazia ou nenhum registro selecionado");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_1");
  EXPECT_EQ(j.b.dialogos.excecoes.size(), excecoes);
}

TEST(CatalogoEcfJanela, FieldRowsOfATextFileGoThroughTheTestPage) {
  JanelaEcf j;
  j.desce();
  testing_support::TempDir d;
  {
    QFile f(d.file("campos.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7;3;IND_DAD;Indicador de dados;0;1;0;0 ou 1;S\r\n7;4;COD_X;C\xf3" "digo;0;2;0;;N\r\n");
  }
  j.clica("Button52");  // cancelled: nothing changes
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");
  j.b.dialogos.arquivos = {d.file("campos.txt")};
  j.clica("Button52");
  EXPECT_EQ(j.pagina(), "TabSheet8");
  EXPECT_EQ(j.texto("Label76"), d.file("campos.txt"));
  EXPECT_EQ(j.texto("Label77"), "COMANDO IMPORTA 100");
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo7")->toPlainText(),
            "7;3;IND_DAD;Indicador de dados;0;1;0;0 ou 1;S\n7;4;COD_X;Código;0;2;0;;N");
  j.clica("Button53");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS WHERE CODTABELA = 7"), 2);
  EXPECT_EQ(testing_support::texto(j.b, "SELECT DESCRICAO FROM ECF_0112_LAYCPOS WHERE NOME = 'COD_X'"), "Código");
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo8")->toPlainText().count("INSERT INTO ECF_0112_LAYCPOS"), 2);
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo9")->toPlainText().count("INSERT INTO ECF_0112_LAYCPOS"), 2);

  // A line the table refuses: the memos keep the lines before it.
  j.achar<QPlainTextEdit>("Memo7")->setPlainText("7;5;A;A;0;1;0;;S\n7;6;B;B;0;1;0;;SS");
  j.clica("Button53");
  EXPECT_EQ(j.b.dialogos.excecoes.size(), 1);
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo8")->toPlainText().count('\n'), 0);
  EXPECT_FALSE(j.achar<QPlainTextEdit>("Memo8")->toPlainText().isEmpty());
  j.clica("BitBtn29");
  EXPECT_EQ(j.pagina(), "TabSheet2");
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_4");
}

TEST(CatalogoEcfJanela, TableBrowserListsEachEcfTableOnceAndSortsByTheClickedTitle) {
  JanelaEcf j;
  j.clica("Button27");
  j.clica("BitBtnTabelasRetornar");
  j.clica("Button27");
  EXPECT_EQ(j.pagina(), "TabSheet4");
  const QStringList nomes = j.itens("ListBox1");
  EXPECT_EQ(nomes.count("ECF_0105_LAYBLOCOS"), 1);
  EXPECT_EQ(nomes.filter(QRegularExpression("^ECF")).size(), nomes.size());

  j.w->ListBox1DblClick();
  EXPECT_EQ(j.ultimaMensagem(), "SELECIONE UMA TABELA NA LISTA AO LADO");
  j.duploCliqueItem("ListBox1", "ECF_0105_LAYBLOCOS");
  ASSERT_EQ(j.linhas("DBGrid7"), j.b.conta("SELECT COUNT(*) FROM ECF_0105_LAYBLOCOS"));
  j.clicaTitulo("DBGrid7", "BLOCO");
  j.clicaTitulo("DBGrid7", "BLOCO");
  EXPECT_EQ(j.consultasEmUso(), 1);
  EXPECT_EQ(j.celula("DBGrid7", 0, "BLOCO"),
            testing_support::texto(j.b, "SELECT FIRST 1 BLOCO FROM ECF_0105_LAYBLOCOS ORDER BY BLOCO"));
  j.clica("BitBtnTabelasRetornar");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

TEST(CatalogoEcfJanela, EscGoesOnePageBack) {
  JanelaEcf j;
  j.desce();
  j.esc();
  EXPECT_EQ(j.paginaCatalogo(), "TabSheet2_3");
  j.duploClique("DBGrid2", 0);
  j.clica("Button25");
  ASSERT_EQ(j.pagina(), "TabSheet3");
  j.esc();
  EXPECT_EQ(j.pagina() + "/" + j.paginaCatalogo(), "TabSheet2/TabSheet2_4");
  j.w->VoltaTestaCmdSql = 100;
  j.w->PageControl1->setCurrentWidget(j.w->TabSheet8);
  j.esc();
  EXPECT_EQ(j.pagina() + "/" + j.paginaCatalogo(), "TabSheet2/TabSheet2_4");
  for (int i = 0; i < 4; ++i) j.esc();
  EXPECT_EQ(j.pagina(), "TabSheet1");
  j.clica("Button27");
  j.esc();
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

}  // namespace
