#pragma once
// Small text files of the program (reminders, saved messages): read as UTF-8 when valid UTF-8,
// else Windows-1252; written in Windows-1252 when every character has a form there, else UTF-8.

#include <QString>

// Throws fb::Error naming the file when it cannot be read.
QString LeTextoArquivo(const QString& caminho);
// Creates or replaces the file; throws fb::Error naming the file when it cannot be written.
void GravaTextoArquivo(const QString& caminho, const QString& texto);
