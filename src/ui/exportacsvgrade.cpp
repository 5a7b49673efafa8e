#include "ui/exportacsvgrade.h"

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/exporta.h"
#include "core/pastas.h"
#include "ui/grade.h"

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
  ExportaDataSetCsv(arquivo, *ds->dataSet(), false);
}
