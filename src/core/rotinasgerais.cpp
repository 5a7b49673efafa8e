#include "core/rotinasgerais.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "core/dialogos.h"

namespace {

// A value written with a fixed number of decimals: sign, integer digits, decimal digits.
struct Decimal {
  bool negativo = false;
  QString inteiros;
  QString decimais;
};

// Rounds the value as it reads with 15 significant digits, half away from zero, to n decimals.
// Two steps because the binary value of 1.005 lies just below it: rounding the binary value
// would give 1.00 where the printed 1.005 gives 1.01.
Decimal arredonda(double valor, int n) {
  Decimal r;
  if (n < 0) n = 0;
  // "d.dddddddddddddde±XX": 15 significant digits and the exponent.
  const QString e = QString::number(std::fabs(valor), 'e', 14);
  const QString digitos = e.left(1) + e.mid(2, 14);
  int inteiros = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() + 1;  // digits before the point
  const int manter = inteiros + n;
  QString kept;
  if (manter < 0) {
    // Below half a unit of the last decimal: zero.
    inteiros = 1;
    kept = QString(1 + n, QLatin1Char('0'));
  } else {
    kept = manter >= 15 ? digitos + QString(manter - 15, QLatin1Char('0')) : digitos.left(manter);
    if (manter < 15 && digitos[manter] >= QLatin1Char('5')) {
      int i = manter - 1;
      while (i >= 0 && kept[i] == QLatin1Char('9')) kept[i--] = QLatin1Char('0');
      if (i < 0) {
        kept.prepend(QLatin1Char('1'));
        ++inteiros;
      } else {
        kept[i] = QChar(kept[i].unicode() + 1);
      }
    }
    if (inteiros < 1) {
      kept.prepend(QString(1 - inteiros, QLatin1Char('0')));
      inteiros = 1;
    }
  }
  r.inteiros = kept.left(inteiros);
  r.decimais = kept.mid(inteiros);
  // Only a value that stays non-zero keeps its sign: -0.001 with two decimals is 0,00.
  r.negativo = std::signbit(valor) && std::any_of(kept.begin(), kept.end(), [](QChar c) { return c != QLatin1Char('0'); });
  return r;
}

}  // namespace

QString Apara(const QString& texto) {
  qsizetype inicio = 0, fim = texto.size();
  while (inicio < fim && texto[inicio].unicode() <= 32) ++inicio;
  while (fim > inicio && texto[fim - 1].unicode() <= 32) --fim;
  return texto.mid(inicio, fim - inicio);
}

QString SomenteDigitos(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
  return r;
}

QString CompletaEsquerda(const QString& texto, int tamanho, QChar caractere) {
  if (texto.size() >= tamanho) return texto;
  return QString(tamanho - texto.size(), caractere) + texto;
}

bool SemMinusculas(const QString& texto) { return texto.toUpper() == texto; }

QString FormataDataDDMMAAAA(const QString& ddmmaaaa) {
  return ddmmaaaa.mid(0, 2) + QLatin1Char('/') + ddmmaaaa.mid(2, 2) + QLatin1Char('/') + ddmmaaaa.mid(4, 4);
}

QString FormataCnpj(const QString& cnpj) {
  QString d = SomenteDigitos(cnpj);
  // The `count` characters that end `antesDoFim` characters before the end of d; a piece reaching
  // before the start of d starts at its first character instead (so "123" gives "123-23").
  auto pedaco = [&d](qsizetype antesDoFim, qsizetype count) {
    return d.mid(std::max<qsizetype>(0, d.size() - antesDoFim - count), count);
  };
  QString r = pedaco(0, 2);
  r = pedaco(2, 4) + QLatin1Char('-') + r;
  d.chop(6);
  if (!d.isEmpty()) {
    r = pedaco(0, 3) + QLatin1Char('/') + r;
    d.chop(3);
  }
  if (!d.isEmpty()) {
    r = pedaco(0, 3) + QLatin1Char('.') + r;
    d.chop(3);
  }
  if (!d.isEmpty()) r = d.left(3) + QLatin1Char('.') + r;
  return r;
}

QString InteiroParaTexto(qint64 valor) { return QString::number(valor); }

QString NumeroComZerosEsquerda(qint64 valor, int largura) {
  return CompletaEsquerda(InteiroParaTexto(valor), largura, QLatin1Char('0'));
}

double ArredondaDecimais(double valor, int decimais) {
  if (!std::isfinite(valor)) return valor;
  Decimal d = arredonda(valor, decimais);
  QString texto = (d.negativo ? QStringLiteral("-") : QString()) + d.inteiros;
  if (!d.decimais.isEmpty()) texto += QLatin1Char('.') + d.decimais;
  return texto.toDouble();
}

QString FormataValorDecimal(double valor) {
  if (!std::isfinite(valor)) return QString::number(valor);
  Decimal d = arredonda(valor, 2);
  QString r;
  for (qsizetype i = 0; i < d.inteiros.size(); ++i) {
    if (i > 0 && (d.inteiros.size() - i) % 3 == 0) r += QLatin1Char('.');
    r += d.inteiros[i];
  }
  return (d.negativo ? QStringLiteral("-") : QString()) + r + QLatin1Char(',') + d.decimais;
}

QString DataAtualTexto() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString HoraAtualTexto() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

bool PerguntaSimNao(const QString& pergunta) {
  return dialogos().perguntaSimNao(pergunta + QLatin1Char('?'), QStringLiteral("INFORME"));
}

void RotinaEmImplementacao() { dialogos().mostraMensagem(QStringLiteral("rotina em implementação")); }
