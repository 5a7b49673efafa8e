// The consultation pages of the EFD Contribuições window, driven offscreen by object names on two
// imports: the real file of layout 006 and a small file with service documents and NFC-e. The
// figures the pages show are computed here from the files' own lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "core/somacoluna.h"
#include "core/catalogolayout.h"
#include "efd_contrib/catalogoefdcontrib.h"
#include "efd_contrib/consultasefdcontrib.h"
#include "efd_contrib/importaefdcontrib.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "efd_contrib/tfrinfdeclarante.h"
#include "fb/error.h"
#include "support/janela_teste.h"
#include "support/modal.h"

namespace {

const QString kAmostra =
    QStringLiteral(SAMPLES_DIR) + "/efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt";

QByteArray arquivoServicos() {
  QByteArray a;
  auto l = [&a](const QByteArray& linha) { a += linha + "\r\n"; };
  l("|0000|006|0|||01012023|31012023|EMPRESA D'OESTE LTDA|01234567000189|SP|3550308||00|9|");
  l("|0001|0|");
  l("|0150|F001|FORNECEDOR D'\xC1GUA|01058|00987654000110|||3304557||RUA B|20||CENTRO|");
  l("|0200|P001|A\xC7\xDA" "CAR|789||UN|00|17019900|001|17|0107|18,00|");
  l("|A001|0|");
  l("|A100|0|0|F001|00|1|2|123||15012023|15012023|1.000,00|0|0,00|1000,00|16,50|1000,00|76,00|0,00|0,00|50,00|");
  l("|A170|1|P001|SERVI\xC7O|600,00|0,00|01|0|50|600,00|1,6500|9,90|50|600,00|7,6000|45,60|CTA||");
  l("|A170|2|P001|SERVI\xC7O|400,00|0,00||0|50|400,00|1,6500|6,60|50|400,00|7,6000|30,40|CTA||");
  l("|A100|1|0|F999|00|||124|||16012023|50,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  l("|A990|5|");
  l("|C001|0|");
  l("|C395|65|F001|001|001|000123|15012023|200,00|");
  l("|C396|P001|200,00|0,00|01|50|200,00|1,6500|3,30|50|200,00|7,6000|15,20|CTA|");
  l("|9999|14|");
  return a;
}

// The lines of a file cut at '|' (element 1 is the register).
QList<QStringList> campos(const QString& caminho) {
  QFile f(caminho);
  f.open(QIODevice::ReadOnly);
  QList<QStringList> r;
  for (const QByteArray& linha : f.readAll().split('\n'))
    if (linha.startsWith('|')) r << QString::fromLatin1(linha.trimmed()).split(QLatin1Char('|'));
  return r;
}

// An amount of the file ("1.234,56", "70398", empty) in millionths.
qint64 milionesimos(const QString& texto) {
  QString t = texto;
  t.remove(QLatin1Char('.'));
  const QString inteiro = t.section(QLatin1Char(','), 0, 0);
  const QString dec = (t.section(QLatin1Char(','), 1, 1) + "000000").left(6);
  return t.isEmpty() ? 0 : inteiro.toLongLong() * 1000000 + dec.toLongLong();
}

// The sum of one field over the lines of a register, as the pages show it.
QString soma(const QList<QStringList>& linhas, const QString& reg, int campo) {
  qint64 m = 0;
  for (const QStringList& l : linhas)
    if (l.value(1) == reg) m += milionesimos(l.value(campo));
  return ValorExato::DeMilionesimos(m).Formatado();
}

// The child lines that follow the n-th line of a parent register, until the next parent.
QList<QStringList> filhos(const QList<QStringList>& linhas, const QString& pai, int n) {
  QList<QStringList> r;
  int visto = -1;
  for (const QStringList& l : linhas) {
    if (l.value(1) == pai) ++visto;
    else if (visto == n && l.value(1).at(0) == pai.at(0)) r << l;
    if (visto > n) break;
  }
  return r;
}

struct Consultas : JanelaDeTeste<TFrEfdContribuicoes> {
  QString servicos;
  Consultas() {
    ImportadorEfdContrib(b.dm).Importa(kAmostra, false);
    servicos = grava("servicos.txt", arquivoServicos());
    ImportadorEfdContrib(b.dm).Importa(servicos, false);
    clica("Button34");
  }
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    return p->objectName();
  }
  void escolhe(int linha) { duploClique("DBGrid17", linha); }
  void semExcecoes() { EXPECT_TRUE(b.dialogos.excecoes.isEmpty()) << b.dialogos.excecoes.join("\n").toStdString(); }
};

TEST(ConsultasEfdContrib, GoodsAndTransportDocumentsWithTheSumsOfTheirLines) {
  Consultas j;
  const QList<QStringList> arq = campos(kAmostra);
  j.escolhe(0);
  ASSERT_EQ(j.w->CodImpEfd, "1");

  // C100 of the first import only; the first note's C170 items and their sums.
  j.clica("Button36");
  EXPECT_EQ(j.pagina(), "TabSheet10");
  EXPECT_EQ(j.linhas("DBGrid18"), 23);
  const QList<QStringList> itens = filhos(arq, "C100", 2);
  j.duploClique("DBGrid18", 2);
  EXPECT_EQ(j.linhas("DBGrid19"), itens.size());
  const int camposC170[] = {7, 26, 30, 32, 36};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(j.texto(QStringLiteral("Label%1").arg(116 + i).toLatin1()), soma(itens, "C170", camposC170[i])) << i;
  EXPECT_EQ(j.texto("Label111"), "VL_ITEM");
  EXPECT_EQ(j.texto("Label146"), "23.430,00");
  EXPECT_EQ(j.texto("Label134"), "975485");
  EXPECT_EQ(j.texto("Label148"), "0,00");
  j.clica("BitBtn29");
  j.clica("BitBtn28");

  // D100 and the D101 / D105 lines of a document, with their sums; another document replaces them.
  j.clica("Button38");
  EXPECT_EQ(j.linhas("DBGrid21"), 27);
  for (int n : {0, 1}) {
    const QList<QStringList> frete = filhos(arq, "D100", n);
    j.duploClique("DBGrid21", n);
    EXPECT_EQ(j.linhas("DBGrid22"), int(std::count_if(frete.begin(), frete.end(), [](auto& l) { return l[1] == "D101"; })));
    EXPECT_EQ(j.linhas("DBGrid23"), int(std::count_if(frete.begin(), frete.end(), [](auto& l) { return l[1] == "D105"; })));
    EXPECT_EQ(j.texto("LabelSomaD101"), "SOMA VL_ITEM: " + soma(frete, "D101", 3) + "    VL_BC_PIS: " +
                                            soma(frete, "D101", 6) + "    VL_PIS: " + soma(frete, "D101", 8));
    EXPECT_EQ(j.texto("LabelSomaD105"), "SOMA VL_ITEM: " + soma(frete, "D105", 3) + "    VL_BC_COFINS: " +
                                            soma(frete, "D105", 6) + "    VL_COFINS: " + soma(frete, "D105", 8));
  }
  // Left, the items' tab (still within reach) shows neither rows nor the sums of that document;
  // left from the documents' tab instead, the same, and no query stays with the items.
  const int antes = j.consultasEmUso();
  j.clica("BitBtn33");
  EXPECT_EQ(j.consultasEmUso(), antes - 2);
  j.achar<QTabWidget>("PageControlTab12")->setCurrentIndex(1);
  for (const char* g : {"DBGrid22", "DBGrid23"}) EXPECT_LE(j.linhas(g), 0) << g;
  for (const char* r : {"LabelSomaD101", "LabelSomaD105"}) EXPECT_EQ(j.texto(r), "") << r;
  j.achar<QTabWidget>("PageControlTab12")->setCurrentIndex(0);
  j.duploClique("DBGrid21", 0);
  j.achar<QTabWidget>("PageControlTab12")->setCurrentIndex(0);
  j.clica("BitBtn32");
  EXPECT_EQ(j.consultasEmUso(), antes - 3);
  for (const char* r : {"LabelSomaD101", "LabelSomaD105"}) EXPECT_EQ(j.texto(r), "") << r;

  // Credits of the period with the totals of their bases.
  j.clica("Button30");
  EXPECT_EQ(j.linhas("DBGrid10"), 50);
  EXPECT_EQ(j.texto("Label56"), "Total BC PIS: " + soma(arq, "M100", 4));
  EXPECT_EQ(j.texto("Label58"), "Total BC PIS: " + soma(arq, "M105", 7));
  j.clica("BitBtn21");
  j.clica("Button51");
  EXPECT_EQ(j.linhas("DBGrid27"), 50);
  EXPECT_EQ(j.linhas("DBGrid35"), 62);
  EXPECT_EQ(j.texto("Label59"), "Total BC COFINS: " + soma(arq, "M500", 4));
  EXPECT_EQ(j.texto("Label60"), "Total BC COFINS: " + soma(arq, "M505", 7));
  j.clica("BitBtn38");

  // Credit natures: no services in this file, the goods by CFOP, freight D101 lines then D105.
  j.clica("Button56");
  EXPECT_EQ(j.pagina(), "TabSheet17");
  EXPECT_EQ(j.linhas("DBGrid31"), 0);
  EXPECT_EQ(j.linhas("DBGrid32"), 23);
  ASSERT_EQ(j.linhas("DBGrid33"), 56);
  EXPECT_EQ(j.celula("DBGrid33", 0, "TIPO"), "PIS");
  EXPECT_EQ(j.celula("DBGrid33", 27, "REG"), "D101");
  EXPECT_EQ(j.celula("DBGrid33", 28, "TIPO"), "COFINS");
  EXPECT_EQ(j.linhas("DBGrid34"), -1);
  j.clica("BitBtn42");
  // This import has no service documents: a double-click on the empty list asks nothing.
  j.clica("Button33");
  EXPECT_EQ(j.linhas("DBGrid15"), 0);
  j.duploClique("DBGrid15", 0);
  EXPECT_EQ(j.ultimaMensagem(), "tabela vazia ou nenhum registro selecionado");
  EXPECT_EQ(j.pagina(), "TabSheet8");
  j.clica("BitBtn22");
  EXPECT_EQ(j.consultasEmUso(), 1);  // the imports list alone
  j.semExcecoes();
}

TEST(ConsultasEfdContrib, ServiceDocumentsAndNfceOfTheSecondImport) {
  Consultas j;
  const QList<QStringList> arq = campos(j.servicos);
  j.escolhe(1);
  ASSERT_EQ(j.w->CodImpEfd, "2");
  j.clica("Button33");
  ASSERT_EQ(j.linhas("DBGrid15"), 2);
  j.duploClique("DBGrid15", 0);
  EXPECT_EQ(j.linhas("DBGrid16"), 2);
  EXPECT_EQ(j.texto("Label91"), QString::fromLatin1("FORNECEDOR D'\xC1GUA"));
  EXPECT_EQ(j.texto("Label94"), "1 / 2");
  EXPECT_EQ(j.texto("Label96"), "15/01/2023");
  EXPECT_EQ(j.texto("Label104"), soma(arq, "A170", 10));
  EXPECT_EQ(j.texto("Label105"), soma(arq, "A170", 12));
  EXPECT_EQ(j.texto("Label106"), soma(arq, "A170", 14));
  EXPECT_EQ(j.texto("Label107"), soma(arq, "A170", 16));
  j.clica("BitBtn23");
  // A document without items and without its participant in 0150.
  j.duploClique("DBGrid15", 1);
  EXPECT_EQ(j.linhas("DBGrid16"), 0);
  EXPECT_EQ(j.texto("Label91"), "");
  EXPECT_EQ(j.texto("Label94"), " / ");
  EXPECT_EQ(j.texto("Label104"), "0,00");
  j.clica("BitBtn23");
  j.clica("BitBtn22");

  j.clica("Button46");
  ASSERT_EQ(j.linhas("DBGrid24"), 1);
  EXPECT_EQ(j.celula("DBGrid24", 0, "NOME"), QString::fromLatin1("FORNECEDOR D'\xC1GUA"));
  j.duploClique("DBGrid24", 0);
  EXPECT_EQ(j.linhas("DBGrid25"), 1);
  EXPECT_EQ(j.celula("DBGrid25", 0, "DESCR_ITEM"), QString::fromLatin1("A\xC7\xDA" "CAR"));
  j.clica("BitBtn35");
  j.clica("BitBtn34");

  // Credit natures of the services, the empty ones standing together.
  j.clica("Button56");
  ASSERT_EQ(j.linhas("DBGrid31"), 2);
  EXPECT_EQ(j.linhas("DBGrid33"), 0);
  j.clica("BitBtn42");
  EXPECT_EQ(j.consultasEmUso(), 1);
  j.semExcecoes();
}

TEST(ConsultasEfdContrib, RawLinesAndLinesOfRegistersWithoutATable) {
  Consultas j;
  j.escolhe(0);
  j.clica("Button53");
  EXPECT_EQ(j.pagina(), "TabSheet16");
  EXPECT_TRUE(j.celula("DBGrid28", 0, "LINHA_TEXTO").startsWith("|0000|006|"));
  EXPECT_TRUE(j.celula("DBGrid28", 1, "LINHA_TEXTO").startsWith("|0001|"));
  j.duploClique("DBGrid28", 0);
  EXPECT_TRUE(j.ultimaMensagem().startsWith("\n0000\n006\n0\n\n\n01112020\n")) << j.ultimaMensagem().toStdString();
  j.clica("BitBtn39");

  j.clica("Button37");
  EXPECT_EQ(j.pagina(), "TabSheet11");
  EXPECT_EQ(j.linhas("DBGrid20"), 26);  // C120, 1100 and 1500
  j.duploClique("DBGrid20", 0);
  EXPECT_TRUE(j.achar<QPlainTextEdit>("Memo1")->toPlainText().startsWith("\nC120\n"));
  EXPECT_EQ(j.ultimaMensagem(), "nenhum registro no layout de tabelas (C120)");
  // With the register in the layout catalogue (its code stored with blanks), its row is shown.
  j.b.dm.EnviaComandoDb("INSERT INTO EFD_CTRIB_0122_TABS (CODIGO, CODBLOCO, TEXTO_REG, NOME, DESCRICAO) "
              "VALUES (1, 1, ' C120 ', 'C120', 'OPERACOES DE IMPORTACAO')");
  j.clica("BitBtn31");
  j.duploClique("DBGrid20", 0);
  EXPECT_TRUE(j.achar<QPlainTextEdit>("Memo2")->toPlainText().contains("DESCRICAO: OPERACOES DE IMPORTACAO"));
  j.clica("BitBtn30");
  EXPECT_EQ(j.consultasEmUso(), 1);
  j.semExcecoes();
}

// Every tab bar of the window marks the page its control shows, after each step: the double
// clicks that open a detail tab, its «Retornar», a click on the other tab.
TEST(ConsultasEfdContrib, TheTabMarkedIsThePageShown) {
  Consultas j;
  auto coerentes = [&](const char* passo) {
    for (QTabWidget* t : j.w->findChildren<QTabWidget*>())
      EXPECT_EQ(t->currentIndex(), t->indexOf(t->currentWidget())) << passo << ": " << t->objectName().toStdString();
  };
  auto aba = [&](const char* controle) {
    return j.achar<QTabWidget>(controle)->currentWidget()->objectName();
  };
  j.escolhe(0);
  j.clica("Button37");
  EXPECT_EQ(aba("PageControlTab11"), "TabSheet11_1");
  j.duploClique("DBGrid20", 0);
  coerentes("REGISTROS NÃO PROCESSADOS, duplo clique");
  EXPECT_EQ(aba("PageControlTab11"), "TabSheet11_2");
  EXPECT_EQ(j.texto("LabelTitulo11_2"), QString::fromUtf8("FUNÇÃO DO REGISTRO:"));
  EXPECT_EQ(j.texto("LabelTitulo11_3"), "TEXTO DESMONTADO:");
  j.clica("BitBtn31");
  EXPECT_EQ(aba("PageControlTab11"), "TabSheet11_1");
  j.duploClique("DBGrid20", 1);
  j.achar<QTabWidget>("PageControlTab11")->setCurrentIndex(0);  // the tab "TEXTOS ORIGINAIS TXT"
  EXPECT_EQ(aba("PageControlTab11"), "TabSheet11_1");
  j.clica("BitBtn30");

  j.clica("Button38");
  j.duploClique("DBGrid21", 0);
  coerentes("CONHECIMENTOS, duplo clique");
  EXPECT_EQ(aba("PageControlTab12"), "TabSheet12_2");
  j.clica("BitBtn33");
  coerentes("CONHECIMENTOS, Retornar");
  EXPECT_EQ(aba("PageControlTab12"), "TabSheet12_1");
  j.duploClique("DBGrid21", 1);
  j.achar<QTabWidget>("PageControlTab12")->setCurrentIndex(0);
  EXPECT_EQ(aba("PageControlTab12"), "TabSheet12_1");
  j.achar<QTabWidget>("PageControlTab12")->setCurrentIndex(1);
  j.clica("BitBtn33");
  EXPECT_EQ(aba("PageControlTab12"), "TabSheet12_1");
  j.clica("BitBtn32");

  j.escolhe(1);
  j.clica("Button46");
  j.duploClique("DBGrid24", 0);
  coerentes("NFC-e, duplo clique");
  EXPECT_EQ(aba("PageControlTab13"), "TabSheet13_2");
  j.clica("BitBtn35");
  EXPECT_EQ(aba("PageControlTab13"), "TabSheet13_1");
  j.clica("BitBtn34");
  j.clica("Button56");
  coerentes("naturezas de crédito");
  EXPECT_EQ(aba("PageControlTab17"), "TabSheet17_1");
  j.clica("BitBtn42");
  EXPECT_EQ(j.consultasEmUso(), 1);
  for (const QString& m : j.b.dialogos.mensagens)  // the layout catalogue is empty
    EXPECT_TRUE(m.startsWith("nenhum registro no layout de tabelas (")) << m.toStdString();
  j.semExcecoes();
}

TEST(ConsultasEfdContrib, TheDeclarantWindowShowsTheChosenImportsRegisters) {
  Consultas j;
  auto mostra = [&](int importacao, const char* botao) {
    j.escolhe(importacao);
    QMap<QString, QString> r;
    testing_support::NaProximaJanelaModal([&r](QDialog* d) {
      for (const char* g : {"StringGrid1", "StringGrid2", "StringGrid3"}) {
        auto* t = d->findChild<QTableWidget*>(g);
        for (int i = 0; i < t->rowCount(); ++i)
          r[QString::fromLatin1(g) + "." + t->item(i, 0)->text()] = t->item(i, 1)->text();
      }
    });
    j.clica(botao);
    return r;
  };
  QMap<QString, QString> r = mostra(0, "Button35");
  EXPECT_EQ(r["StringGrid1.NOME"], "Empresa Ficticia 89631 SA");
  EXPECT_EQ(r["StringGrid1.DT_INI"], "01/11/2020");
  EXPECT_EQ(r["StringGrid1.CNPJ"], "12.345.678/9012-30");
  EXPECT_EQ(r["StringGrid2.NOME"], "Contador 86784");
  EXPECT_EQ(r["StringGrid3.COD_INC_TRIB"], "1");
  // From a consultation page's own button, for the other import (which has no 0100 nor 0110).
  j.clica("Button31");
  r = mostra(1, "Button43");
  EXPECT_EQ(r["StringGrid1.NOME"], "EMPRESA D'OESTE LTDA");
  EXPECT_FALSE(r.contains("StringGrid2.NOME"));
  j.semExcecoes();
}

TEST(ConsultasEfdContrib, SurveyAndTableBrowser) {
  Consultas j;
  j.escolhe(0);
  j.clica("Button50");
  EXPECT_EQ(j.itens("ListBox2"), QStringList({"0000", "0111", "0150", "0190", "0200", "A100", "A170", "C100", "C170",
                                              "C395", "C396", "D101", "D105", "M100", "M105"}));
  EXPECT_EQ(j.achar<QPlainTextEdit>("Memo3")->toPlainText().split('\n').size(), 69);
  j.clica("Button50");
  EXPECT_EQ(j.itens("ListBox2").size(), 15);
  j.duploCliqueItem("ListBox2", "C100");
  EXPECT_EQ(j.linhas("DBGrid29"), 23);
  EXPECT_EQ(j.texto("Label171"), "exibe tabela dos registros C100");
  EXPECT_EQ(j.texto("Label172"), "Tabela EFD_CTRIB_C100");
  j.clica("BitBtn40");
  j.clica("Button55");
  const QStringList tabelas = j.itens("ListBox3");
  EXPECT_TRUE(tabelas.contains("EFD_CTRIB_D101"));
  EXPECT_FALSE(tabelas.contains("EFD_CTRIB_0128_IMPORTA"));
  EXPECT_FALSE(tabelas.contains("EFD_CTRIB_0122_TABS"));
  j.duploCliqueItem("ListBox3", "EFD_CTRIB_D101");
  EXPECT_EQ(j.linhas("DBGrid30"), 28);
  EXPECT_EQ(j.texto("Label174"), "EFD_CTRIB_D101");
  j.clica("BitBtn41");
  j.clica("BitBtn37");
  EXPECT_EQ(j.consultasEmUso(), 1);
  j.semExcecoes();
}

// Without a chosen import the menu says so; the queries refuse an empty import or key, a table
// name the program did not make and a sort by a column the consultation lacks.
TEST(ConsultasEfdContrib, RefusalsWithAMessage) {
  Consultas j;
  j.w->CodImpEfd.clear();
  j.clica("Button33");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Nenhuma importação escolhida: escolha uma importação na lista."));
  struct Caso {
    std::function<void()> f;
    const char* trecho;
  };
  TdmdbMovra& dm = j.b.dm;
  const Caso casos[] = {
      {[&] { AbreCs_A100(dm, "", ""); }, "erro rotina dmdbMovra::AbreCs_A100: nenhum(a) importação"},
      {[&] { CsItensNotaC100(dm, " ", ""); }, "erro rotina dmdbMovra::CsItensNotaC100: nenhum(a) nota"},
      {[&] { ListaTabelaEfdContrib(dm, "EFD_CTRIB_0150; DELETE FROM EFD_CTRIB_0150", "1", ""); }, "não é uma tabela"},
      {[&] { ListaTabelaEfdContrib(dm, "EFD_CTRIB_0128_IMPORTA", "1", ""); }, "não é uma tabela"},
      {[&] { CsNotasEfdContrib_C100(dm, "1", "A.NUM_DOC; DROP TABLE X"); }, "erro rotina dmdbMovra::CsNotasEfdContrib_C100:"},
  };
  for (const Caso& c : casos) {
    try {
      c.f();
      ADD_FAILURE() << c.trecho;
    } catch (const fb::Error& e) {
      EXPECT_TRUE(fb::messageOf(e).contains(QString::fromUtf8(c.trecho))) << fb::messageOf(e).toStdString();
    }
  }
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0150"), 14);
  EXPECT_EQ(j.consultasEmUso(), 1);
  // A checked sort of a shared column name sorts by the document's own one.
  DataSource* ds = CsNotasEfdContrib_C100(dm, "1", "NUM_DOC DESC");
  ds->dataSet()->first();
  EXPECT_EQ(ds->dataSet()->fieldText("NUM_DOC"), "975485");
  dm.FechaQueryGenerico(ds);
}

TEST(ConsultasEfdContrib, SubtraiListasKeepsTheOrderAndRepeats) {
  EXPECT_EQ(SubtraiListas({"A", "b", "C", "A"}, {"B"}), QStringList({"A", "C", "A"}));
  EXPECT_EQ(SubtraiListas(RegistrosEfdContribTodos(), RegistrosEfdContribExibidos()).size(), 15);
}

}  // namespace

namespace {
// The layout catalogue: a version, a block of it and a register of the block added through the
// panels; the delete of a version with blocks is refused; a change acts on the row loaded.
TEST(CatalogoEfdContrib, FourLevelsEditedThroughTheirPanels) {
  JanelaDeTeste<TFrEfdContribuicoes> j;
  j.clica("Button1");
  EXPECT_EQ(j.linhas("DBGrid2"), 0);
  j.clica("Button4");
  EXPECT_EQ(j.texto("Label8"), "ADICIONA");
  EXPECT_EQ(j.achar("BitBtn8")->text(), "Desiste");
  // Without its start date the version is asked for it: no question, nothing sent, the panel open.
  j.digita("Edit2", "LAYOUT 006");
  j.clica("BitBtn7");
  EXPECT_EQ(j.ultimaMensagem(),
            QString::fromUtf8("Informe a data de INICIO_VIGENCIA (dd/mm/aaaa): ela é obrigatória. Nada foi gravado."));
  EXPECT_TRUE(j.b.dialogos.perguntas.isEmpty());
  EXPECT_TRUE(j.achar<QWidget>("GroupBox1")->isVisibleTo(j.w));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0120_VER"), 0);
  j.digita("Edit3", "01/01/2020");
  j.clica("BitBtn7");
  EXPECT_EQ(j.b.dialogos.perguntas.last(), QString::fromUtf8("você está propondo uma ADICIONA. Confirma esta operação?"));
  ASSERT_EQ(j.linhas("DBGrid2"), 1);
  EXPECT_EQ(j.celula("DBGrid2", 0, "CODIGO"), "1");  // no key drawn by the refused attempt
  EXPECT_EQ(j.celula("DBGrid2", 0, "DESCRICAO"), "LAYOUT 006");
  j.duploClique("DBGrid2", 0);
  EXPECT_EQ(j.achar<QStackedWidget>("PageControlTab2")->currentWidget()->objectName(), "TabSheet2_2");
  j.clica("Button9");
  j.digita("Edit8", "C");
  j.digita("Edit9", "DOCUMENTOS FISCAIS I");
  j.clica("BitBtn9");
  ASSERT_EQ(j.linhas("DBGrid3"), 1);
  j.duploClique("DBGrid3", 0);
  j.clica("Button14");
  j.digita("Edit14", "C120");
  j.digita("Edit15", "C120");
  j.digita("Edit16", "OPERACOES DE IMPORTACAO");
  j.clica("BitBtn11");
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0122_TABS A JOIN EFD_CTRIB_0121_BLOCOS B ON B.CODIGO = "
                      "A.CODBLOCO WHERE A.TEXTO_REG = 'C120' AND B.BLOCO = 'C'"),
            1);
  j.clica("BitBtn5");
  // The blocks' loader refuses a level that already has rows.
  j.clica("Button8");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("só pode haver importação se a tabela estiver vazia"));
  j.clica("BitBtn4");
  // The version's export: its block and register; on a desktop without a program for it, the
  // file's place is given.
  j.b.dialogos.desktopAbre = false;
  j.clica("Button23");
  ASSERT_GE(j.b.dialogos.mensagens.size(), 2);
  const QString gravado = j.b.dialogos.mensagens[j.b.dialogos.mensagens.size() - 2];
  EXPECT_TRUE(gravado.startsWith("Gravado 2 registros no arquivo\n")) << gravado.toStdString();
  EXPECT_EQ(j.b.dialogos.abertos, QStringList{gravado.section('\n', 1)});
  EXPECT_TRUE(j.ultimaMensagem().endsWith(gravado.section('\n', 1))) << j.ultimaMensagem().toStdString();
  // A version with blocks is not deleted.
  j.clica("Button6");
  j.clica("BitBtn7");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("registro não pode ser excluido por motivo 1"));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFD_CTRIB_0120_VER"), 1);
  // Changed: the row loaded into the panel; a required text emptied is asked for first.
  j.clica("Button5");
  j.digita("Edit2", " ");
  j.clica("BitBtn7");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Informe DESCRICAO: o campo é obrigatório. Nada foi gravado."));
  j.digita("Edit2", "LAYOUT 006 REVISTO");
  j.clica("BitBtn7");
  j.clica("Button7");
  EXPECT_EQ(j.achar("BitBtn8")->text(), "Volta");
  j.clica("BitBtn8");
  EXPECT_EQ(j.celula("DBGrid2", 0, "DESCRICAO"), "LAYOUT 006 REVISTO");
  j.clica("BitBtn3");
  EXPECT_EQ(j.w->PageControl1->currentWidget()->objectName(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}
}  // namespace

// The edit panel's texts that the statement cannot send as typed are refused before anything
// is asked, each named by the caption beside its field (its column's name where it has none): a
// column its table requires and the panel leaves empty (an empty date mask included), a text that
// is not a value of its kind, and one its column cannot hold. Keys and CONTROLE are never looked
// at.
TEST(CatalogoEfdContrib, PanelTextsRefusedBeforeTheQuestion) {
  const QStringList versao{"", "", "INÍCIO VIGÊNCIA:", "FIM VIGÊNCIA:", ""};
  const QStringList campos{"", "", "NUM. ORDEM:", "&Nome :", "", "", "TAM:", "", "", "CONTROLE:"};
  const QStringList nenhuma;
  struct Caso {
    int nivel;
    QStringList textos;
    const QStringList& legendas;
    int coluna;
    const char* mensagem;
  };
  const QString longo(501, QLatin1Char('x'));
  const Caso casos[] = {
      {0, {"", "LAYOUT", "01/01/2020", "__/__/____", ""}, versao, -1, ""},
      {0, {"7", "LAYOUT", "01/01/2020", "", "abc"}, versao, -1, ""},  // CONTROLE is not typed
      {0, {"", "LAYOUT", "__/__/____", "01/01/2021", ""}, versao, 2,
       "Informe a data de INÍCIO VIGÊNCIA (dd/mm/aaaa): ela é obrigatória. Nada foi gravado."},
      {0, {"", "LAYOUT", "  /  /    ", "", ""}, versao, 2,
       "Informe a data de INÍCIO VIGÊNCIA (dd/mm/aaaa): ela é obrigatória. Nada foi gravado."},
      {0, {"", "  ", "01/01/2020", "", ""}, versao, 1, "Informe DESCRICAO: o campo é obrigatório. Nada foi gravado."},
      {0, {"", "LAYOUT", "01/01/2020", "31/02/2020", ""}, versao, 3,
       "O campo FIM VIGÊNCIA tem \"31/02/2020\", que não é uma data (dia/mês/ano, como 25/12/2019). Nada foi "
       "gravado."},
      {0, {"", longo, "01/01/2020", "", ""}, versao, 1,
       "O campo DESCRICAO tem 501 caracteres, mais do que os 500 que cabem nele. Nada foi gravado."},
      {1, {"", "", "", "BLOCO C", "", ""}, nenhuma, 2, "Informe BLOCO: o campo é obrigatório. Nada foi gravado."},
      {2, {"", "", "C100", "C100", "DOCUMENTO", "", "", "", ""}, nenhuma, -1, ""},
      {3, {"", "", "12", "COD", "CAMPO", "N", "-3", "", "", ""}, campos, -1, ""},
      {3, {"", "", "", "COD", "CAMPO", "", "", "", "", ""}, campos, 2,
       "Informe NUM. ORDEM: o campo é obrigatório. Nada foi gravado."},
      {3, {"", "", "abc", "COD", "CAMPO", "", "", "", "", ""}, campos, 2,
       "O campo NUM. ORDEM tem \"abc\", que não é um número inteiro. Nada foi gravado."},
      {3, {"", "", "1,5", "", "", "", "", "", "", ""}, campos, 2,
       "O campo NUM. ORDEM tem \"1,5\", que não é um número inteiro. Nada foi gravado."},
      // Past the range of its column, with as many digits as its ends: the range is given.
      {3, {"", "", "3000000000", "COD", "CAMPO", "", "", "", "", ""}, campos, 2,
       "O campo NUM. ORDEM tem \"3000000000\", que é maior do que o campo comporta (de -2.147.483.648 a "
       "2.147.483.647). Nada foi gravado."},
      {3, {"", "", "2147483648", "COD", "CAMPO", "", "", "", "", ""}, campos, 2,
       "O campo NUM. ORDEM tem \"2147483648\", que é maior do que o campo comporta (de -2.147.483.648 a "
       "2.147.483.647). Nada foi gravado."},
      {3, {"", "", "-2147483649", "COD", "CAMPO", "", "", "", "", ""}, campos, 2,
       "O campo NUM. ORDEM tem \"-2147483649\", que é menor do que o campo comporta (de -2.147.483.648 a "
       "2.147.483.647). Nada foi gravado."},
      {3, {"", "", "1", "COD", "CAMPO", "", "99999999999999999999", "", "", ""}, campos, 6,
       "O campo TAM tem \"99999999999999999999\", que é maior do que o campo comporta (de -2.147.483.648 a "
       "2.147.483.647). Nada foi gravado."},
      {3, {"", "", "1", "", "CAMPO", "", "", "", "", ""}, campos, 3, "Informe Nome: o campo é obrigatório. Nada foi gravado."},
      {3, {"", "", "1", "COD", "CAMPO", "", "", "x", "", ""}, campos, 7,
       "O campo DECIMAIS tem \"x\", que não é um número inteiro. Nada foi gravado."},
  };
  for (const Caso& c : casos) {
    const RecusaCatalogo r = RecusaPainelCatalogo(CatalogoEfdContrib(), c.nivel, c.textos, c.legendas);
    EXPECT_EQ(r.coluna, c.coluna) << c.textos.join('|').left(80).toStdString();
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.textos.join('|').left(80).toStdString();
  }
  // A long value is quoted by its first 100 characters and its length.
  const RecusaCatalogo r = RecusaPainelCatalogo(CatalogoEfdContrib(), 3,
                                                {"", "", QString(150, QLatin1Char('9')) + "x", "COD", "CAMPO"}, campos);
  EXPECT_EQ(r.mensagem, "O campo NUM. ORDEM tem \"" + QString(100, QLatin1Char('9')) +
                            QString::fromUtf8("…\" (151 caracteres), que não é um número inteiro. Nada foi gravado."));
}

namespace {
// The auxiliary code tables' catalogue: added, changed, and not deleted while a code table
// refers to it; an empty catalogue has nothing to change.
TEST(CatalogoEfdContrib, AuxiliaryCodeTables) {
  JanelaDeTeste<TFrEfdContribuicoes> j;
  j.clica("Button24");
  EXPECT_EQ(j.linhas("DBGrid6"), 0);
  j.clica("Button26");
  EXPECT_EQ(j.ultimaMensagem(), "tabela vazia ou nenhum registro selecionado");
  j.clica("Button25");
  j.clica("BitBtn19");  // nothing typed: the first required field is asked for by its caption
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("Informe NUM. ORDEM: o campo é obrigatório. Nada foi gravado."));
  EXPECT_TRUE(j.b.dialogos.perguntas.isEmpty());
  // A number field with letters is refused by its caption before the question.
  j.digita("Edit32", "abc");
  j.digita("Edit34", "Receitas");
  j.digita("Edit35", "Apuração");
  j.clica("BitBtn19");
  EXPECT_EQ(j.ultimaMensagem(),
            QString::fromUtf8("O campo NUM. ORDEM tem \"abc\", que não é um número inteiro. Nada foi gravado."));
  EXPECT_TRUE(j.b.dialogos.perguntas.isEmpty());
  EXPECT_TRUE(j.achar<QWidget>("GroupBox5")->isVisibleTo(j.w));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFDCT_TAB_0_CATALOGO"), 0);
  j.digita("Edit32", "18");
  j.digita("Edit33", "4.3.18");
  j.digita("Edit34", QString::fromUtf8("Tabela de códigos de receita"));
  j.digita("Edit35", "Apuração");
  j.clica("BitBtn19");
  ASSERT_EQ(j.linhas("DBGrid6"), 1);
  EXPECT_EQ(j.celula("DBGrid6", 0, "SIGLA"), "4.3.18");
  EXPECT_EQ(j.celula("DBGrid6", 0, "CONTROLE"), "");
  j.clica("Button26");
  j.digita("Edit34", "Receitas");
  j.clica("BitBtn19");
  EXPECT_EQ(j.celula("DBGrid6", 0, "NOME"), "Receitas");
  const qint64 codigo = j.b.conta("SELECT CODIGO FROM EFDCT_TAB_0_CATALOGO");
  j.b.dm.EnviaComandoDb(QStringLiteral("INSERT INTO EFDCT_TAB_4_3_18 (CODIGO, COD_CATALOG, SIGLA) VALUES (1, %1, '01')")
                            .arg(codigo));
  j.clica("Button27");
  j.clica("BitBtn19");
  EXPECT_EQ(j.ultimaMensagem(), QString::fromUtf8("registro não pode ser excluido por motivo 1"));
  EXPECT_EQ(j.b.conta("SELECT COUNT(*) FROM EFDCT_TAB_0_CATALOGO"), 1);
  j.clica("BitBtn15");
  EXPECT_EQ(j.w->PageControl1->currentWidget()->objectName(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}
}  // namespace
