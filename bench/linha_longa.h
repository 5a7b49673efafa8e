#pragma once
// The file of sped-bench's long-line measure: a small generated file of the kind, copied line by
// line, with one field of the first line of a chosen register made of a given number of bytes
// (for fixed-width DMA lines, the bytes follow the record's last field). The long field is written
// a megabyte at a time, so that making the file costs the benchmark's memory nothing.

#include <QString>

struct LinhaLongaGerada {
  qint64 linha = 0;    // its line number in the file
  qint64 tamanho = 0;  // its length in bytes, without the line end
};

// Copies origem to destino with the long field in the first line of register codigo: field campo
// of a '|'-delimited line ("|C100|A|" has field 1 = "C100"), or, with campo 0, bytes appended to the
// line. Throws fb::Error when a file cannot be read or written or no line has the code.
LinhaLongaGerada EscreveComLinhaLonga(const QString& origem, const QString& destino, const QByteArray& codigo,
                                      int campo, qint64 bytes);
