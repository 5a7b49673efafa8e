#pragma once
// Windows-1252 conversion, done with our own table (Qt 6 has no such codec without ICU).

#include <QByteArray>
#include <QString>

namespace fb {

// Unicode → Windows-1252. Throws fb::Error when a character has no Windows-1252 form.
QByteArray toWin1252(const QString& text);
// Appends the Windows-1252 form of text to out; returns false (out unchanged past its
// old size) when a character has no Windows-1252 form.
bool appendWin1252(QByteArray& out, const QString& text);
// True when every character of text has a Windows-1252 form (nothing is allocated).
bool fitsWin1252(const QString& text);
// Windows-1252 → Unicode; every byte has a form (the five undefined bytes map to C1 controls).
QString fromWin1252(const char* data, qsizetype size);
inline QString fromWin1252(const QByteArray& bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

// What a line's bytes are: plain ASCII, valid UTF-8 holding multi-byte sequences, or neither.
enum class Utf8Kind { Ascii, Multibyte, Invalid };
Utf8Kind utf8Kind(const char* data, qsizetype size);

// A line of an imported file: read as UTF-8 when it is valid UTF-8 and holds multi-byte
// sequences, otherwise as Windows-1252. kind, when given, gets what its bytes are.
QString decodeLine(const char* data, qsizetype size, Utf8Kind* kind = nullptr);
inline QString decodeLine(const QByteArray& bytes, Utf8Kind* kind = nullptr) {
  return decodeLine(bytes.constData(), bytes.size(), kind);
}

}  // namespace fb
