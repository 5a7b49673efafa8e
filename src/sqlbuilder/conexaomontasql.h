#pragma once
// The SQL builder's own connection to the database file its caller names (a second attachment
// beside the data module's, with its own transaction), its pool of fifteen queries, the result
// queries of the console's three editors, command execution, and the database work of the
// builder's pages that needs no window: catalogue queries, generator and table-drop tools and
// the preserved variable groups. Nothing here uses the data module.
//
// The user's SQL (the console's editors, the batch, a built statement) runs as typed. Every other
// value (a picked catalogue name, a group's name and values) is bound; a name that must stand in
// a statement's text is checked first.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

#include "core/dmdbmovra.h"  // DataSource
#include "fb/database.h"

class TVarDbMontaSql;

class ConexaoMontaSql {
 public:
  static constexpr int kTamanhoPool = 15;
  ConexaoMontaSql();
  ~ConexaoMontaSql();
  ConexaoMontaSql(const ConexaoMontaSql&) = delete;
  ConexaoMontaSql& operator=(const ConexaoMontaSql&) = delete;

  // Hands the values to the builder's schema object and connects (or creates). Any failure
  // becomes "ERRO ROTINA TFrMontaSql::AbreBancoDeDados\n\nbanco de dados [path] não pode ser
  // aberto", followed by the engine's own text.
  void AbreBancoDeDados(TVarDbMontaSql& v);
  void FechaBancoDeDados();
  void ConfirmaTransacao();

  // One statement, committed at once; a failure throws "erro rotina TFrMontaSql::EnviaComandoDb: "
  // + message + "\ncomando: " + the statement (its values shown as literals).
  void EnviaComandoDb(const QString& cmd, const QVariantList& valores = {});
  // The list's lines as one statement; a failure is shown in the message window with the lines.
  void EnviaComandoDb(const QStringList& lista);
  int PegaGenProcedure(const QString& tabela);
  QStringList NomesTabelas(bool incluiSistema);

  // The pool: a query is free exactly when it is not open.
  DataSource* PegaQueryGenericoVazio();
  void FechaQueryGenerico(DataSource* ds);
  void FechaQueryGenerico(fb::Query* q);
  // Borrows a query, writes its lines (values bound to its '?' markers) and opens it; on failure
  // the query goes back, the message window shows prefixo + the error with the lines, and that
  // text is thrown.
  DataSource* AbreConsulta(const QString& prefixo, const QStringList& linhas, const QVariantList& valores = {});
  DataSource* ExecutaConsulta(const QStringList& linhas);
  // The column names of "SELECT * FROM" a table (the name checked against the catalogue).
  QStringList CamposTabela(const QString& tabela);

  // The console. Runs a whole text as one statement (as typed; a select of any number of rows
  // too) and commits it. A failure is shown once, in the message window with the text; returns
  // whether the statement ran.
  bool ExecutaComando(const QStringList& texto);
  // Opens an editor's text as a query in its result query (editor 1 to 3).
  fb::Query* SelecionaGenerico(int editor, const QStringList& texto);
  // The batch: every line that is not blank is one statement, committed on its own. The first
  // failing line stops the run; the message window shows it with its number, the lines stored
  // and those not run. Returns the number of statements run; -1 when one failed.
  int ExecutaBloco(const QStringList& linhas);

  // The catalogue (each returns an open pooled query; ordem empty: the default order).
  DataSource* AbreDetalhesView(const QString& view, const QString& ordem);
  DataSource* AbreDetalhesView2(const QString& view, const QString& ordem);
  DataSource* AbreParametrosEntProc(const QString& proc, const QString& ordem);
  DataSource* AbreParametrosSaidaProc(const QString& proc, const QString& ordem);
  DataSource* AbreProcedure(const QString& proc);
  DataSource* ObtemGenerators(const QString& ordem);
  DataSource* ListaTriggers(bool doUsuario, const QString& ordem);
  void ListaProcedures(bool selecionaveis, QStringList& lista);
  void ListaViews(QStringList& lista);
  void ListaCamposView(const QString& view, QStringList& lista);
  void ListaParamEntProc(const QString& proc, QStringList& lista);
  void ListaParamSaidaProc(const QString& proc, QStringList& lista);

  // Generators and the table drop.
  void ListaGenerators(bool doUsuario, QStringList& lista);
  static QString NomeTabelaDoGenerator(const QString& generator);
  qint64 ValorGenerator(const QString& generator);     // -1 when it does not exist
  qint64 MaxRegCodigoTab(const QString& tabela);       // -1 (and a message) without CODIGO
  // Creates what the generator's key machinery lacks (the generator when missing, at 0; the
  // procedure PROC_<generator> when missing) and says what it did; an existing generator keeps
  // its value.
  QString CriaChaveDoGenerator(const QString& generator);
  void AtualizaGenerator(const QString& generator, const QString& valor);
  // Drops the table's key procedure, generator and the table, each when present, committing each;
  // the log lines say what was sent or missing.
  void ApagaTabelaPadrao(const QString& tabela, QStringList& log);

  // Preserved variable groups: a group (name) and its named values. A new group and its items,
  // and the replacement of a group's items, are each one transaction.
  int GravaGrupo(const QString& nome, const QStringList& nomesVars, const QStringList& valores);
  void RegravaGrupo(int codigo, const QString& nome, const QStringList& nomesVars, const QStringList& valores);
  DataSource* CsVariavPreserv_Gr(const QString& ordem);
  DataSource* CsVariavPreserv_Itens(int codigo, const QString& ordem);

  fb::Database db;
  fb::Transaction tr{db};
  std::array<fb::Query*, kTamanhoPool> qr{};
  std::array<DataSource*, kTamanhoPool> ds{};
  std::array<fb::Query*, 3> QrGenerico{};
  std::array<DataSource*, 3> DsQrGenerico{};

 private:
  // A failure of a command as its message tells it: that the database refused it, in Portuguese,
  // before the engine's text (see TextoDaRecusa).
  QString recusa(const std::exception& e) const;
  // Runs the statements of f as one unit: committed together, or undone and reported with the
  // prefix and the engine's text.
  void emUmaTransacao(const QString& prefixo, const std::function<void()>& f);
  void insereItensGrupo(int codigo, const QString& nome, const QStringList& nomesVars, const QStringList& valores);
  QObject dono_;
};
