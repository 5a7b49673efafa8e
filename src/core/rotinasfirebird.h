#pragma once
// Keys (generators and their selectable procedures), system-catalogue tests, batch execution
// and table drops. Every routine works on the given transaction and its connection.

#include <QString>
#include <QStringList>

#include "fb/database.h"

// Names of a table's key objects: GEN_<T> and PROC_GEN_<T>.
QString NomeGenerator(const QString& tabela);
QString NomeProcedure(const QString& nome);
QString NomeProcedureGenerator(const QString& tabela);

// An SQL name the program builds statements with: letters, digits, '_' and '$' only.
bool NomeSqlValido(const QString& nome);
// Throws fb::Error naming the text when it is not a valid SQL name.
void ValidaNomeSql(const QString& nome);

// Creates the generator (at 0) and the key procedure of a table, committing after each step.
// A generator or procedure left from an earlier table of that name is reused, the generator reset.
bool CriaGenerator_Procedure2(fb::Transaction& tr, const QString& tabela);
bool CriaGeneratorTabela(fb::Transaction& tr, const QString& generator);
bool CriaProcedureGenerator(fb::Transaction& tr, const QString& generator);
// The statement text of a key procedure, as it is sent.
QString TextoProcedureGenerator(const QString& generator);
// Next key of a table through its procedure; throws when the procedure is missing.
int ExecutaProcGenerator(fb::Transaction& tr, const QString& tabela);
// Sets the generator of a table; the next key is valor + 1. Commits retaining.
int AjustaGenerator(fb::Transaction& tr, const QString& tabela, int valor);
// Where the generator of a table stands (the last key drawn); does not move it.
qint64 ValorGenerator(fb::Transaction& tr, const QString& tabela);
// After rows were written with keys of their own (a load of a file's keys): raises the table's
// generator to its highest CODIGO when it stands below it, so the next key drawn is free; never
// lowers it. Returns where the generator stands.
int AlcancaMaiorCodigo(fb::Transaction& tr, const QString& tabela);

bool ExisteTabela(fb::Transaction& tr, const QString& tabela);
bool ExisteGenerator(fb::Transaction& tr, const QString& generator);
bool ExisteProcedure(fb::Transaction& tr, const QString& procedure);
bool ExisteCampo(fb::Transaction& tr, const QString& tabela, const QString& campo);
bool ExisteIndice(fb::Transaction& tr, const QString& indice);

// A run of a batch: each line that is not blank is one statement, run in order until the first
// one that fails. Lines are numbered from 1.
struct ResultadoLote {
  QList<int> executadas;  // the lines that ran
  int falhou = 0;         // the failing line; 0 when none failed
  QString erro;           // its failure
  int total = 0;          // the lines of the batch, blank ones included
};
ResultadoLote ExecutaLinhasLote(const QStringList& linhas, const std::function<void(const QString&)>& executa);
// What a stopped batch left, for its message: "linha 1 gravada; a linha 2 falhou; as seguintes
// não foram executadas".
QString SituacaoLote(const ResultadoLote& r);

// Runs each line as one statement, stopping at the first failure, and commits (retaining) the
// lines that ran, so that its message ("comando executado com sucesso", or the failure with the
// lines stored and those not run) is what the database holds. A blank line is no statement.
void ExecutaComandoEmLote(fb::Transaction& tr, const QStringList& linhas);
// Drops the key procedure, the generator and the table, each when present; commits nothing.
void ExcluirTabelaPadrao2(fb::Transaction& tr, const QString& tabela);

bool ServidorLocal(const QString& nome);
QString EnderecoLocal();

// Runs one statement (with bound values) on the transaction.
void ExecutaComando(fb::Transaction& tr, const QString& sql, const QVariantList& valores = {});
