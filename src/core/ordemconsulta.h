#pragma once
// The sort of a consultation, given by a caller (a clicked grid title, an order text), checked
// against the columns that the consultation itself yields: a name the query does not show is
// refused with a message, never pasted into the statement.

#include <QString>
#include <QStringList>

// ordem: column names separated by commas, each optionally followed by ASC or DESC (letter case
// ignored). colunas: the names of the query's columns, in the order of its select list. Returns
// "ORDER BY " followed by the list, each name written as its position in colunas when porPosicao
// is true (so that a name two joined tables share sorts by the column the grid shows), else as
// the name itself. Throws fb::Error in Portuguese for an unknown name or a malformed text.
QString LinhaOrdemVerificada(const QString& ordem, const QStringList& colunas, bool porPosicao);
