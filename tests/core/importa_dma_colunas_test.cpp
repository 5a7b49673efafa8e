// The command-line import of a DMA file of UTF-8, in which nothing tells how its columns are
// counted (not what its other lines hold, nor a line's length, nor a line one count cannot store):
// where a line's two readings give values apart it is refused without --colunas, the refusal
// naming the line and the option, and showing, side by side, the values of the first line both
// counts can store: those tell the count. A line only one count can store may be damaged, and is
// never said to point to the other. With the option the file is read as it says; the line that
// does not fit the count given is refused, naming its field, never read the other way. Nothing is
// ever stored a column off.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

TEST(ImportaDmaPelaLinhaDeComando, TheColumnsOptionSaysHowAFileThatDoesNotTellCountsThem) {
  // Laid out in bytes: a type-01 record with DMA_CONSOLIDADA filled, a type-21 one ending in
  // END_UF; counted in characters, lines whose last blanks were trimmed.
  const QString posto = QString::fromUtf8("POSTO DE COMBUSTIVEIS ÁGUA FRIA LTDA");
  const QString r00 = QStringLiteral("00DMABA101234567890JOSE DAVILA").leftJustified(54) + "2023";
  const QString r01 = QStringLiteral("01200812123456789NNNN31122008") + posto.leftJustified(49) + "03310473180022N";
  const QString r21 = QStringLiteral("212008121234567890012345BA") + QString::fromUtf8("JOSÉ D'ÁVILA").leftJustified(33) +
                      "RUA" + QString::fromUtf8("PRAÇA DA SÉ").leftJustified(28) + "BA";
  // A type-00 record laid out in bytes: counted in characters, the line's end cuts its year, which
  // tells nothing (a record of characters with its year cut looks the same).
  const QString r00EmBytes = QStringLiteral("00DMABA101234567890") + QString::fromUtf8("JOSÉ D'ÁVILA").leftJustified(33) +
                             "2023";
  const QByteArray arquivo = (QStringList{r00, r01, r21, "9900001"}.join("\r\n") + "\r\n").toUtf8();
  const QByteArray diz = (QStringList{r00EmBytes, r01, r21, "9900001"}.join("\r\n") + "\r\n").toUtf8();
  // Two firms of ASCII with DMA_CONSOLIDADA "1", a third laid out in characters, its record's 94
  // characters with DMA_CONSOLIDADA blank: counted in bytes, that field reads the others' "1" by
  // chance, which tells nothing.
  const auto firma = [](const char* ie, const QString& nome, const char* resto) {
    return QStringLiteral("01202303") + ie + "NNSN31122022" + nome.leftJustified(50) + resto;
  };
  const QByteArray tres = (QStringList{r00, firma("012345678", "MERCADO BOM PRECO LTDA", "027404711302071"),
                                       firma("087654321", "POSTO AGUA FRIA", "033104731800221"),
                                       firma("055555555", QString::fromUtf8("JOSÉ DA SILVA"), "27408471210011 "),
                                       "9900001"}
                               .join("\r\n") +
                           "\r\n")
                              .toUtf8();
  // The same firm beside a type-21 record laid out in characters whose blank END_UF was left out:
  // as long as its record in bytes, which store it too.
  const QByteArray semUf =
      (QStringList{r00, firma("055555555", QString::fromUtf8("JOSÉ DA SILVA"), "27408471210011 "),
                   "212023030555555550012345BA" + QString::fromUtf8("MARIA JOSÉ DE SÁ").leftJustified(35) + "RUA" +
                       QStringLiteral("CONSELHEIRO DANTAS").leftJustified(30),
                   "9900001"}
           .join("\r\n") +
       "\r\n")
          .toUtf8();
  // Laid out in characters, four accents in the responsible's name, and the year whole, cut short or
  // mistyped: counted in bytes, the year reads blank and each line of the file moves its fields (the
  // type-01 record's town "27408" reads "   27", the type-21 record's "RUA" reads "  R").
  const auto araujo = [](const char* ano) {
    return (QStringList{QStringLiteral("00DMABA101234567890") +
                            QString::fromUtf8("JOSÉ D'ARAÚJO CONCEIÇÃO").leftJustified(35) + ano,
                        QStringLiteral("01202303055555555NNSN31122022") +
                            QString::fromUtf8("COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA").leftJustified(50) + "27408471210011N",
                        QStringLiteral("212023030555555550012345BA") +
                            QString::fromUtf8("MARIA JOSÉ DE SÁ").leftJustified(35) + "RUA" +
                            QStringLiteral("CONSELHEIRO DANTAS").leftJustified(30) + "BA",
                        "9900001"}
                .join("\r\n") +
            "\r\n")
        .toUtf8();
  };
  // Records 01 and 21 of that file, as written (one pair, or none).
  const QString comercio = "SELECT COUNT(*) FROM DMA_REG01 R, DMA_REG21 C WHERE R.COD_MUNICIPIO = '27408' AND "
                           "R.COD_ATIV_ECONOMICA = '4712100' AND R.COD_INSPETORIA = '11' AND R.DMA_CONSOLIDADA = 'N' "
                           "AND C.END_TIPO_LOG = 'RUA' AND C.END_NOME_LOG STARTING WITH 'CONSELHEIRO DANTAS' AND "
                           "C.END_UF = 'BA'";
  const QString jose = "SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO = '27408' AND COD_ATIV_ECONOMICA = '4712100' "
                       "AND COD_INSPETORIA = '11' AND DMA_CONSOLIDADA IS NULL";
  struct Caso {
    const char* oQue;
    QByteArray arquivo;
    QStringList opcoes;
    int saida;
    QStringList naSaida;
    qint64 gravadas;  // type-01 rows with the file's own fields
    QString consulta = {};  // that count, when not the first file's
    QStringList semNaSaida = {};  // what the output must not say
  } casos[] = {
      {"sem a opção", arquivo, {}, 1,
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "Se o arquivo está certo, diga como ele conta as suas colunas com --colunas caracteres ou --colunas bytes "
        "depois do nome do arquivo. Se não, corrija a linha",
        "nada deste arquivo foi gravado"},
       0},
      {"uma contagem que não existe", arquivo, {"--colunas", "linhas"}, 2, {"uso: sped-importa"}, 0},
      {"em bytes", arquivo, {"--colunas", "bytes"}, 0, {"ok. Arquivo lido."}, 1},
      {"um ano que só os bytes podem gravar", diz, {}, 1,
       {"linha 1 do arquivo recusada: campo NOME_RESPONS",
        "as suas duas leituras dão campos diferentes, e contando as suas colunas em caracteres ela não pode ser "
        "gravada (abaixo, essa leitura diz por quê): a linha pode estar danificada, e isso não diz que as colunas "
        "contem bytes",
        "diga como ele conta as suas colunas com --colunas caracteres ou --colunas bytes",
        "\nA linha 2 (registro do tipo 01) pode ser gravada contando as suas colunas em caracteres e em bytes, e os "
        "seus valores, lidos das duas maneiras, dizem qual contagem é a certa:\n",
        "\nCOD_MUNICIPIO: \"33104\" contando caracteres, \"03310\" contando bytes\n",
        "nada deste arquivo foi gravado"},
       0, {}, {"só contando"}},
      {"um ano que só os bytes podem gravar, em bytes", diz, {"--colunas", "bytes"}, 0, {"ok. Arquivo lido."}, 1},
      {"um ano que só os bytes podem gravar, em caracteres", diz, {"--colunas", "caracteres"}, 1,
       {"linha 1 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"23\")",
        "o arquivo conta as suas colunas em caracteres, como foi dito ao importá-lo. Contando caracteres, o fim da "
        "linha corta no meio o campo ANO_LEIAUTE (número inteiro). Corrija a linha",
        "\nContando bytes (a linha tem 58 bytes)", "nada deste arquivo foi gravado"},
       0},
      // Record 00 cut inside its year (counted in characters), the accented records 01 and 21 whole:
      // the refusal shows record 01 side by side, whose values tell the count; record 00 may be
      // damaged, and tells nothing.
      {"o ano cortado", araujo("20"), {}, 1,
       {"linha 1 do arquivo recusada: campo NOME_RESPONS",
        "e contando as suas colunas em caracteres ela não pode ser gravada (abaixo, essa leitura diz por quê): a "
        "linha pode estar danificada, e isso não diz que as colunas contem bytes",
        "--colunas caracteres ou --colunas bytes",
        "\nA linha 2 (registro do tipo 01) pode ser gravada contando as suas colunas em caracteres e em bytes, e os "
        "seus valores, lidos das duas maneiras, dizem qual contagem é a certa:\nCOD_MUNICIPIO: \"27408\" contando "
        "caracteres, \"   27\" contando bytes\nCOD_ATIV_ECONOMICA: \"4712100\" contando caracteres, \"4084712\" "
        "contando bytes\n",
        "nada deste arquivo foi gravado"},
       0, comercio, {"só contando", "NOME_CONTRIBUINTE:"}},
      {"o ano cortado, em caracteres", araujo("20"), {"--colunas", "caracteres"}, 1,
       {"linha 1 do arquivo recusada: campo ANO_LEIAUTE (colunas 55 a 58 da linha, \"20\")",
        "nada deste arquivo foi gravado"},
       0, comercio},
      {"o ano digitado errado", araujo("2OO9"), {}, 1,
       {"--colunas caracteres ou --colunas bytes", "COD_MUNICIPIO: \"27408\" contando caracteres"}, 0, comercio,
       {"só contando"}},
      // Whole, both counts store record 00: its own values are shown.
      {"o ano inteiro", araujo("2009"), {}, 1,
       {"linha 1 do arquivo recusada: campo NOME_RESPONS",
        "\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa (a linha tem 58 caracteres e "
        "62 bytes):\nANO_LEIAUTE: \"2009\" contando caracteres, \"    \" contando bytes\n"},
       0, comercio},
      {"o ano inteiro, em caracteres", araujo("2009"), {"--colunas", "caracteres"}, 0, {"ok. Arquivo lido."}, 1,
       comercio},
      {"três empresas, um campo igual ao das outras por acaso", tres, {}, 1,
       {"linha 4 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa (a linha tem 94 caracteres e "
        "95 bytes):\nCOD_MUNICIPIO: \"27408\" contando caracteres, \" 2740\" contando bytes",
        "\nCOD_INSPETORIA: \"11\" contando caracteres, \"01\" contando bytes\nDMA_CONSOLIDADA: \" \" contando "
        "caracteres, \"1\" contando bytes\n",
        "diga como ele conta as suas colunas com --colunas caracteres ou --colunas bytes",
        "nada deste arquivo foi gravado"},
       0, jose},
      {"três empresas, em caracteres", tres, {"--colunas", "caracteres"}, 0, {"ok. Arquivo lido."}, 1, jose},
      {"ao lado de um 21 sem o END_UF", semUf, {}, 1,
       {"linha 2 do arquivo recusada: campo NOME_CONTRIBUINTE",
        "pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes",
        "diga como ele conta as suas colunas com --colunas caracteres ou --colunas bytes",
        "nada deste arquivo foi gravado"},
       0, jose},
      {"ao lado de um 21 sem o END_UF, em caracteres", semUf, {"--colunas", "caracteres"}, 0, {"ok. Arquivo lido."}, 1,
       jose},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    BancoDeTeste b;
    QProcess importa;
    importa.setProcessChannelMode(QProcess::MergedChannels);
    importa.start(QStringLiteral(IMPORTA_PROGRAMA),
                  QStringList{b.dir.path(), "dma", b.dir.write("DMA.txt", c.arquivo)} + c.opcoes);
    ASSERT_TRUE(importa.waitForFinished(120000));
    const QString saida = QString::fromUtf8(importa.readAll());
    EXPECT_EQ(importa.exitCode(), c.saida) << saida.toStdString();
    for (const QString& parte : c.naSaida) EXPECT_TRUE(saida.contains(parte)) << saida.toStdString();
    for (const QString& parte : c.semNaSaida) EXPECT_FALSE(saida.contains(parte)) << saida.toStdString();
    // Whatever the case, no row a column off: a town of five digits, a street type of its own.
    EXPECT_EQ(b.contaAgora("SELECT (SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO NOT SIMILAR TO '[0-9]{5}') + "
                           "(SELECT COUNT(*) FROM DMA_REG21 WHERE END_TIPO_LOG <> 'RUA') FROM RDB$DATABASE"),
              0);
    if (!c.consulta.isEmpty()) {
      EXPECT_EQ(b.contaAgora(c.consulta), c.gravadas);
      continue;
    }
    EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM DMA_REG01 WHERE COD_MUNICIPIO = '03310' AND DMA_CONSOLIDADA = 'N'"),
              c.gravadas);
    EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM DMA_REG21 WHERE END_UF = 'BA'"), c.gravadas);
  }
}

}  // namespace
