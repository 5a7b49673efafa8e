#pragma once
// The query model of the SQL builder: the tables of one SELECT with their columns and the ON
// conditions that join them, the select list with its aliases, the WHERE conditions and the
// ORDER BY items; and the writer of that statement as SQL text, one clause part per line.
// Tables are known by name; their aliases are the letters "A", "B", "C" … by position, and every
// field reference the wizard hands to the model is already written as letter, "." and column.
// Every list holds copies of what is added to it. Failures are fb::Error with the texts below.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fb {
class Database;
class Transaction;
}  // namespace fb

// A table or column name as SQL: unchanged when upper-casing changes none of its characters,
// otherwise between double quotes (a double quote inside doubled), so that it keeps its case.
QString NomeSql(const QString& nome);

class TCampo {
 public:
  void LimpaDados() { *this = TCampo(); }
  QString NomeCampo;
  QString TipoCampo;     // the layer's field type code, as decimal text
  QString TamanhoCampo;  // the field's size in bytes, as decimal text
};

class TItemSelect {
 public:
  void LimpaDados() { *this = TItemSelect(); }
  QString TextoSql() const;  // Campo, then a blank and Apelido when there is one
  QString Campo;
  QString Apelido;
};

class TCamposSelect {
 public:
  void LimpaDados() { Itens.clear(); }
  void Adiciona(const TItemSelect& item) { Itens << item; }
  TItemSelect& Item(int i);
  int Quantidade() const { return int(Itens.size()); }
  TItemSelect* ProcuraCampo(const QString& campo);
  // Lines "name=value": the item whose Campo is the name takes the value (of the first line of
  // that name) as its alias; other lines change nothing.
  void LeApelidos(const QStringList& linhas);
  void ListaApelidos(QStringList& linhas) const;  // appends "Campo=Apelido" per item
  void MontaTextoSelect(QStringList& linhas) const;
  QList<TItemSelect> Itens;
};

class TItemWhere {
 public:
  void LimpaDados() { *this = TItemWhere(); }
  // Appends one WHERE line; campo replaces Campo when given (the field qualified otherwise).
  void TextoSql(QStringList& linhas, bool primeiro, const QString& campo = QString()) const;
  QString TextoLista() const;
  QString Campo;
  QString Operador;
  QString Valor;  // as typed: the console's user writes SQL
  bool ValorEntreAspas = false;
  bool OpAnd = true;
};

class TCondWhere {
 public:
  void LimpaDados() { Condicoes.clear(); }
  void Adiciona(const TItemWhere& item) { Condicoes << item; }
  void Substitui(int i, const TItemWhere& item);
  void Exclui(int i);
  int Quantidade() const { return int(Condicoes.size()); }
  void ListaCondicoes(QStringList& linhas) const;
  void MontaTextoWhere(QStringList& linhas) const;
  void MontaTextoWhere2(QStringList& linhas) const;  // the PHP page's form: "WHERE (" first
  QList<TItemWhere> Condicoes;
};

bool EhTesteNulo(const QString& operador);  // "IS NULL" or "IS NOT NULL"

class TItemJoin {
 public:
  void LimpaDados() { *this = TItemJoin(); }
  // The text of one ON condition; with comOperador, "AND " or "OR " in front. Each operand's
  // qualifier is its alias letter, or, when apelidos is false, its table's name.
  QString TextoSql(bool comOperador, bool apelidos = true) const;
  void ExibeDados() const;  // shows the condition's members in a message box
  bool Preenchido = false;
  QString NomeTab1, NomeCpo1, OpCompara, NomeTab2, NomeCpo2;
  bool OpAnd = false;
  int TipoLado = -1;
  int TipoJuncao = -1;
  QString Apelido1, Apelido2;
};

class TInfJoin {
 public:
  void LimpaDados() { *this = TInfJoin(); }
  bool TipoDefinido() const { return TipoLado >= 0 && TipoJuncao >= 0; }
  void AdicionaCondicao(const TItemJoin& item);
  TItemJoin& Condicao(int i);
  void SubstituiCondicao(int i, const TItemJoin& item);
  void ExcluiCondicao(int i);
  int QuantidadeCondicoes() const { return int(Condicoes.size()); }
  QString PalavrasJoin() const;  // "LEFT OUTER JOIN" and its kin
  void MontaTextoJoin(QStringList& linhas, const QString& apelido, bool apelidos = true) const;
  QString TextoCondicao(int i, const QString& texto);
  void ListaJoin(QStringList& linhas, const QString& tabela) const;
  bool Preenchido = false;
  QList<TItemJoin> Condicoes;
  int TipoLado = -1;
  int TipoJuncao = -1;
  QString NomeTabela;
};

class TInfTabela {
 public:
  void LimpaDados() {  // keeps the join
    NomeTabela.clear();
    Apelido.clear();
    Campos.clear();
  }
  // Reads the table's columns ("select * from" the table, no row fetched) and appends them.
  void AdicionaCamposTabela(const QString& tabela, fb::Database& db, fb::Transaction& tr);
  void AdicionaCampo(const TCampo& c) { Campos << c; }
  TCampo& Campo(int i);
  int QuantidadeCampos() const { return int(Campos.size()); }
  bool TemJoin() const { return Join.TipoDefinido(); }
  void DefineTipoJoin(int lado, int juncao) {
    Join.TipoLado = lado;
    Join.TipoJuncao = juncao;
  }
  void AdicionaCondicaoJoin(const TItemJoin& item) { Join.AdicionaCondicao(item); }
  QString NomeTabela;
  QString Apelido;
  QList<TCampo> Campos;
  TInfJoin Join;
};

class TInfOrderBy {
 public:
  QString Campo;
  bool Crescente = true;
};

class TInfConsulta {
 public:
  void LimpaDados();  // keeps the select list

  // Tables and joins.
  // Appends a copy of the table with a cleared join: a table added to a query starts unjoined.
  void AdicionaTabela(const TInfTabela& t);
  int QuantidadeTabelas() const { return int(Tabelas.size()); }
  TInfTabela& Tabela(int i);
  const TInfTabela& Tabela(int i) const;
  QString NomeTabela(int i) const { return Tabela(i).NomeTabela; }
  QString NomeTabelaPrincipal() const { return Tabela(0).NomeTabela; }
  int IndiceTabela(const QString& nome) const;
  QString LetraApelido(const QString& nome) const;
  QString ApelidoTabela(const QString& nome) const;
  void ListaTabelas(QStringList& linhas, bool limpa) const;
  void ListaTabelasSubordinadas(QStringList& linhas) const;
  void ListaCamposTabela(int i, QStringList& linhas) const;
  void ListaCamposConsulta(QStringList& linhas) const;
  void DefineApelidos();
  bool TemJoin(int i);
  void DefineTipoJoin(int i, int lado, int juncao);
  void AdicionaCondicaoJoin(int i, const TItemJoin& item);
  void SubstituiCondicaoJoin(int i, int k, const TItemJoin& item);
  void ExcluiCondicaoJoin(int i, int k);
  void ListaJoin(int i, QStringList& linhas);
  void MontaTextoJoins(QStringList& linhas, bool apelidos);

  // The whole statement (the list is cleared first). Without aliases the FROM and JOIN lines
  // declare no letters and every field reference written with a letter is qualified by its
  // table's name instead, so the statement stays valid.
  void MontaTextoSql(QStringList& linhas, bool comOrderBy, bool apelidos);
  void MontaTextoWhere(QStringList& linhas) const { Where.MontaTextoWhere(linhas); }
  void MontaTextoWhere2(QStringList& linhas) const { Where.MontaTextoWhere2(linhas); }

  // ORDER BY.
  void AdicionaOrderBy(const QString& campo) { OrderBy << TInfOrderBy{campo, true}; }
  void ExcluiOrderBy(const QString& campo);
  void LimpaOrderBy() { OrderBy.clear(); }
  TInfOrderBy& ItemOrderBy(int i);
  QString TextoOrderBy(int i) const;
  void ListaOrderBy(QStringList& linhas, bool limpa) const;
  void MontaTextoOrderBy(QStringList& linhas, bool apelidos = true) const;
  QString TextoOrderByApelidos() const;

  // The qualified field names of the select list, for the PHP page generator.
  void MontaTextoSelectTextos(QStringList& linhas) const;
  void ListaTextosSelect(QStringList& linhas, bool qualificados) const;
  void CopiaTextosSelect(QStringList& linhas) const { linhas << TextosSelect; }

  // A field reference as written for the statement: with aliases unchanged, without them the
  // leading letter of a query table replaced by that table's name.
  QString Qualifica(const QString& campo, bool apelidos) const;

  TCondWhere Where;
  TCamposSelect Select;
  QStringList TextosSelect;
  QList<TInfOrderBy> OrderBy;
  QList<TInfTabela> Tabelas;

 private:
  void exigeJoin(int i) const;
};
