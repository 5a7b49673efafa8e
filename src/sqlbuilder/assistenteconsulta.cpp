/*
 * Turns the wizard's choices into changes on a TInfConsulta. The chosen tables rebuild the query,
 * reading each table's columns from the database. A join condition is built from the editors'
 * values and added to one table's join. The chosen-field and order lines rebuild the select list,
 * its field texts and the ORDER BY.
 */
#include "sqlbuilder/assistenteconsulta.h"

#include "fb/database.h"

void MontaTabelasConsulta(TInfConsulta& consulta, const QStringList& tabelas, fb::Database& db, fb::Transaction& tr) {
  TInfConsulta nova;
  // Only the select list is carried over; everything else is as in a newly made query.
  nova.Select = consulta.Select;
  for (const QString& nome : tabelas) {
    TInfTabela t;
    t.NomeTabela = nome;
    t.AdicionaCamposTabela(nome, db, tr);
    nova.AdicionaTabela(t);
  }
  nova.DefineApelidos();
  consulta = nova;  // a failure above leaves the query as it was
}

TItemJoin CondicaoJoin(const TInfConsulta& consulta, const QString& tabela1, const QString& campo1, const QString& operador,
                       const QString& tabela2, const QString& campo2, bool opAnd, int lado, int juncao) {
  TItemJoin j;
  j.NomeTab1 = tabela1;
  j.NomeCpo1 = campo1;
  j.OpCompara = operador;
  if (!EhTesteNulo(operador)) {
    j.NomeTab2 = tabela2;
    j.NomeCpo2 = campo2;
  }
  j.OpAnd = opAnd;
  j.TipoLado = lado;
  j.TipoJuncao = juncao;
  j.Apelido1 = consulta.LetraApelido(j.NomeTab1);
  // A null test left NomeTab2 empty above, so no second letter is looked up for it.
  j.Apelido2 = j.NomeTab2.isEmpty() ? QString() : consulta.LetraApelido(j.NomeTab2);
  j.Preenchido = true;
  return j;
}

void AdicionaJoin(TInfConsulta& consulta, int i, const TItemJoin& item, int lado, int juncao) {
  // Only the first condition sets the join's side and kind; the lado and juncao of later calls are
  // ignored once a join exists.
  if (!consulta.TemJoin(i)) consulta.DefineTipoJoin(i, lado, juncao);
  consulta.AdicionaCondicaoJoin(i, item);
}

QString ApelidoCampoSelecionado(const QString& linha) {
  const int ponto = linha.indexOf(QLatin1Char('.'));
  // Example: "A.CAMPO=ALIAS" leaves "CAMPO=ALIAS" here and "ALIAS" below; an "=" before the first
  // dot is not counted.
  const QString depois = ponto < 0 ? linha : linha.mid(ponto + 1);
  const int igual = depois.indexOf(QLatin1Char('='));
  return igual < 0 ? QString() : depois.mid(igual + 1);
}

QString CampoSelecionado(const QString& linha) {
  const int ponto = linha.indexOf(QLatin1Char('.'));
  // The search starts at the dot, so "A.CAMPO=ALIAS" yields "A.CAMPO"; a line with no "=" is
  // returned whole.
  const int igual = linha.indexOf(QLatin1Char('='), ponto < 0 ? 0 : ponto);
  return igual < 0 ? linha : linha.left(igual);
}

void MontaSelectConsulta(TInfConsulta& consulta, const QStringList& campos, const QStringList& ordem) {
  consulta.LimpaOrderBy();
  for (const QString& o : ordem) consulta.AdicionaOrderBy(o);
  consulta.Select.LimpaDados();
  consulta.TextosSelect.clear();
  for (const QString& l : campos) {
    TItemSelect item;
    item.Apelido = ApelidoCampoSelecionado(l);
    item.Campo = CampoSelecionado(l);
    consulta.Select.Adiciona(item);
    consulta.TextosSelect << item.Campo;
  }
}
