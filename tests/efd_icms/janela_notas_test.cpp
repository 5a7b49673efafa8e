// The notes, items and inventory pages of the EFD ICMS/IPI window, driven offscreen by the object
// names of their controls from the window's menus, on files imported twice: what each page and
// each total shows is what the file says.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QCursor>

#include "core/importador.h"
#include "core/pastas.h"
#include "efd_icms/conteudo_efd.h"
#include "efd_icms/importaefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "gerador_efd_icms.h"
#include "support/janela_teste.h"

namespace {

struct JanelaNotas : JanelaDeTeste<TFrSpedEfdIcmsIpi> {
  ConteudoEfd arquivo;
  // The file imported twice, under two names.
  void importaDuasVezes(const QByteArray& bytes) {
    arquivo = LeConteudoEfd(bytes);
    for (const char* nome : {"primeira.txt", "segunda.txt"}) {
      ImportadorEfdIcms imp(b.dm);
      imp.Importa(b.dir.write(nome, bytes), false);
    }
  }
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    for (const char* interno : {"PageControlTab5", "PageControlTab6"})
      if (auto* s = p->findChild<QStackedWidget*>(interno)) return p->objectName() + "/" + s->currentWidget()->objectName();
    return p->objectName();
  }
  // Every row of a grid, fetched as the grid fetches them when scrolled to its end.
  int todas(const char* grade) {
    QAbstractItemModel* m = achar<QTableView>(grade)->model();
    while (m->canFetchMore({})) m->fetchMore({});
    return m->rowCount();
  }
  int aba(const char* paginas) { return achar<QTabWidget>(paginas)->currentIndex(); }
  void clicaTitulo(const char* grade, const char* campo) {
    QTableView* g = achar<QTableView>(grade);
    for (int c = 0; c < g->model()->columnCount(); ++c)
      if (g->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String(campo)) {
        emit g->horizontalHeader()->sectionClicked(c);
        return;
      }
    ADD_FAILURE() << campo;
  }
  // "Exporta Planilha" answered with a file of the folder; its lines. The dialog proposes the
  // page's own name in the spreadsheet folder.
  QList<QByteArray> exporta(const char* botao, const QString& nome, const QString& proposto) {
    b.dialogos.arquivos.push_back(b.dir.file(nome));
    clica(botao);
    EXPECT_EQ(b.dialogos.propostos.value(b.dialogos.propostos.size() - 1), b.dir.file("ExportaEXCEL/" + proposto));
    QList<QByteArray> linhas = testing_support::readFile(b.dir.file(nome)).split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
  }
  void escolheImportacao(int linha) {
    clica("Button17");
    duploClique("DBGrid10", linha);
  }
};

QByteArray gerado() {
  testing_support::TempDir d;
  GeraArquivoEfdIcms(d.file("g.txt"), 3000);
  return testing_support::readFile(d.file("g.txt"));
}

TEST(JanelaNotasEfdIcms, TheNotesPageTotalsTheFilesEntriesAndExits) {
  for (auto bytes : {arquivoNotas, gerado}) {
    JanelaNotas j;
    j.importaDuasVezes(bytes());
    j.clica("Button14");
    EXPECT_EQ(j.pagina(), "TabSheet5/TabSheet5_2");
    EXPECT_EQ(j.todas("DBGrid7"), 2 * j.arquivo.notas.size());
    EXPECT_EQ(j.texto("Label38"), TextoCentavos(2 * j.arquivo.somaVlDoc(true)));
    EXPECT_EQ(j.texto("Label40"), TextoCentavos(2 * j.arquivo.somaVlDoc(false)));
    // Sorted by a title, the same notes and the same totals.
    j.clicaTitulo("DBGrid7", "VL_DOC");
    EXPECT_EQ(j.todas("DBGrid7"), 2 * j.arquivo.notas.size());
    EXPECT_EQ(j.texto("Label40"), TextoCentavos(2 * j.arquivo.somaVlDoc(false)));
    EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
  }
}

TEST(JanelaNotasEfdIcms, NotesTheirTaxLinesAndGoodsItemsAndTheirExports) {
  JanelaNotas j;
  j.importaDuasVezes(arquivoNotas());

  // Notes over every import, from the first page.
  j.clica("Button14");
  ASSERT_EQ(j.linhas("DBGrid7"), 6);
  j.clicaTitulo("DBGrid7", "COD_PART_1");  // the participant's own code column sorts too
  j.clicaTitulo("DBGrid7", "CODIGO");
  EXPECT_EQ(j.celula("DBGrid7", 0, "NUM_DOC"), "123456");

  // The first note: an entry with its participant, one tax line and one good.
  j.duploClique("DBGrid7", 0);
  EXPECT_EQ(j.pagina(), "TabSheet5/TabSheet5_3");
  EXPECT_EQ(j.aba("PageControlTab5_3"), 1);  // the goods
  EXPECT_EQ(j.texto("Label41"), "ENTRADA");
  EXPECT_EQ(j.texto("Label22"), "1");
  EXPECT_EQ(j.texto("Label23"), "1");
  EXPECT_EQ(j.texto("Label24"), "123456");
  EXPECT_EQ(j.texto("Label25"), QString::fromUtf8("FORNECEDOR D'ÁGUA SA"));
  EXPECT_EQ(j.texto("Label26"), "00987654000110");
  EXPECT_EQ(j.texto("Label27"), "05012023");
  EXPECT_EQ(j.texto("Label28"), "1000");
  EXPECT_EQ(j.linhas("DBGrid8"), 1);
  EXPECT_EQ(j.texto("Label36"), "1.000,00");
  EXPECT_EQ(j.linhas("DBGrid9"), 1);
  EXPECT_EQ(j.celula("DBGrid9", 0, "DESCR_ITEM"), QString::fromUtf8("AÇÚCAR CRISTAL"));
  EXPECT_EQ(j.texto("Label34"), "1.000,00");

  // The second: no IND_OPER (an exit), a participant without its 0150, a negative tax line, no goods.
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet5/TabSheet5_2");
  j.duploClique("DBGrid7", 1);
  EXPECT_EQ(j.texto("Label41"), QString::fromUtf8("SAÍDA"));
  EXPECT_TRUE(j.texto("Label21").isEmpty());
  EXPECT_TRUE(j.texto("Label25").isEmpty());
  EXPECT_EQ(j.texto("Label28"), "-50");
  EXPECT_EQ(j.texto("Label36"), "-50,00");
  EXPECT_EQ(j.linhas("DBGrid9"), 0);
  EXPECT_EQ(j.texto("Label34"), "0,00");
  j.clica("BitBtn10");
  EXPECT_EQ(j.consultasEmUso(), 1);

  // The notes' spreadsheet: the field names, then one line per note.
  const QList<QByteArray> notas = j.exporta("Button15", "notas.csv", "SPED_ICMS_NotasComParticipantes.csv");
  ASSERT_EQ(notas.size(), 7);
  EXPECT_TRUE(notas[0].startsWith("CODIGO;CODIMPORTA;REG;NUM_LINHA_TXT;TIPO_OPER;")) << notas[0].toStdString();
  EXPECT_TRUE(notas[0].contains(";COD_PART;COD_EM_0150;COD_IMP_EM_0150;REG_EM_0150;COD_PART_1;"));
  EXPECT_TRUE(notas[1].startsWith("\"1\";\"1\";\"C100\";")) << notas[1].toStdString();
  EXPECT_EQ(j.b.dialogos.perguntas.last(), "exportado para " + j.b.dir.file("notas.csv") + ". Quer vê-lo?");
  j.clica("BitBtn9");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  j.w->Button15Click();  // the list is closed: nothing to export
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Não há consulta aberta nesta grade para exportar: abra a consulta de novo."));

  // Tax lines of every import.
  j.clica("Button13");
  EXPECT_EQ(j.pagina(), "TabSheet5/TabSheet5_1");
  EXPECT_EQ(j.linhas("DBGrid6"), 2 * j.arquivo.linhasC190());
  const QList<QByteArray> itens = j.exporta("Button16", "itens.csv", "SPED_ICMS_Items_e_Notas.csv");
  EXPECT_EQ(itens.size(), 1 + 2 * j.arquivo.linhasC190());
  EXPECT_TRUE(itens[0].contains(";VL_IPI;COD_OBS;COD_EM_NOTA;")) << itens[0].toStdString();
  EXPECT_TRUE(itens[0].contains(";VL_BC_ICMS_1;VL_ICMS_1;VL_BC_ICMS_ST_1;VL_ICMS_ST_1;VL_IPI_1;"));
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");

  // Tax lines of the second import, from the consultation menu of one import.
  j.escolheImportacao(1);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  j.clica("Button20");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_4");
  ASSERT_EQ(j.linhas("DBGrid18"), j.arquivo.linhasC190());
  for (int i = 0; i < j.linhas("DBGrid18"); ++i) EXPECT_EQ(j.celula("DBGrid18", i, "CODIMPORTA"), "2");
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  // The notes of every import, from the same menu; their way back is the first page.
  j.clica("Button21");
  EXPECT_EQ(j.pagina(), "TabSheet5/TabSheet5_2");
  EXPECT_EQ(j.linhas("DBGrid7"), 6);
  j.clica("BitBtn9");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  j.clica("Button17");
  j.clica("BitBtn11");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

// A spreadsheet of thousands of rows is long work: the wait cursor shows while it is written and
// the window keeps handling its paint events (a timer of the event loop goes on firing), not only
// before and after; the cursor comes back at its end.
TEST(JanelaNotasEfdIcms, ALongExportShowsTheWaitCursorAndKeepsThePaintingGoing) {
  JanelaNotas j;
  testing_support::TempDir d;
  GeraArquivoEfdIcms(d.file("g.txt"), 12000);
  const QByteArray bytes = testing_support::readFile(d.file("g.txt"));
  j.arquivo = LeConteudoEfd(bytes);
  ImportadorEfdIcms imp(j.b.dm);
  imp.Importa(j.b.dir.write("grande.txt", bytes), false);
  j.clica("Button13");
  const int linhas = j.arquivo.linhasC190();
  ASSERT_GE(linhas, 2000);

  int voltas = 0, voltasComEspera = 0;
  QTimer relogio;
  relogio.setInterval(0);
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    ++voltas;
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) ++voltasComEspera;
  });
  relogio.start();
  j.b.dialogos.respostas = {false};
  const QList<QByteArray> itens = j.exporta("Button16", "itens.csv", "SPED_ICMS_Items_e_Notas.csv");
  relogio.stop();
  EXPECT_EQ(itens.size(), 1 + linhas);
  EXPECT_GE(voltasComEspera, linhas / 500) << voltas;
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaNotasEfdIcms, TheInventoryOfTheChosenImport) {
  JanelaNotas j;
  // With no import in the list there is none to consult.
  j.clica("Button17");
  emit j.achar<QTableView>("DBGrid10")->doubleClicked(QModelIndex());
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  j.clica("Button18");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Nenhuma importação escolhida: escolha uma importação na lista."));
  j.clica("Button20");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  j.clica("BitBtnOutraImportacao");
  j.clica("BitBtn11");

  j.importaDuasVezes(arquivoNotas());
  j.escolheImportacao(1);
  j.clica("Button18");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_3");
  EXPECT_EQ(j.aba("PageControlTab6_3"), 0);
  EXPECT_TRUE(j.texto("LabelImportacaoInventario").startsWith("CODIMPORTA: 2"));
  struct Grade {
    const char* nome;
    const char* registro;
  } grades[] = {{"DBGrid12", "H001"}, {"DBGrid13", "H005"}, {"DBGrid11", "H010"},
                {"DBGrid14", "H020"}, {"DBGrid15", "H030"}, {"DBGrid35", "H010"}};
  for (const Grade& g : grades) {
    EXPECT_EQ(j.linhas(g.nome), j.arquivo.registros.value(g.registro)) << g.nome;
    for (int i = 0; i < j.linhas(g.nome); ++i) EXPECT_EQ(j.celula(g.nome, i, "CODIMPORTA"), "2") << g.nome;
  }
  ASSERT_EQ(j.linhas("DBGrid35"), 2);
  EXPECT_EQ(j.celula("DBGrid35", 0, "DESCR_ITEM"), QString::fromUtf8("AÇÚCAR CRISTAL"));
  EXPECT_EQ(j.celula("DBGrid35", 0, "DESCR_UNID"), "UNIDADE");
  EXPECT_EQ(j.celula("DBGrid35", 1, "COD_ITEM"), "X999");
  EXPECT_TRUE(j.celula("DBGrid35", 1, "DESCR_ITEM").isEmpty());
  EXPECT_TRUE(j.celula("DBGrid35", 1, "DESCR_UNID").isEmpty());
  EXPECT_EQ(j.texto("LabelTotalInventario"), TextoCentavos(j.arquivo.somaInventario()));
  EXPECT_EQ(j.consultasEmUso(), 7);  // the imports list and the six grids

  const QList<QByteArray> planilha = j.exporta("Button39", "inventario.csv", "SPED_ICMS_CSInventH010.csv");
  ASSERT_EQ(planilha.size(), 3);
  EXPECT_TRUE(planilha[0].startsWith("CODIGO;CODIMPORTA;REG;NUM_LINHA_TXT;COD_ITEM;DESCR_ITEM;COD_UNID;DESCR_UNID;"));
  EXPECT_TRUE(planilha[2].contains(";\"X999\";\"\";\"ZZ\";\"\";\"1\";\"5\";\"5\";")) << planilha[2].toStdString();

  // Left, the page gives back every grid's query, the inventory list's too; opened again, each
  // grid's query is replaced, never one more.
  j.clica("BitBtn12");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  EXPECT_EQ(j.consultasEmUso(), 1);  // only the imports list stays
  EXPECT_LE(j.linhas("DBGrid35"), 0);
  j.clica("Button18");
  EXPECT_EQ(j.consultasEmUso(), 7);
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  EXPECT_EQ(j.consultasEmUso(), 1);
  QTest::keyClick(j.w, Qt::Key_Escape);
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");  // at the menu no query is held
  EXPECT_EQ(j.consultasEmUso(), 0);
  j.escolheImportacao(1);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();

  // The list cannot be opened (its statement's file cannot be written): the register tabs are
  // filled, the list is empty, and its total no longer shows the earlier list's.
  QDir(DiretorioExportaTxt()).remove("EFD_ICMS_CsInventH010.txt");
  ASSERT_TRUE(QDir(DiretorioExportaTxt()).mkpath("EFD_ICMS_CsInventH010.txt"));
  j.clica("Button18");
  EXPECT_EQ(j.b.dialogos.excecoes.size(), 1);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_3");
  EXPECT_LE(j.linhas("DBGrid35"), 0);
  EXPECT_TRUE(j.texto("LabelTotalInventario").isEmpty()) << j.texto("LabelTotalInventario").toStdString();
  QDir(DiretorioExportaTxt()).rmdir("EFD_ICMS_CsInventH010.txt");
}

// A file without its 0000 line is no EFD ICMS/IPI file: refused, it leaves no header row, and the
// list holds the imports before it; a third import, with its 0000, is chosen and consulted.
TEST(JanelaNotasEfdIcms, AFileWithoutItsOpeningLineIsRefusedAndLeavesNoImport) {
  JanelaNotas j;
  j.importaDuasVezes(arquivoNotas());
  QByteArray semAbertura = arquivoNotas();
  semAbertura.remove(0, semAbertura.indexOf('\n') + 1);
  ImportadorEfdIcms recusada(j.b.dm);
  try {
    recusada.Importa(j.b.dir.write("sem0000.txt", semAbertura), false);
    ADD_FAILURE() << "arquivo sem 0000 importado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("não parece ser um arquivo de EFD ICMS/IPI"))) << e.what();
  }
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 2);
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA NOT IN (1, 2)"), 0);

  ImportadorEfdIcms imp(j.b.dm);
  imp.Importa(j.b.dir.write("terceira.txt", arquivoNotas()), false);
  const QString cod = imp.CodImporta;
  j.clica("Button17");
  ASSERT_EQ(j.linhas("DBGrid10"), 3);
  int linha = -1;
  for (int i = 0; i < j.linhas("DBGrid10"); ++i)
    if (j.celula("DBGrid10", i, "CODIGO") == cod) linha = i;
  ASSERT_GE(linha, 0);
  EXPECT_EQ(j.celula("DBGrid10", linha, "CODIMPORTA"), cod);
  j.duploClique("DBGrid10", linha);
  j.clica("Button18");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_3");
  ASSERT_EQ(j.linhas("DBGrid35"), 2);
  EXPECT_EQ(j.celula("DBGrid35", 0, "CODIMPORTA"), cod);
  EXPECT_EQ(j.texto("LabelTotalInventario"), TextoCentavos(j.arquivo.somaInventario()));
  j.clica("BitBtn12");
  j.clica("Button20");
  ASSERT_EQ(j.linhas("DBGrid18"), j.arquivo.linhasC190());
  EXPECT_EQ(j.celula("DBGrid18", 0, "CODIMPORTA"), cod);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

}  // namespace
