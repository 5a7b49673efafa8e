// The ECF tables: every ECF name of the schema engine's list has its definition, and the columns
// that hold identifiers keep the file's text, leading zeros included.
#include <gtest/gtest.h>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

TEST(TabelasEcf, EveryEcfNameOfTheListAndNoOtherIsDefined) {
  const QStringList& l = IbTabMovra.TabEsperadas();
  ASSERT_EQ(l.value(56), "ECF_1010_CADIMPORTA");
  ASSERT_EQ(l.value(57), "ECF_1020_ORDEM_REGS");
  ASSERT_EQ(l.value(236), "ECF_REG_Y990");
  for (int i = 56; i <= 236; ++i) EXPECT_NE(DefinicaoDaTabela(l[i]), nullptr) << l[i].toStdString();
  int definidas = 0;
  for (const DefinicaoTabela* d : DefinicoesRegistradas())
    if (d->nome.startsWith("ECF_REG_") || d->nome.startsWith("ECF_10")) ++definidas;
  EXPECT_EQ(definidas, 181);
}

// Inserts a row whose column coluna holds valor and whose other NOT NULL columns hold a value that
// fits their type; returns coluna as read back.
QVariant gravaELe(BancoDeTeste& b, const QString& tabela, const QString& coluna, const QString& valor) {
  const DefinicaoTabela* def = DefinicaoDaTabela(tabela);
  if (!def) return {};
  QStringList nomes;
  QVariantList valores;
  for (const ColunaDefinida& c : ColunasDefinidas(*def)) {
    if (c.nome == coluna)
      valores << valor;
    else if (c.naoNulo)
      valores << (c.tipo.startsWith("INTEGER") || c.tipo.startsWith("DECIMAL") ? QVariant(1) : QVariant("A"));
    else
      continue;
    nomes << c.nome;
  }
  fb::Statement ins(b.dm.db, b.dm.tr);
  ins.prepare("INSERT INTO " + tabela + " (" + nomes.join(", ") + ") VALUES (" +
              QStringList(nomes.size(), "?").join(", ") + ")");
  for (int i = 0; i < valores.size(); ++i) ins.bind(i, valores[i]);
  ins.execute();
  fb::Statement sel(b.dm.db, b.dm.tr);
  sel.prepare("SELECT " + coluna + " FROM " + tabela);
  sel.open();
  return sel.fetch() ? sel.value(0) : QVariant();
}

TEST(TabelasEcf, IdentifiersKeepTheFilesText) {
  BancoDeTeste b;
  const struct {
    const char* tabela;
    const char* coluna;
    const char* valor;
  } casos[] = {
      {"ECF_REG_M010", "CNPJ_SIT_ESP", "00123456000191"},  // a CNPJ beyond the range of an INTEGER
      {"ECF_REG_Y600", "CPF_REP_LEG", "01234567890"},      // a CPF with its leading zero
      {"ECF_REG_W100", "TIN_SUBSTITUTA", "DE-0012345678"},  // a foreign tax number with letters
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabela);
    EXPECT_EQ(gravaELe(b, c.tabela, c.coluna, c.valor).toString().toStdString(), c.valor);
  }
}

}  // namespace
