#pragma once
// The consultations of the DMA module: the list of imported files, the test for a file name
// imported before, the monthly ICMS balances, the monthly entries against exits, and the rows of
// one import in each register table. Each list returns the open data source of a pooled query,
// which the caller gives back; ordem empty gives the consultation's own order, else it names
// columns of the consultation, each optionally followed by ASC or DESC. A failure shows the
// message window with the statement and throws the routine's prefix followed by the error.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/importacoes.h"
#include "core/somacoluna.h"

class TdmdbMovra;
class DataSource;

// Every DMA_111_IMPORTA row with the data of its type-01 records (one row per type-01 record, one
// with the record's columns empty when the import has none), and its SITUACAO. The state
// registration stands twice, the second time as INSCRICAOESTAD_1.
DataSource* DmaCadImportacao(TdmdbMovra& dm, const QString& ordem);
// The import of a file of this name (without folder, compared exactly; the latest when there
// are several), and whether it is incomplete: a header row whose import never reached its
// commit (the program was ended during it), which holds no row, since an import is one
// transaction.
ImportacaoAnterior ImportacaoDmaAnterior(TdmdbMovra& dm, const QString& nomeArquivo);
// Its CODIGO, 0 when there is none.
int DMA_CsComparEntSaiDet(TdmdbMovra& dm, const QString& nomeArquivo);
// Removes the header row of an incomplete import (and whatever carries its code); run by an
// import, under the database's import lock.
void RemoveImportacaoIncompletaDma(TdmdbMovra& dm, const ImportacaoAnterior& anterior);
// The refusal of a file of the name nomeArquivo when the import anterior of that name is complete
// ("arquivo já importado (NOME), Vide registro codigo N"); empty otherwise.
QString RecusaDmaJaImportada(const ImportacaoAnterior& anterior, const QString& nomeArquivo);

// Every type-14 record beside the type-15 records of the same import, registration, year and
// month (their columns empty when there is none); by registration, year and month.
DataSource* DMACsSaldosApura(TdmdbMovra& dm, const QString& ordem);
// Per import, year and month: the sums of the type-10 records (entries, TOT_..._E) and of the
// type-11 records (exits, TOT_..._S), each table read once: a month with entries only or exits
// only is listed with the other side empty (NULL). TIPOREG is "10" where the month has entries,
// else "11". By import, year and month.
DataSource* DMA_CsComparEntSai(TdmdbMovra& dm, const QString& ordem);
// The same consultation, for the callers of other modules.
DataSource* DMA_CsComparEntSai_2(TdmdbMovra& dm, const QString& ordem);

// The rows of one import in the table of a record type (tipo "00", "01", "08" ... "99"), in key
// order. codigo is the import's code as decimal text.
DataSource* CadDmaReg(TdmdbMovra& dm, const QString& tipo, const QString& codigo);

// The columns of the balances that the page totals, in the order of its totals.
const QStringList& ColunasTotaisSaldosDma();
// The columns of the comparison that the page totals: the four entry sums, then the four exits.
const QStringList& ColunasTotaisComparacaoDma();
// The exact totals of the columns over every row of a data set, in the order given (a NULL adds
// nothing).
std::vector<ValorExato> SomasDasColunas(fb::Query& dados, const QStringList& colunas);
