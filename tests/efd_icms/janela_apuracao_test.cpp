// The apuração and totals pages of the EFD ICMS/IPI window driven offscreen by the object names
// of their controls, on two imports of different months: each page from the menu, its figures as
// the files give them, the exports' bytes, the ways back, and the pool left as it was found.
#include <gtest/gtest.h>

#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/exporta.h"
#include "core/rotinasgerais.h"
#include "efd_icms/apuracaoefdicms.h"
#include "efd_icms/arquivo_efd.h"
#include "efd_icms/figuras_efd.h"
#include "efd_icms/importaefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "support/janela_teste.h"

namespace {

// January's fixture, and a February of its own figures.
QByteArray fevereiro() {
  QByteArray a = arquivoEfd();
  a.replace("|0000|017|0|01012023|31012023|", "|0000|017|0|01022023|28022023|");
  a.replace("|E100|01012023|31012023|", "|E100|01022023|28022023|");
  a.replace("|E110|180,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|80,00|0,00|80,00|0,00|0,00|",
            "|E110|2.500,10|0,00|0,00|0,00|1.000,05|0,00|0,00|0,00|0,00|1.500,05|0,00|1.500,05|0,00|0,00|");
  a.replace("05012023|06012023|1.000,00|", "05022023|06022023|1.234,56|");
  // An item under the exit note.
  a.replace("|C190|060|5102|",
            "|C170|1|P001|SAIDA|1,00000|UN|250,00|0,00|0|060|5102|NAT01|0,00|0,00|0,00|0,00|0,00|"
            "0,00|0|50||0,00|0,00|0,00|50|250,00|1,65|||4,13|50|250,00|7,60|||19,00|112233|0,00|\r\n"
            "|C190|060|5102|");
  return a;
}

struct Janela : JanelaDeTeste<TFrSpedEfdIcmsIpi> {
  int janeiro = 0, fev = 0;
  FigurasEfd figJaneiro = FigurasDoArquivo(arquivoEfd()), figFevereiro = FigurasDoArquivo(fevereiro());
  Janela() {
    for (auto [nome, conteudo, codigo] :
         {std::tuple{"jan.txt", arquivoEfd(), &janeiro}, std::tuple{"fev.txt", fevereiro(), &fev}}) {
      ImportadorEfdIcms imp(b.dm);
      imp.Importa(b.dir.write(nome, conteudo), false);
      *codigo = imp.CodImporta.toInt();
    }
  }
  QString pagina() {
    QWidget* p = w->PageControl1->currentWidget();
    QString r = p->objectName();
    if (auto* s = p->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (s != w->PageControl1 && s->currentWidget()) r += "/" + s->currentWidget()->objectName();
    } else if (auto* t = p->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      r += "/" + t->currentWidget()->objectName();
    }
    return r;
  }
  QString celulaTexto(const char* grade, int linha, int coluna) {
    QTableWidgetItem* i = achar<QTableWidget>(grade)->item(linha, coluna);
    return i ? i->text() : QStringLiteral("<vazia>");
  }
  // The export of a page's button into a file of the test, and the core's export of the same
  // query written apart: the same bytes.
  void confereExportacao(const char* botao, const QString& nome, DataSource* mesmaConsulta) {
    const QString arquivo = b.dir.file(nome);
    b.dialogos.arquivos.push_back(arquivo);
    clica(botao);
    const QString apart = b.dir.file("apart_" + nome);
    ExportaDataSetCsv(apart, *mesmaConsulta->dataSet(), true);
    b.dm.FechaQueryGenerico(mesmaConsulta);
    const QByteArray esperado = testing_support::readFile(apart);
    EXPECT_GT(esperado.count("\r\n"), 1) << botao;
    EXPECT_EQ(testing_support::readFile(arquivo), esperado) << botao;
    EXPECT_EQ(b.dialogos.abertos.value(b.dialogos.abertos.size() - 1), arquivo);
  }
};

TEST(JanelaApuracaoEfd, TheApuracaoOfTheChosenImportShowsItsOwnRegistersAndBalance) {
  Janela j;
  j.clica("Button17");
  const int linhaFev = j.celula("DBGrid10", 0, "CODIGO") == QString::number(j.fev) ? 0 : 1;
  j.duploClique("DBGrid10", linhaFev);
  ASSERT_EQ(j.w->CodImportaSelecionada(), QString::number(j.fev));
  j.clica("Button23");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_6");
  EXPECT_EQ(j.achar<QTabWidget>("PageControlTab6_6")->currentWidget()->objectName(), "TabSheet6_6_1");
  const char* grades[] = {"DBGrid20", "DBGrid21", "DBGrid22", "DBGrid23",
                          "DBGrid24", "DBGrid25", "DBGrid26", "DBGrid27"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(j.linhas(grades[i]), j.figFevereiro.registros.value(RegistrosApuracaoIcms()[i])) << grades[i];
  const FigurasEfd::Periodo& p = j.figFevereiro.apuracao.at(0);
  EXPECT_EQ(j.celula("DBGrid22", 0, "CODIMPORTA"), QString::number(j.fev));
  EXPECT_EQ(j.celula("DBGrid22", 0, "VL_TOT_DEBITOS"), "2.500,10");
  EXPECT_EQ(j.celula("DBGrid21", 0, "DT_INI"), "01022023");
  // The summary: the period and the fourteen values under their captions.
  ASSERT_EQ(j.achar<QTableWidget>("StringGrid1")->rowCount(), 15);
  EXPECT_EQ(j.celulaTexto("StringGrid1", 0, 0), "PERÍODO");
  EXPECT_EQ(j.celulaTexto("StringGrid1", 0, 1), "01/02/2023 a 28/02/2023");
  EXPECT_EQ(j.celulaTexto("StringGrid1", 1, 0), "TOTAL DE DÉBITOS");
  for (int k = 0; k < 14; ++k) EXPECT_EQ(j.celulaTexto("StringGrid1", k + 1, 1), Exato(p.e110[k]).Formatado()) << k;
  EXPECT_EQ(j.celulaTexto("StringGrid1", 12, 1), "1.500,05");

  // Back to the import's menu, and again: fresh grids, no query more than the first run took.
  const int emUso = j.consultasEmUso();
  EXPECT_EQ(emUso, 1 + 8);
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  j.clica("Button23");
  j.clica("BitBtn16");
  EXPECT_EQ(j.pagina(), "TabSheet6/TabSheet6_2");
  EXPECT_EQ(j.consultasEmUso(), emUso);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaApuracaoEfd, TheBalanceFollowsTheMarkedE110AndNeedsAChosenImport) {
  JanelaDeTeste<TFrSpedEfdIcmsIpi> j;
  // With no import in the list the menu of an import still opens: the apuração asks for one.
  j.clica("Button17");
  j.duploClique("DBGrid10", 0);
  j.clica("Button23");
  EXPECT_EQ(j.ultimaMensagem(), "nenhuma importação escolhida: escolha uma na lista das importações");
  EXPECT_EQ(j.w->PageControlTab6->currentWidget()->objectName(), "TabSheet6_2");

  // A file of two periods: marking the second E110 shows its values beside its own period.
  QByteArray texto = arquivoEfd();
  texto.replace("|E200|",
                "|E100|01022023|28022023|\r\n"
                "|E110|7,00|0,00|0,00|0,00|1,00|0,00|0,00|0,00|0,00|6,00|0,00|6,00|0,00|0,00|\r\n|E200|");
  ImportadorEfdIcms(j.b.dm).Importa(j.b.dir.write("dois.txt", texto), false);
  j.clica("BitBtnOutraImportacao");
  j.clica("BitBtn11");
  j.clica("Button17");
  j.duploClique("DBGrid10", 0);
  j.clica("Button23");
  ASSERT_EQ(j.linhas("DBGrid22"), 2);
  QTableWidget* saldo = j.achar<QTableWidget>("StringGrid1");
  EXPECT_EQ(saldo->item(0, 1)->text(), "01/01/2023 a 31/01/2023");
  EXPECT_EQ(saldo->item(1, 1)->text(), "180,00");
  j.marca("DBGrid22", 1);
  EXPECT_EQ(saldo->item(0, 1)->text(), "01/02/2023 a 28/02/2023");
  EXPECT_EQ(saldo->item(1, 1)->text(), "7,00");
  EXPECT_EQ(saldo->item(12, 1)->text(), "6,00");
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaApuracaoEfd, TheGroupApuracaoSumsTheChosenImportsAndExportsThem) {
  Janela j;
  j.clica("Button26");
  EXPECT_EQ(j.pagina(), "TabSheet7/TabSheet7_1");
  ASSERT_EQ(j.linhas("DBGrid17"), 2);
  j.clica("Button25");
  EXPECT_EQ(j.ultimaMensagem(), "nenhuma linha foi selecionada");
  EXPECT_EQ(j.pagina(), "TabSheet7/TabSheet7_1");

  // One import chosen: its rows only.
  QTableView* escolha = j.achar<QTableView>("DBGrid17");
  escolha->selectionModel()->select(escolha->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  j.clica("Button25");
  EXPECT_EQ(j.pagina(), "TabSheet7/TabSheet7_2");
  ASSERT_EQ(j.linhas("DBGrid16"), 1);
  EXPECT_EQ(j.ultimaMensagem(), j.celula("DBGrid17", 1, "CODIGO"));
  EXPECT_EQ(j.celula("DBGrid16", 0, "CODIMPORTA"), j.celula("DBGrid17", 1, "CODIGO"));

  // Both: a row each, January first, each with its own figures.
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet7/TabSheet7_1");
  escolha->selectionModel()->select(escolha->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  j.clica("Button25");
  EXPECT_EQ(j.ultimaMensagem(), j.celula("DBGrid17", 0, "CODIGO") + ", " + j.celula("DBGrid17", 1, "CODIGO"));
  ASSERT_EQ(j.linhas("DBGrid16"), 2);
  EXPECT_EQ(j.celula("DBGrid16", 0, "CODIMPORTA"), QString::number(j.janeiro));
  EXPECT_EQ(j.celula("DBGrid16", 0, "VL_ICMS_RECOLHER"), Exato(j.figJaneiro.apuracao[0].e110[11]).Formatado());
  EXPECT_EQ(j.celula("DBGrid16", 1, "VL_ICMS_RECOLHER"), "1.500,05");
  EXPECT_EQ(j.celula("DBGrid16", 1, "DT_INI_0000"), "01022023");
  j.confereExportacao("Button27", "SPED_ICMS_ApuraIcms.csv", CsApuraIcmsGrupImp(j.b.dm, {j.janeiro, j.fev}, QString()));

  // The result tab opened by hand after its way back shows no query: the export says so.
  j.clica("BitBtn18");
  j.achar<QTabWidget>("PageControlTab7")->setCurrentIndex(1);
  const qsizetype mensagens = j.b.dialogos.mensagens.size();
  j.clica("Button27");
  ASSERT_EQ(j.b.dialogos.mensagens.size(), mensagens + 1);
  EXPECT_TRUE(j.ultimaMensagem().contains("Não há consulta aberta nesta grade")) << j.ultimaMensagem().toStdString();
  j.clica("BitBtn17");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

// The result tab is reachable by hand: leaving the page from the choice, after the user went back
// to it by its tab, must not keep the earlier group's result for the next visit.
TEST(JanelaApuracaoEfd, TheGroupPageLeftFromItsChoiceKeepsNoEarlierResult) {
  Janela j;
  j.clica("Button26");
  QTableView* escolha = j.achar<QTableView>("DBGrid17");
  escolha->selectionModel()->select(escolha->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  j.clica("Button25");
  ASSERT_EQ(j.linhas("DBGrid16"), 1);
  j.achar<QTabWidget>("PageControlTab7")->setCurrentIndex(0);
  j.clica("BitBtn17");
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);

  j.clica("Button26");
  j.achar<QTabWidget>("PageControlTab7")->setCurrentIndex(1);
  EXPECT_LE(j.linhas("DBGrid16"), 0);
  j.clica("Button27");
  EXPECT_TRUE(j.ultimaMensagem().contains("Não há consulta aberta nesta grade")) << j.ultimaMensagem().toStdString();
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

TEST(JanelaApuracaoEfd, MonthlyTotalsOfNotesItemsAndCfopsShowWhatTheFilesGive) {
  Janela j;
  FigurasEfd todas = j.figJaneiro;
  todas.mais(j.figFevereiro);

  // Notes of model 55 by month, and the notes of one month.
  j.clica("Button30");
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_1");
  ASSERT_EQ(j.linhas("DBGrid29"), todas.notas55.size());
  FigurasEfd::Soma geral;
  for (const FigurasEfd::Soma& s : todas.notas55) geral.mais(s);
  EXPECT_EQ(j.texto("Label68"), "QTE: " + QString::number(geral.qte));
  EXPECT_EQ(j.texto("Label69"), "TOT_DOC: " + Exato(geral.valores[0]).Formatado());
  EXPECT_EQ(j.texto("Label83"), "TOT_PIS_ST: " + Exato(geral.valores[14]).Formatado());
  const int linhaFev = j.celula("DBGrid29", 0, "MES") == "02" ? 0 : 1;
  j.duploClique("DBGrid29", linhaFev);
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_2");
  const FigurasEfd::Soma& mesFev = todas.notas55[{"2023", "02"}];
  EXPECT_EQ(j.linhas("DBGrid30"), mesFev.qte);
  EXPECT_EQ(j.texto("Label84"), "QTE          : " + QString::number(mesFev.qte));
  EXPECT_EQ(j.texto("Label85"), "VL_DOC       : " + Exato(mesFev.valores[0]).Formatado());
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet9/TabSheet9_1");
  j.confereExportacao("Button33", "SPED_ICMS_AgrupNotas.csv", EFD_ICMS_CsTotaisNotas(j.b.dm, QString()));
  j.clica("Button31");
  EXPECT_EQ(j.ultimaMensagem(), "rotina em implementação");
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");

  // The monthly totals: first of the notes, then of the items' sides with the totals grid.
  j.clica("Button34");
  EXPECT_EQ(j.pagina(), "TabSheet10/TabSheet10_1");
  EXPECT_EQ(j.linhas("DBGrid31"), todas.notas55.size());
  j.clica("Button36");
  ASSERT_EQ(j.linhas("DBGrid31"), todas.itens.size());
  FigurasEfd::Soma ent, sai;
  for (auto it = todas.itens.cbegin(); it != todas.itens.cend(); ++it)
    (std::get<2>(it.key()) == "ENT" ? ent : sai).mais(it.value());
  QTableWidget* totais = j.achar<QTableWidget>("StringGrid4");
  ASSERT_EQ(totais->rowCount(), 4);
  EXPECT_EQ(totais->columnCount(), 16);
  EXPECT_EQ(j.celulaTexto("StringGrid4", 0, 1), "TOT_VL_ITEM_ENT");
  EXPECT_EQ(j.celulaTexto("StringGrid4", 1, 0), "ENTRADAS");
  EXPECT_EQ(j.celulaTexto("StringGrid4", 1, 1), Exato(ent.valores[0]).Formatado());
  EXPECT_EQ(j.celulaTexto("StringGrid4", 2, 2), Exato(sai.valores.value(0)).Formatado());
  EXPECT_EQ(j.celulaTexto("StringGrid4", 3, 0), "DIFERENÇA");
  EXPECT_EQ(j.celulaTexto("StringGrid4", 3, 5), Exato(ent.valores[3] - sai.valores[3]).Formatado());
  j.confereExportacao("Button37", "SPED_ICMS_TotaisMensais_2.csv", EFD_ICMS_TotaisMensais_2(j.b.dm, QString()));
  j.clica("Button38");
  EXPECT_EQ(j.ultimaMensagem(), "rotina em implementação");
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");

  // Totals by CFOP: each side in rows of its own, the same on a second run.
  for (int vez = 0; vez < 2; ++vez) {
    j.clica("Button35");
    EXPECT_EQ(j.pagina(), "TabSheet11/TabSheet11_1");
    ASSERT_EQ(j.linhas("DBGrid33"), todas.cfop.size());
    qint64 entradas = 0, saidas = 0;
    int cfopsEntrada = 0, cfopsSaida = 0;
    for (auto it = todas.cfop.cbegin(); it != todas.cfop.cend(); ++it) {
      const bool entrada = QStringLiteral("123").contains(it.key().left(1));
      (entrada ? entradas : saidas) += it.value().valores[0];
      ++(entrada ? cfopsEntrada : cfopsSaida);
    }
    EXPECT_EQ(j.texto("Label101"), Exato(entradas).Formatado());
    EXPECT_EQ(j.texto("Label102"), Exato(saidas).Formatado());
    const int porCfop = j.linhas("DBGrid33") ? j.achar<QTableView>("DBGrid33")->model()->columnCount() - 1 : 0;
    EXPECT_EQ(j.achar<QTableWidget>("StringGrid2")->rowCount(), cfopsEntrada * porCfop);
    EXPECT_EQ(j.achar<QTableWidget>("StringGrid3")->rowCount(), cfopsSaida * porCfop);
    EXPECT_EQ(j.celulaTexto("StringGrid2", 0, 0), "1102");
    EXPECT_EQ(j.celulaTexto("StringGrid2", 1, 1), "TOT_VL_ITEM");
    EXPECT_EQ(j.celulaTexto("StringGrid2", 1, 2), Exato(todas.cfop["1102"].valores[0]).Formatado());
    EXPECT_EQ(j.celulaTexto("StringGrid3", 0, 0), "5102");
  }
  QTest::keyClick(j.w, Qt::Key_Escape);
  EXPECT_EQ(j.pagina(), "TabSheet1");
  EXPECT_EQ(j.consultasEmUso(), 0);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join("\n").toStdString();
}

}  // namespace
