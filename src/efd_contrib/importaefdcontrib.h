#pragma once
// The import of an EFD Contribuições file: the header row, then for every register line its raw
// row (EFD_CTRIB_0132_TEXTO) and the row of its register's table (68 registers), through the one
// import driver; lines of registers without a table of their own go to EFD_CTRIB_YYYY. Also the
// list of imports and the deletion of an import.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/importador.h"

class TdmdbMovra;
class DataSource;

// aoContar and aoAguardar (AndamentoImportacao) tell what the import does while it runs.
class ImportadorEfdContrib : public AndamentoImportacao {
 public:
  explicit ImportadorEfdContrib(TdmdbMovra& dm) : dm_(dm) {}

  // Writes the header row of the file (folder, name, date and time of the import) and returns
  // its key as text. The folder and the name are shown first when mostraArquivo is true.
  QString CriaRegistroImportaEfdContrib(const QString& caminho, bool mostraArquivo = true);
  // Writes the header row, then reads the file and stores its lines. On a refused or short line
  // the rows before it stay, the message window shows the error with the statement, and
  // ErroImportacao is thrown with a message naming the line.
  void Importa(const QString& caminho, bool mostraArquivo = true);


  // As the last import left them: its code (also after a stop), the lines read and the rows
  // written (raw rows, register rows and unforeseen lines; the header row not counted).
  QString CodImpEfd;
  qint64 NumLinhaTxt = 0;
  qint64 RegistrosGravados = 0;
  // After Importa returned: whether the file was read to |9999| with every line stored, and
  // the message the window shows.
  bool Completa = false;
  QString MensagemFinal;

  // The 68 register codes with a table of their own, in dispatch order.
  static const QStringList& Registros();
  // The columns that a line of the register fills, in field order ("REG", "NUM_LINHA_TXT", the
  // parent key of a child register, then the fields); for a register whose layout grew, the
  // columns of its newer form. Empty for a code outside the list.
  static QStringList ColunasDoRegistro(const QString& codigo);
  // The table a register's line goes to ("EFD_CTRIB_C170"); empty for a code outside the list.
  static QString TabelaDoRegistro(const QString& codigo);

 private:
  TdmdbMovra& dm_;
};

// Removes an import as one unit: its rows of every EFD Contribuições table that carries
// COD_IMP_EFD, then its header row. progresso gets, after each table, the tables emptied and
// their total.
void ExcluiImportacaoEfdContrib(TdmdbMovra& dm, int codImporta,
                                const std::function<void(int feitas, int total)>& progresso = {});

// The imports, one row each (CODIGO, SITUACAO (an import whose last line was never stored is
// INCOMPLETA), ARQUIVO_DIR, ARQUIVO_NOME, DATA, HORA, EMPRESA_CNPJ,
// EMPRESA_NOME, then the period of the file's 0000 line), by CODIGO unless an order is given.
DataSource* CadEfdContribImportadas(TdmdbMovra& dm, const QString& ordem);
