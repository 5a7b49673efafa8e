// The source-text generators: the texts of a catalogue's registers walked version by version and
// block by block, their thirteen files in Windows-1252 with CR LF, the texts of a field-definition
// CSV file with its refused lines, and the register-opening texts of the list of register tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/dmdbmovra.h"
#include "core/pastas.h"
#include "ecf/textosecf.h"
#include "fb/error.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// The separator is "//" followed by 75 dashes. It opens each generated function in the
// create-table, importer and register-opening texts, and each AbreRegistros block, so expected
// lists begin with it.
const QString kSeparador = "//" + QString(75, '-');

// Runs f and returns the fb::Error's text, or "nenhum erro" when f returns normally. Exceptions of
// any other type pass through. Callers search the result with find, so a message only has to
// contain the expected part.
std::string erroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const fb::Error& e) {
    return e.text().toStdString();
  }
  return "nenhum erro";
}

TEST(TextosEcf, OneRegistersTextsWithItsPrefix) {
  // The list overload needs no database. Each name is the prefix, an underscore and the code:
  // "ECF_REG" with "C050" gives ECF_REG_C050. With no catalogue fields, the table gets only the
  // fixed columns CODIGO, CODIMPORTA, REG and CONTROLE.
  const TextosElaborados t = ElaboraTextos(QStringList{"C050"}, "ECF_REG");
  // 34 lines per register: the separator plus 33 lines of function. The count test further down
  // multiplies by this figure.
  EXPECT_EQ(t.Memo1cpp, QStringList({kSeparador,
                                     "void TIbTabMovra::CriaTabelaECF_REG_C050( int ix )",
                                     "{",
                                     "    AnsiString nometab = TabEsperadas->Strings[ix];",
                                     "    TIBSQL *sq = new TIBSQL( Application );",
                                     "    try",
                                     "    {",
                                     "        sq->Database = db;",
                                     "        sq->Transaction = tr;",
                                     "        sq->SQL->Clear();",
                                     "",
                                     "        sq->SQL->Add( \"CREATE TABLE \"+nometab );",
                                     "        sq->SQL->Add( \"(\" );",
                                     "        sq->SQL->Add( \"CODIGO           INTEGER NOT NULL,\" );",
                                     "        sq->SQL->Add( \"CODIMPORTA       INTEGER NOT NULL,\" );",
                                     "        sq->SQL->Add( \"REG              VARCHAR(4) NOT NULL,\" );",
                                     "        sq->SQL->Add( \"CONTROLE INTEGER\" );",
                                     "        sq->SQL->Add( \");\" );",
                                     "        sq->ExecQuery();",
                                     "",
                                     "        sq->SQL->Clear();",
                                     "        sq->SQL->Add( \"ALTER TABLE \"+nometab+\" ADD PRIMARY KEY ( CODIGO )\" );",
                                     "        sq->ExecQuery();",
                                     "",
                                     "        CriaGenerator_Procedure2( sq, nometab );",
                                     "        tr->Commit();",
                                     "        tr->StartTransaction();",
                                     "",
                                     "    }",
                                     "    __finally",
                                     "    {",
                                     "        delete sq;",
                                     "    }",
                                     "}"}));
  // 19 lines per register. ss starts at 1, so REG reads st2->Strings[1]. REG is the last column
  // written, so its line has no trailing comma. NomeTabECF::regC050 uses the bare code, not the
  // prefixed name.
  EXPECT_EQ(t.Memo2cpp,
            QStringList({kSeparador,
                         "void __fastcall TFrSpedEcf::ImportaECF_REG_C050( void )",
                         "{",
                         "    AnsiString nometab = NomeTabECF::regC050;",
                         "    int ss = 1;",
                         "    AnsiString codreg;",
                         "    cmd->Clear();",
                         "    st1->Clear();",
                         "    codreg = dmdbMovra->PegaGenProcedure( nometab );",
                         "    cmd->Add( \"INSERT INTO \"+nometab+\" ( \" );",
                         "    cmd->Add( \"CODIGO,\" );              st1->Add( codreg+\",\" );",
                         "    cmd->Add( \"CODIMPORTA,\" );          st1->Add( TrataNumeroFirebird( CodImporta ) +\",\" );",
                         "    cmd->Add( \"REG\" );          st1->Add( TrataStringFirebird( st2->Strings[ss++] ) );",
                         "",
                         "    cmd->Add( \") VALUES (\" );           st1->Add( \")\" );",
                         "    for( int x = 0 ; x < st1->Count ; x++ )",
                         "        cmd->Add( st1->Strings[x] );",
                         "    dmdbMovra->EnviaComandoDb( cmd );",
                         "}"}));
  // 10 lines per register. The dmdb call TabRegistros_C050 also uses the bare code, while the
  // function's own name carries the prefix.
  EXPECT_EQ(t.Memo3cpp, QStringList({kSeparador,
                                     "void __fastcall TFrSpedECD::AbreRegistrosECF_REG_C050( AnsiString codimporta, "
                                     "AnsiString ordem )",
                                     "{", "    TDBGrid *grid = DBGrid7;", "    dmdbMovra->FechaQueryGenerico( grid );",
                                     "    grid->DataSource = dmdbMovra->TabRegistros_C050( codimporta, ordem );",
                                     "    LimitaTamanhoColunaDBGrid( grid, 300 );",
                                     "    PageControl1->ActivePage = TabSheet6;",
                                     "    PageControlTab6->ActivePage = TabSheet6_1;", "}"}));
  // The header texts hold one indented declaration per register, matching the three cpp texts
  // above.
  EXPECT_EQ(t.Memo1h, QStringList{"    void CriaTabelaECF_REG_C050( int ix );"});
  EXPECT_EQ(t.Memo2h, QStringList{"    void __fastcall ImportaECF_REG_C050( void );"});
  EXPECT_EQ(t.Memo3h,
            QStringList{"    void __fastcall AbreRegistrosECF_REG_C050( AnsiString codimporta, AnsiString ordem );"});
  // Three lines per register: ix is advanced first, then the table is created only when its
  // expected name is absent from TabEncontradas. Both this text and the one-line Memo7cpp index
  // TabEsperadas by ix, in the register order that Memo8cpp adds the names.
  EXPECT_EQ(t.Memo6cpp, QStringList({"    ix++;", "    if( TabEncontradas->IndexOf( TabEsperadas->Strings[ix] ) < 0 )",
                                     "        CriaTabelaECF_REG_C050( ix );"}));
  EXPECT_EQ(t.Memo7cpp, QStringList{"        CriaTabelaECF_REG_C050( ix++ );"});
  EXPECT_EQ(t.Memo8cpp, QStringList{"    TabEsperadas->Add( \"ECF_REG_C050\" );"});
  // Memo4h and Memo5h stay empty for this overload, and so give empty files when saved.
  EXPECT_TRUE(t.Memo4h.isEmpty());
  EXPECT_TRUE(t.Memo5h.isEmpty());
}

// The catalogue is walked version by version, block by block, each in key order; the driver's
// first test is an "if", every later one (and every one of AbreRegistrosECF) an "else if".
TEST(TextosEcf, CatalogueWalkedByVersionBlockAndRegister) {
  BancoDeTeste b;
  // Deleting registers, then blocks, then versions empties the catalogue in the reverse of how
  // rows refer to each other through CODBLOCO and CODVERSAO.
  for (const char* t : {"ECF_0108_LAYTABS", "ECF_0105_LAYBLOCOS", "ECF_0101_VERSAO"})
    b.dm.EnviaComandoDb(QStringLiteral("DELETE FROM ") + t);

  // An empty catalogue: the driver's head and tail, AbreRegistrosECF's head and end.
  TextosElaborados vazio = ElaboraTextos(b.dm, "ECF_REG");
  // 28 head lines plus 8 tail lines. Index 27 opens the block where the dispatch chain goes and
  // index 28 closes it, so the registers' lines are inserted between them.
  ASSERT_EQ(vazio.Memo4cpp.size(), 28 + 8);
  EXPECT_EQ(vazio.Memo4cpp[2], "void __fastcall TFrSpedECD::ImportaRegistrosECF( void )");
  EXPECT_EQ(vazio.Memo4cpp[27], "                {");
  EXPECT_EQ(vazio.Memo4cpp[28], "                }");
  EXPECT_EQ(vazio.Memo4cpp.last(), "}");
  EXPECT_EQ(vazio.Memo5cpp,
            QStringList({kSeparador, "void __fastcall TFrSpedEcf::AbreRegistrosECF( AnsiString codimporta )", "{", "}"}));
  // Apart from the driver and AbreRegistrosECF, every text comes from the registers, so an empty
  // catalogue leaves them all empty.
  for (QStringList* m : vazio.EmOrdemDeGravacao())
    if (m != &vazio.Memo4cpp && m != &vazio.Memo5cpp) {
      EXPECT_TRUE(m->isEmpty());
    }

  // The rows are inserted out of key order so that only sorting can give the expected walk.
  // Version 1 comes first: its block 5 ('K') holds K155, and its block 6 ('C') holds C001 (key 1)
  // and C100 (key 3). Then version 2's block 10 holds C050. The result is K155, C001, C100, C050:
  // blocks follow their keys, not their letters.
  for (const char* sql : {"INSERT INTO ECF_0101_VERSAO (CODIGO, DESCRICAO, INICIO_VIGENCIA) VALUES (2, 'V2', '2021-01-01')",
                          "INSERT INTO ECF_0101_VERSAO (CODIGO, DESCRICAO, INICIO_VIGENCIA) VALUES (1, 'V1', '2020-01-01')",
                          "INSERT INTO ECF_0105_LAYBLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO) VALUES (10, 2, 'C', 'C')",
                          "INSERT INTO ECF_0105_LAYBLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO) VALUES (6, 1, 'C', 'C')",
                          "INSERT INTO ECF_0105_LAYBLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO) VALUES (5, 1, 'K', 'K')",
                          "INSERT INTO ECF_0108_LAYTABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) VALUES (100, 10, 'C050', 'C050', 'x')",
                          "INSERT INTO ECF_0108_LAYTABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) VALUES (3, 6, 'C100', 'C100', 'x')",
                          "INSERT INTO ECF_0108_LAYTABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) VALUES (2, 5, 'K155', 'K155', 'x')",
                          "INSERT INTO ECF_0108_LAYTABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) VALUES (1, 6, 'C001', 'C001', 'x')"})
    b.dm.EnviaComandoDb(QString::fromLatin1(sql));
  const TextosElaborados t = ElaboraTextos(b.dm, "XX");
  EXPECT_EQ(t.Memo8cpp, QStringList({"    TabEsperadas->Add( \"XX_K155\" );", "    TabEsperadas->Add( \"XX_C001\" );",
                                     "    TabEsperadas->Add( \"XX_C100\" );", "    TabEsperadas->Add( \"XX_C050\" );"}));
  // The dispatch lines fill indices 28 to 31, pushing the closing brace on by four.
  EXPECT_EQ(t.Memo4cpp.mid(28, 4),
            QStringList({"                    if( st2->Strings[1] == \"K155\" ) ImportaXX_K155();",
                         "                    else if( st2->Strings[1] == \"C001\" ) ImportaXX_C001();",
                         "                    else if( st2->Strings[1] == \"C100\" ) ImportaXX_C100();",
                         "                    else if( st2->Strings[1] == \"C050\" ) ImportaXX_C050();"}));
  // The tail after the chain is the same as in the empty catalogue, so adding registers changes
  // nothing else in the driver.
  EXPECT_EQ(t.Memo4cpp.mid(32), vazio.Memo4cpp.mid(28));
  // In AbreRegistrosECF even the first register's test is an "else if", right after the three head
  // lines.
  EXPECT_EQ(t.Memo5cpp[3], "                    else if( st2->Strings[1] == \"K155\" ) ImportaXX_K155();");
  EXPECT_EQ(t.Memo5cpp.size(), 3 + 4 + 1);
  // Four registers times the per-register line counts of the single-register test: 34, 19, 10 and
  // 3.
  EXPECT_EQ(t.Memo1cpp.size(), 4 * 34);
  EXPECT_EQ(t.Memo2cpp.size(), 4 * 19);
  EXPECT_EQ(t.Memo3cpp.size(), 4 * 10);
  EXPECT_EQ(t.Memo6cpp.size(), 4 * 3);
  // Walking the catalogue must leave every query of the data module closed.
  for (fb::Query* q : b.dm.qr) EXPECT_FALSE(q->active());
}

// The files are TextoCriado01 to TextoCriado13, one per text in EmOrdemDeGravacao order. The
// eighth holds the TabEsperadas lines, and the ninth holds Memo1h in the window test.
TEST(TextosEcf, SavedAsThirteenFilesInWindows1252WithCrLf) {
  testing_support::TempDir dir;
  TextosElaborados t = ElaboraTextos(QStringList{"0000"}, "ECF_REG");
  QList<QStringList> textos;
  for (QStringList* m : t.EmOrdemDeGravacao()) textos << *m;
  SalvaTextosCriados(dir.path(), textos);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 13);
  const QByteArray driver = testing_support::readFile(dir.file("TextoCriado04.txt"));
  // The non-ASCII letter must come out as its single Windows-1252 byte, not as UTF-8.
  EXPECT_TRUE(driver.contains("        ShowMessage( \"arquivo origem n\xE3o definido\" );\r\n"));
  // Every line ends in CR LF, the last one included, and an empty line is written as a bare CR LF.
  EXPECT_TRUE(driver.endsWith("    }\r\n\r\n}\r\n"));
  // Any line ended by LF alone next to an empty one would show up as two LFs in a row; CR LF pairs
  // never produce that.
  EXPECT_FALSE(driver.contains("\n\n"));
  EXPECT_EQ(testing_support::readFile(dir.file("TextoCriado08.txt")), "    TabEsperadas->Add( \"ECF_REG_0000\" );\r\n");
  // An empty text gives an empty file, not a single CR LF.
  EXPECT_EQ(testing_support::readFile(dir.file("TextoCriado12.txt")), "");

  // A character that Windows-1252 lacks stops the saving at its file; those before it stay.
  testing_support::TempDir outra;
  // textos[2] is written as the third file, so a character outside Windows-1252 there stops the
  // saving at TextoCriado03.
  textos[2] << QStringLiteral("// \u4e2d");
  EXPECT_NE(erroDe([&] { SalvaTextosCriados(outra.path(), textos); }).find("TextoCriado03.txt"), std::string::npos);
  // The two earlier files stay. The failing file and every later one are not created.
  EXPECT_EQ(QDir(outra.path()).entryList(QDir::Files), QStringList({"TextoCriado01.txt", "TextoCriado02.txt"}));
}

TEST(TextosEcf, CsvFieldsBecomeColumnsAndImporterLines) {
  testing_support::TempDir dir;
  // In the CSV, a line with a code opens a register and its own field, and a "0" line adds a field
  // to it. The columns are code, name, type, size, decimals and required. The blank line is
  // skipped. NUM's "sim" counts as required despite its case, and the "NÃO" of VALOR does not.
  // M305 has no size, so its text field comes out VARCHAR(100).
  const QString csv = dir.write("campos.csv",
                                "M300;REG;C;4;-;SIM\r\n"
                                "0;VALOR;N;19;2;N\xC3O\r\n"  // Windows-1252 "NÃO"
                                "\r\n"
                                "0;NUM;N;3;-;sim\r\n"
                                "M305;DESC;C;-;-;\r\n");
  // ElaboraTextosCsv fills t in place, so a later test can check what a refused file left behind.
  TextosCsv t;
  ElaboraTextosCsv(csv, "P", t);
  EXPECT_EQ(t.Memo3, QStringList({"    void CriaTabelaP_M300( int ix );", "    void CriaTabelaP_M305( int ix );"}));
  EXPECT_EQ(t.Memo5, QStringList({"    void __fastcall ImportaP_M300( void );", "    void __fastcall ImportaP_M305( void );"}));
  // Each table: head (15 lines), its fields, tail (18); each importer: head (12), fields, CONTROLE, tail (5).
  ASSERT_EQ(t.Memo2.size(), 2 * 33 + 4);
  // An N field with decimals becomes DECIMAL( 18, 2 ) even though its size is 19. With "-" for
  // decimals it becomes INTEGER. NOT NULL appears only for required fields. CONTROLE, the first
  // tail line, follows the last field.
  EXPECT_EQ(t.Memo2.mid(15, 4), QStringList({"        sq->SQL->Add( \"REG    VARCHAR(4) NOT NULL,\" );",
                                             "        sq->SQL->Add( \"VALOR    DECIMAL( 18, 2 ),\" );",
                                             "        sq->SQL->Add( \"NUM    INTEGER NOT NULL,\" );",
                                             "        sq->SQL->Add( \"CONTROLE INTEGER\" );"}));
  // The first table spans 15 + 3 + 18 = 36 lines, so M305's only field sits at 36 + 15.
  EXPECT_EQ(t.Memo2[36 + 15], "        sq->SQL->Add( \"DESC    VARCHAR(100),\" );");
  ASSERT_EQ(t.Memo4.size(), 2 * 18 + 4);
  // Text fields go through TrataStringFirebird and number fields through TrataNumeroFirebird. Each
  // field line ends with a comma because CONTROLE, bound to NULL, is always the last column.
  EXPECT_EQ(t.Memo4.mid(12, 5),
            QStringList({"    cmd->Add( \"REG,\" );        st1->Add( TrataStringFirebird( st2->Strings[ss++] ) +\",\" );",
                         "    cmd->Add( \"VALOR,\" );        st1->Add( TrataNumeroFirebird( st2->Strings[ss++] ) +\",\" );",
                         "    cmd->Add( \"NUM,\" );        st1->Add( TrataNumeroFirebird( st2->Strings[ss++] ) +\",\" );",
                         "    cmd->Add( \"CONTROLE\" );          st1->Add( NULL );",
                         "    cmd->Add( \") VALUES (\" );           st1->Add( \")\" );"}));
  EXPECT_EQ(t.Memo4.last(), "}");
}

TEST(TextosEcf, CsvLinesThatMakeNoFieldAreRefusedByNumber) {
  testing_support::TempDir dir;
  const QString faltando = dir.file("nao existe.csv");
  TextosCsv t;
  // A missing file is refused with its path between two line breaks, before any line is read.
  EXPECT_EQ(erroDe([&] { ElaboraTextosCsv(faltando, "P", t); }),
            ("arquivo \n" + faltando + "\nnão encontrado").toStdString());
  struct Caso {
    QByteArray conteudo;
    const char* motivo;
  };
  // The refusals: a line cut short after four fields, a number field with empty decimals, a "0"
  // line before any register, and a register line with an empty code. Each message begins with
  // "linha " and the line number.
  const Caso casos[] = {
      {"M300;REG;C;4;-;SIM\r\n0;VALOR;N;19\r\n", "linha 2 do arquivo"},
      {"M300;REG;C;4;-;SIM\r\n0;VALOR;N;19;;\r\n", "campo numérico sem a quantidade de decimais"},
      {"0;VALOR;N;19;2;\r\n", "campo antes do primeiro registro"},
      {";REG;C;4;-;SIM\r\n", "o registro não tem código"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motivo);
    const std::string e = erroDe([&] { ElaboraTextosCsv(dir.write("c.csv", c.conteudo), "P", t); });
    EXPECT_NE(e.find(c.motivo), std::string::npos) << e;
    EXPECT_EQ(e.rfind("linha ", 0), 0u) << e;
  }
  // What came before the refused line stays.
  erroDe([&] { ElaboraTextosCsv(dir.write("c.csv", casos[0].conteudo), "P", t); });
  // t was already filled by earlier cases, including a full M300 run. The single line left here
  // shows that each call starts t afresh and keeps the lines accepted before the refused one.
  EXPECT_EQ(t.Memo3, QStringList{"    void CriaTabelaP_M300( int ix );"});
}

TEST(TextosEcf, RegisterOpeningTexts) {
  // Each of the 159 entries is "NomeTabECF::reg" followed by the register's code.
  const QStringList& e = EntradasRegistrosEcf();
  ASSERT_EQ(e.size(), 159);
  EXPECT_EQ(e.first(), "NomeTabECF::reg0000");
  EXPECT_EQ(e[10], "NomeTabECF::regC040");
  EXPECT_EQ(e.last(), "NomeTabECF::regY600");
  // Only the exact text "10" picks ten entries. Any other number, an empty text, or "10" with a
  // leading blank gives all of them; the window sends "todas" for the same effect.
  for (const char* texto : {"5", "11", "", " 10"}) EXPECT_EQ(QuantasEntradas(texto, 159), 159) << texto;
  EXPECT_EQ(QuantasEntradas("10", 159), 10);

  // 32 lines per entry. The function name is TabECF_ followed by the part after "NomeTabECF::",
  // while the FROM line and the error text use the whole entry. Entry 9 is regC001, the last of
  // the ten, because entry 10 is regC040.
  const QStringList dmdb = ElaboraTextosConsultasDmdb(e, 10);
  ASSERT_EQ(dmdb.size(), 10 * 32);
  EXPECT_EQ(dmdb[1], "TDataSource* __fastcall TdmdbMovra::TabECF_reg0000( AnsiString codimp, AnsiString ordem )");
  EXPECT_EQ(dmdb[16], "        qqq->SQL->Add( \"FROM \"+NomeTabECF::reg0000 );");
  EXPECT_EQ(dmdb[26], "        mens = \"erro rotina TdmdbMovra::NomeTabECF::reg0000: \"+e.Message;");
  EXPECT_EQ(dmdb[9 * 32 + 1], "TDataSource* __fastcall TdmdbMovra::TabECF_regC001( AnsiString codimp, AnsiString ordem )");

  // Each entry gets an 8-line function, then three blank lines follow, then one declaration per
  // entry: 159·8 + 3 + 159.
  const QStringList abre = ElaboraTextosAbreRegistros(e, int(e.size()));
  ASSERT_EQ(abre.size(), 159 * 8 + 3 + 159);
  // The function name uses the code after "reg", and the grid is DBGrid_ECF_ with the entry's
  // index written with at least two digits.
  EXPECT_EQ(abre.mid(0, 8), QStringList({kSeparador, "TDataSource* __fastcall TFrSpedEcf::AbreRegistros_0000( AnsiString ordem )",
                                         "{", "    TDBGrid *grid = DBGrid_ECF_00", "    dmdbMovra->FechaQueryGenerico( grid );",
                                         "    grid->DataSource = dmdbMovra->TabRegistros_0000( codimporta, ordem );",
                                         "    LimitaTamanhoColunaDBGrid( grid, 300 );", "}"}));
  // The last entry, index 158, needs three digits and gets no padding.
  EXPECT_EQ(abre[158 * 8 + 3], "    TDBGrid *grid = DBGrid_ECF_158");
  EXPECT_EQ(abre.mid(159 * 8, 3), QStringList({"", "", ""}));
  EXPECT_EQ(abre.last(), "    void __fastcall AbreRegistros_Y600( AnsiString ordem )");
}

}  // namespace
