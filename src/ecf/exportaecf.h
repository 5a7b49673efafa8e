#pragma once
// The export of an ECF register table back to ECF text: one line per row, "|REG|field|...|"
// with the layout's fields only (no key, import code, line number or link), dates and codes of
// fixed size with their leading zeros, amounts with a decimal comma and their sign, texts as
// stored; Windows-1252, CR LF. The rows of a period register follow their period line, written
// from its own table whenever the period changes, so that the file imports back to the same rows.

#include <QString>
#include <functional>

#include "fb/database.h"

class TdmdbMovra;

// Writes the rows of dados (every column of one ECF_REG_<REG> table, in its order) into arquivo,
// replacing it, in the order of their keys (the file's order, whatever order the data set is
// sorted in); returns the number of lines written. anda, when given, is called every few hundred
// lines (long work keeps the windows painting). A data set that is not of an ECF register, a file
// that cannot be written or a text without a Windows-1252 form throw fb::Error; lines already
// written stay in the file.
qint64 ExportaTabelaEcf(TdmdbMovra& dm, fb::Query& dados, const QString& arquivo,
                        const std::function<void()>& anda = {});

// The name proposed for the export of a register's rows of an import: ECF_C050_CODIMPORTA_00012.txt.
QString NomeExportacaoEcf(const QString& registro, const QString& codImporta);
