// The EFD ICMS/IPI catalogue browsed read-only, the loading of its field rows from a ';' file,
// and the table browsers (every table; one import's rows), without and with the window.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "efd_icms/arquivo_efd.h"
#include "efd_icms/catalogoefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "support/consultas_teste.h"
#include "support/janela_teste.h"

using testing_support::BancoDeTeste;
using testing_support::coluna;
using testing_support::erroDe;
using testing_support::texto;

namespace {

// Writes the bytes into a file of that name in the test's own directory and returns its full path,
// so the path can go to the loader or be queued as a dialog's answer.
QString grava(BancoDeTeste& b, const QString& nome, const QByteArray& conteudo) {
  QFile f(b.dir.file(nome));
  f.open(QIODevice::WriteOnly);
  f.write(conteudo);
  return f.fileName();
}

// Version 90 and its block Z are added, so the versions listing is expected to end with 90 and the
// blocks of 90 to be only Z; the other listings are checked against plain counts.
TEST(CatalogoEfdIcms, ListingsFollowTheirParent) {
  BancoDeTeste b;
  b.dm.EnviaComandoDb("INSERT INTO EFD_I0_0120_VERSAO (CODIGO, DESCRICAO, INICIO_VIGENCIA) VALUES (90, 'Outra', '2030-01-01')");
  b.dm.EnviaComandoDb("INSERT INTO EFD_I0_0121_BLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO) VALUES (900, 90, 'Z', 'Bloco Z')");
  const QStringList versoes = coluna(b, CadVersoesLayoutEfdIcmsIpi(b.dm, {}), "CODIGO");
  EXPECT_EQ(versoes.size(), b.conta("SELECT COUNT(*) FROM EFD_I0_0120_VERSAO"));
  EXPECT_EQ(versoes.last(), "90");
  EXPECT_EQ(coluna(b, CadLayoutEfdIcmsIpi_Blocos(b.dm, "90", {}), "BLOCO"), QStringList{"Z"});
  const QString primeiro = versoes.first();
  EXPECT_EQ(coluna(b, CadLayoutEfdIcmsIpi_Blocos(b.dm, primeiro, {}), "CODIGO").size(),
            b.conta("SELECT COUNT(*) FROM EFD_I0_0121_BLOCOS WHERE CODVERSAO = " + primeiro));
  // Takes the lowest block code that has tables, so the tables listing has rows to sort.
  const QString bloco = texto(b, "SELECT MIN(CODBLOCO) FROM EFD_I0_0122_TABS");
  const QStringList regs = coluna(b, CadLayoutEfdIcmsIpi_Tabelas(b.dm, bloco, "TEXTO_REG DESC"), "TEXTO_REG");
  EXPECT_EQ(regs.size(), b.conta("SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CODBLOCO = " + bloco));
  // With TEXTO_REG DESC the first register must not sort below the last one.
  EXPECT_GE(regs.value(0), regs.value(regs.size() - 1));
  // An order text carrying a second statement is refused with an error named after the listing
  // routine.
  EXPECT_TRUE(erroDe([&] { CadLayoutEfdIcmsIpi_Tabelas(b.dm, bloco, "1; DROP TABLE X"); })
                  .startsWith("erro rotina TdmdbMovra::CadLayoutEfdIcmsIpi_Tabelas: "));
}

TEST(CatalogoEfdIcms, FieldsLoaderAsksEachLineStoresItWholeAndStopsAtALineItCannotTake) {
  BancoDeTeste b;
  // The file has a CR LF line, a blank line and an LF line with a ninth field past OBRIGA; the
  // first line has TAM "004" and an empty DECIMAIS.
  const QString arquivo =
      grava(b, "campos.csv", "12;1;REG;Texto fixo contendo \"C100\" d'entrada;C;004;;S\r\n\r\n12;2;IND_OPER;Indicador;N;1;0;S;extra\n");
  EXPECT_TRUE(CarregaCamposEfdIcms(b.dm, arquivo));
  // The question shows each field on its own line inside brackets, with the empty DECIMAIS as an
  // empty line.
  EXPECT_EQ(b.dialogos.perguntas.value(0), "[12\n1\nREG\nTexto fixo contendo \"C100\" d'entrada\nC\n004\n\nS\n]?");
  EXPECT_EQ(b.dialogos.perguntas.size(), 2);  // the blank line is passed over
  // The stored row shows TAM "004" as 4 and the empty DECIMAIS and the absent CONTROLE as NULL,
  // which COALESCE turns into -1.
  EXPECT_EQ(texto(b, "SELECT CODTABELA || '|' || NUM_ORDEM || '|' || NOME_CAMPO || '|' || DESCRICAO || '|' || TIPO || "
                     "'|' || TAM || '|' || COALESCE(DECIMAIS, -1) || '|' || OBRIGA || '|' || COALESCE(CONTROLE, -1) "
                     "FROM EFD_I0_0123_CAMPOS WHERE NUM_ORDEM = 1"),
            "12|1|REG|Texto fixo contendo \"C100\" d'entrada|C|4|-1|S|-1");
  // The ninth field of the second line does not displace OBRIGA.
  EXPECT_EQ(texto(b, "SELECT OBRIGA FROM EFD_I0_0123_CAMPOS WHERE NUM_ORDEM = 2"), "S");
  // The two rows got consecutive keys, so one key was taken per line.
  const qint64 chaves = b.conta("SELECT MAX(CODIGO) - MIN(CODIGO) FROM EFD_I0_0123_CAMPOS");
  EXPECT_EQ(chaves, 1);

  // No at the first line stores nothing and says nothing.
  b.dialogos.respostas = {false};
  EXPECT_FALSE(CarregaCamposEfdIcms(b.dm, arquivo));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0123_CAMPOS"), 2);

  // In each case the second line is bad. The first line, A, is stored and the third is never
  // reached, so only A is left for table 13.
  struct Caso {
    const char* nome;
    QByteArray segunda;
    const char* mensagem;
  } casos[] = {
      {"short line", "13;2;X;Y;C;1;0", "linha 2 do arquivo"},
      {"order not a number", "13;2a;X;Y;C;1;0;S", "o campo NUM_ORDEM tem [2a], que não é um número inteiro"},
      {"no description", "13;2;X;;C;1;0;S", "ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Clears table 13 so that each case starts from no rows.
    b.dm.EnviaComandoDb("DELETE FROM EFD_I0_0123_CAMPOS WHERE CODTABELA = 13");
    // The short line has seven fields where eight are read.
    const QString caminho = grava(b, "ruim.csv", "13;1;A;Um;C;1;0;S\n" + c.segunda + "\n13;3;C;Tres;C;1;0;S\n");
    const QString erro = erroDe([&] { CarregaCamposEfdIcms(b.dm, caminho); });
    EXPECT_TRUE(erro.contains(c.mensagem)) << erro.toStdString();
    EXPECT_TRUE(erro.contains("linha 2 do arquivo")) << erro.toStdString();
    EXPECT_EQ(texto(b, "SELECT LIST(NOME_CAMPO) FROM EFD_I0_0123_CAMPOS WHERE CODTABELA = 13"), "A");
  }

  // A missing file returns false and shows a message with the path in brackets.
  EXPECT_FALSE(CarregaCamposEfdIcms(b.dm, b.dir.file("nao existe.csv")));
  EXPECT_EQ(b.dialogos.mensagens.last(), "arquivo [" + b.dir.file("nao existe.csv") + "] não pode ser aberto");
}

// The browsers open only a name of their list, sort only by a column of that table, and filter by
// an import only when one was chosen; nothing of a refused request reaches the database.
TEST(CatalogoEfdIcms, BrowserOpensOnlyListedTablesAndTheirOwnColumns) {
  BancoDeTeste b;
  // The list holds the import tables and leaves out the catalogue tables, as the two checks below
  // require.
  const QStringList lista = TabelasDaImportacaoEfdIcms(b.dm);
  ASSERT_TRUE(lista.contains("EFD_ICMS_C100"));
  EXPECT_FALSE(lista.contains("EFD_I0_0120_VERSAO"));
  struct Caso {
    const char* tabela;
    bool porImportacao;
    const char* codigo;
    const char* ordem;
    // An empty text here means the table is expected to open.
    const char* erro;  // empty: opens
  } casos[] = {
      {"EFD_ICMS_C100", true, "1", "NUM_DOC", ""},
      {"EFD_ICMS_C100", false, "", "", ""},
      {"EFD_I0_0120_VERSAO", false, "", "", "não está na lista de tabelas"},
      {"EFD_ICMS_C100 WHERE 1=1", false, "", "", "não está na lista de tabelas"},
      {"EFD_ICMS_C100", false, "", "DESCRICAO", "não tem a coluna [DESCRICAO]"},
      {"EFD_ICMS_C100", true, "", "", "nenhuma importação foi escolhida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    DataSource* ds = nullptr;
    const QString erro = erroDe([&] { ds = AbreTabelaDaLista(b.dm, lista, c.tabela, c.porImportacao, c.codigo, c.ordem); });
    // The first character of the expected error tells the failing cases from those that open.
    if (*c.erro) {
      EXPECT_TRUE(erro.startsWith("erro rotina TdmdbMovra::AbreConsultaTab: ")) << erro.toStdString();
      EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
    } else {
      EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
      // Closes the opened query so that it does not stay open after its case.
      b.dm.FechaQueryGenerico(ds);
    }
  }
  // No SQL error was recorded, so the refused requests were stopped before any query ran.
  EXPECT_TRUE(b.dialogos.errosSql.isEmpty());
}

// Wraps the test window so pages can be compared as text.
struct JanelaEfd : JanelaDeTeste<TFrSpedEfdIcmsIpi> {
  // Gives the name of the page of PageControl1. For the two pages that hold an inner stacked
  // widget it adds that widget's current page, for example "TabSheet2/TabSheet2_1".
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    for (const char* interno : {"PageControlTab2", "PageControlTab6"})
      if (auto* s = p->findChild<QStackedWidget*>(interno)) return p->objectName() + "/" + s->currentWidget()->objectName();
    return p->objectName();
  }
};

TEST(CatalogoEfdIcmsJanela, BrowsesTheCatalogueDownAndBackAndShowsARegisterListFile) {
  JanelaEfd j;
  // With every end of validity cleared, Label10 is expected to show only its caption.
  j.b.dm.EnviaComandoDb("UPDATE EFD_I0_0120_VERSAO SET FIM_VIGENCIA = NULL");
  j.clica("Button2");
  // A second click on Button2 still leaves only one query in use.
  j.clica("Button2");
  EXPECT_EQ(j.consultasEmUso(), 1);
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_1");
  EXPECT_FALSE(j.achar("Button3")->isEnabled());
  ASSERT_GT(j.linhas("DBGrid1"), 0);
  const QString versao = j.celula("DBGrid1", 0, "CODIGO");

  // A double click on a version goes down to its blocks, and the labels take that version's dates
  // and description.
  j.duploClique("DBGrid1", 0);
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_2");
  EXPECT_EQ(j.linhas("DBGrid2"), j.b.conta("SELECT COUNT(*) FROM EFD_I0_0121_BLOCOS WHERE CODVERSAO = " + versao));
  EXPECT_EQ(j.texto("Label9"), "INICIO_VIGENCIA: " + j.celula("DBGrid1", 0, "INICIO_VIGENCIA"));
  EXPECT_EQ(j.texto("Label10"), "FIM_VIGENCIA: ");
  EXPECT_EQ(j.texto("Label11"), j.celula("DBGrid1", 0, "DESCRICAO"));

  j.duploClique("DBGrid2", 1);
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_3");
  EXPECT_EQ(j.linhas("DBGrid3"),
            j.b.conta("SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CODBLOCO = " + j.celula("DBGrid2", 1, "CODIGO")));
  EXPECT_EQ(j.texto("Label8"), j.celula("DBGrid1", 0, "DESCRICAO"));
  EXPECT_EQ(j.texto("Label12"), j.celula("DBGrid2", 1, "BLOCO") + " / " + j.celula("DBGrid2", 1, "DESCRICAO"));
  // Versions, blocks and tables are each held by one open query.
  EXPECT_EQ(j.consultasEmUso(), 3);

  const QString lista = j.b.dir.file("TABELAS EFD_ICMS_IPI.csv");
  {
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("C100;Nota Fiscal\r\nC170;Itens do documento\r\n");
  }
  // No file is queued, so the dialog is cancelled and the page stays.
  j.clica("Button8");  // cancelled
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_3");
  j.b.dialogos.arquivos = {lista};
  j.clica("Button8");
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_5");
  // The memo shows the file with its CR LF turned into line ends and no final line end.
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo1")->toPlainText(), "C100;Nota Fiscal\nC170;Itens do documento");
  j.clica("BitBtn5");
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_3");
  j.clica("BitBtn3");
  j.esc();  // as "&Retornar" of the blocks
  EXPECT_EQ(j.pagina(), "TabSheet2/TabSheet2_1");
  j.clica("BitBtn1");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  // Going back to the first page closes all three queries.
  EXPECT_EQ(j.consultasEmUso(), 0);

  // "Importa campos csv" from the menu.
  const QString campos = j.b.dir.file("campos.csv");
  {
    QFile f(campos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12;1;REG;Registro;C;4;;S\n");
  }
  j.b.dialogos.arquivos = {campos};
  j.clica("Button11");
  EXPECT_EQ(j.ultimaMensagem(), "concluido");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_I0_0123_CAMPOS"), 1);
}

TEST(CatalogoEfdIcmsJanela, TableBrowsersShowEveryImportOrOnlyTheChosenOne) {
  JanelaEfd j;
  // Two imports; the second file lacks the notes of block C but the first.
  QByteArray segundo = arquivoEfd();
  // Cuts from the lower-case line up to the C990 line, so the second import keeps only the first
  // C100 and has fewer C100 rows than the first.
  segundo.remove(segundo.indexOf("|c100|"), segundo.indexOf("|C990|") - segundo.indexOf("|c100|"));
  // Each file's path is queued as the dialog's answer and then goes through the same four clicks;
  // the imports then get codes 1 and 2, as the counts below rely on.
  for (const auto& [nome, conteudo] : {std::pair{"efd_01.txt", arquivoEfd()}, std::pair{"efd_02.txt", segundo}}) {
    QFile f(j.b.dir.file(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    j.b.dialogos.arquivos.push_back(f.fileName());
    j.clica("Button1");
    j.clica("Button9");
    j.clica("Button10");
    j.clica("BitBtn6");
  }
  const qint64 todas = j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_C100");
  const qint64 daSegunda = j.b.conta("SELECT COUNT(*) FROM EFD_ICMS_C100 WHERE CODIMPORTA = 2");
  ASSERT_GT(daSegunda, 0);
  ASSERT_GT(todas, daSegunda);

  // The browser is opened, left and opened again before it is checked.
  j.clica("Button12");
  j.clica("BitBtn7");
  j.clica("Button12");
  EXPECT_EQ(j.pagina(), "TabSheet4");
  const QStringList nomes = j.itens("ListBox1");
  EXPECT_EQ(nomes.count("EFD_ICMS_C100"), 1);
  EXPECT_EQ(nomes.count("EFD_I0_0120_VERSAO"), 1);
  // Every name listed starts with one of the two prefixes of the EFD tables.
  for (const QString& n : nomes) EXPECT_TRUE(n.startsWith("EFD_ICM") || n.startsWith("EFD_I0_")) << n.toStdString();
  // Calling the handler with nothing selected asks for a table instead of opening one.
  j.w->ListBox1DblClick();
  EXPECT_EQ(j.ultimaMensagem(), "SELECIONE UMA TABELA NA LISTA AO LADO");
  j.duploCliqueItem("ListBox1", "EFD_ICMS_C100");
  EXPECT_EQ(j.texto("Label58"), "EFD_ICMS_C100");
  EXPECT_EQ(j.linhas("DBGrid5"), todas);
  // Sorting by CODIMPORTA puts rows of import 1 first.
  j.clicaTitulo("DBGrid5", "CODIMPORTA");
  EXPECT_EQ(j.celula("DBGrid5", 0, "CODIMPORTA"), "1");
  EXPECT_EQ(j.consultasEmUso(), 1);
  j.esc();  // as "&Retornar"
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);

  // The second import, chosen on the consultation page.
  j.clica("Button17");
  int linha = -1;
  for (int r = 0; r < j.linhas("DBGrid10"); ++r)
    if (j.celula("DBGrid10", r, "CODIGO") == "2") linha = r;
  ASSERT_GE(linha, 0);
  j.duploClique("DBGrid10", linha);
  j.clica("Button22");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_5");
  const QStringList daImportacao = j.itens("ListBox2");
  EXPECT_EQ(daImportacao.count("EFD_ICMS_C100"), 1);
  // Catalogue tables have no import rows, so the list for one import leaves them out.
  EXPECT_EQ(daImportacao.filter("EFD_I0_").size(), 0);  // tables without import rows
  j.duploCliqueItem("ListBox2", "EFD_ICMS_C100");
  EXPECT_EQ(j.linhas("DBGrid19"), daSegunda);
  EXPECT_EQ(j.texto("Label56"), "EFD_ICMS_C100");
  EXPECT_EQ(j.achar<QLineEdit>("Edit2")->text(), "EFD_ICMS_C100");
  j.clicaTitulo("DBGrid19", "NUM_DOC");
  // Sorting by a column keeps the filter by the chosen import.
  EXPECT_EQ(j.linhas("DBGrid19"), daSegunda);
  EXPECT_EQ(j.consultasEmUso(), 2);  // the imports list and this grid
  j.esc();  // as "&Retornar"
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  // Going back closes the grid's query and keeps the imports list open.
  EXPECT_EQ(j.consultasEmUso(), 1);
}

}  // namespace
