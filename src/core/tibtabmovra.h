#pragma once
// The schema engine: connects to the database or creates it, and creates every expected table
// that is missing, with its primary key, generator, key procedure and indexes.

#include <QString>
#include <QStringList>

#include "fb/database.h"

class TIbTabMovra {
 public:
  TIbTabMovra();
  TIbTabMovra(const TIbTabMovra&) = delete;
  TIbTabMovra& operator=(const TIbTabMovra&) = delete;

  void SetaDb(fb::Database* d) { db = d; }
  void SetaTr(fb::Transaction* t) { tr = t; }
  void SetaServidor(const QString& s) { servidor = s; }
  void SetaUsuario(const QString& s) { usuario = s; }
  void SetaSenha(const QString& s) { senha = s; }
  void SetaDiretorio(const QString& s) { diretorio = s; }
  void SetaArquivo(const QString& s) { arquivo = s; }

  static bool ServidorEhLocal(const QString& s);
  QString PegaDiretorio();  // creates the folder when missing
  QString PegaArquivo();
  QString PegaCaminhoArquivo();
  QString PegaDatabaseName();  // the connection string

  void ExecutaSql(const QString& sql);  // runs and commits retaining
  bool ExisteDominio(const QString& nome);
  void CriaDominios();       // the missing ones
  void CriaDominiosNovos();  // both, on a new database

  // Connects, or creates the database when its file does not exist; then creates what is
  // missing. Any other failure to connect reaches the caller with the server's text.
  void ConectaOuCriaBanco();
  void CriaBanco();
  void CriaTabelasFaltantes();
  void CriaTodasTabelas();
  // Creates the expected table at position ix (its definition must be registered).
  void CriaTabela(int ix);
  // Gives every expected table that exists its generator, key procedure and indexes when missing.
  void CompletaTabelasExistentes();

  fb::Database* db = nullptr;
  fb::Transaction* tr = nullptr;
  QStringList TabEncontradas;
  QStringList TabEsperadas;
  QString servidor;
  QString usuario = QStringLiteral("SYSDBA");
  QString senha;
  QString arquivo;
  QString diretorio;
  // DDL statements sent since the counter was last reset (the tests read it).
  int ComandosDdl = 0;
  // Commits made by table creation since the counter was last reset.
  int Commits = 0;

 private:
  void ddl(const QString& sql);
  void criaIndice(const QString& tabela, const QString& nome, const QString& colunas);
};

extern TIbTabMovra IbTabMovra;
