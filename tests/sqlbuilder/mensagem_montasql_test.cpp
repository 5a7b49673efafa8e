// The builder's message window: the failing statement's lines numbered, and "Salvar" writing
// the message and the numbered lines into one text file.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableWidget>

#include "sqlbuilder/tfrmensmontasql.h"
#include "support/dialogos_gravados.h"
#include "support/test_support.h"

namespace {

TEST(MensagemMontaSql, NumbersTheLinesAndSavesThemAfterTheMessage) {
  DialogosGravados d;
  TFrMensMontaSql w;
  QStringList linhas;
  for (int i = 1; i <= 12; ++i) linhas << QString("linha %1").arg(i);
  w.Preenche("erro rotina X: \n\nfalhou", linhas);
  ASSERT_EQ(w.StringGrid1->rowCount(), 12);
  EXPECT_EQ(w.StringGrid1->item(11, 0)->text(), "12");
  const QString t = w.TextoSalvo();
  EXPECT_TRUE(t.startsWith("erro rotina X: \n\nfalhou\n\n\n-----------------------------------\n\n0001 linha 1\n"));
  EXPECT_TRUE(t.endsWith("0012 linha 12\n"));

  // The chosen name's extension becomes ".txt"; an existing file is replaced only on Yes.
  testing_support::TempDir dir;
  w.Salva(dir.file("falha.sql"));
  EXPECT_EQ(testing_support::readFile(dir.file("falha.txt")).left(9), "erro roti");
  EXPECT_TRUE(d.perguntas.isEmpty());
  const QString arquivo = dir.write("outro.txt", "antigo");
  d.respostas.push_back(false);
  w.Salva(dir.file("outro"));
  EXPECT_EQ(d.perguntas.value(0), "arquivo [" + arquivo + "] já existe. Sobreescreve sobre ele?");
  EXPECT_EQ(testing_support::readFile(arquivo), "antigo");
}

}  // namespace
