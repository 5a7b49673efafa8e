#pragma once
// A realistic EFD Contribuições file of the layout the tables follow, in Windows-1252: block 0
// with participants and items, service documents (A100/A170) and goods documents (C100/C170)
// making most of the lines, NFC-e documents (C395/C396), transport documents (D100/D101/D105),
// other operations with stock credits (F100/F150), the credits and contributions of block M
// (M100/M105, M200/M210, M500/M505, M600/M610), some lines of registers that no table stores
// (C120, 1100) and the 9900 counts; amounts with decimal commas, negative adjustments, names with
// accents and apostrophes.

#include <QString>

struct ArquivoEfdContribGerado {
  qint64 linhas = 0;
  qint64 documentos = 0;  // A100 and C100 lines
};

// Writes a file of about `linhas` lines (the documents take what the other blocks leave) at
// caminho. Throws fb::Error when it cannot be written.
ArquivoEfdContribGerado GeraArquivoEfdContrib(const QString& caminho, qint64 linhas);
