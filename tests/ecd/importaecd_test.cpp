// The ECD import from file to rows, its failures, the deletion of an import, and the walk through
// the window as a user takes it.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include "core/dmdbmovra.h"
#include "ecd/importaecd.h"
#include "ecd/tfrspedecd.h"
#include "support/banco_teste.h"
#include "support/modal.h"
#include "ui/grade.h"

using testing_support::BancoDeTeste;

namespace {

// An ECD file of the layout the tables follow: every stored register once or more, Windows-1252
// text with the characters only it has, CRLF, a blank line, a negative amount, and signature bytes after |9999|.
QByteArray arquivoEcd() {
  QByteArray a;
  auto l = [&a](const QByteArray& linha) { a += linha + "\r\n"; };
  l("|0000|LECD|01012021|31122021|EMPRESA D'\xC1GUA LTDA|00123456000191|SP|123456789|3550308||0|0|1|0||N|0||0|N|");
  l("|0001|0|");
  l("|0007|00|SP123|");
  l("");
  l("|I050|01012021|01|S|1|1||ATIVO|");
  l("|I050|01012021|01|A|2|1.01|1|CAIXA|");
  l("|I051|1|10|1.01.01|");
  l("|I052|10|AGL1|");
  l("|I053|ID1|CC2|01|");
  l("|I075|H01|HIST\xD3RICO PADR\xC3O|");
  l("|I100|01012021|10|CENTRO|");
  l("|I150|01012021|31012021|");
  l("|I151|ASSINATURA|");
  l("|I155|1.01|10|1500,00|D|300,00|-200,00|1600,00|D|");
  l("|I157|1.01|10|100,00|C|");
  l("|I200|L1|05032021|1.234,56|N||");
  l("|I250|1.01|10|1.234,56|D|ARQ|H01|PAGTO \x93NF\x94 D'\xC1GUA \x96 1|P1|");
  l("|I350|31122021|");
  l("|I355|3.01|10|500,00|C|");
  l("|J005|01012021|31122021|1|CABE\xC7" "ALHO|");
  l("|J100|1|T|1|0|A|ATIVO|1000,00|D|1100,00|D|NE|");
  l("|J150|3|T|1||RESULTADO|50,00|C|");
  l("|I990|22|");
  l("|9999|23|");  // the blank line is no line of the file
  a += QByteArray("\x01\x02\xFF\xFE|I250|lixo\x00|", 16);
  return a;
}

// The opening line of an ECD file of the layout the tables follow, as every file the import takes starts.
const QByteArray kZeroZero = "|0000|LECD|01012021|31122021|EMPRESA|00123456000191|SP|123456789|3550308||0|0|1|0||N|0||0|N|";

QVariant valor(BancoDeTeste& b, const QString& sql) { return b.dm.ConsultaValor("teste: ", {sql}); }

TEST(ImportaEcd, EveryRegisterLandsWithEveryField) {
  BancoDeTeste b;
  ImportadorEcd imp(b.dm);
  qint64 contado = 0;
  imp.aoContar = [&](qint64 n) { contado = n; };
  const QString caminho = b.dir.write("ecd.txt", arquivoEcd());
  imp.Importa(caminho);
  EXPECT_EQ(contado, 25);  // every line read, blank and signature lines too
  EXPECT_EQ(b.dialogos.mensagens.value(0), b.dir.path() + "/\necd.txt");
  const QString cod = imp.CodImporta;
  EXPECT_EQ(valor(b, "SELECT ARQUIVO_DIR FROM ECD_CADIMPORTA WHERE CODIGO = " + cod).toString(), b.dir.path() + "/");

  for (const QString& r : ImportadorEcd::Registros())
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_" + r + " WHERE CODIMPORTA = " + cod), r == "I050" ? 2 : 1)
        << r.toStdString();
  EXPECT_EQ(valor(b, "SELECT NOME FROM ECD_REG_0000").toString(), QString::fromUtf8("EMPRESA D'ÁGUA LTDA"));
  EXPECT_EQ(valor(b, "SELECT CNPJ FROM ECD_REG_0000").toString(), "00123456000191");
  EXPECT_EQ(valor(b, "SELECT DT_INI FROM ECD_REG_0000").toInt(), 1012021);
  EXPECT_EQ(valor(b, "SELECT COD_MUN FROM ECD_REG_0000").toInt(), 3550308);
  EXPECT_TRUE(valor(b, "SELECT IM FROM ECD_REG_0000").isNull());
  EXPECT_EQ(valor(b, "SELECT LIST(IX_CTA_ANALITICA || ':' || LINHA_TXT) FROM ECD_REG_I050").toString(), "0:5,1:6");
  EXPECT_EQ(valor(b, "SELECT IX_CTA_ANALITICA FROM ECD_REG_I051").toInt(), 1);
  EXPECT_EQ(valor(b, "SELECT DESCR_HIST FROM ECD_REG_I075").toString(), QString::fromUtf8("HISTÓRICO PADRÃO"));
  EXPECT_EQ(valor(b, "SELECT VL_CRED FROM ECD_REG_I155").toLongLong(), -20000);  // sign kept
  EXPECT_EQ(valor(b, "SELECT LINHA_TXT FROM ECD_REG_I155").toInt(), 14);
  EXPECT_EQ(valor(b, "SELECT DT_LCTO FROM ECD_REG_I200").toInt(), 5032021);
  EXPECT_EQ(valor(b, "SELECT VL_LCTO FROM ECD_REG_I200").toLongLong(), 123456);
  EXPECT_TRUE(valor(b, "SELECT DT_LCTO_EXT FROM ECD_REG_I200").isNull());
  EXPECT_EQ(valor(b, "SELECT HIST FROM ECD_REG_I250").toString(), QString::fromUtf8("PAGTO “NF” D'ÁGUA – 1"));
  EXPECT_EQ(valor(b, "SELECT CAB_DEM FROM ECD_REG_J005").toString(), QString::fromUtf8("CABEÇALHO"));
  EXPECT_EQ(valor(b, "SELECT COD_AGL_SUP FROM ECD_REG_J100").toString().trimmed(), "0");
  EXPECT_EQ(valor(b, "SELECT NOTA_EXP_REF FROM ECD_REG_J100").toString(), "NE");
  EXPECT_TRUE(valor(b, "SELECT COD_AGL_SUP FROM ECD_REG_J150").isNull());

  // A second import of the same file gets its own code; deleting the first keeps the second.
  ImportadorEcd outra(b.dm);
  outra.Importa(caminho, false);
  EXPECT_NE(outra.CodImporta, cod);
  ExcluiImportacaoEcd(b.dm, cod.toInt());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 1);
  for (const QString& r : ImportadorEcd::Registros()) {
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_" + r + " WHERE CODIMPORTA = " + cod), 0);
    EXPECT_GT(b.conta("SELECT COUNT(*) FROM ECD_REG_" + r + " WHERE CODIMPORTA = " + outra.CodImporta), 0);
  }
}

TEST(ImportaEcd, RefusedOrShortLinesStopTheImportAndKeepWhatCameBefore) {
  struct Caso {
    QByteArray linha;
    QString esperado;
  } casos[] = {
      // Numbers of more digits than their column holds: named by it, quoted by their start.
      {"|I050|01012021|" + QByteArray(1000, '9') + "|A|3|1.01.001|1.01|CONTA|",
       "coluna COD_NAT (campo 3): o número tem mais dígitos do que cabem no campo: \"" + QString(100, '9') +
           "…\" (1.000 caracteres)"},
      // Past the range of its column, with no more digits than the range's ends or with more.
      {"|I050|01012021|3000000000|A|3|1.01.001|1.01|CONTA|",
       "coluna COD_NAT (campo 3): o número é maior do que o campo comporta (de -2.147.483.648 a 2.147.483.647): "
       "\"3000000000\""},
      {"|I050|01012021|-3000000000|A|3|1.01.001|1.01|CONTA|",
       "coluna COD_NAT (campo 3): o número é menor do que o campo comporta (de -2.147.483.648 a 2.147.483.647): "
       "\"-3000000000\""},
      {"|I050|01012021|99999999999|A|3|1.01.001|1.01|CONTA|",
       "coluna COD_NAT (campo 3): o número é maior do que o campo comporta (de -2.147.483.648 a 2.147.483.647): "
       "\"99999999999\""},
      // Numbers that are not written as the layout writes them: never stored as another value.
      {"|I155|1.01|10|1,500,00|D|300,00|200,00|1600,00|D|", "coluna VL_SLD_INI (campo 4): valor numérico inválido: \"1,500,00\""},
      {"|I155|1.01|10|1500.00|D|300,00|200,00|1600,00|D|", "coluna VL_SLD_INI (campo 4): valor numérico inválido: \"1500.00\""},
      {"|I155|1.01|10|1500,00|D|1E5|200,00|1600,00|D|", "coluna VL_DEB (campo 6): valor numérico inválido: \"1E5\""},
      {"|I155|1.01|10|1500,00|D|300,00|", "tem 9 campos"},                       // too short
      {"|I051||1.01.01.001|", "validation error"},                               // today's I051: no COD_PLAN_REF
  };
  for (const Caso& c : casos) {
    BancoDeTeste b;
    QByteArray a = kZeroZero + "\n|0007|00|SP123|\n|I150|01012021|31012021|\n" + c.linha + "\n|I350|31122021|\n";
    ImportadorEcd imp(b.dm);
    try {
      imp.Importa(b.dir.write("ecd.txt", a), false);
      ADD_FAILURE() << c.linha.left(100).toStdString();
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains("linha 4")) << e.what();
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.what();
    }
    ASSERT_EQ(b.dialogos.errosSql.size(), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_0000"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_0007"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_I150"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_I350"), 0);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 1);
  }
}

// A 0000 line whose value its table cannot take refuses the file, naming the column and its field.
TEST(ImportaEcd, AValueTheHeaderLineCannotGiveIsNamedByItsField) {
  struct Caso {
    QByteArray uf;
    QString esperado;
  } casos[] = {
      {"", "coluna UF (campo 7): o campo é obrigatório, e a linha o deixa vazio.\n"
           "validation error for column \"ECD_REG_0000\".\"UF\", value \"*** null ***\""},
      {"SPX", "coluna UF (campo 7): o texto tem 3 caracteres, mais do que os 2 caracteres que o campo guarda: \"SPX\""},
  };
  for (const Caso& c : casos) {
    BancoDeTeste b;
    QByteArray a = kZeroZero + "\n|I150|01012021|31012021|\n";
    a.replace("|SP|", "|" + c.uf + "|");
    ImportadorEcd imp(b.dm);
    try {
      imp.Importa(b.dir.write("ecd.txt", a), false);
      ADD_FAILURE() << c.uf.toStdString();
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains("linha 1 do arquivo recusada: " + c.esperado)) << e.what();
      EXPECT_TRUE(e.text().contains("Arquivo recusado; nada deste arquivo foi gravado")) << e.what();
    }
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 0);
  }
}

TEST(ImportaEcd, ARealFileOfTodaysLayoutStopsWhereTheTablesRefuseIt) {
  BancoDeTeste b;
  ImportadorEcd imp(b.dm);
  const QString sample = QStringLiteral(SAMPLES_DIR) + "/ecd/spedhub-ecd-sample-2024.txt";
  try {
    imp.Importa(sample, false);
    FAIL();
  } catch (const fb::Error& e) {
    // Its 0000 lacks TIP_ECD and IND_ESC_CONS, which the tables require: the first line stops it,
    // saying so in Portuguese before the engine's text.
    EXPECT_TRUE(e.text().contains("Importa0000")) << e.what();
    EXPECT_TRUE(e.text().contains("linha 1 do arquivo recusada: coluna TIP_ECD (campo 17): o campo é obrigatório, e a "
                                  "linha o deixa vazio.\nvalidation error for column \"ECD_REG_0000\".\"TIP_ECD\""))
        << e.what();
  }
  EXPECT_EQ(imp.cc_linha, 1);
  // Refused at its first line, the file leaves no header row.
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 0);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_0000"), 0);

  // With a 0000 line the tables take in its place, what fits lands exactly until today's I051
  // (no COD_PLAN_REF) at line 6.
  QFile f(sample);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray resto = f.readAll();
  resto = kZeroZero + "\n" + resto.mid(resto.indexOf('\n') + 1);
  ImportadorEcd imp2(b.dm);
  EXPECT_THROW(imp2.Importa(b.dir.write("resto.txt", resto), false), fb::Error);
  EXPECT_EQ(imp2.cc_linha, 6);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_0000 WHERE CODIMPORTA = " + imp2.CodImporta), 1);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_I050 WHERE CODIMPORTA = " + imp2.CodImporta), 1);
  EXPECT_EQ(valor(b, "SELECT CTA || '|' || NIVEL || '|' || DT_ALT FROM ECD_REG_I050").toString(), "ATIVO|1|1012024");
  EXPECT_TRUE(b.dialogos.errosSql.last().contains("linha 6 ")) << b.dialogos.errosSql.last().toStdString();
}

TEST(JanelaEcd, ImportListChooseShowAndDelete) {
  BancoDeTeste b;
  dmdbMovra = &b.dm;
  {
    TFrSpedECD w;
    auto* paginas = w.findChild<QStackedWidget*>("PageControlTab5");
    w.findChild<QPushButton*>("Button25")->click();
    EXPECT_TRUE(w.findChild<QLineEdit*>("Edit32")->text().isEmpty());
    w.findChild<QPushButton*>("Button27")->click();
    EXPECT_EQ(b.dialogos.mensagens.last(), "arquivo origem não definido");

    b.dialogos.arquivos.push_back(b.dir.write("ecd.txt", arquivoEcd()));
    w.findChild<QPushButton*>("Button26")->click();
    w.findChild<QPushButton*>("Button27")->click();
    EXPECT_EQ(b.dialogos.mensagens.last(),
              QString::fromUtf8("ok. Arquivo lido.\n\nLinhas não gravadas (registros que o sistema não guarda ou linhas "
                                "que não são de registro): 2 (0001: 1; I990: 1).\nO arquivo tem 1 linha(s) em branco "
                                "até o registro |9999|; elas não contam como linhas do arquivo."));
    EXPECT_EQ(w.findChild<QLabel*>("Label69")->text(), "25");

    w.findChild<QPushButton*>("Button28")->click();
    EXPECT_EQ(paginas->currentWidget()->objectName(), "TabSheet5_2");
    auto* arquivos = w.findChild<QTableView*>("DBGrid6");
    ASSERT_EQ(arquivos->model()->rowCount(), 1);
    arquivos->setCurrentIndex(arquivos->model()->index(0, 0));
    w.DBGrid6DblClick();
    auto* layouts = w.findChild<QTableView*>("DBGrid27");
    EXPECT_EQ(paginas->currentWidget()->objectName(), "TabSheet5_3");
    int linhaI155 = -1;
    auto* m = layouts->model();
    while (m->canFetchMore({})) m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "TEXTO_REG" && m->index(r, c).data().toString() == "I155")
          linhaI155 = r;
    ASSERT_GE(linhaI155, 0);
    layouts->setCurrentIndex(m->index(linhaI155, 0));
    w.DBGrid27DblClick();
    EXPECT_EQ(paginas->currentWidget()->objectName(), "TabSheet5_4");
    auto* linhas = w.findChild<QTableView*>("DBGrid28");
    ASSERT_EQ(linhas->model()->rowCount(), 1);
    EXPECT_EQ(w.findChild<QLabel*>("Label77")->text(), "I155");

    w.findChild<QPushButton*>("BitBtn21")->click();
    w.findChild<QPushButton*>("BitBtn20")->click();
    EXPECT_EQ(paginas->currentWidget()->objectName(), "TabSheet5_2");
    b.dialogos.respostas = {false};
    w.findChild<QPushButton*>("BitBtn22")->click();
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 1);
    w.findChild<QPushButton*>("BitBtn22")->click();
    EXPECT_EQ(b.dialogos.perguntas.last(), "exclui a importação código 1?");
    EXPECT_EQ(b.dialogos.mensagens.last(), "Ok. exclusão concluída");
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_CADIMPORTA"), 0);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECD_REG_I155"), 0);
    EXPECT_EQ(w.findChild<QTableView*>("DBGrid6")->model()->rowCount(), 0);

    // With the list empty the button says so at once and asks nothing.
    const qsizetype perguntas = b.dialogos.perguntas.size();
    w.findChild<QPushButton*>("BitBtn22")->click();
    EXPECT_EQ(b.dialogos.mensagens.last(), QString::fromUtf8("nenhuma importação selecionada na lista"));
    EXPECT_EQ(b.dialogos.perguntas.size(), perguntas);
  }
  dmdbMovra = nullptr;
}

}  // namespace
