#pragma once
// The consultations of one EFD Contribuições import, without any window: the documents of blocks
// A, C and D with their items, the register tables listed whole, the raw lines and the lines of
// registers without a table, the credit-nature listings, the declarant's registers and the
// totals the pages show above their grids.
//
// Each query method borrows a pooled query of the data module, opens it and returns its data
// source for a grid, which later gives it back. The import code and the parent keys are bound;
// an empty import code is refused with a message (the consultations always work on one import).
// An order text (empty: the method's own order) names columns that the consultation yields, each
// with ASC or DESC; any other name is refused. Where two joined tables have a column of the same
// name, the second is shown with "_1" after its name (CODIGO_1), so both can be read and sorted.
// A failure shows the message window with the statement and throws fb::Error starting with
// "erro rotina dmdbMovra::<method>:"; the pooled query is given back on every failure.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

// Service documents (A100) with their participant's name and CNPJ; their items (A170) by the
// document's key, with the item's description and the document's columns.
DataSource* AbreCs_A100(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* AbreCs_A170(TdmdbMovra& dm, const QString& chaveA100, const QString& ordem);
// Goods documents (C100) with every column of their participant; their items (C170) with the
// unit's and the item's description.
DataSource* CsNotasEfdContrib_C100(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* CsItensNotaC100(TdmdbMovra& dm, const QString& chaveC100, const QString& ordem);
// NFC-e summaries (C395) with their participant; their items (C396) by the summary's key.
DataSource* CsDocNFC_e_C395(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* CsDocNFC_e_C396_itens(TdmdbMovra& dm, const QString& chaveC395, const QString& ordem);
// Transport documents (D100) with their participant; their PIS (D101) and COFINS (D105) lines, of
// the import and the document, in key order.
DataSource* CsConhecTranspD100(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* CsItensFrete_D101(TdmdbMovra& dm, const QString& codimp, const QString& chaveD100, const QString& ordem);
DataSource* CsItensFrete_D105(TdmdbMovra& dm, const QString& codimp, const QString& chaveD100, const QString& ordem);

// Credit-nature listings: the A170 items by nature, the C170 items by CFOP, and the D101 and
// D105 lines in one list (TIPO PIS or COFINS), D101 first, each in key order.
DataSource* VerNatBcCredA170(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* VerNatBcCredC170(TdmdbMovra& dm, const QString& codimp, const QString& ordem);
DataSource* VerNatBcCredFretes(TdmdbMovra& dm, const QString& codimp, const QString& ordem);

// Every column of one of the module's tables for one import, in key order (file order). The
// table must be one of the module's tables with an import column; any other name is refused.
DataSource* ListaTabelaEfdContrib(TdmdbMovra& dm, const QString& tabela, const QString& codimp,
                                  const QString& ordem);
// The module's tables that hold rows of an import (the ones ListaTabelaEfdContrib opens), in
// name order.
QStringList TabelasDeImportacaoEfdContrib();

// The register codes of the survey page: every code the import handles (D100 a second time after
// F990, as the import's dispatch lists it), the codes the consultations show, and the subtraction
// of the second list from the first, in the order of the first (letter case ignored).
QStringList RegistrosEfdContribTodos();
QStringList RegistrosEfdContribExibidos();
QStringList SubtraiListas(const QStringList& a, const QStringList& b);

// The fields of the first row of one register table of an import, as the declarant window shows
// them: column name and text, in the table's column order; dates of eight digits as dd/mm/yyyy and
// a CNPJ of fourteen digits as NN.NNN.NNN/NNNN-NN. Empty when the import has no such row.
using CamposRegistro = QList<QPair<QString, QString>>;
CamposRegistro CamposDoRegistro(TdmdbMovra& dm, const QString& tabela, const QString& codimp);

// The layout catalogue's row of one register (its code as a line writes it, matched against the
// trimmed TEXTO_REG), as column name and text; empty when the catalogue has no such register.
CamposRegistro ObtemClasseTabLayEfdContr(TdmdbMovra& dm, const QString& reg);

// The sum of a column over every row of a data set, as the pages show it ("1.234,56"; "0,00"
// without rows). Exact, whatever the number of rows.
QString SomaFormatada(fb::Query& dados, const QString& campo);
