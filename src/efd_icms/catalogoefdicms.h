#pragma once
// The EFD ICMS/IPI layout catalogue, read-only in its window: the listings of its versions, the
// blocks of a version and the registers of a block, the loading of field rows from a ';' file,
// and the tables its browsers list.

#include <QString>
#include <QStringList>

#include "core/catalogolayout.h"

class TdmdbMovra;
class DataSource;

const CatalogoLayout& CatalogoEfdIcms();

// Listings, each on a pooled query: every column, by CODIGO unless ordem (checked columns) is given.
DataSource* CadVersoesLayoutEfdIcmsIpi(TdmdbMovra& dm, const QString& ordem);
DataSource* CadLayoutEfdIcmsIpi_Blocos(TdmdbMovra& dm, const QString& codversao, const QString& ordem);
DataSource* CadLayoutEfdIcmsIpi_Tabelas(TdmdbMovra& dm, const QString& codbloco, const QString& ordem);

// Field rows of EFD_I0_0123_CAMPOS from a file of ';' lines: register key;order;name;description;
// type;size;decimals;required (later fields ignored, the line end never stored, apostrophes kept).
// Each line is asked about first; No ends the loading. False when the loading ended so, or when
// the file cannot be opened (after "arquivo [<file>] não pode ser aberto"). A line with fewer
// fields, or one the table refuses, ends it with fb::Error naming the line; the rows before it stay.
bool CarregaCamposEfdIcms(TdmdbMovra& dm, const QString& caminho);

// The module's tables (names beginning EFD_ICM or EFD_I0_); those of one import's rows: the ones
// that carry the import code (EFD_ICMS...).
QStringList TabelasEfdIcms(TdmdbMovra& dm);
QStringList TabelasDaImportacaoEfdIcms(TdmdbMovra& dm);
