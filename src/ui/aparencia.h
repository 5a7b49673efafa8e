#pragma once
// What the program sets up at start for every window: Qt's own Portuguese (Brazil) texts for the
// standard dialogs and buttons ("Sim", "Não", "Cancelar", the file dialog), and a disabled text
// that stays legible. The program and the window tests call the same function.

// Installs Qt's pt_BR translations in the running application and darkens the palette's disabled
// text. Returns false when the translations are not on the machine (the dialogs then stay in
// English; the Debian package qt6-translations-l10n ships them).
bool PreparaAparencia();
