#pragma once
// What the windows share for their grids and page controls.

#include <QString>
#include <QStringList>

class QTableView;
class QWidget;
class QTabWidget;
class QStackedWidget;
class DataSource;

// Shows a pooled query in a grid (the grid's earlier model is replaced); the pool knows the
// grid's window as the query's holder.
void LigaGrade(QTableView* grade, DataSource* ds);
// Gives a grid's query back to the pool and leaves the grid empty; a grid without one is left alone.
void FechaQueryGenerico(QTableView* grade);
// Gives back the queries of every grid of a window (not those of the windows it opened).
void DevolveConsultasDaJanela(QWidget* janela);
// The query a grid shows, or null.
DataSource* DataSourceDaGrade(QTableView* grade);
// The display text of a column in the grid's current row (the first row when none is marked);
// empty when the grid shows no row or has no such column.
QString TextoDaLinhaAtual(QTableView* grade, const QString& campo);
// The field name of a grid's column (a copy: a title click closes the query before it uses the
// name); empty when the grid shows no query or has no such column.
QString NomeDoCampo(QTableView* grade, int coluna);
// Every column wider than largura gets exactly that width.
void LimitaTamanhoColunaDBGrid(QTableView* grade, int largura);
void LimitaTamanhoColunaDBGrid2(QTableView* grade, int largura);
// Page controls change pages only by the windows' buttons: their tabs are hidden.
void EscondeAbasPageControl(QTabWidget* paginas);
void EscondeAbasPageControl(QStackedWidget* paginas);
// The values of one column over the selected rows of a grid, joined by ", " (also into lista).
QString MontaFiltroLinhasGrid(QTableView* grade, const QString& campo, QStringList& lista);
QString MontaFiltroLinhasGrid(QTableView* grade, const QString& campo);
