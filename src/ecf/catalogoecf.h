#pragma once
// The ECF layout catalogue (ECF_0101_VERSAO, ECF_0105_LAYBLOCOS, ECF_0108_LAYTABS,
// ECF_0112_LAYCPOS) for the ECF window: its description for the shared catalogue routines, the
// query methods of its grids, the delete guards, the outline of a version, the CREATE TABLE text
// of a register, the list of the ECF tables and the loading of field rows from ';' lines.

#include <QString>
#include <QStringList>

#include "core/catalogolayout.h"

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

const CatalogoLayout& CatalogoEcf();

// Listings: each borrows a pooled query, opens it and returns its data source. ordem empty: the
// listing's own order; else a checked list of columns.
DataSource* LayOutVersoesECF(TdmdbMovra& dm, const QString& ordem);
DataSource* AbreTabBlocosECF(TdmdbMovra& dm, const QString& codversao, const QString& ordem);
DataSource* AbreLayTabelasECF(TdmdbMovra& dm, const QString& codbloco, const QString& ordem);
DataSource* AbreLayCamposECF(TdmdbMovra& dm, const QString& codtabela, const QString& ordem);
// The fields of the version codversao with their register, block and version, by version, block,
// register and field order.
DataSource* AbreLayOutsVersao(TdmdbMovra& dm, const QString& codversao, const QString& ordem);

// Delete guards: true when rows of the level below hang on the row (a field row has none).
bool ECF_0101_VERSAO_TemRegSubord(TdmdbMovra& dm, const QString& codigo);
bool ECF_0105_LAYBLOCOS_TemRegSubord(TdmdbMovra& dm, const QString& codigo);
bool ECF_0108_LAYTABS_TemRegSubord(TdmdbMovra& dm, const QString& codigo);
bool ECF_0112_LAYCPOS_TemRegSubord(TdmdbMovra& dm, const QString& codigo);

// The outline of a version: each block's description, under it each register's ("       ** ")
// and under that each field's ("           *** ").
QStringList EsbocoVersaoEcf(TdmdbMovra& dm, const QString& codversao);
// CREATE TABLE ECF_<nome> with one column per field of the query (see TextoCreateTable).
QStringList TextoCreateTableEcf(const QString& nome, fb::Query* campos);
// The database's tables whose names begin with "ECF", in name order.
QStringList TabelasEcf(TdmdbMovra& dm);

// Field rows of ECF_0112_LAYCPOS from ';' lines: register key;order;name;description;type;size;
// decimals;valid values;required (REGISTRO takes the order, REGRAS_VALIDACAO is '0'). Each line is
// asked about twice: its pieces (No ends the run), then its statement (No leaves it out). For
// every line that got a statement, linhas gets its display line and comandos its statement text.
// A failure shows the message window and throws "erro rotina TFrSpedEcf::Button53Click: " + the
// error, naming the line; the rows sent before it stay.
void MontaComandosCamposEcf(TdmdbMovra& dm, const QStringList& texto, QStringList& linhas, QStringList& comandos);
