// The ECD layout catalogue without the window: its queries, the editor's operations, the loaders
// of the layout files, the CREATE TABLE text and the list of ECD tables.
#include <gtest/gtest.h>

#include <QFile>
#include <deque>

#include "core/dmdbmovra.h"
#include "core/rotinasfirebird.h"
#include "ecd/catalogoecd.h"
#include "fb/error.h"
#include "support/banco_teste.h"
#include "support/consultas_teste.h"

using testing_support::BancoDeTeste;
using testing_support::coluna;
using testing_support::erroDe;
using testing_support::texto;

namespace {

// Directory of the ECD layout files used by the loaders; it ends in a slash, so a file name is
// simply appended.
const QString kDados = QStringLiteral(TEST_DATA_DIR "/ecd/");

// Writes the bytes to a file, replacing any old content; the QFile closes when it goes out of
// scope, which flushes the data before the loader reads it. A failed open ends only this helper,
// not the calling test.
void gravaArquivo(const QString& caminho, const QByteArray& conteudo) {
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(conteudo);
}

// Each catalogue query returns only the children of the key it is given, sorted by the optional
// sort text, or in the default order when the sort is empty.
TEST(CatalogoEcd, QueriesFollowTheParentAndTheirOrder) {
  BancoDeTeste b;
  // The seeded database holds exactly one version.
  EXPECT_EQ(coluna(b, LayOutVersoesEcd(b.dm, {}), "DESCRICAO"), QStringList{"Versao Inicial da ECD"});
  // The default order is not alphabetical (that would be 0 9 I J K); the explicit "BLOCO DESC"
  // sort below gives the reverse, K J I 9 0.
  EXPECT_EQ(coluna(b, LayoutBlocosEcd(b.dm, "1", {}), "BLOCO"), (QStringList{"0", "I", "J", "K", "9"}));
  EXPECT_EQ(coluna(b, LayoutBlocosEcd(b.dm, "1", "BLOCO DESC"), "BLOCO"), (QStringList{"K", "J", "I", "9", "0"}));
  // A version with no blocks yields an empty column, not an error.
  EXPECT_TRUE(coluna(b, LayoutBlocosEcd(b.dm, "2", {}), "BLOCO").isEmpty());
  const QStringList blocoJ = coluna(b, LayoutTabsDoBlocoEcd(b.dm, "3", {}), "TEXTO_REG");
  ASSERT_FALSE(blocoJ.isEmpty());
  for (const QString& r : blocoJ) EXPECT_TRUE(r.startsWith('J')) << r.toStdString();

  // Fields come by ORDEM, whatever their keys.
  b.dm.EnviaComandoDb("INSERT INTO ECD_0112_LAYCPOS (CODIGO, CODTABELA, NOME, REGISTRO, ORDEM, TIPO, TAM, DECIMAIS) "
                      "VALUES (1, 7, 'SEGUNDO', 2, 2, 0, 1, 0)");
  // PRIMEIRO has the higher CODIGO but the lower ORDEM. Ordering by key would put SEGUNDO first,
  // so this catches that mistake; it cannot tell ORDEM from REGISTRO, because both are 1 on this
  // row.
  b.dm.EnviaComandoDb("INSERT INTO ECD_0112_LAYCPOS (CODIGO, CODTABELA, NOME, REGISTRO, ORDEM, TIPO, TAM, DECIMAIS) "
                      "VALUES (2, 7, 'PRIMEIRO', 1, 1, 0, 1, 0)");
  EXPECT_EQ(coluna(b, LayoutCamposDaTabelaEcd(b.dm, "7", {}), "NOME"), (QStringList{"PRIMEIRO", "SEGUNDO"}));

  // A sort that is not a list of columns never reaches the database.
  EXPECT_TRUE(erroDe([&] { LayOutVersoesEcd(b.dm, "CODIGO; DELETE FROM ECD_0101_VERSAO"); })
                  .startsWith("erro rotina TdmdbMovra::LayOutVersoesEcd: \n"));
  // No chosen version (an empty grid): the database's refusal in the message window, then thrown.
  EXPECT_TRUE(erroDe([&] { LayoutBlocosEcd(b.dm, "", {}); }).startsWith("erro rotina TdmdbMovra::LayoutBlocosEcd: \n"));
  // Only the empty-version query reached the message window; the rejected sort produced no SQL
  // error.
  EXPECT_EQ(b.dialogos.errosSql.size(), 1);
  // The DELETE hidden in the sort never ran, so the single version is still there.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0101_VERSAO"), 1);
}

// New, change and delete at every level, from the panel's texts (CODIGO first).
TEST(CatalogoEcd, EditorAddsChangesAndDeletesOneRowAtEachLevel) {
  // Each test gets a fresh seeded database, so the counts below start from the seed.
  BancoDeTeste b;
  // The texts follow the panel's field order, with CODIGO first and always left blank; the editor
  // assigns the key.
  struct Caso {
    NivelEcd nivel;
    QStringList novo, alterado;
    const char* coluna;  // a column that the change touches
    const char* esperado;
  } casos[] = {
      {NivelEcd::Versoes, {"", "Versão 9.00 d'ECD", "01/01/2020", "__/__/____", ""},
       {"", "Versão 9.01", "01/02/2020", "31/12/2020", ""}, "FIM_VIGENCIA", "2020-12-31"},
      {NivelEcd::Blocos, {"", "1", "Z", "Bloco novo", "", ""}, {"", "1", "Z", "Bloco novo", "obs", "7"}, "CONTROLE", "7"},
      {NivelEcd::Tabelas, {"", "2", "I999", "RegistroI999", "Teste", "1:N", "nivel 3", ""},
       {"", "2", "I998", "RegistroI998", "Teste", "1:N", "nivel 3", ""}, "TEXTO_REG", "I998"},
      {NivelEcd::Campos, {"", "5", "VL_X", "1", "1", "2", "19", "2", "Valor", "", "S", "", ""},
       {"", "5", "VL_X", "-3", "1", "2", "19", "2,5", "Valor", "", "N", "", ""}, "REGISTRO", "-3"},
  };
  for (const Caso& c : casos) {
    // NivelCatalogo maps each level to its table, so the same three operations run against four
    // tables.
    const QString tabela = NivelCatalogo(c.nivel).tabela;
    SCOPED_TRACE(tabela.toStdString());
    const qint64 antes = b.conta("SELECT COUNT(*) FROM " + tabela);
    // Operation 1 inserts and needs no key; operations 2 and 3 act on the key passed in.
    ConfirmaOperacaoCatalogo(b.dm, c.nivel, 1, QString(), c.novo);
    ASSERT_EQ(b.conta("SELECT COUNT(*) FROM " + tabela), antes + 1);
    // The new row is taken to be the one with the highest key.
    const QString chave = texto(b, "SELECT MAX(CODIGO) FROM " + tabela);

    ConfirmaOperacaoCatalogo(b.dm, c.nivel, 2, chave, c.alterado);
    // Example: the Versoes change enters "31/12/2020", and FIM_VIGENCIA reads back as
    // "2020-12-31".
    EXPECT_EQ(texto(b, QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = %3").arg(c.coluna, tabela, chave)), c.esperado);
    // A change must update in place, so the count stays one above the starting value.
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + tabela), antes + 1);

    // Deleting uses only the key; the text list is empty.
    ConfirmaOperacaoCatalogo(b.dm, c.nivel, 3, chave, {});
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + tabela), antes);
  }
  // Texts are stored as typed, apostrophe and accents included; an unfilled date mask is NULL;
  // 2,5 reaches an integer column as 2.5, which the database rounds.
  ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Versoes, 1, QString(), casos[0].novo);
  // CODIGO > 1 leaves out the seeded version. The "__/__/____" mask in casos[0].novo was stored as
  // NULL, and the apostrophe and accents survive quoting.
  EXPECT_EQ(texto(b, "SELECT DESCRICAO FROM ECD_0101_VERSAO WHERE FIM_VIGENCIA IS NULL AND CODIGO > 1"),
            "Versão 9.00 d'ECD");
  // In the changed field texts, "2,5" is the decimals entry; the comma becomes a decimal point,
  // and the integer column rounds 2.5 to 3.
  ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Campos, 1, QString(), casos[3].alterado);
  EXPECT_EQ(texto(b, "SELECT DECIMAIS FROM ECD_0112_LAYCPOS"), "3");

  // Deleting a version leaves its blocks.
  ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Versoes, 3, "1", {});
  // Version 1 keeps the five blocks seen in the first test; deleting a version does not cascade.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0105_LAYBLOCOS WHERE CODVERSAO = 1"), 5);
}

TEST(CatalogoEcd, EditorErrorsNameTheirRoutineAndStoreNothing) {
  BancoDeTeste b;
  const QStringList versao{"", "Versão", "01/01/2020", "", ""};
  // Each level reports through its own button's name: Campos through BitBtn11, Blocos through
  // BitBtn6 and Versoes through BitBtn4. The routine name appears twice, and the rejected
  // operation number is shown in parentheses.
  EXPECT_EQ(erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Campos, 4, "1", {}); }),
            "ERRO ROTINA FrSpedECD::BitBtn11: ERRO ROTINA FrSpedECD::BitBtn11Click: conteúdo da variável da operação "
            "inválida: (4)");
  EXPECT_EQ(erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Blocos, 0, "1", {}); }),
            "ERRO ROTINA FrSpedECD::BitBtn6: ERRO ROTINA FrSpedECD::BitBtn6Click: conteúdo da variável da operação "
            "inválida: (0)");
  // ValidaOperacaoEdicao accepts 4 for Versoes but rejects 7 for Campos; an accepted value
  // produces no error text.
  EXPECT_EQ(erroDe([&] { ValidaOperacaoEdicao(NivelEcd::Campos, 7); }),
            "ERRO void __fastcall TFrSpedECD::EditaDados_OpCampos( void ): valor do parâmetro operação (7) não previsto");
  EXPECT_TRUE(erroDe([&] { ValidaOperacaoEdicao(NivelEcd::Versoes, 4); }).isEmpty());

  // A NOT NULL column left blank: the database's message with the statement, values written in.
  const QString semDescricao = erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Versoes, 1, {}, {"", "", "01/01/2020", "", ""}); });
  // A database refusal is wrapped twice, first by the button and then by EnviaComandoDb.
  EXPECT_TRUE(semDescricao.startsWith("ERRO ROTINA FrSpedECD::BitBtn4: ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): "))
      << semDescricao.toStdString();
  // The message includes the statement with its values already written in, after a newline.
  EXPECT_TRUE(semDescricao.contains("\ncomando sql: INSERT INTO ECD_0101_VERSAO ( ")) << semDescricao.toStdString();
  // A date that does not exist, a change with no row loaded.
  EXPECT_TRUE(erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Versoes, 2, "1", {"", "x", "31/02/2015", "", ""}); })
                  .startsWith("ERRO ROTINA FrSpedECD::BitBtn4: "));
  // A delete with an empty key never reaches the database; it is refused with the "no row loaded"
  // text.
  EXPECT_TRUE(erroDe([&] { ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Versoes, 3, "", {}); })
                  .startsWith("ERRO ROTINA FrSpedECD::BitBtn4: nenhum registro foi carregado"));
  // None of the failures stored or changed anything. Even the change to key 1 with the impossible
  // date left its description alone.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0101_VERSAO"), 1);
  EXPECT_EQ(texto(b, "SELECT DESCRICAO FROM ECD_0101_VERSAO"), "Versao Inicial da ECD");
}

TEST(CatalogoEcd, UpdateTextLinesUpItsValuesAndDeleteNamesOnlyTheKey) {
  // ComandoOperacaoCatalogo builds the statement without running it. Numbers are written bare,
  // texts are quoted, empty texts become NULL, and the names are padded to a fixed width. A blank
  // line comes before the WHERE.
  const ComandoCatalogo alt = ComandoOperacaoCatalogo(NivelEcd::Blocos, 2, "4", {"", "1", "K", "Blocão", "", ""});
  EXPECT_EQ(alt.comLiterais(), (QStringList{"UPDATE ECD_0105_LAYBLOCOS", "SET",
                                            "CODVERSAO                        = 1,",
                                            "BLOCO                            = 'K',",
                                            "DESCRICAO                        = 'Blocão',",
                                            "OBS                              = NULL,",
                                            "CONTROLE                         = NULL", "", "WHERE CODIGO = 4"}));
  // A delete names only the key. The double space after FROM is part of the generated text.
  EXPECT_EQ(ComandoOperacaoCatalogo(NivelEcd::Campos, 3, "9", {}).comLiterais(),
            (QStringList{"DELETE FROM  ECD_0112_LAYCPOS", "WHERE CODIGO = 9"}));
}

TEST(CatalogoEcd, RegistersLoaderPadsTheCodeAndStopsAtARefusedLine) {
  BancoDeTeste b;
  CarregaTabelasEcd(b.dm, kDados + "tabelas_layout.csv");
  // One question per non-blank line of the file.
  EXPECT_EQ(b.dialogos.perguntas.size(), 2);  // the blank line is passed over
  // The question quotes the register's name.
  EXPECT_TRUE(b.dialogos.perguntas.value(0).contains("'Registro0050'")) << b.dialogos.perguntas.value(0).toStdString();
  struct Esperado {
    const char* codigo;
    const char* coluna;
    const char* valor;
  } esperados[] = {{"100", "TEXTO_REG", "0050"}, {"100", "NOME", "Registro0050"}, {"100", "OBS", "nivel 3"},
                   {"100", "OCORRENCIAS", "1:N"},  {"100", "CODBLOCO", "2"},        {"101", "TEXTO_REG", "I050"},
                   {"101", "DESCRICAO", "Contas do plano d'outra empresa"},          {"101", "OCORRENCIAS", "1:N"}};
  for (const Esperado& e : esperados)
    EXPECT_EQ(texto(b, QStringLiteral("SELECT %1 FROM ECD_0108_LAYTABS WHERE CODIGO = %2").arg(e.coluna, e.codigo)),
              e.valor)
        << e.coluna;

  // The same file again: its first key exists; the loading stops there with the message window.
  const QString erro = erroDe([&] { CarregaTabelasEcd(b.dm, kDados + "tabelas_layout.csv"); });
  // Reloading the file stops at its first line, because that key already exists. The error names
  // the list-based EnviaComandoDb.
  EXPECT_TRUE(erro.startsWith("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n")) << erro.toStdString();
  ASSERT_EQ(b.dialogos.errosSql.size(), 1);
  // linhasSql keeps the refused statement's lines for the window.
  EXPECT_TRUE(b.dialogos.linhasSql.value(0).value(0).startsWith("INSERT INTO ECD_0108_LAYTABS"));
  // The count is unchanged at 65, so the second run added no rows.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0108_LAYTABS"), 65);

  // "No" ends the loading; a short line ends it with its number, rows before it kept.
  testing_support::TempDir d;
  gravaArquivo(d.file("t.csv"), "200;1;Um;0000;1;1\n201;1;Dois;0001;1;1\n");
  // Yes to the first line, no to the second: loading ends after key 200.
  b.dialogos.respostas = {true, false};
  CarregaTabelasEcd(b.dm, d.file("t.csv"));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE CODIGO >= 200"), 1);
  gravaArquivo(d.file("c.csv"), "300;1;Um;0000;1;1\n301;1;Dois\n302;1;Tres;0002;1;1\n");
  const QString curta = erroDe([&] { CarregaTabelasEcd(b.dm, d.file("c.csv")); });
  EXPECT_TRUE(curta.startsWith("linha 2 do arquivo")) << curta.toStdString();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE CODIGO >= 300"), 1);

  // A file that cannot be opened produces a message, not an exception.
  CarregaTabelasEcd(b.dm, d.file("nao existe.csv"));
  EXPECT_EQ(b.dialogos.mensagens.value(0), "arquivo " + d.file("nao existe.csv") + " não pode ser aberto");
}

// The loader writes the file's own keys; the editor's next "Novo" must not collide with them,
// however the loading ended, and a generator already past them is left where it is.
TEST(CatalogoEcd, RegistersLoaderLeavesTheGeneratorPastTheLoadedKeys) {
  const QStringList novo{"", "2", "I999", "RegistroI999", "Teste", "1:N", "nivel 3", ""};
  struct Caso {
    const char* nome;
    // The seed leaves the generator at 63; any value of 0 or more is set explicitly first.
    int geradorAntes;  // -1: as the seeding left it (at the last seeded key, 63)
    QByteArray arquivo;
    std::deque<bool> respostas;
    bool falha;
    int chaveDoNovo;
  } casos[] = {
      {"lido inteiro", -1, "64;2;Um;0000;1;1\n66;2;Dois;0001;1;1\n", {}, false, 67},
      {"parado por Nao", -1, "64;2;Um;0000;1;1\n66;2;Dois;0001;1;1\n", {true, false}, false, 65},
      {"linha recusada", -1, "64;2;Um;0000;1;1\n1;2;Repetida;0001;1;1\n", {}, true, 65},
      {"linha curta", -1, "70;2;Um;0000;1;1\n71;2\n", {}, true, 71},
      {"gerador adiante", 500, "64;2;Um;0000;1;1\n", {}, false, 501},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BancoDeTeste b;
    if (c.geradorAntes >= 0) AjustaGenerator(b.dm.tr, "ECD_0108_LAYTABS", c.geradorAntes);
    testing_support::TempDir d;
    gravaArquivo(d.file("t.csv"), c.arquivo);
    b.dialogos.respostas = c.respostas;
    // The loader fails only in the refused-line and short-line cases.
    EXPECT_EQ(!erroDe([&] { CarregaTabelasEcd(b.dm, d.file("t.csv")); }).isEmpty(), c.falha);
    ConfirmaOperacaoCatalogo(b.dm, NivelEcd::Tabelas, 1, QString(), novo);
    // conta is used here to read the new row's CODIGO as a number.
    EXPECT_EQ(b.conta("SELECT CODIGO FROM ECD_0108_LAYTABS WHERE TEXTO_REG = 'I999'"), c.chaveDoNovo);
  }
}

TEST(CatalogoEcd, FieldsLoaderConvertsTypeAndSizesAndWrapsItsErrors) {
  BancoDeTeste b;
  // The fields are stored under table key 15.
  CarregaCamposEcd(b.dm, kDados + "campos_layout.csv", "15");
  ASSERT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS WHERE CODTABELA = 15"), 3);
  struct Esperado {
    const char* nome;
    const char* valores;  // ORDEM REGISTRO TIPO TAM DECIMAIS OBRIGATORIO VALORES_VALIDOS
  } esperados[] = {{"REG", "1|1|0|4|0|S|I050"}, {"COD_CTA", "2|2|0|0|0|S|"}, {"VL_CTA", "3|3|1|19|2||"}};
  // Example: VL_CTA stores ORDEM 3, REGISTRO 3, TIPO 1, TAM 19 and DECIMAIS 2. Its empty
  // OBRIGATORIO and VALORES_VALIDOS come out as empty strings through TRIM and COALESCE.
  for (const Esperado& e : esperados)
    EXPECT_EQ(texto(b, QStringLiteral("SELECT ORDEM || '|' || REGISTRO || '|' || TIPO || '|' || TAM || '|' || DECIMAIS "
                                      "|| '|' || COALESCE(TRIM(OBRIGATORIO), '') || '|' || COALESCE(VALORES_VALIDOS, '') "
                                      "FROM ECD_0112_LAYCPOS WHERE NOME = '%1'")
                               .arg(e.nome)),
              e.valores);
  // Accented text from the file is stored unchanged.
  EXPECT_EQ(texto(b, "SELECT DESCRICAO FROM ECD_0112_LAYCPOS WHERE NOME = 'COD_CTA'"), "Código da conta analítica");

  // "No" at the first question of a line ends the whole loading.
  b.dialogos.perguntas.clear();
  // Each line asks two questions. The first line gets yes, yes and is stored; the second line's
  // first question gets no, which ends the load after three questions.
  b.dialogos.respostas = {true, true, false};
  CarregaCamposEcd(b.dm, kDados + "campos_layout.csv", "16");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS WHERE CODTABELA = 16"), 1);
  EXPECT_EQ(b.dialogos.perguntas.size(), 3);

  // A heading line: its size heading is no number.
  testing_support::TempDir d;
  // A heading line whose Tamanho column is not a number.
  gravaArquivo(d.file("cab.csv"), "Nº;Campo;Descrição;Tipo;Tamanho;Decimais;Valores;Obrigatório\n");
  const QString erro = erroDe([&] { CarregaCamposEcd(b.dm, d.file("cab.csv"), "17"); });
  // The conversion failure is wrapped under Button17Click. The same text also goes to the SQL
  // error window, and nothing is stored.
  EXPECT_TRUE(erro.startsWith("ERRO ROTINA TFrSpedECD::Button17Click:\n")) << erro.toStdString();
  EXPECT_EQ(b.dialogos.errosSql.value(0), erro);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0112_LAYCPOS WHERE CODTABELA = 17"), 0);
}

TEST(CatalogoEcd, BlocksLoaderSkipsTheHeadingAndLinesAnsweredNo) {
  BancoDeTeste b;
  // X: yes, yes; Y: no (next line); Z: yes, no (not sent).
  b.dialogos.respostas = {true, true, false, true, false};
  CarregaBlocosEcd(b.dm, kDados + "blocos_versao.txt", "1");
  // Six rows in total: the seeded blocks plus X alone.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0105_LAYBLOCOS"), 6);
  EXPECT_EQ(texto(b, "SELECT DESCRICAO FROM ECD_0105_LAYBLOCOS WHERE BLOCO = 'X' AND CODVERSAO = 1"), "Bloco de teste");
  // The heading line raised no question; only the lines for X, Y and Z did.
  EXPECT_EQ(b.dialogos.perguntas.size(), 5);
}

TEST(CatalogoEcd, CreateTableTextOfARegister) {
  BancoDeTeste b;
  // All rows are for table 4. TIPO 0 maps to VARCHAR(TAM); 1 to DATE; 2 to INTEGER with no
  // decimals or DECIMAL(TAM, DECIMAIS) with them; 3 to TIME; and 7 to the "não previsto" text.
  for (const char* v : {"1, 4, 'REG', 1, 1, 0, 4, 0", "2, 4, 'DT_INI', 2, 2, 1, 8, 0", "3, 4, 'QTD', 3, 3, 2, 9, 0",
                        "4, 4, 'VL', 4, 4, 2, 19, 2", "5, 4, 'HORA', 5, 5, 3, 0, 0", "6, 4, 'X', 6, 6, 7, 0, 0"})
    b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO ECD_0112_LAYCPOS (CODIGO, CODTABELA, NOME, REGISTRO, ORDEM, TIPO, "
                                       "TAM, DECIMAIS) VALUES (%1)")
                            .arg(QLatin1String(v)));
  DataSource* ds = LayoutCamposDaTabelaEcd(b.dm, "4", {});
  // The table name gets the ECD_ prefix. Every column line except the last ends in a comma.
  EXPECT_EQ(TextoCreateTableEcd("Registro0000", ds->dataSet()),
            (QStringList{"CREATE TABLE ECD_Registro0000", "(", "REG VARCHAR( 4 ),", "DT_INI DATE,", "QTD INTEGER,",
                         "VL DECIMAL( 19, 2 ),", "HORA TIME,", "X não previsto", ")"}));
  // After the text is built, the dataset is left at record number 0.
  EXPECT_EQ(ds->dataSet()->recNo(), 0);
  // Each DataSource is closed before the next query opens one.
  b.dm.FechaQueryGenerico(ds);
  ds = LayoutCamposDaTabelaEcd(b.dm, "5", {});
  // A table with no fields still produces its header and an empty pair of parentheses.
  EXPECT_EQ(TextoCreateTableEcd("Registro0001", ds->dataSet()), (QStringList{"CREATE TABLE ECD_Registro0001", "(", ")"}));
  b.dm.FechaQueryGenerico(ds);
}

TEST(CatalogoEcd, TableListHoldsEveryEcdTableOnce) {
  BancoDeTeste b;
  const QStringList t = TabelasEcd(b.dm);
  // Each named table appears exactly once, and every name starts with ECD.
  for (const char* nome : {"ECD_0101_VERSAO", "ECD_0112_LAYCPOS", "ECD_CADIMPORTA", "ECD_REG_0000", "ECD_REG_J150"})
    EXPECT_EQ(t.count(nome), 1) << nome;
  for (const QString& n : t) EXPECT_TRUE(n.startsWith("ECD")) << n.toStdString();
}

}  // namespace
