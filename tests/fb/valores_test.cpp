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
    esperaRecusa(ins, v, c.coluna, QString::number(c.tamanho));
  }
  EXPECT_EQ(textoDe(f, "SELECT COUNT(*) FROM T"), "0");

  // What fits is stored whole: the column's full length, a long memo, blanks past the column
  // dropped as the engine drops them.
  const QString longo = QString(31999, QChar('y')) + QChar(0x20AC);
  const QString memo = QString(1 << 20, QChar('m')) + "fim";
  ins.bindAll({2, QString("0123456789"), QString("AB   "), longo, QString("-1234.5"), memo});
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
  ins.setRefusesRounding(true);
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
