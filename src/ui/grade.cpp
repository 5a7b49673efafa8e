/*
 * Ties a grid to the pooled query it shows: LigaGrade gives the grid a fresh ModeloDataSet and
 * keeps the DataSource in the grid's "dataSource" property, and DataSourceDaGrade hands that
 * DataSource back only while the model still reads the same query. FechaQueryGenerico and
 * DevolveConsultasDaJanela return queries to the pool and leave grids empty. The readers of the
 * current row, of a column's field name and of the selected rows all go through DataSourceDaGrade,
 * so a grid whose query was closed or lent elsewhere reads as empty.
 */
#include "ui/grade.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "core/dmdbmovra.h"
#include "ui/janelamodulo.h"
#include "ui/modelodataset.h"

namespace {
// The property holds the DataSource as a QObject*; FechaQueryGenerico sets it back to null.
const char* kPropriedade = "dataSource";

// The name the user knows the grid's window by.
QString nomeDaJanela(QTableView* grade) {
  QWidget* w = grade->window();
  // A module window gives its name for messages; any other window gives its caption, or its object
  // name when the caption is empty.
  if (auto* j = qobject_cast<JanelaModulo*>(w)) return j->NomeParaMensagens();
  return w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
}
}  // namespace

DataSource* DataSourceDaGrade(QTableView* grade) {
  if (!grade) return nullptr;
  auto* ds = static_cast<DataSource*>(grade->property(kPropriedade).value<QObject*>());
  // Only while the grid still shows the opening it was given: the pooled query may since have
  // been closed (the database closed, the window done with it) and lent for another result.
  auto* modelo = qobject_cast<ModeloDataSet*>(grade->model());
  // A model emptied by the query's close has a null dataSet, so it fails here as well.
  if (!ds || !modelo || !modelo->dataSet() || modelo->dataSet() != ds->dataSet()) return nullptr;
  return ds;
}

void LigaGrade(QTableView* grade, DataSource* ds) {
  QAbstractItemModel* antigo = grade->model();
  auto* modelo = new ModeloDataSet(ds ? ds->dataSet() : nullptr, grade);
  grade->setModel(modelo);
  grade->setProperty(kPropriedade, QVariant::fromValue<QObject*>(ds));
  // The pool is told the window's name only when a DataSource is given and the pool exists.
  if (ds && dmdbMovra) dmdbMovra->DefineTitular(ds, nomeDaJanela(grade));
  // Only a model parented to the grid is deleted, and later, once the view has let go of it; a
  // model owned elsewhere is left alone.
  if (antigo && antigo->parent() == grade) antigo->deleteLater();
  grade->resizeColumnsToContents();
}

void FechaQueryGenerico(QTableView* grade) {
  // A grid never linked, or already emptied, has a null property: nothing is closed and its model
  // stays.
  if (!grade || !grade->property(kPropriedade).value<QObject*>()) return;
  // A query that now serves another result is not this grid's to close.
  if (DataSource* ds = DataSourceDaGrade(grade)) {
    if (dmdbMovra) dmdbMovra->FechaQueryGenerico(ds);
    else ds->dataSet()->close();
  }
  // The property is cleared even when the query now serves another result, so a second call
  // returns at once.
  grade->setProperty(kPropriedade, QVariant::fromValue<QObject*>(nullptr));
  QAbstractItemModel* antigo = grade->model();
  grade->setModel(nullptr);
  if (antigo && antigo->parent() == grade) antigo->deleteLater();
}

void DevolveConsultasDaJanela(QWidget* janela) {
  // findChildren also reaches grids of child windows; the window() check keeps only those whose
  // top-level window is janela itself.
  for (QTableView* g : janela->findChildren<QTableView*>())
    if (g->window() == janela) FechaQueryGenerico(g);
}

QString TextoDaLinhaAtual(QTableView* grade, const QString& campo) {
  DataSource* ds = DataSourceDaGrade(grade);
  if (!ds || !ds->dataSet()->active()) return QString();
  fb::Query* q = ds->dataSet();
  // With no current index row 0 is read: a grid of 5 rows gives row 0, one of 0 rows fails the
  // check below (0 >= 0) and gives empty.
  const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
  const int coluna = q->fieldIndex(campo);
  if (coluna < 0 || linha >= q->rowCount()) return QString();
  return q->text(linha, coluna);
}

QString NomeDoCampo(QTableView* grade, int coluna) {
  DataSource* ds = DataSourceDaGrade(grade);
  if (!ds || coluna < 0 || coluna >= ds->dataSet()->fieldCount()) return QString();
  return ds->dataSet()->column(coluna).name;
}

void LimitaTamanhoColunaDBGrid(QTableView* grade, int largura) {
  if (!grade || !grade->model()) return;
  for (int c = 0; c < grade->model()->columnCount(); ++c)
    if (grade->columnWidth(c) > largura) grade->setColumnWidth(c, largura);
}

void LimitaTamanhoColunaDBGrid2(QTableView* grade, int largura) { LimitaTamanhoColunaDBGrid(grade, largura); }

void EscondeAbasPageControl(QTabWidget* paginas) {
  if (paginas) paginas->tabBar()->hide();
}

// A stacked widget has no tab bar, so there is nothing to hide.
void EscondeAbasPageControl(QStackedWidget*) {}

QString MontaFiltroLinhasGrid(QTableView* grade, const QString& campo, QStringList& lista) {
  lista.clear();
  DataSource* ds = DataSourceDaGrade(grade);
  if (!ds || !grade->selectionModel()) return QString();
  fb::Query* q = ds->dataSet();
  int col = q->fieldIndex(campo);
  // A missing field is an error, not an empty result, with the field's name in the message.
  if (col < 0)
    throw fb::Error(QStringLiteral("ERRO ROTINA MontaFiltroLinhasGrid\n\ncampo %1 não encontrado").arg(campo));
  QModelIndexList linhas = grade->selectionModel()->selectedRows();
  // selectedRows follows the order of selection; sorting by row puts the list in grid order, so
  // rows picked as 4 then 1 give "value of 1, value of 4".
  std::sort(linhas.begin(), linhas.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : linhas) {
    q->moveTo(i.row());
    lista << q->text(i.row(), col);
  }
  return lista.join(QStringLiteral(", "));
}

QString MontaFiltroLinhasGrid(QTableView* grade, const QString& campo) {
  QStringList l;
  return MontaFiltroLinhasGrid(grade, campo, l);
}
