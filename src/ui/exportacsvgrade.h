#pragma once
// "Exporta Planilha" / "Exporta CSV" of a grid: the rows of the query it shows, written by the
// core's CSV export into the file the user confirms.

#include <QString>

class QTableView;

// Proposes nome in the spreadsheet folder (ExportaEXCEL) in the save dialog; on a confirmed name
// writes the grid's rows with ExportaDataSetCsv (its messages, then the offer to open the file) as
// long work of the grid's window: the wait cursor, and the windows repainted as the rows go.
// A grid that shows no query says so and writes nothing; a cancelled dialog does nothing.
void ExportaCsvDaGrade(QTableView* grade, const QString& nome);
