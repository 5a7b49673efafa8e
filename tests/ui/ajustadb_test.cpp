// The maintenance window's five operations, their confirmations and messages, and its table list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>

#include "core/rotinasfirebird.h"
#include "support/banco_teste.h"
#include "ui/tfrajustadbsped.h"

using testing_support::BancoDeTeste;

namespace {

// Fixture: a test database and the maintenance window. dmdbMovra is set only after both members
// are built, and cleared before they are destroyed.
struct Manutencao {
  BancoDeTeste b;
  TFrAjustaDbSped w;
  Manutencao() { dmdbMovra = &b.dm; }
  ~Manutencao() { dmdbMovra = nullptr; }
  // GEN_ID with step 0 reads the generator's current value without moving it.
  qint64 gerador(const QString& t) { return b.conta("SELECT GEN_ID(" + NomeGenerator(t) + ", 0) FROM RDB$DATABASE"); }
  // Inserts a row with the given key and import code, every other NOT NULL column filled.
  void insere(const QString& tabela, int codigo, const QString& colunaImport, int codImport) {
    fb::Statement s(b.dm.db, b.dm.tr);
    // The table's NOT NULL columns (RDB$NULL_FLAG = 1) with their field-type codes.
    s.prepare("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
              "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$NULL_FLAG = 1");
    s.bind(0, tabela);
    s.open();
    QStringList colunas;
    QVariantList valores;
    while (s.fetch()) {
      QString c = s.value(0).toString();
      colunas << c;
      int tipo = s.value(1).toInt();
      // CODIGO gets the key and the import column gets its code. Type codes 14 and 37 get the text
      // "1", code 12 a date, and any other type gets 1.
      if (c == "CODIGO") valores << codigo;
      else if (c == colunaImport) valores << codImport;
      else if (tipo == 14 || tipo == 37) valores << QString("1");
      else if (tipo == 12) valores << QDate(2020, 1, 1);
      else valores << 1;
    }
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i) marcas << "?";
    // A nullable import column is not in the list above, so it is appended to still receive
    // codImport.
    if (!colunas.contains(colunaImport)) {
      colunas << colunaImport;
      marcas << "?";
      valores << codImport;
    }
    // One placeholder per column, so valores lines up with colunas.
    b.dm.EnviaComandoDb("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                        valores);
  }
};

TEST(AjustaDb, DmaEmptyingKeepsNumberingAndDroppingLeavesNoOrphans) {
  Manutencao m;
  // The key is whatever PegaGenProcedure returns for DMA_REG00.
  m.insere("DMA_REG00", m.b.dm.PegaGenProcedure("DMA_REG00"), "COD_DMAIMP", 1);
  m.insere("DMA_REG12", 1, "COD_DMAIMP", 1);
  // The first click's question is answered no, so the row stays. The second click, with no queued
  // answer left, is expected to empty the table.
  m.b.dialogos.respostas = {false};
  m.w.Button4Click();
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM DMA_REG00"), 1);
  m.w.Button4Click();
  EXPECT_EQ(m.b.dialogos.perguntas.last(), "apaga os dados das DMAs importadas?");
  EXPECT_EQ(m.b.dialogos.titulosPerguntas.last(), "INFORME");
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "FEITO. Dados das tabelas de dados das DMAs importadas foram apagados");
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM DMA_REG00"), 0);
  // Emptying leaves the generator where the insert moved it.
  EXPECT_EQ(m.gerador("DMA_REG00"), 1);  // numbering goes on
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM DMA_REG12"), 1);

  // The first click answers yes, then no to the second question, so nothing is dropped. The second
  // click is expected to drop the tables.
  m.b.dialogos.respostas = {true, false};
  m.w.Button5Click();
  EXPECT_TRUE(ExisteTabela(m.b.dm.tr, "DMA_REG00"));
  m.w.Button5Click();
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "FEITO. Dados das tabelas de dados das DMAs importadas foram EXCLUIDAS");
  for (const QString& t : TFrAjustaDbSped::TabelasDmaExcluir()) EXPECT_FALSE(ExisteTabela(m.b.dm.tr, t));
  EXPECT_TRUE(ExisteTabela(m.b.dm.tr, "DMA_REG12"));
  EXPECT_TRUE(ExisteTabela(m.b.dm.tr, "DMA_112_NAOPREVISTO"));
  // Import numbers start again when the tables come back: no row may stay tied to an old one.
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM DMA_REG12"), 0);
  m.w.Button5Click();  // a second run finds nothing to drop
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "FEITO. Dados das tabelas de dados das DMAs importadas foram EXCLUIDAS");
  // Reopening is expected to make the dropped tables again, with DMA_111_IMPORTA's numbering
  // starting at 1.
  m.b.dm.FechaBancoDeDados();
  ASSERT_TRUE(m.b.abre());
  EXPECT_TRUE(ExisteTabela(m.b.dm.tr, "DMA_REG00"));
  EXPECT_EQ(m.b.dm.PegaGenProcedure("DMA_111_IMPORTA"), 1);
}

TEST(AjustaDb, EfdIcmsEmptyingRestartsKeysAndClearsTheRawLines) {
  Manutencao m;
  // Generator set to 5 so that a reset to 0 can be seen.
  AjustaGenerator(m.b.dm.tr, "EFD_I0_0128_IMPORTA", 5);
  m.insere("EFD_ICMS_XTEXTO", 1, "CODIMPORTA", 5);
  // Yes, then no: the first click stops before any change, so the generator stays at 5. The second
  // click's two questions land at indices 2 and 3 of perguntas.
  m.b.dialogos.respostas = {true, false};
  m.w.Button1Click();
  EXPECT_EQ(m.gerador("EFD_I0_0128_IMPORTA"), 5);
  m.w.Button1Click();
  EXPECT_EQ(m.b.dialogos.perguntas.mid(2),
            QStringList({"apagar todas as tabelas e seus dados relativas às ECFs ICMS/IPI?",
                         "todos os dados serão perdidos ECFs ICMS/IPI. É isso mesmo?"}));
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "Nem adianta chorar: operação concluída");
  EXPECT_EQ(m.gerador("EFD_I0_0128_IMPORTA"), 0);
  // Emptying is expected to clear the block catalogue too, not only the imported data.
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM EFD_I0_0121_BLOCOS"), 0);  // the catalogue goes too
  EXPECT_EQ(m.b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 0);
  EXPECT_EQ(m.w.ProgressBar1->value(), m.w.ProgressBar1->maximum());
}

// Button7 drops the tables with no question asked. Button6's emptying then throws fb::Error at the
// first missing table, before it adds any message.
TEST(AjustaDb, EfdContribDropThenEmptyStopsAtTheFirstMissingTable) {
  Manutencao m;
  m.w.Button7Click();
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "Nem adianta chorar: a operação foi concluída com sucesso");
  EXPECT_FALSE(ExisteTabela(m.b.dm.tr, "EFD_CTRIB_0150"));
  EXPECT_FALSE(ExisteIndice(m.b.dm.tr, "EFD_CTRIB_0150_X1"));
  EXPECT_TRUE(ExisteTabela(m.b.dm.tr, "EFD_CTRIB_0132_TEXTO"));
  // Kept so the test can show that the failed run added no message.
  const int mensagens = int(m.b.dialogos.mensagens.size());
  try {
    m.w.Button6Click();
    // Reached only when Button6Click throws nothing.
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith("ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): ")) << e.what();
  }
  EXPECT_EQ(m.b.dialogos.mensagens.size(), mensagens);
}

// Unchecked, CheckBox1 keeps system tables such as RDB$RELATIONS out of the list. Checked, it lets
// them in.
TEST(AjustaDb, ListsTablesWithOrWithoutSystemTables) {
  Manutencao m;
  m.w.Button2Click();
  QStringList nomes;
  for (int i = 0; i < m.w.ListBox1->count(); ++i) nomes << m.w.ListBox1->item(i)->text();
  EXPECT_TRUE(nomes.contains("DMA_REG00"));
  EXPECT_FALSE(nomes.contains("RDB$RELATIONS"));
  m.w.CheckBox1->setChecked(true);
  m.w.Button2Click();
  EXPECT_FALSE(m.w.ListBox1->findItems("RDB$RELATIONS", Qt::MatchExactly).isEmpty());
  m.w.ListBox1->setCurrentRow(0);
  // With a table selected, Button3 only shows a message.
  m.w.Button3Click();
  EXPECT_EQ(m.b.dialogos.mensagens.last(), "rotina em elaboração");
}

}  // namespace
