#pragma once
// Totals shown beside the grids: amounts added up exactly (no floating point), so that a figure
// is the one the file's own registers give, however many rows there are.

#include <QString>
#include <QVariant>
#include <functional>

#include "fb/database.h"

// An amount summed without rounding: an integer count of millionths, enough for every scale of
// the EFD tables.
class ValorExato {
 public:
  // Adds a value of a query's column (a null adds nothing). A text or a value with more than six
  // decimals that is not a whole number of millionths throws fb::Error naming the column.
  void soma(const QVariant& valor, const fb::Column& coluna);
  ValorExato operator-(const ValorExato& outro) const;
  ValorExato operator+(const ValorExato& outro) const;
  bool operator==(const ValorExato& outro) const { return milionesimos_ == outro.milionesimos_; }
  // Two decimals, rounded half away from zero, thousands dots: "1.234,57", "-0,50", "0,00".
  QString Formatado() const;
  // The whole part, as a count is written ("120").
  QString Inteiro() const;
  // From a count of millionths (tests build expected figures with it).
  static ValorExato DeMilionesimos(qint64 m);

 private:
  __int128 milionesimos_ = 0;
};

// Walks the data set from its first row to its end and adds up the column campo (case ignored)
// of the rows for which conta (when given) is true, with the row's number. Throws fb::Error when
// the data set has no such column.
ValorExato SomaDaColuna(fb::Query& dados, const QString& campo, const std::function<bool(int)>& conta = {});
