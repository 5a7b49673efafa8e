#pragma once
// What the imported-files pages of every module share: the list of a module's imports, the list
// of the registers of its layout catalogue, the newest import, and the deletion of an import.

#include <QString>
#include <QStringList>
#include <functional>

class TdmdbMovra;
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
// failure rolls all of it back and throws.
void ExcluiImportacao(TdmdbMovra& dm, const QStringList& tabelas, const QString& colunaImportacao,
                      const QString& cabecalho, int codImporta, const std::function<void()>& aCadaTabela = {});
