// The builder's own connection: a second attachment beside the program's on the same database
// file, its schema (created when missing), its pool, commands, batch, catalogue queries, generator
// tools and preserved variable groups.
#include <gtest/gtest.h>

#include <QFile>

#include "sqlbuilder/geradoresmontasql.h"
#include "sqlbuilder/montasql_teste.h"
#include "sqlbuilder/tibtabmontasql.h"
#include "support/consultas_teste.h"

using testing_support::BancoMontaSql;
using testing_support::erroDe;
using testing_support::PreencheVarDbMontaSql;

namespace {

bool temChaves(fb::Transaction& tr, const QString& t) {
  return ExisteTabela(tr, t) && ExisteGenerator(tr, NomeGenerator(t)) && ExisteProcedure(tr, NomeProcedureGenerator(t));
}

TEST(ConexaoMontaSql, OpensBesideTheProgramsOwnConnectionAndAddsItsTables) {
  BancoMontaSql m;
  ASSERT_TRUE(m.b.dm.db.connected());
  ASSERT_TRUE(m.c.db.connected());
  for (const QString& t : IbTabMontaSql.TabEsperadas) EXPECT_TRUE(temChaves(m.c.tr, t)) << t.toStdString();
  EXPECT_TRUE(m.b.dialogos.mensagens.isEmpty());  // no "criado" on an existing database
  // Both connections work on the same file at once.
  m.exec("INSERT INTO SQL_03PRESVARS_GR (CODIGO, DESCRICAO) VALUES (1, 'um')");
  EXPECT_EQ(m.conta("SELECT COUNT(*) FROM SQL_03PRESVARS_GR"), 1);
  m.b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (7, 'programa')");
  m.c.ConfirmaTransacao();
  EXPECT_EQ(m.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD WHERE CODIGO = 7"), 1);
  // A second opening finds everything in place and keeps what is stored.
  m.c.FechaBancoDeDados();
  m.c.AbreBancoDeDados(VarDbMontaSql);
  EXPECT_EQ(m.conta("SELECT COUNT(*) FROM SQL_03PRESVARS_GR"), 1);
  EXPECT_TRUE(m.b.dialogos.mensagens.isEmpty());
}

TEST(ConexaoMontaSql, CreatesTheDatabaseWhenItsFileDoesNotExist) {
  testing_support::TempDir dir;
  testing_support::ProgramaEm programa(dir.path());
  DialogosGravados d;
  PreencheVarDbMontaSql(dir.path() + "/NOVA", "MONTA.FDB");
  ConexaoMontaSql c;
  c.AbreBancoDeDados(VarDbMontaSql);
  const QString caminho = dir.path() + "/NOVA/MONTA.FDB";
  EXPECT_TRUE(QFile::exists(caminho));
  EXPECT_EQ(d.mensagens, QStringList({"banco de dados " + caminho + " criado"}));
  for (const QString& t : IbTabMontaSql.TabEsperadas) EXPECT_TRUE(temChaves(c.tr, t)) << t.toStdString();
  EXPECT_TRUE(IbTabMontaSql.ExisteDominio("CAMPOVALOR"));
  EXPECT_TRUE(IbTabMontaSql.ExisteDominio("CAMPOALIQUOTA"));
}

TEST(ConexaoMontaSql, ADatabaseWithoutItsTablesGetsThemAndAnIncompleteCallIsRefused) {
  testing_support::FreshDatabase f;  // attached here too, while the builder attaches
  f.exec("CREATE GENERATOR GEN_SQL_03PRESVARS_GR");
  f.exec("SET GENERATOR GEN_SQL_03PRESVARS_GR TO 40");  // a leftover generator keeps its value
  DialogosGravados d;
  PreencheVarDbMontaSql(f.dir.path(), "TESTE.GDB");
  ConexaoMontaSql c;
  c.AbreBancoDeDados(VarDbMontaSql);
  for (const QString& t : IbTabMontaSql.TabEsperadas) EXPECT_TRUE(temChaves(c.tr, t)) << t.toStdString();
  EXPECT_EQ(c.PegaGenProcedure("SQL_03PRESVARS_GR"), 41);
  EXPECT_TRUE(d.mensagens.isEmpty());

  VarDbMontaSql.Senha.clear();
  ConexaoMontaSql outra;
  const QString erro = erroDe([&] { outra.AbreBancoDeDados(VarDbMontaSql); });
  EXPECT_TRUE(erro.startsWith("ERRO ROTINA TFrMontaSql::AbreBancoDeDados\n\nbanco de dados [" + f.dir.path() +
                              "/TESTE.GDB] não pode ser aberto"))
      << erro.toStdString();
  EXPECT_FALSE(outra.db.connected());
}

TEST(ConexaoMontaSql, ThePoolLendsFifteenQueriesAndTakesThemBack) {
  BancoMontaSql m;
  std::vector<DataSource*> emprestadas;
  for (int i = 0; i < ConexaoMontaSql::kTamanhoPool; ++i)
    emprestadas.push_back(m.c.ExecutaConsulta({"SELECT * FROM RDB$DATABASE"}));
  EXPECT_EQ(erroDe([&] { m.c.ExecutaConsulta({"SELECT * FROM RDB$DATABASE"}); }),
            "NENHUM COMPONENTE DE CONSULTA GENERICO DESOCUPADO(2)");
  m.c.FechaQueryGenerico(emprestadas[4]);
  EXPECT_EQ(m.c.PegaQueryGenericoVazio(), emprestadas[4]);
  // A query the server refuses goes back at once, after the message window.
  m.c.FechaQueryGenerico(emprestadas[0]);
  EXPECT_FALSE(erroDe([&] { m.c.ExecutaConsulta({"SELECT", "* FROM NAO_EXISTE"}); }).isEmpty());
  ASSERT_EQ(m.b.dialogos.linhasSql.size(), 1);
  EXPECT_EQ(m.b.dialogos.linhasSql[0], QStringList({"SELECT", "* FROM NAO_EXISTE"}));
  EXPECT_EQ(m.c.PegaQueryGenericoVazio(), emprestadas[0]);
}

TEST(ConexaoMontaSql, CommandsAndTheBatchCommitWhatRanAndNameWhatFailed) {
  BancoMontaSql m;
  m.exec("CREATE TABLE LOTE (N INTEGER)");
  // A list is one statement; its failure shows the lines in the message window.
  const QString erro = erroDe([&] { m.c.EnviaComandoDb(QStringList{"INSERT INTO", "LOTE (N)", "VALUES ('x')"}); });
  EXPECT_TRUE(erro.startsWith("ERRO ROTINA TFrMontaSql::EnviaComandoDb: ")) << erro.toStdString();
  EXPECT_EQ(m.b.dialogos.linhasSql.value(0), QStringList({"INSERT INTO", "LOTE (N)", "VALUES ('x')"}));

  // The batch: blank lines are skipped; the failing line stops it and is named.
  const int r = m.c.ExecutaBloco({"INSERT INTO LOTE VALUES (1)", "", "   ", "INSERT INTO NAO_EXISTE VALUES (2)",
                                  "INSERT INTO LOTE VALUES (3)"});
  EXPECT_EQ(r, -1);
  ASSERT_EQ(m.b.dialogos.errosSql.size(), 2);
  EXPECT_TRUE(m.b.dialogos.errosSql[1].startsWith(
      "ERRO ROTINA TFrMontaSql::Button14Click\nExecuta bloco de comantos\n"
      "linha 1 gravada; a linha 4 falhou; a seguinte não foi executada\nlinha 4: "))
      << m.b.dialogos.errosSql[1].toStdString();
  EXPECT_EQ(m.conta("SELECT COUNT(*) FROM LOTE"), 1);
  EXPECT_EQ(m.conta("SELECT SUM(N) FROM LOTE"), 1);
  EXPECT_EQ(m.c.ExecutaBloco({"INSERT INTO LOTE VALUES (5)", "", "DELETE FROM LOTE WHERE N = 1"}), 2);
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "operação concluida com sucesso");
  EXPECT_EQ(m.conta("SELECT SUM(N) FROM LOTE"), 5);
}

TEST(ConexaoMontaSql, TheCatalogueListsViewsProceduresTriggersAndGeneratorsWithBoundNames) {
  BancoMontaSql m;
  m.exec("CREATE TABLE CAT (CODIGO INTEGER, NOME VARCHAR(10))");
  m.exec("CREATE VIEW VCAT (COD, NOME) AS SELECT CODIGO, NOME FROM CAT");
  m.exec("CREATE PROCEDURE PCAT (MINIMO INTEGER) RETURNS (COD INTEGER) AS BEGIN FOR SELECT CODIGO FROM CAT "
         "WHERE CODIGO >= :MINIMO INTO :COD DO SUSPEND; END");
  m.exec("CREATE TRIGGER TCAT FOR CAT BEFORE INSERT AS BEGIN NEW.NOME = UPPER(NEW.NOME); END");
  QStringList l;
  m.c.ListaViews(l);
  EXPECT_EQ(l, QStringList({"VCAT"}));
  l.clear();
  m.c.ListaCamposView("VCAT", l);
  EXPECT_EQ(l, QStringList({"COD", "NOME"}));
  m.c.ListaProcedures(true, l);
  EXPECT_EQ(l, QStringList({"PCAT"}));  // the key procedures select nothing FOR SELECT
  m.c.ListaProcedures(false, l);
  EXPECT_TRUE(l.contains("PROC_GEN_SQL_03PRESVARS_GR"));
  l.clear();
  m.c.ListaParamEntProc("PCAT", l);
  m.c.ListaParamSaidaProc("PCAT", l);
  EXPECT_EQ(l, QStringList({"MINIMO", "COD"}));
  EXPECT_EQ(testing_support::coluna(m.b, m.c.ListaTriggers(true, QString()), "RDB$TRIGGER_NAME").value(0).trimmed(), "TCAT");
  // A picked name is bound: an apostrophe in it finds nothing and breaks nothing.
  DataSource* d = m.c.AbreDetalhesView("V'CAT", QString());
  EXPECT_EQ(d->dataSet()->rowCount(), 0);
  m.c.FechaQueryGenerico(d);
  // The generators, in the order of a column; an order that is no column list is refused.
  d = m.c.ObtemGenerators("RDB$GENERATOR_NAME DESC");
  EXPECT_GT(d->dataSet()->rowCount(), 4);
  m.c.FechaQueryGenerico(d);
  EXPECT_TRUE(erroDe([&] { m.c.ObtemGenerators("1; DROP TABLE CAT"); }).startsWith("ordem inválida"));
  // Every ready-made catalogue query of the editors runs.
  for (const QString& b : CaptionsSystemRegs()) {
    if (b == "ATUALIZA GENERATOR") continue;
    const QStringList texto = TextoSystemRegs(b);
    EXPECT_TRUE(erroDe([&] { m.c.FechaQueryGenerico(m.c.ExecutaConsulta(texto)); }).isEmpty()) << b.toStdString();
  }
}

TEST(ConexaoMontaSql, GeneratorToolsReadSetAndCreateWhatIsMissing) {
  BancoMontaSql m;
  m.exec("CREATE TABLE GX (CODIGO INTEGER NOT NULL)");
  m.exec("CREATE GENERATOR GEN_GX");
  m.exec("SET GENERATOR GEN_GX TO 50");
  m.exec("INSERT INTO GX VALUES (57)");
  m.exec("CREATE TABLE SEMCOD (N INTEGER)");
  EXPECT_EQ(m.c.ValorGenerator("GEN_GX"), 50);
  EXPECT_EQ(m.c.MaxRegCodigoTab("GX"), 57);
  EXPECT_EQ(m.c.ValorGenerator("GEN_NAO_EXISTE"), -1);
  EXPECT_EQ(m.c.MaxRegCodigoTab("SEMCOD"), -1);
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "não existe o campo CODIGO na tabela SEMCOD");
  // "Cria" on an existing generator adds only its procedure; the value stays.
  EXPECT_EQ(m.c.CriaChaveDoGenerator("GEN_GX"), "ok. Procedure generator criado");
  EXPECT_EQ(m.c.ValorGenerator("GEN_GX"), 50);
  EXPECT_TRUE(ExisteProcedure(m.c.tr, "PROC_GEN_GX"));
  EXPECT_EQ(m.c.CriaChaveDoGenerator("GEN_GX"), "Procedure generator PROC_GEN_GX já existe");
  m.c.AtualizaGenerator("GEN_GX", "57");
  EXPECT_EQ(m.c.ValorGenerator("GEN_GX"), 57);
  EXPECT_FALSE(erroDe([&] { m.c.AtualizaGenerator("GEN_GX", "57; DROP TABLE GX"); }).isEmpty());
  // The drop: procedure, generator, table; a table without key objects drops alone.
  QStringList log;
  m.c.ApagaTabelaPadrao("GX", log);
  EXPECT_EQ(log, QStringList({"DROP PROCEDURE \"PROC_GEN_GX\"", "", "DROP GENERATOR \"GEN_GX\"", "", "DROP TABLE \"GX\""}));
  EXPECT_FALSE(ExisteTabela(m.c.tr, "GX") || ExisteGenerator(m.c.tr, "GEN_GX"));
  log.clear();
  m.c.ApagaTabelaPadrao("SEMCOD", log);
  EXPECT_EQ(log, QStringList({"não existe procedure PROC_GEN_SEMCOD", "", "não existe GENERATOR GEN_SEMCOD", "",
                              "DROP TABLE \"SEMCOD\""}));
}

TEST(ConexaoMontaSql, AGroupIsSavedWithItsNamesAndReplacedInOneTransaction) {
  BancoMontaSql m;
  const QStringList nomes{"NomeFrMens", "NomeModArquivos", "NomeFuncao", "NomeCad", "NomeTabela"};
  const int g = m.c.GravaGrupo("d'Ávila", nomes, {"FrMens", "dm", "Abre", "", "TAB"});
  fb::Query* q = m.c.CsVariavPreserv_Itens(g, QString())->dataSet();
  q->fetchAll();
  ASSERT_EQ(q->rowCount(), 5);
  EXPECT_EQ(q->text(0, q->fieldIndex("NOME_VAR")), "NomeFrMens");
  EXPECT_EQ(q->text(0, q->fieldIndex("CONTEUDO_VAR")), "FrMens");
  EXPECT_EQ(q->text(0, q->fieldIndex("DESCRICAO")), "d'Ávila");
  EXPECT_TRUE(q->value(3, q->fieldIndex("CONTEUDO_VAR")).isNull());  // an empty value is NULL
  m.c.FechaQueryGenerico(q);
  // The replacement: all of it or, when a value does not fit, none of it.
  m.c.RegravaGrupo(g, "d'Ávila", nomes, {"A", "B", "C", "D", "E"});
  EXPECT_EQ(m.conta(QString("SELECT COUNT(*) FROM SQL_04PRESVARS_ITENS WHERE COD_GR = %1 AND CONTEUDO_VAR IN ('A','E')").arg(g)), 2);
  const QString erro = erroDe([&] { m.c.RegravaGrupo(g, "x", nomes, {"1", "2", "3", "4", QString(101, 'x')}); });
  EXPECT_TRUE(erro.startsWith("erro rotina TFrMontaSql::RegravaVariaveisGrupo")) << erro.toStdString();
  EXPECT_EQ(m.conta(QString("SELECT COUNT(*) FROM SQL_04PRESVARS_ITENS WHERE COD_GR = %1 AND CONTEUDO_VAR IN ('A','E')").arg(g)), 2);
  EXPECT_FALSE(erroDe([&] { m.c.GravaGrupo(QString(201, 'g'), nomes, {"1", "2", "3", "4", "5"}); }).isEmpty());
  EXPECT_EQ(m.conta("SELECT COUNT(*) FROM SQL_03PRESVARS_GR"), 1);
}

TEST(ConexaoMontaSql, TheFieldSearchFindsColumnsByPartOfTheirNames) {
  BancoMontaSql m;
  DataSource* d = m.c.ExecutaConsulta(ComandoLocalizaCampo("conteudo", "presvars", false));
  QStringList achados = testing_support::coluna(m.b, d, "RDB$RELATION_NAME");
  ASSERT_EQ(achados.size(), 1);
  EXPECT_EQ(achados[0].trimmed(), "SQL_04PRESVARS_ITENS");
  // "_" is a letter in the search: "o_i" finds no CODIGO, "cod_g" finds COD_GR alone.
  achados = testing_support::coluna(m.b, m.c.ExecutaConsulta(ComandoLocalizaCampo("o_i", "presvars", false)), "RDB$FIELD_NAME");
  EXPECT_EQ(achados.size(), 0);
  achados = testing_support::coluna(m.b, m.c.ExecutaConsulta(ComandoLocalizaCampo("cod_g", "presvars", false)), "RDB$FIELD_NAME");
  ASSERT_EQ(achados.size(), 1);
  EXPECT_EQ(achados[0].trimmed(), "COD_GR");
  // System columns only when asked.
  EXPECT_TRUE(testing_support::coluna(m.b, m.c.ExecutaConsulta(ComandoLocalizaCampo("relation_name", "rdb$relations", false)),
                                      "RDB$FIELD_NAME")
                  .isEmpty());
  EXPECT_EQ(testing_support::coluna(m.b, m.c.ExecutaConsulta(ComandoLocalizaCampo("relation_name", "rdb$relations", true)),
                                    "RDB$FIELD_NAME")
                .size(),
            1);
}

}  // namespace
