// The EFD ICMS/IPI tables against the rest of the system: the creation list and the deletion of an
// import (which empties every EFD_ICMS table by its CODIMPORTA). The rows of the import's lines
// are checked with the importer.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"

namespace {

bool ehDoModulo(const QString& nome) {
  return nome.startsWith(QStringLiteral("EFD_ICMS")) || nome == QStringLiteral("EFD_I0_0128_IMPORTA");
}

TEST(TabelasEfdIcms, DefinesEveryTableOfItsPlacesAndNoneOutsideTheList) {
  // The header, the 237 register tables, the raw and unforeseen lines and the texts: 241 tables,
  // each created by the schema engine.
  const QStringList& esperadas = IbTabMovra.TabEsperadas();
  int doModulo = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    if (!ehDoModulo(d->nome)) continue;
    ++doModulo;
    EXPECT_TRUE(esperadas.contains(d->nome)) << d->nome.toStdString();
  }
  EXPECT_EQ(doModulo, 241);
}

// Deleting an import sends "DELETE FROM <table> WHERE CODIMPORTA = <code>" to every table whose
// name begins with EFD_ICMS: each must have the column, and an index that starts with it.
TEST(TabelasEfdIcms, EveryRegisterTableIsReachedByItsIndexedImportCode) {
  int tabelas = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    if (!d->nome.startsWith(QStringLiteral("EFD_ICMS"))) continue;
    ++tabelas;
    SCOPED_TRACE(d->nome.toStdString());
    const QList<ColunaDefinida> colunas = ColunasDefinidas(*d);
    ASSERT_GE(colunas.size(), 4);
    EXPECT_EQ(colunas[1].nome, "CODIMPORTA");
    EXPECT_EQ(colunas[1].tipo, "INTEGER");
    EXPECT_TRUE(colunas[1].naoNulo);
    EXPECT_EQ(colunas.last().nome, "CONTROLE");
    bool indexada = false;
    for (const IndiceTabela& i : d->indices)
      if (i.colunas.split(QLatin1Char(',')).first().trimmed() == QStringLiteral("CODIMPORTA")) indexada = true;
    EXPECT_TRUE(indexada);
  }
  EXPECT_EQ(tabelas, 240);
}

}  // namespace
