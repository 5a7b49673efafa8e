// The ECF window as a user walks it: import a file, see it in the list, choose it and a register,
// sort the rows, export them, delete the import; a file that stops at a line; Esc goes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "core/dmdbmovra.h"
#include "ecf/tfrspedecf.h"
#include "fb/error.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"
#include "ui/grade.h"

using testing_support::BancoDeTeste;

namespace {

// The text is converted to Windows-1252 bytes before writing, so the accented company name reaches
// the importer as one byte per character. It holds one C150 period with two C155 lines, eight
// lines in all, matching the 9999 count and the "8" later expected in Label58.
const QByteArray kArquivo = fb::toWin1252(QString::fromUtf8(
    "|0000|LECF|0005|01234567000189|COMÉRCIO D'OESTE|0|0|||01012022|31122022|N||0||\r\n"
    "|0001|0|\r\n"
    "|C001|0|\r\n"
    "|C150|01012022|31032022|\r\n"
    "|C155|1.1.02||100,00|D|10,00|-20,50|89,50|D|7|\r\n"
    "|C155|1.1.01||5,00|D|||5,00|D|8|\r\n"
    "|C990|5|\r\n"
    "|9999|8|\r\n"));

// The row of the grid's model whose column campo reads valor (-1 when none).
int linhaCom(QTableView* grade, const QString& campo, const QString& valor) {
  // All rows are fetched first because a lazily loading model reports only the rows it has fetched
  // in rowCount, so a match past the first batch would otherwise come back as -1.
  auto* m = grade->model();
  while (m->canFetchMore({})) m->fetchMore({});
  // Any column whose header equals campo is searched, and the first matching row wins.
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == campo)
      for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, c).data().toString() == valor) return r;
  return -1;
}

// Members are built in declaration order, so b exists before w is constructed and outlives it.
// dmdbMovra is pointed at b.dm only in the constructor body, after w has been built.
struct Janela {
  BancoDeTeste b;
  TFrSpedEcf w;
  Janela() { dmdbMovra = &b.dm; }
  // The global is reset so that no later code holds a pointer to this test's database once b is
  // destroyed.
  ~Janela() { dmdbMovra = nullptr; }
  template <class T>
  T* obj(const char* nome) {
    T* o = w.findChild<T*>(nome);
    // A missing child throws with its name, so a renamed widget fails the test at once rather than
    // dereferencing null.
    if (!o) throw std::runtime_error(nome);
    return o;
  }
  QPushButton* botao(const char* nome) { return obj<QPushButton>(nome); }
  QString pagina() { return obj<QStackedWidget>("PageControlTab5")->currentWidget()->objectName(); }
  void esc() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key press synchronously, so the page change is visible on the next
    // line.
    QApplication::sendEvent(&w, &e);
  }
};

TEST(JanelaEcf, ImportListChooseSortExportAndDelete) {
  Janela j;
  BancoDeTeste& b = j.b;
  j.botao("Button33")->click();  // "IMPORTA ECF"
  EXPECT_EQ(j.w.PageControl1->currentWidget()->objectName(), "TabSheet5");
  EXPECT_EQ(j.pagina(), "TabSheet5_1");
  j.botao("Button31")->click();
  EXPECT_EQ(b.dialogos.mensagens.last(), "arquivo origem não definido");

  const QString caminho = b.dir.write("ecf.txt", kArquivo);
  // The path is queued for the file dialog that DEFINIR opens; Edit32 shows it afterwards.
  b.dialogos.arquivos.push_back(caminho);
  j.botao("Button30")->click();  // "DEFINIR"
  EXPECT_EQ(j.obj<QLineEdit>("Edit32")->text(), caminho);
  j.botao("Button31")->click();  // "IMPORTAR"
  EXPECT_EQ(b.dialogos.mensagens.last(), "ok. Arquivo lido.");
  EXPECT_EQ(j.obj<QLabel>("Label58")->text(), "8");
  // "0005" is the layout field of the 0000 line, and code 1 is the first import in a fresh
  // database.
  EXPECT_EQ(j.w.CodVerArquivo, "0005");
  EXPECT_EQ(j.w.CodImporta, "1");

  j.botao("Button32")->click();  // "VER TABELAS IMPORTADAS"
  EXPECT_EQ(j.pagina(), "TabSheet5_2");
  auto* arquivos = j.obj<QTableView>("DBGrid8");
  ASSERT_EQ(arquivos->model()->rowCount(), 1);
  EXPECT_EQ(linhaCom(arquivos, "ARQUIVO_NOME", "ecf.txt"), 0);
  arquivos->setCurrentIndex(arquivos->model()->index(0, 0));
  // Emitting doubleClicked runs the same slot as a user's double-click, with the current index set
  // first.
  emit arquivos->doubleClicked(arquivos->currentIndex());
  EXPECT_EQ(j.pagina(), "TabSheet5_3");
  EXPECT_EQ(j.obj<QLabel>("Label71")->text(), "CÓDIGO IMPORTAÇÃO: 1");

  auto* registros = j.obj<QTableView>("DBGrid9");
  // The register list's order is not asserted, so C155 is found by its TEXTO_REG value.
  const int c155 = linhaCom(registros, "TEXTO_REG", "C155");
  ASSERT_GE(c155, 0);
  registros->setCurrentIndex(registros->model()->index(c155, 0));
  emit registros->doubleClicked(registros->currentIndex());
  EXPECT_EQ(j.pagina(), "TabSheet5_4");
  EXPECT_EQ(j.obj<QLabel>("Label68")->text(), "C155");
  EXPECT_EQ(j.obj<QLabel>("Label72")->text(), "CODIGO IMPORTAÇÃO: 1");
  auto* linhas = j.obj<QTableView>("DBGrid10");
  ASSERT_EQ(linhas->model()->rowCount(), 2);
  EXPECT_EQ(linhaCom(linhas, "COD_CTA", "1.1.02"), 0);  // in key order, as the file has them

  // A click on a title sorts by that column.
  int colunaConta = -1;
  for (int c = 0; c < linhas->model()->columnCount(); ++c)
    if (linhas->model()->headerData(c, Qt::Horizontal).toString() == "COD_CTA") colunaConta = c;
  // If no header reads COD_CTA, colunaConta stays -1.
  emit linhas->horizontalHeader()->sectionClicked(colunaConta);
  EXPECT_EQ(linhaCom(j.obj<QTableView>("DBGrid10"), "COD_CTA", "1.1.01"), 0);

  // The exports write their files where the user confirms.
  const QString csv = b.dir.file("c155.csv"), ecf = b.dir.file("c155.txt");
  b.dialogos.arquivos = {csv, ecf};
  // The queued answers go, in order, to the questions the two exports ask. The two checked below
  // come from the ECF export.
  b.dialogos.respostas = {false, true, true, false};
  j.botao("Button51")->click();  // "Exporta CSV"
  EXPECT_TRUE(QFile::exists(csv));
  j.botao("Button44")->click();  // "Exporta para ECF"
  // QList::value returns an empty string when fewer than two questions were asked, so the check
  // fails instead of reading out of range.
  EXPECT_EQ(b.dialogos.perguntas.value(b.dialogos.perguntas.size() - 2), "Exporta arquivo ECF para c155.txt?");
  EXPECT_EQ(b.dialogos.perguntas.last(), "exportação concluída. Quer ver o arquivo?");
  // The ECF text keeps the file's order, not the grid's.
  EXPECT_EQ(QString::fromLatin1(testing_support::readFile(ecf)),
            "|C150|01012022|31032022|\r\n|C155|1.1.02||100,00|D|10,00|-20,50|89,50|D|7|\r\n|C155|1.1.01||5,00|D|||5,00|D|8|\r\n");

  // Back to the list, and the deletion: "no" keeps everything, "yes" removes the import.
  j.botao("BitBtn22")->click();
  // BitBtn22 and then BitBtn21 walk back two pages, to the list of imports.
  j.botao("BitBtn21")->click();
  EXPECT_EQ(j.pagina(), "TabSheet5_2");
  b.dialogos.respostas = {false};
  j.botao("Button42")->click();
  EXPECT_EQ(b.dialogos.perguntas.last(), "exclui a importação código 1?");
  // After "no", both C155 rows are still there.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C155"), 2);
  b.dialogos.respostas = {true};
  j.botao("Button42")->click();
  EXPECT_EQ(b.dialogos.mensagens.last(), "Ok. exclusão concluída");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_1010_CADIMPORTA"), 0);
  // The deletion clears register tables as well, not only the import catalog.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C155") + b.conta("SELECT COUNT(*) FROM ECF_REG_0000"), 0);
  EXPECT_EQ(j.obj<QTableView>("DBGrid8")->model()->rowCount(), 0);
  // The window's chosen import was the one deleted, so CodImporta is emptied.
  EXPECT_EQ(j.w.CodImporta, "");
  // With the list empty the button says so and asks nothing.
  const qsizetype perguntas = b.dialogos.perguntas.size();
  j.botao("Button42")->click();
  EXPECT_EQ(b.dialogos.mensagens.last(), "nenhuma importação selecionada na lista");
  // An unchanged question count shows that no confirmation was asked.
  EXPECT_EQ(b.dialogos.perguntas.size(), perguntas);
}

// Two periods whose accounts, sorted by COD_CTA, alternate between them.
const QByteArray kDoisPeriodos =
    "|0000|LECF|0005|01234567000189|EMPRESA|0|0|||01012022|31122022|N||0||\r\n"
    "|0001|0|\r\n"
    "|C001|0|\r\n"
    "|C150|01012022|31032022|\r\n"
    "|C155|1.1.02||100,00|D|10,00|-20,50|89,50|D|7|\r\n"
    "|C155|1.1.01||5,00|D|||5,00|D|8|\r\n"
    "|C150|01042022|30062022|\r\n"
    "|C155|1.1.02||89,50|D|||89,50|D|9|\r\n"
    "|C155|1.1.01||5,00|D|1,00||6,00|D|10|\r\n"
    "|C990|8|\r\n"
    "|9999|11|\r\n";

// Imports the file under nome from the import page and shows the list of imported files.
void importaEListas(Janela& j, const QString& nome, const QByteArray& bytes) {
  j.botao("Button33")->click();
  // Edit32 is filled directly, which skips DEFINIR and its file dialog.
  j.obj<QLineEdit>("Edit32")->setText(j.b.dir.write(nome, bytes));
  j.botao("Button31")->click();
  // A fatal assertion here returns only from this helper, and the calling test goes on.
  ASSERT_EQ(j.b.dialogos.mensagens.last(), "ok. Arquivo lido.");
  j.botao("Button32")->click();
}

TEST(JanelaEcf, AGridSortedByAccountExportsItsPeriodsOnceInTheFilesOrder) {
  Janela j;
  importaEListas(j, "ecf.txt", kDoisPeriodos);
  auto* arquivos = j.obj<QTableView>("DBGrid8");
  arquivos->setCurrentIndex(arquivos->model()->index(0, 0));
  emit arquivos->doubleClicked(arquivos->currentIndex());
  auto* registros = j.obj<QTableView>("DBGrid9");
  registros->setCurrentIndex(registros->model()->index(linhaCom(registros, "TEXTO_REG", "C155"), 0));
  emit registros->doubleClicked(registros->currentIndex());
  auto* linhas = j.obj<QTableView>("DBGrid10");
  for (int c = 0; c < linhas->model()->columnCount(); ++c)
    if (linhas->model()->headerData(c, Qt::Horizontal).toString() == "COD_CTA")
      emit linhas->horizontalHeader()->sectionClicked(c);
  linhas = j.obj<QTableView>("DBGrid10");
  // There are four rows: two C155 lines in each of the two periods.
  ASSERT_EQ(linhas->model()->rowCount(), 4);
  // Sorted by account, the rows of the two periods alternate.
  EXPECT_EQ(linhaCom(linhas, "COD_CTA", "1.1.01"), 0);
  // After sorting, the 1.1.01 rows take rows 0 and 1, so the first 1.1.02 row is at 2.
  EXPECT_EQ(linhaCom(linhas, "COD_CTA", "1.1.02"), 2);

  const QString ecf = j.b.dir.file("c155.txt");
  j.b.dialogos.arquivos = {ecf};
  // The export is confirmed, and the offer to view the file is declined.
  j.b.dialogos.respostas = {true, false};
  j.botao("Button44")->click();
  const QList<QByteArray> linhasArquivo = kDoisPeriodos.split('\n');
  // Splitting on '\n' gives indices 3 to 8: C150, C155, C155, C150, C155, C155, each ending in
  // '\r'. Joining with '\n' and adding a final '\n' restores the CRLF line endings, so each period
  // is written once, in file order.
  EXPECT_EQ(testing_support::readFile(ecf), linhasArquivo.mid(3, 6).join('\n') + '\n');
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaEcf, ANoToTheDeletionKeepsTheImportTheWindowWorksOn) {
  Janela j;
  importaEListas(j, "primeira.txt", kDoisPeriodos);
  importaEListas(j, "segunda.txt", kDoisPeriodos);
  // The second import gets code 2 and becomes the window's current import.
  ASSERT_EQ(j.w.CodImporta, "2");
  auto* arquivos = j.obj<QTableView>("DBGrid8");
  // Import 1 is found by its CODIGO value rather than by any assumed list order.
  const int primeira = linhaCom(arquivos, "CODIGO", "1");
  ASSERT_GE(primeira, 0);
  arquivos->setCurrentIndex(arquivos->model()->index(primeira, 0));
  j.b.dialogos.respostas = {false};
  j.botao("Button42")->click();
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "exclui a importação código 1?");
  EXPECT_EQ(j.w.CodImporta, "2");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_1010_CADIMPORTA"), 2);
  // Eight C155 rows means four from each of the two imports, so nothing was deleted.
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM ECF_REG_C155"), 8);
  EXPECT_EQ(j.obj<QTableView>("DBGrid8")->model()->rowCount(), 2);
  // The list's selection stays on the row the user picked.
  EXPECT_EQ(j.obj<QTableView>("DBGrid8")->currentIndex().row(), primeira);
}

TEST(JanelaEcf, AFileThatStopsShowsTheErrorAndKeepsItsLinesBefore) {
  Janela j;
  BancoDeTeste& b = j.b;
  QByteArray ruim = kArquivo;
  ruim.replace("|C155|1.1.01||5,00|", "|C155|1.1.01||5.00|");  // a point where the layout writes a comma
  j.botao("Button33")->click();
  j.obj<QLineEdit>("Edit32")->setText(b.dir.write("ruim.txt", ruim));
  j.botao("Button31")->click();
  // The message window shows the error with the statement; the exception box ends the handler.
  ASSERT_EQ(b.dialogos.errosSql.size(), 1);
  ASSERT_EQ(b.dialogos.excecoes.size(), 1);
  EXPECT_TRUE(b.dialogos.excecoes[0].contains("linha 6")) << b.dialogos.excecoes[0].toStdString();
  EXPECT_TRUE(b.dialogos.errosSql[0].contains("linha 6")) << b.dialogos.errosSql[0].toStdString();
  EXPECT_TRUE(b.dialogos.errosSql[0].contains("\"5.00\"")) << b.dialogos.errosSql[0].toStdString();
  // Label58 stops at the failing line, not at the file's total of eight.
  EXPECT_EQ(j.obj<QLabel>("Label58")->text(), "6");
  EXPECT_NE(b.dialogos.mensagens.last(), "ok. Arquivo lido.");
  // The import record was created before reading stopped, so code 1 is still set.
  EXPECT_EQ(j.w.CodImporta, "1");
  EXPECT_EQ(j.w.cc_linha, 6);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C155"), 1);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C990"), 0);
}

TEST(JanelaEcf, EscGoesOnePageBackAndClosesFromTheMenu) {
  Janela j;
  j.botao("Button33")->click();
  j.botao("Button32")->click();
  // Button32 from the import page opens the list directly, even with nothing imported.
  EXPECT_EQ(j.pagina(), "TabSheet5_2");
  j.esc();
  EXPECT_EQ(j.pagina(), "TabSheet5_1");
  j.esc();
  EXPECT_EQ(j.w.PageControl1->currentWidget()->objectName(), "TabSheet1");
  // The pages still to come open empty and lead back.
  for (const char* b : {"Button1", "Button27", "Button46"}) {
    j.botao(b)->click();
    EXPECT_NE(j.w.PageControl1->currentWidget()->objectName(), "TabSheet1") << b;
    j.esc();
    EXPECT_EQ(j.w.PageControl1->currentWidget()->objectName(), "TabSheet1") << b;
  }
  bool fechou = false;
  // The handler is connected before the final Esc, which on the first page rejects the dialog.
  QObject::connect(&j.w, &QDialog::rejected, [&] { fechou = true; });
  j.esc();
  EXPECT_TRUE(fechou);
}

}  // namespace
