// The layout catalogues that every opening seeds: what a new database holds, the bytes of the
// titles as stored, and how later openings treat emptied, part-filled and edited catalogues.
#include <gtest/gtest.h>

#include <QMap>

#include "core/rotinasfirebird.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// GEN_ID with an increment of 0 reads the generator's current value without advancing it, so
// checking a table leaves its key sequence where the seeding left it.
qint64 gerador(BancoDeTeste& b, const QString& tabela) {
  return b.conta("SELECT GEN_ID(GEN_" + tabela + ", 0) FROM RDB$DATABASE");
}

// Runs the statements and commits, then closes the database and opens it again.
void reabreApos(BancoDeTeste& b, const QStringList& comandos) {
  // Each command runs in the shared transaction, and the commit must come before closing so the
  // edits survive into the reopening. That reopening runs the seeding again, which is the
  // behaviour under test.
  for (const QString& c : comandos) ExecutaComando(b.dm.tr, c);
  b.dm.tr.commit();
  b.dm.FechaBancoDeDados();
  // A fatal failure here ends only this helper. The calling test keeps running and then reports on
  // a database that was never reopened.
  ASSERT_TRUE(b.abre());
}

// The state a seeded table is expected to have after an opening, one entry per table.
struct Estado {
  // Expected row count (COUNT(*)).
  int linhas;
  // Expected current generator value. It can differ from linhas: the three EFD tables hold rows
  // while their generators stay at 0.
  int gerador;
};

// The nine seeded tables as a first opening leaves them: rows (codes 1 to n) and generator.
const QList<QPair<QString, Estado>> completo = {
    {"ECF_0101_VERSAO", {1, 1}},    {"ECF_0105_LAYBLOCOS", {17, 17}}, {"ECF_0108_LAYTABS", {176, 176}},
    {"ECD_0101_VERSAO", {1, 1}},    {"ECD_0105_LAYBLOCOS", {5, 5}},   {"ECD_0108_LAYTABS", {63, 63}},
    {"EFD_I0_0120_VERSAO", {1, 0}}, {"EFD_I0_0121_BLOCOS", {10, 0}},  {"EFD_I0_0122_TABS", {236, 0}},
};

// Every table complete, but those given in outros, which hold what they say.
void confereCatalogos(BancoDeTeste& b, const QMap<QString, Estado>& outros = {}) {
  // Each of the nine tables is checked, including those not named in outros, so an edit that
  // spills into a neighbouring table is caught.
  for (const auto& [tabela, esperado] : completo) {
    // Tags every failure from this iteration with the table's name.
    SCOPED_TRACE(tabela.toStdString());
    // An entry in outros replaces the complete state for that table only.
    const Estado e = outros.value(tabela, esperado);
    // Only the row count is checked here; the generator is checked on the next line.
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + tabela), e.linhas);
    EXPECT_EQ(gerador(b, tabela), e.gerador);
    // Skipped for overridden tables, whose codes may have gaps or no rows at all (MIN would be
    // NULL).
    if (!outros.contains(tabela)) {
      // Packs MIN and MAX into one number, which is 1000 + n only when the codes run from 1 to n
      // (for n under 1000). For example, ECD_0105_LAYBLOCOS with 5 rows gives 1 * 1000 + 5 = 1005;
      // a first code of 2 would give 2005.
      EXPECT_EQ(b.conta("SELECT MIN(CODIGO) * 1000 + MAX(CODIGO) FROM " + tabela), 1000 + e.linhas);
    }
  }
}

// The template is a database created anew and opened once; this copy is opened a second time.
TEST(SementeCatalogo, NewDatabaseHoldsEachCatalogueOnceAndTheEditorsNextKeysAreFree) {
  // The fixture's database has already been opened once, so this test checks that a second opening
  // adds no duplicate rows.
  BancoDeTeste b;
  confereCatalogos(b);
  // An empty message list also shows this opening did not report creating a database.
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
  // PegaGenProcedure returns the next key. ECD versions stand at 1, so it gives 2, and ECF blocks
  // and registers give 18 and 177. The generators therefore sit past the seeded codes, and a
  // user's insert cannot collide with a seeded row.
  EXPECT_EQ(b.dm.PegaGenProcedure("ECD_0101_VERSAO"), 2);
  EXPECT_EQ(b.dm.PegaGenProcedure("ECF_0105_LAYBLOCOS"), 18);
  EXPECT_EQ(b.dm.PegaGenProcedure("ECF_0108_LAYTABS"), 177);
}

// Checks seeded column values with COUNT queries, each compared to the number of rows expected to
// match.
TEST(SementeCatalogo, ColumnsFollowTheirRules) {
  BancoDeTeste b;
  // o_que names a group of checks. An empty o_que continues the group of the case above it.
  struct Caso {
    const char* o_que;
    const char* sql;
    int esperado;
  };
  // Both the rules and the odd cases are pinned here: padding blanks, texts stored as NULL or
  // empty, and registers left out. A change to the seed data shows up as a count that no longer
  // matches.
  const Caso casos[] = {
      {"versions", "SELECT COUNT(*) FROM ECD_0101_VERSAO WHERE CODIGO = 1 AND DESCRICAO = 'Versao Inicial da ECD' "
                   "AND INICIO_VIGENCIA = '2000-01-01' AND FIM_VIGENCIA IS NULL AND CONTROLE IS NULL", 1},
      {"", "SELECT COUNT(*) FROM ECF_0101_VERSAO WHERE CODIGO = 1 AND DESCRICAO = 'Versao Inicial' "
           "AND INICIO_VIGENCIA = '2000-01-01' AND FIM_VIGENCIA IS NULL AND CONTROLE IS NULL", 1},
      {"", "SELECT COUNT(*) FROM EFD_I0_0120_VERSAO WHERE CODIGO = 1 AND DESCRICAO = 'Versao Inicial da EFD ICMS/IPI' "
           "AND INICIO_VIGENCIA = '2000-01-01' AND FIM_VIGENCIA IS NULL AND CONTROLE IS NULL", 1},
      {"blocks of version 1", "SELECT COUNT(*) FROM ECD_0105_LAYBLOCOS WHERE CODVERSAO = 1 AND OBS IS NULL AND CONTROLE IS NULL", 5},
      {"", "SELECT COUNT(*) FROM ECF_0105_LAYBLOCOS WHERE CODVERSAO = 1 AND OBS IS NULL AND CONTROLE IS NULL", 17},
      {"", "SELECT COUNT(*) FROM EFD_I0_0121_BLOCOS WHERE CODVERSAO = 1 AND OBS IS NULL AND CONTROLE IS NULL", 10},
      {"a register's block is the one its code begins with",
       "SELECT COUNT(*) FROM ECD_0108_LAYTABS T JOIN ECD_0105_LAYBLOCOS B ON B.CODIGO = T.CODBLOCO "
       "WHERE B.BLOCO = SUBSTRING(T.TEXTO_REG FROM 1 FOR 1)", 63},
      {"", "SELECT COUNT(*) FROM ECF_0108_LAYTABS T JOIN ECF_0105_LAYBLOCOS B ON B.CODIGO = T.CODBLOCO "
           "WHERE B.BLOCO = SUBSTRING(T.TEXTO_REG FROM 1 FOR 1)", 176},
      {"", "SELECT COUNT(*) FROM EFD_I0_0122_TABS T JOIN EFD_I0_0121_BLOCOS B ON B.CODIGO = T.CODBLOCO "
           "WHERE B.BLOCO = SUBSTRING(T.TEXTO_REG FROM 1 FOR 1)", 236},
      {"ECD rows of block I", "SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE CODBLOCO = 2", 27},
      {"ECD name and level", "SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE NOME = 'registro' || TEXTO_REG "
                             "AND OBS SIMILAR TO 'nivel [0-5]' AND CONTROLE IS NULL", 63},
      {"", "SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE TEXTO_REG IN ('0000', '9999') AND OBS = 'nivel 0'", 2},
      {"ECD occurrences stored as text",
       "SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE TEXTO_REG IN ('I150', 'I350', 'J005') AND OCORRENCIAS = '01:12:00'", 3},
      {"", "SELECT COUNT(*) FROM ECD_0108_LAYTABS WHERE TEXTO_REG IN ('J801', 'K030') AND OCORRENCIAS = '00:01:00'", 2},
      {"ECF name and description", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE NOME = 'Registro' || TEXTO_REG AND "
                                   "DESCRICAO STARTING WITH 'Registro ' || TEXTO_REG || ': ' AND OCORRENCIAS IS NULL "
                                   "AND OBS IS NULL AND CONTROLE IS NULL AND CHAR_LENGTH(TEXTO_REG) = 4", 176},
      {"ECF first and last rows", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE (CODIGO = 1 AND TEXTO_REG = '0000' AND "
                                  "CODBLOCO = 1) OR (CODIGO = 176 AND TEXTO_REG = '9990' AND CODBLOCO = 17)", 2},
      {"ECF rows of X and Q", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE CODBLOCO = 15", 30},
      {"", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE CODBLOCO = 10", 3},
      {"ECF registers left out", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE TEXTO_REG IN ('K915', 'K935', '9999')", 0},
      {"ECF titles ending in a blank", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE "
                                       "CHAR_LENGTH(DESCRICAO) > CHAR_LENGTH(TRIM(TRAILING FROM DESCRICAO))", 90},
      {"ECF titles with an en dash", "SELECT COUNT(*) FROM ECF_0108_LAYTABS WHERE POSITION('–' IN DESCRICAO) > 0", 17},
      {"EFD block titles padded, upper case", "SELECT COUNT(*) FROM EFD_I0_0121_BLOCOS WHERE "
                                              "CHAR_LENGTH(DESCRICAO) = 52 AND DESCRICAO = UPPER(DESCRICAO)", 10},
      {"EFD codes of blocks B to K end in a blank",
       "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CHAR_LENGTH(TEXTO_REG) = 5 AND NOME = 'A'", 176},
      {"", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CHAR_LENGTH(TEXTO_REG) = 4 AND NOME = 'A' AND "
           "SUBSTRING(TEXTO_REG FROM 1 FOR 1) IN ('0', '1', '9')", 60},
      {"EFD titles of up to 82 characters end in one blank",
       "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CHAR_LENGTH(DESCRICAO) <= 83 AND "
       "CHAR_LENGTH(TRIM(TRAILING FROM DESCRICAO)) = CHAR_LENGTH(DESCRICAO) - 1", 189},
      {"", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE CHAR_LENGTH(DESCRICAO) >= 84 AND "
           "CHAR_LENGTH(TRIM(TRAILING FROM DESCRICAO)) = CHAR_LENGTH(DESCRICAO)", 47},
      {"EFD titles with an en dash", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE POSITION('–' IN DESCRICAO) > 0", 24},
      {"EFD levels", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE TEXTO_REG IN ('0000', '9999') AND NIVEL = '0'", 2},
      {"", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE (TEXTO_REG LIKE '_001%' OR TEXTO_REG LIKE '_990%') AND NIVEL = '1'", 20},
      {"EFD occurrences stored as text",
       "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE OCORRENCIAS = '0,0423611111111111'", 25},
      {"", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE (TEXTO_REG = '1975' AND OCORRENCIAS = '0,0444444444444444') OR "
           "(TEXTO_REG = 'H020' AND OCORRENCIAS = '1.N') OR (TEXTO_REG = '1923' AND OCORRENCIAS = '1N') OR "
           "(TEXTO_REG IN ('0206', 'C101') AND OCORRENCIAS = '0,0423611111111111')", 5},
      {"B035: level 1:N, occurrence empty but not NULL",
       "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE TEXTO_REG = 'B035' AND NIVEL = '1:N' AND "
       "OCORRENCIAS IS NOT NULL AND CHAR_LENGTH(OCORRENCIAS) = 0", 1},
      {"EFD has no H030", "SELECT COUNT(*) FROM EFD_I0_0122_TABS WHERE TEXTO_REG = 'H030'", 0},
  };
  // Starts empty and is replaced by each non-empty label, so every failure names the group its
  // case belongs to.
  const char* grupo = "";
  for (const Caso& c : casos) {
    if (*c.o_que) grupo = c.o_que;
    // fromUtf8 is needed because some queries contain the en dash as UTF-8 in this source file.
    // The SQL goes into the failure text so the exact failing query is visible.
    EXPECT_EQ(b.conta(QString::fromUtf8(c.sql)), c.esperado) << grupo << ": " << c.sql;
  }
}

// The bytes as stored (Windows-1252): en dash 0x96, curly quotes 0x93 and 0x94, acute accent
// 0xB4, the blanks that pad or end a title.
TEST(SementeCatalogo, TitlesAreStoredByteForByte) {
  // Each case reads one stored value and compares it with its expected Windows-1252 bytes.
  BancoDeTeste b;
  // tabela and coluna name where the value lives, and filtro is the WHERE clause that must pick
  // exactly one row.
  struct Caso {
    const char* tabela;
    const char* coluna;
    const char* filtro;
    // Adjacent string literals are split after some hex escapes, so the next letter is not read as
    // part of the escape.
    QByteArray bytes;
  };
  const Caso casos[] = {
    {"ECD_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'I150'",
     "Saldos Peri\xf3" "dicos \x96 Identifica\xe7\xe3o do Per\xedodo"},
    {"ECD_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'I350'",
     "Saldos das Contas de Resultado Antes do Encerramento \x96 Identifica\xe7\xe3o da Data"},
    {"ECD_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = '0020'",
     "Escritura\xe7\xe3o Cont\xe1" "bil Descentralizada "},
    {"ECD_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'J930'",
     "Signat\xe1rios da Escritura\xe7\xe3o "},
    {"ECD_0105_LAYBLOCOS", "DESCRICAO", "CODIGO = 1",
     "Abertura, Identifica\xe7\xe3o e Refer\xeancias"},
    {"ECF_0105_LAYBLOCOS", "DESCRICAO", "CODIGO = 1",
     "Abert"},
    {"ECF_0105_LAYBLOCOS", "DESCRICAO", "CODIGO = 6",
     "Lucro L\xedquido \x96 Lucro Rea"},
    {"ECF_0105_LAYBLOCOS", "DESCRICAO", "CODIGO = 7",
     "Livro Eletr\xf4nico de Apura\xe7\xe3o do Lucro Real (e-Lalur) e Livro Eletr\xf4nico de Apura\xe7\xe3o da Base de C\xe1lculo da CSLL (e-Lacs) ."},
    {"ECF_0105_LAYBLOCOS", "DESCRICAO", "CODIGO = 14",
     "Declara\xe7\xe3o Pa\xeds-a-Pa\xeds (Country-by-Country Report)"},
    {"ECF_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = '0010'",
     "Registro 0010: Par\xe2metros de Tributa\xe7\xe3o "},
    {"ECF_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'V010'",
     "Registro V010: DEREX - Institui\xe7\xe3o "},
    {"ECF_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'V030'",
     "Registro V030: DEREX \x96 Per\xedodo - M\xeas"},
    {"ECF_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = 'X480'",
     "Registro X480: Repes, Recap, Padis, PATVD, Reidi, Repenec, Reicomp, Retaero, Recine, Res\xed" "duos S\xf3lidos, Recopa, Copa do Mundo, Retid, REPNBL-Redes, Reif e Olimp\xed" "adas "},
    {"ECF_0108_LAYTABS", "DESCRICAO", "TEXTO_REG = '9990'",
     "Registro 9990: Encerramento do Bloco 9."},
    {"EFD_I0_0121_BLOCOS", "DESCRICAO", "CODIGO = 3",
     "DOCUMENTOS FISCAIS I \x96 MERCADORIAS (ICMS/IPI)       "},
    {"EFD_I0_0121_BLOCOS", "DESCRICAO", "CODIGO = 4",
     "DOCUMENTOS FISCAIS II - SERVI\xc7OS (ICMS)             "},
    {"EFD_I0_0121_BLOCOS", "DESCRICAO", "CODIGO = 6",
     "CONTROLE DO CR\xc9" "DITO DE ICMS DO ATIVO PERMANENTE CIAP"},
    {"EFD_I0_0121_BLOCOS", "DESCRICAO", "CODIGO = 7",
     "INVENT\xc1RIO F\xcdSICO                                   "},
    {"EFD_I0_0122_TABS", "TEXTO_REG", "CODIGO = 1",
     "0000"},
    {"EFD_I0_0122_TABS", "TEXTO_REG", "CODIGO = 36",
     "C100 "},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = '0400'",
     "Tabela de Natureza da Opera\xe7\xe3o/ Presta\xe7\xe3o "},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'B035 '",
     "Detalhamento por combina\xe7\xe3o de al\xedquota e item da lista de servi\xe7os da Lei Complementar n\xba 116/2003"},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'C177 '",
     "Complemento de Item \x96 Outras informa\xe7\xf5" "es (C\xf3" "d. 01, 55) \x96 (V\xe1lido a partir de 01/01/2019)"},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'C197 '",
     "Outras Obriga\xe7\xf5" "es Tribut\xe1rias, Ajustes e Informa\xe7\xf5" "es provenientes de Documento iscal"},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'C600 '",
     "Consolida\xe7\xe3o Di\xe1ria de Notas Fiscais/Contas de Energia El\xe9trica (C\xf3" "digo 06), Nota Fiscal/Conta de Fornecimento d\xb4\xe1gua (c\xf3" "digo 29) e Nota Fiscal/Conta de Fornecimento de G\xe1s (C\xf3" "digo 28) - (Empresas n\xe3o obrigadas ao Conv\xeanio ICMS 115/03)"},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'D100 '",
     "Nota Fiscal de Servi\xe7o de Transporte (c\xf3" "digo 07), Conhecimentos de Transporte Rodovi\xe1rio De Cargas (c\xf3" "digo 08), Conhecimentos de Transporte de Cargas Avulso (c\xf3" "digo 8b), Aquavi\xe1rio de Cargas (c\xf3" "digo 09), A\xe9reo (c\xf3" "digo 10), Ferrovi\xe1rio de Cargas (c\xf3" "digo 11), Multimodal de Cargas (c\xf3" "digo 26), Nota Fiscal de Transporte Ferrovi\xe1rio de Carga (c\xf3" "digo 27), Conhecimento de Transporte Eletr\xf4nico \x96 CT-e (c\xf3" "digo 57), Conhecimento de Transporte Eletr\xf4nico para Outros Servi\xe7os - CT-e OS (c\xf3" "digo 67) e Bilhete de Passagem Eletr\xf4nico (c\xf3" "digo 63)"},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'D190 '",
     "Registro Anal\xedtico dos Documentos (C\xd3" "DIGO 07, 08, 8B, 09, 10, 11, 26, 27, 57 e 67) "},
    {"EFD_I0_0122_TABS", "DESCRICAO", "TEXTO_REG = 'D697 '",
     "Registro de informa\xe7\xf5" "es de outras UFs, relativamente aos servi\xe7os \x93n\xe3o-medidos\x94 de televis\xe3o por assinatura via sat\xe9lite"},
  };
  // Every case is checked even after an earlier one fails, because SCOPED_TRACE names the table
  // and filter on each failure.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tabela) + " " + c.filtro);
    fb::Statement s(b.dm.db, b.dm.tr);
    // Casting to OCTETS returns the stored bytes without any character-set conversion, so trailing
    // blanks and the 0x96/0x93/0x94/0xB4 bytes come back as stored.
    s.prepare(QStringLiteral("SELECT CAST(%1 AS VARCHAR(600) CHARACTER SET OCTETS) FROM %2 WHERE %3")
                  .arg(QLatin1String(c.coluna), QLatin1String(c.tabela), QLatin1String(c.filtro)));
    s.open();
    // The filter must match one row. ASSERT stops only this test, since a missing row would leave
    // no value to read.
    ASSERT_TRUE(s.fetch());
    // Comparing space-separated hex makes a failure point at the exact byte that differs, blanks
    // included.
    EXPECT_EQ(fb::toWin1252(s.value(0).toString()).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
    // A second row would mean the filter is ambiguous and the compared bytes may belong to the
    // wrong row.
    EXPECT_FALSE(s.fetch());
  }
}

// Each case damages a seeded database in one way, reopens it, and checks what the opening restored
// or left alone.
TEST(SementeCatalogo, LaterOpeningsFillWhatIsEmptyOrUnfinishedAndKeepTheUsersEdits) {
  struct Caso {
    const char* o_que;
    QStringList comandos;
    // Keyed by table name and passed as confereCatalogos' outros. It is empty when every table
    // should end complete.
    QMap<QString, Estado> depois;  // tables that do not end complete
  };
  // Emptied and part-filled tables must end complete, whether or not their generators were reset.
  // ECD registers are emptied with the generator still at 63, and EFD generators are always 0.
  // Only the last two cases, rows deleted from a finished ECF catalogue, expect the rows to stay
  // gone while the generators keep 176 and 17.
  const QList<Caso> casos = {
      {"ECD registers emptied", {"DELETE FROM ECD_0108_LAYTABS"}, {}},
      {"ECD registers left at 29 rows by an interrupted seeding",
       {"DELETE FROM ECD_0108_LAYTABS WHERE CODIGO >= 30", "SET GENERATOR GEN_ECD_0108_LAYTABS TO 0"}, {}},
      {"ECF blocks stopped at 5, registers never written",
       {"DELETE FROM ECF_0108_LAYTABS", "DELETE FROM ECF_0105_LAYBLOCOS WHERE CODIGO > 5",
        "SET GENERATOR GEN_ECF_0105_LAYBLOCOS TO 0", "SET GENERATOR GEN_ECF_0108_LAYTABS TO 0"},
       {}},
      {"ECF registers left at 99 rows",
       {"DELETE FROM ECF_0108_LAYTABS WHERE CODIGO >= 100", "SET GENERATOR GEN_ECF_0108_LAYTABS TO 0"}, {}},
      {"EFD registers left at 99 rows", {"DELETE FROM EFD_I0_0122_TABS WHERE CODIGO >= 100"}, {}},
      {"EFD catalogue cleared by maintenance",
       {"DELETE FROM EFD_I0_0122_TABS", "DELETE FROM EFD_I0_0121_BLOCOS", "DELETE FROM EFD_I0_0120_VERSAO"}, {}},
      {"ECF version deleted while its blocks and registers stay", {"DELETE FROM ECF_0101_VERSAO"}, {}},
      {"finished ECF catalogue: the user deleted register 100",
       {"DELETE FROM ECF_0108_LAYTABS WHERE CODIGO = 100"}, {{"ECF_0108_LAYTABS", {175, 176}}}},
      {"finished ECF catalogue: the user deleted every block and register",
       {"DELETE FROM ECF_0108_LAYTABS", "DELETE FROM ECF_0105_LAYBLOCOS"},
       {{"ECF_0105_LAYBLOCOS", {0, 17}}, {"ECF_0108_LAYTABS", {0, 176}}}},
  };
  // SCOPED_TRACE names the case, since all cases share one assertion path.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.o_que);
    // A fresh copy per case keeps one case's deletions out of the next.
    BancoDeTeste b;
    reabreApos(b, c.comandos);
    // Restoring a catalogue must happen silently, with no message box and no error box.
    EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
    EXPECT_TRUE(b.dialogos.erros.isEmpty()) << b.dialogos.erros.join("\n").toStdString();
    confereCatalogos(b, c.depois);
  }
}

// A check constraint makes the insert of ECD code 30 fail during seeding. The test then checks
// that the opening reports it, rolls back that table's rows and generator, and that a later
// opening succeeds once the constraint is gone.
TEST(SementeCatalogo, AFailedSeedingLeavesNothingBehindAndTheNextOpeningFillsTheTable) {
  BancoDeTeste b;
  // Both ECD registers and EFD registers are emptied, so the seeding has two tables to fill. Only
  // the ECD one meets the constraint.
  reabreApos(b, {"DELETE FROM ECD_0108_LAYTABS", "SET GENERATOR GEN_ECD_0108_LAYTABS TO 0", "DELETE FROM EFD_I0_0122_TABS",
                 "ALTER TABLE ECD_0108_LAYTABS ADD CONSTRAINT RECUSA_30 CHECK (CODIGO <> 30)"});
  // Exactly one error box: the whole opening fails with a single report.
  ASSERT_EQ(b.dialogos.erros.size(), 1);
  const QString m = b.dialogos.erros[0];
  // The message nests the routines it passed through, from AbreBancoDeDados down to
  // EnviaComandoDb, each prefix added as the error travels up.
  EXPECT_TRUE(m.startsWith("Erro ao abrir o banco de dados " + b.caminhoBanco() +
                           ".\n\nerro rotina TdmdbMovra::AbreBancoDeDados: ERRO ROTINA TdmdbMovra::PreencheTabelas: "
                           "ERRO ROTINA TdmdbMovra::PreencheTabBlocosEcd: "
                           "ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): "))
      << m.toStdString();
  // The engine's own text names the constraint that refused the row.
  EXPECT_TRUE(m.contains("RECUSA_30")) << m.toStdString();
  // The failing command is quoted: code 30 is register I355 in block 2, the 30th of the ECD
  // register rows.
  EXPECT_TRUE(m.contains("\ncomando sql: INSERT INTO ECD_0108_LAYTABS ( CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO, "
                         "OCORRENCIAS, OBS ) VALUES ( 30, 2, 'I355', 'registroI355', "))
      << m.toStdString();
  // Nothing of the failed table stays, and nothing after it was seeded.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_0108_LAYTABS"), 0);
  // The generator is back at 0 as well, so the next fill starts again at code 1 and
  // confereCatalogos' codes 1 to n check can pass.
  EXPECT_EQ(gerador(b, "ECD_0108_LAYTABS"), 0);
  // The EFD register table stays empty, showing seeding stopped at the failure and did not move on
  // to it.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0122_TABS"), 0);

  // Cleared so the checks below see only what the second opening reports.
  b.dialogos.erros.clear();
  // Without the constraint, this opening must fill both emptied tables with no message.
  reabreApos(b, {"ALTER TABLE ECD_0108_LAYTABS DROP CONSTRAINT RECUSA_30"});
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
  EXPECT_TRUE(b.dialogos.erros.isEmpty()) << b.dialogos.erros.join("\n").toStdString();
  // No overrides: every table, including both refilled ones, must end exactly as a first opening
  // leaves it.
  confereCatalogos(b);
}

}  // namespace
