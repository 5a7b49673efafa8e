/*
 * Turns the engine's status vectors into Error objects and builds the program's Portuguese message
 * pieces: numbers grouped with dots and a decimal comma, range and length refusals, and invisible
 * characters named or marked so a message can show them. causeOf sorts a caught exception into a
 * broad Cause from the codes it carries, and for I/O failures also from the system error number or
 * its text. The invisible-character helpers first run the quick anyInvisible scan, so most texts
 * skip the per-code-point walk.
 */
#include "fb/error.h"

#include <firebird/Interface.h>

#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace fb {

// Reads the vector as type/value slots up to isc_arg_end. It keeps every gds code in order but
// only the first unix error, and code_ becomes the first gds code. A null status gives an Error
// with only its text.
Error Error::fromStatus(const QString& text, const intptr_t* status) {
  Error e(text);
  if (!status) return e;
  for (const intptr_t* p = status; *p != isc_arg_end;) {
    const intptr_t type = *p++;
    // After its type, a cstring argument uses two slots, a length and a pointer, so both are
    // skipped.
    if (type == isc_arg_cstring) {  // a length, then the text
      p += 2;
      continue;
    }
    if (type == isc_arg_gds) e.codes_.push_back(long(*p));
    else if (type == isc_arg_unix && e.systemError_ == 0) e.systemError_ = int(*p);
    // Every other argument type uses a single value slot.
    ++p;
  }
  if (!e.codes_.empty()) e.code_ = e.codes_.front();
  return e;
}

// A dot goes before each digit whose remaining count is a multiple of three, never before the
// first. For example, "-1234567" gives "-1.234.567".
QString thousands(QStringView digits) {
  const bool negative = digits.startsWith(QLatin1Char('-'));
  if (negative) digits = digits.mid(1);
  QString r;
  r.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) r += QLatin1Char('-');
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
    r += digits[i];
  }
  return r;
}

// raw is a fixed-point number with decimals places. For example, 123456 with 2 gives power 100,
// "1.234" and ",56", so "1.234,56"; -5 with 2 gives "-0,05", the remainder padded to the decimals.
QString thousands(qint64 raw, int decimals) {
  const bool negative = raw < 0;
  // Negating raw+1 and adding one back avoids overflow when raw is the smallest qint64.
  const quint64 magnitude = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
  quint64 power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  QString s = thousands(QString::number(magnitude / power));
  if (decimals > 0) s += QLatin1Char(',') + QString::number(magnitude % power).rightJustified(decimals, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + s : s;
}

// Both limits use the column's decimals. An empty field leaves its name, and the space before it,
// out of the message.
QString beyondRange(bool below, qint64 minimum, qint64 maximum, int decimals, const QString& field) {
  return QStringLiteral("%1 do que o campo%2 comporta (de %3 a %4)")
      .arg(below ? QStringLiteral("menor") : QStringLiteral("maior"),
           field.isEmpty() ? QString() : QLatin1Char(' ') + field, thousands(minimum, decimals),
           thousands(maximum, decimals));
}

// The singular applies only to exactly one.
QString characters(qsizetype n) {
  return n == 1 ? QStringLiteral("1 caractere") : QStringLiteral("%1 caracteres").arg(thousands(n));
}

// The article before the limit agrees with its count in number.
QString textTooLong(qsizetype length, qsizetype limit, const QString& field) {
  return QStringLiteral("o texto tem %1, mais do que %2 %3 que o campo%4 guarda")
      .arg(characters(length), limit == 1 ? QStringLiteral("o") : QStringLiteral("os"), characters(limit),
           field.isEmpty() ? QString() : QLatin1Char(' ') + field);
}

namespace {

// The code point at text[i] (a surrogate pair's, or the half alone), and its length in units.
char32_t codePointAt(QStringView text, qsizetype i, int& units) {
  const QChar c = text[i];
  units = 1;
  // An unpaired surrogate is returned alone, with a length of one.
  if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    units = 2;
    return QChar::surrogateToUcs4(c, text[i + 1]);
  }
  return c.unicode();
}

// Whether text holds a character that invisible() tells: most texts hold none, and are kept as they are.
bool anyInvisible(QStringView text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // This test is broader than invisible(): tab and everything from U+0600 up pass it. A true
    // result can therefore still find nothing to mark, and the text comes back equal.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= 0x600) return true;
  }
  return false;
}

}  // namespace

// When the quick scan finds nothing, the given string is returned as it is.
QString visible(const QString& text) { return anyInvisible(text) ? visible(QStringView(text)) : text; }

QString visible(QStringView text) {
  if (!anyInvisible(text)) return text.toString();
  QString r;
  r.reserve(text.size() + 16);
  // The walk goes by code point, so a surrogate pair is kept or marked as one unit.
  for (qsizetype i = 0; i < text.size();) {
    int units;
    const char32_t c = codePointAt(text, i, units);
    if (invisible(c)) r += invisibleMark(c);
    else r += text.mid(i, units);
    i += units;
  }
  return r;
}

QString codePoint(char32_t c) {
  // The code is in upper-case hexadecimal, padded to four digits. For example, 0xAD gives
  // "U+00AD".
  return QStringLiteral("U+") + QString::number(qulonglong(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// length is the count to report, for when text is already cut; a negative length means the text's
// own size. Above 100, only the first 100 units are shown, followed by the full count.
QString quoted(QStringView text, qsizetype length) {
  constexpr qsizetype kMaximo = 100;
  if (length < 0) length = text.size();
  if (length <= kMaximo) return QLatin1Char('"') + visible(text) + QLatin1Char('"');
  return QStringLiteral("\"%1…\" (%2)").arg(visible(text.left(kMaximo)), characters(length));
}

bool invisible(char32_t c) {
  // Tab is treated as visible even though its category is a control.
  if (c == '\t') return false;
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

QString invisibleName(char32_t c) {
  switch (c) {
    case 0:
      return QStringLiteral("um byte nulo (código 0)");
    case '\r':
      return QStringLiteral("um CR (retorno de carro, código 13)");
    case '\n':
      return QStringLiteral("um LF (fim de linha, código 10)");
    case '\t':
      return QStringLiteral("uma tabulação (TAB, código 9)");
    case 0x1B:
      return QStringLiteral("um caractere de controle de código 27 (Esc)");
    case 0x7F:
      return QStringLiteral("um caractere de controle de código 127 (Del)");
    case 0xAD:
      return QStringLiteral("um caractere invisível U+00AD (hífen condicional)");
    case 0x200B:
      return QStringLiteral("um caractere invisível U+200B (espaço de largura zero)");
    case 0xFEFF:
      return QStringLiteral("um caractere invisível U+FEFF (marca de ordem de bytes)");
    default:
      break;
  }
  // Codes 1 to 26 also get a Ctrl name, for example 3 gives Ctrl-C. Zero returns earlier, so
  // 'A'+c-1 never falls below 'A'.
  if (c < 0x20)
    return QStringLiteral("um caractere de controle de código %1").arg(unsigned(c)) +
           (c <= 26 ? QStringLiteral(" (Ctrl-%1)").arg(QChar(char16_t('A' + c - 1))) : QString());
  // Controls from 0x80 to 0x9F are named by code point.
  if (c < 0xA0) return QStringLiteral("um caractere de controle ") + codePoint(c);
  return QStringLiteral("um caractere invisível ") + codePoint(c);
}

QString invisibleMark(char32_t c) {
  if (c == 0) return QStringLiteral("[NUL]");
  if (c == '\r') return QStringLiteral("[CR]");
  if (c == '\n') return QStringLiteral("[LF]");
  // Controls below 0x20 and DEL are marked with their decimal code; anything else is marked by
  // code point.
  if (c < 0x20 || c == 0x7F) return QStringLiteral("[código %1]").arg(unsigned(c));
  return QLatin1Char('[') + codePoint(c) + QLatin1Char(']');
}

// column is where text starts in its line, so reported columns are line positions. The character
// at column named is skipped. At most three are named, and the rest are only counted.
QString invisibleInLine(QStringView text, qsizetype column, qsizetype named) {
  if (!anyInvisible(text)) return QString();
  constexpr int kMaximo = 3;
  QStringList nomes;
  qsizetype mais = 0;
  for (qsizetype i = 0; i < text.size();) {
    int units;
    const char32_t c = codePointAt(text, i, units);
    if (invisible(c) && column + i != named) {
      if (nomes.size() < kMaximo) nomes << QStringLiteral("%1 na coluna %2").arg(invisibleName(c)).arg(column + i);
      else ++mais;
    }
    i += units;
  }
  if (nomes.isEmpty()) return QString();
  // With four found, the result reads "A, B e C da linha (e mais 1 assim)".
  const QString ultimo = nomes.takeLast();
  return QStringLiteral(", com ") +
         (nomes.isEmpty() ? ultimo : nomes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo) +
         QStringLiteral(" da linha") +
         (mais > 0 ? QStringLiteral(" (e mais %1 assim)").arg(thousands(mais)) : QString());
}

// Checks every code in the status, not only the first.
bool Error::has(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

// Exceptions other than Error count as Statement. Shutdown is tested first, then lost connections,
// then read-only access, then I/O failures.
Cause causeOf(const std::exception& e) {
  auto* fe = dynamic_cast<const Error*>(&e);
  if (!fe) return Cause::Statement;
  for (long c : {isc_shutdown, isc_att_shutdown, isc_shutdown_timeout, isc_net_server_shutdown})
    if (fe->has(c)) return Cause::Shutdown;
  for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost})
    if (fe->has(c)) return Cause::ConnectionLost;
  // The engine opened the file for reading only: it cannot write it.
  if ((fe->has(isc_no_priv) && fe->text().contains(QLatin1String("read-write access to database"))) ||
      fe->has(isc_read_only_database))
    return Cause::ReadOnly;
  // Only these I/O codes lead on to the disk causes; anything else is a Statement failure.
  bool io = false;
  for (long c : {isc_io_error, isc_io_create_err, isc_io_open_err, isc_io_close_err, isc_io_read_err, isc_io_write_err,
                 isc_io_delete_err, isc_io_access_err, isc_io_32bit_exceeded_err})
    io = io || fe->has(c);
  if (!io) return Cause::Statement;
  // A server on another system sends its own text in place of the number.
  if (fe->systemError() == ENOSPC || fe->systemError() == EDQUOT ||
      fe->text().contains(QLatin1String("No space left on device")) ||
      fe->text().contains(QLatin1String("Disk quota exceeded")))
    return Cause::DiskFull;
  // At this point the I/O failure came from the file system refusing writes.
  if (fe->systemError() == EROFS || fe->systemError() == EACCES || fe->systemError() == EPERM ||
      fe->text().contains(QLatin1String("Read-only file system")) || fe->text().contains(QLatin1String("Permission denied")))
    return Cause::ReadOnly;
  // Any other I/O failure is treated as a disk error.
  return Cause::DiskError;
}

}  // namespace fb
