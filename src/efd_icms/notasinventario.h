#pragma once
// The consultations of the EFD ICMS/IPI notes and inventory, without any window: the notes (C100)
// with their participants (0150), the tax lines (C190) and goods (C170 with the item's 0200) of a
// note, the tax lines of every note of one import or of all, the inventory registers of block H of
// one import and the inventory list (H010 with the item's 0200 and the unit's 0190); and the
// totals the pages show above those grids.
//
// Each query method borrows a pooled query of the data module, opens it and returns its data
// source for a grid, which later gives it back. Codes and keys are bound. An order text (empty:
// the method's own order) names columns that the consultation yields, each with ASC or DESC; any
// other name is refused. Where two joined tables have a column of the same name, the second is
// shown with "_1" after its name (COD_PART_1), so that both can be read, sorted and exported.
// A failure shows the message window with the statement and throws fb::Error starting with
// "erro rotina TdmdbMovra::<method>: "; the pooled query is given back on every failure.

#include <QString>
#include <QStringList>

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

// Tax lines (C190) with the columns of their note; codImporta empty: of every import.
DataSource* EFD_ICMS_CsItensNotas(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
// Notes with their participant of the same import; codPart empty: every note, else the notes
// of that participant code. The statement, with its values written in, is also saved as
// EFD_ICMS_CsNotasComParticip.txt in the ExportaTxt folder (replacing the file).
DataSource* EFD_ICMS_CsNotasComParticip(TdmdbMovra& dm, const QString& codPart, const QString& ordem);
// Tax lines (C190) of one note, by the note's key.
DataSource* EFD_ICMS_AbreItensDaNota(TdmdbMovra& dm, const QString& chaveNota, const QString& ordem);
// Goods (C170) of one note, with the description of their item.
DataSource* EFD_ICMS_AbreItensDaNota_2(TdmdbMovra& dm, const QString& chaveNota, const QString& ordem);

// Every column of one inventory register table of an import (no order when ordem is empty).
DataSource* EFD_ICMS_InventH001(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
DataSource* EFD_ICMS_InventH005(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
DataSource* EFD_ICMS_InventH010(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
DataSource* EFD_ICMS_InventH020(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
DataSource* EFD_ICMS_InventH030(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);
// The inventory list of an import: its H010 lines with the item (0200) and unit (0190) of the same
// import. The statement is saved as EFD_ICMS_CsInventH010.txt in the ExportaTxt folder before it
// opens (also when it then fails).
DataSource* EFD_ICMS_CsInventH010(TdmdbMovra& dm, const QString& codImporta, const QString& ordem);

// Totals of the notes list: VL_DOC of the entries (IND_OPER "0") and of the exits (any other
// IND_OPER, a null one too), each as "1.234,56".
struct TotaisNotas {
  QString entradas;
  QString saidas;
};
TotaisNotas TotalizaNotas(fb::Query& notas);
