/*
 * Turns a database column's value into the text and alignment of a grid cell. Integer columns
 * whose names mark them as dates show eight digits, scaled numerics and doubles use their own
 * number formatting, and everything else goes through fb::displayText.
 */
#include "ui/formatograde.h"

#include <QLocale>

#include "fb/error.h"

namespace {

bool inteiro(const fb::Column& c) {
  // A NUMERIC of scale 0 holds whole numbers, so it is treated like Integer and BigInt.
  return c.type == fb::FieldType::Integer || c.type == fb::FieldType::BigInt ||
         (c.type == fb::FieldType::Numeric && c.scale == 0);
}

// A floating value with the decimals its shortest exact form needs, comma and thousands dots.
QString decimalFlutuante(double v) {
  static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  // With FloatingPointShortest, the value gets only as many decimals as it needs to read back
  // exactly, in Brazilian Portuguese separators.
  return brasil.toString(v, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

bool ColunaDataInteira(const fb::Column& coluna) {
  if (!inteiro(coluna)) return false;
  const QString& n = coluna.name;
  // The name tests ignore case. For example, an INTEGER DT_EMISSAO qualifies, but a NUMERIC(15,2)
  // DATA does not, because it is not an integer column.
  return n.compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0 ||
         n.startsWith(QLatin1String("DT_"), Qt::CaseInsensitive) ||
         n.startsWith(QLatin1String("DAT_"), Qt::CaseInsensitive) ||
         n.startsWith(QLatin1String("VIG_"), Qt::CaseInsensitive);
}

QString TextoGrade(const QVariant& valor, const fb::Column& coluna) {
  if (valor.isNull() || !valor.isValid()) return QString();
  if (ColunaDataInteira(coluna)) {
    // For example, 1052024 is padded to "01052024", while 0, negatives and values over eight
    // digits are printed unpadded.
    const qint64 v = valor.toLongLong();
    // A value that cannot be a DDMMYYYY date is shown as it is.
    return v > 0 && v <= 99999999 ? QString::number(v).rightJustified(8, QLatin1Char('0')) : QString::number(v);
  }
  switch (coluna.type) {
    case fb::FieldType::Numeric:
      // A negative scale passes the stored integer and -scale decimals to fb::thousands; scale 0
      // falls through to fb::displayText.
      if (coluna.scale < 0) return fb::thousands(valor.toLongLong(), -coluna.scale);
      break;
    case fb::FieldType::Double:
      return decimalFlutuante(valor.toDouble());
    default:
      break;
  }
  return fb::displayText(valor, coluna);
}

Qt::Alignment AlinhamentoGrade(const fb::Column& coluna) {
  switch (coluna.type) {
    case fb::FieldType::Integer:
    case fb::FieldType::BigInt:
    case fb::FieldType::Numeric:
    case fb::FieldType::Double:
      // Date-integer columns are Integer or BigInt too, so they also align right.
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
