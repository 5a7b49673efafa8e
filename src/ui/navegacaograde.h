#pragma once
// How a data grid moves: its model fetches rows in chunks as the view scrolls, so Ctrl+End would
// stop at the end of the rows fetched so far; and a panel that opens beside it makes it shorter,
// which could leave the row the user chose out of view.

class QTableView;

// Ctrl+End fetches every row first (with the wait cursor), so that it reaches the last row at
// once; when the grid changes size, its current row stays in view.
void NavegacaoGrade(QTableView* grade);
// Makes the first row the grid's current (and selected) row, when it has rows: what the window's
// actions on "the current row" will act on is then in view.
void MarcaPrimeiraLinha(QTableView* grade);
