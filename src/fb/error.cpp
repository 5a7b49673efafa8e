#include "fb/error.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cerrno>

namespace fb {

Error Error::fromStatus(const QString& text, const intptr_t* status) {
  Error e(text);
  if (!status) return e;
  for (const intptr_t* p = status; *p != isc_arg_end;) {
    const intptr_t type = *p++;
    if (type == isc_arg_cstring) {  // a length, then the text
      p += 2;
      continue;
    }
    if (type == isc_arg_gds) e.codes_.push_back(long(*p));
    else if (type == isc_arg_unix && e.systemError_ == 0) e.systemError_ = int(*p);
    ++p;
  }
  if (!e.codes_.empty()) e.code_ = e.codes_.front();
  return e;
}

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

QString thousands(qint64 raw, int decimals) {
  const bool negative = raw < 0;
  const quint64 magnitude = negative ? quint64(-(raw + 1)) + 1 : quint64(raw);
  quint64 power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  QString s = thousands(QString::number(magnitude / power));
  if (decimals > 0) s += QLatin1Char(',') + QString::number(magnitude % power).rightJustified(decimals, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + s : s;
}

QString beyondRange(bool below, qint64 minimum, qint64 maximum, int decimals, const QString& field) {
  return QStringLiteral("%1 do que o campo%2 comporta (de %3 a %4)")
      .arg(below ? QStringLiteral("menor") : QStringLiteral("maior"),
           field.isEmpty() ? QString() : QLatin1Char(' ') + field, thousands(minimum, decimals),
           thousands(maximum, decimals));
}

QString characters(qsizetype n) {
  return n == 1 ? QStringLiteral("1 caractere") : QStringLiteral("%1 caracteres").arg(thousands(n));
}

QString textTooLong(qsizetype length, qsizetype limit, const QString& field) {
  return QStringLiteral("o texto tem %1, mais do que %2 %3 que o campo%4 guarda")
      .arg(characters(length), limit == 1 ? QStringLiteral("o") : QStringLiteral("os"), characters(limit),
           field.isEmpty() ? QString() : QLatin1Char(' ') + field);
}

QString quoted(QStringView text, qsizetype length) {
  constexpr qsizetype kMaximo = 100;
  if (length < 0) length = text.size();
  if (length <= kMaximo) return QLatin1Char('"') + text.toString() + QLatin1Char('"');
  return QStringLiteral("\"%1…\" (%2)").arg(text.left(kMaximo), characters(length));
}

bool Error::has(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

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
  if (fe->systemError() == EROFS || fe->systemError() == EACCES || fe->systemError() == EPERM ||
      fe->text().contains(QLatin1String("Read-only file system")) || fe->text().contains(QLatin1String("Permission denied")))
    return Cause::ReadOnly;
  return Cause::DiskError;
}

}  // namespace fb
