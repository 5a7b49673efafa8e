/*
 * Checks the dataset exporters against the exact bytes they write: text with a semicolon
 * separator, CSV, tab-separated and HTML. Each test opens a query over the fixture's two-row table
 * (or over no rows), runs an exporter on it and reads the file back. The fixture's
 * DialogosGravados stands in for the dialogs. A test fills d.respostas before an export that asks
 * "Quer vê-lo?", then checks what was left in d.perguntas, d.mensagens and d.abertos. Files are
 * written with CRLF line ends and Windows-1252 text, so "ç" is the single byte \xE7.
 */
#include "core/exporta.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "fb/error.h"
#include "support/dialogos_gravados.h"
#include "support/test_support.h"

using testing_support::FreshDatabase;
using testing_support::readFile;

namespace {

// Two rows holding an integer, a fixed-point value, accented and HTML-special text and a null.
class Exporta : public ::testing::Test {
 protected:
  // Row 7 has an accented name and a NULL OBS. Row 1234 has a negative value with thousands, and a
  // name holding &, <, >, double quotes and a semicolon, so both quoting and HTML escaping are
  // exercised.
  void SetUp() override {
    f.exec("CREATE TABLE T (CODIGO INTEGER, VALOR NUMERIC(15,2), NOME VARCHAR(30), OBS VARCHAR(10))");
    f.exec(QString::fromUtf8("INSERT INTO T VALUES (7, 1234.5, 'Conceição', NULL)"));
    f.exec(QString::fromUtf8("INSERT INTO T VALUES (1234, -1234567.89, 'A&B <c> \"d\";e', 'x')"));
  }
  // An open query over the table, or over nothing when vazia.
  fb::Query& abre(bool vazia = false) {
    // With ORDER BY CODIGO, row 7 always comes first. With WHERE 1 = 0, the query keeps its four
    // columns but returns no rows.
    q.sql() << "SELECT CODIGO, VALOR, NOME, OBS FROM T" << (vazia ? "WHERE 1 = 0" : "ORDER BY CODIGO");
    q.open();
    return q;
  }
  QString arquivo(const QString& nome) const { return f.dir.file(nome); }

  FreshDatabase f;
  // Members are built in declaration order, so f already holds an open database and transaction
  // when q takes their addresses.
  fb::Query q{&f.db, &f.tr};
  DialogosGravados d;
};

TEST_F(Exporta, TextAndSeparatedFormatsWriteExactBytes) {
  struct Caso {
    const char* nome;
    std::function<void(const QString&, fb::Query&)> exporta;
    QByteArray esperado;
  };
  // Only the txt format quotes the header names. Every value is quoted, with embedded quotes
  // doubled. Decimals use a comma and no thousands separator ("1234,5"). A NULL becomes an empty
  // quoted value.
  const Caso casos[] = {
      {"txt", [](const QString& a, fb::Query& q) { ExportaDataSetTxt(a, q, false); },
       "\"CODIGO\";\"VALOR\";\"NOME\";\"OBS\"\r\n"
       "\"7\";\"1234,5\";\"Concei\xE7\xE3o\";\"\"\r\n"
       "\"1234\";\"-1234567,89\";\"A&B <c> \"\"d\"\";e\";\"x\"\r\n"},
      {"csv", [](const QString& a, fb::Query& q) { ExportaDataSetCsv(a, q, false); },
       "CODIGO;VALOR;NOME;OBS\r\n"
       "\"7\";\"1234,5\";\"Concei\xE7\xE3o\";\"\"\r\n"
       "\"1234\";\"-1234567,89\";\"A&B <c> \"\"d\"\";e\";\"x\"\r\n"},
      {"tab", [](const QString& a, fb::Query& q) { ExportaDataSetSeparador(a, q, false, "\t"); },
       "CODIGO\tVALOR\tNOME\tOBS\r\n"
       "\"7\"\t\"1234,5\"\t\"Concei\xE7\xE3o\"\t\"\"\r\n"
       "\"1234\"\t\"-1234567,89\"\t\"A&B <c> \"\"d\"\";e\"\t\"x\"\r\n"},
  };
  fb::Query& dados = abre();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString a = arquivo(QString("saida.") + c.nome);
    {  // an existing, longer file of that name is replaced
      QFile antigo(a);
      ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
      antigo.write(QByteArray(500, 'z'));
    }
    // Each export asks one question; this single queued No answers it.
    d.respostas = {false};
    // The previous export left the cursor at the end. Moving it to another row checks that the
    // exporter rewinds the query itself before writing.
    dados.moveTo(1);  // the export starts from the first row wherever the cursor is
    c.exporta(a, dados);
    EXPECT_EQ(readFile(a), c.esperado);
    // An export leaves the query positioned at its end.
    EXPECT_TRUE(dados.eof());
    EXPECT_EQ(d.perguntas.takeLast(), "exportado para " + a + QString::fromUtf8(". Quer vê-lo?"));
    EXPECT_EQ(d.titulosPerguntas.takeLast(), "INFORME");
  }
  EXPECT_TRUE(d.abertos.isEmpty());  // every answer was No
  EXPECT_TRUE(d.mensagens.isEmpty());
}

// "Quer vê-lo?" answered Yes: the file goes to the desktop; when the desktop cannot open it
// (no program for .csv files), the user is told so and where the file is.
TEST_F(Exporta, AFileTheDesktopCannotOpenIsNamed) {
  const QString a = arquivo("saida.csv");
  fb::Query& dados = abre();
  // No answer is queued here, yet the file reaches d.abertos, so an empty queue answers Yes.
  ExportaDataSetCsv(a, dados);
  EXPECT_EQ(d.abertos, QStringList{a});
  EXPECT_TRUE(d.mensagens.isEmpty());
  // The recorded desktop now refuses to open files. The file is still handed to it, and the
  // message names the file's path on its last line.
  d.desktopAbre = false;
  ExportaDataSetCsv(a, dados);
  EXPECT_EQ(d.abertos, QStringList({a, a}));
  ASSERT_EQ(d.mensagens.size(), 1);
  EXPECT_TRUE(d.mensagens[0].startsWith(QString::fromUtf8("O arquivo não pôde ser aberto"))) << d.mensagens[0].toStdString();
  EXPECT_TRUE(d.mensagens[0].endsWith("\n" + a)) << d.mensagens[0].toStdString();
}

TEST_F(Exporta, QuietFlagSuppressesTheQuestionAndTheEmptyMessage) {
  ExportaDataSetCsv(arquivo("a.csv"), abre(), true);
  EXPECT_FALSE(readFile(arquivo("a.csv")).isEmpty());
  // Closing the query and clearing its SQL keeps the next abre from appending to the previous
  // query text.
  q.close();
  q.sql().clear();
  // With the quiet flag and no rows, the file is still created, and neither the question nor the
  // "nenhum registro" message appears.
  ExportaDataSetTxt(arquivo("b.txt"), abre(true), true);
  EXPECT_TRUE(QFile::exists(arquivo("b.txt")));
  EXPECT_TRUE(d.perguntas.isEmpty());
  EXPECT_TRUE(d.mensagens.isEmpty());
}

TEST_F(Exporta, EmptyDataSetLeavesEmptyTextFilesAndAnHtmlStart) {
  fb::Query& dados = abre(true);
  // Three exports of an empty query give two "nenhum registro" messages and no question. The HTML
  // file still gets its head and the opening table tag.
  ExportaDataSetTxt(arquivo("v.txt"), dados, false);
  ExportaDataSetCsv(arquivo("v.csv"), dados, false);
  ExportaDataSetHtml(arquivo("v.html"), dados, "T", "H");
  EXPECT_TRUE(QFile::exists(arquivo("v.txt")));
  EXPECT_EQ(readFile(arquivo("v.txt")), QByteArray());
  EXPECT_EQ(readFile(arquivo("v.csv")), QByteArray());
  EXPECT_EQ(readFile(arquivo("v.html")),
            QByteArray("<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n"
                       "<h4 align=\"center\">H</h4><table border bordercolor=\"red\">\r\n"));
  EXPECT_EQ(d.mensagens, QStringList({"nenhum registro encontrado na DataSet", "nenhum registro encontrado na DataSet"}));
  EXPECT_TRUE(d.perguntas.isEmpty());
}

TEST_F(Exporta, HtmlWritesExactPageEscapesTextAndOpensOnYes) {
  const QString a = arquivo("t.html");
  d.respostas = {true};
  // The title and the heading both pass through HTML escaping. The queued Yes sends the page to
  // the desktop.
  ExportaDataSetHtml(a, abre(), QString::fromUtf8("Título <1> & \"2\""), "Notas > 10");
  // The header row uses th cells. The fixed-point column is right-aligned with dot thousands and
  // two decimals ("1.234,50"). A NULL becomes &nbsp;, and the text escapes &, <, > and double
  // quotes but not the semicolon.
  EXPECT_EQ(readFile(a),
            QByteArray("<html>\r\n<head>\r\n<title>T\xEDtulo &lt;1&gt; &amp; &quot;2&quot;</title>\r\n</head>\r\n"
                       "<h4 align=\"center\">Notas &gt; 10</h4><table border bordercolor=\"red\">\r\n"
                       "  <tr>\r\n    <th>CODIGO</th>\r\n    <th>VALOR</th>\r\n    <th>NOME</th>\r\n"
                       "    <th>OBS</th>\r\n  </tr>\r\n"
                       "  <tr>\r\n    <td>7</td>\r\n    <td align='right'>1.234,50</td>\r\n"
                       "    <td>Concei\xE7\xE3o</td>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n"
                       "  <tr>\r\n    <td>1234</td>\r\n    <td align='right'>-1.234.567,89</td>\r\n"
                       "    <td>A&amp;B &lt;c&gt; &quot;d&quot;;e</td>\r\n    <td>x</td>\r\n  </tr>\r\n"));
  EXPECT_EQ(d.perguntas, QStringList{"exportado para " + a + QString::fromUtf8(". Quer vê-lo?")});
  EXPECT_EQ(d.abertos, QStringList{a});
}

TEST_F(Exporta, HtmlFormatsFixedPointAndFloatingFieldsOnly) {
  struct Caso {
    const char* expressao;
    const char* celula;
  };
  const Caso casos[] = {
      {"CAST(0 AS NUMERIC(15,2))", "<td align='right'>0,00</td>"},
      {"CAST(999.995 AS NUMERIC(15,3))", "<td align='right'>1.000,00</td>"},
      {"CAST(2.675 AS NUMERIC(15,3))", "<td align='right'>2,68</td>"},  // exact decimal, not 2,67499...
      {"CAST(-0.004 AS NUMERIC(15,3))", "<td align='right'>0,00</td>"},
      {"CAST(-1234567890123.456 AS NUMERIC(18,3))", "<td align='right'>-1.234.567.890.123,46</td>"},
      {"CAST(1.5 AS NUMERIC(4,1))", "<td align='right'>1,50</td>"},
      {"CAST(1234.5 AS DOUBLE PRECISION)", "<td align='right'>1.234,50</td>"},
      {"CAST(1e20 AS DOUBLE PRECISION)", "<td align='right'>100.000.000.000.000.000.000,00</td>"},
      {"CAST(NULL AS NUMERIC(15,2))", "<td align='right'>&nbsp;</td>"},
      {"CAST(1234 AS INTEGER)", "<td>1234</td>"},
      {"CAST(12345678901 AS BIGINT)", "<td>12345678901</td>"},
      {"CAST('1234,5' AS VARCHAR(10))", "<td>1234,5</td>"},
      {"DATE '2020-03-05'", "<td>05/03/2020</td>"},
  };
  QStringList colunas;
  for (const Caso& c : casos) colunas << c.expressao;
  // RDB$DATABASE has one row, so the page has exactly one data row, with one column per case in
  // order.
  q.sql() << "SELECT " + colunas.join(", ") + " FROM RDB$DATABASE";
  q.open();
  d.respostas = {false};
  ExportaDataSetHtml(arquivo("n.html"), q, "t", "c");
  const QByteArray pagina = readFile(arquivo("n.html"));
  // The last "  <tr>" starts the data row, because the header row comes before it.
  const qsizetype linhaDados = pagina.lastIndexOf("  <tr>\r\n");
  ASSERT_GT(linhaDados, 0);
  QList<QByteArray> celulas = pagina.mid(linhaDados).split('\n');
  // Splitting on '\n' gives "<tr>", one piece per cell, "</tr>" and an empty piece after the final
  // CRLF. Each piece keeps its trailing '\r'.
  ASSERT_EQ(celulas.size(), qsizetype(std::size(casos)) + 3);  // <tr>, the cells, </tr>, nothing after
  for (size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(celulas[qsizetype(i) + 1], QByteArray("    ") + casos[i].celula + "\r") << casos[i].expressao;
}

TEST_F(Exporta, UncreatableFileIsReportedAndNothingElseHappens) {
  // A plain file named like a folder makes any path inside it impossible to create.
  QFile bloqueio(arquivo("arquivo_comum"));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
  bloqueio.close();
  const QString a = arquivo("arquivo_comum/saida.csv");  // its folder is a file
  fb::Query& dados = abre();
  // All three formats report the same message, whatever the quiet flag, and none asks a question.
  ExportaDataSetTxt(a, dados, true);
  ExportaDataSetCsv(a, dados, false);
  ExportaDataSetHtml(a, dados, "t", "c");
  const QString msg = "arquivo " + a + QString::fromUtf8(" não pode ser criado");
  EXPECT_EQ(d.mensagens, QStringList({msg, msg, msg}));
  EXPECT_TRUE(d.perguntas.isEmpty());
}

TEST_F(Exporta, TextWithoutWindows1252FormStopsTheExportAndKeepsTheOldFile) {
  const QString a = arquivo("old.html");
  {
    QFile antigo(a);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
  }
  try {
    // "✓" has no Windows-1252 form. The export throws fb::Error, and the old file is read back
    // unchanged.
    ExportaDataSetHtml(a, abre(), QString::fromUtf8("Relatório ✓"), "c");
    FAIL() << "no error";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith("arquivo " + a + QString::fromUtf8(" não pode ser gravado"))) << e.what();
  }
  EXPECT_EQ(readFile(a), QByteArray("antigo"));
  EXPECT_TRUE(d.perguntas.isEmpty());
}

}  // namespace
