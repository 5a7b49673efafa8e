#pragma once
// The import of an ECF file: the header row, then one row per line of the 176 stored registers
// through the import driver, with the period keys, the analytic-account numbers and the layout
// "004" forms of the register list. Also the imported-files queries and the deletion of an import.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/importador.h"

class TdmdbMovra;
class DataSource;

// aoContar and aoAguardar (AndamentoImportacao) tell what the import does while it runs.
class ImportadorEcf : public AndamentoImportacao {
 public:
  explicit ImportadorEcf(TdmdbMovra& dm) : dm_(dm) {}

  // Writes the header row of the file (folder, name, today's date and time) and returns its key
  // as text. The folder (with its final '/') and the name are shown first when mostraArquivo.
  QString CriaRegistroImportaECD(const QString& caminho, bool mostraArquivo = true);
  // Reads the file and stores its lines under a new header row. On a refused or short line the
  // rows before it stay, the message window shows the error with the statement, and fb::Error
  // (ErroImportacao) is thrown naming the line. A file that cannot be read leaves no header row.
  void Importa(const QString& caminho, bool mostraArquivo = true);


  // What the import leaves (also after a failure, up to the failing line).
  QString CodImporta;
  qint64 cc_linha = 0;
  // How the last import ended, once Importa returned: complete (read to its |9999| line with every
  // line stored), and the message the window shows (the end remarks included).
  bool Completa = false;
  QString MensagemFinal;
  QString CodVerArquivo;
  QString CodPeriodoC150, CodPeriodoE030, CodPeriodoK030, CodPeriodoL030, CodPeriodoM030, CodPeriodoN030;
  int IxCtaAnaliticaC050 = 0;
  int IxCtaAnaliticaJ050 = 0;

  // The register codes stored, in the order they are tested.
  static const QStringList& Registros();
  // Every ECF register table (179: the stored ones and W100, X357 and 9999), in block order.
  static const QStringList& Tabelas();

 private:
  TdmdbMovra& dm_;
};

// Removes an import as one unit: its rows of the 179 register tables, then its header row;
// aCadaTabela, when given, is called after each table (the window repaints there).
void ExcluiImportacaoEcf(TdmdbMovra& dm, int codImporta, const std::function<void()>& aCadaTabela = {});

// Query methods of the imported-files pages.
DataSource* TabECFImportados(TdmdbMovra& dm, const QString& ordem);
QString UltimoCodImportaECF(TdmdbMovra& dm);  // the newest import's code; empty when none
DataSource* CsLayOutsEcf(TdmdbMovra& dm, const QString& ordem);
