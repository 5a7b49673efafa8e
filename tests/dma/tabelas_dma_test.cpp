// The DMA tables as the importer and the layout catalogue use them: every place of the module in
// the expected tables has a definition, the late catalogue columns stand where the adaptation of
// an older database puts them, and only the master, identification and unforeseen-line rows
// require their import code.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "fb/error.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

TEST(TabelasDma, EveryPlaceOfTheModuleHasADefinition) {
  const QStringList& esperadas = IbTabMovra.TabEsperadas();
  ASSERT_GE(esperadas.size(), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_TRUE(esperadas[i].startsWith("DMA_")) << i;
    EXPECT_NE(DefinicaoDaTabela(esperadas[i]), nullptr) << i << " " << esperadas[i].toStdString();
  }
}

// A database made before these columns existed gets each at this place (counted from 1); a new
// one must have them there already.
TEST(TabelasDma, LateCatalogueColumnsStandAtTheirPlaces) {
  struct Caso {
    const char* tabela;
    const char* coluna;
    int lugar;
  };
  const Caso casos[] = {
      {"DMA_102_LAYOUT_TAB", "NOME_TABELA", 5},
      {"DMA_101_LAYOUT_CPOS", "FIREBIRD_NOME", 11},
      {"DMA_101_LAYOUT_CPOS", "FIREBIRD_TIPO", 12},
  };
  for (const Caso& c : casos) {
    const QList<ColunaDefinida> colunas = ColunasDefinidas(*DefinicaoDaTabela(c.tabela));
    ASSERT_GE(colunas.size(), c.lugar) << c.tabela;
    EXPECT_EQ(colunas[c.lugar - 1].nome.toStdString(), c.coluna) << c.tabela;
    EXPECT_EQ(colunas[c.lugar - 1].tipo.toStdString(), "VARCHAR(100)") << c.coluna;
    EXPECT_FALSE(colunas[c.lugar - 1].naoNulo) << c.coluna;
  }
}

TEST(TabelasDma, OnlyMasterIdentificationAndUnforeseenRowsRequireTheImportCode) {
  BancoDeTeste b;
  struct Caso {
    const char* tabela;
    QString colunas;  // the NOT NULL columns besides CODIGO and COD_DMAIMP
    QString valores;
    bool aceitaSemImportacao;
  };
  const QString cabeca = QStringLiteral(", TIPOREG, ANOREF, MESREF, INSCRICAOESTAD");
  const QString valoresCabeca = QStringLiteral(", '08', 2009, 12, '123456789'");
  QList<Caso> casos = {
      {"DMA_REG00", "", "", false},
      {"DMA_112_NAOPREVISTO", ", TEXTO_LINHA", ", 'linha'", false},
      {"DMA_REG01", cabeca, valoresCabeca, false},
      {"DMA_REG08", cabeca + ", SIGLA_UF", valoresCabeca + ", 'BA'", true},
      {"DMA_REG09", cabeca + ", SIGLA_UF", valoresCabeca + ", 'BA'", true},
      {"DMA_REG99", ", TIPOREG", ", '99'", true},
  };
  for (const char* t :
       {"DMA_REG10", "DMA_REG11", "DMA_REG12", "DMA_REG13", "DMA_REG14", "DMA_REG15", "DMA_REG16", "DMA_REG17",
        "DMA_REG18", "DMA_REG19", "DMA_REG20", "DMA_REG21", "DMA_REG22", "DMA_REG30", "DMA_REG31"})
    casos << Caso{t, cabeca, valoresCabeca, true};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    const QString tabela = QString::fromLatin1(c.tabela);
    const QString semImportacao = "INSERT INTO " + tabela + " (CODIGO" + c.colunas + ") VALUES (1" + c.valores + ")";
    if (c.aceitaSemImportacao)
      EXPECT_NO_THROW(ExecutaComando(b.dm.tr, semImportacao));
    else
      EXPECT_THROW(ExecutaComando(b.dm.tr, semImportacao), fb::Error);
    // With its import code every row is accepted.
    EXPECT_NO_THROW(ExecutaComando(
        b.dm.tr, "INSERT INTO " + tabela + " (CODIGO, COD_DMAIMP" + c.colunas + ") VALUES (2, 5" + c.valores + ")"));
  }
}

}  // namespace
