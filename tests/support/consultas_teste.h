#pragma once
// What the tests of the query methods share: the message of what a call throws, a column of a
// query method's rows (the query given back after), one value of a SELECT.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/dmdbmovra.h"
#include "fb/error.h"
#include "support/banco_teste.h"

namespace testing_support {

// The message of the exception f throws; empty when it throws none.
inline QString erroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return fb::messageOf(e);
  }
  return QString();
}

// The display texts of one column over the rows of a query method's result.
inline QStringList coluna(BancoDeTeste& b, DataSource* ds, const char* campo) {
  fb::Query* q = ds->dataSet();
  q->fetchAll();
  QStringList r;
  const int c = q->fieldIndex(QString::fromLatin1(campo));
  for (int i = 0; i < q->rowCount(); ++i) r << q->text(i, c);
  b.dm.FechaQueryGenerico(ds);
  return r;
}

// The first column of the first row of sql, as text.
inline QString texto(BancoDeTeste& b, const QString& sql) { return b.dm.ConsultaValor(QString(), {sql}).toString(); }

}  // namespace testing_support
