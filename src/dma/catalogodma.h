#pragma once
// The DMA layout catalogue: one DMA_102_LAYOUT_TAB row per record type and one
// DMA_101_LAYOUT_CPOS row per field of a type. The catalogue is filled, when empty, at the
// opening of the database from the layouts the import uses (layoutsdma.h), so that what it shows
// is what the import does. Here: the records that carry its rows, the register that gathers one
// type with its fields and prints it as text, and the queries that read it.

#include <QString>
#include <QStringList>
#include <vector>

namespace fb {
class Database;
class Query;
}  // namespace fb
class TdmdbMovra;
class DataSource;

// One DMA_102_LAYOUT_TAB row. CarregaDados reads the data set's current row by column name (a
// NULL reads as 0 or as an empty text).
struct TInfDmaCadLayoutTab {
  bool Carregado = false;
  int CODIGO = 0;
  QString TIPOREG, DESCRICAO, CONTEUDO, NOME_TABELA;
  int CONTROLE = 0;
  void Limpa() { *this = TInfDmaCadLayoutTab(); }
  bool CarregaDados(const fb::Query& q);
};

// One DMA_101_LAYOUT_CPOS row.
struct TInfDmaCadLayoutCpo {
  bool Carregado = false;
  int CODIGO = 0, COD_TABELA = 0;
  QString TIPOREG, CONTEUDO;
  int TAMANHO = 0, QTE_DECIMAIS = 0, POS_INICIAL = 0, POS_FINAL = 0;
  QString OBS, DOCUMENTACAO, FIREBIRD_NOME, FIREBIRD_TIPO;
  int CONTROLE = 0;
  void Limpa() { *this = TInfDmaCadLayoutCpo(); }
  bool CarregaDados(const fb::Query& q);
};

// One field of a record type as a register keeps it.
struct TDmaCampo {
  bool Carregado = false;
  QString CONTEUDO;
  int TAMANHO = 0, POS_INICIAL = 0, POS_FINAL = 0;
  QString OBS, DOCUMENTACAO, TIPOREG;
  int QTE_DECIMAIS = 0;
  QString FIREBIRD_NOME, FIREBIRD_TIPO;
  void Limpa() { *this = TDmaCampo(); }
  bool CarregaDados(const fb::Query& q);
};

// One record type with its fields.
class TDmaReg {
 public:
  TDmaReg() { Limpa(); }
  void Limpa();
  // Appends the field of the data set's current row.
  bool AdicionaCampo(const fb::Query& q);
  // Appends one field per row of the data set, from its first row to its end.
  bool AdicionaLayoutCpo(fb::Query& q);

  bool Preenchido = false;
  TInfDmaCadLayoutTab LayoutTab;
  std::vector<TDmaCampo> Campos;
  std::vector<TInfDmaCadLayoutCpo> LayoutCpos;
};

// The text of a register: its table, then one line per field (start, width and end with three
// digits, column name and type aligned, content). Empty for a register without fields.
bool ListaDadosDmaReg(const TDmaReg& reg, QStringList& lista);
QString TextoDmaReg(const TDmaReg& reg);
void ExibeDmaReg(const TDmaReg& reg);

// The record types (ordem empty: by CODIGO).
DataSource* DmaLayoutTab(TdmdbMovra& dm, const QString& ordem);
// The fields of one record type (codTabela, its CODIGO as text), of every type when empty, with
// their type's TIPOREG, DESCRICAO and CONTEUDO as TIPOREG_EM_TAB, DESCRICAO_EM_TAB, CONTEUDO_EM_TAB.
DataSource* DmaLayoutCpos(TdmdbMovra& dm, const QString& codTabela, const QString& ordem);
// The record type of that CODIGO, or of that TIPOREG; an empty record when there is none.
TInfDmaCadLayoutTab ObtemDmaTab(TdmdbMovra& dm, const QString& codigo);
TInfDmaCadLayoutTab ObtemDmaTabPeloTipoReg(TdmdbMovra& dm, const QString& tipo);
// The record type of that CODIGO with its fields in position order; unfilled when it has none.
TDmaReg ObtemDmaReg(TdmdbMovra& dm, const QString& codigo);

// Fills the empty catalogue from the layouts of the import, in one transaction of its own: a
// step of every opening of the database. A catalogue that holds rows is left as it is.
void PreencheCatalogoDma(fb::Database& db);
