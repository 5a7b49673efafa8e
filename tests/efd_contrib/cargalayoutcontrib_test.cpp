// The loaders of the EFD Contribuições layout catalogue and the export of a version, without a
// window: the fixed-position block and register files, the lines they refuse, and the export
// loaded back into another version.
#include <gtest/gtest.h>

#include <QFile>

#include "core/dmdbmovra.h"
#include "efd_contrib/cargalayoutcontrib.h"
#include "fb/error.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// Returns the fb::Error's message through fb::messageOf, or an empty string when f throws nothing,
// so tests can apply contains and endsWith directly.
QString erroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const fb::Error& e) {
    return fb::messageOf(e);
  }
  return QString();
}

// Adds a version row with the given code and a fixed description and start date; the loaders need
// it before any block can be stored.
void versao(BancoDeTeste& b, int codigo) {
  b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO EFD_CTRIB_0120_VER (CODIGO, DESCRICAO, INICIO_VIGENCIA) "
                                     "VALUES (%1, 'V', '2020-01-01')").arg(codigo));
}

TEST(CargaLayoutContrib, BlocksAndRegistersFromTheirFixedPositions) {
  BancoDeTeste b;
  versao(b, 1);
  // A block loaded and deleted before: the generator stands past the keys the table holds.
  const QString um = b.dir.write("um.txt", "Bloco X - Antigo\r\n");
  // The count returned is the number of rows stored: one block here.
  EXPECT_EQ(CarregaBlocosEfdContrib(b.dm, "1", um), 1);
  b.dm.EnviaComandoDb("DELETE FROM EFD_CTRIB_0121_BLOCOS");

  const QString blocos = b.dir.write("blocos.txt",
                                     "RELAÇÃO DOS BLOCOS\r\n"
                                     "\r\n"
                                     "Bloco 0 - Abertura, Identifica\xE7\xE3o e Refer\xEAncias\r\n"
                                     "bloco 9 - n\xE3o \xE9 linha de bloco\r\n"
                                     "Bloco C - Documentos Fiscais I - Mercadorias (ICMS/IPI) d'\xE1gua\r\n");
  // Two blocks are stored. The heading, the blank line and the lowercase "bloco 9" line are all
  // skipped, so only lines beginning "Bloco " count.
  EXPECT_EQ(CarregaBlocosEfdContrib(b.dm, "1", blocos), 2);
  // The description is everything after the first " - ". Later dashes and the apostrophe are kept,
  // and the apostrophe is doubled only in this query's literal.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0121_BLOCOS WHERE CODVERSAO = 1 AND BLOCO = 'C' AND "
                    "DESCRICAO = 'Documentos Fiscais I - Mercadorias (ICMS/IPI) d''água'"),
            1);
  // The table was emptied, yet its keys start at 2, so the loader draws keys from the generator
  // rather than from the table's contents.
  EXPECT_EQ(b.conta("SELECT MIN(CODIGO) FROM EFD_CTRIB_0121_BLOCOS"), 2);
  // Later keys go on after the loaded ones.
  EXPECT_GT(b.dm.PegaGenProcedure("EFD_CTRIB_0121_BLOCOS"), b.conta("SELECT MAX(CODIGO) FROM EFD_CTRIB_0121_BLOCOS"));

  // Register lines begin with the block's key written as two digits, followed by the register code
  // and its description.
  const int bloco0 = int(b.conta("SELECT CODIGO FROM EFD_CTRIB_0121_BLOCOS WHERE BLOCO = '0'"));
  const QString tabs = b.dir.write("tabs.txt", QStringLiteral("BLOCO 0\r\n%1   0000   Abertura do Arquivo Digital\r\n\r\n"
                                                              "%1   0001   Abertura do Bloco 0\r\n"
                                                              "Registros do bloco C\r\n%1   0990   Encerramento\r\n")
                                                   .arg(bloco0, 2, 10, QLatin1Char('0'))
                                                   .toLatin1());
  const QString erro = erroDe([&] { CarregaTabsEfdContrib(b.dm, tabs); });
  EXPECT_TRUE(erro.contains("Registros do bloco C")) << erro.toStdString();
  // The stop says what was stored: the heading and the blank line stored nothing.
  EXPECT_TRUE(erro.endsWith("Carga interrompida na linha 5 do arquivo " + tabs + "; 2 linhas anteriores foram gravadas."))
      << erro.toStdString();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0122_TABS"), 2);
  // Stopped at line 2 with only a heading before it: nothing was stored, and the message says so.
  const QString soTitulo = b.dir.write("so-titulo.txt", "BLOCO 0\r\nRegistros do bloco C\r\n");
  const QString semGravar = erroDe([&] { CarregaTabsEfdContrib(b.dm, soTitulo); });
  EXPECT_TRUE(semGravar.endsWith("Carga interrompida na linha 2 do arquivo " + soTitulo + "; nenhuma linha foi gravada."))
      << semGravar.toStdString();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0122_TABS"), 2);
  // NOME is built as "Registro " followed by the code; the code and description come from their
  // fixed places in the line.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0122_TABS WHERE TEXTO_REG = '0000' AND NOME = 'Registro 0000' "
                    "AND DESCRICAO = 'Abertura do Arquivo Digital' AND CODBLOCO = " + QString::number(bloco0)),
            1);

  // A file that cannot be opened writes nothing and says so.
  EXPECT_TRUE(erroDe([&] { CarregaBlocosEfdContrib(b.dm, "1", b.dir.path() + "/falta.txt"); })
                  .contains("não pode ser aberto"));
}

// Version 1 holds block 10, registers 20 and 21, and three fields of register 20. That makes 6
// rows to export; version 2 stays empty.
TEST(CargaLayoutContrib, TheExportOfAVersionLoadsBackAsTheSameCatalogue) {
  BancoDeTeste b;
  versao(b, 1);
  versao(b, 2);
  b.dm.EnviaComandoDb(QString::fromUtf8("INSERT INTO EFD_CTRIB_0121_BLOCOS (CODIGO, CODVERSAO, BLOCO, DESCRICAO, OBS) "
                                        "VALUES (10, 1, 'A', 'Serviços', NULL)"));
  for (int t : {20, 21})
    b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO EFD_CTRIB_0122_TABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) "
                                       "VALUES (%1, 10, 'A%1', 'Registro A%1', 'Documento')").arg(t));
  for (int c : {30, 31, 32})
    b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO EFD_CTRIB_0123_CAMPOS (CODIGO, CODTABELA, NUM_ORDEM, NOME_CAMPO, "
                                       "DESCRICAO, TIPO, TAM, DECIMAIS) VALUES (%1, 20, %2, 'VL_%1', 'Valor', 'N', "
                                       "16, 2)").arg(c).arg(c - 29));
  const QString caminho = b.dir.path() + "/exporta.txt";
  // One line per row: 1 block, 2 registers and 3 fields. N001, N002 and N003 mark the level,
  // followed by the row's key and its parent's key.
  EXPECT_EQ(ExportaVersaoEfdContrib(b.dm, "1", caminho), 6);
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The third line is already a field of register 20, so a register's fields come right after it
  // and not after all registers. "Serviços" is written with one byte for its ç.
  EXPECT_TRUE(bytes.startsWith("N001;10;1;A;Servi\xE7os;;\r\nN002;20;10;A20;Registro A20;Documento;;;;\r\n"
                               "N003;30;20;1;VL_30;Valor;N;16;2;;\r\n"))
      << bytes.toStdString();
  EXPECT_EQ(bytes.count("\r\n"), 6);
  // A version with no blocks exports nothing and returns 0.
  EXPECT_EQ(ExportaVersaoEfdContrib(b.dm, "2", b.dir.path() + "/vazia.txt"), 0);

  // Loading the export into version 2 stores the same 6 rows under new keys.
  EXPECT_EQ(CarregaVersaoExportadaEfdContrib(b.dm, "2", caminho), 6);
  // Keys are left out of the concatenation so the two versions can match. COALESCE turns register
  // 21, which has no fields, into one entry ending in "-", which gives 3 + 1 = 4 entries.
  const QString catalogo =
      "SELECT LIST(B.BLOCO || B.DESCRICAO || T.TEXTO_REG || COALESCE(C.NOME_CAMPO || C.NUM_ORDEM, '-'), ',') FROM "
      "(SELECT * FROM EFD_CTRIB_0121_BLOCOS ORDER BY CODIGO) B JOIN EFD_CTRIB_0122_TABS T ON T.CODBLOCO = B.CODIGO "
      "LEFT JOIN EFD_CTRIB_0123_CAMPOS C ON C.CODTABELA = T.CODIGO WHERE B.CODVERSAO = %1";
  const QString v1 = b.dm.ConsultaValor("", {catalogo.arg(1)}).toString();
  EXPECT_FALSE(v1.isEmpty());
  EXPECT_EQ(QStringList(v1.split(',')).size(), 4);
  QStringList a = v1.split(','), c = b.dm.ConsultaValor("", {catalogo.arg(2)}).toString().split(',');
  // LIST gives no fixed order, so both lists are sorted before comparing.
  a.sort();
  c.sort();
  EXPECT_EQ(a, c);
  // A line without its parent earlier in the file is refused by name.
  const QString orfa = b.dir.write("orfa.txt", "N003;1;99;1;X;Y;N;1;0;;\r\n");
  EXPECT_TRUE(erroDe([&] { CarregaVersaoExportadaEfdContrib(b.dm, "2", orfa); }).contains("registro 99"));
}

}  // namespace
