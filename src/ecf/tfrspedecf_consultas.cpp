// The consultations page of the ECF window: a menu of four consultations of the import chosen
// last, each in its own grid. The SQL lives in consultasecf.cpp. A period choice, a letter button
// or a title click runs the consultation again on the server; nothing is sorted on the client.
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "core/dmdbmovra.h"
#include "ecf/consultasecf.h"
#include "ecf/tfrspedecf.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// The "&" makes R the button's keyboard mnemonic; the same text serves the menu and every result
// page.
const QString kRetornar = QStringLiteral("&Retornar");
// Placeholder of each period list and also its item 0, which periodoEscolhido reads as no period
// filter.
const QString kTodosPeriodos = QStringLiteral("Todos os Períodos");

// A result page: its title and "&Retornar" across the top, a panel of extras under them, and its
// grid filling the rest.
struct PaginaResultado {
  QWidget* pagina;
  // Top row; its last item is a stretch, and criaPeriodos and criaLetras insert before it.
  QHBoxLayout* topo;
  QTableView* grade;
  QPushButton* retornar;
};

// Callers pass a title label with no parent (Label73 is made with nullptr); reparenting it below
// makes the page own it. The stretch goes last in topo and the grid gets stretch factor 1, so the
// grid takes all spare height.
PaginaResultado criaResultado(QStackedWidget* paginas, const char* nome, const char* nomeRetornar,
                              const char* nomeGrade, QLabel* titulo) {
  PaginaResultado r;
  r.pagina = CriaPagina(paginas, nome);
  auto* l = new QVBoxLayout(r.pagina);
  r.topo = new QHBoxLayout;
  r.retornar = CriaBotao(r.pagina, nomeRetornar, kRetornar);
  r.topo->addWidget(r.retornar);
  titulo->setParent(r.pagina);
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  r.topo->addWidget(titulo);
  // Kept last: later insertions at count() - 1 land between the title and this stretch.
  r.topo->addStretch();
  l->addLayout(r.topo);
  r.grade = CriaGrade(r.pagina, nomeGrade);
  l->addWidget(r.grade, 1);
  return r;
}

// The period list and the letter buttons "C", "E", "K" of a balance page, "E" down at first.
QComboBox* criaPeriodos(QWidget* pai, QHBoxLayout* topo, const char* nomeCombo) {
  auto* grupo = new QGroupBox(QStringLiteral("  SELECIONA PERÍODO "), pai);
  auto* g = new QHBoxLayout(grupo);
  auto* combo = Cria<QComboBox>(grupo, nomeCombo);
  combo->setEditable(false);
  combo->setPlaceholderText(kTodosPeriodos);  // shown while no period is chosen
  combo->setFixedWidth(145);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The popup's minimum width is the width of this sample text in the combo's font plus 40 pixels,
  // so long entries stay readable in the list.
  combo->view()->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QStringLiteral("0000|  00000000 | 00000000")) + 40);
  g->addWidget(combo);
  // Example: topo holds [retornar, titulo, stretch], count 3; inserting at 2 gives [retornar,
  // titulo, grupo, stretch].
  topo->insertWidget(topo->count() - 1, grupo);
  return combo;
}

// nomes must hold three names, for C, E and K in that order. The group is exclusive, so checking
// one button unchecks the other two. The group is parented to pai and so lives as long as the
// page.
std::array<QToolButton*, 3> criaLetras(QWidget* pai, QHBoxLayout* topo, const char* nomes[3]) {
  std::array<QToolButton*, 3> b{};
  auto* grupo = new QButtonGroup(pai);
  grupo->setExclusive(true);
  const QString letras[] = {QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("K")};
  for (int i = 0; i < 3; ++i) {
    b[i] = Cria<QToolButton>(pai, nomes[i]);
    b[i]->setText(letras[i]);
    b[i]->setCheckable(true);
    b[i]->setFixedSize(28, 28);
    grupo->addButton(b[i]);
    topo->insertWidget(topo->count() - 1, b[i]);
  }
  // b[1] is "E". Button49Click later checks "K" when the K155 page opens.
  b[1]->setChecked(true);
  return b;
}

// The period chosen in a list: empty for "Todos os Períodos" (index 0) and for no choice.
QString periodoEscolhido(const QComboBox* combo) {
  // After preenchePeriodos the index is -1, which also fails the > 0 test, so both cases give an
  // empty string. Example: with two periods loaded, picking the second gives index 2, and its text
  // goes through CodigoDoPeriodo.
  return combo->currentIndex() > 0 ? CodigoDoPeriodo(combo->currentText()) : QString();
}

// Refills a period list: "Todos os Períodos" before the periods, nothing chosen.
void preenchePeriodos(QComboBox* combo, const QStringList& periodos) {
  // The order matters. The periods first take indexes 0..n-1, and inserting the placeholder at 0
  // shifts them to 1..n. Index -1 leaves nothing chosen, so the placeholder text shows.
  combo->clear();
  combo->addItems(periodos);
  combo->insertItem(0, kTodosPeriodos);
  combo->setCurrentIndex(-1);
}

}  // namespace

// Builds TabSheet7 with its inner stack (menu 7_1, result pages 7_2 to 7_5) and then connects the
// handlers. Every handler below uses fields set here, so this must run before any of them.
void TFrSpedEcf::CriaPaginaConsultas() {
  TabSheet7 = CriaPagina(PageControl1, "TabSheet7");
  PageControlTab7 = Cria<QStackedWidget>(TabSheet7, "PageControlTab7");
  (new QVBoxLayout(TabSheet7))->addWidget(PageControlTab7);

  TabSheet7_1 = CriaPagina(PageControlTab7, "TabSheet7_1");
  {
    auto* l = new QVBoxLayout(TabSheet7_1);
    auto* titulo = new QLabel(QStringLiteral("CONSULTAS ELABORADAS"), TabSheet7_1);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    l->addWidget(titulo);
    Button47 = CriaBotao(TabSheet7_1, "Button47", QStringLiteral("Compara C155 E155 K155"));
    Button48 = CriaBotao(TabSheet7_1, "Button48", QStringLiteral("Plano Contabil x Referencial"));
    Button49 = CriaBotao(TabSheet7_1, "Button49", QStringLiteral("Consulta ECF K155"));
    Button50 = CriaBotao(TabSheet7_1, "Button50", QStringLiteral("Consulta ECF K355"));
    BitBtn24 = CriaBotao(TabSheet7_1, "BitBtn24", kRetornar);
    for (QPushButton* b : {Button47, Button48, Button49, Button50, BitBtn24}) {
      b->setFixedSize(233, 35);
      l->addWidget(b, 0, Qt::AlignHCenter);
    }
    l->addStretch();
  }

  const PaginaResultado compara = criaResultado(PageControlTab7, "TabSheet7_2", "BitBtn25", "DBGrid11",
                                                new QLabel(QStringLiteral("Compara C155 E155 K155")));
  TabSheet7_2 = compara.pagina;
  DBGrid11 = compara.grade;
  BitBtn25 = compara.retornar;

  const PaginaResultado plano = criaResultado(PageControlTab7, "TabSheet7_3", "BitBtn26", "DBGrid12",
                                              new QLabel(QStringLiteral("PLANO CONTABIL x REFERENCIAL")));
  TabSheet7_3 = plano.pagina;
  DBGrid12 = plano.grade;
  BitBtn26 = plano.retornar;

  // Kept as a field because Button49Click and escolheBalanco rewrite its text for the register
  // being shown.
  Label73 = CriaRotulo(nullptr, "Label73", QStringLiteral("CONSULTA AOS REGISTROS K155"));
  const PaginaResultado k155 = criaResultado(PageControlTab7, "TabSheet7_4", "BitBtn27", "DBGrid13", Label73);
  TabSheet7_4 = k155.pagina;
  DBGrid13 = k155.grade;
  BitBtn27 = k155.retornar;
  // The period box goes in first and the three letters after it, all between the title and the
  // stretch.
  ComboBox1 = criaPeriodos(TabSheet7_4, k155.topo, "ComboBox1");
  const char* letrasK155[] = {"SpeedButton3", "SpeedButton4", "SpeedButton5"};
  const auto b1 = criaLetras(TabSheet7_4, k155.topo, letrasK155);
  SpeedButton3 = b1[0];
  SpeedButton4 = b1[1];
  SpeedButton5 = b1[2];
  SpeedButton3->setToolTip(QStringLiteral("Saldos C155, com o plano de contas C050 e os períodos C150"));
  SpeedButton4->setToolTip(QStringLiteral("Saldos E155, com as contas E015 e os períodos E030"));
  SpeedButton5->setToolTip(QStringLiteral("Saldos K155, com o plano de contas J050 e os períodos K030"));

  const PaginaResultado k355 = criaResultado(PageControlTab7, "TabSheet7_5", "BitBtn28", "DBGrid14",
                                             new QLabel(QStringLiteral("CONSULTA AOS REGISTROS K355")));
  TabSheet7_5 = k355.pagina;
  DBGrid14 = k355.grade;
  BitBtn28 = k355.retornar;
  ComboBox2 = criaPeriodos(TabSheet7_5, k355.topo, "ComboBox2");
  const char* letrasK355[] = {"SpeedButton6", "SpeedButton7", "SpeedButton8"};
  const auto b2 = criaLetras(TabSheet7_5, k355.topo, letrasK355);
  SpeedButton6 = b2[0];
  SpeedButton7 = b2[1];
  SpeedButton8 = b2[2];
  // This page shows K355 only: its letters say so and choose nothing.
  SpeedButton8->setChecked(true);
  // Disabled buttons cannot be clicked, and no handler is connected to SpeedButton6 to
  // SpeedButton8; "K" stays checked only as a sign.
  for (QToolButton* b : b2) {
    b->setEnabled(false);
    b->setToolTip(QStringLiteral("Esta página mostra os saldos K355"));
  }

  // The combos use activated, which fires only on a user choice, so preenchePeriodos refilling a
  // list starts no query. Only DBGrid12 to DBGrid14 get title handlers, so DBGrid11 keeps the
  // order its opening gives.
  LigaNaFronteira(BitBtn24, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn24Click);
  LigaNaFronteira(Button47, &QPushButton::clicked, this, &TFrSpedEcf::Button47Click);
  LigaNaFronteira(BitBtn25, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn25Click);
  LigaNaFronteira(Button48, &QPushButton::clicked, this, &TFrSpedEcf::Button48Click);
  LigaNaFronteira(DBGrid12->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEcf::DBGrid12TitleClick);
  LigaNaFronteira(BitBtn26, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn26Click);
  LigaNaFronteira(Button49, &QPushButton::clicked, this, &TFrSpedEcf::Button49Click);
  LigaNaFronteira(ComboBox1, &QComboBox::activated, this, &TFrSpedEcf::ComboBox1Change);
  LigaNaFronteira(DBGrid13->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEcf::DBGrid13TitleClick);
  LigaNaFronteira(SpeedButton3, &QToolButton::clicked, this, &TFrSpedEcf::SpeedButton3Click);
  LigaNaFronteira(SpeedButton4, &QToolButton::clicked, this, &TFrSpedEcf::SpeedButton4Click);
  LigaNaFronteira(SpeedButton5, &QToolButton::clicked, this, &TFrSpedEcf::SpeedButton5Click);
  LigaNaFronteira(BitBtn27, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn27Click);
  LigaNaFronteira(Button50, &QPushButton::clicked, this, &TFrSpedEcf::Button50Click);
  LigaNaFronteira(ComboBox2, &QComboBox::activated, this, &TFrSpedEcf::ComboBox2Change);
  LigaNaFronteira(DBGrid14->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEcf::DBGrid14TitleClick);
  LigaNaFronteira(BitBtn28, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn28Click);
}

// Switches the outer control first and then the inner stack, so the sub-page shows whatever page
// was in front.
void TFrSpedEcf::mostraConsulta(QWidget* subPagina) {
  PageControl1->setCurrentWidget(TabSheet7);
  PageControlTab7->setCurrentWidget(subPagina);
}

// The show-routines: the grid gives its query back first (so a failure leaves it empty and the
// page as it was), then shows the new one with no column wider than 150 pixels.
namespace {
// consulta runs only inside LigaGrade's argument, after FechaQueryGenerico, so the old query is
// closed before the new one opens.
void mostraNaGrade(QTableView* grade, const std::function<DataSource*()>& consulta) {
  FechaQueryGenerico(grade);
  LigaGrade(grade, consulta());
  LimitaTamanhoColunaDBGrid(grade, 150);
}
}  // namespace

void TFrSpedEcf::AbreCompara_C155_E155_K155(const QString& ordem) {
  // Button47Click is the only caller, so this grid always opens with an empty ordem.
  mostraNaGrade(DBGrid11, [&] { return Compara_C155_E155_K155(*dmdbMovra, CodImporta, ordem); });
  mostraConsulta(TabSheet7_2);
}

void TFrSpedEcf::AbreVinculaPlanoReferencialECF(const QString& ordem) {
  mostraNaGrade(DBGrid12, [&] { return VinculaPlanoReferencialECF(*dmdbMovra, CodImporta, ordem); });
  mostraConsulta(TabSheet7_3);
}

// Example: the cursor is on row 57, column 2. After the new query, rows are fetched until at least
// 58 exist. If the result holds only 40 rows, the cursor goes to row 39, column 2.
void TFrSpedEcf::ReordenaVinculaPlanoReferencialECF(const QString& ordem) {
  // The cursor stays on the row number it had, in the new order, and on the same column.
  const QModelIndex atual = DBGrid12->currentIndex();
  AbreVinculaPlanoReferencialECF(ordem);
  QAbstractItemModel* m = DBGrid12->model();
  if (!m || !atual.isValid()) return;
  while (atual.row() >= m->rowCount() && m->canFetchMore({})) m->fetchMore({});
  // The row is clamped to the last one. An empty result gives row -1, an invalid index, which the
  // next line skips.
  const QModelIndex destino = m->index(qMin(atual.row(), m->rowCount() - 1), atual.column());
  if (destino.isValid()) DBGrid12->setCurrentIndex(destino);
}

void TFrSpedEcf::AbreCsECF_K155(const QString& ordem) {
  // The period is read from ComboBox1 when the query runs, so a title click keeps the period on
  // display.
  mostraNaGrade(DBGrid13, [&] { return CsECF_K155(*dmdbMovra, CodImporta, periodoEscolhido(ComboBox1), ordem); });
  mostraConsulta(TabSheet7_4);
}

void TFrSpedEcf::AbreCsECF_K355(const QString& ordem) {
  mostraNaGrade(DBGrid14, [&] { return CsECF_K355(*dmdbMovra, CodImporta, periodoEscolhido(ComboBox2), ordem); });
  mostraConsulta(TabSheet7_5);
}

// Shares DBGrid13 and its page with the K155 consultation; BalancoExibido tells the combo and
// title handlers which of the two to run again.
void TFrSpedEcf::AbreCsECF_Balanco(int qual, const QString& ordem) {
  mostraNaGrade(DBGrid13,
                [&] { return CsECF_Balanco(*dmdbMovra, CodImporta, qual, periodoEscolhido(ComboBox1), ordem); });
  mostraConsulta(TabSheet7_4);
}

void TFrSpedEcf::Button46Click() { mostraConsulta(TabSheet7_1); }

// Leaves the consultations for TabSheet1 of the outer control.
void TFrSpedEcf::BitBtn24Click() { PageControl1->setCurrentWidget(TabSheet1); }

void TFrSpedEcf::Button47Click() { AbreCompara_C155_E155_K155(QString()); }

// Closing the query frees the grid's data; Button47Click runs it again from the start.
void TFrSpedEcf::BitBtn25Click() {
  FechaQueryGenerico(DBGrid11);
  mostraConsulta(TabSheet7_1);
}

void TFrSpedEcf::Button48Click() { AbreVinculaPlanoReferencialECF(QString()); }

// NomeDoCampo gives an empty name for a column it cannot map, and then the click does nothing.
void TFrSpedEcf::DBGrid12TitleClick(int coluna) {
  const QString campo = NomeDoCampo(DBGrid12, coluna);
  if (!campo.isEmpty()) ReordenaVinculaPlanoReferencialECF(campo);
}

void TFrSpedEcf::BitBtn26Click() {
  FechaQueryGenerico(DBGrid12);
  mostraConsulta(TabSheet7_1);
}

// BalancoExibido 0 makes later period changes and title clicks run the K155 consultation. The
// label is reset because a letter may have changed it.
void TFrSpedEcf::Button49Click() {
  QStringList periodos;
  CsPeriodosEcf_K010(*dmdbMovra, CodImporta, periodos);
  preenchePeriodos(ComboBox1, periodos);
  BalancoExibido = 0;
  // setChecked does not emit clicked, so this marks "K" without running SpeedButton5Click and its
  // balance query.
  SpeedButton5->setChecked(true);
  Label73->setText(QStringLiteral("CONSULTA AOS REGISTROS K155"));
  AbreCsECF_K155(QString());
}

// What DBGrid13 shows runs again: the K155 consultation, or the balance register of the letter
// last pressed.
void TFrSpedEcf::ComboBox1Change() {
  // An empty ordem here drops any order chosen by an earlier title click.
  if (BalancoExibido == 0) AbreCsECF_K155(QString());
  else AbreCsECF_Balanco(BalancoExibido, QString());
}

void TFrSpedEcf::DBGrid13TitleClick(int coluna) {
  const QString campo = NomeDoCampo(DBGrid13, coluna);
  if (campo.isEmpty()) return;
  // The period stays as chosen, since AbreCsECF_K155 and AbreCsECF_Balanco read ComboBox1
  // themselves.
  if (BalancoExibido == 0) AbreCsECF_K155(campo);
  else AbreCsECF_Balanco(BalancoExibido, campo);
}

// A letter shows the balance register it names, for every period of that register's own period
// lines (a C155 line hangs from a C150 line, an E155 line from an E030 line).
void TFrSpedEcf::escolheBalanco(int qual) {
  QStringList periodos;
  CsPeriodosEcf_Balanco(*dmdbMovra, CodImporta, qual, periodos);
  preenchePeriodos(ComboBox1, periodos);
  BalancoExibido = qual;
  static const char* registros[] = {"", "K155", "C155", "E155"};
  Label73->setText(QStringLiteral("CONSULTA AOS REGISTROS ") + QLatin1String(registros[qual]));
  AbreCsECF_Balanco(qual, QString());
}

// Each letter sends its BalancoEcf value; "K" also takes the balance path, so after a letter click
// BalancoExibido is never 0 until Button49Click runs again.
void TFrSpedEcf::SpeedButton3Click() { escolheBalanco(int(BalancoEcf::C155)); }
void TFrSpedEcf::SpeedButton4Click() { escolheBalanco(int(BalancoEcf::E155)); }
void TFrSpedEcf::SpeedButton5Click() { escolheBalanco(int(BalancoEcf::K155)); }

void TFrSpedEcf::BitBtn27Click() {
  FechaQueryGenerico(DBGrid13);
  mostraConsulta(TabSheet7_1);
}

// Takes the same period list as the K155 consultation; this page needs no register state, since it
// only shows K355.
void TFrSpedEcf::Button50Click() {
  QStringList periodos;
  CsPeriodosEcf_K010(*dmdbMovra, CodImporta, periodos);
  preenchePeriodos(ComboBox2, periodos);
  AbreCsECF_K355(QString());
}

// Runs with an empty ordem, so a period change drops the order of an earlier title click.
void TFrSpedEcf::ComboBox2Change() { AbreCsECF_K355(QString()); }

void TFrSpedEcf::DBGrid14TitleClick(int coluna) {
  const QString campo = NomeDoCampo(DBGrid14, coluna);
  if (!campo.isEmpty()) AbreCsECF_K355(campo);
}

void TFrSpedEcf::BitBtn28Click() {
  FechaQueryGenerico(DBGrid14);
  mostraConsulta(TabSheet7_1);
}
