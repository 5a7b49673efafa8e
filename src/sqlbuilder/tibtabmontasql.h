#pragma once
// The SQL builder's own connect-or-create: given its connection, transaction and the connection
// values, it connects; when the database file does not exist it creates it with the builder's two
// domains and four tables; on an existing database it creates whichever of them are missing, and
// gives an existing table its missing generator and key procedure.

#include <QString>
#include <QStringList>

#include "fb/database.h"

class TIbTabMontaSql {
 public:
  TIbTabMontaSql();

  void SetaDb(fb::Database* d) { db = d; }
  void SetaTr(fb::Transaction* t) { tr = t; }
  void SetaServidor(const QString& s) { Servidor = s; }
  void SetaUsuario(const QString& s) { Usuario = s; }
  void SetaSenha(const QString& s) { Senha = s; }
  void SetaDiretorio(const QString& s) { Diretorio = s; }
  void SetaArquivo(const QString& s) { Arquivo = s; }

  bool ServidorEhLocal() const;
  QString PegaDiretorio();  // the program folder + "/DADOS" when empty; created when missing
  QString NomeArquivoBancoDeDados() const;
  QString PegaCaminhoArquivo();
  QString PegaDatabaseName();  // the path, after "server:" when the server is not local

  void ExecutaSql(const QString& sql);  // runs and commits retaining
  void ConfirmaTransacao();
  bool ExisteDominio(const QString& nome);
  void CriaDominios();  // the missing ones
  // Creates the table at index ix of TabEsperadas (CREATE TABLE and its key committed together;
  // a failure undoes them), then its generator and key procedure when missing.
  void CriaTabela(int ix);
  bool CriaTabelasFaltantes();
  void CriaTodasTabelas();
  void CriaBancoDeDados();
  // Connects, or creates the database when its file does not exist (on a server: when the server
  // says it does not exist), then creates what is missing. Any other failure reaches the caller.
  void ConectaBancoDeDados();

  fb::Database* db = nullptr;
  fb::Transaction* tr = nullptr;
  QStringList TabEncontradas;
  const QStringList TabEsperadas;
  QString Servidor;
  QString Usuario = QStringLiteral("SYSDBA");
  QString Senha;
  QString Arquivo;
  QString Diretorio;
  bool Criado = false;
};

extern TIbTabMontaSql IbTabMontaSql;

// The column lines of a builder table's CREATE TABLE (index in TabEsperadas).
QStringList ColunasTabelaMontaSql(int ix);
