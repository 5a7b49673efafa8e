// The DMA record layouts as data: every field where its predecessor ends, in a column of its
// table that holds it, each record ending where the layout of the DMA says; and the one
// conversion of the fields, case by case.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include "core/definicoestabelas.h"
#include "dma/layoutsdma.h"
#include "fb/error.h"

namespace {

TEST(LayoutsDma, EveryRecordTypeFillsColumnsOfItsTableThatHoldTheField) {
  // The last column of the line each stored type reads.
  const std::map<QString, int> fim = {{"00", 58},  {"01", 94}, {"08", 79},  {"09", 91},  {"10", 69},  {"11", 69},
                                      {"12", 68},  {"13", 102}, {"14", 101}, {"15", 101}, {"16", 89},  {"17", 101},
                                      {"18", 101}, {"21", 96}, {"22", 101}, {"99", 7}};
  ASSERT_EQ(LayoutsDma().size(), fim.size());
  static const QRegularExpression tamanho(QStringLiteral("^(VAR)?CHAR\\((\\d+)\\)$"));
  for (const LayoutDma& l : LayoutsDma()) {
    SCOPED_TRACE(l.tipo.toStdString());
    EXPECT_EQ(l.tabela, "DMA_REG" + l.tipo);
    const DefinicaoTabela* def = DefinicaoDaTabela(l.tabela);
    ASSERT_NE(def, nullptr);
    std::map<QString, QString> tipos;
    for (const ColunaDefinida& c : ColunasDefinidas(*def)) tipos[c.nome] = c.tipo;
    int inicio = 1;
    for (const CampoDma& c : l.campos) {
      SCOPED_TRACE(c.coluna.toStdString());
      EXPECT_EQ(c.inicio, inicio);
      inicio += c.largura;
      ASSERT_TRUE(tipos.count(c.coluna));
      const QString tipo = tipos[c.coluna];
      switch (c.conversao) {
        case ConversaoDma::Texto: {
          const auto m = tamanho.match(tipo);
          ASSERT_TRUE(m.hasMatch()) << tipo.toStdString();
          EXPECT_GE(m.captured(2).toInt(), c.largura);
          break;
        }
        case ConversaoDma::Numero:
          EXPECT_EQ(tipo, "INTEGER");
          break;
        case ConversaoDma::Valor:
          EXPECT_EQ(tipo, "DECIMAL(16,2)");
          EXPECT_LE(c.largura, 14);
          break;
        case ConversaoDma::Data:
          EXPECT_EQ(tipo, "DATE");
          break;
      }
    }
    EXPECT_EQ(l.campos.back().fim(), fim.at(l.tipo));
    EXPECT_EQ(l.campos.front().coluna, "TIPOREG");
  }
  // Recognised types without a layout of their own are kept whole.
  for (const char* t : {"19", "20", "30", "31", "07", ""}) EXPECT_EQ(LayoutDoTipoDma(t), nullptr) << t;
}

TEST(LayoutsDma, FieldsAreCutAndConvertedAsTheFileSays) {
  auto campo = [](ConversaoDma c, int largura) { return CampoDma{QStringLiteral("X"), 3, largura, c}; };
  const QString p = QStringLiteral("ab");  // the two columns before the field
  struct Caso {
    ConversaoDma conversao;
    int largura;
    QString linha;
    QVariant esperado;
  };
  using C = ConversaoDma;
  const Caso casos[] = {
      {C::Valor, 12, p + "000000012345", "123.45"},
      {C::Valor, 12, p + "000000000005", "0.05"},
      {C::Valor, 12, p + "000000000000", "0.00"},
      {C::Valor, 12, p + "-00000012345", "-123.45"},
      {C::Valor, 11, p + "98765432101", "987654321.01"},
      {C::Valor, 12, p + "            ", QVariant()},  // a blank amount is NULL
      {C::Valor, 12, p, QVariant()},                   // the line ends before it
      {C::Numero, 4, p + "0012", 12},
      {C::Numero, 4, p + "    ", QVariant()},
      {C::Numero, 5, p + "12", 12},  // cut short where the line ends
      {C::Data, 8, p + "31122009", QDate(2009, 12, 31)},
      {C::Data, 8, p + "        ", QVariant()},
      {C::Data, 8, p + "00000000", QVariant()},
      {C::Texto, 8, p + "MARI    X", "MARI    "},  // blanks kept
      {C::Texto, 8, p + "        X", QVariant()},
      {C::Texto, 8, p + "AB", "AB"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha.toStdString());
    const QVariant v = ValorCampoDma(c.linha, campo(c.conversao, c.largura));
    EXPECT_EQ(v.isNull(), c.esperado.isNull());
    if (!c.esperado.isNull()) { EXPECT_EQ(v.toString(), c.esperado.toString()); }
  }
  // What is no value of its kind refuses the line, naming the column, its place and its text.
  const Caso recusados[] = {
      {C::Valor, 12, p + "00000001234A", {}}, {C::Valor, 12, p + "0000000,1234", {}}, {C::Valor, 12, p + "12 345678901", {}},
      {C::Numero, 4, p + "ab12", {}},         {C::Numero, 4, p + "1.23", {}},         {C::Data, 8, p + "31022009", {}},
      {C::Data, 8, p + "3112200", {}},        {C::Data, 8, p + "3 122009", {}},
  };
  for (const Caso& c : recusados) {
    try {
      ValorCampoDma(c.linha, campo(c.conversao, c.largura));
      ADD_FAILURE() << "aceito: " << c.linha.toStdString();
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains("campo X (colunas 3 a")) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(c.linha.mid(2, c.largura))) << e.text().toStdString();
    }
  }
}

}  // namespace
