// The DMA record layouts as data: every field where its predecessor ends, in a column of its
// table that holds it, each record ending where the layout of the DMA says; and the one
// conversion of the fields, case by case.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <optional>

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

// Lines of UTF-8 with accents, as the user's files hold them: type 00 laid out in characters (its
// year whole, cut inside or mistyped; blank, so that both counts read it NULL) and in bytes (the
// mirror), a type-21 line whose "É" ends NOME_CONTABILISTA (counted in bytes, the field's end parts
// it), and a type-22 line whose accent is in the record's last field.
struct LinhasAcentuadas {
  const QString inicio00 = QStringLiteral("00DMABA101234567890");                // 19 columns
  const QString nome = QString::fromUtf8("JOSÉ D'ARAÚJO CONCEIÇÃO");            // 23 characters, 27 bytes
  const QString r00 = inicio00 + nome.leftJustified(35) + "2009";                // 58 characters
  const QString r00Cortado = inicio00 + nome.leftJustified(35) + "20";           // 56 characters, 60 bytes
  const QString r00Digitado = inicio00 + nome.leftJustified(35) + "2OO9";
  const QString r00AnoEmBranco = inicio00 + nome.leftJustified(35);              // 54 characters, 58 bytes
  const QString r00EmBytes = inicio00 + nome + QString(8, ' ') + "2009";         // 58 bytes
  const QString r00EmBytesCortado = inicio00 + nome + QString(8, ' ') + "20";    // 56 bytes
  const QString partido21 = QStringLiteral("212023011234567891234567BA") +
                            QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) + QString::fromUtf8("É") + "RUA" +
                            QString(30, 'X') + "BA";
  const QString r22 = QStringLiteral("22200812123456789") + QStringLiteral("CENTRO").leftJustified(41) +
                      QStringLiteral("4000000002740") + QString::fromUtf8("CAMAÇARI").leftJustified(30);
};

// Nothing in a file of UTF-8 tells how it counts its columns: the first line whose two readings give
// values apart makes the user say it, whether both counts can store it or only one (a year cut short
// or mistyped counted one way, read blank the other, is as likely a damaged line of the count that
// cannot store it). The line the user is shown is the first both counts can store: its values tell;
// once it is found nothing after it is noted. Two readings that store the same values are one and
// ask nothing: a number blank in one and past the line's end in the other is NULL either way, and a
// text field's trailing blanks do not count. A count the user gives is the file's, and nothing more
// is noted.
TEST(LayoutsDma, TheFirstLineReadTwoWaysIsAskedAboutAndNothingElseTellsTheCount) {
  const LinhasAcentuadas a;
  const QString ascii = QStringLiteral("01200812123456789NNNN31122008") +
                        QStringLiteral("POSTO AGUA FRIA LTDA").leftJustified(50) + "03310473180022N";
  const char* corta = "o fim da linha corta no meio o campo ANO_LEIAUTE (número inteiro)";
  struct Caso {
    const char* oQue;
    QString linha;
    bool pergunta;
    const char* naoGravaEmCaracteres = "";  // why each count cannot store it: a part of it, "" when it can
    const char* naoGravaEmBytes = "";
  } casos[] = {
      {"00 em caracteres", a.r00, true},
      {"00 em caracteres, o ano cortado", a.r00Cortado, true, corta},
      {"00 em caracteres, o ano digitado errado", a.r00Digitado, true,
       "o campo ANO_LEIAUTE recusaria o valor que lhe cabe (campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"2OO9\"): "
       "não é um número inteiro)"},
      // Two accents: the year "20" cut counting characters, whole ("  20") counting bytes.
      {"00 em caracteres com dois acentos, o ano cortado", a.inicio00 + QString::fromUtf8("MARIA DA CONCEIÇÃO").leftJustified(35) + "20",
       true, corta},
      {"00 em bytes", a.r00EmBytes, true},
      {"00 em bytes, o ano cortado", a.r00EmBytesCortado, true, "", corta},
      {"21 com um caractere partido contando bytes", a.partido21, true, "",
       "o fim do campo NOME_CONTABILISTA cai no meio do caractere \"É\" (colunas 61 e 62 em bytes)"},
      {"00 com o ano em branco: NULL das duas maneiras", a.r00AnoEmBranco, false},
      {"00 com o ano em branco, preenchida até 120 colunas", a.r00AnoEmBranco.leftJustified(120), false},
      {"22 com o acento no último campo", a.r22, false},
      {"22 com o acento no último campo, aparada", a.r22.trimmed(), false},
      {"ASCII", ascii, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    ContagemArquivoDma arquivo;
    arquivo.Anota(c.linha, 7);
    EXPECT_EQ(arquivo.Contagem(), std::nullopt);
    ASSERT_EQ(arquivo.PrimeiraEmDuasLeituras().has_value(), c.pergunta);
    if (!c.pergunta) continue;
    const LinhaEmDuasLeiturasDma& l = *arquivo.PrimeiraEmDuasLeituras();
    EXPECT_EQ(l.numero, 7);
    EXPECT_FALSE(l.campos.isEmpty());
    // Shown for its values only when both counts can store it.
    const bool gravavel = !*c.naoGravaEmCaracteres && !*c.naoGravaEmBytes;
    EXPECT_EQ(arquivo.PrimeiraGravavelDasDuasManeiras().has_value(), gravavel);
    EXPECT_EQ(l.gravavelDasDuasManeiras(), gravavel);
    const char* esperado[2] = {c.naoGravaEmCaracteres, c.naoGravaEmBytes};
    for (int i : {0, 1}) {
      const QString parte = QString::fromUtf8(esperado[i]);
      EXPECT_EQ(l.naoGrava[i].isEmpty(), parte.isEmpty()) << l.naoGrava[i].toStdString();
      EXPECT_TRUE(l.naoGrava[i].contains(parte)) << l.naoGrava[i].toStdString();
    }
  }
  // A file: the first line read two ways, whatever the lines after it would say, and the first both
  // counts can store, with only the fields whose values differ (the name's trailing blanks aside);
  // the lines after that one are not looked at.
  ContagemArquivoDma arquivo;
  qint64 n = 0;
  for (const QString& l : {ascii, a.r00AnoEmBranco, a.r22, a.r00EmBytesCortado, a.partido21, a.r00, a.r00EmBytes})
    arquivo.Anota(l, ++n);
  ASSERT_TRUE(arquivo.PrimeiraEmDuasLeituras());
  EXPECT_EQ(arquivo.PrimeiraEmDuasLeituras()->numero, 4);
  EXPECT_EQ(arquivo.PrimeiraEmDuasLeituras()->tipo, "00");
  ASSERT_TRUE(arquivo.PrimeiraGravavelDasDuasManeiras());
  const LinhaEmDuasLeiturasDma& gravavel = *arquivo.PrimeiraGravavelDasDuasManeiras();
  EXPECT_EQ(gravavel.numero, 6);
  ASSERT_EQ(gravavel.campos.size(), 1);
  EXPECT_EQ(gravavel.campos[0].coluna, "ANO_LEIAUTE");
  EXPECT_EQ(CamposLadoALadoDma(gravavel), "\nANO_LEIAUTE: \"2009\" contando caracteres, \"    \" contando bytes");
  EXPECT_EQ(arquivo.Contagem(), std::nullopt);
  ContagemArquivoDma escolhido;
  escolhido.Escolhe(ContagemDma::Bytes);
  escolhido.Anota(a.r00Cortado, 1);
  EXPECT_EQ(escolhido.Contagem(), ContagemDma::Bytes);
  EXPECT_FALSE(escolhido.PrimeiraEmDuasLeituras());
}

// A line of UTF-8 read two ways with values apart is cut by the count the user gave, and refused,
// naming its field and why, when that count cannot store it (a year cut or mistyped, a character
// parted), never read the other way. With no count given, in a file of UTF-8 or pasted into a file
// of Windows-1252, it is refused, naming both readings. A line whose two readings store the same
// values is cut by the given count, else by its characters.
TEST(LayoutsDma, ALineReadTwoWaysIsCutOnlyByTheCountTheUserGave) {
  const LinhasAcentuadas a;
  using C = ContagemDma;
  const std::optional<C> semContagem;
  const QString nulo;  // no file: a line pasted into a file of Windows-1252
  struct Caso {
    const char* oQue;
    QString linha;
    bool doArquivo;
    std::optional<C> contagem;
    QStringList campos;    // the record's last fields as cut; empty when refused
    QStringList naRecusa;
  } casos[] = {
      {"em caracteres, dito caracteres", a.r00, true, C::Caracteres, {a.nome.leftJustified(35), "2009"}, {}},
      // Read as the user says, even where the other count was right: the year past the record.
      {"em caracteres, dito bytes", a.r00, true, C::Bytes, {a.nome.leftJustified(31), "    "}, {}},
      {"em bytes, dito bytes", a.r00EmBytes, true, C::Bytes, {a.nome.leftJustified(31), "2009"}, {}},
      {"o ano cortado, dito caracteres", a.r00Cortado, true, C::Caracteres, {},
       {"campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"20\"): a linha está em UTF-8, com caracteres de mais de um "
        "byte, e o arquivo conta as suas colunas em caracteres, como foi dito ao importá-lo. Contando caracteres, o "
        "fim da linha corta no meio o campo ANO_LEIAUTE (número inteiro). Corrija a linha para que os seus campos "
        "fiquem nas colunas do leiaute, contadas em caracteres, ou, se o arquivo as conta em bytes, importe-o de novo "
        "dizendo isso.\nContando caracteres (a linha tem 56 caracteres)",
        "\nContando bytes (a linha tem 60 bytes)"}},
      {"o ano digitado errado, dito caracteres", a.r00Digitado, true, C::Caracteres, {},
       {"campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"2OO9\")", "Contando caracteres, o campo ANO_LEIAUTE recusaria"}},
      {"o ano cortado, dito bytes", a.r00Cortado, true, C::Bytes, {a.nome.leftJustified(31), "    "}, {}},
      {"em bytes, o ano cortado, dito bytes", a.r00EmBytesCortado, true, C::Bytes, {},
       {"campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"20\")", "Contando bytes, o fim da linha corta no meio o campo "
        "ANO_LEIAUTE"}},
      {"um caractere partido, dito bytes", a.partido21, true, C::Bytes, {},
       {"campo NOME_CONTABILISTA (colunas 27 a 61 da linha, \"" + QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) +
            QString::fromUtf8("É") + "\")",
        "Contando bytes, o fim do campo NOME_CONTABILISTA cai no meio do caractere \"É\" (colunas 61 e 62 em bytes)"}},
      {"o ano cortado, nada dito", a.r00Cortado, true, semContagem, {},
       {"campo NOME_RESPONS (colunas 20 a 54 da linha, \"" + a.nome.leftJustified(35) + "\"): a linha está em UTF-8, "
        "com caracteres de mais de um byte, e as suas duas leituras dão campos diferentes, e contando as suas "
        "colunas em caracteres ela não pode ser gravada (abaixo, essa leitura diz por quê): a linha pode estar "
        "danificada, e isso não diz que as colunas contem bytes. Nada diz se as colunas do arquivo contam "
        "caracteres ou bytes, e ele não é gravado por palpite. Se o arquivo está certo, diga-o. Se não, corrija a "
        "linha para que os seus campos fiquem nas colunas do leiaute.\nNada num arquivo em UTF-8 diz como as suas "
        "colunas são contadas",
        "ANO_LEIAUTE \"20\"; assim ela não pode ser gravada: o fim da linha corta no meio o campo ANO_LEIAUTE",
        // No line of this file (nothing else was noted) both counts store: nothing tells.
        "ANO_LEIAUTE \"    \".\nNenhuma linha do arquivo "
        "pode ser gravada contando as suas colunas em caracteres e em bytes com valores diferentes, que mostrariam "
        "qual contagem é a certa."}},
      {"em caracteres, nada dito", a.r00, true, semContagem, {},
       {"pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes",
        "\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa (a linha tem 58 caracteres e "
        "62 bytes):\nANO_LEIAUTE: \"2009\" contando caracteres, \"    \" contando bytes"}},
      {"o ano cortado, colado num arquivo em Windows-1252", a.r00Cortado, false, semContagem, {},
       {"num arquivo em Windows-1252 (texto colado de outro programa), e as suas duas leituras dão campos diferentes, "
        "e contando as suas colunas em caracteres ela não pode ser gravada",
        "\nNada numa linha em UTF-8 dentro de um arquivo em Windows-1252 diz como as suas colunas são contadas",
        "\nContando caracteres (a linha tem 56 caracteres)"}},
      {"um caractere partido, colado num arquivo em Windows-1252", a.partido21, false, semContagem, {},
       {"num arquivo em Windows-1252", "cai no meio do caractere"}},
      {"o ano em branco, nada dito", a.r00AnoEmBranco, true, semContagem, {a.nome.leftJustified(35), ""}, {}},
      {"o ano em branco, dito bytes", a.r00AnoEmBranco, true, C::Bytes, {a.nome.leftJustified(31), "    "}, {}},
      {"o ano em branco, colado num arquivo em Windows-1252", a.r00AnoEmBranco, false, semContagem,
       {a.nome.leftJustified(35), ""}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    const LayoutDma& layout = *LayoutDoTipoDma(TipoRegistroDma(c.linha));
    ContagemArquivoDma arquivo;
    arquivo.ComoEscolher(QStringLiteral("diga-o"));
    if (c.contagem) arquivo.Escolhe(*c.contagem);
    try {
      QList<qsizetype> inicios;
      const QStringList campos = CamposLinhaDma(c.linha, layout, true, &inicios, c.doArquivo ? &arquivo : nullptr);
      EXPECT_TRUE(c.naRecusa.isEmpty()) << "aceita: " << campos.join('|').toStdString();
      EXPECT_EQ(campos.mid(campos.size() - c.campos.size()), c.campos);
      // Each field starts in the line where its text is.
      ASSERT_EQ(inicios.size(), campos.size());
      for (qsizetype i = 0; i < campos.size(); ++i) {
        if (inicios[i] < 0) continue;
        EXPECT_EQ(c.linha.mid(inicios[i], campos[i].size()), campos[i]);
      }
    } catch (const fb::Error& e) {
      EXPECT_FALSE(c.naRecusa.isEmpty()) << e.text().toStdString();
      for (const QString& parte : c.naRecusa) EXPECT_TRUE(e.text().contains(parte)) << e.text().toStdString();
      // A count that cannot store the line never points to the other; a pasted line is no file of UTF-8.
      EXPECT_FALSE(e.text().contains("só contando")) << e.text().toStdString();
      if (!c.doArquivo) { EXPECT_FALSE(e.text().contains("arquivo em UTF-8")) << e.text().toStdString(); }
    }
  }
}
// A control character in a number, amount or date field refuses it wherever it stands, a TAB too:
// at the field's edge it is no blank ("00000009502" and Ctrl-T is not 95.02), and a field of
// blanks and control characters is not an empty one. The character is named once, by its code
// and column.
TEST(LayoutsDma, AControlCharacterAnywhereInANumberAmountOrDateRefusesIt) {
  using K = ConversaoDma;
  struct Caso {
    K conversao;
    int largura;
    QString campo;
    const char* naRecusa;
  } casos[] = {
      {K::Valor, 12, QStringLiteral("00000009502\x14"),
       "um caractere de controle de código 20 (Ctrl-T) na coluna 14 da linha, num campo de valor com duas decimais "
       "implícitas, que só tem algarismos e brancos: o valor não é o do arquivo."},
      {K::Valor, 12, QStringLiteral("\x14" "00000009502"), "código 20 (Ctrl-T) na coluna 3 da linha"},
      {K::Numero, 4, QStringLiteral("202\x10"), "código 16 (Ctrl-P) na coluna 6 da linha, num campo de número inteiro"},
      {K::Valor, 12, QStringLiteral("00000009502\t"), "uma tabulação (TAB, código 9) na coluna 14 da linha"},
      {K::Numero, 4, QStringLiteral(" \x01  "), "código 1 (Ctrl-A) na coluna 4 da linha"},
      {K::Data, 8, QStringLiteral("\t\t\t\t\t\t\t\t"), "uma tabulação (TAB, código 9) na coluna 3 da linha, num campo de data"},
      {K::Data, 8, QStringLiteral("3112202\u0085"), "um caractere de controle U+0085 na coluna 10 da linha"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.naRecusa);
    try {
      ValorCampoDma(QStringLiteral("ab") + c.campo, CampoDma{QStringLiteral("X"), 3, c.largura, c.conversao});
      ADD_FAILURE() << "aceito";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().startsWith(QStringLiteral("campo X (colunas 3 a "))) << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.naRecusa))) << e.text().toStdString();
      EXPECT_EQ(e.text().count(QStringLiteral(" na coluna ")), 1) << e.text().toStdString();
    }
  }
  // Blanks around a number are still blanks, and a text field keeps what it has.
  EXPECT_EQ(ValorCampoDma(QStringLiteral("ab 12 "), CampoDma{QStringLiteral("X"), 3, 4, K::Numero}), QVariant(12));
  EXPECT_EQ(ValorCampoDma(QStringLiteral("ab    "), CampoDma{QStringLiteral("X"), 3, 4, K::Valor}), QVariant());
}

// A character a message cannot show (a control byte, U+FEFF) in a refused field is quoted by its
// mark and named by its code and column, as a NUL byte and a CR are.
TEST(LayoutsDma, ACharacterAMessageCannotShowIsNamedByItsCodeAndColumn) {
  struct Caso {
    ConversaoDma conversao;
    QString linha;
    const char* naRecusa;
  } casos[] = {
      {ConversaoDma::Numero, QStringLiteral("ab20\x1A" "3"),
       "campo X (colunas 3 a 6 da linha, \"20[código 26]3\"): um caractere de controle de código 26 (Ctrl-Z) na "
       "coluna 5 da linha, num campo de número inteiro"},
      {ConversaoDma::Valor, QStringLiteral("ab\uFEFF12\x7F"),
       "(colunas 3 a 6 da linha, \"[U+FEFF]12[código 127]\", com um caractere invisível U+FEFF (marca de ordem de "
       "bytes) na coluna 3 da linha): um caractere de controle de código 127 (Del) na coluna 6 da linha"},
      {ConversaoDma::Valor, QStringLiteral("ab\uFEFF123"),
       "(colunas 3 a 6 da linha, \"[U+FEFF]123\", com um caractere invisível U+FEFF (marca de ordem de bytes) na "
       "coluna 3 da linha): não é um valor"},
      {ConversaoDma::Data, QStringLiteral("ab0101") + QChar(0) + QStringLiteral("023"),
       "\"0101[NUL]023\"): um byte nulo (código 0) na coluna 7 da linha"},
  };
  for (const Caso& c : casos) {
    try {
      ValorCampoDma(c.linha, CampoDma{QStringLiteral("X"), 3, c.conversao == ConversaoDma::Data ? 8 : 4, c.conversao});
      ADD_FAILURE() << "aceito";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.naRecusa))) << e.text().toStdString();
    }
  }
}

}  // namespace
