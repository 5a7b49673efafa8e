#include "core/literais.h"

#include <QRegularExpression>

#include "core/rotinasgerais.h"
#include "fb/error.h"

namespace {

const QString NULO = QStringLiteral("NULL");

bool Branco(const QString& texto) { return Apara(texto).isEmpty(); }

// The marks that an unfilled date mask leaves: a blank or two underscores before a slash.
bool MascaraVazia(const QString& texto) {
  return texto.contains(QLatin1String("__/")) || texto.contains(QLatin1String(" /"));
}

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
  QString r;
  bool virgula = false;
  for (QChar c : texto) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      r += c;
    } else if (c == QLatin1Char(',')) {
      r += virgula ? c : QLatin1Char('.');
      virgula = true;
    }
  }
  if (r.isEmpty()) return QStringLiteral("0");
  if (Apara(texto).startsWith(QLatin1Char('-'))) r.prepend(QLatin1Char('-'));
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
  if (Branco(texto) || MascaraVazia(texto)) return NULO;
  if (Apara(texto) == NULO) return texto;
  return QLatin1Char('\'') + ConverteDataMesDiaAno(texto) + QLatin1Char('\'');
}

QString RetiraAspasSimplesString(const QString& texto) {
  QString r = texto;
  r.replace(QLatin1Char('\''), QLatin1Char(' '));
  return r;
}

void Split(QStringList& lista, const QString& texto, QChar separador) {
  lista.clear();
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] == separador) {
      lista.append(texto.mid(inicio, i - inicio));
      inicio = i + 1;
    }
  }
  if (inicio < texto.size()) lista.append(texto.mid(inicio));
}

QVariant ValorTexto(const QString& texto) { return Branco(texto) ? QVariant() : QVariant(texto); }

bool NumeroValido(const QString& texto) {
  if (Branco(texto)) return true;
  const QString t = Apara(texto);
  const qsizetype n = t.size();
  qsizetype i = 0;
  if (t[0] == u'-') ++i;
  int noGrupo = 0;  // digits since the start or the last dot
  bool comPontos = false, algumDigito = false;
  for (; i < n && t[i] != u','; ++i) {
    if (t[i] >= u'0' && t[i] <= u'9') {
      ++noGrupo;
      algumDigito = true;
    } else if (t[i] == u'.') {
      // A dot closes a group: the first of one to three digits, every other of three.
      if (noGrupo == 0 || noGrupo > 3 || (comPontos && noGrupo != 3)) return false;
      comPontos = true;
      noGrupo = 0;
    } else {
      return false;
    }
  }
  if (comPontos && noGrupo != 3) return false;
  if (i < n)  // after the decimal comma, digits only
    for (++i; i < n; ++i) {
      if (t[i] < u'0' || t[i] > u'9') return false;
      algumDigito = true;
    }
  return algumDigito;
}

QVariant ValorNumero(const QString& texto) { return Branco(texto) ? QVariant() : QVariant(NumeroComPonto(texto)); }

QVariant ValorData(const QString& texto) {
  if (Branco(texto) || MascaraVazia(texto) || Apara(texto) == NULO) return QVariant();
  // "null" or "#NULL#", which the literal turns into '' and the database refuses, fail here too.
  return LeData(texto);
}
