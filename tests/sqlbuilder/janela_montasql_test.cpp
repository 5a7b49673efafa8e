// The builder window driven as a user would, offscreen, through the object names of its controls,
// on the program's own database (open in the data module at the same time).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

#include "sqlbuilder/montasql_teste.h"
#include "sqlbuilder/tfrmontasql.h"
#include "support/janela_teste.h"
#include "support/consultas_teste.h"
#include "support/modal.h"

namespace {

// Each test gets a window run over the test database with two fresh tables. NOTAS holds notes 1
// and 10, 2 and 20. ITENS holds one item for note 1 and two for note 2, so joining them gives
// three rows. The destructor ends the run that the constructor prepared.
struct Construtor : JanelaDeTeste<TFrMontaSql> {
  Construtor() {
    // The connection variables must be filled before PreparaExecucao. The first test shows Execute
    // refusing to start once they are cleared.
    testing_support::PreencheVarDbMontaSql(b.dir.path() + "/DADOS", "DBMOVRA.GDB");
    w->PreparaExecucao();
    // The tables are created after PreparaExecucao, through the window's own connection, so the
    // table list it loaded does not hold them yet. That is why the check box is clicked below.
    for (const char* sql : {"CREATE TABLE NOTAS (CODIGO INTEGER NOT NULL PRIMARY KEY, NUMERO INTEGER)",
                            "CREATE TABLE ITENS (CODIGO INTEGER NOT NULL PRIMARY KEY, COD_NOTA INTEGER, VALOR NUMERIC(15,2))",
                            "INSERT INTO NOTAS VALUES (1, 10)", "INSERT INTO NOTAS VALUES (2, 20)",
                            "INSERT INTO ITENS VALUES (1, 1, 5.5)", "INSERT INTO ITENS VALUES (2, 2, 7)",
                            "INSERT INTO ITENS VALUES (3, 2, 8)"})
      w->Conexao.EnviaComandoDb(QString::fromLatin1(sql));
    // Two clicks leave CheckBox1 as it was, while the window builds its list twice.
    achar<QCheckBox>("CheckBox1")->click();  // the table list again, with the new tables
    achar<QCheckBox>("CheckBox1")->click();
  }
  ~Construtor() { w->FinalizaExecucao(); }
  // The wizard's progress is followed by the object name of PageControl4's current page, not by
  // its index.
  QString pagina() { return w->PageControl4->currentWidget()->objectName(); }
  QString memo(const char* nome) { return achar<QPlainTextEdit>(nome)->toPlainText(); }
  // Checks every item whose text matches exactly. A text that is not in the list changes nothing
  // and raises no failure. setCheckState makes the window react as it does to a user's check, so a
  // table's columns appear as the next test shows.
  void marcaItem(const char* lista, const QString& texto) {
    QListWidget* l = achar<QListWidget>(lista);
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == texto) l->item(i)->setCheckState(Qt::Checked);
  }
  // When the text is not in the list, indexOf gives -1, and setCurrentRow(-1) clears the choice
  // instead of failing.
  void escolheItem(const char* lista, const QString& texto) {
    achar<QListWidget>(lista)->setCurrentRow(int(itens(lista).indexOf(texto)));
  }
  void combo(const char* nome, const QString& texto) { achar<QComboBox>(nome)->setCurrentText(texto); }
  // The wizard from the tables to the statement: NOTAS joined by ITENS, three fields (one with an
  // alias), one condition and one order.
  void montaConsulta() {
    // Tables are lettered in the order they are checked, so NOTAS becomes A and ITENS becomes B.
    marcaItem("CheckListBox1", "NOTAS");
    marcaItem("CheckListBox1", "ITENS");
    // Edit3 on TabSheet15 shows the main table, the first one checked.
    clica("BbProximo1");
    EXPECT_EQ(pagina(), "TabSheet15");
    EXPECT_EQ(achar<QLineEdit>("Edit3")->text(), "NOTAS");
    escolheItem("ListBox8", "ITENS");
    // setCurrentRow does not emit itemClicked. The signal is emitted by hand because the condition
    // combos are filled from it.
    emit achar<QListWidget>("ListBox8")->itemClicked(achar<QListWidget>("ListBox8")->currentItem());
    // A new condition starts from the chosen table against the main one, each on its first column.
    for (auto [nome, texto] : {std::pair{"ComboBox6", "ITENS"}, {"ComboBox7", "CODIGO"}, {"ComboBox8", "="},
                               {"ComboBox9", "NOTAS"}, {"ComboBox10", "CODIGO"}})
      EXPECT_EQ(achar<QComboBox>(nome)->currentText(), texto) << nome;
    // Only ComboBox7 changes in practice, from CODIGO to COD_NOTA. The others are set again so the
    // condition does not depend on the defaults checked above.
    combo("ComboBox6", "ITENS");
    combo("ComboBox7", "COD_NOTA");
    combo("ComboBox9", "NOTAS");
    combo("ComboBox10", "CODIGO");
    // The added condition is listed under its join words with an "AND" prefix. In the statement it
    // becomes the ON clause.
    clica("BbNovoJoin");
    EXPECT_EQ(itens("ListBox9"), QStringList({"LEFT OUTER JOIN ITENS", "    AND B.COD_NOTA = A.CODIGO"}));
    clica("BbProximo2");
    // Fields enter ListBox7 in the order they are checked.
    for (const char* c : {"A.CODIGO", "A.NUMERO", "B.VALOR"}) marcaItem("CheckListBox2", c);
    EXPECT_EQ(itens("ListBox7"), QStringList({"A.CODIGO", "A.NUMERO", "B.VALOR"}));
    escolheItem("ListBox7", "A.NUMERO");
    clica("BtIncluirOrdem");
    escolheItem("ListBox7", "B.VALOR");
    // Edit1 names the chosen field B.VALOR. Emitting returnPressed directly stores the alias,
    // which the statement writes as "B.VALOR TOTAL".
    digita("Edit1", "TOTAL");
    emit achar<QLineEdit>("Edit1")->returnPressed();
    // On the conditions page, A.NUMERO > 1 keeps both notes, since their numbers are 10 and 20.
    clica("BbProximo3");
    digita("Edit4", "A.NUMERO");
    combo("ComboBox12", ">");
    digita("Edit5", "1");
    clica("BbNovoWhere");
    // Two pages are passed with nothing changed to reach TabSheet17, where Memo4 holds the written
    // statement.
    clica("BbProximo4");
    clica("BbProximo5");
    EXPECT_EQ(pagina(), "TabSheet17");
  }
};

// The modal callback runs while the window is open. It records that both the window's connection
// and the data module's are up, then returns so the window closes.
TEST(JanelaMontaSql, OpensOnTheProgramsDatabaseAndClosesWithEsc) {
  testing_support::BancoDeTeste b;
  dmdbMovra = &b.dm;
  VarMovra.Arquivo = "DBMOVRA.GDB";
  TFrMontaSql w;
  // AbreMontaSql finds the window and the data module through these globals. They are cleared
  // below because both objects live on this test's stack.
  FrMontaSql = &w;
  bool conectado = false;
  QString servidor, titulo;
  testing_support::NaProximaJanelaModal([&](QDialog* d) {
    conectado = w.Conexao.db.connected() && b.dm.db.connected();
    servidor = w.StatusBar1Painel0->text();
    titulo = d->windowTitle();
  });
  AbreMontaSql();
  EXPECT_TRUE(conectado);
  EXPECT_EQ(servidor, "127.0.0.1");
  EXPECT_EQ(titulo, "MONTA CONSULTAS SQL");
  // Closing the window closes only its own connection. The data module's connection stays open.
  EXPECT_FALSE(w.Conexao.db.connected());
  EXPECT_TRUE(b.dm.db.connected());
  FrMontaSql = nullptr;
  dmdbMovra = nullptr;
  // Incomplete values stop it before anything is shown.
  VarDbMontaSql.LimpaDados();
  // erroDe returns the text of what Execute throws. The routine name comes first, then the reason.
  EXPECT_EQ(testing_support::erroDe([&] { w.Execute(); }),
            "ERRO ROTINA TFrMontaSql::Execute: \n\nVariáveis VarDbMontaSql não foram preenchidas");
}

TEST(JanelaMontaSql, TheWizardBuildsAJoinOverTwoTablesAndShowsItsRows) {
  Construtor j;
  j.montaConsulta();
  EXPECT_EQ(j.memo("Memo4"), "SELECT \nA.CODIGO,\nA.NUMERO,\nB.VALOR TOTAL\nFROM NOTAS A\nLEFT OUTER JOIN ITENS B\n"
                             "    ON ( B.COD_NOTA = A.CODIGO )\nWHERE ( \n    ( A.NUMERO > 1 )\n ) \nORDER BY A.NUMERO");
  // 3 rows: both notes pass NUMERO > 1, and note 2 has two items. Ordered by NUMERO, note 1's
  // single row comes first, so row 2 belongs to note 20.
  j.clica("BitBtn8");
  EXPECT_EQ(j.pagina(), "TabSheet18");
  ASSERT_EQ(j.linhas("DBGrid3"), 3);
  // The NUMERIC(15,2) value 5.5 appears in the grid with two decimals and a comma as separator.
  EXPECT_EQ(j.celula("DBGrid3", 0, "TOTAL"), "5,50");
  EXPECT_EQ(j.celula("DBGrid3", 2, "NUMERO"), "20");
  // Running again takes one query at a time; going back gives it back.
  j.clica("BbAnterior7");
  j.clica("BitBtn8");
  j.clica("BitBtn8");
  int emUso = 0;
  // Each query in the connection's pool is counted if active. Running the statement twice without
  // leaving the results page must still hold only one.
  for (fb::Query* q : j.w->Conexao.qr) emUso += q->active();
  EXPECT_EQ(emUso, 1);
  j.clica("BbAnterior7");
  // Without aliases the statement names its tables.
  j.achar<QCheckBox>("CheckBox6")->setChecked(false);
  j.clica("BbAnterior6");
  j.clica("BbProximo5");
  EXPECT_TRUE(j.memo("Memo4").contains("    ON ( ITENS.COD_NOTA = NOTAS.CODIGO )"));
  j.clica("BitBtn8");
  EXPECT_EQ(j.linhas("DBGrid3"), 3);
  // The exports of the statement: C++ methods (and back), the query-component text, the PHP page.
  j.clica("BbAnterior7");
  // The C++ methods page, TabSheet31, is written by Button83, and BitBtn72 returns to the
  // statement page.
  j.clica("BitBtn27");
  EXPECT_EQ(j.pagina(), "TabSheet31");
  j.clica("Button83");
  EXPECT_TRUE(j.memo("Memo15").contains("        qqq->SQL->Add( \"FROM NOTAS\" );"));
  j.clica("BitBtn72");
  EXPECT_EQ(j.pagina(), "TabSheet17");
  // Memo18 holds the query-component text, whose lines add the statement's text one line at a
  // time.
  j.clica("BitBtn22");
  EXPECT_TRUE(j.memo("Memo18").contains("    qr.SQL.Add( \"LEFT OUTER JOIN ITENS\" );"));
  j.clica("BitBtn49");
  j.clica("BitBtn26");
  EXPECT_EQ(j.pagina(), "TabSheet10");
  auto* operacoes = j.achar<QComboBox>("ComboBox17");
  // The PHP page's ComboBox17 ends with the VALOR column of the statement.
  ASSERT_EQ(operacoes->count(), 4);
  EXPECT_EQ(operacoes->itemText(3), "VALOR");
  j.clica("BitBtn23");
  EXPECT_TRUE(j.memo("Memo11").contains("$sql = \" SELECT "));
  // The generated page ends with the closing PHP tag and the closing HTML tags, with no line end
  // after them.
  EXPECT_TRUE(j.memo("Memo11").endsWith("?>\n</body>\n</html>"));
}

TEST(JanelaMontaSql, CheckingATableShowsItsColumnsAndTheChosenTablesMoveOnlyWhenOneIsChosen) {
  Construtor j;
  // A table is checked or unchecked by state, not toggled, so a repeated call does nothing.
  auto marca = [&](const QString& tabela, Qt::CheckState estado) {
    QListWidget* l = j.achar<QListWidget>("CheckListBox1");
    l->item(int(j.itens("CheckListBox1").indexOf(tabela)))->setCheckState(estado);
  };
  marca("NOTAS", Qt::Checked);
  // ListBox5 always shows the columns of the table whose check changed last. When that change is
  // an uncheck, ListBox5 is empty.
  EXPECT_EQ(j.itens("ListBox5"), QStringList({"CODIGO", "NUMERO"}));
  marca("ITENS", Qt::Checked);
  EXPECT_EQ(j.itens("ListBox5"), QStringList({"CODIGO", "COD_NOTA", "VALOR"}));
  // ListBox6 keeps the checked tables in the order they were checked.
  EXPECT_EQ(j.itens("ListBox6"), QStringList({"NOTAS", "ITENS"}));
  marca("ITENS", Qt::Unchecked);
  EXPECT_TRUE(j.itens("ListBox5").isEmpty());
  EXPECT_EQ(j.itens("ListBox6"), QStringList({"NOTAS"}));
  marca("ITENS", Qt::Checked);

  // With no chosen table, up and down ask for one; duplicating and excluding do nothing at all.
  QListWidget* escolhidas = j.achar<QListWidget>("ListBox6");
  // With no current row, the two move buttons each show a message asking for a choice. Button19
  // and Button20 neither show anything nor ask.
  escolhidas->setCurrentRow(-1);
  for (const char* botao : {"BitBtn11", "BitBtn12", "Button19", "Button20"}) j.clica(botao);
  EXPECT_EQ(j.b.dialogos.mensagens, QStringList(2, "antes, selecione um item na lista abaixo"));
  EXPECT_TRUE(j.b.dialogos.perguntas.isEmpty());
  EXPECT_EQ(j.itens("ListBox6"), QStringList({"NOTAS", "ITENS"}));

  // The moved table stays chosen, so it can be carried further; nothing moves past either end.
  struct Caso {
    const char* botao;
    QStringList ordem;
    int escolhida;
  };
  escolhidas->setCurrentRow(1);
  for (const Caso& c : {Caso{"BitBtn11", {"ITENS", "NOTAS"}, 0}, Caso{"BitBtn11", {"ITENS", "NOTAS"}, 0},
                        Caso{"BitBtn12", {"NOTAS", "ITENS"}, 1}, Caso{"BitBtn12", {"NOTAS", "ITENS"}, 1}}) {
    j.clica(c.botao);
    EXPECT_EQ(j.itens("ListBox6"), c.ordem) << c.botao;
    EXPECT_EQ(escolhidas->currentRow(), c.escolhida) << c.botao;
  }
  // Moves with a table chosen add no message beyond the two shown above.
  EXPECT_EQ(j.b.dialogos.mensagens.size(), 2);
}

// Clicked as a user clicks: on a table's name, which chooses it and shows its columns, and on a
// table's box, which checks it without making it the current item. The columns shown are always
// those of the table clicked last, whatever was chosen before.
TEST(JanelaMontaSql, AClickOnATablesBoxShowsThatTablesColumns) {
  Construtor j;
  // The mouse clicks below need real item rectangles, so the window is shown and waited on until
  // it is exposed.
  j.w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(j.w));
  QListWidget* l = j.achar<QListWidget>("CheckListBox1");
  auto item = [&](const char* nome) { return l->item(int(j.itens("CheckListBox1").indexOf(nome))); };
  // The click lands in the middle of the item's width, to the right of the check box, so it
  // chooses the table without changing its check.
  auto clicaNome = [&](const char* nome) {
    l->scrollToItem(item(nome));
    const QRect r = l->visualItemRect(item(nome));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  };
  // The style option is filled as the view's delegate would fill it. The style then reports where
  // it draws the check indicator, and a click at its centre toggles the check.
  auto clicaCaixa = [&](const char* nome) {
    QListWidgetItem* it = item(nome);
    l->scrollToItem(it);
    QStyleOptionViewItem o;
    o.initFrom(l->viewport());
    o.rect = l->visualItemRect(it);
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    o.text = it->text();
    o.checkState = it->checkState();
    const QRect caixa = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, l);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, caixa.center());
  };
  const QStringList notas{"CODIGO", "NUMERO"}, itens{"CODIGO", "COD_NOTA", "VALOR"};
  clicaNome("NOTAS");
  EXPECT_EQ(j.itens("ListBox5"), notas);
  // A click on the name alone leaves the table unchecked, yet its columns are shown.
  EXPECT_EQ(item("NOTAS")->checkState(), Qt::Unchecked);
  clicaCaixa("ITENS");
  EXPECT_EQ(item("ITENS")->checkState(), Qt::Checked);
  EXPECT_EQ(j.itens("ListBox6"), QStringList{"ITENS"});
  EXPECT_EQ(j.itens("ListBox5"), itens);
  EXPECT_EQ(l->currentItem(), item("ITENS"));
  clicaNome("NOTAS");
  EXPECT_EQ(j.itens("ListBox5"), notas);
  // Checking NOTAS by its box appends it after ITENS, and ListBox5 now shows the columns of NOTAS.
  clicaCaixa("NOTAS");
  EXPECT_EQ(j.itens("ListBox6"), QStringList({"ITENS", "NOTAS"}));
  EXPECT_EQ(j.itens("ListBox5"), notas);
  // Unchecked by its box: it leaves the chosen tables and no columns are shown.
  clicaCaixa("ITENS");
  EXPECT_EQ(j.itens("ListBox6"), QStringList{"NOTAS"});
  EXPECT_TRUE(j.itens("ListBox5").isEmpty());
  // A click on the name of a table checked before by the program still shows its columns.
  item("ITENS")->setCheckState(Qt::Checked);
  // The check made by the program is let through the event loop before the clicks that follow.
  QApplication::processEvents();
  clicaNome("NOTAS");
  clicaNome("ITENS");
  EXPECT_EQ(j.itens("ListBox5"), itens);
  // Any exception the window recorded is printed on failure.
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaMontaSql, MovingAChosenFieldKeepsTheChoiceAtItsPlace) {
  Construtor j;
  j.marcaItem("CheckListBox1", "NOTAS");
  j.clica("BbProximo1");
  // With only NOTAS checked, the join page is passed without a condition.
  j.clica("BbProximo2");
  for (const char* c : {"A.CODIGO", "A.NUMERO"}) j.marcaItem("CheckListBox2", c);
  QListWidget* campos = j.achar<QListWidget>("ListBox7");
  // With no row chosen, up and down in the fields list do nothing and show no message, unlike the
  // tables list.
  campos->setCurrentRow(-1);
  j.clica("BitBtn13");
  j.clica("BitBtn14");
  EXPECT_EQ(j.itens("ListBox7"), QStringList({"A.CODIGO", "A.NUMERO"}));
  EXPECT_TRUE(j.b.dialogos.mensagens.isEmpty());
  // Up swaps the chosen line with the one above and the choice stays on the second line, which
  // now holds the other field; down from there swaps them back.
  campos->setCurrentRow(1);
  j.clica("BitBtn13");
  EXPECT_EQ(j.itens("ListBox7"), QStringList({"A.NUMERO", "A.CODIGO"}));
  EXPECT_EQ(campos->currentRow(), 1);
  // Down from the last row changes nothing.
  j.clica("BitBtn14");
  EXPECT_EQ(j.itens("ListBox7"), QStringList({"A.NUMERO", "A.CODIGO"}));
  campos->setCurrentRow(0);
  j.clica("BitBtn14");
  EXPECT_EQ(j.itens("ListBox7"), QStringList({"A.CODIGO", "A.NUMERO"}));
  EXPECT_EQ(campos->currentRow(), 0);
}

TEST(JanelaMontaSql, TheAliasButtonsShowTheTablesLettersAndTheStatementAndPageAreSavedWithOneLineEnd) {
  Construtor j;
  j.montaConsulta();
  // Item 1 of ComboBox16 lists the second table with its letter.
  EXPECT_EQ(j.achar<QComboBox>("ComboBox16")->itemText(1), "B = ITENS");
  // The "Apelidos" buttons of pages 2 to 5 show, in one message, each table with its letter.
  for (const char* botao : {"BtApelidos2", "BtApelidos3", "BtApelidos4", "BtApelidos5"}) {
    // The count is taken before each click, so each button must add exactly one message.
    const qsizetype antes = j.b.dialogos.mensagens.size();
    j.clica(botao);
    ASSERT_EQ(j.b.dialogos.mensagens.size(), antes + 1) << botao;
    EXPECT_EQ(j.ultimaMensagem(), "A = NOTAS\nB = ITENS\n") << botao;
  }

  // "&Salvar" of the statement: every line ends with CR LF.
  const QString comando = j.b.dir.file("consulta.sql");
  // The save dialog is answered from this queue of paths, taken in order.
  j.b.dialogos.arquivos.push_back(comando);
  j.clica("BitBtn6");
  const QByteArray salvo = testing_support::readFile(comando);
  // Memo4's text with each "\n" turned into CR LF, plus one final CR LF. The count below proves
  // that no bare LF is left.
  EXPECT_EQ(salvo, j.memo("Memo4").replace("\n", "\r\n").toLatin1() + "\r\n");
  EXPECT_EQ(salvo.count("\n"), salvo.count("\r\n"));

  // The PHP page: saved in the character set it declares, with the same line end; a character
  // that set lacks is refused and the file kept as it was.
  j.clica("BitBtn26");
  j.clica("BitBtn23");
  const QString pagina = j.b.dir.file("pagina.php");
  j.b.dialogos.arquivos.push_back(pagina);
  j.clica("BitBtn28");
  const QByteArray php = testing_support::readFile(pagina);
  EXPECT_TRUE(php.startsWith("<?php\r\nheader( \"Content-Type: text/html; charset=Windows-1252\" );\r\n"));
  EXPECT_TRUE(php.contains("CONTENT=\"text/html; charset=Windows-1252\">\r\n"));
  // The literal is split so the hex escape ends after c7. Otherwise the following "A" would be
  // read as part of the escape.
  EXPECT_TRUE(php.contains("CABE\xc7" "ALHO"));  // Windows-1252, not UTF-8
  EXPECT_EQ(php.count("\n"), php.count("\r\n"));
  // The appended line holds a character the declared set cannot encode. Saving again must throw
  // and leave the file as it was.
  j.achar<QPlainTextEdit>("Memo11")->appendPlainText(QString::fromUtf8("<p>pre\xc3\xa7o \xe2\x86\x92 total</p>"));
  j.b.dialogos.arquivos.push_back(pagina);
  j.clica("BitBtn28");
  ASSERT_FALSE(j.b.dialogos.excecoes.isEmpty());
  EXPECT_TRUE(j.b.dialogos.excecoes.last().contains(QString::fromUtf8("o caractere \"\xe2\x86\x92\", que não existe em Windows-1252")))
      << j.b.dialogos.excecoes.last().toStdString();
  EXPECT_EQ(testing_support::readFile(pagina), php);
}

TEST(JanelaMontaSql, TheHubShowsATablesRowsAndWritesTheUnionOfTheChosenTables) {
  Construtor j;
  // Button15 with no table checked stays on TabSheet14.
  j.clica("Button15");  // no table chosen: nothing
  EXPECT_EQ(j.pagina(), "TabSheet14");
  j.marcaItem("CheckListBox1", "NOTAS");
  j.marcaItem("CheckListBox1", "ITENS");
  j.clica("Button15");
  EXPECT_EQ(j.pagina(), "TabSheet9");
  const QString uniao = j.memo("Memo7");
  // The union's column list is built from the checked tables' columns in the order first seen. A
  // table that lacks a column gets NULL under that column's name.
  EXPECT_TRUE(uniao.startsWith("SELECT\nCODIGO,\nNUMERO,\nCOD_NOTA,\nVALOR\n")) << uniao.toStdString();
  EXPECT_TRUE(uniao.contains("    NULL NUMERO,\n    COD_NOTA,\n    VALOR\nFROM ITENS"));
  // The union runs as written.
  DataSource* d = j.w->Conexao.ExecutaConsulta(j.w->LinhasMemo(j.achar<QPlainTextEdit>("Memo7")));
  d->dataSet()->fetchAll();
  EXPECT_EQ(d->dataSet()->rowCount(), 5);
  j.w->Conexao.FechaQueryGenerico(d);
  j.clica("BitBtnRetornaUne");
  j.achar<QListWidget>("CheckListBox1")->setCurrentRow(int(j.itens("CheckListBox1").indexOf("NOTAS")));
  // The double-click handler is called directly with NOTAS as the current row. It opens TabSheet5
  // with that table's rows.
  j.w->CheckListBox1DblClick();
  EXPECT_EQ(j.pagina(), "TabSheet5");
  EXPECT_EQ(j.texto("Label4"), "NOTAS");
  EXPECT_EQ(j.linhas("DBGrid1"), 2);
  j.clica("BitBtnRetornaViewer");
  // Like the generator grid below, the grid counts -1 once the viewer's query has been given back.
  EXPECT_EQ(j.linhas("DBGrid1"), -1);
}

TEST(JanelaMontaSql, TheConsoleRunsFreeSqlAndABatchWhoseFailingLineIsShown) {
  Construtor j;
  j.clica("Button2");
  EXPECT_EQ(j.pagina(), "TabSheetGen");
  EXPECT_TRUE(j.itens("ListBox1").contains("NOTAS"));
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("UPDATE NOTAS\nSET NUMERO = 11\nWHERE CODIGO = 1");
  j.clica("Executar");
  // The statement is shown for confirmation, whole and with its line ends, before it runs.
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "executa comando \nUPDATE NOTAS\nSET NUMERO = 11\nWHERE CODIGO = 1?");
  EXPECT_EQ(j.ultimaMensagem(), "comando executado com sucesso");
  // A query runs as a statement too, whatever its number of rows.
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("SELECT COD_NOTA, COUNT(*) FROM ITENS GROUP BY 1");
  j.clica("Executar");
  EXPECT_EQ(j.ultimaMensagem(), "comando executado com sucesso");
  // A failing statement is shown once: in the message window, with its lines, saying in Portuguese
  // that the database refused it before the engine's text.
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("UPDATE NAO_EXISTE\nSET X = 1");
  j.clica("Executar");
  // The refused statement is recorded once in errosSql, with its lines, and nowhere else.
  ASSERT_EQ(j.b.dialogos.errosSql.size(), 1);
  EXPECT_TRUE(j.b.dialogos.errosSql[0].startsWith("erro em TFrMontaSql::ExecutaComando( TStrings *ccmmcc): o banco de "
                                                  "dados recusou o comando:\nDynamic SQL Error"))
      << j.b.dialogos.errosSql[0].toStdString();
  EXPECT_EQ(j.b.dialogos.linhasSql[0], QStringList({"UPDATE NAO_EXISTE", "SET X = 1"}));
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("|").toStdString();
  EXPECT_TRUE(j.b.dialogos.erros.isEmpty());
  // The editor's batch stops at the failing line and keeps the lines before it.
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("UPDATE NOTAS SET NUMERO = 101 WHERE CODIGO = 2\nINSERT INTO NAOEXISTE VALUES (1)\n"
                                                 "UPDATE NOTAS SET NUMERO = 0");
  // The batch runs line by line, and the message names the lines it wrote, the line that failed
  // and what was skipped.
  j.clica("ButtonLote1");
  EXPECT_TRUE(j.ultimaMensagem().endsWith("\nlinha 1 gravada; a linha 2 falhou; a seguinte não foi executada"))
      << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.w->Conexao.ExecutaConsulta({"SELECT NUMERO FROM NOTAS WHERE CODIGO = 2"})->dataSet()->text(0, 0), "101");
  // Note 2 is set back to 20 so that the checks below see the original value.
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("UPDATE NOTAS SET NUMERO = 20 WHERE CODIGO = 2");
  j.clica("ButtonLote1");
  j.achar<QPlainTextEdit>("Memo1")->setPlainText("SELECT NUMERO FROM NOTAS ORDER BY CODIGO");
  j.clica("BitBtn24");
  ASSERT_EQ(j.linhas("DBGrid2"), 2);
  // Row 0 shows 11, the value the first UPDATE gave note 1.
  EXPECT_EQ(j.celula("DBGrid2", 0, "NUMERO"), "11");
  // A query the server refuses: the message window, a message, the editor stays.
  j.achar<QPlainTextEdit>("Memo2")->setPlainText("SELECT * FROM NAO_EXISTE");
  j.clica("BitBtn34");
  EXPECT_TRUE(j.ultimaMensagem().contains("o banco de dados recusou o comando:\nDynamic SQL Error"))
      << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.b.dialogos.linhasSql.last(), QStringList({"SELECT * FROM NAO_EXISTE"}));
  // A refused query leaves PageControlGen2 on its first tab, where the editor is.
  EXPECT_EQ(j.achar<QTabWidget>("PageControlGen2")->currentIndex(), 0);
  // The table-name locator finds names by a part of them, whatever its letter case.
  j.clica("Button93");
  j.digita("Edit21", "presvars");
  j.clica("ButtonFiltra");
  // The typed lowercase part is matched against the uppercase table names.
  EXPECT_EQ(j.itens("ListBox21"), QStringList({"SQL_03PRESVARS_GR", "SQL_04PRESVARS_ITENS"}));
  EXPECT_EQ(j.texto("Label36"), "2 campos");
  j.clica("ButtonRetornaNomes");
  // A ready-made catalogue query goes into the editor; nothing runs.
  j.clica("SysRegs3_3");
  EXPECT_EQ(j.memo("Memo3"), "SELECT * FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0");

  // The batch page: the second line fails; the first stands, the message window names the line.
  j.clica("BitBtn25");
  j.clica("Button13");
  j.achar<QPlainTextEdit>("Memo5")->setPlainText("UPDATE NOTAS SET NUMERO = 12 WHERE CODIGO = 1\n\nINSERT INTO NAO_EXISTE VALUES (1)\n"
                                                 "UPDATE NOTAS SET NUMERO = 99");
  j.clica("Button14");
  ASSERT_FALSE(j.b.dialogos.errosSql.isEmpty());
  EXPECT_TRUE(j.b.dialogos.errosSql.last().contains("\nlinha 1 gravada; a linha 3 falhou; a seguinte não foi executada\nlinha 3: "
                                                    "erro rotina TFrMontaSql::EnviaComandoDb: o banco de dados recusou "
                                                    "o comando:\nDynamic SQL Error"))
      << j.b.dialogos.errosSql.last().toStdString();
  EXPECT_EQ(j.b.dialogos.linhasSql.last().size(), 4);
  fb::Query* q = j.w->Conexao.ExecutaConsulta({"SELECT NUMERO FROM NOTAS ORDER BY CODIGO"})->dataSet();
  q->fetchAll();
  ASSERT_EQ(q->rowCount(), 2);
  EXPECT_EQ(q->text(0, 0), "12");
  EXPECT_EQ(q->text(1, 0), "20");
}

TEST(JanelaMontaSql, TheCatalogueListsProceduresViewsTriggersAndGenerators) {
  Construtor j;
  for (const char* sql : {"CREATE VIEW VNOTAS (NUM) AS SELECT NUMERO FROM NOTAS",
                          "CREATE PROCEDURE PNOTAS (MINIMO INTEGER) RETURNS (NUM INTEGER) AS BEGIN FOR SELECT NUMERO FROM "
                          "NOTAS WHERE NUMERO >= :MINIMO INTO :NUM DO SUSPEND; END",
                          "CREATE TRIGGER TNOTAS FOR NOTAS BEFORE INSERT AS BEGIN NEW.NUMERO = NEW.NUMERO + 0; END"})
    j.w->Conexao.EnviaComandoDb(QString::fromLatin1(sql));
  // The view, procedure and trigger are created after the window was prepared, and each list is
  // read when its button is pressed.
  j.clica("Button5");
  EXPECT_EQ(j.pagina(), "TabSheet6");
  j.clica("ButtonProcedures");
  j.clica("ButtonMostraProcedures");
  EXPECT_EQ(j.itens("ListBox16"), QStringList({"PNOTAS"}));
  j.duploCliqueItem("ListBox16", "PNOTAS");
  EXPECT_EQ(j.linhas("DBGrid7"), 1);
  // ListBox23 lists the input parameter, then the output one.
  EXPECT_EQ(j.itens("ListBox23"), QStringList({"MINIMO", "NUM"}));
  EXPECT_TRUE(j.memo("DBMemo1").contains("FOR SELECT"));
  j.duploCliqueItem("ListBox23", "NUM");
  j.duploCliqueItem("ListBox23", "MINIMO");
  j.duploCliqueItem("ListBox23", "NUM");
  // After double-clicking NUM, MINIMO and NUM, Memo9 holds only MINIMO.
  EXPECT_EQ(j.memo("Memo9"), "MINIMO");
  j.clica("ButtonRetornaProcedures");
  j.clica("ButtonViews");
  j.clica("ButtonMostraViews");
  j.duploCliqueItem("ListBox17", "VNOTAS");
  EXPECT_EQ(j.itens("ListBox20"), QStringList({"NUM"}));
  EXPECT_EQ(j.linhas("DBGrid10"), 1);
  // RadioGroupView is a combo here, and choosing VIEW_SOURCE shows the view's text in DBMemo2.
  j.combo("RadioGroupView", "VIEW_SOURCE");
  EXPECT_TRUE(j.memo("DBMemo2").contains("SELECT NUMERO FROM NOTAS"));
  j.clica("ButtonRetornaViews");
  j.clica("ButtonTriggers");
  j.clica("ButtonMostraTriggers");
  ASSERT_EQ(j.linhas("DBGridTriggers"), 1);
  j.duploClique("DBGridTriggers", 0);
  EXPECT_EQ(j.texto("LbTrigger"), "TNOTAS");
  EXPECT_EQ(j.texto("LbTabelaTrigger"), "NOTAS");
  j.clica("ButtonRetornaDetalhe");
  j.clica("ButtonRetornaTriggers");
  j.clica("ButtonGenerators");
  // The database may hold any number of generators, so only a nonzero count is required. Sorting
  // by a title click must keep that count.
  const int generators = j.linhas("DBGridGenerators");
  EXPECT_GT(generators, 0);
  j.clicaTitulo("DBGridGenerators", "RDB$GENERATOR_ID");
  EXPECT_EQ(j.linhas("DBGridGenerators"), generators);
  j.clica("ButtonRetornaGenerators");
  EXPECT_EQ(j.linhas("DBGridGenerators"), -1);  // its query went back
}

TEST(JanelaMontaSql, FieldSearchGeneratorToolsAndTheTableDrop) {
  Construtor j;
  j.clica("Button80");
  j.digita("EditLocalizaCampo", "cod_nota");
  j.digita("EditLocalizaTabela", "itens");
  j.achar<QCheckBox>("CheckBoxIncluiFdb")->setChecked(false);
  j.clica("Button81");
  // The typed parts are uppercased, and the underscore is escaped for LIKE. With CheckBoxIncluiFdb
  // off, the command also excludes system columns.
  EXPECT_TRUE(j.memo("Memo13").endsWith("WHERE UPPER( A.RDB$FIELD_NAME ) LIKE '%COD\\_NOTA%' ESCAPE '\\' \n"
                                        " AND UPPER( A.RDB$RELATION_NAME ) LIKE '%ITENS%' ESCAPE '\\' \n"
                                        " AND COALESCE( A.RDB$SYSTEM_FLAG, 0 ) = 0"))
      << j.memo("Memo13").toStdString();
  j.clica("Button82");
  QStringList tabelas;
  for (int i = 0; i < j.linhas("DBGridLocaliza"); ++i) {
    // The relation names come back padded with blanks, so they are trimmed before being compared.
    tabelas << j.celula("DBGridLocaliza", i, "RDB$RELATION_NAME").trimmed();
    EXPECT_TRUE(j.celula("DBGridLocaliza", i, "RDB$FIELD_NAME").contains("COD_NOTA"));
  }
  EXPECT_TRUE(tabelas.contains("ITENS"));

  // The generator is set to 2 while the highest code in ITENS is 3, so the tool reports it as
  // behind.
  for (const char* sql : {"CREATE GENERATOR GEN_ITENS", "SET GENERATOR GEN_ITENS TO 2"})
    j.w->Conexao.EnviaComandoDb(QString::fromLatin1(sql));
  j.clica("Button2");
  j.clica("ButtonMostraGen");
  // From GEN_ITENS the tool finds the table ITENS. It shows the generator at 2, the last record at
  // 3, and proposes 3.
  j.duploCliqueItem("ListBox22", "GEN_ITENS");
  EXPECT_EQ(j.texto("LbNomeTab"), "ITENS");
  EXPECT_EQ(j.achar<QLineEdit>("EditValorGenerator")->text(), "2");
  EXPECT_EQ(j.achar<QLineEdit>("EditUltimoRegistro")->text(), "3");
  EXPECT_EQ(j.achar<QLineEdit>("EditNovoValor")->text(), "3");
  EXPECT_EQ(j.ultimaMensagem(), "generator precisa ser atualizado");
  j.clica("ButtonCriaGen");
  EXPECT_EQ(j.ultimaMensagem(), "ok. Procedure generator criado");
  j.clica("ButtonAtualizaGen");
  EXPECT_EQ(j.achar<QLineEdit>("EditValorGenerator")->text(), "3");
  // After the update to 3, PegaGenProcedure("ITENS") gives 4.
  EXPECT_EQ(j.w->Conexao.PegaGenProcedure("ITENS"), 4);

  // The drop page opens from an editor and drops the table with its key objects.
  j.clica("ButtonApagaPadrao2");
  EXPECT_TRUE(j.w->PageControlGen->isTabVisible(j.w->AbaApaga));
  j.achar<QListWidget>("ListBoxApaga")->setCurrentRow(int(j.itens("ListBoxApaga").indexOf("ITENS")));
  j.clica("Button72");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "EXECUTA OS COMANDOS SQL ABAIXO:\n\nITENS\nGEN_ITENS\nPROC_GEN_ITENS?");
  // The drops run in reverse order of dependence: the procedure first, then the generator, then
  // the table.
  EXPECT_EQ(j.memo("MemoApaga"), "DROP PROCEDURE \"PROC_GEN_ITENS\"\n\nDROP GENERATOR \"GEN_ITENS\"\n\nDROP TABLE \"ITENS\"");
  EXPECT_FALSE(j.itens("ListBoxApaga").contains("ITENS"));
  // FinalizaExecucao hides the drop tab again. PreparaExecucao follows so the fixture's destructor
  // finds the window prepared.
  j.w->FinalizaExecucao();
  EXPECT_FALSE(j.w->PageControlGen->isTabVisible(j.w->AbaApaga));
  j.w->PreparaExecucao();
}

TEST(JanelaMontaSql, AVariableGroupIsSavedReloadedAndUpdated) {
  Construtor j;
  const char* edits[] = {"Edit16", "Edit17", "Edit18", "Edit19", "Edit20"};
  const QStringList valores{"FrMens", "dm", "Abre", "TInfX", "X"};
  for (int i = 0; i < 5; ++i) j.digita(edits[i], valores[i]);
  j.clica("Button97");
  j.clica("Button98");
  // Saving without a group name in Edit22 only shows this message.
  EXPECT_EQ(j.ultimaMensagem(), "preencha o nome do grupo para esse conjunto de variáveis");
  // The group name carries a quote and an accented letter, and the grid shows it back unchanged.
  j.digita("Edit22", "grupo d'Ávila");
  j.clica("Button98");
  EXPECT_EQ(j.ultimaMensagem(), "ok. grupo grupo d'Ávila gravado");
  j.clica("Button91");  // "Apaga Vars"
  j.clica("Button100");
  ASSERT_EQ(j.linhas("DBGrid17"), 1);
  // Double-clicking the one saved group lists its five variables in DBGrid18. Button101 then
  // copies them back into the edits that Button91 cleared.
  j.duploClique("DBGrid17", 0);
  ASSERT_EQ(j.linhas("DBGrid18"), 5);
  j.clica("Button101");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(j.achar<QLineEdit>(edits[i])->text(), valores[i]);
  j.digita("Edit17", "outro");
  j.clica("Button102");
  ASSERT_EQ(j.linhas("DBGrid18"), 5);
  EXPECT_EQ(j.celula("DBGrid18", 1, "CONTEUDO_VAR"), "outro");
  // Row 1 holds the value of Edit17 under the name NomeModArquivos.
  EXPECT_EQ(j.celula("DBGrid18", 1, "NOME_VAR"), "NomeModArquivos");
  EXPECT_EQ(j.celula("DBGrid18", 1, "DESCRICAO"), "grupo d'Ávila");

  // The names file: "Salva", "Gravar", then "Recupera" and "Preenche" give the five names back.
  j.clica("Button86");
  const QString arquivo = j.b.dir.file("nomes.txt");
  // Two paths are queued, one for the save dialog and one for the open dialog.
  j.b.dialogos.arquivos = {arquivo, arquivo};
  j.clica("Button89");
  j.clica("Button91");
  j.clica("Button87");
  j.clica("Button90");
  EXPECT_EQ(j.achar<QLineEdit>("Edit17")->text(), "outro");
  EXPECT_EQ(j.achar<QLineEdit>("Edit20")->text(), "X");
  // Each name is written on its own line ending in CR LF, the last one included.
  EXPECT_EQ(testing_support::readFile(arquivo), "FrMens\r\noutro\r\nAbre\r\nTInfX\r\nX\r\n");
}

}  // namespace
