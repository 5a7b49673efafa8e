#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// Every failure of the program is an exception carrying a Portuguese text (UTF-8 in what()).
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& text, long code = 0)
      : std::runtime_error(text.toStdString()), text_(text), code_(code) {}
  const QString& text() const { return text_; }
  // The server's first error code (isc_...), 0 for the program's own errors.
  long code() const { return code_; }

 private:
  QString text_;
  long code_ = 0;
};

// A value the program refused to send (a text too long for its column, a character without a
// Windows-1252 form): the statement was not run. parameter() is the 0-based marker, -1 when unknown.
class ValueError : public Error {
 public:
  ValueError(const QString& text, int parameter) : Error(text), parameter_(parameter) {}
  int parameter() const { return parameter_; }

 private:
  int parameter_;
};

// The text of any exception, for the routines that prefix and re-throw.
inline QString messageOf(const std::exception& e) {
  if (auto* fe = dynamic_cast<const Error*>(&e)) return fe->text();
  return QString::fromUtf8(e.what());
}

}  // namespace fb
