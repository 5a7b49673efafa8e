#pragma once
// The EFD ICMS/IPI reports behind the apuração and totals pages: the ICMS apuração registers of
// one import and their summary, the apuração of a group of imports, the monthly totals of the
// notes of model 55 and of one month's notes, the monthly totals of entries and exits of the
// items, and the totals by CFOP. Each query opens on a pooled query of the data module with every
// value bound; the sums are kept exact (no floating point) and written the Brazilian way.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "core/somacoluna.h"
#include "fb/database.h"

class TdmdbMovra;
class DataSource;


// ---- ICMS apuração of one import ----

// The registers of the apuração page, in the order of its tabs.
const QStringList& RegistrosApuracaoIcms();
// Every column of the register's table for the import (codImporta: the header's CODIGO, as
// text), in the database's order unless an order is given. A register outside the list throws.
DataSource* AbreConsultaTabApuracao(TdmdbMovra& dm, const QString& registro, const QString& codImporta,
                                    const QString& ordem);
// The fifteen rows of the "SALDO ICMS" grid (caption, value): the period, then the fourteen
// values of the E110 row at linhaE110 of e110 (zeros when there is none). The period is that of
// the E100 the E110 row belongs to (its COD_E100); without an E110 row, the first E100's.
QList<QStringList> SaldoIcms(fb::Query& e110, int linhaE110, fb::Query& e100);

// ---- ICMS apuração of a group of imports ----

// One row per E110 register of the imports given, beside its own period (E100), the declarant
// (0000) and the import header; columns that would share a name carry the register they come
// from (CODIGO_E100, DT_INI_0000, CODIGO_IMP…). By period (year, month, day) and import unless an
// order is given. An empty list throws.
DataSource* CsApuraIcmsGrupImp(TdmdbMovra& dm, const QList<int>& importacoes, const QString& ordem);
// The import codes of a list such as the grids' selection gives it ("3, 5, 7"); a text that is not
// a whole number throws fb::Error naming it.
QList<int> CodigosDeImportacao(const QStringList& textos);

// ---- Monthly totals of the notes of model 55 ----

// Per year and month of DT_E_S, of every import: QTE and fifteen sums of the notes of model 55.
DataSource* EFD_ICMS_CsTotaisNotas(TdmdbMovra& dm, const QString& ordem);
// The notes of model 55 of one year and month (the texts of a row of the months query; empty
// texts for the notes without a date) with their participant of the same import.
DataSource* EFD_ICMS_CsDetalhesNotas(TdmdbMovra& dm, const QString& ano, const QString& mes, const QString& ordem);
// The value columns of a note that the month's totals add up, in the order of their labels.
const QStringList& ColunasValoresNota();

// Sums of some columns of a data set over its rows (all rows, or those a filter keeps).
struct TotaisColunas {
  QStringList nomes;
  QList<ValorExato> somas;
  qint64 linhas = 0;
};
TotaisColunas SomaColunas(fb::Query& dados, const QStringList& colunas,
                          const std::function<bool(fb::Query&, int linha)>& filtro = {});
// The names of the data set's columns from the first'th on.
QStringList ColunasAPartirDe(const fb::Query& dados, int primeira);

// The sixteen texts of the labels over the months grid: "QTE: 120", then "TOT_DOC: 1.234,56"…
QStringList TextosTotaisNotas(fb::Query& meses);
// The sixteen texts of the labels over one month's notes: "QTE          : 3", "VL_DOC       : …"…
QStringList TextosDetalhesNotas(fb::Query& notas);

// ---- Monthly totals of entries and exits ----

// Per year and month of the note's DT_E_S and side ("ENT" for a CFOP that starts with 1, 2 or 3,
// "SAI" for 5, 6 or 7), the sums of the items (C170) of every import. The SQL text is written to
// EFD_ICMS_TotaisMensais_2.txt in the text exports' folder.
DataSource* EFD_ICMS_TotaisMensais_2(TdmdbMovra& dm, const QString& ordem);
// The totals grid: row 0 the names of columns 4 to 18 (after an empty corner), then "ENTRADAS",
// "SAIDAS" and "DIFERENÇA" with their sums.
QList<QStringList> GradeTotaisMensais(fb::Query& totais);

// ---- Totals by CFOP ----

// Per CFOP of the notes' analytic lines (C190) of every import: TOT_VL_ITEM (the operations'
// value) and the other sums of the line. By CFOP unless an order is given.
DataSource* EFD_ICMS_TotaisPorCfop(TdmdbMovra& dm, const QString& ordem);
// The rows of the two side grids and the sums of TOT_VL_ITEM of each side: a CFOP whose text
// starts with 1, 2 or 3 is an entry, any other an exit. Each side lists its CFOPs in contiguous
// rows, one row per sum of the CFOP (CFOP, column name, value).
struct TotaisPorCfop {
  QList<QStringList> entradas, saidas;
  ValorExato somaEntradas, somaSaidas;
};
TotaisPorCfop SeparaTotaisPorCfop(fb::Query& dados);
