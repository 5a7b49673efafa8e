/*
 * Builds the declarant window as three read-only two-column lists (CAMPO, VALOR) on tabs of one
 * tab widget and fills them from a register's field pairs before showing it. The constructor
 * creates the tabs once; each Execute call refills all three lists, then hands over to
 * JanelaModulo::Execute.
 */
#include "efd_contrib/tfrinfdeclarante.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/componentes.h"

TFrInfDeclarante* FrInfDeclarante = nullptr;

namespace {

// Creates a tab named aba with caption legenda and a table filling it; the name column is fixed at
// 200 pixels and the value column takes the rest of the width.
QTableWidget* criaLista(QTabWidget* abas, const char* nome, const char* aba, const QString& legenda) {
  QWidget* w = CriaAba(abas, aba, legenda);
  auto* g = Cria<QTableWidget>(w, nome);
  g->setColumnCount(2);
  g->setHorizontalHeaderLabels({QStringLiteral("CAMPO"), QStringLiteral("VALOR")});
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setColumnWidth(0, 200);
  g->horizontalHeader()->setStretchLastSection(true);
  (new QVBoxLayout(w))->addWidget(g);
  return g;
}

// clearContents drops the old items and setRowCount sets the new count, so a shorter register
// leaves no stale rows; an empty register gives an empty list.
void preenche(QTableWidget* g, const CamposRegistro& campos) {
  g->clearContents();
  g->setRowCount(int(campos.size()));
  for (int i = 0; i < campos.size(); ++i) {
    g->setItem(i, 0, new QTableWidgetItem(campos[i].first));
    g->setItem(i, 1, new QTableWidgetItem(campos[i].second));
  }
}

}  // namespace

TFrInfDeclarante::TFrInfDeclarante(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrInfDeclarante"), QStringLiteral("INFORMAÇÕES DO DECLARANTE"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  PageControlRegistros = Cria<QTabWidget>(PageControl1->widget(0), "PageControlRegistros");
  StringGrid1 = criaLista(PageControlRegistros, "StringGrid1", "TabSheetReg0000", QStringLiteral("DECLARANTE (0000)"));
  StringGrid2 = criaLista(PageControlRegistros, "StringGrid2", "TabSheetReg0100", QStringLiteral("CONTABILISTA (0100)"));
  StringGrid3 = criaLista(PageControlRegistros, "StringGrid3", "TabSheetReg0110", QStringLiteral("REGIME (0110)"));
  l->addWidget(PageControlRegistros, 1);
  abreMaximizada_ = false;
  resize(765, 499);
}

int TFrInfDeclarante::Execute(const CamposRegistro& r0000, const CamposRegistro& r0100, const CamposRegistro& r0110) {
  preenche(StringGrid1, r0000);
  preenche(StringGrid2, r0100);
  preenche(StringGrid3, r0110);
  // Each call reopens on the declarant tab, whichever tab was left selected before.
  PageControlRegistros->setCurrentIndex(0);
  return JanelaModulo::Execute();
}
