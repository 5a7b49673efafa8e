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

// A type-21 line of UTF-8 cut on its own (pasted into a file of Windows-1252), whose characters of
// more than one byte put the two counts of its columns apart: it is cut by the count that alone
// reads it whole (the other parts a character between two fields, or leaves the line longer than
// its record, or shorter and ending in a blank); where both read it whole, or neither does, it is
// refused, naming both readings, never cut by its length alone.
TEST(LayoutsDma, AUtf8LineIsCutOnlyByTheCountThatAloneReadsIt) {
  const QString inicio = QStringLiteral("21202301123456789") + QStringLiteral("1234567BA");  // 26 columns
  const QString nome34 = QStringLiteral("MARIA DA SILVA JOS").leftJustified(34);
  const QString rua = QStringLiteral("RUA DA AGUA").leftJustified(30);
  const QString jose = QString::fromUtf8("JOSÉ");
  struct Caso {
    const char* oQue;
    QString linha;
    QStringList campos;    // NOME_CONTABILISTA, END_TIPO_LOG, END_NOME_LOG, END_UF; empty when refused
    QStringList naRecusa;
  } casos[] = {
      // 96 bytes, as the record, but "É" (C3 89) across the end of NOME_CONTABILISTA; 95 characters,
      // ending in a non-blank: a line whose last blank was trimmed, read so.
      {"É partido em bytes, aparada em caracteres", inicio + nome34 + QString::fromUtf8("É") + "RU" + rua + "BA",
       {nome34 + QString::fromUtf8("É"), "RUR", rua.mid(1) + "B", "A"},
       {}},
      {"É partido em bytes, curta e terminando num branco em caracteres",
       inicio + nome34 + QString::fromUtf8("É") + "RU" + rua + "B ",
       {},
       {"campo NOME_CONTABILISTA (colunas 27 a 61 da linha, \"" + nome34 + QString::fromUtf8("É") + "\")",
        "num arquivo em Windows-1252 (texto colado de outro programa), e não pode ser lida inteira contando as suas "
        "colunas em caracteres (a linha tem 95 caracteres, menos do que as 96 colunas de um registro do tipo 21, e "
        "termina num branco) nem em bytes (o fim do campo NOME_CONTABILISTA cai no meio do caractere \"É\" (colunas "
        "61 e 62 em bytes)",
        "Grave a linha em Windows-1252, como o resto do arquivo, com os seus campos nas colunas do leiaute."}},
      {"É partido, longa demais nas duas", inicio + nome34 + QString::fromUtf8("É") + "RUA" + rua + "BAX",
       {},
       {"campo NOME_CONTABILISTA", "a linha tem 97 caracteres, mais do que as 96 colunas"}},
      {"É partido em bytes, inteira em caracteres", inicio + nome34 + QString::fromUtf8("É") + "RUA" + rua + "BA",
       {nome34 + QString::fromUtf8("É"), "RUA", rua, "BA"},
       {}},
      {"emoji partido em bytes, inteira em caracteres", inicio + nome34 + QString::fromUtf8("😀") + "RUA" + rua + "BA",
       {nome34 + QString::fromUtf8("😀"), "RUA", rua, "BA"},
       {}},
      {"inteira em bytes, terminando num branco", inicio + jose.leftJustified(34) + "RUA" + rua + "B ",
       {jose.leftJustified(34), "RUA", rua, "B "},
       {}},
      {"inteira em caracteres", inicio + jose.leftJustified(35) + "RUA" + rua + "BA",
       {jose.leftJustified(35), "RUA", rua, "BA"},
       {}},
      // As long as the record in bytes, and in characters a line whose last blank was trimmed: its
      // length alone does not tell.
      {"inteira em bytes, aparada em caracteres", inicio + jose.leftJustified(34) + "RUA" + rua + "BA",
       {},
       {"campo NOME_CONTABILISTA (colunas 27 a 61 da linha, \"" + jose.leftJustified(34) + "R\")",
        "e pode ser lida contando as suas colunas em caracteres e em bytes, com campos diferentes: nada no arquivo "
        "diz se as colunas desta linha contam caracteres ou bytes, e a linha não é gravada por palpite.",
        "\nContando caracteres (a linha tem 95 caracteres): NOME_CONTABILISTA \"" + jose.leftJustified(34) +
            "R\", END_TIPO_LOG \"UAR\", END_NOME_LOG \"" + rua.mid(1) + "B\", END_UF \"A\".\nContando bytes (a "
            "linha tem 96 bytes): NOME_CONTABILISTA \"" + jose.leftJustified(34) + "\", END_TIPO_LOG \"RUA\", "
            "END_NOME_LOG \"" + rua + "\", END_UF \"BA\"."}},
      // Laid out in bytes with as many blanks after the record as the line has bytes more than
      // characters: as long as the record in characters, and both counts read it whole, the blanks
      // past the record being padding. It tells nothing.
      {"inteira em bytes, um branco além do registro", inicio + jose.leftJustified(34) + "RUA" + rua + "BA ",
       {},
       {"e pode ser lida contando as suas colunas em caracteres e em bytes, com campos diferentes: nada no arquivo",
        "\nContando caracteres (a linha tem 96 caracteres): NOME_CONTABILISTA \"" + jose.leftJustified(34) +
            "R\", END_TIPO_LOG \"UAR\", END_NOME_LOG \"" + rua.mid(1) + "B\", END_UF \"A \".\nContando bytes (a "
            "linha tem 97 bytes): NOME_CONTABILISTA \"" + jose.leftJustified(34) + "\", END_TIPO_LOG \"RUA\", "
            "END_NOME_LOG \"" + rua + "\", END_UF \"BA\"."}},
      {"inteira em bytes, preenchida até 120 colunas",
       (inicio + jose.leftJustified(34) + "RUA" + rua + "BA").leftJustified(120),
       {},
       {"e pode ser lida contando as suas colunas em caracteres e em bytes, com campos diferentes"}},
      // Laid out in characters and padded: counted in bytes, the record ends before its last
      // character, which is not a blank.
      {"inteira em caracteres, preenchida", inicio + jose.leftJustified(35) + "RUA" + rua + "BA    ",
       {jose.leftJustified(35), "RUA", rua, "BA"},
       {}},
      {"nenhum dos dois", inicio + jose.leftJustified(35) + "RUA" + rua + "BAXY",
       {},
       {"campo NOME_CONTABILISTA", "não pode ser lida inteira contando as suas colunas em caracteres (a linha tem 98 "
                                   "caracteres, mais do que as 96 colunas",
        "nem em bytes (a linha tem 99 bytes, mais do que as 96 colunas de um registro do tipo 21, com texto que não é "
        "branco depois delas)"}},
  };
  const LayoutDma& layout = *LayoutDoTipoDma("21");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    try {
      QList<qsizetype> inicios;
      const QStringList campos = CamposLinhaDma(c.linha, layout, true, &inicios);
      EXPECT_TRUE(c.naRecusa.isEmpty()) << "aceita: " << campos.join('|').toStdString();
      EXPECT_EQ(campos.mid(6), c.campos);
      // Each field starts in the line where its text is.
      ASSERT_EQ(inicios.size(), campos.size());
      for (qsizetype i = 0; i < campos.size(); ++i) EXPECT_EQ(c.linha.mid(inicios[i], campos[i].size()), campos[i]);
    } catch (const fb::Error& e) {
      EXPECT_FALSE(c.naRecusa.isEmpty()) << e.text().toStdString();
      for (const QString& parte : c.naRecusa) EXPECT_TRUE(e.text().contains(parte)) << e.text().toStdString();
    }
  }
}

// What a line of UTF-8 tells of how its file counts columns: a line that one count reads and the
// other cannot, the two cutting it apart. A line whose trailing blank was trimmed, ending at its
// record's end in bytes by chance, tells nothing; a line shorter than its record and ending in a
// blank was not trimmed, and does not read so; a line with blanks past its record, which both
// counts read whole, tells nothing, and is the one the user is asked about. A line whose two
// readings give the same values (its accent in the record's last text field, only that field's
// trailing blanks apart) is one reading: nothing to tell, nothing to ask. The file counts as most
// of its telling lines do, as the first of them on a tie.
TEST(LayoutsDma, AFileCountsItsColumnsAsTheLinesThatOnlyOneCountReadsTell) {
  const QString inicio01 = QStringLiteral("01200812123456789NNNN31122008");          // 29 columns
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");  // 36 characters, 37 bytes
  const QString fim01 = QStringLiteral("03310473180022");                          // to column 93 of 94
  // Counted in bytes, a line laid out in characters ends past the record with its last character,
  // which tells only when it is no blank (a blank there would be padding).
  const QString emCaracteres = inicio01 + posto.leftJustified(50) + fim01 + "N";
  const QString emBytes = inicio01 + posto.leftJustified(49) + fim01 + " ";
  // A type-21 line whose "É" ends NOME_CONTABILISTA (column 61): counted in bytes, its end parts it.
  const QString partido = QStringLiteral("212023011234567891234567BA") +
                          QStringLiteral("MARIA DA SILVA JOS").leftJustified(34) + QString::fromUtf8("É");
  // A type-22 line whose accent is in END_NOME_MUNIC, the record's last field: laid out in
  // characters, 101 characters and 102 bytes.
  const QString igual = QStringLiteral("22200812123456789") + QStringLiteral("CENTRO").leftJustified(16) +
                        QString(25, ' ') + QStringLiteral("4000000002740") + QString::fromUtf8("CAMAÇARI");
  using C = ContagemDma;
  struct Caso {
    const char* oQue;
    QString linha;
    std::optional<ContagemDma> diz;
    bool pergunta = false;  // read whole both ways, with values apart
  } casos[] = {
      {"inteira em caracteres", emCaracteres, C::Caracteres},
      {"aparada, do tamanho do registro em bytes", inicio01 + posto.leftJustified(50) + fim01, std::nullopt, true},
      {"aparada, mais longa que o registro em bytes",
       inicio01 + (posto + QString::fromUtf8("É")).leftJustified(50) + fim01, C::Caracteres},
      {"inteira em bytes, terminando num branco", emBytes, C::Bytes},
      {"inteira em bytes, terminando em outro caractere", emBytes.trimmed() + "S", std::nullopt, true},
      {"em bytes, um branco além do registro", emBytes + " ", std::nullopt, true},
      {"em bytes, preenchida até 120 colunas", emBytes.leftJustified(120), std::nullopt, true},
      {"em caracteres, preenchida até 120 colunas", emCaracteres.leftJustified(120), C::Caracteres},
      {"em caracteres, terminando num branco", inicio01 + posto.leftJustified(50) + fim01 + " ", std::nullopt, true},
      {"registro 00 em bytes: o ano fica cortado contando caracteres",
       QStringLiteral("00DMABA101234567890") + QString::fromUtf8("JOSÉ D'ÁVILA").leftJustified(33) + "2023", C::Bytes},
      {"os dois cortes iguais: o acento no último campo, aparada", igual, std::nullopt},
      {"os mesmos valores: o acento no último campo, inteira em caracteres", igual.leftJustified(101), std::nullopt},
      {"os mesmos valores, um branco além do registro", igual.leftJustified(102), std::nullopt},
      {"os mesmos valores, preenchida até 200 colunas", igual.leftJustified(200), std::nullopt},
      {"o último campo cheio: contando bytes, o seu último caractere passa do registro",
       igual + QString(21, 'X') + QStringLiteral("Y"), C::Caracteres},
      {"um caractere partido contando bytes, inteira em caracteres", partido + "RUA" + QString(30, 'X') + "BA",
       C::Caracteres},
      {"um caractere partido contando bytes, curta e terminando num branco em caracteres",
       partido + "RU" + QString(30, 'X') + "B ", std::nullopt},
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
  const struct {
    std::vector<QString> linhas;
    std::optional<ContagemDma> contagem;
  } arquivos[] = {
      {{}, std::nullopt},
      {{emBytes, emCaracteres, emCaracteres}, C::Caracteres},
      {{emBytes, emCaracteres}, C::Bytes},
      {{emCaracteres, emBytes, emBytes}, C::Bytes},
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
// no line tells by itself and a line reads whole both ways with values apart, the user is asked,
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
      {"uma linha que diz por si", {asciiN, emBytes, emCaracteres + "N"}, C::Caracteres, 0},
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
