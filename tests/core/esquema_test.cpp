// Every table that a module defines is created as defined: columns, types, NOT NULL rules and
// order read back from the system tables, its primary key, generator, key procedure and indexes.
#include <gtest/gtest.h>

#include <QSet>

#include "core/definicoestabelas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// The type of a column as the system tables describe it, written like the definitions.
QString tipoNoBanco(int tipo, int subtipo, int precisao, int escala, int tamanho) {
  // The system tables keep the scale as a negative number, so negating it turns a scale of -2 with
  // precision 18 into "(18,2)".
  const QString ps = QStringLiteral("(%1,%2)").arg(precisao).arg(-escala);
  const QString nd = subtipo == 1 ? QStringLiteral("NUMERIC") : QStringLiteral("DECIMAL");
  switch (tipo) {
    // The integer storage types also hold fixed-point columns. A nonzero subtype writes them as
    // NUMERIC (subtype 1) or DECIMAL (any other) with precision and scale. For example, type 16
    // with subtype 2, precision 18 and scale -2 gives "DECIMAL(18,2)".
    case 7: return subtipo ? nd + ps : QStringLiteral("SMALLINT");
    case 8: return subtipo ? nd + ps : QStringLiteral("INTEGER");
    case 16: return subtipo ? nd + ps : QStringLiteral("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    // Names are written without inner blanks ("DOUBLEPRECISION", "BLOBSUB_TYPE1"), the form
    // ColunasDefinidas gives for the definitions.
    case 27: return QStringLiteral("DOUBLEPRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 261: return subtipo == 1 ? QStringLiteral("BLOBSUB_TYPE1") : QStringLiteral("BLOB");
    case 23: return QStringLiteral("BOOLEAN");
  }
  // An unmapped type code shows as "?" followed by the code, so the comparison fails and names it.
  return QStringLiteral("?%1").arg(tipo);
}

// Rewrites a defined type the way the system tables will report it. A BLOB of subtype 1 or TEXT
// becomes "BLOBSUB_TYPE1", and every other BLOB becomes "BLOB". NUMERIC(18) and DECIMAL(18) gain a
// zero scale: "NUMERIC(18)" reads "NUMERIC(18,0)".
QString tipoDefinido(QString t) {
  if (t.startsWith(QStringLiteral("BLOB"))) return t.contains(QStringLiteral("SUB_TYPE1")) || t.contains(QStringLiteral("SUB_TYPETEXT")) ? QStringLiteral("BLOBSUB_TYPE1") : QStringLiteral("BLOB");
  if (t == QStringLiteral("NUMERIC(18)") || t == QStringLiteral("DECIMAL(18)")) return t.left(t.size() - 1) + QStringLiteral(",0)");
  return t;
}

TEST(Esquema, EveryDefinedTableIsCreatedExactlyAsDefined) {
  BancoDeTeste b;
  const QStringList esperadas = IbTabMovra.TabEsperadas();
  QStringList existentes;
  b.dm.PegaNomesTabelas(existentes);
  const QSet<QString> tabelas(existentes.begin(), existentes.end());
  int definidas = 0;
  for (const QString& t : esperadas) {
    const DefinicaoTabela* def = DefinicaoDaTabela(t);
    // Names without a definition are skipped and not counted. The final check then requires the
    // database to hold exactly as many tables as have definitions.
    if (!def) continue;
    ++definidas;
    SCOPED_TRACE(t.toStdString());
    ASSERT_TRUE(tabelas.contains(t));
    fb::Statement s(b.dm.db, b.dm.tr);
    // The query returns each column's name, type code, subtype, precision, scale, character length
    // and null flag. COALESCE turns missing values into 0 so they convert to integers. The order
    // by field position makes column order part of the comparison.
    s.prepare("SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
              "COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
              "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
              "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION");
    s.bind(0, t);
    s.open();
    QStringList noBanco, definido;
    while (s.fetch())
      noBanco << s.value(0).toString().trimmed() + " " +
                     tipoNoBanco(s.value(1).toInt(), s.value(2).toInt(), s.value(3).toInt(), s.value(4).toInt(),
                                 s.value(5).toInt()) +
                     (s.value(6).toInt() ? " NOT NULL" : "");
    for (const ColunaDefinida& c : ColunasDefinidas(*def))
      definido << c.nome + " " + tipoDefinido(c.tipo) + (c.naoNulo ? " NOT NULL" : "");
    EXPECT_EQ(noBanco, definido);
    EXPECT_EQ(definido.value(0), "CODIGO INTEGER NOT NULL");
    EXPECT_TRUE(ExisteGenerator(b.dm.tr, NomeGenerator(t)));
    EXPECT_TRUE(ExisteProcedure(b.dm.tr, NomeProcedureGenerator(t)));
    // The primary key's index must have exactly one segment on CODIGO.
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME "
                      "= RC.RDB$INDEX_NAME WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND RC.RDB$RELATION_NAME = '" +
                      t + "' AND S.RDB$FIELD_NAME = 'CODIGO'"),
              1);
    for (const IndiceTabela& i : def->indices) EXPECT_TRUE(ExisteIndice(b.dm.tr, i.nome)) << i.nome.toStdString();
  }
  EXPECT_EQ(existentes.size(), definidas);
}

TEST(Esquema, CompactColumnListsBecomeTheLinesAsSent) {
  // Columns are separated by ";". Each becomes a line ending in ", " except the last, with blanks
  // added inside the parentheses. ColunasDefinidas reads the type back without those blanks.
  DefinicaoTabela d = Tabela("T", "CODIGO INTEGER NOT NULL; REG VARCHAR(4) NOT NULL; VL DECIMAL(18,2); CONTROLE INTEGER");
  EXPECT_EQ(d.colunas, QStringList({"CODIGO INTEGER NOT NULL, ", "REG VARCHAR( 4 ) NOT NULL, ", "VL DECIMAL( 18, 2 ), ",
                                    "CONTROLE INTEGER"}));
  auto c = ColunasDefinidas(d);
  ASSERT_EQ(c.size(), 4);
  EXPECT_EQ(c[2].tipo, "DECIMAL(18,2)");
  EXPECT_TRUE(c[1].naoNulo);
  EXPECT_FALSE(c[2].naoNulo);
}

}  // namespace
