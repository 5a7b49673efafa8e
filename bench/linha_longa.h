#pragma once
// The file of sped-bench's long-line measure: a small generated file of the kind, copied line by
// line, with one field of the first line of a chosen register made of a given number of bytes
// (for fixed-width DMA lines, the bytes follow the record's last field), or that line made of its
// register code and then only '|' (millions of empty fields). The long part is written a megabyte
// at a time, so that making the file costs the benchmark's memory nothing.

#include <QString>

struct LinhaLongaGerada {
  qint64 linha = 0;    // its line number in the file
  qint64 tamanho = 0;  // its length in bytes, without the line end
};

// What the long part is made of: words and blanks (no '|', not a number), digits (a number of
// millions of digits), '|' only (the line becomes "|C100||||...", its code and empty fields), or
// blanks (the empty fields of a fixed-width line).
enum class Preenchimento { Texto, Algarismos, Barras, Brancos };

// Copies origem to destino with the long part in the first line of register codigo: field campo
// of a '|'-delimited line ("|C100|A|" has field 1 = "C100"), or, with campo 0, bytes appended to the
// line; with Barras, the line is its code and then bytes of '|' (campo is not used). Throws
// fb::Error when a file cannot be read or written or no line has the code.
LinhaLongaGerada EscreveComLinhaLonga(const QString& origem, const QString& destino, const QByteArray& codigo,
                                      int campo, qint64 bytes, Preenchimento preenchimento = Preenchimento::Texto);
