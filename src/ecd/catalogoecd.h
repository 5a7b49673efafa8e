#pragma once
// The ECD layout catalogue (versions, blocks of a version, registers of a block, fields of a
// register): its description for the shared catalogue routines, the queries that feed the
// window's grids, the loaders of the ';' and TAB layout files, the CREATE TABLE text of one
// register and the list of the ECD tables. Every value from a field, a grid or a file is bound.

#include <QString>
#include <QStringList>

#include "core/catalogolayout.h"

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

// The ECD catalogue as the editor and its queries see it.
const CatalogoLayout& CatalogoEcd();

// Query methods: each borrows a pooled query, opens it and returns its data source.
DataSource* LayOutVersoesEcd(TdmdbMovra& dm, const QString& ordem);
DataSource* LayoutBlocosEcd(TdmdbMovra& dm, const QString& codVersao, const QString& ordem);
DataSource* LayoutTabsDoBlocoEcd(TdmdbMovra& dm, const QString& codBloco, const QString& ordem);
DataSource* LayoutCamposDaTabelaEcd(TdmdbMovra& dm, const QString& codTabela, const QString& ordem);

// The four levels of the catalogue, as the editor treats them.
enum class NivelEcd { Versoes = 0, Blocos = 1, Tabelas = 2, Campos = 3 };
const NivelLayout& NivelCatalogo(NivelEcd nivel);
// The editor's steps on the ECD catalogue (see catalogolayout.h).
void ValidaOperacaoEdicao(NivelEcd nivel, int operacao);
ComandoCatalogo ComandoOperacaoCatalogo(NivelEcd nivel, int operacao, const QString& chave, const QStringList& textos);
void ConfirmaOperacaoCatalogo(TdmdbMovra& dm, NivelEcd nivel, int operacao, const QString& chaveCarregada,
                              const QStringList& textos);

// Loaders of the layout files. Each line is confirmed by the user before it is sent; a "No"
// ends the loading (the blocks loader goes on with the next line). Rows sent before a failure
// stay. A file that cannot be opened, or a line with too few fields, ends the loading with
// fb::Error and a message in Portuguese; blank lines are passed over.
// Registers of the layout, one a line: key;block;description;code;level;occurrences.
void CarregaTabelasEcd(TdmdbMovra& dm, const QString& caminho);
// Fields of one register, one a line: number;name;description;type;size;decimals;values;required.
void CarregaCamposEcd(TdmdbMovra& dm, const QString& caminho, const QString& codTabela);
// Blocks of one version from a TAB-separated file with a heading line: block letter, description.
void CarregaBlocosEcd(TdmdbMovra& dm, const QString& caminho, const QString& codVersao);

// The CREATE TABLE text of a register named nome from its fields (a query of its catalogue
// fields, in their order; null for none). The query's cursor is left on its first row.
QStringList TextoCreateTableEcd(const QString& nome, fb::Query* campos);

// The database's tables whose names begin with "ECD", in the database's order.
QStringList TabelasEcd(TdmdbMovra& dm);
