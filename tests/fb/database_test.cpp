#include <gtest/gtest.h>

#include <limits>

#include "fb/database.h"
#include "fb/text1252.h"
#include "support/test_support.h"

using testing_support::FreshDatabase;

namespace {

TEST(Text1252, RoundTripsEveryDefinedCharacterAndRefusesOthers) {
  QString s = QString::fromUtf8("Ação – “aspas” €ŠŽ œ ÿ");
  QByteArray b = fb::toWin1252(s);
  EXPECT_EQ(b.size(), s.size());
  EXPECT_EQ(b.at(0), 'A');
  EXPECT_EQ(static_cast<unsigned char>(b.at(1)), 0xE7);                     // ç
  EXPECT_EQ(static_cast<unsigned char>(b.at(5)), 0x96);                     // en dash
  EXPECT_EQ(fb::fromWin1252(b), s);
  EXPECT_THROW(fb::toWin1252(QString::fromUtf8("日本")), fb::Error);
}

TEST(Text1252, DecodeLineTakesUtf8OnlyWhenValidAndMultiByte) {
  EXPECT_EQ(fb::decodeLine(QByteArray("|0000|ABC|")), QString("|0000|ABC|"));
  EXPECT_EQ(fb::decodeLine(QByteArray("|A\xC3\xA7\xC3\xA3o|")), QString::fromUtf8("|Ação|"));   // UTF-8
  EXPECT_EQ(fb::decodeLine(QByteArray("|A\xE7\xE3o|")), QString::fromUtf8("|Ação|"));           // Windows-1252
  EXPECT_EQ(fb::decodeLine(QByteArray("\x93x\x94")), QString::fromUtf8("“x”"));
  // A line of fields takes each field that is UTF-8 as UTF-8 (an emoji, a field at the line's end
  // with no separator after it); a field of both, or of a cut sequence, stays Windows-1252. A list
  // shows such bytes by their sequences.
  struct Caso {
    QByteArray linha;
    const char* campos;  // decodeFields
    bool utf8;
    const char* sequencias;  // decodeSequences
  } casos[] = {
      {"|P\xC3\x83O \xF0\x9F\x98\x80||\xC1GUA|x\xC3\xA9", "|PÃO 😀||ÁGUA|xé", true, "|PÃO 😀||ÁGUA|xé"},
      {"|\xC3\x83\xC7|\xE7|\xC3|", "|ÃƒÇ|ç|Ã|", false, "|ÃÇ|ç|Ã|"},
      {"|A\xC3\xA7\xC3\xA3o|", "|Ação|", true, "|Ação|"},
      {"|abc|", "|abc|", false, "|abc|"},
      // Windows-1252 text whose two bytes form a UTF-8 sequence of a character Windows-1252 lacks
      // (É® reads ɮ) stays Windows-1252, in a line that is valid UTF-8 as a whole or not; beside a
      // field of UTF-8 text, each field is read in its own.
      {"|NESCAF\xC9\xAE 200G|RUA DA \xC1GUA|", "|NESCAFÉ® 200G|RUA DA ÁGUA|", false, "|NESCAFÉ® 200G|RUA DA ÁGUA|"},
      {"|JOS\xC9\xA0|JOS\xC9\x96" "CENTRO|", "|JOSÉ\u00A0|JOSÉ–CENTRO|", false, "|JOSÉ\u00A0|JOSÉ–CENTRO|"},
      {"|LUVA PVC \xD8\xBE|FIL\xC9\x85|", "|LUVA PVC Ø¾|FILÉ…|", false, "|LUVA PVC Ø¾|FILÉ…|"},
      {"|NESCAF\xC9\xAE|CAF\xC3\xA9|", "|NESCAFÉ®|CAFé|", true, "|NESCAFÉ®|CAFÃ©|"},
      // Three bytes or four are UTF-8 text, to be refused when stored where Windows-1252 lacks it.
      {"|a\xE2\x86\x92|\xEF\xBF\xBD|", "|a→|\uFFFD|", true, "|a→|\uFFFD|"},
      {"|NESCAF\xC9\xAE \xE2\x86\x92|", "|NESCAFɮ →|", true, "|NESCAFɮ →|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campos);
    bool utf8 = !c.utf8;
    EXPECT_EQ(fb::decodeFields(c.linha, '|', nullptr, &utf8), QString::fromUtf8(c.campos));
    EXPECT_EQ(utf8, c.utf8);
    EXPECT_EQ(fb::decodeSequences(c.linha), QString::fromUtf8(c.sequencias));
  }
  // A whole line of a file of Windows-1252 (a line the module cuts itself) follows the same rule.
  fb::Utf8Kind tipo;
  EXPECT_EQ(fb::decodeLineIn1252(QByteArray("JOS\xC9\xA0 FIL\xC9\x85"), &tipo), QString::fromUtf8("JOSÉ\u00A0 FILÉ…"));
  EXPECT_EQ(tipo, fb::Utf8Kind::Invalid);
  EXPECT_EQ(fb::decodeLineIn1252(QByteArray("CAF\xC3\xA9 \xE2\x86\x92"), &tipo), QString::fromUtf8("CAFé →"));
  EXPECT_EQ(tipo, fb::Utf8Kind::Multibyte);
  EXPECT_EQ(fb::decodeLine(QByteArray("JOS\xC9\xA0")), QString::fromUtf8("JOSɠ"));  // a file of UTF-8 keeps it
}

// Counts, sizes and bounds in messages are written as Brazilians write them.
TEST(Mensagens, NumbersGetThousandsDots) {
  struct Caso {
    qint64 valor;
    int decimais;
    const char* esperado;
  } casos[] = {
      {0, 0, "0"},
      {999, 0, "999"},
      {1000, 0, "1.000"},
      {-32768, 0, "-32.768"},
      {31457280, 0, "31.457.280"},
      {std::numeric_limits<qint64>::min(), 0, "-9.223.372.036.854.775.808"},
      {-2147483648LL, 2, "-21.474.836,48"},
      {5, 2, "0,05"},
  };
  for (const Caso& c : casos) EXPECT_EQ(fb::thousands(c.valor, c.decimais), c.esperado) << c.valor;
  EXPECT_EQ(fb::thousands(QStringLiteral("-12345678901234567890123")), "-12.345.678.901.234.567.890.123");
  EXPECT_EQ(fb::characters(5000000), "5.000.000 caracteres");
}

// A character a message would show as nothing (a control byte, U+FEFF, a C1 control) is quoted by
// its mark and named by its code and column; the character a refusal names as one without a
// Windows-1252 form is, in text of a file of Windows-1252, one of three or four bytes of UTF-8
// before a pair of Windows-1252 text that reads as two (ɮ).
TEST(Mensagens, ACharacterAMessageCannotShowIsNamedByItsCodeAndColumn) {
  struct Caso {
    QString texto;
    const char* citado;  // fb::quoted
    const char* nomeados;  // fb::invisibleInLine, the text starting at column 10
  } casos[] = {
      {QStringLiteral("\x1A" "9900"), "\"[código 26]9900\"",
       ", com um caractere de controle de código 26 (Ctrl-Z) na coluna 10 da linha"},
      {QStringLiteral("a\uFEFFb\u0085c\tD"), "\"a[U+FEFF]b[U+0085]c\tD\"",
       ", com um caractere invisível U+FEFF (marca de ordem de bytes) na coluna 11 e um caractere de controle U+0085 "
       "na coluna 13 da linha"},
      {QStringLiteral("\x01\x02\x03\x7F\x1B"), "\"[código 1][código 2][código 3][código 127][código 27]\"",
       ", com um caractere de controle de código 1 (Ctrl-A) na coluna 10, um caractere de controle de código 2 "
       "(Ctrl-B) na coluna 11 e um caractere de controle de código 3 (Ctrl-C) na coluna 12 da linha (e mais 2 assim)"},
      {QStringLiteral("\r\n") + QChar(0), "\"[CR][LF][NUL]\"",
       ", com um CR (retorno de carro, código 13) na coluna 10, um LF (fim de linha, código 10) na coluna 11 e um byte "
       "nulo (código 0) na coluna 12 da linha"},
      {QString::fromUtf8("AÇÃO → 😀 – “x”"), "\"AÇÃO → 😀 – “x”\"", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.citado);
    EXPECT_EQ(fb::quoted(c.texto), QString::fromUtf8(c.citado));
    EXPECT_EQ(fb::invisibleInLine(c.texto, 10), QString::fromUtf8(c.nomeados));
  }
  EXPECT_EQ(fb::invisibleInLine(QStringLiteral("\uFEFF" "9900"), 2, 2), QString());  // the one named already
  struct SemForma {
    const char* texto;
    bool arquivo1252;
    const char* motivo;  // empty: every character has a form
  } semForma[] = {
      {"NESCAFɮ → X", true, "o texto contém o caractere \"→\" (U+2192), que não existe em Windows-1252"},
      {"NESCAFɮ → X", false, "o texto contém o caractere \"ɮ\" (U+026E), que não existe em Windows-1252"},
      {"aɮ😀", true, "o texto contém o caractere \"😀\" (U+1F600), que não existe em Windows-1252"},
      {"aɮ", true, "o texto contém o caractere \"ɮ\" (U+026E), que não existe em Windows-1252"},
      {"a\uFEFF", true, "o texto contém um caractere invisível U+FEFF (marca de ordem de bytes), que não existe em "
                        "Windows-1252"},
      {"AÇÃO – €", true, ""},
  };
  for (const SemForma& c : semForma) {
    SCOPED_TRACE(c.texto);
    const QString texto = QString::fromUtf8(c.texto);
    const qsizetype i = fb::unstorableAt(texto, c.arquivo1252);
    if (!*c.motivo) {
      EXPECT_EQ(i, -1);
      continue;
    }
    ASSERT_GE(i, 0);
    EXPECT_EQ(fb::unstorableReason(texto, i), QString::fromUtf8(c.motivo));
  }
  try {
    fb::toWin1252(QStringLiteral("a\uFEFF"));
    ADD_FAILURE();
  } catch (const fb::Error& e) {
    EXPECT_EQ(e.text(), QString::fromUtf8("o texto contém um caractere invisível U+FEFF (marca de ordem de bytes), que "
                                          "não existe em Windows-1252"));
  }
}

TEST(Database, BindsEveryTypeAndReadsItBackByName) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (I INTEGER, B BIGINT, N NUMERIC(15,2), D DATE, H TIME, TS TIMESTAMP, "
         "S VARCHAR(20), C CHAR(3), M BLOB SUB_TYPE 1, F DOUBLE PRECISION)");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T VALUES (?,?,?,?,?,?,?,?,?,?)");
  ins.bind(0, 42);
  ins.bind(1, qint64(12345678901234));
  ins.bind(2, QString("-1234.56"));  // the server converts the text into the column's type
  ins.bind(3, QDate(2020, 3, 5));
  ins.bind(4, QTime(14, 7, 9));
  ins.bind(5, QDateTime(QDate(2019, 12, 25), QTime(8, 0, 1)));
  ins.bind(6, QString::fromUtf8("D'água – €"));
  ins.bind(7, QString("AB"));
  ins.bind(8, QString(40000, QChar('x')));
  ins.bind(9, 2.5);
  ins.execute();
  ins.clearBindings();
  ins.execute();  // all nulls
  f.tr.commitRetaining();

  fb::Query q(&f.db, &f.tr);
  q.sql() << "SELECT * FROM T" << "ORDER BY I NULLS LAST";
  q.open();
  ASSERT_EQ(q.rowCount(), 2);
  q.first();
  EXPECT_EQ(q.fieldInt("i"), 42);
  EXPECT_EQ(q.fieldInt("B"), 12345678901234);
  EXPECT_EQ(q.fieldText("N"), QString("-1234,56"));
  EXPECT_EQ(q.fieldValue("D").toDate(), QDate(2020, 3, 5));
  EXPECT_EQ(q.fieldText("H"), QString("14:07:09"));
  EXPECT_EQ(q.fieldText("TS"), QString("25/12/2019 08:00:01"));
  EXPECT_EQ(q.fieldText("S"), QString::fromUtf8("D'água – €"));
  EXPECT_EQ(q.fieldText("C"), QString("AB "));
  EXPECT_EQ(q.fieldText("M").size(), 40000);
  EXPECT_EQ(q.fieldText("F"), QString("2,5"));
  q.next();
  EXPECT_TRUE(q.fieldValue("I").isNull());
  EXPECT_EQ(q.fieldText("N"), QString());
  q.next();
  EXPECT_TRUE(q.eof());
  EXPECT_THROW(q.fieldValue("NADA"), fb::Error);
}

TEST(Database, ServerErrorsCarryTheServerText) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (N NUMERIC(15,2), S VARCHAR(3) NOT NULL)");
  fb::Statement s(f.db, f.tr);
  try {
    s.prepare("SELEC 1");
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().contains("Token unknown")) << e.text().toStdString();
  }
  s.prepare("INSERT INTO T VALUES (?, ?)");
  s.bind(0, QString("1.2,3"));
  s.bind(1, QString("ab"));
  try {
    s.execute();
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().contains("conversion error from string \"1.2,3\"")) << e.text().toStdString();
  }
  s.bind(0, QString("1"));
  s.bind(1, QString("abcd"));
  EXPECT_THROW(s.execute(), fb::Error);  // string right truncation
  s.bindNull(1);
  try {
    s.execute();
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().contains("validation error")) << e.text().toStdString();
  }
}

TEST(Database, CommitRetainingKeepsWorkAndRollbackDropsTheRest) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (I INTEGER)");
  f.exec("INSERT INTO T VALUES (1)");
  fb::Statement s(f.db, f.tr);
  s.prepare("INSERT INTO T VALUES (2)");
  s.execute();
  f.tr.rollback();
  f.tr.start();
  fb::Query q(&f.db, &f.tr);
  q.sql() << "SELECT COUNT(*) AS N FROM T";
  q.open();
  EXPECT_EQ(q.fieldInt("N"), 1);
}

// A select run as a statement (a console's "execute") reads all its rows, whatever their number,
// keeps the first for value() and leaves no cursor behind.
TEST(Database, ASelectOfManyRowsRunsAsAStatement) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (INSC VARCHAR(10), N INTEGER)");
  f.exec("CREATE GENERATOR G");
  for (const char* v : {"('A', 1)", "('A', 2)", "('B', 3)", "('C', 4)"}) f.exec(QString("INSERT INTO T VALUES ") + v);
  fb::Statement s(f.db, f.tr);
  s.prepare("SELECT INSC, COUNT(*) FROM T GROUP BY 1");
  ASSERT_NO_THROW(s.execute());
  EXPECT_FALSE(s.cursorOpen());
  EXPECT_EQ(s.value(0).toString(), "A");
  EXPECT_EQ(s.value(1).toLongLong(), 2);
  ASSERT_NO_THROW(s.execute());  // again, on the same prepared statement

  // Every row is fetched: the generator in the select list moves once per row.
  s.prepare("SELECT GEN_ID(G, 1) FROM T");
  s.execute();
  EXPECT_EQ(s.value(0).toLongLong(), 1);
  s.prepare("SELECT GEN_ID(G, 0) FROM RDB$DATABASE");
  s.execute();
  EXPECT_EQ(s.value(0).toLongLong(), 4);

  // A block that returns several rows is one too.
  s.prepare("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 7; SUSPEND; N = 8; SUSPEND; END");
  ASSERT_NO_THROW(s.execute());
  EXPECT_EQ(s.value(0).toInt(), 7);

  // No row: nothing to read, no failure.
  s.prepare("SELECT N FROM T WHERE N > 10");
  s.execute();
  EXPECT_TRUE(s.value(0).isNull());
  f.tr.commit();  // no cursor was left open on the transaction
}

TEST(Database, ListsUserTablesWithoutViewsAndOptionallySystemTables) {
  FreshDatabase f;
  f.exec("CREATE TABLE ZETA (I INTEGER)");
  f.exec("CREATE TABLE ALFA (I INTEGER)");
  f.exec("CREATE VIEW VISAO AS SELECT I FROM ALFA");
  EXPECT_EQ(f.db.tableNames(f.tr), QStringList({"ALFA", "ZETA"}));
  QStringList all = f.db.tableNames(f.tr, true);
  EXPECT_TRUE(all.contains("RDB$RELATIONS"));
  EXPECT_FALSE(all.contains("VISAO"));
}

TEST(Database, FetchesLargeResultsInChunks) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (I INTEGER)");
  fb::Statement s(f.db, f.tr);
  s.prepare("INSERT INTO T VALUES (?)");
  for (int i = 0; i < 2500; ++i) {
    s.bind(0, i);
    s.execute();
  }
  fb::Query q(&f.db, &f.tr);
  q.sql() << "SELECT I FROM T ORDER BY I";
  q.open();
  EXPECT_EQ(q.rowCount(), fb::Query::kChunk);
  EXPECT_FALSE(q.allFetched());
  q.moveTo(2499);
  EXPECT_EQ(q.fieldInt("I"), 2499);
  q.fetchAll();
  EXPECT_EQ(q.rowCount(), 2500);
  EXPECT_TRUE(q.allFetched());
}

TEST(Database, AttachReportsTheRealErrorForAMissingFile) {
  testing_support::TempDir d;
  fb::Database db;
  try {
    db.attach(d.file("NADA.GDB"), "SYSDBA", "x");
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_FALSE(e.text().isEmpty());
  }
  EXPECT_FALSE(db.connected());
}

}  // namespace
