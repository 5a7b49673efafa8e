// The EFD ICMS/IPI layout catalogue browsed read-only (versions, blocks, registers, and a register
// list file in a memo), the loading of its field rows from a ';' file, and the table browsers: all
// the module's tables, and the rows of the chosen import in each of its tables. The SQL and file
// work lives in catalogoefdicms.cpp.
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/catalogolayout.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "efd_icms/catalogoefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// Shared caption for the return button on every page built here; the '&' makes R the keyboard
// accelerator.
const QString kRetornar = QStringLiteral("&Retornar");

// The key of a grid's current row; "0" when it has none, which lists nothing below it.
QString codigoDaLinha(QTableView* g) {
  const QString c = TextoDaLinhaAtual(g, QStringLiteral("CODIGO"));
  return c.isEmpty() ? QStringLiteral("0") : c;
}

}  // namespace

// Adds the two catalogue buttons to the main menu column and the all-tables button to the second
// query row. The menu buttons are parented to the widget that owns the column, or to TabSheet1
// when the layout has none.
void TFrSpedEfdIcmsIpi::MontaBotoesCatalogo(QBoxLayout* colunaMenu, QBoxLayout* consultas2) {
  QWidget* menu = colunaMenu->parentWidget() ? colunaMenu->parentWidget() : TabSheet1;
  Button2 = CriaBotao(menu, "Button2", QStringLiteral("Layout SPED ICMS/IPI"));
  Button11 = CriaBotao(menu, "Button11", QStringLiteral("Importa campos csv"));
  for (QPushButton* b : {Button2, Button11}) b->setFixedSize(300, 40);
  // Insertions are positional and in order: Button2 goes in at index 1 first, so index 3 for
  // Button11 already counts Button2. Swapping these two lines would shift Button11 one slot.
  colunaMenu->insertWidget(1, Button2);
  colunaMenu->insertWidget(3, Button11);
  Button12 = CriaBotao(consultas2->parentWidget(), "Button12", QStringLiteral("CONSULTA TODAS AS TABELAS EFD-ICMS/IPI"));
  consultas2->insertWidget(0, Button12);
}

// Builds the catalogue pages, the two table-browser pages and Button22. Signal hookups come last
// because every grid, list and button they name must already exist.
void TFrSpedEfdIcmsIpi::MontaPaginasCatalogo() {
  // TabSheet2: the catalogue.
  TabSheet2 = CriaPagina(PageControl1, "TabSheet2");
  PageControlTab2 = Cria<QStackedWidget>(TabSheet2, "PageControlTab2");
  (new QVBoxLayout(TabSheet2))->addWidget(PageControlTab2);

  // A level of the catalogue: its title and buttons, the labels of the rows chosen above, its grid.
  auto nivel = [](QWidget* p, QLabel*& titulo, const char* nomeTitulo, const QString& texto,
                      std::initializer_list<QPushButton*> botoes, std::initializer_list<std::pair<QLabel**, const char*>> rotulos,
                      QTableView*& grade, const char* nomeGrade) {
    auto* l = new QVBoxLayout(p);
    titulo = CriaTitulo(p, nomeTitulo, texto);
    l->addLayout(TituloEBotoes(titulo, botoes));
    // Each pair holds the address of a label member and its object name; the label is created and
    // written back through that address.
    for (const auto& [membro, nomeRotulo] : rotulos) {
      *membro = CriaRotulo(p, nomeRotulo);
      l->addWidget(*membro);
    }
    grade = CriaGrade(p, nomeGrade);
    l->addWidget(grade, 1);
  };
  TabSheet2_1 = CriaPagina(PageControlTab2, "TabSheet2_1");
  BitBtn1 = CriaBotao(TabSheet2_1, "BitBtn1", kRetornar);
  Button3 = CriaBotao(TabSheet2_1, "Button3", QStringLiteral("&Novo"));
  Button4 = CriaBotao(TabSheet2_1, "Button4", QStringLiteral("&Alterar"));
  Button5 = CriaBotao(TabSheet2_1, "Button5", QStringLiteral("&Excluir"));
  Button6 = CriaBotao(TabSheet2_1, "Button6", QStringLiteral("&Ver"));
  // This catalogue is browsed, not edited here.
  for (QPushButton* b : {Button3, Button4, Button5, Button6}) b->setEnabled(false);
  nivel(TabSheet2_1, Label3, "Label3", QStringLiteral("TABELA DE VERSÕES"), {BitBtn1, Button3, Button4, Button5, Button6},
        {}, DBGrid1, "DBGrid1");
  TabSheet2_2 = CriaPagina(PageControlTab2, "TabSheet2_2");
  BitBtn2 = CriaBotao(TabSheet2_2, "BitBtn2", kRetornar);
  nivel(TabSheet2_2, Label4, "Label4", QStringLiteral("BLOCOS DA VERSÃO"), {BitBtn2},
        {{&Label9, "Label9"}, {&Label10, "Label10"}, {&Label11, "Label11"}}, DBGrid2, "DBGrid2");
  TabSheet2_3 = CriaPagina(PageControlTab2, "TabSheet2_3");
  BitBtn3 = CriaBotao(TabSheet2_3, "BitBtn3", kRetornar);
  Button8 = CriaBotao(TabSheet2_3, "Button8", QStringLiteral("Importa Registros"));
  nivel(TabSheet2_3, Label5, "Label5", QStringLiteral("TABELAS DO BLOCO"), {BitBtn3, Button8},
        {{&Label8, "Label8"}, {&Label12, "Label12"}}, DBGrid3, "DBGrid3");
  // The register-list page is built by hand because it shows a memo instead of a grid.
  TabSheet2_5 = CriaPagina(PageControlTab2, "TabSheet2_5");
  {
    auto* l = new QVBoxLayout(TabSheet2_5);
    BitBtn5 = CriaBotao(TabSheet2_5, "BitBtn5", kRetornar);
    Label7 = CriaTitulo(TabSheet2_5, "Label7", QStringLiteral("REGISTROS DA TABELA"));
    l->addLayout(TituloEBotoes(Label7, {BitBtn5}));
    Memo1 = Cria<QPlainTextEdit>(TabSheet2_5, "Memo1");
    // No wrapping keeps each line of the loaded file on one screen line, and read-only keeps the
    // memo a viewer.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setReadOnly(true);
    l->addWidget(Memo1, 1);
  }

  // TabSheet4: every table of the module, all imports' rows.
  TabSheet4 = CriaPagina(PageControl1, "TabSheet4");
  {
    auto* l = new QVBoxLayout(TabSheet4);
    BitBtn7 = CriaBotao(TabSheet4, "BitBtn7", kRetornar);
    Label57 = CriaTitulo(TabSheet4, "Label57", QStringLiteral("TODAS AS TABELAS DO SPED ICMS-IPI"));
    Label58 = CriaTitulo(TabSheet4, "Label58", QString());
    auto* topo = TituloEBotoes(Label57, {BitBtn7});
    // Label58 sits right after the title and later shows the name of the table being browsed.
    topo->insertWidget(1, Label58);
    l->addLayout(topo);
    // MontaNavegadorTabelas fills TodasAsTabelas.lista and .grade, so ListBox1 and DBGrid5 can
    // only be read from it after this call.
    l->addLayout(MontaNavegadorTabelas(TabSheet4, TodasAsTabelas, QString(), "ListBox1", "DBGrid5"), 1);
    ListBox1 = TodasAsTabelas.lista;
    DBGrid5 = TodasAsTabelas.grade;
  }

  // TabSheet6_5: the rows of the import chosen on TabSheet6_1, in each of its tables.
  TabSheet6_5 = CriaPagina(PageControlTab6, "TabSheet6_5");
  {
    auto* l = new QVBoxLayout(TabSheet6_5);
    BitBtn13 = CriaBotao(TabSheet6_5, "BitBtn13", kRetornar);
    Label56 = CriaTitulo(TabSheet6_5, "Label56", QString());
    auto* topo = LinhaDeBotoes({BitBtn13});
    topo->insertWidget(1, Label56);
    l->addLayout(topo);
    Edit2 = Cria<QLineEdit>(TabSheet6_5, "Edit2");
    Edit2->setMaximumWidth(300);
    l->addLayout(MontaNavegadorTabelas(TabSheet6_5, TabelasDaImportacao, QString(), "ListBox2", "DBGrid19", Edit2), 1);
    ListBox2 = TabelasDaImportacao.lista;
    DBGrid19 = TabelasDaImportacao.grade;
    // The lambda is called when the browser needs it, so it returns whichever import is selected
    // at that moment rather than the one selected at build time.
    TabelasDaImportacao.porImportacao = true;
    TabelasDaImportacao.codImporta = [this] { return CodImportaSelecionada(); };
  }
  Button22 = CriaBotao(TabSheet6_2, "Button22", QStringLiteral("TODAS AS TABELAS DA IMPORTAÇÃO"));
  // Button22 is placed at index 2 only when TabSheet6_2 has a box layout; otherwise it is created
  // but left out of any layout.
  if (auto* l = qobject_cast<QBoxLayout*>(TabSheet6_2->layout())) l->insertLayout(2, LinhaDeBotoes({Button22}));

  LigaNaFronteira(DBGrid1, &QTableView::doubleClicked, this, &TFrSpedEfdIcmsIpi::DBGrid1DblClick);
  LigaNaFronteira(DBGrid2, &QTableView::doubleClicked, this, &TFrSpedEfdIcmsIpi::DBGrid2DblClick);
  LigaBotoesNaFronteira(this, {
      {Button2, &TFrSpedEfdIcmsIpi::Button2Click},   {BitBtn1, &TFrSpedEfdIcmsIpi::BitBtn1Click},
      {BitBtn2, &TFrSpedEfdIcmsIpi::BitBtn2Click},   {BitBtn3, &TFrSpedEfdIcmsIpi::BitBtn3Click},
      {Button8, &TFrSpedEfdIcmsIpi::Button8Click},   {BitBtn5, &TFrSpedEfdIcmsIpi::BitBtn5Click},
      {Button11, &TFrSpedEfdIcmsIpi::Button11Click}, {Button12, &TFrSpedEfdIcmsIpi::Button12Click},
      {BitBtn7, &TFrSpedEfdIcmsIpi::BitBtn7Click},   {Button22, &TFrSpedEfdIcmsIpi::Button22Click},
      {BitBtn13, &TFrSpedEfdIcmsIpi::BitBtn13Click},
  });
  LigaNaFronteira(ListBox1, &QListWidget::itemDoubleClicked, this, &TFrSpedEfdIcmsIpi::ListBox1DblClick);
  LigaNaFronteira(ListBox2, &QListWidget::itemDoubleClicked, this, &TFrSpedEfdIcmsIpi::ListBox2DblClick);
  // Header clicks pass the column index, which the handlers turn into a field name for sorting.
  LigaNaFronteira(DBGrid5->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEfdIcmsIpi::DBGrid5TitleClick);
  LigaNaFronteira(DBGrid19->horizontalHeader(), &QHeaderView::sectionClicked, this,
                  &TFrSpedEfdIcmsIpi::DBGrid19TitleClick);
}

// Returns the Retornar button of the page now shown. Within TabSheet2, any sub-page other than the
// first three maps to BitBtn5. The result is nullptr when the current page is none of the
// catalogue or browser pages.
QPushButton* TFrSpedEfdIcmsIpi::VoltaDoCatalogo() const {
  QWidget* atual = PageControl1->currentWidget();
  if (atual == TabSheet2) {
    QWidget* sub = PageControlTab2->currentWidget();
    return sub == TabSheet2_1 ? BitBtn1 : sub == TabSheet2_2 ? BitBtn2 : sub == TabSheet2_3 ? BitBtn3 : BitBtn5;
  }
  if (atual == TabSheet4) return BitBtn7;
  if (atual == TabSheet6 && PageControlTab6->currentWidget() == TabSheet6_5) return BitBtn13;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The catalogue.

void TFrSpedEfdIcmsIpi::ExibeVersoesLayout(const QString&) {
  // The parameter is ignored. The previous query is closed before a new one is bound, and the
  // first row is marked so the double-click handlers below have a current row.
  FechaQueryGenerico(DBGrid1);
  LigaGrade(DBGrid1, CadVersoesLayoutEfdIcmsIpi(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid1, 300);
  MarcaPrimeiraLinha(DBGrid1);
  mostra(TabSheet2, PageControlTab2, TabSheet2_1);
  DBGrid1->setFocus();
}

void TFrSpedEfdIcmsIpi::ExibeBlocosVersao(const QString&) {
  FechaQueryGenerico(DBGrid2);
  // Blocks are filtered by the CODIGO of the version selected in DBGrid1. This is why going back
  // from blocks closes only DBGrid2 and leaves DBGrid1 open.
  LigaGrade(DBGrid2, CadLayoutEfdIcmsIpi_Blocos(*dmdbMovra, codigoDaLinha(DBGrid1), QString()));
  LimitaTamanhoColunaDBGrid(DBGrid2, 300);
  MarcaPrimeiraLinha(DBGrid2);
  // These header labels are read from DBGrid1's current row, so they describe the version whose
  // blocks are listed.
  Label9->setText(QStringLiteral("INICIO_VIGENCIA: ") + TextoDaLinhaAtual(DBGrid1, QStringLiteral("INICIO_VIGENCIA")));
  Label10->setText(QStringLiteral("FIM_VIGENCIA: ") + TextoDaLinhaAtual(DBGrid1, QStringLiteral("FIM_VIGENCIA")));
  Label11->setText(TextoDaLinhaAtual(DBGrid1, QStringLiteral("DESCRICAO")));
  mostra(TabSheet2, PageControlTab2, TabSheet2_2);
  DBGrid2->setFocus();
}

void TFrSpedEfdIcmsIpi::ExibeTabelasBloco(const QString&) {
  FechaQueryGenerico(DBGrid3);
  LigaGrade(DBGrid3, CadLayoutEfdIcmsIpi_Tabelas(*dmdbMovra, codigoDaLinha(DBGrid2), QString()));
  LimitaTamanhoColunaDBGrid(DBGrid3, 300);
  MarcaPrimeiraLinha(DBGrid3);
  Label8->setText(TextoDaLinhaAtual(DBGrid1, QStringLiteral("DESCRICAO")));
  // The header is built as "BLOCO / DESCRICAO"; for example, a block "C" with description "X"
  // shows as "C / X".
  Label12->setText(TextoDaLinhaAtual(DBGrid2, QStringLiteral("BLOCO")) + QStringLiteral(" / ") +
                   TextoDaLinhaAtual(DBGrid2, QStringLiteral("DESCRICAO")));
  mostra(TabSheet2, PageControlTab2, TabSheet2_3);
  DBGrid3->setFocus();
}

void TFrSpedEfdIcmsIpi::Button2Click() { ExibeVersoesLayout(QString()); }
void TFrSpedEfdIcmsIpi::DBGrid1DblClick() { ExibeBlocosVersao(QString()); }
void TFrSpedEfdIcmsIpi::DBGrid2DblClick() { ExibeTabelasBloco(QString()); }

// Leaving the catalogue closes the versions query and returns to the main menu page.
void TFrSpedEfdIcmsIpi::BitBtn1Click() {
  FechaQueryGenerico(DBGrid1);
  mostra(TabSheet1);
}

// Each return step closes only its own level's grid and refocuses the parent grid, which keeps its
// selected row.
void TFrSpedEfdIcmsIpi::BitBtn2Click() {
  FechaQueryGenerico(DBGrid2);
  mostra(TabSheet2, PageControlTab2, TabSheet2_1);
  DBGrid1->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn3Click() {
  FechaQueryGenerico(DBGrid3);
  mostra(TabSheet2, PageControlTab2, TabSheet2_2);
  DBGrid2->setFocus();
}

// Suggests a fixed file in the program's ImportaRegs folder, with no filter. An empty result means
// the dialog was cancelled, and the memo and page stay as they were.
void TFrSpedEfdIcmsIpi::Button8Click() {
  const QString arquivo = dialogos().arquivoParaAbrir(
      QStringLiteral("Registros do layout EFD ICMS/IPI"),
      DiretorioPrograma() + QStringLiteral("/ImportaRegs/TABELAS EFD_ICMS_IPI.csv"), QString());
  if (arquivo.isEmpty()) return;
  Memo1->setPlainText(TextoDoArquivoLayout(arquivo));
  mostra(TabSheet2, PageControlTab2, TabSheet2_5);
}

// Nothing is closed here because the memo page holds no query.
void TFrSpedEfdIcmsIpi::BitBtn5Click() { mostra(TabSheet2, PageControlTab2, TabSheet2_3); }

void TFrSpedEfdIcmsIpi::Button11Click() {
  const QString arquivo = dialogos().arquivoParaAbrir(QStringLiteral("Campos do layout EFD ICMS/IPI"),
                                                      DiretorioPrograma() + QStringLiteral("/DirImportaEFD_ICMS"),
                                                      QStringLiteral("Arquivos csv (*.csv);;Todos os arquivos (*)"));
  if (arquivo.isEmpty()) return;
  // The completion message appears only when loading returns true; on false nothing is shown from
  // here.
  if (CarregaCamposEfdIcms(*dmdbMovra, arquivo)) dialogos().mostraMensagem(QStringLiteral("concluido"));
}

// ---------------------------------------------------------------------------------------------
// The table browsers.

void TFrSpedEfdIcmsIpi::Button12Click() {
  // Refills the list with the module's table names each time the page is opened.
  TodasAsTabelas.Preenche(TabelasEfdIcms(*dmdbMovra));
  mostra(TabSheet4);
  ListBox1->setFocus();
}

// ordem is empty on a double-click and a field name on a header click. Nothing happens without a
// chosen table, and column widths are limited only when Mostra reports that the table was shown.
void TFrSpedEfdIcmsIpi::ExibeTabelaSelecionada(const QString& ordem) {
  const QString tabela = TodasAsTabelas.Escolhida();
  if (tabela.isEmpty()) return;
  Label58->setText(tabela);
  if (TodasAsTabelas.Mostra(ordem)) LimitaTamanhoColunaDBGrid(DBGrid5, 300);
}

void TFrSpedEfdIcmsIpi::ListBox1DblClick() { ExibeTabelaSelecionada(QString()); }

void TFrSpedEfdIcmsIpi::DBGrid5TitleClick(int coluna) {
  // A column with no field name is ignored rather than re-querying unsorted.
  const QString campo = NomeDoCampo(DBGrid5, coluna);
  if (!campo.isEmpty()) ExibeTabelaSelecionada(campo);
}

void TFrSpedEfdIcmsIpi::BitBtn7Click() {
  FechaQueryGenerico(DBGrid5);
  mostra(TabSheet1);
}

// Clears the previous import's table name before refilling the list, so stale text is not shown
// for the new list.
void TFrSpedEfdIcmsIpi::Button22Click() {
  Edit2->clear();
  Label56->clear();
  TabelasDaImportacao.Preenche(TabelasDaImportacaoEfdIcms(*dmdbMovra));
  mostra(TabSheet6, PageControlTab6, TabSheet6_5);
  ListBox2->setFocus();
}

void TFrSpedEfdIcmsIpi::ListBox2DblClick() {
  // Labels change only when Mostra succeeds; the table name is then taken from the list's current
  // item and copied into Edit2.
  if (!TabelasDaImportacao.Mostra(QString())) return;
  Label56->setText(TabelasDaImportacao.lista->currentItem()->text());
  Edit2->setText(Label56->text());
}

// Sorting is handed to the browser itself; unlike DBGrid5, there is no header label to refresh.
void TFrSpedEfdIcmsIpi::DBGrid19TitleClick(int coluna) { TabelasDaImportacao.TituloClicado(coluna); }

void TFrSpedEfdIcmsIpi::BitBtn13Click() {
  // Returns to TabSheet6_2, the page holding Button22.
  FechaQueryGenerico(DBGrid19);
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}
