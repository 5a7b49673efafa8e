#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fb {

// Every failure of the program is an exception carrying a Portuguese text (UTF-8 in what()).
// A failure of the engine keeps, beside its text, the codes of its status: what happened to the
// database (a full disk, a connection shut down) is told apart from what the statement did.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& text, long code = 0)
      : std::runtime_error(text.toStdString()), text_(text), code_(code) {
    if (code) codes_.push_back(code);
  }
  // The same failure told with another text (a routine's name before it): the codes stay.
  Error(const QString& text, const Error& same)
      : std::runtime_error(text.toStdString()), text_(text), code_(same.code_), codes_(same.codes_),
        systemError_(same.systemError_) {}
  // A failure of the engine from its status vector: every isc_arg_gds code in order, and the
  // operating system's error number that came with them (isc_arg_unix).
  static Error fromStatus(const QString& text, const intptr_t* status);

  const QString& text() const { return text_; }
  // The server's first error code (isc_...), 0 for the program's own errors.
  long code() const { return code_; }
  // Every error code of the status, the first one first.
  const std::vector<long>& codes() const { return codes_; }
  bool has(long code) const;
  // The system's errno that the engine reported (ENOSPC for a full disk); 0 when none.
  int systemError() const { return systemError_; }

 private:
  QString text_;
  long code_ = 0;
  std::vector<long> codes_;
  int systemError_ = 0;
};

// A value the program refused to send (a text too long for its column, a number with more digits or
// decimals than its column keeps, a character without a Windows-1252 form): the statement was not
// run. parameter() is the 0-based marker, -1 when unknown; problem() says what was wrong; for a text
// too long, length() is its length and limit() what the column takes; for too many decimals,
// limit() is the decimals the column keeps.
class ValueError : public Error {
 public:
  enum class Problem { Other, TooLong, TooManyDigits, TooManyDecimals, OutOfRange };
  ValueError(const QString& text, int parameter, int length = 0, int limit = 0, Problem problem = Problem::Other,
             const QString& reason = {})
      : Error(text), parameter_(parameter), length_(length), limit_(limit),
        problem_(problem == Problem::Other && limit > 0 ? Problem::TooLong : problem), reason_(reason) {}
  int parameter() const { return parameter_; }
  int length() const { return length_; }
  int limit() const { return limit_; }
  Problem problem() const { return problem_; }
  // For a number past its column's range: why, naming neither the number nor the column
  // ("maior do que o campo comporta (de … a …)", see beyondRange).
  const QString& reason() const { return reason_; }

 private:
  int parameter_;
  int length_;
  int limit_;
  Problem problem_;
  QString reason_;
};

// A number as a Brazilian writes it, with thousands dots: "5.000.000", "-2.147.483.648"; a scaled
// integer (raw * 10^-decimals) with a decimal comma and every decimal place: "-21.474.836,48".
// The second form takes the digits of a whole number of any size (a leading minus kept).
QString thousands(qint64 raw, int decimals = 0);
QString thousands(QStringView digits);
// Why a number does not fit its column's range, without the number: "maior do que o campo comporta
// (de -2.147.483.648 a 2.147.483.647)", "menor" when it is below the range, "o campo UF" when the
// field is named; the bounds are raw values of a column that keeps `decimals` decimals.
QString beyondRange(bool below, qint64 minimum, qint64 maximum, int decimals = 0, const QString& field = {});
// "1 caractere", "2 caracteres", "5.000.000 caracteres".
QString characters(qsizetype n);
// Why a text does not fit its column, in Portuguese: "o texto tem 3 caracteres, mais do que os 2
// caracteres que o campo UF guarda" (the field's name left out when empty).
QString textTooLong(qsizetype length, qsizetype limit, const QString& field);
// A value as a message quotes it: between double quotes, and when longer than 100 characters only
// its start, followed by its length. length, when given, is the length of the whole value, of
// which text may be only the start.
// A character a message cannot show is shown by its mark (invisibleMark).
QString quoted(QStringView text, qsizetype length = -1);

// A character's code as messages give it: "U+2192".
QString codePoint(char32_t c);
// Whether a message would show c as nothing: a control character (a tab aside), a format character
// (U+FEFF, U+200B…), a line or paragraph separator, half of a surrogate pair alone.
bool invisible(char32_t c);
// How a message names such a character, by its code, as a NUL byte and a CR are named: "um caractere
// de controle de código 26 (Ctrl-Z)", "um caractere invisível U+FEFF (marca de ordem de bytes)".
QString invisibleName(char32_t c);
// Its mark in quoted text: "[NUL]", "[CR]", "[código 26]", "[U+FEFF]".
QString invisibleMark(char32_t c);
// text with each invisible character replaced by its mark (a text without one as it is, not copied).
QString visible(QStringView text);
QString visible(const QString& text);
// The invisible characters of text, a stretch of a line whose first character is at the line's
// column `column`, named by their codes and columns: ", com um caractere de controle de código 26
// (Ctrl-Z) na coluna 2 da linha" (the first few of them); empty when there is none but the one at
// column `named` (a character the message names already).
QString invisibleInLine(QStringView text, qsizetype column, qsizetype named = -1);

// What a failure says about the database itself rather than about the statement that met it:
// its disk is full, its file cannot be read or written, its file or folder lets it be read but
// not written (a read-only file, folder or file system), its connection was shut down (the
// database or the engine going down) or lost (the network, the server).
enum class Cause { Statement, DiskFull, DiskError, ReadOnly, Shutdown, ConnectionLost };
Cause causeOf(const std::exception& e);

// The text of any exception, for the routines that prefix and re-throw.
inline QString messageOf(const std::exception& e) {
  if (auto* fe = dynamic_cast<const Error*>(&e)) return fe->text();
  return QString::fromUtf8(e.what());
}

}  // namespace fb
