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

// A line of UTF-8 cut on its own (pasted into a file of Windows-1252), whose characters of more
// than one byte put the two counts of its columns apart: it is cut by the count that alone can
// store it, the other parting a character between two fields, cutting a number partway or giving
// a field a value its conversion refuses; its length, text past its record and a record it ends
// short of do not matter. Where both counts can store it, or neither, it is refused, naming both
// readings and why, never cut by a guess.
TEST(LayoutsDma, AUtf8LineIsCutOnlyByTheCountThatAloneCanStoreIt) {
  const QString inicio = QStringLiteral("21202301123456789") + QStringLiteral("1234567BA");  // 26 columns
  const QString nome34 = QStringLiteral("MARIA DA SILVA JOS").leftJustified(34);
  const QString rua = QStringLiteral("RUA DA AGUA").leftJustified(30);
  const QString jose = QString::fromUtf8("JOSÉ");
  // Type 00: its year (a number) follows the name.
  const QString inicio00 = QStringLiteral("00DMABA101234567890");  // 19 columns
  const QString nomeE = QStringLiteral("JOSE DA SILVA").leftJustified(34) + QString::fromUtf8("É");
  const QString avila = QString::fromUtf8("JOSÉ D'ÁVILA").leftJustified(33);  // 33 characters, 35 bytes
  const QString anna = QString::fromUtf8("ANNA MARIA JOSÉ DE SÁ SOUZA PEREIRA");  // 35 characters, 37 bytes
  struct Caso {
    const char* oQue;
    QString linha;
    QStringList campos;    // the record's last fields as stored; empty when refused
    QStringList naRecusa;
    const char* tipo = "21";
  } casos[] = {
      // 96 bytes, as the record, but "É" (C3 89) across the end of NOME_CONTABILISTA; 95 characters.
      {"É partido em bytes, aparada em caracteres", inicio + nome34 + QString::fromUtf8("É") + "RU" + rua + "BA",
       {nome34 + QString::fromUtf8("É"), "RUR", rua.mid(1) + "B", "A"},
       {}},
      {"É partido em bytes, curta e terminando num branco em caracteres",
       inicio + nome34 + QString::fromUtf8("É") + "RU" + rua + "B ",
       {nome34 + QString::fromUtf8("É"), "RUR", rua.mid(1) + "B", " "},
       {}},
      {"É partido em bytes, texto além do registro em caracteres",
       inicio + nome34 + QString::fromUtf8("É") + "RUA" + rua + "BAX",
       {nome34 + QString::fromUtf8("É"), "RUA", rua, "BA"},
       {}},
      {"É partido em bytes, inteira em caracteres", inicio + nome34 + QString::fromUtf8("É") + "RUA" + rua + "BA",
       {nome34 + QString::fromUtf8("É"), "RUA", rua, "BA"},
       {}},
      {"emoji partido em bytes, inteira em caracteres", inicio + nome34 + QString::fromUtf8("😀") + "RUA" + rua + "BA",
       {nome34 + QString::fromUtf8("😀"), "RUA", rua, "BA"},
       {}},
      // Every field of type 21 is text: both counts store these lines, whatever their length.
      {"inteira em bytes, terminando num branco", inicio + jose.leftJustified(34) + "RUA" + rua + "B ",
       {},
       {"campo NOME_CONTABILISTA (colunas 27 a 61 da linha, \"" + jose.leftJustified(34) + "R\")",
        "num arquivo em Windows-1252 (texto colado de outro programa), e pode ser gravada contando as suas colunas "
        "em caracteres e em bytes, com campos diferentes: nada no arquivo diz se as colunas desta linha contam "
        "caracteres ou bytes, e a linha não é gravada por palpite. Grave a linha em Windows-1252, como o resto do "
        "arquivo, com os seus campos nas colunas do leiaute.\nUma linha diz como as colunas são contadas só quando "
        "uma das contagens pode gravá-la e a outra não: esta partiria um caractere entre dois campos, cortaria no "
        "meio um número, valor ou data, ou daria a um campo um valor que ele recusa; o tamanho da linha não diz "
        "nada.\nContando caracteres (a linha tem 95 caracteres)"}},
      {"inteira em caracteres", inicio + jose.leftJustified(35) + "RUA" + rua + "BA",
       {},
       {"e pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes",
        "\nContando bytes (a linha tem 97 bytes): NOME_CONTABILISTA \"" + jose.leftJustified(34) +
            "\", END_TIPO_LOG \" RU\", END_NOME_LOG \"A" + rua.left(29) + "\", END_UF \" B\"."}},
      {"inteira em bytes, aparada em caracteres", inicio + jose.leftJustified(34) + "RUA" + rua + "BA",
       {},
       {"campo NOME_CONTABILISTA (colunas 27 a 61 da linha, \"" + jose.leftJustified(34) + "R\")",
        "\nContando caracteres (a linha tem 95 caracteres): NOME_CONTABILISTA \"" + jose.leftJustified(34) +
            "R\", END_TIPO_LOG \"UAR\", END_NOME_LOG \"" + rua.mid(1) + "B\", END_UF \"A\".\nContando bytes (a "
            "linha tem 96 bytes): NOME_CONTABILISTA \"" + jose.leftJustified(34) + "\", END_TIPO_LOG \"RUA\", "
            "END_NOME_LOG \"" + rua + "\", END_UF \"BA\"."}},
      {"inteira em bytes, preenchida até 120 colunas",
       (inicio + jose.leftJustified(34) + "RUA" + rua + "BA").leftJustified(120),
       {},
       {"e pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes"}},
      {"inteira em caracteres, texto além do registro", inicio + jose.leftJustified(35) + "RUA" + rua + "BAXY",
       {},
       {"e pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes"}},
      // Type 00: counted the other way, the year is cut by the line's end or is no number.
      {"00 em caracteres, o É no fim do nome partido em bytes", inicio00 + nomeE + "2023", {nomeE, "2023"}, {}, "00"},
      {"00 em bytes, o ano cortado contando caracteres", inicio00 + avila + "2023", {avila, "2023"}, {}, "00"},
      {"00 em caracteres, o ano recusado contando bytes", inicio00 + anna + "2023", {anna, "2023"}, {}, "00"},
      {"00 em bytes, preenchida: o ano é um número contando caracteres também", inicio00 + avila + "2023  ",
       {},
       {"campo NOME_RESPONS (colunas 20 a 54 da linha, \"" + avila + "20\")",
        "\nContando caracteres (a linha tem 58 caracteres): NOME_RESPONS \"" + avila + "20\", ANO_LEIAUTE \"23  \"."
            "\nContando bytes (a linha tem 60 bytes): NOME_RESPONS \"" + avila + "\", ANO_LEIAUTE \"2023\"."},
       "00"},
      {"nenhum dos dois", inicio00 + nomeE + "20",
       {},
       {"campo NOME_RESPONS (colunas 20 a 54 da linha, \"" + nomeE + "\")",
        "e não pode ser gravada contando as suas colunas nem em caracteres nem em bytes (cada leitura, abaixo, diz por "
        "quê): nada no arquivo diz",
        "\nContando caracteres (a linha tem 56 caracteres): NOME_RESPONS \"" + nomeE + "\", ANO_LEIAUTE \"20\"; "
            "assim ela não pode ser gravada: o fim da linha corta no meio o campo ANO_LEIAUTE (número inteiro)."
            "\nContando bytes (a linha tem 57 bytes): o fim do campo NOME_RESPONS cai no meio do caractere \"É\" "
            "(colunas 54 e 55 em bytes), que ficaria partido entre dois campos."},
       "00"},
      {"nenhum dos dois, o ano recusado contando bytes", inicio00 + anna + "20",
       {},
       {"e não pode ser gravada contando as suas colunas nem em caracteres nem em bytes",
        "ANO_LEIAUTE \"20\"; assim ela não pode ser gravada: o fim da linha corta no meio o campo ANO_LEIAUTE (número "
        "inteiro).\nContando bytes (a linha tem 58 bytes): NOME_RESPONS \"" + anna.left(33) + "\", ANO_LEIAUTE "
        "\"RA20\"; assim ela não pode ser gravada: o campo ANO_LEIAUTE recusaria o valor que lhe cabe (campo "
        "ANO_LEIAUTE (colunas 55 a 58 da linha, \"RA20\"): não é um número inteiro)."},
       "00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    const LayoutDma& layout = *LayoutDoTipoDma(c.tipo);
    try {
      QList<qsizetype> inicios;
      const QStringList campos = CamposLinhaDma(c.linha, layout, true, &inicios);
      EXPECT_TRUE(c.naRecusa.isEmpty()) << "aceita: " << campos.join('|').toStdString();
      EXPECT_EQ(campos.mid(campos.size() - c.campos.size()), c.campos);
      // Each field starts in the line where its text is.
      ASSERT_EQ(inicios.size(), campos.size());
      for (qsizetype i = 0; i < campos.size(); ++i) EXPECT_EQ(c.linha.mid(inicios[i], campos[i].size()), campos[i]);
    } catch (const fb::Error& e) {
      EXPECT_FALSE(c.naRecusa.isEmpty()) << e.text().toStdString();
      for (const QString& parte : c.naRecusa) EXPECT_TRUE(e.text().contains(parte)) << e.text().toStdString();
    }
  }
}

// What a line of UTF-8 tells of how its file counts columns: a line that one count can store and
// the other cannot (a character parted, a number cut by the line's end or refused), the two cutting
// it apart. Its length tells nothing: a line with text past its record, one that ends short of it
// and one padded past it, which both counts store, tell nothing, and the first of them is the one
// the user is asked about. A line whose two readings give the same values (its accent in the
// record's last text field, only that field's trailing blanks apart) is one reading: nothing to
// tell, nothing to ask. The file counts as most of its telling lines do, as the first of them on a
// tie; the lines that tell nothing do not vote.
TEST(LayoutsDma, AFileCountsItsColumnsAsTheLinesThatOnlyOneCountCanStoreTell) {
  const QString inicio01 = QStringLiteral("01200812123456789NNNN31122008");          // 29 columns
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");  // 36 characters, 37 bytes
  const QString fim01 = QStringLiteral("03310473180022");                          // to column 93 of 94
  // Type 01 is text after its date: both counts store its lines, whatever their end.
  const QString emCaracteres = inicio01 + posto.leftJustified(50) + fim01 + "N";
  const QString emBytes = inicio01 + posto.leftJustified(49) + fim01 + " ";
  // A type-21 line whose "É" ends NOME_CONTABILISTA (column 61): counted in bytes, its end parts it.
  const QString partido = QStringLiteral("212023011234567891234567BA") +
                          QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) + QString::fromUtf8("É");
  // Type-00 lines, their year after the name: laid out in bytes, counted in characters the line's
  // end cuts it; laid out in characters with the name filled, counted in bytes it reads "RA20".
  const QString inicio00 = QStringLiteral("00DMABA101234567890");
  const QString r00EmBytes = inicio00 + QString::fromUtf8("JOSÉ D'ÁVILA").leftJustified(33) + "2023";
  const QString r00EmCaracteres = inicio00 + QString::fromUtf8("ANNA MARIA JOSÉ DE SÁ SOUZA PEREIRA") + "2023";
  // A type-22 line whose accent is in END_NOME_MUNIC, the record's last field: laid out in
  // characters, 101 characters and 102 bytes.
  const QString igual = QStringLiteral("22200812123456789") + QStringLiteral("CENTRO").leftJustified(16) +
                        QString(25, ' ') + QStringLiteral("4000000002740") + QString::fromUtf8("CAMAÇARI");
  using C = ContagemDma;
  struct Caso {
    const char* oQue;
    QString linha;
    std::optional<ContagemDma> diz;
    bool pergunta = false;  // both counts store it, with values apart
  } casos[] = {
      {"inteira em caracteres, texto além do registro em bytes", emCaracteres, std::nullopt, true},
      {"aparada, do tamanho do registro em bytes", inicio01 + posto.leftJustified(50) + fim01, std::nullopt, true},
      {"aparada, mais longa que o registro em bytes",
       inicio01 + (posto + QString::fromUtf8("É")).leftJustified(50) + fim01, std::nullopt, true},
      {"inteira em bytes, curta e terminando num branco em caracteres", emBytes, std::nullopt, true},
      {"inteira em bytes, terminando em outro caractere", emBytes.trimmed() + "S", std::nullopt, true},
      {"em bytes, um branco além do registro", emBytes + " ", std::nullopt, true},
      {"em bytes, preenchida até 120 colunas", emBytes.leftJustified(120), std::nullopt, true},
      {"em caracteres, preenchida até 120 colunas", emCaracteres.leftJustified(120), std::nullopt, true},
      {"registro 00 em bytes: o ano fica cortado contando caracteres", r00EmBytes, C::Bytes},
      {"registro 00 em caracteres: o ano não é um número contando bytes", r00EmCaracteres, C::Caracteres},
      {"registro 00 em bytes, preenchido: o ano é um número contando caracteres também", r00EmBytes + "  ",
       std::nullopt, true},
      {"registro 00, nenhuma das duas", r00EmCaracteres.left(56), std::nullopt},
      {"os dois cortes iguais: o acento no último campo, aparada", igual, std::nullopt},
      {"os mesmos valores: o acento no último campo, inteira em caracteres", igual.leftJustified(101), std::nullopt},
      {"os mesmos valores, um branco além do registro", igual.leftJustified(102), std::nullopt},
      {"os mesmos valores, preenchida até 200 colunas", igual.leftJustified(200), std::nullopt},
      {"o último campo cheio: contando bytes, o seu último caractere passa do registro",
       igual + QString(21, 'X') + QStringLiteral("Y"), std::nullopt, true},
      {"um caractere partido contando bytes, inteira em caracteres", partido + "RUA" + QString(30, 'X') + "BA",
       C::Caracteres},
      {"um caractere partido contando bytes, curta e terminando num branco em caracteres",
       partido + "RU" + QString(30, 'X') + "B ", C::Caracteres},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    ContagemArquivoDma arquivo;
    arquivo.Anota(c.linha, 7);
    EXPECT_EQ(arquivo.Contagem(), c.diz);
    EXPECT_EQ(arquivo.PrimeiraEmDuasLeituras().has_value(), c.pergunta);
    if (c.diz) {
      EXPECT_EQ(arquivo.Primeiras(*c.diz), QList<qint64>{7});
    }
  }
  const QString r21EmCaracteres = partido + "RUA" + QString(30, 'X') + "BA";
  const struct {
    std::vector<QString> linhas;
    std::optional<ContagemDma> contagem;
  } arquivos[] = {
      {{}, std::nullopt},
      {{emBytes, emCaracteres}, std::nullopt},
      {{r00EmBytes, emBytes, r21EmCaracteres, emBytes, r21EmCaracteres}, C::Caracteres},
      {{emCaracteres, r00EmBytes, r21EmCaracteres}, C::Bytes},
      {{r21EmCaracteres, r00EmBytes, emCaracteres, r00EmBytes}, C::Bytes},
  };
  for (const auto& a : arquivos) {
    ContagemArquivoDma arquivo;
    qint64 n = 0;
    for (const QString& l : a.linhas) arquivo.Anota(l, ++n);
    EXPECT_EQ(arquivo.Contagem(), a.contagem) << a.linhas.size();
  }
}

// What the other lines of a file hold never tells a count: one of a line's fields matches another
// line's by chance too often (a code of one or two characters, another contributor's line). Where
// no line tells by itself and both counts can store a line with values apart, the user is asked,
// the question showing that line; a line that tells by itself decides, and a count the user gives
// comes before all.
TEST(LayoutsDma, WhatTheOtherLinesHoldNeverTellsACount) {
  const QString inicio01 = QStringLiteral("01200812123456789NNNN31122008");
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");  // 36 characters, 37 bytes
  const QString fim01 = QStringLiteral("03310473180022");
  // Laid out in bytes, DMA_CONSOLIDADA filled: counted in characters, a line whose last blank was
  // trimmed. Laid out in characters, DMA_CONSOLIDADA's blank trimmed: as long as the record in bytes.
  const QString emBytes = inicio01 + posto.leftJustified(49) + fim01 + "N";
  const QString emCaracteres = inicio01 + posto.leftJustified(50) + fim01;
  const auto ascii = [&](const char* nome, const QString& codigos, const char* consolidada) {
    return inicio01 + QString::fromLatin1(nome).leftJustified(50) + codigos + consolidada;
  };
  // Lines of ASCII whose codes one count of the accented line gives: what once voted for it.
  const QString asciiN = ascii("POSTO AGUA FRIA LTDA", fim01, "N");
  const QString outroNomeN = ascii("POSTO AGUA FRIA", fim01, "N");
  const QString asciiBranco = ascii("POSTO AGUA FRIA LTDA", fim01, " ");
  // Two firms of ASCII with DMA_CONSOLIDADA "1", and a third laid out in characters, exactly its
  // record's 94 characters with DMA_CONSOLIDADA blank: counted in bytes, that field reads the
  // inspectorate's last digit, "1", the others' value.
  const QString firma1 = ascii("MERCADO BOM PRECO LTDA", "027404711302" "07", "1");
  const QString firma2 = ascii("POSTO AGUA FRIA", "033104731800" "22", "1");
  const QString jose = inicio01 + QString::fromUtf8("JOSÉ DA SILVA").leftJustified(50) + "274084712100" "11" " ";
  // Counted in bytes, its "É" falls across the end of NOME_CONTABILISTA: only its characters store it.
  const QString partido21 = QStringLiteral("212008121234567891234567BA") +
                            QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) + QString::fromUtf8("É") + "RUA" +
                            QString(30, 'X') + "BA";
  using C = ContagemDma;
  const struct {
    const char* oQue;
    std::vector<QString> linhas;
    std::optional<ContagemDma> contagem;
    qint64 perguntada;  // the line the question shows, when the user is asked
  } arquivos[] = {
      {"em bytes, as linhas de ASCII com os códigos da contagem em bytes", {asciiN, outroNomeN, emBytes}, {}, 3},
      {"em caracteres, as linhas de ASCII com os códigos da contagem em caracteres",
       {emCaracteres, asciiBranco, emCaracteres}, {}, 1},
      {"a terceira empresa: um campo igual ao das outras por acaso", {firma1, firma2, jose}, {}, 3},
      {"a terceira empresa, preenchida até 120 colunas",
       {firma1.leftJustified(120), firma2.leftJustified(120), jose.leftJustified(120)}, {}, 3},
      {"uma linha que diz por si", {asciiN, emBytes, emCaracteres + "N", partido21}, C::Caracteres, 0},
  };
  for (const auto& a : arquivos) {
    SCOPED_TRACE(a.oQue);
    for (bool escolhe : {false, true}) {
      ContagemArquivoDma arquivo;
      if (escolhe) arquivo.Escolhe(C::Bytes);
      qint64 n = 0;
      for (const QString& l : a.linhas) arquivo.Anota(l, ++n);
      if (escolhe) {
        // The user's count is how the file is read, whatever its lines tell.
        EXPECT_EQ(arquivo.Contagem(), C::Bytes);
        EXPECT_EQ(arquivo.DeOnde(), ContagemArquivoDma::Origem::Usuario);
        continue;
      }
      EXPECT_EQ(arquivo.Contagem(), a.contagem);
      if (a.contagem) continue;
      // Only the user tells: the first line read two ways is what the question shows.
      ASSERT_TRUE(arquivo.PrimeiraEmDuasLeituras());
      const LinhaEmDuasLeiturasDma& l = *arquivo.PrimeiraEmDuasLeituras();
      EXPECT_EQ(l.numero, a.perguntada);
      EXPECT_EQ(l.tipo, "01");
      ASSERT_FALSE(l.campos.isEmpty());
      EXPECT_EQ(l.campos.first().coluna, "NOME_CONTRIBUINTE");
      EXPECT_EQ(l.campos.last().coluna, "DMA_CONSOLIDADA");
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
