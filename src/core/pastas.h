#pragma once
// The work folders beside the program, each created the first time it is asked for. A getter
// that creates its folder leaves the current folder inside it (as CriaDiretorio does); one whose
// folder exists touches nothing. A folder that cannot be created is reported by CriaDiretorio's
// message and its path is returned all the same.

#include <QString>

QString DiretorioTextosCriados();  // texts written by the ECF source-text generator
QString DiretorioImportaECD();     // start folder of the ECD import
QString DiretorioImportaECF();     // start folder of the ECF import
QString DiretorioImportaRegs();    // layout files loaded into the catalogues
QString DiretorioTmp();            // the SQL builder's work files
QString DiretorioExportaHtml();
QString DiretorioExportaTxt();
QString DiretorioExportaExcel();   // CSV exports; a file of that name counts as present
