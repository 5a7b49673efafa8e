#pragma once
// Small text files of the program (reminders, saved messages, saved SQL texts): read as UTF-8 when
// valid UTF-8, else Windows-1252; written in Windows-1252 when every character has a form there,
// else UTF-8.

#include <QString>
#include <QStringList>

// Throws fb::Error naming the file when it cannot be read.
QString LeTextoArquivo(const QString& caminho);
// Creates or replaces the file; throws fb::Error naming the file when it cannot be written.
void GravaTextoArquivo(const QString& caminho, const QString& texto);
// The lines, each ended by CR LF (the program's line end), as GravaTextoArquivo writes a text.
void GravaLinhasArquivo(const QString& caminho, const QStringList& linhas);
// The same in Windows-1252 only, for a file that declares that character set: a line holding a
// character without a form there is refused, naming the line and the character, and the file is
// not touched.
void GravaLinhasArquivoWindows1252(const QString& caminho, const QStringList& linhas);
