// The ECD tables: every ECD name of the schema engine's list, from the import header to the last
// register table, has its definition, and no other ECD import table is defined.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"

namespace {

TEST(TabelasEcd, EveryEcdImportTableOfTheListAndNoOtherIsDefined) {
  const QStringList& l = IbTabMovra.TabEsperadas();
  ASSERT_EQ(l.value(31), "ECD_CADIMPORTA");
  ASSERT_EQ(l.value(50), "ECD_REG_J150");
  for (int i = 31; i <= 50; ++i) EXPECT_NE(DefinicaoDaTabela(l[i]), nullptr) << l[i].toStdString();
  int definidas = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas())
    if (d->nome.startsWith("ECD_REG_") || d->nome == "ECD_CADIMPORTA") ++definidas;
  EXPECT_EQ(definidas, 20);
}

}  // namespace
