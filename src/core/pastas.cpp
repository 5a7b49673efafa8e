/*
 * Maps each work folder's name to a path under the program's folder, creating the folder on first
 * request through one shared helper.
 */
#include "core/pastas.h"

#include "core/programa.h"

namespace {
// The program's folder followed by the name, created when nothing of that name exists.
QString Pasta(const QString& nome, bool (*existe)(const QString&) = ExisteDiretorio) {
  QString caminho = DiretorioPrograma();
  if (!caminho.endsWith(QLatin1Char('/'))) caminho += QLatin1Char('/');  // the root is "/" already
  caminho += nome;
  // CriaDiretorio enters the folder it makes, so a first call changes the current folder; a later
  // call finds it and leaves the current folder alone.
  if (!existe(caminho)) CriaDiretorio(caminho);
  return caminho;
}
}  // namespace

QString DiretorioTextosCriados() { return Pasta(QStringLiteral("TextosCriados")); }
QString DiretorioImportaECD() { return Pasta(QStringLiteral("DirImportaECD")); }
QString DiretorioImportaECF() { return Pasta(QStringLiteral("DirImportaECF")); }
QString DiretorioImportaRegs() { return Pasta(QStringLiteral("ImportaRegs")); }
QString DiretorioTmp() { return Pasta(QStringLiteral("tmp")); }
QString DiretorioExportaHtml() { return Pasta(QStringLiteral("ExportaHtml")); }
QString DiretorioExportaTxt() { return Pasta(QStringLiteral("ExportaTxt")); }
QString DiretorioExportaExcel() { return Pasta(QStringLiteral("ExportaEXCEL"), ExisteArquivo); }
