#include "ui/formatograde.h"

#include <QLocale>

namespace {

bool inteiro(const fb::Column& c) {
  return c.type == fb::FieldType::Integer || c.type == fb::FieldType::BigInt ||
         (c.type == fb::FieldType::Numeric && c.scale == 0);
}

// Digits of a whole number in groups of three, joined by dots.
QString agrupaMilhares(const QString& digitos) {
  QString r;
  r.reserve(digitos.size() + digitos.size() / 3);
  const int n = int(digitos.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
    r += digitos[i];
  }
  return r;
}

// A scaled integer (raw * 10^-decimais) with every decimal place.
QString decimalComEscala(qint64 bruto, int decimais) {
  const bool negativo = bruto < 0;
  const quint64 modulo = negativo ? quint64(-(bruto + 1)) + 1 : quint64(bruto);
  quint64 potencia = 1;
  for (int i = 0; i < decimais; ++i) potencia *= 10;
  QString s = agrupaMilhares(QString::number(modulo / potencia));
  if (decimais > 0)
    s += QLatin1Char(',') + QString::number(modulo % potencia).rightJustified(decimais, QLatin1Char('0'));
  return negativo ? QLatin1Char('-') + s : s;
}

// A floating value with the decimals its shortest exact form needs, comma and thousands dots.
QString decimalFlutuante(double v) {
  static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  return brasil.toString(v, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

bool ColunaDataInteira(const fb::Column& coluna) {
  if (!inteiro(coluna)) return false;
  const QString& n = coluna.name;
  return n.compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0 ||
         n.startsWith(QLatin1String("DT_"), Qt::CaseInsensitive) ||
         n.startsWith(QLatin1String("DAT_"), Qt::CaseInsensitive) ||
         n.startsWith(QLatin1String("VIG_"), Qt::CaseInsensitive);
}

QString TextoGrade(const QVariant& valor, const fb::Column& coluna) {
  if (valor.isNull() || !valor.isValid()) return QString();
  if (ColunaDataInteira(coluna)) {
    const qint64 v = valor.toLongLong();
    // A value that cannot be a DDMMYYYY date is shown as it is.
    return v > 0 && v <= 99999999 ? QString::number(v).rightJustified(8, QLatin1Char('0')) : QString::number(v);
  }
  switch (coluna.type) {
    case fb::FieldType::Numeric:
      if (coluna.scale < 0) return decimalComEscala(valor.toLongLong(), -coluna.scale);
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
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
