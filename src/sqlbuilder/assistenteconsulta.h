#pragma once
// What the query wizard does to the query model at each step, without its window: the tables
// chosen on the first page become the query's tables (with their columns and fresh joins), a join
// condition is read from the editors' choices, and the chosen fields and order items become the
// select list and the ORDER BY.

#include <QString>
#include <QStringList>

#include "sqlbuilder/classesql.h"

namespace fb {
class Database;
class Transaction;
}  // namespace fb

// The chosen tables, in order (a name may stand twice): the query starts over with them. The
// select list is kept until the fields page rebuilds it.
void MontaTabelasConsulta(TInfConsulta& consulta, const QStringList& tabelas, fb::Database& db, fb::Transaction& tr);

// One ON condition from the editors: the null tests take no second operand; each table named is
// given the letter of the query's first table of that name.
TItemJoin CondicaoJoin(const TInfConsulta& consulta, const QString& tabela1, const QString& campo1, const QString& operador,
                       const QString& tabela2, const QString& campo2, bool opAnd, int lado, int juncao);
// Adds a condition to table i (1 …); the table's first condition fixes its join words.
void AdicionaJoin(TInfConsulta& consulta, int i, const TItemJoin& item, int lado, int juncao);

// The alias of a chosen-field line "A.CAMPO=ALIAS" (after the first "=" that follows the first
// "."); empty without one.
QString ApelidoCampoSelecionado(const QString& linha);
// The field of such a line (the line without "=" and the alias).
QString CampoSelecionado(const QString& linha);
// The select list from the chosen-field lines, the ORDER BY from the order lines, and the field
// texts the PHP page generator reads (the select list's fields, in order).
void MontaSelectConsulta(TInfConsulta& consulta, const QStringList& campos, const QStringList& ordem);
