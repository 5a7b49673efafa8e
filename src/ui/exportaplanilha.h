#pragma once
// "Exporta Planilha" of a grid: the rows of the query the grid shows, as CSV for spreadsheets.

#include <QString>

class QTableView;

// Proposes nome in the spreadsheet folder (ExportaEXCEL) in the save dialog; on a confirmed name
// writes the grid's rows with ExportaDataSetCsv (its messages, then the offer to open the file).
// A grid that shows no query says so and writes nothing; a cancelled dialog does nothing.
void ExportaPlanilhaDaGrade(QTableView* grade, const QString& nome);
