#pragma once
// Totals shown above the grids: the sum of a column of a data set over every row, added up
// exactly at the column's scale (as the file wrote the amounts), so that the figure is the one
// the file's own registers give, however many rows there are.

#include <QString>
#include <functional>

#include "fb/database.h"

// Exact sum of one numeric column, fed row by row; a null adds nothing.
class SomaColuna {
 public:
  // The value of a row's column as the query holds it (a scaled integer for decimals).
  void soma(const QVariant& valor, const fb::Column& coluna);
  double valor() const;
  // "1.234,56", as FormataValorDecimal writes it.
  QString texto() const;

 private:
  qint64 bruto_ = 0;  // in units of 10^-escala_
  int escala_ = 0;    // decimals of the raw sum
  double flutuante_ = 0;  // floating columns, added as they come
};

// Walks the data set from its first row to its end and adds up the column campo (case ignored)
// of the rows for which conta (when given) is true, with the row's number. Throws fb::Error when
// the data set has no such column.
SomaColuna SomaDaColuna(fb::Query& dados, const QString& campo, const std::function<bool(int)>& conta = {});
