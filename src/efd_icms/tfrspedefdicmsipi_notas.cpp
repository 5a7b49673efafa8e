// The pages of the EFD ICMS/IPI window that show the notes with their participants, tax lines and
// goods, the tax lines of one import, and the inventory (block H) of one import.

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/somacoluna.h"
#include "efd_icms/notasinventario.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "ui/componentes.h"
#include "ui/exportacsvgrade.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// A consultation of one import needs one chosen in the list; says so when there is none.
bool importacaoEscolhida(TFrSpedEfdIcmsIpi* w) {
  if (!w->CodImportaSelecionada().isEmpty()) return true;
  dialogos().mostraMensagem(QStringLiteral("Nenhuma importação escolhida: escolha uma importação na lista."));
  return false;
}

// The sum of a column over every row a grid shows ("0,00" without rows).
QString somaDaGrade(QTableView* grade, const QString& campo) {
  // DataSourceDaGrade gives nothing for a grid with no bound source (for example after
  // FechaQueryGenerico); the sum then falls back to a default-built ValorExato, so the caller
  // always gets text to put in its label.
  DataSource* ds = DataSourceDaGrade(grade);
  return ds ? SomaDaColuna(*ds->dataSet(), campo).Formatado() : ValorExato().Formatado();
}

}  // namespace

// Builds the notes and inventory pages and then connects every button and grid to its handler. It
// reads the layouts of Button17's parent and of TabSheet6_2, and adds pages to PageControl1 and
// PageControlTab6, so all of these must already exist. When either layout is not a QBoxLayout, its
// buttons are still connected but never placed.
void TFrSpedEfdIcmsIpi::criaPaginasNotasInventario() {
  // First page: the two consultations over every import, under the consultations by import.
  if (auto* g = qobject_cast<QBoxLayout*>(Button17->parentWidget()->layout())) {
    Button13 = CriaBotao(Button17->parentWidget(), "Button13", QStringLiteral("ITENS COM NOTAS"));
    Button14 = CriaBotao(Button17->parentWidget(), "Button14", QStringLiteral("NOTAS E PARTICIPANTES"));
    // Appended after whatever the layout already holds, so the two new buttons come last on that
    // page.
    g->addWidget(Button13);
    g->addWidget(Button14);
  }

  // Notes, their tax lines and goods, over every import.
  TabSheet5 = CriaPagina(PageControl1, "TabSheet5");
  // A stack shows no tabs of its own, so its three sub-pages are reached only through mostra calls
  // in the handlers below.
  PageControlTab5 = Cria<QStackedWidget>(TabSheet5, "PageControlTab5");
  (new QVBoxLayout(TabSheet5))->addWidget(PageControlTab5);
  TabSheet5_1 = CriaPagina(PageControlTab5, "TabSheet5_1");
  {
    auto* l = new QVBoxLayout(TabSheet5_1);
    Label14 = CriaTituloPagina(TabSheet5_1, "Label14", QStringLiteral("ITENS TRIBUTOS E NOTAS"));
    l->addWidget(Label14);
    BitBtn8 = CriaBotao(TabSheet5_1, "BitBtn8", QStringLiteral("&Retornar"));
    Button16 = CriaBotao(TabSheet5_1, "Button16", QStringLiteral("Exporta Planilha"));
    l->addLayout(LinhaDeBotoes({BitBtn8, Button16}));
    DBGrid6 = CriaGrade(TabSheet5_1, "DBGrid6");
    l->addWidget(DBGrid6, 1);
  }
  TabSheet5_2 = CriaPagina(PageControlTab5, "TabSheet5_2");
  {
    auto* l = new QVBoxLayout(TabSheet5_2);
    Label15 = CriaTituloPagina(TabSheet5_2, "Label15", QStringLiteral("NOTAS COM PARTICIPANTES"));
    l->addWidget(Label15);
    BitBtn9 = CriaBotao(TabSheet5_2, "BitBtn9", QStringLiteral("&Retornar"));
    Button15 = CriaBotao(TabSheet5_2, "Button15", QStringLiteral("Exporta Planilha"));
    // The row is kept in a variable so the total labels can be added after the two buttons on the
    // same line.
    auto* linha = LinhaDeBotoes({BitBtn9, Button15});
    Label37 = CriaRotulo(TabSheet5_2, "Label37", QStringLiteral("TOTAL entradas:"));
    Label38 = CriaRotulo(TabSheet5_2, "Label38");
    Label39 = CriaRotulo(TabSheet5_2, "Label39", QStringLiteral("TOTAL saídas:"));
    Label40 = CriaRotulo(TabSheet5_2, "Label40");
    for (QLabel* r : {Label37, Label38, Label39, Label40}) linha->addWidget(r);
    // Only the value labels get the fixed minimum width and right alignment, so totals of
    // different lengths line up; the caption labels keep their natural size.
    for (QLabel* r : {Label38, Label40}) {
      r->setMinimumWidth(160);
      r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      r->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    l->addLayout(linha);
    DBGrid7 = CriaGrade(TabSheet5_2, "DBGrid7");
    l->addWidget(DBGrid7, 1);
  }
  TabSheet5_3 = CriaPagina(PageControlTab5, "TabSheet5_3");
  {
    auto* l = new QVBoxLayout(TabSheet5_3);
    auto* topo = new QHBoxLayout;
    BitBtn10 = CriaBotao(TabSheet5_3, "BitBtn10", QStringLiteral("&Retornar"));
    topo->addWidget(BitBtn10, 0, Qt::AlignTop);
    auto* tipo = new QVBoxLayout;
    Label16 = CriaTituloPagina(TabSheet5_3, "Label16", QStringLiteral("NOTA DE"));
    Label41 = CriaTituloPagina(TabSheet5_3, "Label41");
    tipo->addWidget(Label16);
    tipo->addWidget(Label41);
    tipo->addStretch();
    topo->addLayout(tipo);
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DA NOTA "), TabSheet5_3);
    auto* g = new QGridLayout(grupo);
    struct Dado {
      const char* legenda;
      QLabel** rotulo;
      const char* nome;
    } dados[] = {{"CÓDIGO:", &Label21, "Label21"}, {"CODIGO IMP.:", &Label22, "Label22"},
                 {"SÉRIE:", &Label23, "Label23"},  {"NUMERO:", &Label24, "Label24"},
                 {"NOME:", &Label25, "Label25"},   {"CNPJ:", &Label26, "Label26"},
                 {"DATA:", &Label27, "Label27"},   {"VLR.TOTAL:", &Label28, "Label28"}};
    // The counter places each caption and value pair in a two-pair-per-row grid.
    int i = 0;
    for (const Dado& d : dados) {
      *d.rotulo = CriaRotulo(grupo, d.nome);
      (*d.rotulo)->setTextInteractionFlags(Qt::TextSelectableByMouse);
      // Row is i/2 and the caption column is (i%2)*2. For example, i=0 (CÓDIGO) goes to row 0,
      // column 0 with its value in column 1; i=1 (CODIGO IMP.) goes to row 0, column 2 with its
      // value in column 3; i=7 (VLR.TOTAL) goes to row 3, columns 2 and 3.
      g->addWidget(new QLabel(QString::fromUtf8(d.legenda), grupo), i / 2, (i % 2) * 2, Qt::AlignRight);
      g->addWidget(*d.rotulo, i / 2, (i % 2) * 2 + 1);
      ++i;
    }
    // Only the value columns (1 and 3) stretch, so the captions stay as wide as their text.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    topo->addWidget(grupo, 1);
    l->addLayout(topo);
    PageControlTab5_3 = Cria<QTabWidget>(TabSheet5_3, "PageControlTab5_3");
    // The grid, caption and total pointers are passed by reference, so each call fills in the
    // window's own members. The total row sits above the grid on the new tab.
    auto abaComTotal = [this](const char* nome, const QString& legenda, QTableView*& grade, const char* nomeGrade,
                              QLabel*& legendaTotal, const char* nomeLegenda, QLabel*& total, const char* nomeTotal) {
      QWidget* p = CriaAba(PageControlTab5_3, nome, legenda);
      auto* v = new QVBoxLayout(p);
      auto* linha = new QHBoxLayout;
      legendaTotal = CriaRotulo(p, nomeLegenda, QStringLiteral("TOTAL:"));
      total = CriaRotulo(p, nomeTotal);
      total->setTextInteractionFlags(Qt::TextSelectableByMouse);
      linha->addWidget(legendaTotal);
      linha->addWidget(total);
      linha->addStretch();
      v->addLayout(linha);
      grade = CriaGrade(p, nomeGrade);
      v->addWidget(grade, 1);
    };
    // Creation order fixes the tab indexes: the tax lines are tab 0 and the goods are tab 1.
    // ExibeTributosNota and ExibeMercadoriasNota select those same indexes.
    abaComTotal("TabSheet5_3_1", QStringLiteral("        TRIBUTOS DA NOTA         "), DBGrid8, "DBGrid8", Label35,
                "Label35", Label36, "Label36");
    abaComTotal("TabSheet5_3_2", QStringLiteral("        MERCADORIAS DA NOTA           "), DBGrid9, "DBGrid9", Label33,
                "Label33", Label34, "Label34");
    l->addWidget(PageControlTab5_3, 1);
  }

  // The consultation menu of one import: its inventory, its tax lines with their notes, the notes.
  if (auto* l = qobject_cast<QBoxLayout*>(TabSheet6_2->layout())) {
    Button18 = CriaBotao(TabSheet6_2, "Button18", QStringLiteral("INVENTÁRIOS (grupo H)"));
    Button20 = CriaBotao(TabSheet6_2, "Button20", QStringLiteral("ITENS COM NOTAS"));
    Button21 = CriaBotao(TabSheet6_2, "Button21", QStringLiteral("NOTAS E PARTICIPANTES"));
    // Counting one back leaves the layout's last item below the new buttons. For example, with 5
    // items the buttons go in at 4, 5 and 6, and the old last item ends up at 7. In an empty
    // layout the index is -1, which QBoxLayout treats as appending.
    int antes = l->count() - 1;  // above the closing stretch
    for (QPushButton* b : {Button18, Button20, Button21}) {
      b->setFixedWidth(360);
      l->insertWidget(antes++, b, 0, Qt::AlignLeft);
    }
  }

  // Inventory of the chosen import.
  TabSheet6_3 = CriaPagina(PageControlTab6, "TabSheet6_3");
  {
    auto* l = new QVBoxLayout(TabSheet6_3);
    auto* topo = new QHBoxLayout;
    BitBtn12 = CriaBotao(TabSheet6_3, "BitBtn12", QStringLiteral("&Retornar"));
    topo->addWidget(BitBtn12, 0, Qt::AlignTop);
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DA IMPORTAÇÃO CONSULTADA "), TabSheet6_3);
    LabelImportacaoInventario = CriaRotulo(grupo, "LabelImportacaoInventario");
    LabelImportacaoInventario->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(grupo))->addWidget(LabelImportacaoInventario);
    topo->addWidget(grupo, 1);
    l->addLayout(topo);
    PageControlTab6_3 = Cria<QTabWidget>(TabSheet6_3, "PageControlTab6_3");
    struct Registro {
      const char* aba;
      const char* legenda;
      const char* titulo;
      QTableView** grade;
      const char* nomeGrade;
    } registros[] = {
        {"TabSheet6_3_1", "  REG H001  ", "REGISTRO H001: ABERTURA DO BLOCO H", &DBGrid12, "DBGrid12"},
        {"TabSheet6_3_2", "  REG H005  ", "REGISTRO H005: TOTAIS DO INVENTÁRIO", &DBGrid13, "DBGrid13"},
        {"TabSheet6_3_3", "  REG H010  ", "INVENTARIO - REGISTRO H010", &DBGrid11, "DBGrid11"},
        {"TabSheet6_3_4", "  REG H020  ", "REGISTRO H020: INFORMAÇÃO COMPLEMENTAR DO INVENTÁRIO", &DBGrid14,
         "DBGrid14"},
        {"TabSheet6_3_5", "  REG H030  ",
         "REGISTRO H030: INFORMAÇÕES COMPLEMENTARES DO INVENTÁRIO DAS MERCADORIAS SUJEITAS AO REGIME DE SUBSTITUIÇÃO "
         "TRIBUTÁRIA.",
         &DBGrid15, "DBGrid15"},
    };
    // The array order gives each tab its index, 0 to 4, and the inventory tab is added as 5. These
    // are the indexes the ExibeReg methods pass. Note that DBGrid11 (H010) is at index 2, not 1.
    for (const Registro& r : registros) {
      QWidget* p = CriaAba(PageControlTab6_3, r.aba, QString::fromUtf8(r.legenda));
      auto* v = new QVBoxLayout(p);
      auto* t = CriaTituloPagina(p, "", QString::fromUtf8(r.titulo));
      // Word wrap keeps the long H030 title from widening the page.
      t->setWordWrap(true);
      v->addWidget(t);
      *r.grade = CriaGrade(p, r.nomeGrade);
      v->addWidget(*r.grade, 1);
    }
    QWidget* p = CriaAba(PageControlTab6_3, "TabSheet6_3_6", QStringLiteral("   CONS_INVENT   "));
    auto* v = new QVBoxLayout(p);
    v->addWidget(CriaTituloPagina(p, "", QStringLiteral("INVENTÁRIO PARA LAVRATURA")));
    Button39 = CriaBotao(p, "Button39", QStringLiteral("Exporta Planilha"));
    auto* linha = LinhaDeBotoes({Button39});
    linha->addWidget(new QLabel(QStringLiteral("TOTAL VL_ITEM:"), p));
    LabelTotalInventario = CriaRotulo(p, "LabelTotalInventario");
    LabelTotalInventario->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linha->addWidget(LabelTotalInventario);
    v->addLayout(linha);
    DBGrid35 = CriaGrade(p, "DBGrid35");
    v->addWidget(DBGrid35, 1);
    l->addWidget(PageControlTab6_3, 1);
  }

  // Tax lines with their notes, of the chosen import.
  TabSheet6_4 = CriaPagina(PageControlTab6, "TabSheet6_4");
  {
    auto* l = new QVBoxLayout(TabSheet6_4);
    Label51 = CriaTituloPagina(TabSheet6_4, "Label51", QStringLiteral("CONSULTA ITENS COM NOTA"));
    l->addWidget(Label51);
    PageControlTab6_4 = Cria<QTabWidget>(TabSheet6_4, "PageControlTab6_4");
    // The tab's caption is its own object name.
    QWidget* p = CriaAba(PageControlTab6_4, "TabSheet6_4_1", QStringLiteral("TabSheet6_4_1"));
    auto* v = new QVBoxLayout(p);
    BitBtn14 = CriaBotao(p, "BitBtn14", QStringLiteral("&Retornar"));
    v->addLayout(LinhaDeBotoes({BitBtn14}));
    DBGrid18 = CriaGrade(p, "DBGrid18");
    v->addWidget(DBGrid18, 1);
    // The second tab has only its way back, which does nothing.
    QWidget* p2 = CriaAba(PageControlTab6_4, "TabSheet6_4_2", QStringLiteral("TabSheet6_4_2"));
    auto* v2 = new QVBoxLayout(p2);
    v2->addLayout(LinhaDeBotoes({CriaBotao(p2, "BitBtnRetornar6_4_2", QStringLiteral("&Retornar"))}));
    v2->addStretch();
    l->addWidget(PageControlTab6_4, 1);
  }

  // Button21 on the per-import menu uses the same handler as Button14, so both open the
  // notes-with-participants page that the handler builds with an empty import code.
  LigaNaFronteira(Button13, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button13Click);
  LigaNaFronteira(Button14, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button14Click);
  LigaNaFronteira(Button21, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button14Click);
  // A double-click opens the detail page of the note in the current row. A header click below
  // re-runs the list sorted by that column's field.
  LigaNaFronteira(DBGrid7, &QTableView::doubleClicked, this, &TFrSpedEfdIcmsIpi::DBGrid7DblClick);
  LigaNaFronteira(DBGrid7->horizontalHeader(), &QHeaderView::sectionClicked, this,
                  &TFrSpedEfdIcmsIpi::DBGrid7TitleClick);
  LigaNaFronteira(BitBtn8, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn8Click);
  LigaNaFronteira(BitBtn9, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn9Click);
  LigaNaFronteira(BitBtn10, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn10Click);
  LigaNaFronteira(Button15, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button15Click);
  LigaNaFronteira(Button16, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button16Click);
  LigaNaFronteira(Button20, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button20Click);
  LigaNaFronteira(BitBtn14, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn14Click);
  LigaNaFronteira(Button18, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button18Click);
  LigaNaFronteira(BitBtn12, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn12Click);
  LigaNaFronteira(Button39, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button39Click);
}

// Returns the return button of whichever notes or inventory page is showing, or nullptr when none
// of them is. On TabSheet5, any sub-page other than 5_1 and 5_2 maps to BitBtn10. On TabSheet6,
// only 6_3 and 6_4 have one, so the 6_2 menu gives nullptr.
QPushButton* TFrSpedEfdIcmsIpi::voltaNotasInventario() {
  QWidget* atual = PageControl1->currentWidget();
  if (atual == TabSheet5) {
    QWidget* p = PageControlTab5->currentWidget();
    return p == TabSheet5_1 ? BitBtn8 : p == TabSheet5_2 ? BitBtn9 : BitBtn10;
  }
  if (atual == TabSheet6) {
    QWidget* p = PageControlTab6->currentWidget();
    if (p == TabSheet6_3) return BitBtn12;
    if (p == TabSheet6_4) return BitBtn14;
  }
  return nullptr;
}

// Notes over every import.

void TFrSpedEfdIcmsIpi::Button13Click() { ExibeItensComNotas(QString()); }

// The previous query is closed before the new one is bound, so re-sorting replaces the grid's data
// instead of stacking queries. The empty import code asks the consultation for every import.
void TFrSpedEfdIcmsIpi::ExibeItensComNotas(const QString& ordem) {
  FechaQueryGenerico(DBGrid6);
  LigaGrade(DBGrid6, EFD_ICMS_CsItensNotas(*dmdbMovra, QString(), ordem));
  LimitaTamanhoColunaDBGrid(DBGrid6, 200);
  MarcaPrimeiraLinha(DBGrid6);
  mostra(TabSheet5, PageControlTab5, TabSheet5_1);
  DBGrid6->setFocus();
}

void TFrSpedEfdIcmsIpi::Button14Click() { ExibeNotasComParticipantes(QString()); }

// A column that maps to no field name is ignored, which leaves the current order in place.
void TFrSpedEfdIcmsIpi::DBGrid7TitleClick(int coluna) {
  const QString campo = NomeDoCampo(DBGrid7, coluna);
  if (!campo.isEmpty()) ExibeNotasComParticipantes(campo);
}

void TFrSpedEfdIcmsIpi::ExibeNotasComParticipantes(const QString& ordem) {
  FechaQueryGenerico(DBGrid7);
  // The source is kept in a variable because the entry and exit totals are computed from its
  // dataset after it is bound to the grid.
  DataSource* ds = EFD_ICMS_CsNotasComParticip(*dmdbMovra, QString(), ordem);
  LigaGrade(DBGrid7, ds);
  LimitaTamanhoColunaDBGrid(DBGrid7, 200);
  const TotaisNotas totais = TotalizaNotas(*ds->dataSet());
  Label38->setText(totais.entradas);
  Label40->setText(totais.saidas);
  MarcaPrimeiraLinha(DBGrid7);
  mostra(TabSheet5, PageControlTab5, TabSheet5_2);
  DBGrid7->setFocus();
}

void TFrSpedEfdIcmsIpi::DBGrid7DblClick() {
  // Without a bound source or with no rows there is no current note to read, so nothing changes.
  if (!DataSourceDaGrade(DBGrid7) || DBGrid7->model()->rowCount() == 0) return;
  // An IND_OPER of "0" shows ENTRADA; any other text, including an empty one, shows SAÍDA.
  Label41->setText(TextoDaLinhaAtual(DBGrid7, QStringLiteral("IND_OPER")) == QLatin1String("0")
                       ? QStringLiteral("ENTRADA")
                       : QStringLiteral("SAÍDA"));
  // Both detail grids are filled from the same current note. Each call selects its own tab, so the
  // goods call, which runs last, leaves tab 1 (goods) showing.
  ExibeTributosNota(QString());
  ExibeMercadoriasNota(QString());
}

void TFrSpedEfdIcmsIpi::ExibeTributosNota(const QString& ordem) {
  // The note is identified by DBGrid7's current row, so the list must still be positioned on the
  // note that was double-clicked.
  const QString nota = TextoDaLinhaAtual(DBGrid7, QStringLiteral("CODIGO"));
  FechaQueryGenerico(DBGrid8);
  LigaGrade(DBGrid8, EFD_ICMS_AbreItensDaNota(*dmdbMovra, nota, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid8, 200);
  // The note's data as the list holds them: the amount and the date as the file wrote them.
  auto campo = [this](const char* nome) { return TextoDaLinhaAtual(DBGrid7, QString::fromLatin1(nome)); };
  Label21->setText(campo("COD_EM_0150"));
  Label22->setText(campo("COD_IMP_EM_0150"));
  Label23->setText(campo("SER"));
  Label24->setText(campo("NUM_DOC"));
  Label25->setText(campo("NOME"));
  Label26->setText(campo("CNPJ"));
  Label27->setText(campo("DT_DOC"));
  Label28->setText(campo("VL_DOC"));
  // The total is computed after binding, so it sums VL_OPR over the rows just loaded.
  Label36->setText(somaDaGrade(DBGrid8, QStringLiteral("VL_OPR")));
  MarcaPrimeiraLinha(DBGrid8);
  mostra(TabSheet5, PageControlTab5, TabSheet5_3);
  PageControlTab5_3->setCurrentIndex(0);
}

void TFrSpedEfdIcmsIpi::ExibeMercadoriasNota(const QString& ordem) {
  const QString nota = TextoDaLinhaAtual(DBGrid7, QStringLiteral("CODIGO"));
  FechaQueryGenerico(DBGrid9);
  LigaGrade(DBGrid9, EFD_ICMS_AbreItensDaNota_2(*dmdbMovra, nota, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid9, 200);
  Label34->setText(somaDaGrade(DBGrid9, QStringLiteral("VL_ITEM")));
  MarcaPrimeiraLinha(DBGrid9);
  mostra(TabSheet5, PageControlTab5, TabSheet5_3);
  PageControlTab5_3->setCurrentIndex(1);
}

// Only the two detail queries are closed. DBGrid7's query stays open, so the list comes back with
// its rows and current position.
void TFrSpedEfdIcmsIpi::BitBtn10Click() {
  FechaQueryGenerico(DBGrid8);
  FechaQueryGenerico(DBGrid9);
  mostra(TabSheet5, PageControlTab5, TabSheet5_2);
  DBGrid7->setFocus();
}

// Closing the grid's query before leaving releases it; Button13 reopens it on the next visit.
void TFrSpedEfdIcmsIpi::BitBtn8Click() {
  FechaQueryGenerico(DBGrid6);
  mostra(TabSheet1);
}

void TFrSpedEfdIcmsIpi::BitBtn9Click() {
  FechaQueryGenerico(DBGrid7);
  mostra(TabSheet1);
}

void TFrSpedEfdIcmsIpi::Button15Click() {
  // ExportaCsvDaGrade receives the grid itself, so the export covers whatever query and order the
  // grid currently holds.
  ExportaCsvDaGrade(DBGrid7, QStringLiteral("SPED_ICMS_NotasComParticipantes.csv"));
}

void TFrSpedEfdIcmsIpi::Button16Click() {
  ExportaCsvDaGrade(DBGrid6, QStringLiteral("SPED_ICMS_Items_e_Notas.csv"));
}

// Consultations of the chosen import.

void TFrSpedEfdIcmsIpi::Button20Click() { ExibeItensComNotasImportacao(QString()); }

void TFrSpedEfdIcmsIpi::ExibeItensComNotasImportacao(const QString& ordem) {
  // The selection check runs before any query is closed, so a refused request leaves the page as
  // it was.
  if (!importacaoEscolhida(this)) return;
  const QString codigo = CodImportaSelecionada();
  FechaQueryGenerico(DBGrid18);
  LigaGrade(DBGrid18, EFD_ICMS_CsItensNotas(*dmdbMovra, codigo, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid18, 200);
  MarcaPrimeiraLinha(DBGrid18);
  mostra(TabSheet6, PageControlTab6, TabSheet6_4);
  // Tab 0 is the one that holds DBGrid18.
  PageControlTab6_4->setCurrentIndex(0);
  DBGrid18->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn14Click() {
  FechaQueryGenerico(DBGrid18);
  // Returns to the per-import consultation menu after closing the list's query.
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}

void TFrSpedEfdIcmsIpi::Button18Click() { ExibeInventario(QString()); }

// The order argument is unused: every register is opened in its default order.
void TFrSpedEfdIcmsIpi::ExibeInventario(const QString&) {
  if (!importacaoEscolhida(this)) return;
  QStringList dados;
  // The texts of these six labels are copied as they stand, joined by four spaces, into the header
  // of the inventory page.
  for (QLabel* r : {Label44, Label45, Label46, Label47, Label48, Label49}) dados << r->text();
  LabelImportacaoInventario->setText(dados.join(QStringLiteral("    ")));
  // Each call selects its own tab, so ExibeConsInvent, which runs last, leaves tab 5 showing; the
  // final setCurrentIndex puts the page back on H001.
  ExibeRegH001(QString());
  ExibeRegH005(QString());
  ExibeRegH010(QString());
  ExibeRegH020(QString());
  ExibeRegH030(QString());
  ExibeConsInvent(QString());
  PageControlTab6_3->setCurrentIndex(0);
}

namespace {
// One tab of the inventory page: its grid bound to the consultation of the chosen import, and the
// tab shown.
void exibeAbaInventario(TFrSpedEfdIcmsIpi* w, int aba, QTableView* grade,
                        DataSource* (*consulta)(TdmdbMovra&, const QString&, const QString&), const QString& ordem) {
  // This is the same close, bind and select pattern as the note grids, but with a 500-pixel column
  // limit instead of 200. The page and sub-page are selected directly rather than through mostra.
  FechaQueryGenerico(grade);
  LigaGrade(grade, consulta(*dmdbMovra, w->CodImportaSelecionada(), ordem));
  LimitaTamanhoColunaDBGrid(grade, 500);
  MarcaPrimeiraLinha(grade);
  w->PageControl1->setCurrentWidget(w->TabSheet6);
  w->PageControlTab6->setCurrentWidget(w->TabSheet6_3);
  w->PageControlTab6_3->setCurrentIndex(aba);
}
}  // namespace

void TFrSpedEfdIcmsIpi::ExibeRegH001(const QString& ordem) {
  // Index 0 holds the H001 tab with DBGrid12; each of the following methods pairs the grid and tab
  // index set up by the registros array.
  exibeAbaInventario(this, 0, DBGrid12, EFD_ICMS_InventH001, ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegH005(const QString& ordem) {
  exibeAbaInventario(this, 1, DBGrid13, EFD_ICMS_InventH005, ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegH010(const QString& ordem) {
  // H010 uses DBGrid11 at index 2, matching the array order, not the grid's number.
  exibeAbaInventario(this, 2, DBGrid11, EFD_ICMS_InventH010, ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegH020(const QString& ordem) {
  exibeAbaInventario(this, 3, DBGrid14, EFD_ICMS_InventH020, ordem);
}
void TFrSpedEfdIcmsIpi::ExibeRegH030(const QString& ordem) {
  exibeAbaInventario(this, 4, DBGrid15, EFD_ICMS_InventH030, ordem);
}

void TFrSpedEfdIcmsIpi::ExibeConsInvent(const QString& ordem) {
  // The total belongs to the list it sums: a list that fails to open leaves none behind.
  LabelTotalInventario->clear();
  exibeAbaInventario(this, 5, DBGrid35, EFD_ICMS_CsInventH010, ordem);
  // Set only after the list has been bound, so the label holds the VL_ITEM sum of the rows now
  // shown.
  LabelTotalInventario->setText(somaDaGrade(DBGrid35, QStringLiteral("VL_ITEM")));
}

void TFrSpedEfdIcmsIpi::BitBtn12Click() {
  // Every grid of the page gives its query back, the inventory list's too: the page is left.
  for (QTableView* g : {DBGrid11, DBGrid12, DBGrid13, DBGrid14, DBGrid15, DBGrid35}) FechaQueryGenerico(g);
  // Returns to the consultation menu of the import. The header label keeps its text until the next
  // ExibeInventario overwrites it.
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}

void TFrSpedEfdIcmsIpi::Button39Click() {
  // Exports the inventory list, DBGrid35, in its current order.
  ExportaCsvDaGrade(DBGrid35, QStringLiteral("SPED_ICMS_CSInventH010.csv"));
}
