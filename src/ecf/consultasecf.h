#pragma once
// The prepared consultations of an ECF import: the balances of C155, E155 and K155 side by side,
// the chart of accounts (J050) with its referential accounts (J051), the balances of K155 and
// K355 with the names of their accounts, one balance register with its own chart, and the periods
// of an import. Every query keeps to the one import it is given (the joins to the charts too), so
// several imports in the database never multiply or mix rows; the import and the period are bound
// values, and a sort must name a column of the consultation.

#include <QString>
#include <QStringList>

class TdmdbMovra;
class DataSource;

// The balance registers that the K155 page shows, each with its chart and its periods.
enum class BalancoEcf { K155 = 1, C155 = 2, E155 = 3 };

// Each returns the open data source of a pooled query. codimporta and codperiodo are decimal
// texts (codperiodo empty: every period); ordem empty gives the consultation's own order, else it
// names columns of the consultation, each optionally followed by ASC or DESC. A failure shows the
// message window with the statement and throws "erro rotina TdmdbMovra::<method>: " + the error.
DataSource* Compara_C155_E155_K155(TdmdbMovra& dm, const QString& codimporta, const QString& ordem);
DataSource* VinculaPlanoReferencialECF(TdmdbMovra& dm, const QString& codimporta, const QString& ordem);
DataSource* CsECF_K155(TdmdbMovra& dm, const QString& codimporta, const QString& codperiodo, const QString& ordem);
DataSource* CsECF_K355(TdmdbMovra& dm, const QString& codimporta, const QString& codperiodo, const QString& ordem);
// qual 1, 2 or 3 (BalancoEcf); any other number fails with "parametro qual tabela não previsto".
DataSource* CsECF_Balanco(TdmdbMovra& dm, const QString& codimporta, int qual, const QString& codperiodo,
                          const QString& ordem);

// The periods of an import, one item each in key order: CODIGO + "|  " + DT_INI + " | " + DT_FIN,
// the dates with their eight digits. The list is replaced only when the query succeeds.
void CsPeriodosEcf_K010(TdmdbMovra& dm, const QString& codimporta, QStringList& lista);  // K030
// The periods of the register that the balance register qual hangs from (K030, C150 or E030).
void CsPeriodosEcf_Balanco(TdmdbMovra& dm, const QString& codimporta, int qual, QStringList& lista);
// The period's key in an item of those lists (the text before the first '|'); empty when none.
QString CodigoDoPeriodo(const QString& item);
