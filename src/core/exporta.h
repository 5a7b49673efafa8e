#pragma once
// Exports of a data set's rows to a file, then the offer to open it: quoted text, CSV for
// spreadsheets and an HTML table. The caller gives the full file name; an existing file of
// that name is replaced. Files are written in Windows-1252 with CR LF line ends.
//
// Each routine goes to the data set's first row and walks it to its end (the cursor is left
// after the last row). Messages and the question go through dialogos(): a file that cannot be
// created gives "arquivo <path> não pode ser criado" (always); an empty data set gives
// "nenhum registro encontrado na DataSet" (text and CSV, unless quiet); after a written file
// the user is asked "exportado para <path>. Quer vê-lo?" and on Yes the file is opened on the
// desktop (text and CSV unless quiet; HTML always, except for an empty data set).
// A text without a Windows-1252 form throws fb::Error naming the file; rows already written
// stay in the file.

#include <QString>
#include <functional>

#include "fb/database.h"

// Header: each field name in double quotes; rows: each field's text in double quotes; ';'
// between them. A double quote inside a name or value is doubled (as CSV does); ';' and line
// breaks inside a quoted value are written as they come.
void ExportaDataSetTxt(const QString& arquivo, fb::Query& dados, bool silencioso = false);
// ExportaDataSetSeparador with ";". anda, when given, is called every few hundred rows, so that
// a long export run from a window keeps it painting.
void ExportaDataSetCsv(const QString& arquivo, fb::Query& dados, bool silencioso = false,
                       const std::function<void()>& anda = {});
// Header: the field names, bare; rows: each field's text in double quotes, a double quote inside
// doubled; the separator between them.
void ExportaDataSetSeparador(const QString& arquivo, fb::Query& dados, bool silencioso, const QString& separador);
// A page with the title, the heading and one table: a header row of field names and one row
// per record. Numeric fields (fixed-point and floating) are right-aligned and formatted
// "#,###,###,###,##0.00" with Brazilian separators (1.234,50); an empty text shows "&nbsp;".
// Title, heading, field names and cell texts are HTML-escaped.
void ExportaDataSetHtml(const QString& arquivo, fb::Query& dados, const QString& titulo, const QString& cabecalho);
