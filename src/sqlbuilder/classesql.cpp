/*
 * Holds the query model the SQL builder edits and turns it into SQL text, one line per QStringList
 * entry. A TInfConsulta owns its tables (each with its columns and a TInfJoin of ON conditions), a
 * TCamposSelect of select items, a TCondWhere of WHERE conditions and the ORDER BY items.
 * MontaTextoSql first gives the tables the letters A, B, … by position. It then writes SELECT,
 * FROM, one JOIN for each table after the first, WHERE and, optionally, ORDER BY. With aliases,
 * fields stay as "letter.field"; without them, Qualifica swaps the leading letter for the table's
 * name. Index accessors throw fb::Error when out of range.
 */
#include "sqlbuilder/classesql.h"

#include <QRegularExpression>

#include "core/dialogos.h"
#include "core/rotinasgerais.h"
#include "fb/database.h"

namespace {

// Every out-of-range index below is reported through this, as an fb::Error carrying the text.
fb::Error erro(const QString& texto) { return fb::Error(texto); }

// Spelled as the condition list shows it in TextoLista.
QString textoBool(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// When SemMinusculas(nome) holds, the name is used bare. Otherwise it is double-quoted with each
// inner quote doubled, so Ab"c becomes "Ab""c".
QString NomeSql(const QString& nome) {
  if (SemMinusculas(nome)) return nome;
  QString n = nome;
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

// Exact, case-sensitive match. These two operators take no second operand in WHERE or ON text.
bool EhTesteNulo(const QString& operador) {
  return operador == QStringLiteral("IS NULL") || operador == QStringLiteral("IS NOT NULL");
}

// ---- select list

QString TItemSelect::TextoSql() const { return Apelido.isEmpty() ? Campo : Campo + QLatin1Char(' ') + Apelido; }

TItemSelect& TCamposSelect::Item(int i) {
  if (i < 0 || i >= Itens.size()) throw erro(QStringLiteral("item select fora dos limites na classe"));
  return Itens[i];
}

// Returns the first item whose field matches exactly, or null when none does.
TItemSelect* TCamposSelect::ProcuraCampo(const QString& campo) {
  for (TItemSelect& i : Itens)
    if (i.Campo == campo) return &i;
  return nullptr;
}

// Each line is "FIELD=ALIAS", split at its first "=". Lines with no "=" or an empty name are
// skipped, only the first line for a name counts, and names not in the select list are ignored.
void TCamposSelect::LeApelidos(const QStringList& linhas) {
  QStringList vistos;
  for (const QString& l : linhas) {
    const int igual = l.indexOf(QLatin1Char('='));
    const QString nome = igual < 0 ? QString() : l.left(igual);
    if (nome.isEmpty() || vistos.contains(nome)) continue;  // the first line of a name counts
    vistos << nome;
    if (TItemSelect* item = ProcuraCampo(nome)) item->Apelido = l.mid(igual + 1);
  }
}

void TCamposSelect::ListaApelidos(QStringList& linhas) const {
  // Appends without clearing. An item with no alias gives "FIELD=", which LeApelidos reads back as
  // an empty alias.
  for (const TItemSelect& i : Itens) linhas << i.Campo + QLatin1Char('=') + i.Apelido;
}

void TCamposSelect::MontaTextoSelect(QStringList& linhas) const {
  if (Itens.isEmpty()) return;
  // Each item goes on its own line after "SELECT ", with a comma on every item but the last.
  linhas << QStringLiteral("SELECT ");
  for (int i = 0; i < Itens.size(); ++i)
    linhas << Itens[i].TextoSql() + (i + 1 < Itens.size() ? QStringLiteral(",") : QString());
}

// ---- WHERE

void TItemWhere::TextoSql(QStringList& linhas, bool primeiro, const QString& campo) const {
  // A non-null campo (even an empty one) replaces the stored field; MontaTextoSql passes the
  // qualified name here.
  QString t = (campo.isNull() ? Campo : campo) + QLatin1Char(' ') + Operador;
  if (!EhTesteNulo(Operador))
    t += QLatin1Char(' ') + (ValorEntreAspas ? QLatin1Char('\'') + Valor + QLatin1Char('\'') : Valor);
  t = QStringLiteral("( ") + t + QStringLiteral(" )");
  // Example: field X, operator "=", value 5 with OpAnd false and not first gives "    OR ( X = 5
  // )"; the first condition has no AND/OR.
  if (!primeiro) t = (OpAnd ? QStringLiteral("AND ") : QStringLiteral("OR ")) + t;
  linhas << QStringLiteral("    ") + t;
}

QString TItemWhere::TextoLista() const {
  // Fields joined by single spaces for the condition list: field, operator, value, then the two
  // flags as True/False.
  return Campo + QLatin1Char(' ') + Operador + QLatin1Char(' ') + Valor + QLatin1Char(' ') + textoBool(OpAnd) +
         QLatin1Char(' ') + textoBool(ValorEntreAspas);
}

void TCondWhere::Substitui(int i, const TItemWhere& item) {
  if (i < 0 || i >= Condicoes.size()) throw erro(QStringLiteral("item where fora dos limites na classe"));
  Condicoes[i] = item;
}

void TCondWhere::Exclui(int i) {
  if (i < 0 || i >= Condicoes.size()) throw erro(QStringLiteral("item where fora dos limites na classe"));
  Condicoes.removeAt(i);
}

void TCondWhere::ListaCondicoes(QStringList& linhas) const {
  // Clears the list first, unlike most Lista* methods here, which append.
  linhas.clear();
  for (const TItemWhere& c : Condicoes) linhas << c.TextoLista();
}

void TCondWhere::MontaTextoWhere(QStringList& linhas) const {
  if (Condicoes.isEmpty()) return;
  linhas << QStringLiteral("WHERE ( ");
  for (int i = 0; i < Condicoes.size(); ++i) Condicoes[i].TextoSql(linhas, i == 0);
  linhas << QStringLiteral(" ) ");
}

// Same as MontaTextoWhere except the opening line has no space after "(".
void TCondWhere::MontaTextoWhere2(QStringList& linhas) const {
  if (Condicoes.isEmpty()) return;
  linhas << QStringLiteral("WHERE (");
  for (int i = 0; i < Condicoes.size(); ++i) Condicoes[i].TextoSql(linhas, i == 0);
  linhas << QStringLiteral(" ) ");
}

// ---- joins

QString TItemJoin::TextoSql(bool comOperador, bool apelidos) const {
  QString t;
  if (comOperador) t = OpAnd ? QStringLiteral("AND ") : QStringLiteral("OR ");
  // With aliases the table letters are used, otherwise the quoted table names; field names always
  // go through NomeSql. Example: "A.ID = B.ID_A".
  t += (apelidos ? Apelido1 : NomeSql(NomeTab1)) + QLatin1Char('.') + NomeSql(NomeCpo1) + QLatin1Char(' ') +
       OpCompara + QLatin1Char(' ');
  // A null test stops after the operator, which keeps its trailing space.
  if (!EhTesteNulo(OpCompara)) t += (apelidos ? Apelido2 : NomeSql(NomeTab2)) + QLatin1Char('.') + NomeSql(NomeCpo2);
  return t;
}

void TItemJoin::ExibeDados() const {
  dialogos().mostraMensagem(QStringLiteral("NomeTab1: ") + NomeTab1 + QStringLiteral("\nNomeCpo1: ") + NomeCpo1 +
                            QStringLiteral("\nOpCompara: ") + OpCompara + QStringLiteral("\nNomeTab2: ") + NomeTab2 +
                            QStringLiteral("\nNomeCpo2: ") + NomeCpo2 + QStringLiteral("\nApelido1: ") + Apelido1 +
                            QStringLiteral("\nApelido2: ") + Apelido2 +
                            (OpAnd ? QStringLiteral("\nOpAnd: true") : QStringLiteral("\nOpAnd: false")) +
                            QStringLiteral("\nLEFT: ") + QString::number(TipoLado) + QStringLiteral("\nOUTER: ") +
                            QString::number(TipoJuncao));
}

void TInfJoin::AdicionaCondicao(const TItemJoin& item) {
  Condicoes << item;
  Condicoes.last().ExibeDados();
  // Marks the join as filled; ListaJoin lists nothing until this is set.
  Preenchido = true;
}

TItemJoin& TInfJoin::Condicao(int i) {
  // Also serves as the range check for SubstituiCondicao and ExcluiCondicao.
  if (i < 0 || i >= Condicoes.size()) throw erro(QStringLiteral("erro indice TItemJoin em TInfJoin"));
  return Condicoes[i];
}

void TInfJoin::SubstituiCondicao(int i, const TItemJoin& item) { Condicao(i) = item; }

void TInfJoin::ExcluiCondicao(int i) {
  // Called only so an invalid index throws before removeAt.
  Condicao(i);
  Condicoes.removeAt(i);
}

QString TInfJoin::PalavrasJoin() const {
  QString t;
  // Side 0 gives LEFT and 1 gives RIGHT; kind 0 gives OUTER and 1 gives INNER; any other value
  // adds nothing. Example: lado 0, juncao 0 gives "LEFT OUTER JOIN"; lado 2, juncao 1 gives "INNER
  // JOIN".
  if (TipoLado == 0) t += QStringLiteral("LEFT ");
  else if (TipoLado == 1) t += QStringLiteral("RIGHT ");
  if (TipoJuncao == 0) t += QStringLiteral("OUTER ");
  else if (TipoJuncao == 1) t += QStringLiteral("INNER ");
  return t + QStringLiteral("JOIN");
}

void TInfJoin::MontaTextoJoin(QStringList& linhas, const QString& apelido, bool apelidos) const {
  QString l = PalavrasJoin() + QLatin1Char(' ') + NomeSql(NomeTabela);
  if (!apelido.isEmpty()) l += QLatin1Char(' ') + apelido;
  linhas << l;
  for (int i = 0; i < Condicoes.size(); ++i) {
    // The first condition opens "ON ( " without AND/OR, later ones begin with theirs, and the last
    // one closes the parenthesis. With no conditions only the JOIN line is written.
    QString c = i == 0 ? QStringLiteral("    ON ( ") + Condicoes[i].TextoSql(false, apelidos)
                       : QStringLiteral("    ") + Condicoes[i].TextoSql(true, apelidos);
    if (i + 1 == Condicoes.size()) c += QStringLiteral(" )");
    linhas << c;
  }
}

QString TInfJoin::TextoCondicao(int i, const QString& texto) {
  // Every condition here carries its AND/OR and is appended to texto after a space when texto is
  // not empty.
  QString t = QStringLiteral("    ") + Condicao(i).TextoSql(true);
  return texto.isEmpty() ? t : texto + QLatin1Char(' ') + t;
}

void TInfJoin::ListaJoin(QStringList& linhas, const QString& tabela) const {
  linhas.clear();
  // Clears first; when the join is not filled or has no conditions, the list stays empty. Each
  // listed condition, the first too, carries its AND/OR.
  if (!Preenchido || Condicoes.isEmpty()) return;
  linhas << PalavrasJoin() + QLatin1Char(' ') + tabela;
  for (const TItemJoin& c : Condicoes) linhas << QStringLiteral("    ") + c.TextoSql(true);
}

// ---- tables

void TInfTabela::AdicionaCamposTabela(const QString& tabela, fb::Database& db, fb::Transaction& tr) {
  if (tabela.isEmpty()) throw erro(QStringLiteral("erro classe TInfTabela: nome da tabela vazio em AdicionaCamposTabela"));
  fb::Statement s(db, tr);
  // The statement is only prepared so its column descriptions can be read; nothing is fetched.
  s.prepare(QStringLiteral("select * from ") + NomeSql(tabela));
  for (const fb::Column& c : s.columns()) {
    TCampo campo;
    campo.NomeCampo = c.name;
    // Type and length are kept as the decimal text of their numbers. Columns are appended to any
    // the table already had.
    campo.TipoCampo = QString::number(int(c.type));
    campo.TamanhoCampo = QString::number(c.length);
    Campos << campo;
  }
}

TCampo& TInfTabela::Campo(int i) {
  if (i < 0 || i >= Campos.size())
    throw erro(QStringLiteral("indice campotab (") + InteiroParaTexto(i) + QStringLiteral(")fora do limite"));
  return Campos[i];
}

// ---- the query

void TInfConsulta::LimpaDados() {
  // The select list is not cleared here.
  Where.LimpaDados();
  TextosSelect.clear();
  OrderBy.clear();
  Tabelas.clear();
}

void TInfConsulta::AdicionaTabela(const TInfTabela& t) {
  Tabelas << t;
  // The added copy starts with an empty join, whatever the table passed in carried.
  Tabelas.last().Join.LimpaDados();
}

TInfTabela& TInfConsulta::Tabela(int i) {
  if (i < 0 || i >= Tabelas.size())
    throw erro(QStringLiteral("indice da tabela na consulta (") + InteiroParaTexto(i) + QStringLiteral(")fora dos limites"));
  return Tabelas[i];
}

// Reuses the non-const overload so both share the same range check.
const TInfTabela& TInfConsulta::Tabela(int i) const { return const_cast<TInfConsulta*>(this)->Tabela(i); }

int TInfConsulta::IndiceTabela(const QString& nome) const {
  for (int i = 0; i < Tabelas.size(); ++i)
    if (Tabelas[i].NomeTabela == nome) return i;
  return -1;
}

// The letter follows the position of the first table of that name: index 2 gives "C".
QString TInfConsulta::LetraApelido(const QString& nome) const { return QChar(u'A' + IndiceTabela(nome)); }

QString TInfConsulta::ApelidoTabela(const QString& nome) const {
  for (const TInfTabela& t : Tabelas)
    if (t.NomeTabela == nome) return t.Apelido;
  // A name not among the tables is returned as it is.
  return nome;
}

void TInfConsulta::ListaTabelas(QStringList& linhas, bool limpa) const {
  if (limpa) linhas.clear();
  for (const TInfTabela& t : Tabelas) linhas << t.NomeTabela;
}

void TInfConsulta::ListaTabelasSubordinadas(QStringList& linhas) const {
  // Starts at 1, leaving out the FROM table; appends without clearing.
  for (int i = 1; i < Tabelas.size(); ++i) linhas << Tabelas[i].NomeTabela;
}

void TInfConsulta::ListaCamposTabela(int i, QStringList& linhas) const {
  const TInfTabela& t = Tabela(i);
  // Lines look like "A.NOME", using the table's letter; an invalid index throws through Tabela.
  for (const TCampo& c : t.Campos) linhas << t.Apelido + QLatin1Char('.') + NomeSql(c.NomeCampo);
}

void TInfConsulta::ListaCamposConsulta(QStringList& linhas) const {
  linhas.clear();
  for (int i = 0; i < Tabelas.size(); ++i) ListaCamposTabela(i, linhas);
}

void TInfConsulta::DefineApelidos() {
  // Letters follow the current order, so adding or removing a table shifts the letters of those
  // after it.
  for (int j = 0; j < Tabelas.size(); ++j) Tabelas[j].Apelido = QChar(u'A' + j);
}

void TInfConsulta::exigeJoin(int i) const {
  // Table 0 is the FROM table and takes no join; an index past the end throws through Tabela
  // below.
  if (i <= 0)
    throw erro(QStringLiteral("não pode haver join para a tabela índice ") + InteiroParaTexto(i) +
               QStringLiteral(" da consulta"));
  Tabela(i);
}

bool TInfConsulta::TemJoin(int i) {
  exigeJoin(i);
  return Tabela(i).TemJoin();
}

void TInfConsulta::DefineTipoJoin(int i, int lado, int juncao) {
  exigeJoin(i);
  Tabela(i).DefineTipoJoin(lado, juncao);
}

void TInfConsulta::AdicionaCondicaoJoin(int i, const TItemJoin& item) {
  exigeJoin(i);
  Tabela(i).AdicionaCondicaoJoin(item);
}

void TInfConsulta::SubstituiCondicaoJoin(int i, int k, const TItemJoin& item) {
  exigeJoin(i);
  Tabela(i).Join.SubstituiCondicao(k, item);
}

// Unlike the calls above, this one and ListaJoin check only the range through Tabela, not index 0.
void TInfConsulta::ExcluiCondicaoJoin(int i, int k) { Tabela(i).Join.ExcluiCondicao(k); }

void TInfConsulta::ListaJoin(int i, QStringList& linhas) { Tabela(i).Join.ListaJoin(linhas, Tabela(i).NomeTabela); }

void TInfConsulta::MontaTextoJoins(QStringList& linhas, bool apelidos) {
  for (int i = 1; i < Tabelas.size(); ++i) {
    // The join's table name is taken from the table just before its text is written.
    Tabelas[i].Join.NomeTabela = Tabelas[i].NomeTabela;
    Tabelas[i].Join.MontaTextoJoin(linhas, apelidos ? Tabelas[i].Apelido : QString(), apelidos);
  }
}

QString TInfConsulta::Qualifica(const QString& campo, bool apelidos) const {
  if (apelidos) return campo;
  // Made once and shared by every call.
  static const QRegularExpression letra(QStringLiteral("^([A-Z])\\."));
  const auto m = letra.match(campo);
  if (!m.hasMatch()) return campo;
  const int i = m.captured(1).at(0).unicode() - u'A';
  if (i >= Tabelas.size()) return campo;
  // Example: tables [CLIENTE, PEDIDO] turn "B.NOME" into the quoted form of PEDIDO followed by
  // ".NOME"; a letter past the last table leaves the field unchanged.
  return NomeSql(Tabelas[i].NomeTabela) + campo.mid(1);
}

void TInfConsulta::MontaTextoSql(QStringList& linhas, bool comOrderBy, bool apelidos) {
  // Letters are reassigned first, so the text matches the tables' current positions.
  DefineApelidos();
  linhas.clear();
  if (apelidos) {
    Select.MontaTextoSelect(linhas);
  } else {
    // A copy is rewritten so the stored select list keeps its letters.
    TCamposSelect s = Select;
    for (TItemSelect& i : s.Itens) i.Campo = Qualifica(i.Campo, false);
    s.MontaTextoSelect(linhas);
  }
  QString from = QStringLiteral("FROM ") + NomeSql(NomeTabelaPrincipal());
  // Tabela(0) throws when the query has no tables.
  if (apelidos) from += QLatin1Char(' ') + Tabela(0).Apelido;
  linhas << from;
  MontaTextoJoins(linhas, apelidos);
  // Written here instead of through MontaTextoWhere so that each field passes through Qualifica.
  if (!Where.Condicoes.isEmpty()) {
    linhas << QStringLiteral("WHERE ( ");
    for (int i = 0; i < Where.Condicoes.size(); ++i)
      Where.Condicoes[i].TextoSql(linhas, i == 0, Qualifica(Where.Condicoes[i].Campo, apelidos));
    linhas << QStringLiteral(" ) ");
  }
  if (comOrderBy) MontaTextoOrderBy(linhas, apelidos);
}

void TInfConsulta::ExcluiOrderBy(const QString& campo) {
  // Only the first matching item is removed; with no match nothing changes.
  for (int i = 0; i < OrderBy.size(); ++i)
    if (OrderBy[i].Campo == campo) {
      OrderBy.removeAt(i);
      return;
    }
}

TInfOrderBy& TInfConsulta::ItemOrderBy(int i) {
  if (i < 0 || i >= OrderBy.size()) throw erro(QStringLiteral("item pretendido está além do limite"));
  return OrderBy[i];
}

QString TInfConsulta::TextoOrderBy(int i) const {
  // An invalid index gives an empty string instead of throwing.
  return i < 0 || i >= OrderBy.size() ? QString() : OrderBy[i].Campo;
}

void TInfConsulta::ListaOrderBy(QStringList& linhas, bool limpa) const {
  if (limpa) linhas.clear();
  for (const TInfOrderBy& o : OrderBy) linhas << o.Campo;
}

void TInfConsulta::MontaTextoOrderBy(QStringList& linhas, bool apelidos) const {
  if (OrderBy.isEmpty()) return;
  QStringList itens;
  for (const TInfOrderBy& o : OrderBy) itens << Qualifica(o.Campo, apelidos);
  // All items go on one line, each qualified as in the SELECT: "ORDER BY A.NOME, B.DATA".
  linhas << QStringLiteral("ORDER BY ") + itens.join(QStringLiteral(", "));
}

QString TInfConsulta::TextoOrderByApelidos() const {
  QString t = QStringLiteral("ORDER BY ");
  for (int i = 0; i < OrderBy.size(); ++i) {
    QString c = OrderBy[i].Campo;
    const int ponto = c.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
      const QString parte = c.left(ponto);
      // The part before the first dot is looked up as a table name: "CLIENTE.NOME" with CLIENTE at
      // letter A gives "A.NOME".
      c.replace(parte, ApelidoTabela(parte));
    }
    if (i > 0) t += QStringLiteral(", ");
    t += c;
  }
  return t;
}

void TInfConsulta::MontaTextoSelectTextos(QStringList& linhas) const {
  if (TextosSelect.isEmpty()) return;
  // Like MontaTextoSelect, but it uses the field texts without aliases, separated by ", ".
  linhas << QStringLiteral("SELECT ");
  for (int i = 0; i < TextosSelect.size(); ++i)
    linhas << TextosSelect[i] + (i + 1 < TextosSelect.size() ? QStringLiteral(", ") : QString());
}

void TInfConsulta::ListaTextosSelect(QStringList& linhas, bool qualificados) const {
  for (const QString& t : TextosSelect) {
    const int ponto = t.indexOf(QLatin1Char('.'));
    // When not qualified, the text up to the first dot is dropped: "A.NOME" becomes "NOME".
    // Appends without clearing.
    linhas << (qualificados || ponto < 0 ? t : t.mid(ponto + 1));
  }
}
