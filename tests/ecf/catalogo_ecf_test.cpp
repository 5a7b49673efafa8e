// The ECF layout catalogue without the window: its listings and delete guards, the editor's
// statements, the outline of a version, the CREATE TABLE text, the list of ECF tables and the
// field rows loaded from ';' lines.
#include <gtest/gtest.h>

#include "core/dmdbmovra.h"
#include "ecf/catalogoecf.h"
#include "fb/error.h"
#include "support/banco_teste.h"
#include "support/consultas_teste.h"

using testing_support::BancoDeTeste;
using testing_support::coluna;
using testing_support::erroDe;
using testing_support::texto;

namespace {

// Inserts one field row into ECF_0112_LAYCPOS, writing ordem into both REGISTRO and ORDEM, with
// "campo " plus the name as its description; for example, campo(b, 1, 1, "SEGUNDO", 2) stores
// REGISTRO 2, ORDEM 2 and DESCRICAO 'campo SEGUNDO' under register 1.
void campo(BancoDeTeste& b, int codigo, int tabela, const char* nome, int ordem, int tipo = 0, int tam = 1,
           int decimais = 0) {
  // The name goes into the statement as written, between single quotes, so callers pass plain
  // identifiers.
  b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO ECF_0112_LAYCPOS (CODIGO, CODTABELA, NOME, REGISTRO, ORDEM, TIPO, TAM, "
                                     "DECIMAIS, DESCRICAO) VALUES (%1, %2, '%3', %4, %4, %5, %6, %7, 'campo %3')")
                          .arg(codigo)
                          .arg(tabela)
                          .arg(QLatin1String(nome))
                          .arg(ordem)
                          .arg(tipo)
                          .arg(tam)
                          .arg(decimais));
}

// A second version with one block, one register and one field, so that a listing that forgets
// its version shows.
void segundaVersao(BancoDeTeste& b) {
  // Codes 2, 50, 500 and 900 are the ones the tests below query for version 2, its block, its
  // register and its field.
  b.dm.EnviaComandoDb("INSERT INTO ECF_0101_VERSAO (CODIGO, DESCRICAO, INICIO_VIGENCIA) VALUES (2, 'Versao 2', '2023-01-01')");
  b.dm.EnviaComandoDb("INSERT INTO ECF_0105_LAYBLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO) VALUES (50, 2, 'Z', 'Bloco Z')");
  b.dm.EnviaComandoDb("INSERT INTO ECF_0108_LAYTABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) "
                      "VALUES (500, 50, 'Z001', 'RegistroZ001', 'Abertura Z')");
  campo(b, 900, 500, "DO_Z", 1);
}

TEST(CatalogoEcf, ListingsFollowTheirParentAndGuardsSeeTheRowsBelow) {
  BancoDeTeste b;
  segundaVersao(b);
  // An empty order argument lists both versions by code.
  EXPECT_EQ(coluna(b, LayOutVersoesECF(b.dm, {}), "CODIGO"), (QStringList{"1", "2"}));
  const qint64 blocos = b.conta("SELECT COUNT(*) FROM ECF_0105_LAYBLOCOS WHERE CODVERSAO = 1");
  // The blocks of version 1 come with the test database, so their count is read from it rather
  // than fixed.
  EXPECT_EQ(coluna(b, AbreTabBlocosECF(b.dm, "1", {}), "CODIGO").size(), blocos);
  EXPECT_EQ(coluna(b, AbreTabBlocosECF(b.dm, "2", {}), "BLOCO"), QStringList{"Z"});
  EXPECT_EQ(coluna(b, AbreLayTabelasECF(b.dm, "50", {}), "TEXTO_REG"), QStringList{"Z001"});
  // The codes run opposite to the ordem values (SEGUNDO is code 1, PRIMEIRO code 2), so the
  // default listing is shown not to follow the code.
  campo(b, 1, 1, "SEGUNDO", 2);
  campo(b, 2, 1, "PRIMEIRO", 1);
  EXPECT_EQ(coluna(b, AbreLayCamposECF(b.dm, "1", {}), "NOME"), (QStringList{"PRIMEIRO", "SEGUNDO"}));
  // An explicit order clause replaces the default one.
  EXPECT_EQ(coluna(b, AbreLayCamposECF(b.dm, "1", "NOME DESC"), "NOME"), (QStringList{"SEGUNDO", "PRIMEIRO"}));
  // The fields of one version only, with their register, block and version.
  EXPECT_EQ(coluna(b, AbreLayOutsVersao(b.dm, "1", {}), "CAMPO"), (QStringList{"PRIMEIRO", "SEGUNDO"}));
  // Version 2 has one field, so a listing that ignored its version argument would return more
  // rows.
  EXPECT_EQ(coluna(b, AbreLayOutsVersao(b.dm, "2", {}), "VERSAO"), QStringList{"Versao 2"});
  // An order text holding a ';' raises an error whose message starts with the routine's name.
  EXPECT_TRUE(erroDe([&] { AbreLayCamposECF(b.dm, "1", "NOME; DROP TABLE X"); })
                  .startsWith("erro rotina TdmdbMovra::AbreLayCamposECF: \n"));

  // Each case pairs a delete guard with a code and whether rows exist below it: version 1 has
  // blocks, block 50 has register 500, register 1 has the two fields inserted above, and a field
  // has nothing below, so its guard is false.
  struct Caso {
    bool (*guarda)(TdmdbMovra&, const QString&);
    const char* codigo;
    bool esperado;
  } casos[] = {{ECF_0101_VERSAO_TemRegSubord, "1", true},   {ECF_0101_VERSAO_TemRegSubord, "3", false},
               {ECF_0105_LAYBLOCOS_TemRegSubord, "50", true}, {ECF_0105_LAYBLOCOS_TemRegSubord, "51", false},
               {ECF_0108_LAYTABS_TemRegSubord, "1", true},    {ECF_0108_LAYTABS_TemRegSubord, "2", false},
               {ECF_0112_LAYCPOS_TemRegSubord, "1", false}};
  for (const Caso& c : casos) EXPECT_EQ(c.guarda(b.dm, c.codigo), c.esperado) << c.codigo;
}

TEST(CatalogoEcf, EditorRefusesToDeleteARowWithRowsBelowAndTypedIntegersAreWhole) {
  BancoDeTeste b;
  // ConfirmaOperacaoCatalogo takes the level (0 for versions, 3 for fields), the operation (1
  // adds, 2 changes, 3 deletes), the loaded key and the panel values.
  const CatalogoLayout& cat = CatalogoEcf();
  // A version with blocks stays, with the refusal's message; once its blocks are gone it goes.
  EXPECT_FALSE(ConfirmaOperacaoCatalogo(b.dm, cat, 0, 3, "1", {}));
  // The refusal is shown as a message and the call returns false, leaving the version in place.
  EXPECT_EQ(b.dialogos.mensagens.value(0), "registro não pode ser excluido por motivo 1");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_0101_VERSAO"), 1);

  // A field: new, change (by the loaded key), and an integer that is not whole refused, naming its column.
  const QStringList novo{"", "7", "3", "3", "0", "1", "0", "IND_DAD", "Indicador", "0 ou 1", "S", "", ""};
  // The values follow the panel's order: index 0 is the empty key, index 1 the register code 7,
  // and index 5 the TAM column.
  ASSERT_TRUE(ConfirmaOperacaoCatalogo(b.dm, cat, 3, 1, {}, novo));
  const QString chave = texto(b, "SELECT MAX(CODIGO) FROM ECF_0112_LAYCPOS");
  QStringList alterado = novo;
  // "2,5" is not a whole number, so the change is refused with an error naming TAM and the typed
  // value in brackets.
  alterado[5] = "2,5";
  const QString erro = erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, cat, 3, 2, chave, alterado); });
  EXPECT_TRUE(erro.startsWith("ERRO ROTINA FrSpedEcf::BitBtn11: o campo TAM tem [2,5]")) << erro.toStdString();
  alterado[5] = "12";
  // The same key with "12" is accepted, and the read-back row shows TAM 12 on register 7.
  ConfirmaOperacaoCatalogo(b.dm, cat, 3, 2, chave, alterado);
  EXPECT_EQ(texto(b, "SELECT TAM || '|' || NOME || '|' || OBRIGATORIO || '|' || CODTABELA FROM ECF_0112_LAYCPOS"),
            "12|IND_DAD|S|7");
  // Register 7 now has a field below it, so its guard reports it.
  EXPECT_TRUE(ECF_0108_LAYTABS_TemRegSubord(b.dm, "7"));
  EXPECT_TRUE(ConfirmaOperacaoCatalogo(b.dm, cat, 3, 3, chave, {}));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS"), 0);

  // comLiterais gives the statement's lines with values inlined: the number unquoted, text quoted
  // and the empty strings as NULL, with the key going into the WHERE line.
  EXPECT_EQ(ComandoOperacaoCatalogo(cat, 1, 2, "4", {"", "1", "k", "Bloco", "", ""}).comLiterais(),
            (QStringList{"UPDATE ECF_0105_LAYBLOCOS", "SET", "CODVERSAO                        = 1,",
                         "BLOCO                            = 'k',", "DESCRICAO                        = 'Bloco',",
                         "OBS                              = NULL,", "CONTROLE                         = NULL", "",
                         "WHERE CODIGO = 4"}));
  // Operation 5 is not one the version panel knows, so validation raises an error naming the
  // routine and the value.
  EXPECT_EQ(erroDe([&] { ValidaOperacaoEdicao(cat, 0, 5); }),
            "ERRO void __fastcall TFrSpedEcf::EditaDados_OpLayEcfVersao( void ): valor do parâmetro operação (5) não "
            "previsto");
  // Operation 4 is refused inside the confirm step, and the message nests both routine names.
  EXPECT_EQ(erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, cat, 1, 4, "1", {}); }),
            "ERRO ROTINA FrSpedEcf::BitBtn9: ERRO ROTINA FrSpedEcf::BitBtn9Click: conteúdo da variável da operação "
            "inválida: (4)");
}

TEST(CatalogoEcf, OutlineCreateTableTextAndTableList) {
  BancoDeTeste b;
  segundaVersao(b);
  campo(b, 901, 500, "SEGUNDO_Z", 2);
  // The outline puts each block's description at column 0, each register after 7 spaces and "**",
  // and each field after 11 spaces and "***", with the fields in ordem order.
  EXPECT_EQ(EsbocoVersaoEcf(b.dm, "2"),
            (QStringList{"Bloco Z", "       ** Abertura Z", "           *** campo DO_Z", "           *** campo SEGUNDO_Z"}));
  b.dm.EnviaComandoDb("INSERT INTO ECF_0101_VERSAO (CODIGO, DESCRICAO, INICIO_VIGENCIA) VALUES (3, 'Vazia', '2024-01-01')");
  // A version with no blocks gives an empty outline.
  EXPECT_TRUE(EsbocoVersaoEcf(b.dm, "3").isEmpty());
  int emUso = 0;
  // No query is left active after the filled or the empty outline.
  for (fb::Query* q : b.dm.qr) emUso += q->active();
  EXPECT_EQ(emUso, 0);

  // Register 9's fields cover the three type cases: tipo 0 gives VARCHAR(tam), tipo 2 with 0
  // decimals gives INTEGER, and tipo 2 with 2 decimals gives DECIMAL(18, 2).
  campo(b, 1, 9, "REG", 1, 0, 4);
  campo(b, 2, 9, "DT_INI", 2, 2, 8, 0);
  campo(b, 3, 9, "VALOR", 3, 2, 18, 2);
  DataSource* ds = AbreLayCamposECF(b.dm, "9", {});
  EXPECT_EQ(TextoCreateTableEcf("R0000", ds->dataSet()),
            (QStringList{"CREATE TABLE ECF_R0000", "(", "REG VARCHAR( 4 ),", "DT_INI INTEGER,", "VALOR DECIMAL( 18, 2 )", ")"}));
  // Closes the query AbreLayCamposECF opened, so it does not stay in use.
  b.dm.FechaQueryGenerico(ds);

  b.dm.EnviaComandoDb("CREATE TABLE ECF_R0000 ( REG VARCHAR(4) )");
  // A quoted lower-case name is stored in lower case, and the list does not include it.
  b.dm.EnviaComandoDb("CREATE TABLE \"ecf_minusculas\" ( REG VARCHAR(4) )");
  const QStringList t = TabelasEcf(b.dm);
  // The catalogue's own tables head the list in name order, and the new ECF_R0000 appears exactly
  // once.
  EXPECT_EQ(t.mid(0, 7), (QStringList{"ECF_0101_VERSAO", "ECF_0105_LAYBLOCOS", "ECF_0108_LAYTABS", "ECF_0112_LAYCPOS",
                                      "ECF_0201_RVALID11", "ECF_1010_CADIMPORTA", "ECF_1020_ORDEM_REGS"}));
  EXPECT_EQ(t.count("ECF_R0000"), 1);
  EXPECT_EQ(t.count("ecf_minusculas"), 0);
  for (const QString& n : t) EXPECT_TRUE(n.startsWith("ECF")) << n.toStdString();
}

TEST(CatalogoEcf, FieldRowsFromLinesAskTwiceAndStopAtALineTheyCannotTake) {
  BancoDeTeste b;
  QStringList linhas, comandos;
  // Line 1 stored; line 2 declined at its statement (recorded, not stored); the blank line passed
  // over; line 4 declined at its pieces: the run ends there.
  b.dialogos.respostas = {true, true, true, false, false};
  MontaComandosCamposEcf(b.dm,
                         {"7;3;IND_DAD;Indicador de dados;0;1;0;0 ou 1;S", "7;4;OUTRO;Outro;0;2;0;;N", "",
                          "7;5;NUNCA;Nunca;0;1;0;;S"},
                         linhas, comandos);
  // The first question lists the line's pieces one per line, followed by "?".
  EXPECT_EQ(b.dialogos.perguntas.value(0), "7\n3\nIND_DAD\nIndicador de dados\n0\n1\n0\n0 ou 1\nS\n?");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_0112_LAYCPOS"), 1);
  // The stored row repeats the ordem 3 in REGISTRO, holds 0 in REGRAS_VALIDACAO and leaves
  // CONTROLE null.
  EXPECT_EQ(texto(b, "SELECT CODTABELA || '|' || ORDEM || '|' || REGISTRO || '|' || NOME || '|' || DESCRICAO || '|' || "
                     "TIPO || '|' || TAM || '|' || DECIMAIS || '|' || VALORES_VALIDOS || '|' || OBRIGATORIO || '|' || "
                     "REGRAS_VALIDACAO || '|' || COALESCE(CONTROLE, -1) FROM ECF_0112_LAYCPOS"),
            "7|3|3|IND_DAD|Indicador de dados|0|1|0|0 ou 1|S|0|-1");
  const QString chave = texto(b, "SELECT CODIGO FROM ECF_0112_LAYCPOS");
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas[0], "INSERT INTO ECF_0112_LAYCPOS ( CODIGO,CODTABELA,NOME,REGISTRO,ORDEM,TIPO,TAMANHO,DECIMAIS,"
                       "DESCRICAO,VALORES_VALIDOS,OBRIGATORIO,REGRAS_VALIDACAO ) VALUES ( " +
                           chave + ", 7, 3, IND_DAD, Indicador de dados, 0, 1, 0, 0 ou 1, S );");
  ASSERT_EQ(comandos.size(), 2);
  EXPECT_TRUE(comandos[1].contains("'OUTRO'")) << comandos[1].toStdString();

  // Lines the table cannot take: each ends the run naming its line, the lines before it stay.
  struct Caso {
    // Each case names a bad second line, the error's expected start and a text it must contain.
    const char* nome;
    QString segunda;
    const char* inicio;
    const char* contem;
  } casos[] = {
      {"';' inside a value", "8;2;B;Bê;0;1;0;[0;1];S", "erro rotina TFrSpedEcf::Button53Click: ",
       "Carga interrompida na linha 2 do texto de origem; 1 linha anterior foi gravada."},
      {"dash for a number", "8;2;B;Bê;0;1;-;;S", "erro rotina TFrSpedEcf::Button53Click: o campo DECIMAIS tem [-]",
       "linha 2 do texto de origem"},
      {"short line", "8;2;B;Bê", "erro rotina TFrSpedEcf::Button53Click: linha 2 do texto de origem tem 4 campo(s)",
       "Carga interrompida; 1 linha anterior foi gravada."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts from an empty field table, no queued answers and empty outputs.
    b.dm.EnviaComandoDb("DELETE FROM ECF_0112_LAYCPOS");
    b.dialogos.respostas.clear();
    b.dialogos.errosSql.clear();
    linhas.clear();
    comandos.clear();
    // Only the second line is bad, so the third is never reached.
    const QString erro = erroDe([&] { MontaComandosCamposEcf(b.dm, {"8;1;A;A;0;1;0;;S", c.segunda, "8;3;C;C;0;1;0;;S"}, linhas, comandos); });
    EXPECT_TRUE(erro.startsWith(c.inicio)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(c.contem)) << erro.toStdString();
    // The same error text is the last one passed to the SQL error window.
    EXPECT_EQ(b.dialogos.errosSql.value(b.dialogos.errosSql.size() - 1), erro);
    // The message window shows the failing line's statement, or none when it had none yet.
    const QString mostrado = b.dialogos.linhasSql.value(b.dialogos.linhasSql.size() - 1).join('\n');
    // The window never shows the stored first line's statement.
    EXPECT_FALSE(mostrado.contains("'A'")) << mostrado.toStdString();
    EXPECT_EQ(texto(b, "SELECT LIST(NOME) FROM ECF_0112_LAYCPOS"), "A");
    EXPECT_EQ(linhas.size(), 1);
  }
}

}  // namespace
