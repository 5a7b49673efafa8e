#pragma once
// How a grid shows a value of a query, as a Brazilian accountant reads it: amounts with their
// scale, a decimal comma and thousands dots, right-aligned; integers (keys, codes, counts)
// right-aligned without separators; dates that the tables keep as DDMMYYYY integers with their
// eight digits; DATE columns as dd/MM/yyyy. Exports keep fb::displayText: this is the screen only.

#include <QString>
#include <QVariant>

#include "fb/database.h"

// True for an integer column that holds a date of the files as DDMMYYYY: the tables name them
// DATA, DT_..., DAT_... and VIG_... (DT_INI, DT_FIN, DT_LCTO, DAT_ABERT, VIG_INI...).
bool ColunaDataInteira(const fb::Column& coluna);
// The text of a grid cell; a null gives an empty text.
QString TextoGrade(const QVariant& valor, const fb::Column& coluna);
// The alignment of a grid column (numbers and integer dates to the right).
Qt::Alignment AlinhamentoGrade(const fb::Column& coluna);
