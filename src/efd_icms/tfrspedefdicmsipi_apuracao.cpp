// The pages of the ICMS apuração (of one import and of a group of imports), of the monthly totals
// of the notes of model 55 and of the items' entries and exits, and of the totals by CFOP, with
// their spreadsheet exports. The SQL and the sums live in apuracaoefdicms.cpp.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/rotinasgerais.h"
#include "efd_icms/apuracaoefdicms.h"
#include "efd_icms/importaefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "ui/componentes.h"
#include "ui/exportacsvgrade.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// A page control whose tabs the user moves between.
QTabWidget* abas(QWidget* pai, const char* nome) { return Cria<QTabWidget>(pai, nome); }
// A page of the window: its title over a page control whose tabs the user moves between.
QTabWidget* paginaComAbas(QStackedWidget* paginas, QWidget*& pagina, const char* nome, const char* nomeTitulo,
                          const QString& titulo, const char* nomeAbas) {
  // The page is written to the caller's field first, then gets a title with no stretch and a tab
  // control with stretch 1; the tab control is returned so the caller can add the tabs.
  pagina = CriaPagina(paginas, nome);
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(CriaTituloPagina(pagina, nomeTitulo, titulo));
  QTabWidget* r = abas(pagina, nomeAbas);
  l->addWidget(r, 1);
  return r;
}

// A grid of texts (a string grid): read-only cells, its first row and first column drawn as fixed
// titles when fixos is set.
QTableWidget* gradeTextos(QWidget* pai, const char* nome, int colunas) {
  // The headers are hidden, so preencheGradeTextos draws the titles in row 0 and column 0. The
  // Ignored vertical policy lets the layout shrink the grid down to its minimum of six text lines.
  // The column count given here is only a start.
  auto* g = Cria<QTableWidget>(pai, nome);
  g->setColumnCount(colunas);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  g->setMinimumHeight(g->fontMetrics().height() * 6);
  return g;
}

// Rewrites a string grid whole: as many rows as linhas, the widest row's columns; the numbers
// (amounts and counts) after the first column to the right.
void preencheGradeTextos(QTableWidget* g, const QList<QStringList>& linhas, bool primeiraLinhaFixa) {
  // The column count never shrinks: it starts from the grid's current count. Example: StringGrid4,
  // made with 16 columns, keeps 16 even when every row has 3 texts.
  int colunas = g->columnCount();
  for (const QStringList& l : linhas) colunas = std::max(colunas, int(l.size()));
  g->clearContents();
  g->setColumnCount(colunas);
  g->setRowCount(int(linhas.size()));
  const QColor fixa = g->palette().color(QPalette::Button);
  for (int r = 0; r < linhas.size(); ++r)
    for (int c = 0; c < linhas[r].size(); ++c) {
      auto* item = new QTableWidgetItem(linhas[r][c]);
      // The regex matches texts such as "1.234,56", "-12" and "7", and leaves "2024/01" or ",5"
      // unmatched; the texts of column 0 stay left-aligned whatever they hold.
      static const QRegularExpression numero(QStringLiteral("^-?[0-9.]*[0-9](,[0-9]+)?$"));
      const bool valor = c > 0 && numero.match(linhas[r][c]).hasMatch();
      item->setTextAlignment((valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      // The title look (button background, bold) goes on column 0, and also on row 0 when
      // primeiraLinhaFixa is set.
      if (c == 0 || (primeiraLinhaFixa && r == 0)) {
        item->setBackground(fixa);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      g->setItem(r, c, item);
    }
  // Every text whole, and no column narrower than the grid's own width for it.
  const int minima = g->horizontalHeader()->defaultSectionSize();
  // The minimum width is read before the resize, which fits each column to its texts; narrower
  // columns are then widened back to that minimum.
  g->resizeColumnsToContents();
  for (int c = 0; c < colunas; ++c)
    if (g->columnWidth(c) < minima) g->setColumnWidth(c, minima);
}

// A group of sixteen labels in four rows of four, named from the first number on.
QGroupBox* grupoTotais(QWidget* pai, int primeiro, QList<QLabel*>& rotulos) {
  // The list is cleared and filled in label order: label i goes to row i/4, column i%4. Example:
  // primeiro 68 names Label68 to Label83, and Label73 (i = 5) lands in row 1, column 1. All the
  // labels use a monospace font.
  auto* grupo = new QGroupBox(QStringLiteral(" TOTAIS "), pai);
  auto* g = new QGridLayout(grupo);
  rotulos.clear();
  for (int i = 0; i < 16; ++i) {
    const QByteArray nome = "Label" + QByteArray::number(primeiro + i);
    QLabel* r = CriaRotulo(grupo, nome.constData());
    r->setTextInteractionFlags(Qt::TextSelectableByMouse);
    r->setStyleSheet(QStringLiteral("font-family: monospace;"));
    g->addWidget(r, i / 4, i % 4);
    rotulos << r;
  }
  return grupo;
}

// The group box of the menu page with this title.
QGroupBox* grupoDoMenu(QWidget* menu, const QString& titulo) {
  // The title must match the constructor's text character for character, the leading space of "
  // CONSULTAS 1" included; null when no group has it.
  for (QGroupBox* g : menu->findChildren<QGroupBox*>())
    if (g->title() == titulo) return g;
  return nullptr;
}

}  // namespace

void TFrSpedEfdIcmsIpi::MontaPaginasApuracao() {
  // The menu's buttons.
  {
    // This step depends on the constructor having built the menu groups on TabSheet1 and the
    // layout of TabSheet6_2.
    QGroupBox* consultas1 = grupoDoMenu(TabSheet1, QStringLiteral(" CONSULTAS 1"));
    QGroupBox* consultas2 = grupoDoMenu(TabSheet1, QStringLiteral("CONSULTAS 2"));
    Button30 = CriaBotao(consultas1, "Button30", QStringLiteral("TOTAIS MENSAIS POR NOTAS DE ENTRADAS"));
    Button31 = CriaBotao(consultas1, "Button31", QStringLiteral("TOTAIS MENSAIS POR IÍTENS DE ENTRADAS"));
    Button32 = CriaBotao(consultas1, "Button32", QStringLiteral("TOTAIS MENSAIS POR TRIBUTAÇÃO DE ENTRADAS"));
    for (QPushButton* b : {Button30, Button31, Button32}) consultas1->layout()->addWidget(b);
    Button26 = CriaBotao(consultas2, "Button26", QStringLiteral("APURAÇÃO DO ICMS POR BLOCO DE IMPORTAÇÕES"));
    Button34 = CriaBotao(consultas2, "Button34", QStringLiteral("TOTAIS MENSAIS"));
    Button35 = CriaBotao(consultas2, "Button35", QStringLiteral("TOTAIS POR CFOP"));
    Button36 = CriaBotao(consultas2, "Button36", QStringLiteral("TOTAIS MENSAIS 2"));
    for (QPushButton* b : {Button26, Button34, Button35, Button36}) consultas2->layout()->addWidget(b);
    // The cast relies on the constructor giving TabSheet6_2 a QVBoxLayout. The button is inserted
    // before that layout's last item, and the constructor ends the layout with a stretch.
    auto* menuImportacao = static_cast<QVBoxLayout*>(TabSheet6_2->layout());
    Button23 = CriaBotao(TabSheet6_2, "Button23", QStringLiteral("APURAÇÃO DO ICMS"));
    Button23->setFixedWidth(360);
    menuImportacao->insertWidget(menuImportacao->count() - 1, Button23);
  }

  // Apuração of one import: a tab per register, and the summary.
  TabSheet6_6 = CriaPagina(PageControlTab6, "TabSheet6_6");
  {
    auto* l = new QVBoxLayout(TabSheet6_6);
    auto* painel = new QHBoxLayout;
    BitBtn16 = CriaBotao(TabSheet6_6, "BitBtn16", QStringLiteral("&Retornar"));
    painel->addWidget(BitBtn16);
    Label59 = CriaTituloPagina(TabSheet6_6, "Label59", QStringLiteral("REGISTROS DE APURAÇÃO DO ICMS (  registros E )"));
    painel->addWidget(Label59, 1);
    l->addLayout(painel);
    PageControlTab6_6 = abas(TabSheet6_6, "PageControlTab6_6");
    l->addWidget(PageControlTab6_6, 1);
    // The tab titles come from RegistrosApuracaoIcms, and entry i is placed in DBGrid(20+i).
    // ExibeRegE001 to ExibeRegE116 bind DBGrid20 to DBGrid27 by fixed pairs, so the list order
    // must follow those pairs, and the array has room for eight entries.
    QTableView** grades[] = {&DBGrid20, &DBGrid21, &DBGrid22, &DBGrid23, &DBGrid24, &DBGrid25, &DBGrid26, &DBGrid27};
    const QStringList& registros = RegistrosApuracaoIcms();
    for (int i = 0; i < registros.size(); ++i) {
      const QByteArray nomeAba = "TabSheet6_6_" + QByteArray::number(i + 1);
      QWidget* p = CriaAba(PageControlTab6_6, nomeAba.constData(), QStringLiteral("  REG %1  ").arg(registros[i]));
      const QByteArray nomeGrade = "DBGrid" + QByteArray::number(20 + i);
      *grades[i] = CriaGrade(p, nomeGrade.constData());
      (new QVBoxLayout(p))->addWidget(*grades[i]);
    }
    // The summary tab: two text columns 320 wide and rows 26 high. PreencheSaldoIcms rewrites it.
    QWidget* saldo = CriaAba(PageControlTab6_6, "TabSheet6_6_9", QStringLiteral("  SALDO ICMS  "));
    StringGrid1 = gradeTextos(saldo, "StringGrid1", 2);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(320);
    StringGrid1->verticalHeader()->setDefaultSectionSize(26);
    (new QVBoxLayout(saldo))->addWidget(StringGrid1);
    CriaAba(PageControlTab6_6, "TabSheet6_6_10", QStringLiteral("TabSheet6_6_10"));
  }

  // Apuração of a group of imports.
  PageControlTab7 = paginaComAbas(PageControl1, TabSheet7, "TabSheet7", "Label60",
                                  QStringLiteral("APURA ICMS DO GRUPO DE IMPORTAÇÕES"), "PageControlTab7");
  {
    TabSheet7_1 = CriaAba(PageControlTab7, "TabSheet7_1", QStringLiteral("TabSheet7_1"));
    auto* l1 = new QVBoxLayout(TabSheet7_1);
    Label61 = CriaRotulo(TabSheet7_1, "Label61", QStringLiteral("SELECIONE AS IMPORTAÇÕES (shift+seta-abaixo)"));
    Button25 = CriaBotao(TabSheet7_1, "Button25", QStringLiteral("Avançar -->"));
    BitBtn17 = CriaBotao(TabSheet7_1, "BitBtn17", QStringLiteral("&Retorna"));
    auto* topo = LinhaDeBotoes({BitBtn17, Button25});
    topo->insertWidget(0, Label61);
    l1->addLayout(topo);
    DBGrid17 = CriaGrade(TabSheet7_1, "DBGrid17");
    // Extended selection lets several imports be marked at once; Button25Click reads every marked
    // row.
    DBGrid17->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l1->addWidget(DBGrid17, 1);
    TabSheet7_2 = CriaAba(PageControlTab7, "TabSheet7_2", QStringLiteral("TabSheet7_2"));
    auto* l2 = new QVBoxLayout(TabSheet7_2);
    BitBtn18 = CriaBotao(TabSheet7_2, "BitBtn18", QStringLiteral("&Retorna"));
    Button27 = CriaBotao(TabSheet7_2, "Button27", QStringLiteral("Exporta Planilha"));
    l2->addLayout(LinhaDeBotoes({BitBtn18, Button27}));
    DBGrid16 = CriaGrade(TabSheet7_2, "DBGrid16");
    l2->addWidget(DBGrid16, 1);
  }

  // Monthly totals of the notes of model 55, and the notes of one month.
  TabSheet9 = CriaPagina(PageControl1, "TabSheet9");
  {
    auto* l = new QVBoxLayout(TabSheet9);
    l->addWidget(CriaTituloPagina(TabSheet9, "Label63", QStringLiteral("CONSULTA NOTAS (E100) DE ENTRADAS")));
    // A stacked control, not tabs: the page moves between months and notes only through the double
    // click and the way-back buttons.
    PageControlTab9 = Cria<QStackedWidget>(TabSheet9, "PageControlTab9");
    l->addWidget(PageControlTab9, 1);
    TabSheet9_1 = CriaPagina(PageControlTab9, "TabSheet9_1");
    auto* l1 = new QVBoxLayout(TabSheet9_1);
    Label64 = CriaRotulo(TabSheet9_1, "Label64", QStringLiteral("NOTAS AGUPADAS POR ANO/MES"));
    BitBtn20 = CriaBotao(TabSheet9_1, "BitBtn20", QStringLiteral("&Retornar"));
    Button33 = CriaBotao(TabSheet9_1, "Button33", QStringLiteral("EXPORTA PLANILHA"));
    auto* topo = LinhaDeBotoes({BitBtn20, Button33});
    topo->insertWidget(0, Label64);
    l1->addLayout(topo);
    Label66 = CriaRotulo(TabSheet9_1, "Label66", QStringLiteral("totais"));
    l1->addWidget(Label66);
    // 68 names Label68 to Label83 and fills RotulosTotaisMeses; the notes page below uses 84,
    // Label84 to Label99, for RotulosTotaisNotas.
    l1->addWidget(grupoTotais(TabSheet9_1, 68, RotulosTotaisMeses));
    DBGrid29 = CriaGrade(TabSheet9_1, "DBGrid29");
    l1->addWidget(DBGrid29, 1);
    TabSheet9_2 = CriaPagina(PageControlTab9, "TabSheet9_2");
    auto* l2 = new QVBoxLayout(TabSheet9_2);
    Label65 = CriaRotulo(TabSheet9_2, "Label65", QStringLiteral("NOTAS DE DETERMINADO ANO/MES"));
    BitBtn21 = CriaBotao(TabSheet9_2, "BitBtn21", QStringLiteral("&Retornar"));
    auto* topo2 = LinhaDeBotoes({BitBtn21});
    topo2->insertWidget(0, Label65);
    l2->addLayout(topo2);
    l2->addWidget(grupoTotais(TabSheet9_2, 84, RotulosTotaisNotas));
    DBGrid30 = CriaGrade(TabSheet9_2, "DBGrid30");
    l2->addWidget(DBGrid30, 1);
  }

  // Monthly totals: the notes of model 55, or the items' entries against their exits.
  PageControlTab10 = paginaComAbas(PageControl1, TabSheet10, "TabSheet10", "Label100", QStringLiteral("Totais Mensais"),
                                   "PageControlTab10");
  {
    TabSheet10_1 = CriaAba(PageControlTab10, "TabSheet10_1", QStringLiteral("TabSheet10_1"));
    auto* l1 = new QVBoxLayout(TabSheet10_1);
    auto* topo = new QHBoxLayout;
    auto* grupo = new QGroupBox(QStringLiteral(" TOTAIS "), TabSheet10_1);
    // The grid starts with 16 columns 100 wide that the user can resize; its minimum height is
    // five default rows.
    StringGrid4 = gradeTextos(grupo, "StringGrid4", 16);
    StringGrid4->horizontalHeader()->setDefaultSectionSize(100);
    StringGrid4->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid4->setMinimumHeight(StringGrid4->verticalHeader()->defaultSectionSize() * 5);
    (new QVBoxLayout(grupo))->addWidget(StringGrid4);
    topo->addWidget(grupo, 1);
    auto* lado = new QVBoxLayout;
    BitBtn22 = CriaBotao(TabSheet10_1, "BitBtn22", QStringLiteral("&Retorna"));
    Button37 = CriaBotao(TabSheet10_1, "Button37", QStringLiteral("Exporta Grade Abaixo"));
    Button38 = CriaBotao(TabSheet10_1, "Button38", QStringLiteral("Exporta Totais"));
    for (QPushButton* b : {BitBtn22, Button37, Button38}) lado->addWidget(b);
    lado->addStretch();
    topo->addLayout(lado);
    l1->addLayout(topo);
    DBGrid31 = CriaGrade(TabSheet10_1, "DBGrid31");
    l1->addWidget(DBGrid31, 2);
    TabSheet10_2 = CriaAba(PageControlTab10, "TabSheet10_2", QStringLiteral("TabSheet10_2"));
    auto* l2 = new QVBoxLayout(TabSheet10_2);
    BitBtn23 = CriaBotao(TabSheet10_2, "BitBtn23", QStringLiteral("&Retorna"));
    l2->addLayout(LinhaDeBotoes({BitBtn23}));
    DBGrid32 = CriaGrade(TabSheet10_2, "DBGrid32");
    l2->addWidget(DBGrid32, 1);
  }

  // Totals by CFOP.
  PageControlTab11 = paginaComAbas(PageControl1, TabSheet11, "TabSheet11", "Label103",
                                   QStringLiteral("Totais Por CFOP"), "PageControlTab11");
  {
    TabSheet11_1 = CriaAba(PageControlTab11, "TabSheet11_1", QStringLiteral("TabSheet11_1"));
    auto* l1 = new QVBoxLayout(TabSheet11_1);
    auto* topo = new QHBoxLayout;
    BitBtn24 = CriaBotao(TabSheet11_1, "BitBtn24", QStringLiteral("&Retorna"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(BitBtn24);
    botoes->addStretch();
    topo->addLayout(botoes);
    auto* entradas = new QGroupBox(QStringLiteral(" ENTRADAS "), TabSheet11_1);
    auto* saidas = new QGroupBox(QStringLiteral(" SAÍDAS "), TabSheet11_1);
    Label101 = CriaRotulo(entradas, "Label101");
    Label102 = CriaRotulo(saidas, "Label102");
    StringGrid2 = gradeTextos(entradas, "StringGrid2", 3);
    StringGrid3 = gradeTextos(saidas, "StringGrid3", 3);
    // Both groups get the same build: a "TOTAL TOT_VL_ITEM:" caption with the bold, selectable sum
    // label beside it, and below them the grid, whose last column stretches to the group's width.
    for (auto [grupo, rotulo, grade] :
         {std::tuple{entradas, Label101, StringGrid2}, std::tuple{saidas, Label102, StringGrid3}}) {
      auto* g = new QVBoxLayout(grupo);
      auto* soma = new QHBoxLayout;
      soma->addWidget(new QLabel(QStringLiteral("TOTAL TOT_VL_ITEM:"), grupo));
      rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
      rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
      soma->addWidget(rotulo);
      soma->addStretch();
      g->addLayout(soma);
      g->addWidget(grade, 1);
      grade->horizontalHeader()->setStretchLastSection(true);
      topo->addWidget(grupo, 1);
    }
    l1->addLayout(topo, 1);
    DBGrid33 = CriaGrade(TabSheet11_1, "DBGrid33");
    l1->addWidget(DBGrid33, 1);
    TabSheet11_2 = CriaAba(PageControlTab11, "TabSheet11_2", QStringLiteral("TabSheet11_2"));
    auto* l2 = new QVBoxLayout(TabSheet11_2);
    DBGrid34 = CriaGrade(TabSheet11_2, "DBGrid34");
    l2->addWidget(DBGrid34, 1);
  }

  LigaNaFronteira(Button23, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button23Click);
  LigaNaFronteira(BitBtn16, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn16Click);
  LigaNaFronteira(Button26, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button26Click);
  LigaNaFronteira(Button25, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button25Click);
  LigaNaFronteira(BitBtn17, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn17Click);
  LigaNaFronteira(BitBtn18, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn18Click);
  LigaNaFronteira(Button27, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button27Click);
  LigaNaFronteira(Button30, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button30Click);
  LigaNaFronteira(Button31, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button31Click);
  LigaNaFronteira(Button32, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button32Click);
  LigaNaFronteira(DBGrid29, &QTableView::doubleClicked, this, &TFrSpedEfdIcmsIpi::DBGrid29DblClick);
  LigaNaFronteira(BitBtn20, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn20Click);
  LigaNaFronteira(BitBtn21, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn21Click);
  LigaNaFronteira(Button33, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button33Click);
  LigaNaFronteira(Button34, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button34Click);
  LigaNaFronteira(Button36, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button36Click);
  LigaNaFronteira(BitBtn22, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn22Click);
  LigaNaFronteira(BitBtn23, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn23Click);
  LigaNaFronteira(Button37, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button37Click);
  LigaNaFronteira(Button38, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button38Click);
  LigaNaFronteira(Button35, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button35Click);
  LigaNaFronteira(BitBtn24, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn24Click);
}

// Each page or inner page maps to its own way back. On TabSheet6 a button is returned only while
// the apuração page is in view, so keyPressEvent keeps its own choice there. Example: TabSheet10
// showing TabSheet10_2 gives BitBtn23.
QPushButton* TFrSpedEfdIcmsIpi::VoltaDasPaginasApuracao() {
  QWidget* atual = PageControl1->currentWidget();
  if (atual == TabSheet6 && PageControlTab6->currentWidget() == TabSheet6_6) return BitBtn16;
  if (atual == TabSheet7) return PageControlTab7->currentWidget() == TabSheet7_1 ? BitBtn17 : BitBtn18;
  if (atual == TabSheet9) return PageControlTab9->currentWidget() == TabSheet9_1 ? BitBtn20 : BitBtn21;
  if (atual == TabSheet10) return PageControlTab10->currentWidget() == TabSheet10_1 ? BitBtn22 : BitBtn23;
  if (atual == TabSheet11) return BitBtn24;
  return nullptr;
}

// ---- Apuração of one import ----

namespace {
// One register's grid of the apuração page, bound to the chosen import's rows.
void exibeRegistroApuracao(TFrSpedEfdIcmsIpi* w, QTableView* grade, const QString& registro, const QString& ordem) {
  // The import code is read from DBGrid10's current row on every call. The grid's old query goes
  // back before the new one is bound, and the page opens on its first tab (E001) each time.
  const QString codigo = w->CodImportaSelecionada();
  FechaQueryGenerico(grade);
  LigaGrade(grade, AbreConsultaTabApuracao(*dmdbMovra, registro, codigo, ordem));
  w->PageControl1->setCurrentWidget(w->TabSheet6);
  w->PageControlTab6->setCurrentWidget(w->TabSheet6_6);
  w->PageControlTab6_6->setCurrentIndex(0);
}
}  // namespace

void TFrSpedEfdIcmsIpi::ExibeRegE001(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid20, QStringLiteral("E001"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE100(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid21, QStringLiteral("E100"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE110(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid22, QStringLiteral("E110"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE111(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid23, QStringLiteral("E111"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE112(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid24, QStringLiteral("E112"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE113(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid25, QStringLiteral("E113"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE115(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid26, QStringLiteral("E115"), ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegE116(const QString& ordem) {
  exibeRegistroApuracao(this, DBGrid27, QStringLiteral("E116"), ordem);
}

// Nothing is bound without a chosen import. The eight grids are then bound in turn, E100 and E110
// before PreencheSaldoIcms, which reads both.
void TFrSpedEfdIcmsIpi::Button23Click() {
  if (CodImportaSelecionada().isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma importação escolhida: escolha uma na lista das importações"));
    return;
  }
  ExibeRegE001(QString());
  ExibeRegE100(QString());
  ExibeRegE110(QString());
  ExibeRegE111(QString());
  ExibeRegE112(QString());
  ExibeRegE113(QString());
  ExibeRegE115(QString());
  ExibeRegE116(QString());
  PreencheSaldoIcms();
  DBGrid20->setFocus();
  // The summary follows the E110 row the user marks (a file of several periods has several).
  connect(DBGrid22->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ExecutaNaFronteira([this] { PreencheSaldoIcms(); }); });
}

// Without a data source on either grid it returns and leaves the summary as it was. It uses the
// current E110 row, or row 0 when there is none; only column 0 gets the title look.
void TFrSpedEfdIcmsIpi::PreencheSaldoIcms() {
  DataSource* e110 = DataSourceDaGrade(DBGrid22);
  DataSource* e100 = DataSourceDaGrade(DBGrid21);
  if (!e110 || !e100) return;
  const QModelIndex atual = DBGrid22->currentIndex();
  preencheGradeTextos(StringGrid1, SaldoIcms(*e110->dataSet(), atual.isValid() ? atual.row() : 0, *e100->dataSet()),
                      false);
}

void TFrSpedEfdIcmsIpi::BitBtn16Click() {
  // The grids keep their data; the menu of the chosen import comes back.
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}

// ---- Apuração of a group of imports ----

void TFrSpedEfdIcmsIpi::Button26Click() {
  // A visit starts with no result: the result tab, reachable by hand, shows none of an earlier one.
  FechaQueryGenerico(DBGrid16);
  // The choice list is bound again on every visit, with columns capped at 400. The page opens on
  // the choice tab.
  FechaQueryGenerico(DBGrid17);
  LigaGrade(DBGrid17, EFD_ICMS_CsImportacoes(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid17, 400);
  mostra(TabSheet7);
  PageControlTab7->setCurrentWidget(TabSheet7_1);
  DBGrid17->setFocus();
}

void TFrSpedEfdIcmsIpi::Button25Click() {
  QStringList selecionadas;
  // MontaFiltroLinhasGrid fills selecionadas with the CODIGO of each marked row and returns a
  // text. With no marked rows only the message appears. Otherwise the codes become ints for the
  // group query.
  const QString lista = MontaFiltroLinhasGrid(DBGrid17, QStringLiteral("CODIGO"), selecionadas);
  if (selecionadas.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma linha foi selecionada"));
    return;
  }
  ExibeApuraIcmsGrupImp(CodigosDeImportacao(selecionadas), QString());
  // The returned text is shown after the result tab is already in view.
  dialogos().mostraMensagem(lista);
}

void TFrSpedEfdIcmsIpi::ExibeApuraIcmsGrupImp(const QList<int>& importacoes, const QString& ordem) {
  FechaQueryGenerico(DBGrid16);
  // The group query is built from the list of import codes and the order text, then shown on the
  // result tab with columns capped at 400.
  LigaGrade(DBGrid16, CsApuraIcmsGrupImp(*dmdbMovra, importacoes, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid16, 400);
  mostra(TabSheet7);
  PageControlTab7->setCurrentWidget(TabSheet7_2);
  DBGrid16->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn17Click() {
  // The page is left: its result too goes back to the pool (the user may have come back to the
  // choice by its tab rather than by the result's way back).
  FechaQueryGenerico(DBGrid16);
  FechaQueryGenerico(DBGrid17);
  mostra(TabSheet1);
}

// Only the result's query goes back; DBGrid17 keeps its rows, so another group can be marked at
// once.
void TFrSpedEfdIcmsIpi::BitBtn18Click() {
  FechaQueryGenerico(DBGrid16);
  mostra(TabSheet7);
  PageControlTab7->setCurrentWidget(TabSheet7_1);
  DBGrid17->setFocus();
}

void TFrSpedEfdIcmsIpi::Button27Click() {
  // The result grid is exported under this file name.
  ExportaCsvDaGrade(DBGrid16, QStringLiteral("SPED_ICMS_ApuraIcms.csv"));
}

// ---- Monthly totals of the notes of model 55 ----

void TFrSpedEfdIcmsIpi::ExibeTotaisNotas(const QString& ordem) {
  FechaQueryGenerico(DBGrid29);
  LigaGrade(DBGrid29, EFD_ICMS_CsTotaisNotas(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid29, 400);
  mostra(TabSheet9, PageControlTab9, TabSheet9_1);
}

void TFrSpedEfdIcmsIpi::Button30Click() {
  ExibeTotaisNotas(QString());
  // Label i gets text i. value() gives an empty text past the list's end, so with 10 texts Label78
  // to Label83 are cleared rather than left with old figures.
  const QStringList textos = TextosTotaisNotas(*DataSourceDaGrade(DBGrid29)->dataSet());
  for (int i = 0; i < RotulosTotaisMeses.size(); ++i) RotulosTotaisMeses[i]->setText(textos.value(i));
  DBGrid29->setFocus();
}

void TFrSpedEfdIcmsIpi::ExibeDetalhesNotas(const QString& ordem) {
  // Read as the query gives them: a month of notes without a date has a null year and month.
  QString ano, mes;
  if (DataSource* meses = DataSourceDaGrade(DBGrid29)) {
    fb::Query* q = meses->dataSet();
    const QModelIndex atual = DBGrid29->currentIndex();
    // Row 0 is used when the grid has no current index. With no data source, or a row past
    // rowCount, ano and mes stay null and are passed on as they are.
    const int linha = atual.isValid() ? atual.row() : 0;
    if (linha < q->rowCount()) {
      ano = q->text(linha, q->fieldIndex(QStringLiteral("ANO")));
      mes = q->text(linha, q->fieldIndex(QStringLiteral("MES")));
    }
  }
  FechaQueryGenerico(DBGrid30);
  LigaGrade(DBGrid30, EFD_ICMS_CsDetalhesNotas(*dmdbMovra, ano, mes, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid30, 400);
  mostra(TabSheet9, PageControlTab9, TabSheet9_2);
}

void TFrSpedEfdIcmsIpi::DBGrid29DblClick() {
  ExibeDetalhesNotas(QString());
  // The same fill as the month totals, over the sixteen labels of the notes page.
  const QStringList textos = TextosDetalhesNotas(*DataSourceDaGrade(DBGrid30)->dataSet());
  for (int i = 0; i < RotulosTotaisNotas.size(); ++i) RotulosTotaisNotas[i]->setText(textos.value(i));
  DBGrid30->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn20Click() {
  FechaQueryGenerico(DBGrid29);
  mostra(TabSheet1);
}

// Only the notes query goes back; the months grid keeps its query and current row, and gets the
// focus.
void TFrSpedEfdIcmsIpi::BitBtn21Click() {
  FechaQueryGenerico(DBGrid30);
  mostra(TabSheet9, PageControlTab9, TabSheet9_1);
  DBGrid29->setFocus();
}

void TFrSpedEfdIcmsIpi::Button31Click() { RotinaEmImplementacao(); }
void TFrSpedEfdIcmsIpi::Button32Click() { RotinaEmImplementacao(); }

void TFrSpedEfdIcmsIpi::Button33Click() {
  ExportaCsvDaGrade(DBGrid29, QStringLiteral("SPED_ICMS_AgrupNotas.csv"));
}

// ---- Monthly totals of entries and exits ----

void TFrSpedEfdIcmsIpi::ExibeTotaisMensais(const QString& ordem) {
  // This binds the same consultation as the month totals of model 55, here on DBGrid31.
  // StringGrid4 is not touched and keeps whatever ExibeTotaisMensais_2 last wrote.
  FechaQueryGenerico(DBGrid31);
  LigaGrade(DBGrid31, EFD_ICMS_CsTotaisNotas(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid31, 400);
  mostra(TabSheet10);
  PageControlTab10->setCurrentWidget(TabSheet10_1);
}

void TFrSpedEfdIcmsIpi::ExibeTotaisMensais_2(const QString& ordem) {
  FechaQueryGenerico(DBGrid31);
  LigaGrade(DBGrid31, EFD_ICMS_TotaisMensais_2(*dmdbMovra, ordem));
  // The grid is bound first because GradeTotaisMensais reads its data set. Row 0 of the result
  // gets the title look, and cells such as "1.234,56" after column 0 are right-aligned.
  preencheGradeTextos(StringGrid4, GradeTotaisMensais(*DataSourceDaGrade(DBGrid31)->dataSet()), true);
  LimitaTamanhoColunaDBGrid(DBGrid31, 400);
  mostra(TabSheet10);
  PageControlTab10->setCurrentWidget(TabSheet10_1);
}

void TFrSpedEfdIcmsIpi::Button34Click() {
  ExibeTotaisMensais(QString());
  DBGrid31->setFocus();
}

void TFrSpedEfdIcmsIpi::Button36Click() {
  ExibeTotaisMensais_2(QString());
  DBGrid31->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn22Click() {
  FechaQueryGenerico(DBGrid31);
  mostra(TabSheet1);
}

// Only the second tab's query goes back; the window stays on TabSheet10 and shows the totals tab.
void TFrSpedEfdIcmsIpi::BitBtn23Click() {
  FechaQueryGenerico(DBGrid32);
  PageControlTab10->setCurrentWidget(TabSheet10_1);
}

void TFrSpedEfdIcmsIpi::Button37Click() {
  // The grid under the totals is exported under this name; StringGrid4 is not part of it.
  ExportaCsvDaGrade(DBGrid31, QStringLiteral("SPED_ICMS_TotaisMensais_2.csv"));
}

void TFrSpedEfdIcmsIpi::Button38Click() { RotinaEmImplementacao(); }

// ---- Totals by CFOP ----

void TFrSpedEfdIcmsIpi::ExibeTotaisPorCfop(const QString& ordem) {
  FechaQueryGenerico(DBGrid33);
  LigaGrade(DBGrid33, EFD_ICMS_TotaisPorCfop(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid33, 400);
  // SeparaTotaisPorCfop splits the bound query into the entry and exit rows with a sum for each.
  // The rows fill the two text grids with no title row, and the sums fill the labels through
  // Formatado.
  const TotaisPorCfop t = SeparaTotaisPorCfop(*DataSourceDaGrade(DBGrid33)->dataSet());
  preencheGradeTextos(StringGrid2, t.entradas, false);
  preencheGradeTextos(StringGrid3, t.saidas, false);
  Label101->setText(t.somaEntradas.Formatado());
  Label102->setText(t.somaSaidas.Formatado());
  mostra(TabSheet11);
  PageControlTab11->setCurrentWidget(TabSheet11_1);
}

void TFrSpedEfdIcmsIpi::Button35Click() {
  ExibeTotaisPorCfop(QString());
  DBGrid33->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn24Click() {
  // The CFOP query goes back before the menu is shown.
  FechaQueryGenerico(DBGrid33);
  mostra(TabSheet1);
}
