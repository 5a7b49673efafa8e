#pragma once
// A realistic EFD ICMS/IPI file of the layout the tables follow, in Windows-1252: block 0 with
// participants and items, notes (C100) with their items (C170) and totals (C190) making most of
// the lines, some transport documents (D100/D190), the ICMS and ICMS-ST apuração (E100 to E116,
// E200/E210), the inventory (H010) and the 9900 counts; amounts with decimal commas, some
// negative, names with accents and apostrophes.

#include <QString>

struct ArquivoEfdGerado {
  qint64 linhas = 0;
  qint64 notas = 0;
};

// Writes a file of about `linhas` lines (the notes take what the other blocks leave) at caminho.
// Throws fb::Error when it cannot be written.
ArquivoEfdGerado GeraArquivoEfdIcms(const QString& caminho, qint64 linhas);
