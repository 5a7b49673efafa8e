#pragma once
// What the program sets up at start for every window: Qt's own Portuguese (Brazil) texts for the
// standard dialogs and buttons ("Sim", "Não", "Cancelar", the file dialog), Brazilian dates and
// numbers in them whatever language the environment sets (LANG unset or C, as on many servers),
// and a disabled text that stays legible. The program and the window tests call the same
// function.

class QFileDialog;

// Installs Qt's pt_BR translations in the running application, makes Portuguese (Brazil) the
// default locale of Qt's widgets and darkens the palette's disabled text. The C library's locale
// (how strtod and printf read and write numbers) is left as it was. Returns false when the
// translations are not on the machine (the dialogs then stay in English; the Debian package
// qt6-translations-l10n ships them).
bool PreparaAparencia();

// Makes a file dialog Portuguese where Qt's translations do not reach: Qt's own dialog (a
// desktop's native one speaks the environment's language), and the dates and sizes of its file
// list in the Brazilian form, which Qt takes from the environment's locale.
void DialogoDeArquivoEmPortugues(QFileDialog& dialogo);
