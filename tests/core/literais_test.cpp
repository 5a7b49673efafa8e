#include "core/literais.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "fb/error.h"

namespace {

// The bound value stores what the literal does: null for NULL, else the expected text.
void EsperaValor(const QVariant& valor, const QString& literal, const QString& esperado) {
  if (literal == "NULL") {
    EXPECT_TRUE(valor.isNull());
  } else {
    EXPECT_EQ(valor.toString(), esperado);
  }
}

TEST(Literais, TextoEntreApostrofosOuNull) {
  struct Caso {
    QString entrada, literal;
  } casos[] = {
      {"", "NULL"},
      {"   ", "NULL"},
      {"\n", "NULL"},
      {"\t\x01 ", "NULL"},            // control characters count as blanks
      {" abc ", "' abc '"},           // the blanks stay inside the apostrophes
      {"D'AGUA", "'D'AGUA'"},         // apostrophes are not doubled
      {"\u00a0", "'\u00a0'"},         // a no-break space is no blank
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada.toStdString());
    EXPECT_EQ(TrataStringFirebird(c.entrada), c.literal);
    EsperaValor(ValorTexto(c.entrada), c.literal, c.entrada);
  }
}

// The literal and the bound value give the same number; the bound value refuses any text that
// is not a number in Brazilian notation instead of storing what the literal keeps of it.
TEST(Literais, NumeroEmNotacaoBrasileira) {
  struct Caso {
    QString entrada, literal;
    bool recusado;
  } casos[] = {
      {"", "NULL", false},          {"  ", "NULL", false},        {"1.234,56", "1234.56", false},
      {"-15,00", "-15.00", false},  {" -1.234,5 ", "-1234.5", false}, {",5", ".5", false},
      {"5,", "5.", false},          {"0", "0", false},            {"1.234.567", "1234567", false},
      {"1,2,3", "1.2,3", true},     {"abc", "0", true},           {"-abc", "0", true},
      {"1 2", "12", true},          {"+7", "7", true},            {"1-2", "12", true},
      {"1e3", "13", true},          {"1234.56", "123456", true},  {"1E5", "15", true},
      {"NaN", "0", true},           {"1.23,4", "123.4", true},    {"1.2345", "12345", true},
      {".123", "123", true},        {"-", "0", true},             {",", ".", true},
      // Eighteen digits at most make the value (no number column holds more): leading zeros and
      // decimal zeros at the end are none of them.
      {"000000000000000000001", "000000000000000000001", false},
      {"1,000000000000000000", "1.000000000000000000", false},
      {"-123.456.789.012.345,678", "-123456789012345.678", false},
      {"1234567890123456789", "1234567890123456789", true},
      {"0,0000000000000000001", "0.0000000000000000001", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada.toStdString());
    EXPECT_EQ(TrataNumeroFirebird(c.entrada), c.literal);
    if (c.recusado) {
      try {
        ValorNumero(c.entrada);
        ADD_FAILURE() << "aceito";
      } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains("\"" + c.entrada + "\"")) << e.text().toStdString();  // as given
      }
    } else {
      EsperaValor(ValorNumero(c.entrada), c.literal, c.literal);
    }
  }
}

// A refused value is quoted whole when short; of a long one (a line of hundreds of megabytes with
// no field separator in it) the message shows its start and its length, and stays short.
TEST(Literais, UmNumeroRecusadoLongoApareceComSeuInicioESeuTamanho) {
  const std::function<void(const QString&)> conversoes[] = {[](const QString& t) { ValorNumero(t); },
                                                            [](const QString& t) { ValorComDuasDecimais(t); }};
  struct Caso {
    QString valor, mostrado;
  } casos[] = {
      {QString(100, QChar('a')), "\"" + QString(100, QChar('a')) + "\""},
      {QString(101, QChar('a')), "\"" + QString(100, QChar('a')) + QString::fromUtf8("…\" (101 caracteres)")},
      {QString(1 << 22, QChar('b')), "\"" + QString(100, QChar('b')) + QString::fromUtf8("…\" (4.194.304 caracteres)")},
  };
  for (const auto& converte : conversoes)
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.valor.size());
      try {
        converte(c.valor);
        ADD_FAILURE() << "aceito";
      } catch (const fb::Error& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("valor numérico inválido: ") + c.mostrado);
      }
    }
}

// What the files write as a number; anything else would be stored as another value.
TEST(Literais, NumeroComoOsArquivosOEscrevem) {
  for (const char* valido : {"", "  ", "0", "1234", "1234,56", "1.234,56", "-1.234.567,5", " 12,00 ", ",5", "5,",
                             "123.456", "-0,01"})
    EXPECT_TRUE(NumeroValido(QString::fromUtf8(valido))) << valido;
  for (const char* invalido : {"1234.56", "1.23", "12.3456", "1,2,3", "1E5", "NaN", "+7", "1-2", "1 2", "-", ",",
                               ".5", "1..234", "1.234.56", "1.2345,00", "١٢٣"})
    EXPECT_FALSE(NumeroValido(QString::fromUtf8(invalido))) << invalido;
}

TEST(Literais, DataDiaMesAno) {
  const QDate nula;
  struct Caso {
    QString entrada, literal;
    QDate valor;        // null: ValorData gives NULL
    bool valorRecusado;  // ValorData throws (the literal '' would be refused by the database)
  } casos[] = {
      {"", "NULL", nula, false},
      {"   ", "NULL", nula, false},
      {"__/__/____", "NULL", nula, false},
      {"  /  /    ", "NULL", nula, false},
      {" NULL", "NULL", nula, false},  // NULL in any letter case, blanks around
      {"NULL ", "NULL", nula, false},
      {"null", "NULL", nula, false},
      {" Null\t", "NULL", nula, false},
      {"#NULL#", "''", nula, true},
      {"05/03/2020", "'03/05/2020'", QDate(2020, 3, 5), false},
      {"1/2/2020", "'02/01/2020'", QDate(2020, 2, 1), false},
      {" 25/12/2019 ", "'12/25/2019'", QDate(2019, 12, 25), false},
      {"25/12/2019 10:30:00", "'12/25/2019'", QDate(2019, 12, 25), false},
      {"29/02/2024 8:05", "'02/29/2024'", QDate(2024, 2, 29), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada.toStdString());
    EXPECT_EQ(TrataDataFirebird(c.entrada), c.literal);
    if (c.valorRecusado) {
      EXPECT_THROW(ValorData(c.entrada), fb::Error);
    } else {
      const QVariant v = ValorData(c.entrada);
      EXPECT_EQ(v.isNull(), c.valor.isNull());
      if (!c.valor.isNull()) {
        EXPECT_EQ(v.toDate(), c.valor);
      }
    }
  }
}

TEST(Literais, ConversaoMesDiaAnoDeTextosSemData) {
  for (const QString t : {"", "NULL", "null", "#null#", "__/01/2020", "01 /02/2020"}) {
    SCOPED_TRACE(t.toStdString());
    EXPECT_EQ(ConverteDataMesDiaAno(t), "");
  }
  EXPECT_EQ(ConverteDataMesDiaAno("1/2/2020"), "02/01/2020");
}

TEST(Literais, DataInvalidaRecusadaComMensagem) {
  for (const QString t : {"31/02/2020", "2020-01-05", "abc", "1/2/20", "25/12/2019x", "25/12/2019 hoje", "00/01/2020"}) {
    SCOPED_TRACE(t.toStdString());
    for (auto conversao : {&TrataDataFirebird, &ConverteDataMesDiaAno}) {
      try {
        conversao(t);
        ADD_FAILURE() << "aceitou";
      } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().startsWith("data inválida: \"" + t + "\"")) << e.text().toStdString();
      }
    }
    EXPECT_THROW(ValorData(t), fb::Error);
  }
}

// A key that arrives as text is bound, and shown, as the number it holds; a text that is no whole
// number goes on unchanged (the database refuses it with its own message), and a text value keeps
// its quotes in the shown statement.
TEST(Literais, ChaveInteiraVaiComoNumero) {
  struct Caso {
    QString entrada;
    QVariant valor;
    const char* mostrado;
  } casos[] = {
      {"1", 1, "WHERE CODIGO = 1 AND NOME = '1'"},
      {" 42 ", 42, "WHERE CODIGO = 42 AND NOME = '1'"},
      {"-7", -7, "WHERE CODIGO = -7 AND NOME = '1'"},
      {"4000000000", qlonglong(4000000000LL), "WHERE CODIGO = 4000000000 AND NOME = '1'"},
      {"", QString(""), "WHERE CODIGO = '' AND NOME = '1'"},
      {"1,5", QString("1,5"), "WHERE CODIGO = '1,5' AND NOME = '1'"},
      {"12a", QString("12a"), "WHERE CODIGO = '12a' AND NOME = '1'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.entrada.toStdString());
    const QVariant v = ValorChave(c.entrada);
    EXPECT_EQ(v, c.valor);
    EXPECT_EQ(v.typeId(), c.valor.typeId());
    EXPECT_EQ(ComandoComLiterais("WHERE CODIGO = ? AND NOME = ?", {v, QString("1")}), c.mostrado);
  }
}

TEST(Literais, ApostrofosViramBrancos) {
  EXPECT_EQ(RetiraAspasSimplesString("COPO D'AGUA"), "COPO D AGUA");
  EXPECT_EQ(RetiraAspasSimplesString("''x'"), "  x ");
}

TEST(Literais, SplitGuardaPecasVaziasMenosAUltima) {
  struct Caso {
    QString texto;
    QStringList pecas;
  } casos[] = {
      {"", {}},
      {"abc", {"abc"}},
      {"a||b", {"a", "", "b"}},
      {"|a|b|", {"", "a", "b"}},
      {"|", {""}},
      {"a|", {"a"}},
      {"|0000|A||B|\n", {"", "0000", "A", "", "B", "\n"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    QStringList lista{"sobra de antes"};
    Split(lista, c.texto, '|');
    EXPECT_EQ(lista, c.pecas);
  }
}

// A long piece shares the line's memory (a line of hundreds of megabytes is not copied again into
// its fields) and is still a string of its own: it outlives the line, and a change to it or to the
// line leaves the other as it was.
TEST(Literais, SplitDeUmaLinhaLongaNaoCopiaSeuCampoLongo) {
  const QString longo = QString(100000, QChar('x')) + QStringLiteral("fim");
  QString linha = QStringLiteral("|P|") + longo + QStringLiteral("|1|");
  QStringList campos;
  Split(campos, linha, '|');
  ASSERT_EQ(campos, (QStringList{"", "P", longo, "1"}));
  EXPECT_EQ(campos[2].constData(), linha.constData() + 3);
  EXPECT_EQ(QStringView(campos[2]).right(3), QStringLiteral("fim"));

  QString mudado = campos[2];
  mudado.append(QStringLiteral("!"));
  mudado[0] = QChar('y');
  EXPECT_EQ(linha, QStringLiteral("|P|") + longo + QStringLiteral("|1|"));
  EXPECT_EQ(campos[2], longo);

  linha = QStringLiteral("outra linha");
  EXPECT_EQ(campos[2], longo);
  campos[2].chop(3);
  campos[2].append(QStringLiteral("FIM"));
  EXPECT_EQ(campos[2], QString(100000, QChar('x')) + QStringLiteral("FIM"));
}

}  // namespace
