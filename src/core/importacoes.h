#pragma once
// What the imported-files pages of every module share: the list of a module's imports, the list
// of the registers of its layout catalogue, the newest import, and the deletion of an import.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "fb/error.h"

class TdmdbMovra;

// An import refused before anything of it was written (the file was imported before, or another
// program is importing it now), or a deletion refused: the message says why and what the user can
// do, and was not shown. A window shows it as a message, not as an error.
class ImportacaoRecusada : public fb::Error {
 public:
  using fb::Error::Error;
};
class DataSource;

// Every row of the import header table, ordered by CODIGO or by ordem (a checked column list).
// A failure shows the message window with the query and throws rotina + ": " + the error.
DataSource* ListaImportacoes(TdmdbMovra& dm, const QString& rotina, const QString& tabela, const QString& ordem);
// The greatest CODIGO of the import header table as text; empty when it has no row.
QString UltimoCodigoImportacao(TdmdbMovra& dm, const QString& rotina, const QString& tabela);
// The registers of a layout catalogue with their block and version: CODIGO, VERSAO, BLOCO, TABELA,
// TEXTO_REG, CODBLOCO, NOME, the version's CODIGO, INICIO_VIGENCIA, FIM_VIGENCIA.
DataSource* ListaRegistrosCatalogo(TdmdbMovra& dm, const QString& rotina, const QString& versoes,
                                   const QString& blocos, const QString& registros, const QString& ordem);
// Removes an import as one unit: its rows of every table given (by colunaImportacao), then its
// header row; aCadaTabela, when given, is called after each table (a window repaints there). A
// failure rolls all of it back and throws. An import that a running program is writing now is not
// deleted (ImportacaoRecusada says so); while the deletion runs, no import starts in the database.
void ExcluiImportacao(TdmdbMovra& dm, const QStringList& tabelas, const QString& colunaImportacao,
                      const QString& cabecalho, int codImporta, const std::function<void()>& aCadaTabela = {});
// The same, for an import that runs it while it holds the database's import lock itself (the
// removal of what an earlier import left).
void ExcluiImportacaoSobATrava(TdmdbMovra& dm, const QStringList& tabelas, const QString& colunaImportacao,
                               const QString& cabecalho, int codImporta, const std::function<void()>& aCadaTabela = {});

// The earlier import of a file, as the duplicate-name refusal sees it.
struct ImportacaoAnterior {
  QVariant codigo;  // null when there is none
  bool incompleta = false;
  // For an incomplete import: whether a running program is writing it now (emCurso, with what
  // that program does as a message says it), or none is (parada: the program that wrote it
  // stopped, or the file ended before its |9999|; which of the two is not known). On a database on
  // a server it cannot be known.
  enum class Gravacao { Desconhecida, Parada, EmCurso };
  Gravacao gravacao = Gravacao::Desconhecida;
  QString gravadaPor;
  bool existe() const { return !codigo.isNull(); }
};
// The earlier import of a file of this name (compared exactly, without folder) in a header table
// whose file-name column is colunaNome; the most recent when there are several.
ImportacaoAnterior ProcuraImportacao(TdmdbMovra& dm, const QString& rotina, const QString& tabela,
                                     const QString& colunaNome, const QString& nomeArquivo);
// Added to a "já importado" refusal: empty for a complete import; for an incomplete one, a
// sentence saying so: that a running program is writing it now and the user waits for it, or that
// no program writes it now and it must be deleted before the file is imported again.
QString AvisoImportacaoIncompleta(const ImportacaoAnterior& anterior);
// The note that closes the message of an import stopped after some of its lines were stored: the
// partial import stays, and what the user does next depends on whether the module refuses a file
// already imported (it must then be deleted first) or imports it again beside the partial one.
QString NotaImportacaoParcial(const QString& codigo, bool recusaRepetido, const QString& nomeArquivo);

// The column every imports list shows, SITUACAO: "INCOMPLETA" for an import whose last line was
// never committed (its header's CONTROLE is 0), "COMPLETA" otherwise. alias is the header
// table's alias in the query.
QString ColunaSituacao(const QString& alias);
// The same, where the import that a running program is writing now into the header table
// cabecalho shows as "IMPORTANDO".
QString ColunaSituacao(const TdmdbMovra& dm, const QString& alias, const QString& cabecalho);
