#pragma once
// The ECD layout catalogue (versions, blocks of a version, registers of a block, fields of a
// register): the queries that feed the window's grids, the statements of its editor, the loaders
// of the ';' and TAB layout files, the CREATE TABLE text of one register and the list of the ECD
// tables. Every value from a field, a grid or a file is bound; table and column names come from
// the fixed lists below or are checked.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

// Query methods: each borrows a pooled query, opens it and returns its data source.
DataSource* LayOutVersoesEcd(TdmdbMovra& dm, const QString& ordem);
DataSource* LayoutBlocosEcd(TdmdbMovra& dm, const QString& codVersao, const QString& ordem);
DataSource* LayoutTabsDoBlocoEcd(TdmdbMovra& dm, const QString& codBloco, const QString& ordem);
DataSource* LayoutCamposDaTabelaEcd(TdmdbMovra& dm, const QString& codTabela, const QString& ordem);

// The four levels of the catalogue, as the editor treats them.
enum class NivelEcd { Versoes = 0, Blocos = 1, Tabelas = 2, Campos = 3 };

// Chave: the row's key (CODIGO) or a parent's key, bound as a whole number.
enum class TipoColunaEcd { Chave, Texto, Numero, Data };

struct ColunaCatalogoEcd {
  QString nome;
  TipoColunaEcd tipo;
};

struct NivelCatalogoEcd {
  QString tabela;
  QString editaDados;     // the filling routine, named in its error text
  QString botaoConfirma;  // the confirm button, named in the confirm step's error texts
  std::vector<ColunaCatalogoEcd> colunas;  // CODIGO first, then the statement's order
};
const NivelCatalogoEcd& NivelCatalogo(NivelEcd nivel);

// Operation codes of the editor: 1 new, 2 change, 3 delete, 4 look.
struct TextosOperacaoEcd {
  QString confirma;  // caption of the confirm button
  QString rotulo;    // text of the operation label
};
// Throws fb::Error for a code outside 1 to 4.
TextosOperacaoEcd TextosOperacao(int operacao);
// The filling step's refusal of a code it does not know (2 to 4 are shown from the grid, 1 is a
// new row): throws fb::Error naming the level's filling routine.
void ValidaOperacaoEdicao(NivelEcd nivel, int operacao);

struct ComandoCatalogoEcd {
  QStringList linhas;  // the statement, '?' where a value goes
  QVariantList valores;
  QString texto() const;          // the lines, each ended by a line break
  QStringList comLiterais() const;  // the lines with the values written in, for display
};
// The statement of an operation. textos holds the panel's texts in column order, CODIGO first
// (its text is not used: the key is chave). Throws fb::Error for a code outside 1 to 3, a date
// that does not exist or an empty key of a change or deletion.
ComandoCatalogoEcd ComandoOperacaoCatalogo(NivelEcd nivel, int operacao, const QString& chave,
                                           const QStringList& textos);
// The confirm step: a new key from the table's generator for code 1, the statement sent and
// committed. chaveCarregada is the key of the row that was loaded into the panel. Every failure
// comes back as fb::Error "ERRO ROTINA FrSpedECD::<confirm button>: " + its message.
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
