// The EFD Contribuições tables as the importer and the consultations use them: every place of
// the module in the expected tables has a definition, a child register refuses a row without
// its parent key, each column keeps the scale and form that the consultations show, and the
// freight check can unite the PIS and Cofins lines of a transport document.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "fb/error.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// Inserts one row into tabela holding valores, with every other NOT NULL column filled (numbers
// with 1, texts with "X"); the NOT NULL column named sem is left out.
void insere(BancoDeTeste& b, const QString& tabela, const QVariantMap& valores, const QString& sem = {}) {
  const DefinicaoTabela* d = DefinicaoDaTabela(tabela);
  ASSERT_NE(d, nullptr) << tabela.toStdString();
  QStringList colunas, marcas;
  QVariantList dados;
  for (const ColunaDefinida& c : ColunasDefinidas(*d)) {
    QVariant v = valores.value(c.nome);
    if (!v.isValid() && c.naoNulo && c.nome != sem)
      v = c.tipo.contains(QStringLiteral("CHAR")) ? QVariant(QStringLiteral("X")) : QVariant(1);
    if (!v.isValid()) continue;
    colunas << c.nome;
    marcas << QStringLiteral("?");
    dados << v;
  }
  ExecutaComando(b.dm.tr, "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                 dados);
}

std::string texto(BancoDeTeste& b, const QString& tabela, const QString& coluna) {
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT CAST(" + coluna + " AS VARCHAR(40)) FROM " + tabela);
  s.open();
  return s.fetch() ? s.value(0).toString().trimmed().toStdString() : "(nenhuma linha)";
}

TEST(TabelasEfdContrib, EveryPlaceOfTheModuleHasADefinition) {
  const QStringList& esperadas = IbTabMovra.TabEsperadas();
  ASSERT_GE(esperadas.size(), 316);
  for (int i = 237; i <= 315; ++i) {
    if (i >= 241 && i <= 244) continue;  // the layout catalogue of the module
    EXPECT_TRUE(esperadas[i].startsWith("EFD")) << i;
    EXPECT_NE(DefinicaoDaTabela(esperadas[i]), nullptr) << i << " " << esperadas[i].toStdString();
  }
}

TEST(TabelasEfdContrib, AChildRowNeedsItsParentKeyExceptWhereTheFileMayHaveNone) {
  BancoDeTeste b;
  struct Caso {
    const char* tabela;
    const char* chave;
    bool aceitaSemChave;
  };
  const Caso casos[] = {
      {"EFD_CTRIB_A110", "CHAVE_A100", false}, {"EFD_CTRIB_A170", "CHAVE_A100", false},
      {"EFD_CTRIB_A990", "CHAVE_A100", true},  {"EFD_CTRIB_C110", "CHAVE_C100", false},
      {"EFD_CTRIB_C170", "CHAVE_C100", false}, {"EFD_CTRIB_C396", "CHAVE_C395", false},
      {"EFD_CTRIB_C501", "CHAVE_C500", false}, {"EFD_CTRIB_C505", "CHAVE_C500", false},
      {"EFD_CTRIB_D101", "CHAVE_D100", false}, {"EFD_CTRIB_D105", "CHAVE_D100", false},
      {"EFD_CTRIB_F150", "CHAVE_F100", true},  {"EFD_CTRIB_F600", "CHAVE_F100", true},
      {"EFD_CTRIB_M105", "CHAVE_M100", false}, {"EFD_CTRIB_M505", "CHAVE_M500", false},
      {"EFD_CTRIB_M605", "CHAVE_M600", false}, {"EFD_CTRIB_M610", "CHAVE_M600", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    const QList<ColunaDefinida> colunas = ColunasDefinidas(*DefinicaoDaTabela(c.tabela));
    ASSERT_GE(colunas.size(), 3);
    EXPECT_EQ(colunas[2].nome, c.chave);  // right after COD_IMP_EFD
    if (c.aceitaSemChave)
      EXPECT_NO_THROW(insere(b, c.tabela, {{"COD_IMP_EFD", 7}}));
    else
      EXPECT_THROW(insere(b, c.tabela, {{"COD_IMP_EFD", 7}}, c.chave), fb::Error);
  }
  // The PIS/Pasep side carries no key of M200.
  for (const char* t : {"EFD_CTRIB_M205", "EFD_CTRIB_M210"}) {
    EXPECT_EQ(ColunasDefinidas(*DefinicaoDaTabela(t))[2].nome, "REG") << t;
    EXPECT_NO_THROW(insere(b, t, {{"COD_IMP_EFD", 7}})) << t;
  }
}

TEST(TabelasEfdContrib, ValuesKeepTheScaleAndFormOfTheirColumn) {
  BancoDeTeste b;
  struct Caso {
    const char* tabela;
    const char* coluna;
    const char* gravado;
    const char* lido;
  };
  const Caso casos[] = {
      // A rate keeps four decimals in the goods and the service items.
      {"EFD_CTRIB_C170", "ALIQ_PIS", "0.8625", "0.8625"},
      {"EFD_CTRIB_A170", "ALIQ_PIS", "0.8625", "0.8625"},
      {"EFD_CTRIB_A170", "ALIQ_COFINS", "7.6543", "7.6543"},
      // Quantities of the contributions keep three decimals.
      {"EFD_CTRIB_M210", "QUANT_BC_PIS", "12.345", "12.345"},
      {"EFD_CTRIB_M610", "QUANT_BC_COFINS", "12.345", "12.345"},
      // C505 keeps its Cofins base.
      {"EFD_CTRIB_C505", "VL_BC_COFINS", "100.25", "100.25"},
      // Five decimals where the register's value has them.
      {"EFD_CTRIB_C395", "VL_DOC", "1.23456", "1.23456"},
      {"EFD_CTRIB_C505", "VL_ITEM", "1.23456", "1.23456"},
      {"EFD_CTRIB_C505", "VL_COFINS", "1.2345", "1.2345"},
      {"EFD_CTRIB_D105", "VL_BC_COFINS", "1.23456", "1.23456"},
      // Amounts and quantities of block M.
      {"EFD_CTRIB_M200", "VL_TOT_CRED_DESC", "1234.56", "1234.56"},
      {"EFD_CTRIB_M600", "VL_TOT_CRED_DESC", "1234.56", "1234.56"},
      {"EFD_CTRIB_M500", "QUANT_BC_COFINS", "12.345", "12.345"},
      {"EFD_CTRIB_M505", "QUANT_BC_COFINS_TOT", "12.345", "12.345"},
      // A document number keeps its leading zeros only where it is text.
      {"EFD_CTRIB_C100", "NUM_DOC", "000123", "123"},
      {"EFD_CTRIB_C395", "NUM_DOC", "000123", "000123"},
      {"EFD_CTRIB_A100", "NUM_DOC", "000123", "000123"},
      // The period of a withholding is a number in 1300 and a text in 1700.
      {"EFD_CTRIB_1300", "PR_REC_RET", "012015", "12015"},
      {"EFD_CTRIB_1700", "PR_REC_RET", "012015", "012015"},
      // Identifiers stay text.
      {"EFD_CTRIB_0000", "CNPJ", "01234567000189", "01234567000189"},
      {"EFD_CTRIB_0150", "CPF", "01234567890", "01234567890"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
    ExecutaComando(b.dm.tr, QStringLiteral("DELETE FROM ") + c.tabela);
    insere(b, c.tabela, {{c.coluna, QString::fromLatin1(c.gravado)}});
    EXPECT_EQ(texto(b, c.tabela, c.coluna), c.lido);
  }
}

// The freight check lists the PIS lines (D101) and the Cofins lines (D105) of an import as one
// set, with one CST column.
TEST(TabelasEfdContrib, TheFreightLinesOfBothContributionsUniteIntoOneList) {
  BancoDeTeste b;
  insere(b, "EFD_CTRIB_D101", {{"COD_IMP_EFD", 3}, {"CHAVE_D100", 10}, {"NAT_BC_CRED", "07"}, {"CST_PIS", 50}});
  insere(b, "EFD_CTRIB_D105",
         {{"CODIGO", 1}, {"COD_IMP_EFD", 3}, {"CHAVE_D100", 10}, {"NAT_BC_CRED", "07"}, {"CST_COFINS", 56}});
  insere(b, "EFD_CTRIB_D105", {{"CODIGO", 2}, {"COD_IMP_EFD", 4}, {"CHAVE_D100", 10}, {"CST_COFINS", 1}});
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare(
      "SELECT TIPO, NAT_BC_CRED, CST, CHAVE_D100 FROM ("
      " SELECT 'PIS' TIPO, NAT_BC_CRED, CST_PIS CST, CHAVE_D100, COD_IMP_EFD FROM EFD_CTRIB_D101"
      " UNION ALL"
      " SELECT 'COFINS' TIPO, NAT_BC_CRED, CST_COFINS CST, CHAVE_D100, COD_IMP_EFD FROM EFD_CTRIB_D105"
      ") WHERE COD_IMP_EFD = ? ORDER BY CST");
  s.bind(0, 3);
  s.open();
  QStringList linhas;
  while (s.fetch()) {
    EXPECT_EQ(s.value(2).typeId(), QMetaType::Int);  // the CST is a number on both sides
    linhas << QStringList{s.value(0).toString().trimmed(), s.value(1).toString(), s.value(2).toString(),
                          s.value(3).toString()}
                  .join('|');
  }
  EXPECT_EQ(linhas, QStringList({"PIS|07|50|10", "COFINS|07|56|10"}));
}

}  // namespace
