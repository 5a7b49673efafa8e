#pragma once
// The conversions of values read from files and fields into what is stored: as SQL literals
// (for statement texts shown or written out) and as values bound to a prepared statement. Both
// forms store the same value: a blank text is NULL, a number in Brazilian notation keeps its
// digits, its decimal comma (as a point) and a leading minus sign, a date is day/month/year.
// Also the cutting of a file line into its fields.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// Literals. "NULL" for a blank value (blank: nothing but characters of code 32 or less).
QString TrataStringFirebird(const QString& texto);  // 'texto', untrimmed, apostrophes not doubled
// Digits and commas kept, the first comma as a point, a leading '-' kept: "-1.234,56" ->
// "-1234.56"; "0" when no digit or comma is left. A second comma stays ("1,2,3" -> "1.2,3"),
// which the database refuses.
QString TrataNumeroFirebird(const QString& texto);
// 'mm/dd/yyyy' from a day/month/year text (a time after the date is ignored); "NULL" for an empty
// date, an unfilled mask (" /" or "__/") or a text that reads NULL when trimmed, in any letter
// case. Throws fb::Error for a text that is no valid date.
QString TrataDataFirebird(const QString& texto);
// mm/dd/yyyy from a day/month/year text; empty for "", "NULL", "#NULL#" (any case) or an unfilled
// mask. Throws fb::Error for a text that is no valid date.
QString ConverteDataMesDiaAno(const QString& texto);

// Every apostrophe becomes a blank; the length does not change.
QString RetiraAspasSimplesString(const QString& texto);

// Cuts the text at the separator into the list (cleared first): every piece closed by a separator
// is added, empty ones too; the last piece only when not empty. "|0000|A|\n" gives "", "0000",
// "A", "\n". A long piece shares the text's memory instead of copying it.
void Split(QStringList& lista, const QString& texto, QChar separador);

// The same values for binding: a null QVariant where the literal is NULL.
QVariant ValorTexto(const QString& texto);   // the untrimmed text
// The number text with a point, as the literal. Only digits, thousands dots in groups of three,
// one decimal comma, a leading minus and blanks around are a number: anything else ("1234.56",
// "1E5", "NaN", "1,2,3") throws fb::Error naming the text as it was given, and so does a number of
// more than kAlgarismosNumero digits (leading zeros and trailing decimal zeros aside), which no
// number column holds.
QVariant ValorNumero(const QString& texto);
constexpr int kAlgarismosNumero = 18;
// Why a number is refused when it has more digits than its column holds.
QString MotivoNumeroLongo();
// A value as a message quotes it: between double quotes, and when longer than 100 characters
// only its start, followed by its length.
QString ValorCitado(const QString& texto);
// True for a blank text (NULL) and for a number as the files write it (see ValorNumero).
bool NumeroValido(const QString& texto);
QVariant ValorData(const QString& texto);    // a QDate; throws fb::Error where the literal fails
// A key or parent key that arrives as text (a grid cell, a panel, a layout file): the whole
// number it holds, blanks around allowed, so that it is bound, and shown, as a number; any other
// text unchanged, for the database to refuse with its own message.
QVariant ValorChave(const QString& texto);
