/*
 * Pins the general text, number, rounding, date and dialog routines to fixed input and output
 * pairs; dialogs go to a DialogosGravados recorder, and the number and date tests run under an
 * English locale.
 */
#include "core/rotinasgerais.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include "support/dialogos_gravados.h"

namespace {

TEST(RotinasGerais, AparaSoCaracteresDeControleEBrancos) {
  // Control characters are trimmed from both ends like blanks, while the inner space stays.
  EXPECT_EQ(Apara("\t\n x y \x01\r"), "x y");
  EXPECT_EQ(Apara("\u00a0x"), "\u00a0x");
  EXPECT_EQ(Apara(" \n "), "");
}

TEST(RotinasGerais, Textos) {
  EXPECT_EQ(SomenteDigitos("12.345/0001-95 a\u0661"), "12345000195");  // an Arabic-Indic digit is no digit here
  EXPECT_EQ(CompletaEsquerda("abc", 5, '*'), "**abc");
  EXPECT_EQ(CompletaEsquerda("abc", 2, '*'), "abc");
  EXPECT_EQ(CompletaEsquerda("", 3, '0'), "000");
  EXPECT_EQ(FormataDataDDMMAAAA("25122019"), "25/12/2019");
  EXPECT_EQ(FormataDataDDMMAAAA(""), "//");
  // Day, month and year are cut by position: characters past eight are dropped, and "251" gives
  // "25", "1" and an empty year.
  EXPECT_EQ(FormataDataDDMMAAAA("2512201999"), "25/12/2019");
  EXPECT_EQ(FormataDataDDMMAAAA("251"), "25/1/");
}

TEST(RotinasGerais, SemMinusculas) {
  struct Caso {
    QString texto;
    bool resultado;
  } casos[] = {{"ABC1", true}, {"AbC", false}, {"", true}, {"AÇÃO", true}, {"ação", false}, {"ÉTICA é", false}};
  for (const Caso& c : casos) EXPECT_EQ(SemMinusculas(c.texto), c.resultado) << c.texto.toStdString();
}

TEST(RotinasGerais, FormataCnpj) {
  struct Caso {
    QString entrada, resultado;
  } casos[] = {
      {"12345678000195", "12.345.678/0001-95"},
      {"12.345.678/0001-95", "12.345.678/0001-95"},
      {" 12 345 678 0001 95 ", "12.345.678/0001-95"},
      {"12345678901", "12.345/6789-01"},
      {"123", "123-23"},                                 // shorter inputs repeat digits
      {"123456789012345", "123.456.789/0123-45"},
      {"1234567890123456", "123.567.890/1234-56"},      // past 15 digits the first group loses some
      {"", "-"},
  };
  // Spaces and punctuation in the input are ignored; the other-length cases pin the routine's
  // present output, not a valid CNPJ.
  for (const Caso& c : casos) EXPECT_EQ(FormataCnpj(c.entrada), c.resultado) << c.entrada.toStdString();
}

TEST(RotinasGerais, NumeroComZerosEsquerda) {
  struct Caso {
    qint64 valor;
    int largura;
    QString resultado;
  } casos[] = {{7, 2, "07"}, {2019, 4, "2019"}, {123, 2, "123"}, {-5, 4, "00-5"}, {0, 0, "0"}};
  // Zeros go before the sign (-5 at width 4 is "00-5"), and a value as wide as the width or wider
  // is unchanged.
  for (const Caso& c : casos) EXPECT_EQ(NumeroComZerosEsquerda(c.valor, c.largura), c.resultado);
  EXPECT_EQ(InteiroParaTexto(-42), "-42");
}

TEST(RotinasGerais, ArredondaMetadeParaLongeDoZero) {
  struct Caso {
    double valor;
    int decimais;
    double resultado;
  } casos[] = {
      {2.346, 2, 2.35},  {2.5, 0, 3},        {-2.5, 0, -3},    {1.005, 2, 1.01},  // 1.005 is 1.00499... in binary
      {0.0049, 2, 0},    {999.995, 2, 1000}, {1234.5678, -1, 1235}, {0.125, 2, 0.13},
      {1e-20, 2, 0},     {123456789.123, 1, 123456789.1},
  };
  // Half goes away from zero for both signs; 1.005 must still round up, and a negative count of
  // decimals rounds to a whole number, as 1234.5678 to 1235.
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.valor << " com " << c.decimais);
    EXPECT_DOUBLE_EQ(ArredondaDecimais(c.valor, c.decimais), c.resultado);
  }
}

TEST(RotinasGerais, FormataValorDecimalNoPadraoBrasileiro) {
  // The machine's locale must not matter.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Caso {
    double valor;
    QString texto;
  } casos[] = {
      {0, "0,00"},           {-1234.5, "-1.234,50"}, {12345.678, "12.345,68"}, {100, "100,00"},
      {0.5, "0,50"},         {999.995, "1.000,00"},  {-0.001, "0,00"},         {1.005, "1,01"},
      {1234567890.125, "1.234.567.890,13"},          {-999999.999, "-1.000.000,00"},
  };
  // A result rounding to zero has no minus sign (-0.001 gives "0,00"), and 999.995 carries into a
  // thousands group.
  for (const Caso& c : casos) EXPECT_EQ(FormataValorDecimal(c.valor), c.texto) << c.valor;
  // Restored so later tests in this process do not format in English.
  QLocale::setDefault(QLocale::c());
}

TEST(RotinasGerais, DataEHoraAtuaisNoPadraoBrasileiro) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Dates are taken on both sides of the calls, so a run across midnight still passes.
  const QDate antes = QDate::currentDate();
  const QString data = DataAtualTexto();
  const QString hora = HoraAtualTexto();
  const QDate depois = QDate::currentDate();
  QLocale::setDefault(QLocale::c());
  const QDate lida = QDate::fromString(data, "dd/MM/yyyy");
  EXPECT_TRUE(lida == antes || lida == depois) << data.toStdString();
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(hora).hasMatch()) << hora.toStdString();
}

TEST(RotinasGerais, PerguntaSimNaoAcrescentaInterrogacao) {
  DialogosGravados d;
  d.respostas = {false, true};
  EXPECT_FALSE(PerguntaSimNao("exportado para a.csv. Quer vê-lo"));
  EXPECT_TRUE(PerguntaSimNao("Continua"));
  // The question mark is added even after a period inside the text; both questions get the title
  // INFORME.
  EXPECT_EQ(d.perguntas, QStringList({"exportado para a.csv. Quer vê-lo?", "Continua?"}));
  EXPECT_EQ(d.titulosPerguntas, QStringList({"INFORME", "INFORME"}));
  RotinaEmImplementacao();
  EXPECT_EQ(d.mensagens, QStringList{"rotina em implementação"});
}

}  // namespace
