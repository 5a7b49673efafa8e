#pragma once
// The spreadsheet export of a grid: the rows of the query it shows, written by the core's CSV
// export into the file the user confirms.

#include <QString>

class QTableView;

// Proposes nome in the CSV exports' folder; a cancelled dialog does nothing. A grid that shows no
// query gives the message semDados (nothing at all when it is empty).
void ExportaCsvDaGrade(QTableView* grade, const QString& nome, const QString& semDados = {});
