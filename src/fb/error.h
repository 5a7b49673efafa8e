#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// Every failure of the program is an exception carrying a Portuguese text (UTF-8 in what()).
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The text of any exception, for the routines that prefix and re-throw.
inline QString messageOf(const std::exception& e) {
  if (auto* fe = dynamic_cast<const Error*>(&e)) return fe->text();
  return QString::fromUtf8(e.what());
}

}  // namespace fb
