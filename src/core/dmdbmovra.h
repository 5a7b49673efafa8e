#pragma once
// The data module: the program's one connection and transaction, the command routine that
// commits each command, the pool of 30 queries lent to grids, next keys, and the opening and
// closing of the database.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>

#include "fb/database.h"

// The connection settings that the main window fills before every opening.
class TVarMovra {
 public:
  void LimpaDados();
  bool EstaPreenchida();  // the five texts are filled; also stored in Pronta

  bool Pronta = false;
  QString Diretorio;
  QString Arquivo;
  QString Servidor;
  QString Usuario;
  QString Senha;
};

extern TVarMovra VarMovra;

// What a grid is bound to: the handle of one pooled query.
class DataSource : public QObject {
  Q_OBJECT
 public:
  explicit DataSource(fb::Query* q, QObject* parent = nullptr) : QObject(parent), query_(q) {}
  fb::Query* dataSet() const { return query_; }

 private:
  fb::Query* query_;
};

// A plain class (not a QObject, whose static tr() would hide the transaction member).
class TdmdbMovra {
 public:
  TdmdbMovra();
  ~TdmdbMovra();
  TdmdbMovra(const TdmdbMovra&) = delete;
  TdmdbMovra& operator=(const TdmdbMovra&) = delete;

  // Opening and closing.
  bool AbreBancoDeDados();
  void FechaBancoDeDados();
  void AdaptaBancoDeDados();
  void ConfirmaTransacao();

  // Connection values (server, user and password come from the configuration file's section
  // CONEXAO, overridden by ISC_USER / ISC_PASSWORD).
  QString PegaServidor() const;
  QString PegaDiretorioDados() const;
  QString PegaArquivoDb() const;
  QString PegaCaminhoDb() const;
  QString PegaUsuario() const;
  QString PegaSenha() const;
  // Fills VarMovra as "Abre Banco de Dados" does.
  void PreencheVarMovra() const;

  void PegaNomesTabelas(QStringList& lista);
  void PegaNomesTabelasSistema(QStringList& lista, bool incluiSistema);
  void PegaTabelasEfdIcms(QStringList& lista);

  // Commands, each committed at once (commit retaining). The text form runs the text as it is;
  // the bound form takes the values as parameters of its '?' markers.
  void EnviaComandoDb(const QString& cmd);
  void EnviaComandoDb(const QStringList& lista);
  void EnviaComandoDb(const QString& cmd, const QVariantList& valores);

  // The pool.
  DataSource* PegaQueryGenericoVazio();
  void FechaQueryGenerico(DataSource* ds);
  void FechaQueryGenerico(fb::Query* q);
  // Who holds a borrowed query, as the user knows it (a window's name): the message of a pool
  // without a free query names the holders. A query that is not the pool's is left alone; a new
  // borrow starts without a holder.
  void DefineTitular(const DataSource* ds, const QString& titular);
  // What a query method throws when every query of the pool is borrowed: the windows that hold
  // them and what the user can do.
  QString MensagemSemConsultaLivre() const;
  // The steps every query method runs: borrow a free query, write its lines, open it (values
  // bound to its '?' markers), or show the message window and throw prefixo + the error.
  DataSource* AbreConsultaPadrao(const QString& prefixo, const QStringList& linhas, const QVariantList& valores = {});
  // A routine's message for a failure: prefixo and the error's text; for a failure that is not the
  // statement's own (a signal, a full disk, a connection shut down or lost: see CausaDaFalha),
  // prefixo, then on lines of their own what happened and the engine's text.
  QString MensagemDeFalha(const QString& prefixo, const std::exception& e) const;
  // A lookup of one value (the first column of the first row; null when there is none).
  QVariant ConsultaValor(const QString& prefixo, const QStringList& linhas, const QVariantList& valores = {});

  DataSource* ExibeTabela(const QString& codimp, const QString& tabela, const QString& ordem);
  DataSource* ExibeTabelaEfdContrib(const QString& codimp, const QString& tabela, const QString& ordem);
  DataSource* AbreConsultaTab(const QString& tabela, const QString& ordem);
  DataSource* AbreConsultaTab(const QString& codimp, const QString& tabela, const QString& ordem);

  // Next key of a table.
  int PegaGenProcedure(const QString& tabela);

  // Operations open now (see OperacaoBanco): while one is open, commands do not commit.
  int OperacoesAbertas() const { return operacoes_; }

  static constexpr int kTamanhoPool = 30;
  fb::Database db;
  fb::Transaction tr{db};
  std::array<fb::Query*, kTamanhoPool> qr{};
  std::array<DataSource*, kTamanhoPool> ds{};
  QStringList ListaComandos;
  QStringList ListaTabelas;

 private:
  friend class OperacaoBanco;
  int operacoes_ = 0;
  std::array<QString, kTamanhoPool> titulares_;
  QObject dono_;  // owns the pool's queries and data sources
  DataSource* exibe(const QString& prefixo, const QString& colunaImport, bool sempreFiltra, bool ordemPadrao,
                    const QString& codimp, const QString& tabela, const QString& ordem);
};

extern TdmdbMovra* dmdbMovra;

// Several commands as one unit: the commands inside do not commit one by one; Confirma commits
// them all (retaining, so that the grids keep their rows), and an operation that ends without
// Confirma (a command failed and threw) is rolled back, so nothing of it is committed later by
// an unrelated command.
class OperacaoBanco {
 public:
  explicit OperacaoBanco(TdmdbMovra& dm);
  ~OperacaoBanco();
  OperacaoBanco(const OperacaoBanco&) = delete;
  OperacaoBanco& operator=(const OperacaoBanco&) = delete;
  void Confirma();

 private:
  TdmdbMovra& dm_;
  bool aberta_ = true;
};

// Checks a sort given by a caller: column names, each optionally followed by ASC or DESC.
void ValidaOrdem(const QString& ordem);
// The statement with each '?' replaced by its value as an SQL literal, for display only.
QString ComandoComLiterais(const QString& sql, const QVariantList& valores);
