/*
 * Adds up query columns exactly as an integer count of millionths, and writes the total with two
 * decimals or as a whole number. SomaDaColuna walks the data set and hands each chosen row's value
 * to ValorExato::soma, which scales it by its column's type or throws when it cannot be held
 * exactly.
 */
#include "core/somacoluna.h"

#include <cmath>

#include "fb/error.h"

namespace {

constexpr int kEscala = 6;  // ValorExato keeps millionths

__int128 potencia10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

QString textoDe(unsigned __int128 v) {
  if (v == 0) return QStringLiteral("0");
  QString s;
  while (v > 0) {
    s.prepend(QChar(u'0' + int(v % 10)));
    v /= 10;
  }
  return s;
}

}  // namespace

void ValorExato::soma(const QVariant& valor, const fb::Column& coluna) {
  if (valor.isNull() || !valor.isValid()) return;
  switch (coluna.type) {
    case fb::FieldType::Integer:
    case fb::FieldType::BigInt:
      milionesimos_ += __int128(valor.toLongLong()) * potencia10(kEscala);
      return;
    case fb::FieldType::Numeric: {
      // The scale is negative for decimals: NUMERIC(15,2) has scale -2, so a raw 12345 (123,45)
      // becomes 12345 × 10^4 = 123450000 millionths.
      const int decimais = -coluna.scale;
      const __int128 bruto = valor.toLongLong();
      if (decimais <= kEscala) {
        milionesimos_ += bruto * potencia10(kEscala - decimais);
        return;
      }
      // With more decimals than six, only a whole number of millionths is taken: at 8 decimals,
      // raw 150000000 / 100 = 1500000 (1,5); raw 150000001 leaves a remainder and throws.
      const __int128 p = potencia10(decimais - kEscala);
      if (bruto % p == 0) {
        milionesimos_ += bruto / p;
        return;
      }
      break;
    }
    case fb::FieldType::Double: {
      // A floating column (a SUM the engine typed so) counts by its value to the millionth.
      const double v = valor.toDouble();
      const double m = v * 1e6;
      // The 9e18 bound keeps llround's result within a long long.
      if (std::isfinite(m) && std::abs(m) < 9e18) {
        milionesimos_ += __int128(std::llround(m));
        return;
      }
      break;
    }
    default:
      break;
  }
  throw fb::Error(QStringLiteral("a coluna %1 não traz um valor numérico que se possa somar (\"%2\")")
                      .arg(coluna.name, fb::displayText(valor, coluna)));
}

ValorExato ValorExato::operator-(const ValorExato& outro) const {
  ValorExato r;
  r.milionesimos_ = milionesimos_ - outro.milionesimos_;
  return r;
}

ValorExato ValorExato::operator+(const ValorExato& outro) const {
  ValorExato r;
  r.milionesimos_ = milionesimos_ + outro.milionesimos_;
  return r;
}

ValorExato ValorExato::DeMilionesimos(qint64 m) {
  ValorExato r;
  r.milionesimos_ = m;
  return r;
}

QString ValorExato::Formatado() const {
  const bool negativo = milionesimos_ < 0;
  unsigned __int128 modulo = negativo ? (unsigned __int128)(-milionesimos_) : (unsigned __int128)milionesimos_;
  const unsigned __int128 meio = 5000, passo = 10000;  // cents are 10^4 millionths
  // Rounds the magnitude, so the sign's side is symmetric: 1235000 millionths gives (1235000 +
  // 5000) / 10000 = 124 cents, "1,24".
  unsigned __int128 centavos = (modulo + meio) / passo;
  QString s = fb::thousands(textoDe(centavos / 100)) + QLatin1Char(',') +
              textoDe(centavos % 100).rightJustified(2, QLatin1Char('0'));
  // A negative amount that rounds to 0 cents prints "0,00", never "-0,00".
  return negativo && centavos != 0 ? QLatin1Char('-') + s : s;
}

QString ValorExato::Inteiro() const {
  // Integer division truncates toward zero: -1500000 millionths gives "-1".
  const __int128 inteiro = milionesimos_ / potencia10(kEscala);
  return inteiro < 0 ? QLatin1Char('-') + textoDe((unsigned __int128)(-inteiro)) : textoDe((unsigned __int128)inteiro);
}

ValorExato SomaDaColuna(fb::Query& dados, const QString& campo, const std::function<bool(int)>& conta) {
  const int coluna = dados.fieldIndex(campo);
  if (coluna < 0) throw fb::Error(QStringLiteral("a consulta não tem a coluna %1 para somar").arg(campo));
  ValorExato soma;
  for (dados.first(); !dados.eof(); dados.next()) {
    // The value is read by the row's number, which is also what conta receives.
    const int linha = dados.recNo();
    if (!conta || conta(linha)) soma.soma(dados.value(linha, coluna), dados.column(coluna));
  }
  return soma;
}
