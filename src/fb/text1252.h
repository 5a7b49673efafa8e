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
// The first character of text that has no Windows-1252 form (its index; -1 when every one has one).
// In text of a file read as Windows-1252 (in1252File), the first of those from U+0800 up (three or
// four bytes of UTF-8; a character beyond the basic plane, a surrogate alone) comes first: a field
// read as UTF-8 for such a character may also hold Windows-1252 text whose two bytes read as one
// that Windows-1252 lacks (É® = C9 AE reads ɮ), which is the file's own text and not the cause.
qsizetype unstorableAt(QStringView text, bool in1252File = false);
// Why the character at text[i] cannot be stored: "o texto contém o caractere "→" (U+2192), que não
// existe em Windows-1252"; one a message cannot show is named by its code ("um caractere invisível
// U+FEFF (marca de ordem de bytes)").
QString unstorableReason(QStringView text, qsizetype i);
// Windows-1252 → Unicode; every byte has a form (the five undefined bytes map to C1 controls).
QString fromWin1252(const char* data, qsizetype size);
inline QString fromWin1252(const QByteArray& bytes) { return fromWin1252(bytes.constData(), bytes.size()); }

// What a line's bytes are: plain ASCII, valid UTF-8 holding multi-byte sequences, or neither.
enum class Utf8Kind { Ascii, Multibyte, Invalid };
Utf8Kind utf8Kind(const char* data, qsizetype size);

// What the multi-byte UTF-8 sequences among bytes of a file read as Windows-1252 say of their text:
// there are none; they are UTF-8 text (every character has a Windows-1252 form, or one of three or
// four bytes has none, as → or an emoji, and cannot be stored); or they are Windows-1252 text that
// happens to form a sequence of two bytes (an upper-case accented letter and a symbol, É® = C9 AE)
// whose character Windows-1252 lacks (ɮ), to be read byte by byte as the file is.
enum class Utf8Reading { None, Utf8, Win1252 };
// Over the sequences that start in data[from, to) (one may end past to, within size).
Utf8Reading utf8Reading(const char* data, qsizetype size, qsizetype from, qsizetype to);
inline Utf8Reading utf8Reading(const QByteArray& bytes) {
  return utf8Reading(bytes.constData(), bytes.size(), 0, bytes.size());
}
// As utf8Kind, for a line of a file read as Windows-1252: a line whose sequences are Windows-1252
// text is Invalid (read byte by byte).
Utf8Kind utf8KindIn1252(const char* data, qsizetype size);

// A line of an imported file: read as UTF-8 when it is valid UTF-8 and holds multi-byte
// sequences, otherwise as Windows-1252. kind, when given, gets what its bytes are.
QString decodeLine(const char* data, qsizetype size, Utf8Kind* kind = nullptr);
inline QString decodeLine(const QByteArray& bytes, Utf8Kind* kind = nullptr) {
  return decodeLine(bytes.constData(), bytes.size(), kind);
}
// As decodeLine, for a line of a file read as Windows-1252 (utf8KindIn1252 tells the reading).
QString decodeLineIn1252(const char* data, qsizetype size, Utf8Kind* kind = nullptr);
inline QString decodeLineIn1252(const QByteArray& bytes, Utf8Kind* kind = nullptr) {
  return decodeLineIn1252(bytes.constData(), bytes.size(), kind);
}

// A line of fields between separators ('|') in a file read as Windows-1252: each field that is
// valid UTF-8 holding multi-byte sequences (text pasted from another program) is read as UTF-8,
// unless its sequences are Windows-1252 text (utf8Reading); the other fields as Windows-1252.
// kind gets Ascii for a line of ASCII, Multibyte when all of its text was read as UTF-8, Invalid
// when some of it was read as Windows-1252; utf8, whether any of its text was read as UTF-8.
QString decodeFields(const char* data, qsizetype size, char separator, Utf8Kind* kind, bool* utf8);
inline QString decodeFields(const QByteArray& bytes, char separator, Utf8Kind* kind, bool* utf8) {
  return decodeFields(bytes.constData(), bytes.size(), separator, kind, utf8);
}

// The length of the valid multi-byte UTF-8 sequence that starts at data[0] (of size bytes at
// most), or 0 when none starts there.
int utf8SequenceAt(const char* data, qsizetype size);
// Bytes of both encodings, as a message or a list shows them: each valid multi-byte UTF-8 sequence
// as its character, every other byte as Windows-1252; all of them as Windows-1252 when the
// sequences are Windows-1252 text (utf8Reading).
QString decodeSequences(const char* data, qsizetype size);
inline QString decodeSequences(const QByteArray& bytes) { return decodeSequences(bytes.constData(), bytes.size()); }

}  // namespace fb
