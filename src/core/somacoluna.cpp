#include "core/somacoluna.h"

#include "core/rotinasgerais.h"
#include "fb/error.h"

namespace {
qint64 potencia10(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
}  // namespace

void SomaColuna::soma(const QVariant& valor, const fb::Column& coluna) {
  if (valor.isNull() || !valor.isValid()) return;
  switch (coluna.type) {
    case fb::FieldType::Integer:
    case fb::FieldType::BigInt:
    case fb::FieldType::Numeric: {
      const int casas = coluna.scale < 0 ? -coluna.scale : 0;
      qint64 v = valor.toLongLong();
      // Every part of the sum at the finer of the two scales.
      if (casas > escala_) {
        bruto_ *= potencia10(casas - escala_);
        escala_ = casas;
      } else {
        v *= potencia10(escala_ - casas);
      }
      bruto_ += v;
      break;
    }
    default:
      flutuante_ += valor.toDouble();
  }
}

double SomaColuna::valor() const { return double(bruto_) / double(potencia10(escala_)) + flutuante_; }

QString SomaColuna::texto() const { return FormataValorDecimal(valor()); }

SomaColuna SomaDaColuna(fb::Query& dados, const QString& campo, const std::function<bool(int)>& conta) {
  const int coluna = dados.fieldIndex(campo);
  if (coluna < 0) throw fb::Error(QStringLiteral("a consulta não tem a coluna %1 para somar").arg(campo));
  SomaColuna soma;
  for (dados.first(); !dados.eof(); dados.next()) {
    const int linha = dados.recNo();
    if (!conta || conta(linha)) soma.soma(dados.value(linha, coluna), dados.column(coluna));
  }
  return soma;
}
