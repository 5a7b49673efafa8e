#pragma once
// The table browser of a module: the names of its tables in a list, and the rows of the one
// double-clicked in a grid beside it, re-sorted by a click on a column title. The list is emptied
// before it is filled; only its names are opened, and only the grid's own columns sort.

#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;
class QTableView;
class QWidget;
class QLayout;

struct NavegadorTabelas {
  QListWidget* lista = nullptr;
  QTableView* grade = nullptr;
  bool porImportacao = false;           // only the rows of one import
  std::function<QString()> codImporta;  // that import's code
  QStringList tabelas;                  // the names the list was filled with

  // Empties the list and fills it with nomes.
  void Preenche(const QStringList& nomes);
  // The name selected in the list, or empty after "SELECIONE UMA TABELA NA LISTA AO LADO".
  QString Escolhida() const;
  // Shows the selected table in the grid, in ordem (empty: the database's order); gives the
  // grid's earlier query back first. False when no name is selected.
  bool Mostra(const QString& ordem);
  // A click on a column title: the table selected in the list, ordered by that column of the grid.
  void TituloClicado(int coluna);
};

// The list (under its caption, and under acima when given) and the grid side by side on pagina;
// returns the layout to add.
QLayout* MontaNavegadorTabelas(QWidget* pagina, NavegadorTabelas& n, const QString& tituloLista, const char* nomeLista,
                               const char* nomeGrade, QWidget* acima = nullptr);
