// The EFD Contribuições window driven as a user would, offscreen, by the object names of its
// controls: import with the counter, the imports list, the choice of an import, deletion, Esc.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "core/arquivoini.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "support/janela_teste.h"

namespace {

struct JanelaContrib : JanelaDeTeste<TFrEfdContribuicoes> {
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    if (p == w->TabSheet9) return p->objectName() + "/" + w->PageControlTab9->currentWidget()->objectName();
    return p->objectName();
  }
  // "Definir" answered with the path, then "Importar".
  void importa(const QString& caminho) {
    b.dialogos.arquivos.push_back(caminho);
    clica("ButtonDefinir");
    clica("ButtonImportar");
  }
};

const QByteArray kArquivo =
    "|0000|006|0|||01012023|31012023|EMPRESA D'OESTE LTDA|01234567000189|SP|3550308||00|9|\r\n"
    "|0001|0|\r\n"
    "|C001|0|\r\n"
    "|C500|F001|06|00|001||123|10012023|10012023|100,00|0,00||1,65|7,60||\r\n"
    "|C501|50|100,00|04|100,00|1,6500|1,65|CTA|\r\n"
    "|C505|50|100,00|04|90,00|7,6000|7,60|CTA|\r\n"
    "|C990|5|\r\n"
    "|9999|8|\r\n";

TEST(JanelaEfdContrib, ImportListChooseAndDelete) {
  JanelaContrib j;
  EXPECT_EQ(j.pagina(), "TabSheet1");
  j.clica("Button29");
  EXPECT_EQ(j.pagina(), "TabSheetImporta");
  j.clica("ButtonImportar");
  EXPECT_EQ(j.ultimaMensagem(), "arquivo origem não definido");

  const QString caminho = j.grava("contrib.txt", kArquivo);
  j.importa(caminho);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
  EXPECT_TRUE(j.ultimaMensagem().startsWith("ok. Arquivo lido.")) << j.ultimaMensagem().toStdString();
  EXPECT_EQ(j.texto("LabelLinhasLidas"), "8");
  EXPECT_EQ(j.w->CodImpEfd, "1");
  EXPECT_EQ(ObtemNomeArqImportaEfdContrib(QString()), caminho);
  // The same file again is a second import.
  j.clica("ButtonImportar");
  EXPECT_EQ(j.w->CodImpEfd, "2");
  j.clica("BitBtnRetornaImporta");
  EXPECT_EQ(j.pagina(), "TabSheet1");

  j.clica("Button34");
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_1");
  ASSERT_EQ(j.linhas("DBGrid17"), 2);
  j.duploClique("DBGrid17", 0);
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_2");
  EXPECT_EQ(j.w->CodImpEfd, "1");
  EXPECT_EQ(j.texto("Label71"), "1");
  EXPECT_EQ(j.texto("Label72"), j.b.dir.path() + "/");
  EXPECT_EQ(j.texto("Label73"), "contrib.txt");
  EXPECT_EQ(j.texto("Label76"), "01234567000189");
  EXPECT_EQ(j.texto("Label77"), "EMPRESA D'OESTE LTDA");
  EXPECT_EQ(j.celula("DBGrid17", 0, "SITUACAO").trimmed(), "COMPLETA");
  j.clica("BitBtn26");
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_1");

  // Deletion of the import in the current row: No keeps it, Yes removes it everywhere.
  j.b.dialogos.respostas = {false};
  j.clica("ButtonExcluiImportacao");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0128_IMPORTA"), 2);
  j.clica("ButtonExcluiImportacao");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "exclui a importação código 1?");
  EXPECT_EQ(j.ultimaMensagem(), "Ok. exclusão concluída");
  EXPECT_FALSE(j.achar<QProgressBar>("ProgressBarExclusao")->isVisible());
  EXPECT_EQ(j.linhas("DBGrid17"), 1);
  EXPECT_TRUE(j.w->CodImpEfd.isEmpty());
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0128_IMPORTA"), 1);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_C505 WHERE COD_IMP_EFD = 1"), 0);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0132_TEXTO WHERE COD_IMP_EFD = 2"), 8);
  j.clica("BitBtn27");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

// Esc closes the window from any page; the next opening starts on the first page.
TEST(JanelaEfdContrib, EscClosesTheWindowFromAnyPage) {
  JanelaContrib j;
  j.clica("Button34");
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_1");
  j.w->show();
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_FALSE(j.w->isVisible());
  EXPECT_EQ(j.w->result(), QDialog::Rejected);
}

// A line refused stops the import: the message names it, the counter shows it, and the import
// is there to be deleted.
TEST(JanelaEfdContrib, AStoppedImportSaysWhere) {
  JanelaContrib j;
  QByteArray arquivo = kArquivo;
  arquivo.replace("|C500|", "|C5OO|");
  const QString caminho = j.grava("contrib.txt", arquivo);
  j.clica("Button29");
  j.importa(caminho);
  ASSERT_EQ(j.b.dialogos.excecoes.size(), 1);
  const QString erro = j.b.dialogos.excecoes[0];
  EXPECT_TRUE(erro.contains("o registro C501 não tem antes dele, neste arquivo, o registro C500")) << erro.toStdString();
  EXPECT_TRUE(erro.contains("na linha 5;")) << erro.toStdString();
  EXPECT_EQ(j.texto("LabelLinhasLidas"), "5");
  EXPECT_EQ(j.w->CodImpEfd, "1");
  // The list shows the import as incomplete.
  j.clica("BitBtnRetornaImporta");
  j.clica("Button34");
  EXPECT_EQ(j.celula("DBGrid17", 0, "SITUACAO").trimmed(), "INCOMPLETA");
}

}  // namespace

namespace {

// The tables page lists the module's tables once each, in name order, and shows the rows of the
// one double-clicked; nothing selected is said, and "Retornar" gives the grid's query back.
TEST(JanelaEfdContrib, TheTablesPageListsTheModulesTablesAndShowsOne) {
  JanelaContrib j;
  j.clica("Button29");
  j.importa(j.grava("contrib.txt", kArquivo));
  j.clica("BitBtnRetornaImporta");
  j.clica("Button2");
  j.clica("BitBtn2");
  j.clica("Button2");  // twice: each table once
  EXPECT_EQ(j.pagina(), "TabSheet3");
  QStringList tabelas = j.itens("ListBox1");
  EXPECT_TRUE(tabelas.contains("EFD_CTRIB_C505"));
  EXPECT_EQ(QStringList(tabelas).removeDuplicates(), 0);
  QStringList ordenadas = tabelas;
  ordenadas.sort();
  EXPECT_EQ(tabelas, ordenadas);
  for (const QString& t : tabelas) EXPECT_TRUE(t.startsWith("EFD_CTRIB")) << t.toStdString();

  j.achar<QListWidget>("ListBox1")->setCurrentRow(-1);
  emit j.achar<QListWidget>("ListBox1")->itemDoubleClicked(nullptr);
  EXPECT_EQ(j.ultimaMensagem(), "SELECIONE UMA TABELA NA LISTA AO LADO");
  j.duploCliqueItem("ListBox1", "EFD_CTRIB_C505");
  ASSERT_EQ(j.linhas("DBGrid1"), 1);
  EXPECT_EQ(j.celula("DBGrid1", 0, "REG"), "C505");
  j.clica("BitBtn2");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
}

}  // namespace
