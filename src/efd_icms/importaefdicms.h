#pragma once
// The import of an EFD ICMS/IPI file: the header row, then for every register line its raw row
// (EFD_ICMS_XTEXTO) and the row of its register's table, through the one import driver; lines of
// registers without a table of their own go to EFD_ICMS_XNAODEFIN. Also the test for a file
// imported before, the list of imports and the deletion of an import.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/importador.h"

class TdmdbMovra;
class DataSource;

// aoContar and aoAguardar (AndamentoImportacao) tell what the import does while it runs.
class ImportadorEfdIcms : public AndamentoImportacao {
 public:
  explicit ImportadorEfdIcms(TdmdbMovra& dm) : dm_(dm) {}

  // Writes the header row of the file (folder, name, date and time of the import) and returns
  // its key as text. The folder and the name are shown first when mostraArquivo is true.
  QString CriaRegistroImportaEfdIcms(const QString& caminho, bool mostraArquivo = true);
  // Reads the file and stores its lines. On a refused or short line the rows before it stay, the
  // message window shows the error with the statement, and ErroImportacao is thrown with a
  // message that names the line and says that the partial import must be deleted first.
  void Importa(const QString& caminho, bool mostraArquivo = true);


  // As the last import left them: its code, the lines read, and the keys of the last note
  // (C100) and of the last ICMS and ICMS-ST periods (E100, E200), empty or 0 where it had none.
  QString CodImporta;
  qint64 cc_linha = 0;
  // How the last import ended, once Importa returned: complete (read to its |9999| line with every
  // line stored), and the message the window shows (the end remarks included).
  bool Completa = false;
  QString MensagemFinal;
  QString CodNota;
  int CodE100 = 0;
  int CodE200 = 0;
  // Rows written by the last import (raw rows and register rows, the header row not counted).
  qint64 RegistrosGravados = 0;

  // The 237 register codes with a table of their own, in dispatch order.
  static const QStringList& Registros();
  // The columns that a line of the register fills, in the order of its table ("REG",
  // "NUM_LINHA_TXT", "CODNOTA", then the fields); empty for a code outside the list.
  static QStringList ColunasDoRegistro(const QString& codigo);

 private:
  TdmdbMovra& dm_;
};

// True when an import of a file with this name (without folder) exists, compared exactly: a
// file of that name is not imported again, from any folder, until that import is deleted.
bool EFD_ICMS_ArqJaImportado(TdmdbMovra& dm, const QString& nomeArquivo);
// The earlier import of a file of this name, and whether it is incomplete.
struct ImportacaoAnterior;
ImportacaoAnterior EFD_ICMS_ImportacaoAnterior(TdmdbMovra& dm, const QString& nomeArquivo);
// The refusal of a file of this name imported before ("arquivo EFD-ICMS X já importado", and what
// to do when that import is incomplete); empty when there is none.
QString EFD_ICMS_RecusaJaImportado(TdmdbMovra& dm, const QString& nomeArquivo);

// Removes an import as one unit: its rows of every table whose name begins EFD_ICMS (register
// tables, raw and unforeseen lines), then its header row. progresso gets, after each table, the
// tables emptied and their total.
void ExcluiImportacaoEfdIcms(TdmdbMovra& dm, int codImporta,
                             const std::function<void(int feitas, int total)>& progresso = {});

// The imports, each with the period, entity and version of its 0000 line (empty where it has
// none); by year and month unless an order is given.
DataSource* EFD_ICMS_CsImportacoes(TdmdbMovra& dm, const QString& ordem);
