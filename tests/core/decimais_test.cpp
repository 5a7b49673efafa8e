// The decimals of the number columns: every typed number column of the ECD, ECF, EFD ICMS/IPI and
// EFD Contribuições register tables keeps as many decimals as its layout field may have, and a
// database made when a column kept fewer gets the column widened, its values kept, when it is
// opened.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// The layout's decimals of each number field, by table and column, from the layout data.
QHash<QString, QHash<QString, int>> decimaisDoLayout() {
  const QHash<QString, QString> prefixos = {
      {"ECD", "ECD_REG_"}, {"ECF", "ECF_REG_"}, {"EFD_ICMS", "EFD_ICMS_"}, {"EFD_CTRIB", "EFD_CTRIB_"}};
  QFile f(QStringLiteral(TEST_DATA_DIR "/decimais_layout.txt"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QHash<QString, QHash<QString, int>> r;
  for (const QByteArray& bruta : f.readAll().split('\n')) {
    const QString linha = QString::fromLatin1(bruta).trimmed();
    if (linha.isEmpty() || linha.startsWith('#')) continue;
    const QStringList partes = linha.split(' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(prefixos.contains(partes.value(0))) << linha.toStdString();
    QHash<QString, int>& campos = r[prefixos.value(partes.value(0)) + partes.value(1)];
    for (const QString& c : partes.mid(2)) campos.insert(c.section(':', 0, 0), c.section(':', 1).toInt());
  }
  return r;
}

// The decimals of a number type as a definition writes it (INTEGER: 0); -1 for any other type.
int decimaisDoTipo(const QString& tipo) {
  static const QRegularExpression decimal(QStringLiteral("^(?:DECIMAL|NUMERIC)\\(\\d+,(\\d+)\\)$"));
  if (tipo == "INTEGER" || tipo == "SMALLINT" || tipo == "BIGINT") return 0;
  const QRegularExpressionMatch m = decimal.match(tipo);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool tabelaDeRegistro(const QString& nome) {
  static const QRegularExpression contribuicoes(QStringLiteral("^EFD_CTRIB_[0-9A-X]{4}$"));
  return nome.startsWith("ECD_REG_") || nome.startsWith("ECF_REG_") || nome.startsWith("EFD_ICMS_") ||
         contribuicoes.match(nome).hasMatch();
}

TEST(DecimaisDasColunas, EveryNumberColumnOfARegisterTableKeepsTheDecimalsOfItsLayoutField) {
  // The columns that are no field of a line: keys, links to a parent row, line numbers.
  const QStringList cabeca = {"CODIGO",   "CODIMPORTA",       "CONTROLE", "NUM_LINHA_TXT", "LINHA_TXT",
                              "CODPERIODO", "IX_CTA_ANALITICA", "CODNOTA",  "COD_E100",      "COD_E200",
                              "COD_IMP_EFD"};
  QHash<QString, QHash<QString, int>> layout = decimaisDoLayout();
  ASSERT_GT(layout.size(), 100);
  QStringList semLayout, comMenos;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    if (!tabelaDeRegistro(d->nome)) continue;
    for (const ColunaDefinida& c : ColunasDefinidas(*d)) {
      const int decimais = decimaisDoTipo(c.tipo);
      if (decimais < 0 || cabeca.contains(c.nome) || c.nome.startsWith("CHAVE_")) continue;
      const QString nome = d->nome + '.' + c.nome;
      if (!layout.contains(d->nome) || !layout[d->nome].contains(c.nome)) {
        semLayout << nome;
        continue;
      }
      if (decimais < layout[d->nome].take(c.nome)) comMenos << nome + ' ' + c.tipo;
    }
  }
  // Every number column is a field the layout data knows, and keeps its decimals.
  EXPECT_TRUE(semLayout.isEmpty()) << semLayout.join('\n').toStdString();
  EXPECT_TRUE(comMenos.isEmpty()) << comMenos.join('\n').toStdString();
  // And the layout data names no number column that the tables lack.
  QStringList sobras;
  for (auto t = layout.cbegin(); t != layout.cend(); ++t)
    for (auto c = t.value().cbegin(); c != t.value().cend(); ++c) sobras << t.key() + '.' + c.key();
  EXPECT_TRUE(sobras.isEmpty()) << sobras.join('\n').toStdString();
}

// The type and place of a column, as the catalogue holds it: "DECIMAL(18,6) @7 NOT NULL".
QString tipoNoBanco(BancoDeTeste& b, const QString& tabela, const QString& coluna) {
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare(
      "SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, RF.RDB$FIELD_POSITION, RF.RDB$NULL_FLAG "
      "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
      "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?");
  s.bindAll({tabela, coluna});
  s.open();
  if (!s.fetch()) return "<sem coluna>";
  const QString tipo = s.value(0).toInt() == 8 && s.value(2).toInt() == 0
                           ? QStringLiteral("INTEGER")
                           : QStringLiteral("DECIMAL(%1,%2)").arg(s.value(1).toInt()).arg(-s.value(2).toInt());
  return tipo + QStringLiteral(" @%1").arg(s.value(3).toInt()) + (s.value(4).toInt() == 1 ? " NOT NULL" : "");
}

// The table as an earlier version of the program made it: its definition with some columns of
// another type (the column's whole line given).
void recriaComo(BancoDeTeste& b, const QString& tabela, const QHash<QString, QString>& antigas) {
  DefinicaoTabela d = *DefinicaoDaTabela(tabela);
  for (QString& l : d.colunas) {
    const QString nome = l.trimmed().section(' ', 0, 0);
    if (antigas.contains(nome)) l = antigas.value(nome) + (l.trimmed().endsWith(',') ? ", " : "");
  }
  b.dm.EnviaComandoDb("DROP TABLE " + tabela);
  for (const QString& c : ComandosTabela(d)) b.dm.EnviaComandoDb(c);
}

QStringList valores(BancoDeTeste& b, const QString& sql) {
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare(sql);
  s.open();
  QStringList r;
  while (s.fetch()) r << (s.value(0).isNull() ? QStringLiteral("NULL") : s.value(0).toString());
  return r;
}

const char* kLinhasH010 =
    "INSERT INTO EFD_ICMS_H010 (CODIGO, CODIMPORTA, REG, NUM_LINHA_TXT, COD_ITEM, QTD, VL_UNIT, VL_ITEM) "
    "VALUES (%1, 1, 'H010', %1, 'P%1', %2, %3, 1.00)";

TEST(AlargaColunas, AnOlderDatabaseGetsItsNumberColumnsWidenedAndKeepsTheirValues) {
  BancoDeTeste b;
  // The unit value with two decimals (the engine refuses six in place: it would leave fewer digits
  // before the point), the quantity a whole number (the engine widens it in place), and what a
  // widening interrupted by a kill leaves: a new column not yet in the old one's place.
  recriaComo(b, "EFD_ICMS_H010", {{"VL_UNIT", "VL_UNIT DECIMAL(16,2)"}, {"QTD", "QTD INTEGER"}});
  b.dm.EnviaComandoDb("ALTER TABLE EFD_ICMS_H010 ADD ALARGANDO_VL_UNIT DECIMAL(18,6)");
  // A column of the same decimals but more digits before the point, required.
  recriaComo(b, "EFD_ICMS_E110", {{"DEB_ESP", "DEB_ESP DECIMAL(18,0) NOT NULL"}});
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(1).arg("10").arg("14.60"));
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(2).arg("-3").arg("-0.01"));
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(3).arg("NULL").arg("NULL"));
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(4).arg("2000000000").arg("123456789012.34"));
  b.dm.EnviaComandoDb(
      "INSERT INTO EFD_ICMS_E110 VALUES (1, 1, 'E110', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 123, NULL)");
  const QString antes = tipoNoBanco(b, "EFD_ICMS_H010", "VL_ITEM");
  b.dm.FechaBancoDeDados();

  ASSERT_TRUE(b.abre());
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
  EXPECT_TRUE(b.dialogos.erros.isEmpty()) << b.dialogos.erros.join("\n").toStdString();
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "VL_UNIT"), "DECIMAL(18,6) @7");  // in its place
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "QTD"), "DECIMAL(16,4) @6");
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "VL_ITEM"), antes);
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "ALARGANDO_VL_UNIT"), "<sem coluna>");
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_E110", "DEB_ESP"), "DECIMAL(16,2) @18 NOT NULL");
  EXPECT_EQ(valores(b, "SELECT CAST(VL_UNIT AS VARCHAR(30)) FROM EFD_ICMS_H010 ORDER BY CODIGO"),
            (QStringList{"14.600000", "-0.010000", "NULL", "123456789012.340000"}));
  EXPECT_EQ(valores(b, "SELECT CAST(QTD AS VARCHAR(30)) FROM EFD_ICMS_H010 ORDER BY CODIGO"),
            (QStringList{"10.0000", "-3.0000", "NULL", "2000000000.0000"}));
  EXPECT_EQ(valores(b, "SELECT CAST(DEB_ESP AS VARCHAR(30)) FROM EFD_ICMS_E110"), QStringList{"123.00"});
  // The widened column takes what the layout writes.
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(5).arg("1").arg("14.6015"));
  EXPECT_EQ(valores(b, "SELECT CAST(VL_UNIT AS VARCHAR(30)) FROM EFD_ICMS_H010 WHERE CODIGO = 5"),
            QStringList{"14.601500"});

  // Opened again, nothing is left to change.
  IbTabMovra.ComandosDdl = 0;
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(IbTabMovra.ComandosDdl, 0);
}

TEST(AlargaColunas, AColumnThatCannotBeWidenedStaysAsItWasWithItsValuesAndTheUserIsTold) {
  BancoDeTeste b;
  recriaComo(b, "EFD_ICMS_H010", {{"VL_UNIT", "VL_UNIT DECIMAL(16,2)"}});
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(1).arg("1").arg("14.60"));
  b.dm.EnviaComandoDb(QString(kLinhasH010).arg(2).arg("1").arg("99999999999999.99"));  // 14 digits before the point
  b.dm.FechaBancoDeDados();

  ASSERT_TRUE(b.abre());
  ASSERT_EQ(b.dialogos.mensagens.size(), 1);
  EXPECT_TRUE(b.dialogos.mensagens[0].startsWith(
      QString::fromUtf8("A coluna VL_UNIT da tabela EFD_ICMS_H010 não pôde passar a DECIMAL(18,6) e fica como estava")))
      << b.dialogos.mensagens[0].toStdString();
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "VL_UNIT"), "DECIMAL(16,2) @7");
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "ALARGANDO_VL_UNIT"), "<sem coluna>");
  EXPECT_TRUE(b.dialogos.mensagens[0].contains("numeric value is out of range")) << b.dialogos.mensagens[0].toStdString();
  EXPECT_EQ(valores(b, "SELECT CAST(VL_UNIT AS VARCHAR(30)) FROM EFD_ICMS_H010 ORDER BY CODIGO"),
            (QStringList{"14.60", "99999999999999.99"}));

  // A view of the user's that reads the column: the old one cannot be dropped, and stays.
  b.dm.EnviaComandoDb("DELETE FROM EFD_ICMS_H010 WHERE CODIGO = 2");
  b.dm.EnviaComandoDb("CREATE VIEW UNITARIOS AS SELECT VL_UNIT FROM EFD_ICMS_H010");
  b.dm.FechaBancoDeDados();
  b.dialogos.mensagens.clear();
  ASSERT_TRUE(b.abre());
  ASSERT_EQ(b.dialogos.mensagens.size(), 1);
  EXPECT_TRUE(b.dialogos.mensagens[0].contains("UNITARIOS")) << b.dialogos.mensagens[0].toStdString();
  EXPECT_EQ(tipoNoBanco(b, "EFD_ICMS_H010", "ALARGANDO_VL_UNIT"), "<sem coluna>");
  EXPECT_EQ(valores(b, "SELECT CAST(VL_UNIT AS VARCHAR(30)) FROM UNITARIOS"), QStringList{"14.60"});
}

}  // namespace
