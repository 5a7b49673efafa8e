#pragma once
// What the layout catalogues of the SPED kinds share (versions, blocks of a version, registers of
// a block, fields of a register): the queries of each level, the statements of the editor with
// its delete guards, the walk over the lines of a ';' layout file or text, the CREATE TABLE text
// of a register and the list of a module's tables. A module describes its catalogue once (table
// and column names, the routine names its messages carry); every value is bound, and every table
// and column name comes from that description.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

class TdmdbMovra;
class DataSource;
namespace fb {
class Query;
}

// Chave: the row's key (CODIGO) or a parent's key, bound as a whole number. Numero: a number as
// the files write it; Inteiro: a whole number only (anything else is refused, never rounded).
enum class TipoColunaCatalogo { Chave, Texto, Numero, Inteiro, Data };

struct ColunaCatalogo {
  QString nome;
  TipoColunaCatalogo tipo;
  // Shown in the edit panel, never typed: the keys and CONTROLE.
  bool somenteExibe() const { return tipo == TipoColunaCatalogo::Chave || nome == QLatin1String("CONTROLE"); }
};

struct NivelLayout {
  QString tabela;
  QString consulta;     // the query method, named in its error text
  QString colunaPai;    // CODVERSAO, CODBLOCO, CODTABELA; empty for the versions
  QString ordemPadrao;  // the default ORDER BY line
  QString editaDados;   // the panel's filling routine, named in its error text
  QString botaoConfirma;  // the confirm button, named in the confirm step's error texts
  // The delete guard: the table of the rows below this level and their link column; empty when
  // a row of this level is deleted whatever hangs below it.
  QString tabelaFilha, colunaFilha;
  std::vector<ColunaCatalogo> colunas;  // CODIGO first, then the statements' order
};

struct CatalogoLayout {
  QString janela;  // the window's name in the confirm step's error texts ("FrSpedEcf")
  QString classe;  // the window's class in the filling step's error text ("TFrSpedEcf")
  NivelLayout niveis[4];
};

// The rows of a level (those of the parent codPai below the versions), in the level's order or
// in ordem (a checked list of columns). A failure shows the message window and throws
// "erro rotina TdmdbMovra::<consulta>: \n" + the error.
DataSource* AbreNivelCatalogo(TdmdbMovra& dm, const CatalogoLayout& c, int nivel, const QString& codPai,
                              const QString& ordem);

// Operation codes of the editors: 1 new, 2 change, 3 delete, 4 look.
struct TextosOperacaoCatalogo {
  QString confirma;  // caption of the confirm button
  QString rotulo;    // text of the operation label
};
// Throws fb::Error for a code outside 1 to 4.
TextosOperacaoCatalogo TextosOperacao(int operacao);
// The filling step's refusal of a code it does not know: throws fb::Error naming the level's
// filling routine.
void ValidaOperacaoEdicao(const CatalogoLayout& c, int nivel, int operacao);

// The first field of the edit panel whose text the statement cannot send as typed, and what the
// user reads about it; coluna -1 when every text can go. The panel's texts and captions are in
// column order, CODIGO first; the keys and CONTROLE, never typed, are not looked at. A field is
// refused when its table requires it (NOT NULL in its definition) and the text leaves it without
// a value (empty, an empty date mask): "Informe ..." (a date with its format); or when the text
// is not a value of its kind, or does not fit its column: not a whole number, not a number, not a
// date that exists, more characters or digits than the column takes. Each message names the
// field by the caption the user sees beside it (its trailing ':' and shortcut mark dropped; no
// caption: the column's name) and ends "Nada foi gravado.".
struct RecusaCatalogo {
  int coluna = -1;
  QString mensagem;
};
RecusaCatalogo RecusaPainelCatalogo(const CatalogoLayout& c, int nivel, const QStringList& textos,
                                    const QStringList& legendas = {});

// A statement with '?' where its values go.
struct ComandoCatalogo {
  QStringList linhas;
  QVariantList valores;
  QString texto() const;            // the lines, each ended by a line break
  QStringList comLiterais() const;  // the lines with the values written in, for display
};
// The statement of an operation. textos holds the panel's texts in column order, CODIGO first
// (its text is not used: the key is chave). Throws fb::Error for a code outside 1 to 3, a date
// that does not exist or an empty key.
ComandoCatalogo ComandoOperacaoCatalogo(const CatalogoLayout& c, int nivel, int operacao, const QString& chave,
                                        const QStringList& textos);
// The delete guard of a level: 1 when rows below hang on the row chave, else 0 (always 0 for a
// level without a guard).
int TemRegSubord(TdmdbMovra& dm, const CatalogoLayout& c, int nivel, const QString& chave);
// The confirm step: a new key from the table's generator for code 1, the statement sent and
// committed. chaveCarregada is the key of the row that was loaded into the panel. A delete that
// the guard refuses sends nothing: the message "registro não pode ser excluido por motivo 1" and
// false. Every failure comes back as fb::Error "ERRO ROTINA <janela>::<confirm button>: " + its
// message.
bool ConfirmaOperacaoCatalogo(TdmdbMovra& dm, const CatalogoLayout& c, int nivel, int operacao,
                              const QString& chaveCarregada, const QStringList& textos);

// The lines of a layout file or of a text, one by one, whole, without their line ends.
using FonteLinhas = std::function<bool(QString& linha)>;
// The file's lines (each read as UTF-8 when it is valid UTF-8, else Windows-1252); an empty
// function when the file cannot be opened. A read error throws fb::Error with the system's text.
FonteLinhas LinhasDoArquivo(const QString& caminho);
FonteLinhas LinhasDoTexto(const QStringList& linhas);
// The lines of a small text file joined by '\n' (for a memo); throws fb::Error naming the file
// when it cannot be opened.
QString TextoDoArquivoLayout(const QString& caminho);

// Walks the lines after the first pular: blank lines are passed over when pulaVazias, the others
// cut at the separator into their fields (a line ended by the separator keeps its empty last
// field). A line of fewer than minimo fields, or one that trata fails on, ends the walk with
// fb::Error naming the line and origem ("do arquivo X", "do texto"), the rows sent before it
// kept; the message says how many lines before it stored a row through EnviaComandoCarga ("nenhuma
// linha foi gravada" after a heading alone). trata returns false to end the walk. True when the
// walk reached the last line.
bool PercorreLinhasLayout(const FonteLinhas& fonte, const QString& origem, QChar separador, int minimo, int pular,
                          bool pulaVazias, const std::function<bool(const QStringList& campos)>& trata);
// An INSERT into tabela of the columns with the values, '?' a line each.
ComandoCatalogo ComandoInsercao(const QString& tabela, const QStringList& colunas, const QVariantList& valores);
// Sends a loader's statement: a refusal shows the message window with the statement (values
// written in) and throws "ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n" + the
// database's message.
void EnviaComandoCarga(TdmdbMovra& dm, const ComandoCatalogo& c);

// A whole number from a layout file's field: NULL for a blank one; anything but digits with an
// optional leading minus (blanks around allowed) throws fb::Error naming coluna and the text, so
// that nothing else reaches an integer column.
QVariant ValorInteiroLayout(const QString& texto, const QString& coluna);

// The loading of catalogue rows from a layout's ';' lines, one row a line, each confirmed by the
// user: the key from the table's generator, then the columns from the line's fields.
struct ColunaCarga {
  QString nome;
  int campo;  // the field it takes (from 0); -1: none (valor gets an empty text)
  std::function<QVariant(const QString&)> valor;
};
struct CargaLayout {
  QString tabela;
  int minimo;                         // fields a line must have
  std::vector<ColunaCarga> colunas;   // after CODIGO
  // The first question, asked with the line's fields before the key is drawn; No ends the loading.
  std::function<QString(const QStringList& campos)> perguntaCampos;
  // A second question with the statement (values written in): No skips the line, or ends the
  // loading when naoEncerra is false.
  bool perguntaComando = false;
  bool naoEncerra = false;
  // Called for every line that got its statement, sent or not.
  std::function<void(const QString& chave, const QStringList& campos, const ComandoCatalogo& c, bool enviado)> registra;
  // When given, a failure is shown in the message window as "<rotina>" + its message with the
  // statement of the line, and thrown so.
  QString rotina;
};
// Reads the lines of fonte (blank ones passed over) into the table. Rows sent before a failure
// stay; the failure names its line. True when every line was read (no question answered No
// that ends the loading).
bool CarregaLinhasLayout(TdmdbMovra& dm, const FonteLinhas& fonte, const QString& origem, const CargaLayout& carga);

// The CREATE TABLE text of a register named prefixo + nome from its fields (a query of its
// catalogue fields, in their order, with NOME, TIPO, TAM and DECIMAIS; null for none). The
// query's cursor is left on its first row.
QStringList TextoCreateTable(const QString& prefixo, const QString& nome, fb::Query* campos);

// The database's tables whose names begin with one of the prefixos (upper case as written), in
// the database's order.
QStringList TabelasComPrefixo(TdmdbMovra& dm, const QStringList& prefixos);

// The rows of tabela, one of the tabelas that the program listed (any other name is refused
// before the database sees it), those of the import codImporta when porImportacao (its
// CODIMPORTA), ordered by ordem when given: one column of that table, checked in the database's
// catalogue. A failure shows the message window and throws "erro rotina
// TdmdbMovra::AbreConsultaTab: " + the error.
DataSource* AbreTabelaDaLista(TdmdbMovra& dm, const QStringList& tabelas, const QString& tabela, bool porImportacao,
                              const QString& codImporta, const QString& ordem);
