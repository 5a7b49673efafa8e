#pragma once
// The registers of the import driver read from their tables' definitions, for the modules whose
// register tables hold, after their head, one column per field of the line in the layout's order
// (EFD ICMS/IPI, EFD Contribuições): REG is the register code, NUM_LINHA_TXT the line's number, a
// parent-key column the key of the last parent row of the same file, and every other column the
// next field of the line (field 2 onwards), as a number where the column is numeric and as text
// elsewhere, so that codes and identifiers kept as text keep their zeros. Also the writer of the
// tables that keep whole lines.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/importador.h"

// A parent-key column of the module's tables and the register whose rows it points at; its
// position in the list is the driver's link.
struct VinculoDefinido {
  QString coluna;  // "CHAVE_C100", "CODNOTA"
  QString pai;     // "C100"
};

// The register codigo of table tabela; colunaImportacao (the import's key) and the columns in sem
// (fields that an older layout of the register does not have) are left out. A parent-key column
// that admits no NULL needs its parent before it in the same file: a line without one is refused,
// naming both registers. A register named as a parent keeps its row's key for the lines after it.
// Throws fb::Error when the table has no definition.
RegistroImportado RegistroDaDefinicao(const QString& codigo, const QString& tabela, const QString& colunaImportacao,
                                      const QList<VinculoDefinido>& vinculos, const QStringList& sem = {});

// Stores each line it is given whole (decoded, without its line end) into a table of lines: the
// import's key, the register code (when the columns are four), the line's number and its text,
// into the columns named, in that order. Its list of values serves line after line.
struct GravaLinhaInteira {
  QString tabela;
  QStringList colunas;
  QVariantList valores = {};
  void operator()(LinhaLida& l, GravadorLinhas& g);
};
