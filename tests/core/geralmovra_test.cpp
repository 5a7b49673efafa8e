/*
 * Tests the general helpers. They cover the table-name constants and their four groups, the
 * numeric and date conversions of fixed-width text, the mapping of layout field types to SQL
 * column types, and the legend texts, returned directly or shown through the recorded dialogs.
 * EsperaErro checks that a rejected input throws fb::Error whose text matches exactly, and it
 * fails the test when the conversion returns normally.
 */
#include "core/geralmovra.h"

#include <gtest/gtest.h>

#include <QSet>

#include "fb/error.h"
#include "support/dialogos_gravados.h"

namespace {

// The conversion throws fb::Error with exactly that message.
template <class Conversao>
void EsperaErro(Conversao conversao, const QString& mensagem) {
  try {
    conversao();
    // This line is reached only when the conversion returned. An exception of any type other than
    // fb::Error is not caught here and ends the test.
    ADD_FAILURE() << "aceito: " << mensagem.toStdString();
  } catch (const fb::Error& e) {
    EXPECT_EQ(e.text(), mensagem);
  }
}

// Static data of another unit may be built from the names.
const QStringList nomesEmDadoEstatico{NomeTabECF::reg0000, NomeTabEfdContrib::reg9999};

TEST(NomesTabelas, GruposContagensESemRepeticao) {
  const QList<GrupoNomesTabelas> grupos = NomesTabelasPorGrupo();
  ASSERT_EQ(grupos.size(), 4);
  struct Esperado {
    const char* grupo;
    int quantidade;
    const char* prefixoRegistros;
  } esperados[] = {{"NomeTabECD", 24, "ECD_REG_"},
                   {"NomeTabECF", 184, "ECF_REG_"},
                   {"NomeTabEfdContrib", 71, "EFD_CTRIB_"},
                   {"NomeTabEfdIcms", 243, "EFD_ICMS_"}};
  // The first names of each group (5, 5, 2, 5) are not record tables, so the prefix check starts
  // after them.
  const int nomeados[] = {5, 5, 2, 5};
  QSet<QString> todos;
  int total = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(esperados[i].grupo);
    EXPECT_EQ(grupos[i].grupo, esperados[i].grupo);
    EXPECT_EQ(grupos[i].nomes.size(), esperados[i].quantidade);
    for (int j = nomeados[i]; j < grupos[i].nomes.size(); ++j)
      EXPECT_TRUE(grupos[i].nomes[j].startsWith(esperados[i].prefixoRegistros)) << grupos[i].nomes[j].toStdString();
    total += grupos[i].nomes.size();
    for (const QString& n : grupos[i].nomes) todos.insert(n);
  }
  // 24 + 184 + 71 + 243 = 522. The set also holds 522, so no name repeats within a group or across
  // groups.
  EXPECT_EQ(total, 522);
  EXPECT_EQ(todos.size(), 522);
  EXPECT_FALSE(todos.contains("EFD_ICMS_H030"));
  EXPECT_FALSE(todos.contains("EFD_ICMS_YYYY"));
  EXPECT_TRUE(todos.contains(NomeTabEfdIcms::regC170));
}

TEST(NomesTabelas, ConstantesPorNome) {
  EXPECT_EQ(NomeTabECD::cadImporta, "ECD_CADIMPORTA");
  EXPECT_EQ(NomeTabECD::regI155, "ECD_REG_I155");
  EXPECT_EQ(NomeTabECF::cadImporta, "ECF_1010_CADIMPORTA");
  EXPECT_EQ(NomeTabECF::regW100, "ECF_REG_W100");
  EXPECT_EQ(NomeTabECF::regX357, "ECF_REG_X357");
  EXPECT_EQ(NomeTabECF::reg9999, "ECF_REG_9999");
  EXPECT_EQ(NomeTabEfdContrib::texto, "EFD_CTRIB_0132_TEXTO");
  EXPECT_EQ(NomeTabEfdContrib::reg9990, "EFD_CTRIB_9990 ");  // the trailing blank is part of the name
  // "EFD_CTRIB_9999" has 14 characters; the trailing blank makes 15.
  EXPECT_EQ(NomeTabEfdContrib::reg9999.size(), 15);
  EXPECT_EQ(NomeTabEfdContrib::reg9900, "EFD_CTRIB_9900");
  EXPECT_EQ(NomeTabEfdIcms::layCpos, "EFD_I0_0123_CAMPOS");
  EXPECT_EQ(NomeTabEfdIcms::regXNAODEFIN, "EFD_ICMS_XNAODEFIN");
  EXPECT_EQ(nomesEmDadoEstatico, QStringList({"ECF_REG_0000", "EFD_CTRIB_9999 "}));
  EXPECT_TRUE(CodVersaoAtual.isEmpty() && CodBlocoAtual.isEmpty() && CodTabAtual.isEmpty() && CodCampoAtual.isEmpty());
}

TEST(GeralMovra, ValorComDuasDecimais) {
  // The input is divided by 100, blanks are trimmed and trailing zeros are dropped: "12345" gives
  // "123,45" and "100" gives "1". A comma is read as the decimal point: "1,5" / 100 is "0,015".
  // Results are shown with at most 15 significant digits, switching to an exponent when large or
  // small: 123456789012345678 / 100 gives "1,23456789012346E15", and "0,001" gives "1E-5".
  struct Caso {
    QString entrada, resultado;
  } casos[] = {
      {"12345", "123,45"}, {"100", "1"},     {"7", "0,07"},  {"0", "0"},       {"-250", "-2,5"},
      {" 000000012345 ", "123,45"},          {"1,5", "0,015"}, {"-0", "0"},
      {"123456789012345678", "1,23456789012346E15"},        {"0,001", "1E-5"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValorComDuasDecimais(c.entrada), c.resultado) << c.entrada.toStdString();
  // A point is not accepted as a decimal separator. The message quotes the input as given, even
  // when it is empty.
  for (const QString t : {"", "abc", "1.5", "12 34", "inf", "1,2,3"})
    EsperaErro([&] { ValorComDuasDecimais(t); }, "valor numérico inválido: \"" + t + "\"");
}

TEST(GeralMovra, TextosDeTamanhoFixo) {
  // Only the first eight characters are read, so the trailing "99" is ignored.
  EXPECT_EQ(ConverteDataDDMMAAAA("0103202099"), "01/03/2020");
  EXPECT_EQ(DireitaTexto("ABCDEF", 2), "EF");
  EXPECT_EQ(DireitaTexto("ABCDEF", 10), "ABCDEF");
  EXPECT_EQ(DireitaTexto("ABCDEF", 0), "");
  EXPECT_EQ(DireitaTexto("ABCDEF", -3), "");
  const QString longo = QString(500, 'a') + QString(1000, 'b');
  // The rightmost 1200 characters are 200 'a' followed by 1000 'b'. Capped at 999, they leave 200
  // 'a' and 799 'b'.
  EXPECT_EQ(DireitaTexto(longo, 1200), QString(200, 'a') + QString(799, 'b'));  // at most 999 characters
}

TEST(GeralMovra, TipoCampoLayoutEcf) {
  struct Caso {
    QString tipo, tamanho, decimais, obrigatoriedade, resultado;
  } casos[] = {
      {"C", "60", "", "", "VARCHAR(60)"},
      {"C", "-", "-", "", "VARCHAR(100)"},
      {"c", "60", "-", "", "INTEGER"},  // lower-case c is not text
      {"N", "18", "2", "SIM", "DECIMAL( 18, 2 ) NOT NULL"},
      {"N", "18", "-", "sim", "INTEGER NOT NULL"},
      {"N", "18", "2", "S", "DECIMAL( 18, 2 )"},
      {"C", "10", "", "Obrigatório: SIM", "VARCHAR(10) NOT NULL"},
  };
  // Only an upper-case "C" gives VARCHAR, with 100 when the size is "-". Otherwise "-" as decimals
  // gives INTEGER and a number gives DECIMAL. NOT NULL is added when the text holds "SIM" in any
  // case, so "sim" and "Obrigatório: SIM" count and "S" does not.
  for (const Caso& c : casos)
    EXPECT_EQ(TipoCampoLayoutEcf(c.tipo, c.tamanho, c.decimais, c.obrigatoriedade), c.resultado)
        << c.tipo.toStdString() << " " << c.decimais.toStdString();
  // Blank decimals are neither "-" nor a number, so the type cannot be decided and an error is
  // thrown.
  EXPECT_THROW(TipoCampoLayoutEcf("N", "18", "", "SIM"), fb::Error);
}

TEST(GeralMovra, TipoCampoFirebird) {
  // Codes 0 to 3 are mapped; any other code, negative included, gives "não previsto". A code-2
  // field with 0 decimals becomes INTEGER, and with decimals it becomes DECIMAL with the size as
  // precision.
  EXPECT_EQ(TipoCampoFirebird(0, 60, 0), "VARCHAR( 60 )");
  EXPECT_EQ(TipoCampoFirebird(1, 8, 0), "DATE");
  EXPECT_EQ(TipoCampoFirebird(2, 18, 0), "INTEGER");
  EXPECT_EQ(TipoCampoFirebird(2, 18, 2), "DECIMAL( 18, 2 )");
  EXPECT_EQ(TipoCampoFirebird(3, 6, 0), "TIME");
  EXPECT_EQ(TipoCampoFirebird(4, 10, 0), "não previsto");
  EXPECT_EQ(TipoCampoFirebird(-1, 10, 0), "não previsto");
}

TEST(GeralMovra, LeituraDoLayoutEcd) {
  // Only an upper-case C, with any surrounding blanks or tab, reads as 0. Anything else reads as
  // 1, including a lower-case c and an empty text.
  for (const QString t : {" C ", "C", "C\t"}) EXPECT_EQ(TipoLayoutEcd(t), 0) << t.toStdString();
  for (const QString t : {"N", "c", ""}) EXPECT_EQ(TipoLayoutEcd(t), 1) << t.toStdString();

  struct Caso {
    QString texto;
    int valor;
  } casos[] = {{" - ", 0}, {"   ", 0}, {"", 0}, {" 12", 12}, {"-7", -7}, {"+5", 5}, {"0060", 60}};
  // An empty, blank or lone "-" text reads as 0. A sign and leading zeros are accepted. Trailing
  // or inner blanks, letters, decimals, a doubled sign and a value too large to hold are rejected.
  for (const Caso& c : casos) EXPECT_EQ(TextoParaInteiro(c.texto), c.valor) << c.texto.toStdString();
  for (const QString t : {"12 ", "1a", "1.5", "99999999999", "- 1", "--"})
    EsperaErro([&] { TextoParaInteiro(t); }, "número inteiro inválido: \"" + t + "\"");
}

TEST(GeralMovra, Legendas) {
  EXPECT_EQ(LegendaTipoCampo(8), "CODIGO DE TABELA INTERNA ");
  EXPECT_EQ(LegendaTipoCampo(10), "não previsto");
  EXPECT_EQ(LegendaTipoCampo(-1), "não previsto");
  // Expected texts are built as QString: Qt 6.4 compares a QString with a long UTF-8 char* wrongly.
  EXPECT_EQ(LegendaTiposCampoEcf(),
            QString("0 - CARACTER\r\n1 - NÚMERO\r\n2 - NUMÉRICO DATA (ddmmaaaa)\r\n3 - NUMÉRICO PERIODO (mmaaaa)\r\n"
            "4 - CODIGO DE IDENTIFICAÇÃO NUMÉRICO TAMANHO EXATO\r\n"));

  EXPECT_EQ(LegendaTipoRegistroDma("00"), "TIPO 00 - Registro mestre da DMA");
  EXPECT_TRUE(LegendaTipoRegistroDma("18").contains("17%,  dados"));
  EXPECT_EQ(LegendaTipoRegistroDma("31"), "TIPO 31 CS-DMA  - Saídas");
  // A code must be exactly one of the known two-character codes. "2", " 02" and "00 " do not
  // match, and 02, 07, 23 and 30 are not among the known codes.
  for (const QString t : {"2", " 02", "02", "07", "23", "30", "", "00 "})
    EXPECT_EQ(LegendaTipoRegistroDma(t), "não previsto") << t.toStdString();
}

TEST(GeralMovra, LegendasMostradasEmMensagem) {
  DialogosGravados d;
  MostraLegendaTiposLinha();
  MostraLegendaObrigatoriedade();
  ASSERT_EQ(d.mensagens.size(), 2);
  // The message ends with CRLF, so the split yields a final empty piece.
  EXPECT_EQ(d.mensagens[0].split("\r\n"),
            QStringList({"As linhas das tabelas dinâmicas podem ser dos seguintes tipos:",
                         "R– Rótulo: Utilizado como um label separador na tela", "E – Editável",
                         "CA – Cálculo alterável", "CNA – Cálculo não alterável", ""}));
  EXPECT_EQ(d.mensagens[1], QString("O = Obrigatório\r\nF = Facultativo\r\nOC = Obrigatório Condicional\r\n"
                                    "FC = Facultativo Condicional\r\nN = Não Deve Existir\r\n"));
}

}  // namespace
