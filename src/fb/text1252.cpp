#include "fb/text1252.h"

#include <algorithm>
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

// Validity of the multi-byte UTF-8 sequence that starts at p[0] (a byte of 0x80 or more): its
// length, or 0 when the bytes there are not one (a stray continuation byte, a sequence cut short,
// an overlong form, a surrogate, past U+10FFFF). cp gets the character.
int sequenceLength(const unsigned char* p, qsizetype n, char32_t& cp) {
  const unsigned char c = p[0];
  int len;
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
    return 0;
  }
  if (len > n) return 0;
  for (int k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// The first byte of 0x80 or more in p[from, n), or n: eight bytes at a time while they are all ASCII.
qsizetype firstHighByte(const unsigned char* p, qsizetype from, qsizetype n) {
  qsizetype i = from;
  for (; i + 8 <= n; i += 8) {
    quint64 w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

bool isValidUtf8WithMultibyte(const unsigned char* p, qsizetype n) {
  bool multi = false;
  char32_t cp;
  for (qsizetype i = firstHighByte(p, 0, n); i < n; i = firstHighByte(p, i, n)) {
    const int len = sequenceLength(p + i, n - i, cp);
    if (len == 0) return false;
    multi = true;
    i += len;
  }
  return multi;
}

// What the multi-byte UTF-8 sequences that start in p[from, to) say of their text (a sequence may
// end past to, never past n; bytes that start none are skipped). Two bytes of Windows-1252 text,
// an upper-case accented letter and a symbol (É® = C9 AE), form a valid sequence of two bytes,
// and its character is then one that Windows-1252 lacks (ɮ): real UTF-8 text of a Brazilian file
// holds characters that Windows-1252 has. Three or four bytes forming a sequence (a lower-case
// accent and two symbols in a row) are, in practice, never Windows-1252 text: such a character
// outside Windows-1252 (→, an emoji) is UTF-8 text that cannot be stored.
Utf8Reading readingOf(const unsigned char* p, qsizetype from, qsizetype to, qsizetype n) {
  bool any = false, lacking2 = false;
  char32_t cp;
  for (qsizetype i = firstHighByte(p, from, to); i < to; i = firstHighByte(p, i, to)) {
    const int len = sequenceLength(p + i, n - i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    any = true;
    if (cp > 0xFFFF || toByte(char16_t(cp)) < 0) {
      if (len > 2) return Utf8Reading::Utf8;
      lacking2 = true;
    }
    i += len;
  }
  return !any ? Utf8Reading::None : lacking2 ? Utf8Reading::Win1252 : Utf8Reading::Utf8;
}

// Writes the text of bytes known to be valid UTF-8 at d; returns the UTF-16 units written.
qsizetype writeUtf8(const unsigned char* p, qsizetype n, QChar* d) {
  qsizetype o = 0;
  char32_t cp;
  for (qsizetype i = 0; i < n;) {
    if (p[i] < 0x80) {
      d[o++] = QChar(char16_t(p[i++]));
      continue;
    }
    i += sequenceLength(p + i, n - i, cp);
    if (QChar::requiresSurrogates(cp)) {
      d[o++] = QChar(QChar::highSurrogate(cp));
      d[o++] = QChar(QChar::lowSurrogate(cp));
    } else {
      d[o++] = QChar(char16_t(cp));
    }
  }
  return o;
}

void writeWin1252(const unsigned char* p, qsizetype n, QChar* d) {
  for (qsizetype i = 0; i < n; ++i) d[i] = QChar((p[i] >= 0x80 && p[i] < 0xA0) ? kHigh[p[i] - 0x80] : char16_t(p[i]));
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

qsizetype unstorableAt(QStringView text, bool in1252File) {
  // Read in place: the text may be a line of any length.
  qsizetype first = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (toByte(c) >= 0) continue;
    if (!in1252File || c >= 0x800) return i;
    if (first < 0) first = i;
  }
  return first;
}

QString unstorableReason(QStringView text, qsizetype i) {
  // Named by its code point: a character outside the basic plane (an emoji) is one character, a
  // half of one alone is U+FFFD.
  char32_t cp = text[i].unicode();
  if (text[i].isSurrogate()) {
    const bool par = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    cp = par ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(QChar::ReplacementCharacter);
  }
  if (invisible(cp))
    return QStringLiteral("o texto contém %1, que não existe em Windows-1252").arg(invisibleName(cp));
  return QStringLiteral("o texto contém o caractere \"%1\" (%2), que não existe em Windows-1252")
      .arg(QString::fromUcs4(&cp, 1), codePoint(cp));
}

QByteArray toWin1252(const QString& text) {
  QByteArray out;
  if (!appendWin1252(out, text)) throw Error(unstorableReason(text, unstorableAt(text)));
  return out;
}

QString fromWin1252(const char* data, qsizetype size) {
  QString s(size, Qt::Uninitialized);
  writeWin1252(reinterpret_cast<const unsigned char*>(data), size, s.data());
  return s;
}

Utf8Kind utf8Kind(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const qsizetype i = firstHighByte(p, 0, size);
  if (i == size) return Utf8Kind::Ascii;
  return isValidUtf8WithMultibyte(p + i, size - i) ? Utf8Kind::Multibyte : Utf8Kind::Invalid;
}

Utf8Kind utf8KindIn1252(const char* data, qsizetype size) {
  const Utf8Kind k = utf8Kind(data, size);
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  return k == Utf8Kind::Multibyte && readingOf(p, 0, size, size) == Utf8Reading::Win1252 ? Utf8Kind::Invalid : k;
}

Utf8Reading utf8Reading(const char* data, qsizetype size, qsizetype from, qsizetype to) {
  return readingOf(reinterpret_cast<const unsigned char*>(data), from, std::min(to, size), size);
}

namespace {

QString decodeAs(const char* data, qsizetype size, Utf8Kind k) {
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

}  // namespace

QString decodeLine(const char* data, qsizetype size, Utf8Kind* kind) {
  const Utf8Kind k = utf8Kind(data, size);
  if (kind) *kind = k;
  return decodeAs(data, size, k);
}

QString decodeLineIn1252(const char* data, qsizetype size, Utf8Kind* kind) {
  const Utf8Kind k = utf8KindIn1252(data, size);
  if (kind) *kind = k;
  return decodeAs(data, size, k);
}

QString decodeFields(const char* data, qsizetype size, char separator, Utf8Kind* kind, bool* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  if (utf8) *utf8 = false;
  if (firstHighByte(p, 0, size) == size) {
    if (kind) *kind = Utf8Kind::Ascii;
    return QString::fromLatin1(data, size);
  }
  // Each field in its own encoding. A UTF-8 field gives no more UTF-16 units than its bytes, and
  // the separator is ASCII, never a byte of a multi-byte sequence.
  bool emUtf8 = false, em1252 = false;
  QString s(size, Qt::Uninitialized);
  QChar* d = s.data();
  qsizetype o = 0;
  for (qsizetype start = 0; start <= size;) {
    const void* sep = std::memchr(p + start, separator, size_t(size - start));
    const qsizetype end = sep ? static_cast<const unsigned char*>(sep) - p : size;
    const qsizetype n = end - start;
    if (isValidUtf8WithMultibyte(p + start, n) && readingOf(p + start, 0, n, n) != Utf8Reading::Win1252) {
      o += writeUtf8(p + start, n, d + o);
      emUtf8 = true;
    } else {
      em1252 |= firstHighByte(p, start, end) < end;
      writeWin1252(p + start, n, d + o);
      o += n;
    }
    if (end < size) d[o++] = QChar(char16_t(static_cast<unsigned char>(separator)));
    start = end + 1;
  }
  s.truncate(o);
  if (kind) *kind = em1252 ? Utf8Kind::Invalid : Utf8Kind::Multibyte;
  if (utf8) *utf8 = emUtf8;
  return s;
}

int utf8SequenceAt(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  char32_t cp;
  return size > 0 && p[0] >= 0x80 ? sequenceLength(p, size, cp) : 0;
}

QString decodeSequences(const char* data, qsizetype size) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  if (readingOf(p, 0, size, size) == Utf8Reading::Win1252) return fromWin1252(data, size);
  QString s(size, Qt::Uninitialized);
  QChar* d = s.data();
  qsizetype o = 0;
  for (qsizetype i = 0; i < size;) {
    const int len = utf8SequenceAt(data + i, size - i);
    if (len > 0) {
      o += writeUtf8(p + i, len, d + o);
      i += len;
    } else {
      writeWin1252(p + i, 1, d + o++);
      ++i;
    }
  }
  s.truncate(o);
  return s;
}

}  // namespace fb
