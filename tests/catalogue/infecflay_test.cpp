// The ECF catalogue records: loading from a query's row by column name, and the look-ups by code.
#include <gtest/gtest.h>

#include "catalogue/infecflay.h"
#include "core/rotinasfirebird.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

bool poolLivre(TdmdbMovra& dm) {
  for (fb::Query* q : dm.qr)
    if (q->active()) return false;
  return true;
}

TEST(InfEcfLay, LookUpsLoadTheSeededRowsAndAMissingCodeGivesAClearedRecord) {
  BancoDeTeste b;
  const TInfEcfLayBloco bloco = ObtemEcfLayBloco(b.dm, "6");
  EXPECT_TRUE(bloco.Carregado());
  EXPECT_EQ(bloco.CODIGO, 6);
  EXPECT_EQ(bloco.CODVERSAO, 1);
  EXPECT_EQ(bloco.BLOCO, "L");
  EXPECT_EQ(bloco.DESCRICAO, "Lucro Líquido – Lucro Rea");
  EXPECT_EQ(bloco.OBS, "");  // NULL
  EXPECT_EQ(bloco.CONTROLE, 0);

  const TInfEcfLayTab tab = ObtemEcfLayTab(b.dm, "176");
  EXPECT_TRUE(tab.Carregado());
  EXPECT_EQ(tab.CODBLOCO, 17);
  EXPECT_EQ(tab.NOME, "Registro9990");
  EXPECT_EQ(tab.DESCRICAO, "Registro 9990: Encerramento do Bloco 9.");
  EXPECT_EQ(tab.OCORRENCIAS, "");

  const TInfEcfLayTab nenhum = ObtemEcfLayTab(b.dm, "177");
  EXPECT_FALSE(nenhum.Carregado());
  EXPECT_EQ(nenhum.CODIGO, 0);
  EXPECT_EQ(nenhum.CODBLOCO, 0);
  EXPECT_TRUE(nenhum.NOME.isEmpty() && nenhum.DESCRICAO.isEmpty());
  EXPECT_TRUE(ExisteEcfLayBloco(b.dm, "17"));
  EXPECT_FALSE(ExisteEcfLayBloco(b.dm, "18"));
  EXPECT_FALSE(ExisteEcfLayCampo(b.dm, "1"));
  EXPECT_TRUE(poolLivre(b.dm));
  EXPECT_TRUE(b.dialogos.errosSql.isEmpty());
}

// REGISTRO and ORDEM hold different numbers, NOME is the table's third column but the record's
// ninth member: every member comes from its own column. The field belongs to another register
// than its own code, which the existence test ignores.
TEST(InfEcfLay, AFieldRowLandsMemberByMember) {
  BancoDeTeste b;
  b.dm.EnviaComandoDb("INSERT INTO ECF_0112_LAYCPOS (CODIGO, CODTABELA, NOME, REGISTRO, ORDEM, TIPO, TAM, DECIMAIS, "
                      "DESCRICAO, VALORES_VALIDOS, OBRIGATORIO, REGRAS_VALIDACAO) "
                      "VALUES (7, 12, 'VL_CTA', 3, 5, 2, 19, 4, 'Valor da conta', '[0;9]', 'S', 'REGRA_X')");
  const TInfTInfEcfLayCampo c = ObtemEcfLayCampo(b.dm, "7");
  ASSERT_TRUE(c.Carregado());
  EXPECT_EQ(c.CODIGO, 7);
  EXPECT_EQ(c.CODTABELA, 12);
  EXPECT_EQ(c.REGISTRO, 3);
  EXPECT_EQ(c.ORDEM, 5);
  EXPECT_EQ(c.TIPO, 2);
  EXPECT_EQ(c.TAM, 19);
  EXPECT_EQ(c.DECIMAIS, 4);
  EXPECT_EQ(c.NOME, "VL_CTA");
  EXPECT_EQ(c.DESCRICAO, "Valor da conta");
  EXPECT_EQ(c.VALORES_VALIDOS, "[0;9]");
  EXPECT_EQ(c.OBRIGATORIO, "S");
  EXPECT_EQ(c.REGRAS_VALIDACAO, "REGRA_X");
  EXPECT_EQ(c.CONTROLE, 0);
  EXPECT_TRUE(ExisteEcfLayCampo(b.dm, "7"));
  EXPECT_FALSE(ExisteEcfLayCampo(b.dm, "12"));
}

TEST(InfEcfLay, CarregaDadosReadsTheCurrentRowWhateverElseTheQueryHolds) {
  BancoDeTeste b;
  fb::Query q(&b.dm.db, &b.dm.tr);
  q.sql() << "SELECT 'extra' AS OUTRA, V.* FROM ECF_0101_VERSAO V";
  q.open();
  q.first();
  TInfEcfLayVersao v;
  EXPECT_FALSE(v.Carregado());
  EXPECT_TRUE(v.CarregaDados(q));
  EXPECT_EQ(v.CODIGO, 1);
  EXPECT_EQ(v.DESCRICAO, "Versao Inicial");
  EXPECT_EQ(v.INICIO_VIGENCIA, "01/01/2000");
  EXPECT_EQ(v.FIM_VIGENCIA, "");

  // At the end of the rows: loaded, every member cleared.
  q.next();
  ASSERT_TRUE(q.eof());
  TInfEcfLayBloco vazio;
  fb::Query semLinhas(&b.dm.db, &b.dm.tr);
  semLinhas.sql() << "SELECT * FROM ECF_0105_LAYBLOCOS WHERE CODIGO < 0";
  semLinhas.open();
  semLinhas.first();
  EXPECT_TRUE(vazio.CarregaDados(semLinhas));
  EXPECT_EQ(vazio.CODIGO, 0);
  EXPECT_EQ(vazio.DESCRICAO, "");
}

// A column the query lacks stops the load there: what was read before it is the new row's.
TEST(InfEcfLay, AMissingColumnStopsTheLoadWhereItStands) {
  BancoDeTeste b;
  TInfEcfLayBloco bloco = ObtemEcfLayBloco(b.dm, "2");
  ASSERT_EQ(bloco.BLOCO, "C");
  fb::Query q(&b.dm.db, &b.dm.tr);
  q.sql() << "SELECT CODIGO, CODVERSAO FROM ECF_0105_LAYBLOCOS WHERE CODIGO = 17";
  q.open();
  q.first();
  EXPECT_THROW(bloco.CarregaDados(q), fb::Error);
  EXPECT_TRUE(bloco.Carregado());
  EXPECT_EQ(bloco.CODIGO, 17);
  EXPECT_EQ(bloco.BLOCO, "C");
}

// A key that is no number: the server refuses it, the message window shows the SELECT, the
// look-up throws with its prefix, and the pooled query is free again.
TEST(InfEcfLay, AKeyThatIsNoNumberFailsWithTheLookUpsPrefix) {
  BancoDeTeste b;
  try {
    ExisteEcfLayTab(b.dm, "");
    FAIL() << "no error";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith("erro rotina TdmdbMovra::ObtemEcfLayTab: \n")) << e.text().toStdString();
  }
  ASSERT_EQ(b.dialogos.errosSql.size(), 1);
  EXPECT_EQ(b.dialogos.linhasSql[0], QStringList({"SELECT * FROM", "ECF_0108_LAYTABS", "WHERE CODIGO = ''"}));
  EXPECT_TRUE(poolLivre(b.dm));
}

}  // namespace
