// What the layer sends is what it was given, or a refusal: no text is cut, no marker is left
// unbound or silently filled, and no grid loses rows to a commit.
#include <gtest/gtest.h>

#include "fb/database.h"
#include "fb/text1252.h"
#include "support/test_support.h"

using testing_support::FreshDatabase;

namespace {

QString textoDe(FreshDatabase& f, const QString& sql) {
  fb::Statement s(f.db, f.tr);
  s.prepare(sql);
  s.open();
  return s.fetch() ? s.value(0).toString() : QStringLiteral("<nenhuma linha>");
}

// Binds v, whose value at coluna the layer must refuse before anything is sent, naming trecho.
void esperaRecusa(fb::Statement& ins, const QVariantList& v, int coluna, const QString& trecho) {
  try {
    ins.bindAll(v);
    ins.execute();
    ADD_FAILURE() << "aceito";
  } catch (const fb::ValueError& e) {
    EXPECT_EQ(e.parameter(), coluna);
    EXPECT_TRUE(e.text().contains(trecho)) << e.what();
  }
}

TEST(Valores, ATextTooLongForItsColumnIsRefusedWithItsOwnLength) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (ID INTEGER, S VARCHAR(10), C CHAR(2), L VARCHAR(32000), N NUMERIC(15,2), "
         "M BLOB SUB_TYPE 1)");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T (ID, S, C, L, N, M) VALUES (?, ?, ?, ?, ?, ?)");
  struct Caso {
    int coluna;
    qsizetype tamanho;
  } casos[] = {{1, 11}, {2, 3}, {3, 65536}, {3, 65536 + 5}, {3, 1 << 20}, {4, 40000}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho);
    QVariantList v = {1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    v[c.coluna] = QString(c.tamanho, QChar('x'));
    esperaRecusa(ins, v, c.coluna, fb::thousands(c.tamanho));  // "1.048.576"
  }
  // A character without Windows-1252 form is named before any length, as in a text that fits,
  // also when a text before it is too long.
  esperaRecusa(ins, {1, QString(40, QChar('x')) + QString::fromUtf8("😀"), QVariant(), QVariant(), QVariant(), QVariant()},
               1, "U+1F600");
  esperaRecusa(ins, {1, QString(11, QChar('x')), QString::fromUtf8("α"), QVariant(), QVariant(), QVariant()}, 2,
               "U+03B1");
  // After a refused long text, a short one goes as it is.
  ins.bindAll({3, QString("curto"), QVariant(), QVariant(), QVariant(), QVariant()});
  ins.execute();
  EXPECT_EQ(textoDe(f, "SELECT S FROM T WHERE ID = 3"), "curto");
  f.exec("DELETE FROM T");

  // What fits is stored whole: the column's full length, a long memo, blanks past the column
  // dropped as the engine drops them.
  const QString longo = QString(31999, QChar('y')) + QChar(0x20AC);
  const QString memo = QString(1 << 20, QChar('m')) + "fim";
  ins.bindAll({2, QString("0123456789") + QString(1 << 20, QChar(' ')), QString("AB   "), longo, QString("-1234.5"),
               memo});
  ins.execute();
  EXPECT_EQ(textoDe(f, "SELECT S FROM T WHERE ID = 2"), "0123456789");
  EXPECT_EQ(textoDe(f, "SELECT C FROM T WHERE ID = 2"), "AB");
  EXPECT_EQ(textoDe(f, "SELECT L FROM T WHERE ID = 2"), longo);
  EXPECT_EQ(textoDe(f, "SELECT M FROM T WHERE ID = 2"), memo);
}

TEST(Valores, ANumberWithMoreDecimalsThanItsColumnKeepsIsRefusedNotRounded) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (I INTEGER, D DECIMAL(18,2), Q DECIMAL(18,4))");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T (I, D, Q) VALUES (?, ?, ?)");
  ins.setExactNumbers(true);
  struct Caso {
    int coluna;
    const char* valor;
  } recusados[] = {{0, "1.5"}, {0, ".5"}, {1, "-1234.567"}, {2, "0.00001"}};
  for (const Caso& c : recusados) {
    SCOPED_TRACE(c.valor);
    QVariantList v = {QVariant(), QVariant(), QVariant()};
    v[c.coluna] = QString(c.valor);
    esperaRecusa(ins, v, c.coluna, c.valor);
  }
  EXPECT_EQ(textoDe(f, "SELECT COUNT(*) FROM T"), "0");
  // Zeros past the column's scale are no decimals of their own; a value that fits is stored as given.
  ins.bindAll({QString("12.000"), QString("-1234.50"), QString("0.1234")});
  ins.execute();
  EXPECT_EQ(textoDe(f, "SELECT I || ' ' || D || ' ' || Q FROM T"), "12 -1234.50 0.1234");
}

// A number written as text for an integer or fixed-point column is stored exactly as written; one
// that the column would round is rounded as its literal would be, or, where the statement wants
// exact numbers, refused; a text that is not a plain decimal is left to the engine.
TEST(Valores, ADecimalTextIsStoredExactlyOrRefusedWhereTheColumnWouldRoundIt) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (ID INTEGER, I INTEGER, S SMALLINT, B BIGINT, N NUMERIC(16,2), D DECIMAL(10,6))");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T (ID, I, S, B, N, D) VALUES (?, ?, ?, ?, ?, ?)");
  ins.bindAll({9, QString("2.5"), QVariant(), QVariant(), QString("0.8625"), QVariant()});
  ins.execute();
  EXPECT_EQ(textoDe(f, "SELECT I || ' ' || N FROM T WHERE ID = 9"), "3 0.86");
  f.exec("DELETE FROM T");
  ins.setExactNumbers(true);
  ins.bindAll({1, QString("060"), QString("-7"), QString("99999999999999"), QString("12345678901234.56"),
               QString("18.5")});
  ins.execute();
  ins.bindAll({2, QString("1.000"), QString(" 3 "), QString("-0"), QString("-0.5"), QString("0.1234560000")});
  ins.execute();
  ins.bindAll({4, QString("-2147483648"), QString("32767"), QVariant(), QVariant(), QVariant()});
  ins.execute();
  EXPECT_EQ(textoDe(f, "SELECT I || ' ' || S || ' ' || B || ' ' || N || ' ' || D FROM T WHERE ID = 1"),
            "60 -7 99999999999999 12345678901234.56 18.500000");
  EXPECT_EQ(textoDe(f, "SELECT I || ' ' || S || ' ' || B || ' ' || N || ' ' || D FROM T WHERE ID = 2"),
            "1 3 0 -0.50 0.123456");
  EXPECT_EQ(textoDe(f, "SELECT I || ' ' || S FROM T WHERE ID = 4"), "-2147483648 32767");
  struct Caso {
    int coluna;
    const char* valor;
    const char* esperado;
  } casos[] = {
      {4, "12.345", "o número \"12.345\" tem mais casas decimais do que as 2"},
      {1, "1.5", "\"1.5\" tem mais casas decimais do que as 0"},
      {5, "0.1234567", "as 6"},
      // Out of the column's range, whatever its digits: the range is given, never the engine's overflow.
      {1, "3000000000", "o número \"3000000000\" é maior do que o campo comporta (de -2.147.483.648 a 2.147.483.647)"},
      {1, "99999999999999999999", "é maior do que o campo comporta (de -2.147.483.648"},
      {2, "-32769", "o número \"-32769\" é menor do que o campo comporta (de -32.768 a 32.767)"},
      {4, "1,5", "conversion error"},   // not a decimal: the engine reads it and refuses it
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    QVariantList v = {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    v[c.coluna] = QString::fromLatin1(c.valor);
    try {
      ins.bindAll(v);
      ins.execute();
      ADD_FAILURE() << "aceito";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.esperado))) << e.what();
    }
  }
  EXPECT_EQ(textoDe(f, "SELECT COUNT(*) FROM T"), "3");
}

TEST(Valores, AValueCountThatDiffersFromTheMarkersIsAnError) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (A INTEGER, B INTEGER)");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T (A, B) VALUES (?, ?)");
  ins.bindAll({1, 2});
  ins.execute();
  EXPECT_THROW(ins.bindAll({3}), fb::Error);        // never the previous row's B
  EXPECT_THROW(ins.bindAll({3, 4, 5}), fb::Error);  // never an ignored extra
  fb::Query q(&f.db, &f.tr);
  q.sql() << "SELECT * FROM T WHERE A = ? AND B = ?";
  q.params() = {1};
  EXPECT_THROW(q.open(), fb::Error);  // never a silent NULL
  q.params() = {1, 2};
  q.open();
  EXPECT_EQ(q.rowCount(), 1);
}

TEST(Valores, ACharacterWithoutWindows1252FormIsNamedByItsCodePoint) {
  struct Caso {
    QString texto, caractere, codigo;
  } casos[] = {
      {QString::fromUtf8("ok 😀 fim"), QString::fromUtf8("😀"), "U+1F600"},
      {QString::fromUtf8("α"), QString::fromUtf8("α"), "U+03B1"},
      {QString(QChar(0xD83D)) + "x", QString(QChar::ReplacementCharacter), "U+FFFD"},  // half of one, alone
  };
  for (const Caso& c : casos) {
    try {
      fb::toWin1252(c.texto);
      ADD_FAILURE() << "aceito";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains("\"" + c.caractere + "\" (" + c.codigo + ")")) << e.what();
    }
  }
}

TEST(Valores, AHardCommitDoesNotCutAnOpenResult) {
  FreshDatabase f;
  f.exec("CREATE TABLE T (A INTEGER)");
  fb::Statement ins(f.db, f.tr);
  ins.prepare("INSERT INTO T (A) VALUES (?)");
  for (int i = 0; i < 2501; ++i) {
    ins.bindAll({i});
    ins.execute();
  }
  ins.free();
  f.tr.commitRetaining();
  fb::Query q(&f.db, &f.tr);
  q.sql() << "SELECT A FROM T ORDER BY A";
  q.open();
  EXPECT_EQ(q.rowCount(), fb::Query::kChunk);
  f.tr.commit();
  q.fetchAll();
  EXPECT_TRUE(q.allFetched());
  EXPECT_EQ(q.rowCount(), 2501);
  EXPECT_EQ(q.value(2500, 0).toInt(), 2500);
}

}  // namespace
