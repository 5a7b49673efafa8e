#include "core/literais.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "core/rotinasgerais.h"
#include "fb/error.h"

namespace {

const QString NULO = QStringLiteral("NULL");

// Nothing but characters of code 32 or less (checked in place: it runs for every field read).
bool Branco(const QString& texto) {
  for (QChar c : texto)
    if (c.unicode() > 32) return false;
  return true;
}

// The marks that an unfilled date mask leaves: a blank or two underscores before a slash.
bool MascaraVazia(const QString& texto) {
  return texto.contains(QLatin1String("__/")) || texto.contains(QLatin1String(" /"));
}

// A text that reads NULL, in any letter case, blanks around.
bool LeNulo(const QString& texto) { return Apara(texto).compare(NULO, Qt::CaseInsensitive) == 0; }

// The texts that the date conversion turns into an empty text instead of a date.
bool DataSemValor(const QString& texto) {
  const QString maiusculo = texto.toUpper();
  return texto.isEmpty() || maiusculo == NULO || maiusculo == QLatin1String("#NULL#") || MascaraVazia(texto);
}

// day/month/year, optionally followed by a time of day, which is ignored.
QDate LeData(const QString& texto) {
  static const QRegularExpression formato(
      QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?)?$"));
  const QRegularExpressionMatch m = formato.match(Apara(texto));
  QDate data;
  if (m.hasMatch()) data = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  if (!data.isValid())
    throw fb::Error(QStringLiteral("data inválida: \"%1\" (esperado dia/mês/ano, como 25/12/2019)").arg(texto));
  return data;
}

// The number text of a non-blank value: digits and commas, the first comma as a point, the
// minus sign of a negative value in front.
QString NumeroComPonto(const QString& texto) {
  QString r(texto.size() + 1, Qt::Uninitialized);
  QChar* d = r.data();
  qsizetype n = 0;
  bool virgula = false, negativo = false, primeiro = true;
  for (QChar c : texto) {
    if (c.unicode() <= 32) continue;
    if (primeiro && c == QLatin1Char('-')) negativo = true;
    primeiro = false;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      d[++n] = c;
    } else if (c == QLatin1Char(',')) {
      d[++n] = virgula ? c : QLatin1Char('.');
      virgula = true;
    }
  }
  if (n == 0) return QStringLiteral("0");
  // d[0] holds the sign when there is one.
  if (negativo) {
    d[0] = QLatin1Char('-');
    r.truncate(n + 1);
    return r;
  }
  r.truncate(n + 1);
  r.remove(0, 1);
  return r;
}

}  // namespace

QString TrataStringFirebird(const QString& texto) {
  if (Branco(texto)) return NULO;
  return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

QString TrataNumeroFirebird(const QString& texto) { return Branco(texto) ? NULO : NumeroComPonto(texto); }

QString ConverteDataMesDiaAno(const QString& texto) {
  if (DataSemValor(texto)) return QString();
  const QDate d = LeData(texto);
  return NumeroComZerosEsquerda(d.month(), 2) + QLatin1Char('/') + NumeroComZerosEsquerda(d.day(), 2) +
         QLatin1Char('/') + NumeroComZerosEsquerda(d.year(), 4);
}

QString TrataDataFirebird(const QString& texto) {
  if (Branco(texto) || MascaraVazia(texto) || LeNulo(texto)) return NULO;
  return QLatin1Char('\'') + ConverteDataMesDiaAno(texto) + QLatin1Char('\'');
}

QString RetiraAspasSimplesString(const QString& texto) {
  QString r = texto;
  r.replace(QLatin1Char('\''), QLatin1Char(' '));
  return r;
}

namespace {

// A piece of the text: a copy when short; when long, a string that shares the text's memory, so
// that a line of hundreds of megabytes is cut into fields without a second copy of its long
// field. The piece keeps the text's memory alive while it lives, and any change to it copies it
// first, as for any shared string. Like a string made from raw data, its characters are not
// followed by a '\0': it is read through its size, as every reader of the fields does.
QString Pedaco(const QString& texto, qsizetype inicio, qsizetype n) {
  constexpr qsizetype kLongo = 256;
  if (n < kLongo) return texto.mid(inicio, n);
  QString pedaco = texto;
  QString::DataPointer& d = pedaco.data_ptr();
  d.ptr += inicio;
  d.size = n;
  return pedaco;
}

}  // namespace

void Split(QStringList& lista, const QString& texto, QChar separador) {
  lista.resize(0);  // keeps its room: it is called for every line of an import
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] == separador) {
      lista.append(Pedaco(texto, inicio, i - inicio));
      inicio = i + 1;
    }
  }
  if (inicio < texto.size()) lista.append(Pedaco(texto, inicio, texto.size() - inicio));
}

QString ValorCitado(const QString& texto) { return fb::quoted(texto); }

QVariant ValorTexto(const QString& texto) { return Branco(texto) ? QVariant() : QVariant(texto); }

namespace {

// Digits, thousands dots in groups of three, one decimal comma, a leading minus, blanks around
// (checked by hand: it runs for every number field of every imported line). Returns the digits that
// make the number's value: those of the whole part after its leading zeros and the decimals up to
// the last one that is not a zero; -1 when the text is no number.
int AlgarismosSignificativos(const QString& texto) {
  const QChar* p = texto.constData();
  const QChar* fim = p + texto.size();
  auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
  auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  while (p < fim && branco(*p)) ++p;
  while (fim > p && branco(fim[-1])) --fim;
  if (p < fim && *p == QLatin1Char('-')) ++p;
  // The whole part: digits, or 1 to 3 digits followed by groups of a dot and three digits.
  int grupo = 0;
  qint64 digitos = 0, significativos = 0;
  bool pontos = false;
  for (; p < fim && *p != QLatin1Char(','); ++p) {
    if (digito(*p)) {
      ++grupo;
      ++digitos;
      if (significativos > 0 || *p != QLatin1Char('0')) ++significativos;
    } else if (*p == QLatin1Char('.')) {
      if (pontos ? grupo != 3 : (grupo < 1 || grupo > 3)) return -1;
      pontos = true;
      grupo = 0;
    } else {
      return -1;
    }
  }
  if (pontos && grupo != 3) return -1;
  if (p < fim) {  // the decimal comma and the decimals
    qint64 decimais = 0;
    for (++p; p < fim; ++p) {
      if (!digito(*p)) return -1;
      ++digitos;
      ++decimais;
      if (*p != QLatin1Char('0')) {
        significativos += decimais;
        decimais = 0;
      }
    }
  }
  if (digitos == 0) return -1;
  return int(std::min<qint64>(significativos, std::numeric_limits<int>::max()));
}

}  // namespace

bool NumeroValido(const QString& texto) {
  return Branco(texto) || AlgarismosSignificativos(texto) >= 0;  // a blank field is NULL, not a wrong number
}

QString MotivoNumeroLongo() { return QStringLiteral("o número tem mais dígitos do que cabem no campo"); }

QVariant ValorNumero(const QString& texto) {
  if (Branco(texto)) return QVariant();
  const int significativos = AlgarismosSignificativos(texto);
  if (significativos < 0) throw fb::Error(QStringLiteral("valor numérico inválido: %1").arg(ValorCitado(texto)));
  // No number column holds more than 18 digits: a longer number is refused before it is copied (a
  // field may be of any length).
  if (significativos > kAlgarismosNumero)
    throw fb::Error(QStringLiteral("%1: %2").arg(MotivoNumeroLongo(), ValorCitado(texto)));
  return QVariant(NumeroComPonto(texto));
}

QVariant ValorData(const QString& texto) {
  if (Branco(texto) || MascaraVazia(texto) || LeNulo(texto)) return QVariant();
  // "#NULL#", which the literal turns into '' and the database refuses, fails here too.
  return LeData(texto);
}

QVariant ValorChave(const QString& texto) {
  bool inteiro = false;
  const qlonglong n = Apara(texto).toLongLong(&inteiro);
  if (!inteiro) return texto;
  if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return int(n);
  return n;
}
