#include "ui/exportacsvgrade.h"

#include <QTableView>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/exporta.h"
#include "core/pastas.h"
#include "ui/grade.h"
#include "ui/trabalholongo.h"

void ExportaCsvDaGrade(QTableView* grade, const QString& nome) {
  DataSource* ds = DataSourceDaGrade(grade);
  if (!ds) {
    dialogos().mostraMensagem(
        QStringLiteral("Não há consulta aberta nesta grade para exportar: abra a consulta de novo."));
    return;
  }
  const QString arquivo =
      dialogos().arquivoParaSalvar(QStringLiteral("Exporta CSV"), DiretorioExportaExcel() + QLatin1Char('/') + nome,
                                   QStringLiteral("Planilhas (*.csv);;Todos os arquivos (*)"));
  if (arquivo.isEmpty()) return;
  // A grid of many thousand rows takes seconds: the wait cursor shows, and the window (where the
  // save dialog stood) keeps painting.
  TrabalhoLongo trabalho(grade);
  ExportaDataSetCsv(arquivo, *ds->dataSet(), false, [&trabalho] { trabalho.Anda(); });
}
