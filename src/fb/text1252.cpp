#include "fb/text1252.h"

#include <cstring>

#include <QList>
#include <array>

#include "fb/error.h"

namespace fb {
namespace {

// Unicode code points of bytes 0x80..0x9F; the undefined ones keep their C1 value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int toByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

bool isValidUtf8WithMultibyte(const unsigned char* p, qsizetype n) {
  bool multi = false;
  qsizetype i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    multi = true;
    i += len;
  }
  return multi;
}

}  // namespace

bool appendWin1252(QByteArray& out, const QString& text) {
  const qsizetype start = out.size();
  const qsizetype n = text.size();
  out.resize(start + n);
  char* d = out.data() + start;
  const QChar* s = text.constData();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < 0x80) {
      d[i] = static_cast<char>(c);
      continue;
    }
    const int b = toByte(c);
    if (b < 0) {
      out.truncate(start);
      return false;
    }
    d[i] = static_cast<char>(b);
  }
  return true;
}

bool fitsWin1252(const QString& text) {
  for (QChar c : text)
    if (toByte(c.unicode()) < 0) return false;
  return true;
}

QByteArray toWin1252(const QString& text) {
  QByteArray out;
  if (!appendWin1252(out, text)) {
    // Named by its code point: a character outside the basic plane (an emoji) is one character,
    // a half of one alone is U+FFFD. Read in place: the text may be a line of any length.
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
      char32_t cp = s[i].unicode();
      if (s[i].isSurrogate()) {
        const bool par = s[i].isHighSurrogate() && i + 1 < text.size() && s[i + 1].isLowSurrogate();
        cp = par ? QChar::surrogateToUcs4(s[i], s[i + 1]) : char32_t(QChar::ReplacementCharacter);
        if (par) ++i;
      }
      if (cp <= 0xFFFF && toByte(char16_t(cp)) >= 0) continue;
      const QString hex = QString::number(qulonglong(cp), 16).toUpper().rightJustified(4, QLatin1Char('0'));
      throw Error(QStringLiteral("o texto contém o caractere \"%1\" (U+%2), que não existe em Windows-1252")
                      .arg(QString::fromUcs4(&cp, 1), hex));
    }
  }
  return out;
}

QString fromWin1252(const char* data, qsizetype size) {
  QString s(size, Qt::Uninitialized);
  QChar* d = s.data();
  for (qsizetype i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    d[i] = QChar((c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c));
  }
  return s;
}

Utf8Kind utf8Kind(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  qsizetype i = 0;
  // Eight bytes at a time while they are all ASCII.
  for (; i + 8 <= size; i += 8) {
    quint64 w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  for (; i < size; ++i)
    if (p[i] >= 0x80) return isValidUtf8WithMultibyte(p, size) ? Utf8Kind::Multibyte : Utf8Kind::Invalid;
  return Utf8Kind::Ascii;
}

QString decodeLine(const char* data, qsizetype size, Utf8Kind* kind) {
  const Utf8Kind k = utf8Kind(data, size);
  if (kind) *kind = k;
  switch (k) {
    case Utf8Kind::Ascii:
      return QString::fromLatin1(data, size);
    case Utf8Kind::Multibyte:
      return QString::fromUtf8(data, size);
    case Utf8Kind::Invalid:
      break;
  }
  return fromWin1252(data, size);
}

}  // namespace fb
