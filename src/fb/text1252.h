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

// A line of fields between separators ('|') in a file read as Windows-1252: as decodeLine, and in
// a line that is not valid UTF-8 as a whole, each field that is valid UTF-8 holding multi-byte
// sequences (text pasted from another program) is read as UTF-8, the other fields as Windows-1252.
// kind gets what the whole line's bytes are; utf8, whether any of its text was read as UTF-8.
QString decodeFields(const char* data, qsizetype size, char separator, Utf8Kind* kind, bool* utf8);
inline QString decodeFields(const QByteArray& bytes, char separator, Utf8Kind* kind, bool* utf8) {
  return decodeFields(bytes.constData(), bytes.size(), separator, kind, utf8);
}

// The length of the valid multi-byte UTF-8 sequence that starts at data[0] (of size bytes at
// most), or 0 when none starts there.
int utf8SequenceAt(const char* data, qsizetype size);
// Bytes of both encodings, as a message or a list shows them: each valid multi-byte UTF-8 sequence
// as its character, every other byte as Windows-1252.
QString decodeSequences(const char* data, qsizetype size);
inline QString decodeSequences(const QByteArray& bytes) { return decodeSequences(bytes.constData(), bytes.size()); }

}  // namespace fb
