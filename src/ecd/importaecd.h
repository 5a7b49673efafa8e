#pragma once
// The import of an ECD file: the header row, then one row per line of the 19 stored registers,
// through the importers' row path. Also the deletion of an import and the consultation queries.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/importador.h"

class TdmdbMovra;
class DataSource;

// aoContar and aoAguardar (AndamentoImportacao) tell what the import does while it runs.
class ImportadorEcd : public AndamentoImportacao {
 public:
  explicit ImportadorEcd(TdmdbMovra& dm) : dm_(dm) {}

  // Writes the header row of the file and returns its key as text. The folder (with its final
  // '/') and the name are shown first when mostraArquivo is true.
  QString CriaRegistroImportaECD(const QString& caminho, bool mostraArquivo = true);
  // Reads the file and stores its lines. On a refused or short line the rows before it stay, the
  // message window shows the error with the statement, and fb::Error is thrown.
  void Importa(const QString& caminho, bool mostraArquivo = true);


  QString CodImporta;
  qint64 cc_linha = 0;
  // How the last import ended, once Importa returned: complete (read to its |9999| line with every
  // line stored), and the message the window shows (the end remarks included).
  bool Completa = false;
  QString MensagemFinal;
  int cc_cta_analitica = 0;

  // The stored register codes, in dispatch order.
  static const QStringList& Registros();

 private:
  TdmdbMovra& dm_;
};

// Removes an import: its rows of the 19 register tables, then its header row; aCadaTabela, when
// given, is called after each table (the window repaints there).
void ExcluiImportacaoEcd(TdmdbMovra& dm, int codImporta, const std::function<void()>& aCadaTabela = {});

// Query methods of the consultation.
DataSource* TabEcdImportados(TdmdbMovra& dm, const QString& ordem);
DataSource* CsLayOutsEcd(TdmdbMovra& dm, const QString& ordem);
