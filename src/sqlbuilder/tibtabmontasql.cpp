/*
 * Connects the SQL builder to its Firebird database and brings that database to the expected
 * shape. ConectaBancoDeDados builds the database name from the folder, file and server. It then
 * attaches, or creates the database when it is absent. After that it walks the four names in
 * TabEsperadas by index, and ColunasTabelaMontaSql gives each table's column lines at the same
 * index. Every step uses the shared db and tr, which must be set before connecting.
 */
#include "sqlbuilder/tibtabmontasql.h"

#include <QFileInfo>

#include "core/dialogos.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"

TIbTabMontaSql IbTabMontaSql;

TIbTabMontaSql::TIbTabMontaSql()
    : TabEsperadas({QStringLiteral("SQLUSER_01_CAD"), QStringLiteral("SQLUSER_02_DET"), QStringLiteral("SQL_03PRESVARS_GR"),
                    QStringLiteral("SQL_04PRESVARS_ITENS")}) {}

// The index order must match TabEsperadas. Every line but the last carries its own comma, so
// CriaTabela can join them with newlines into a valid column list. An index outside 0..3 yields an
// empty list.
QStringList ColunasTabelaMontaSql(int ix) {
  switch (ix) {
    case 0:
      return {QStringLiteral("CODIGO INTEGER NOT NULL, "), QStringLiteral("TITULO VARCHAR( 80 ), "),
              QStringLiteral("DESCRICAO VARCHAR( 1000 ), "), QStringLiteral("CODGRUPO INTEGER")};
    case 1:
      return {QStringLiteral("CODIGO INTEGER NOT NULL, "), QStringLiteral("CODCADASTRO INTEGER, "),
              QStringLiteral("DESCRICAO VARCHAR( 1000 ),"), QStringLiteral("ITEMGRUPO INTEGER, "),
              QStringLiteral("TEXTOSQL VARCHAR( 20000 )")};
    case 2:
      return {QStringLiteral("CODIGO INTEGER NOT NULL, "), QStringLiteral("DESCRICAO VARCHAR( 200 )")};
    case 3:
      return {QStringLiteral("CODIGO INTEGER NOT NULL, "), QStringLiteral("COD_GR INTEGER NOT NULL, "),
              QStringLiteral("DESCRICAO VARCHAR( 200 ),"), QStringLiteral("NOME_VAR VARCHAR(100),"),
              QStringLiteral("CONTEUDO_VAR VARCHAR(100)")};
  }
  return {};
}

bool TIbTabMontaSql::ServidorEhLocal() const { return ServidorLocal(Servidor); }

QString TIbTabMontaSql::PegaDiretorio() {
  if (Diretorio.isEmpty()) Diretorio = DiretorioPrograma() + QStringLiteral("/DADOS");
  if (!ExisteDiretorio(Diretorio)) CriaDiretorio(Diretorio);
  return Diretorio;
}

QString TIbTabMontaSql::NomeArquivoBancoDeDados() const {
  if (Arquivo.isEmpty())
    throw fb::Error(QStringLiteral("ERRO EM TIbTabMontaSql::NomeArquivoBancoDeDados: faltou indicar o banco de dados"));
  return Arquivo;
}

QString TIbTabMontaSql::PegaCaminhoArquivo() {
  const QString arquivo = NomeArquivoBancoDeDados();
  return PegaDiretorio() + QLatin1Char('/') + arquivo;
}

// For example, server "srv" with file "a.fdb" in the default folder gives "srv:<program
// folder>/DADOS/a.fdb"; a local server gives the path alone.
QString TIbTabMontaSql::PegaDatabaseName() {
  const QString caminho = PegaCaminhoArquivo();
  return ServidorEhLocal() ? caminho : Servidor + QLatin1Char(':') + caminho;
}

void TIbTabMontaSql::ConfirmaTransacao() {
  // commitRetaining keeps tr active, so later statements go on in it without a restart.
  if (tr->active()) tr->commitRetaining();
}

void TIbTabMontaSql::ExecutaSql(const QString& sql) {
  ExecutaComando(*tr, sql);
  ConfirmaTransacao();
}

bool TIbTabMontaSql::ExisteDominio(const QString& nome) {
  fb::Statement s(*db, *tr);
  s.prepare(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$FIELDS WHERE RDB$FIELD_NAME = ?"));
  s.bind(0, nome);
  s.open();
  // True when RDB$FIELDS returns a row with that exact domain name.
  return s.fetch();
}

void TIbTabMontaSql::CriaDominios() {
  if (!ExisteDominio(QStringLiteral("CAMPOVALOR"))) ExecutaSql(QStringLiteral("CREATE DOMAIN CAMPOVALOR AS NUMERIC( 16, 2 );"));
  if (!ExisteDominio(QStringLiteral("CAMPOALIQUOTA")))
    ExecutaSql(QStringLiteral("CREATE DOMAIN CAMPOALIQUOTA AS NUMERIC( 8, 4 );"));
}

void TIbTabMontaSql::CriaTabela(int ix) {
  const QString nome = TabEsperadas.at(ix);
  if (!ExisteTabela(*tr, nome)) {
    QStringList linhas;
    linhas << QStringLiteral("CREATE TABLE ") + nome << QStringLiteral("(") << ColunasTabelaMontaSql(ix)
           << QStringLiteral(");");
    try {
      ExecutaComando(*tr, linhas.join(QLatin1Char('\n')));
      ExecutaComando(*tr, QStringLiteral("ALTER TABLE ") + nome + QStringLiteral(" ADD PRIMARY KEY ( CODIGO )"));
      // commit ends tr, so start is needed before the generator steps below use it again.
      tr->commit();
      tr->start();
    } catch (...) {
      // A failing rollback or restart is swallowed here, so the rethrown exception is the original
      // one.
      try {
        tr->rollback();
        tr->start();
      } catch (...) {
      }
      throw;
    }
  }
  // A table left without its key objects (or a leftover generator) gets what it lacks; an
  // existing generator keeps its value.
  const QString gen = NomeGenerator(nome);
  if (!ExisteGenerator(*tr, gen)) CriaGeneratorTabela(*tr, gen);
  CriaProcedureGenerator(*tr, gen);
}

bool TIbTabMontaSql::CriaTabelasFaltantes() {
  CriaDominios();
  TabEncontradas = db->tableNames(*tr, false);
  for (int i = 0; i < TabEsperadas.size(); ++i) {
    const QString gen = NomeGenerator(TabEsperadas[i]);
    // A table is passed to CriaTabela when the table, its generator or that generator's procedure
    // is missing. CriaTabela skips the CREATE for a table already present.
    if (!TabEncontradas.contains(TabEsperadas[i]) || !ExisteGenerator(*tr, gen) ||
        !ExisteProcedure(*tr, NomeProcedure(gen)))
      CriaTabela(i);
  }
  return true;
}

void TIbTabMontaSql::CriaTodasTabelas() {
  CriaDominios();
  for (int i = 0; i < TabEsperadas.size(); ++i) CriaTabela(i);
}

void TIbTabMontaSql::CriaBancoDeDados() {
  db->detach();
  db->create(PegaDatabaseName(), Usuario, Senha, 4096);
  tr->start();
  // Records that this connection made the database; ConectaBancoDeDados clears it first.
  Criado = true;
}

void TIbTabMontaSql::ConectaBancoDeDados() {
  Criado = false;
  if (!db) throw fb::Error(QStringLiteral("Objeto db está nulo"));
  if (!tr) throw fb::Error(QStringLiteral("Objeto tr está nulo"));
  // Rolling back and detaching first lets a db and tr already in use be reconnected.
  if (tr->active()) tr->rollback();
  db->detach();
  const QString nome = PegaDatabaseName();
  // The database is created only when it does not exist: a wrong password, a damaged file or a
  // server that cannot be reached is reported as it is, never answered with a new database.
  bool criar = false;
  if (ServidorEhLocal()) {
    criar = !QFileInfo::exists(PegaCaminhoArquivo());
    if (!criar) db->attach(nome, Usuario, Senha);
  } else {
    try {
      db->attach(nome, Usuario, Senha);
    } catch (const fb::DatabaseNotFound&) {
      criar = true;
    }
  }
  if (criar) {
    CriaBancoDeDados();
    // A new database gets every table. The function returns before the tr->start below because
    // CriaBancoDeDados already started tr.
    CriaTodasTabelas();
    dialogos().mostraMensagem(QStringLiteral("banco de dados ") + nome + QStringLiteral(" criado"));
    return;
  }
  tr->start();
  CriaTabelasFaltantes();
}
