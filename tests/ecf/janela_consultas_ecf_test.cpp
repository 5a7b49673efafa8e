// The consultations page of the ECF window as a user walks it, with two imports in the database:
// the import chosen in the list is the one every consultation shows, the period list filters,
// each letter shows the register it names with that register's periods, a title click keeps what
// is on screen, "&Retornar" gives the grid's query back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>

#include "ecf/arquivo_consultas.h"
#include "ecf/importaecf.h"
#include "ecf/tfrspedecf.h"
#include "support/janela_teste.h"

namespace {

struct Consultas : JanelaDeTeste<TFrSpedEcf> {
  QString primeira, segunda;
  Consultas() { std::tie(primeira, segunda) = ImportaDuasVezes(b.dm, b.dir); }
  QString subPagina() { return achar<QStackedWidget>("PageControlTab7")->currentWidget()->objectName(); }
  QStringList coluna(const char* grade, const char* campo) {
    QStringList r;
    for (int i = 0; i < linhas(grade); ++i) r << celula(grade, i, campo);
    return r;
  }
  int colunaDe(const char* grade, const char* campo) {
    auto* m = achar<QTableView>(grade)->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String(campo)) return c;
    return -1;
  }
  void clicaTitulo(const char* grade, const char* campo) {
    emit achar<QTableView>(grade)->horizontalHeader()->sectionClicked(colunaDe(grade, campo));
  }
  void escolhe(const char* combo, int indice) {
    auto* c = achar<QComboBox>(combo);
    c->setCurrentIndex(indice);
    emit c->activated(indice);
  }
  void esc() {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

TEST(JanelaConsultasEcf, EachConsultationShowsTheImportChosenInTheList) {
  Consultas j;
  // The import is chosen in the list of imported files.
  j.clica("Button32");
  j.duploClique("DBGrid8", 0);
  ASSERT_EQ(j.w->CodImporta, j.primeira);
  j.clica("BitBtn21");
  j.clica("BitBtn20");
  j.clica("BitBtn23");
  const int emUso = j.consultasEmUso();

  j.clica("Button46");  // "Consultas Elaboradas"
  EXPECT_EQ(j.w->PageControl1->currentWidget()->objectName(), "TabSheet7");
  EXPECT_EQ(j.subPagina(), "TabSheet7_1");

  j.clica("Button47");  // "Compara C155 E155 K155"
  EXPECT_EQ(j.subPagina(), "TabSheet7_2");
  EXPECT_EQ(j.coluna("DBGrid11", "COD_CTA"),
            QStringList({"2", "2", "11", "11", "11", "11", "1.01", "3000000000"}));
  for (const QString& cta : j.coluna("DBGrid11", "CTA")) EXPECT_TRUE(cta.endsWith(" UM")) << cta.toStdString();
  EXPECT_EQ(j.consultasEmUso(), emUso + 1);
  j.clica("BitBtn25");
  EXPECT_EQ(j.subPagina(), "TabSheet7_1");
  EXPECT_EQ(j.consultasEmUso(), emUso);

  // The plan: a title click sorts and keeps the cursor's row number and column.
  j.clica("Button48");
  EXPECT_EQ(j.subPagina(), "TabSheet7_3");
  EXPECT_EQ(j.coluna("DBGrid12", "CTA"), QStringList({"ATIVO UM", "CAIXA UM", "CAIXA UM", "BANCOS UM", "ESTOQUES UM"}));
  auto* plano = j.achar<QTableView>("DBGrid12");
  plano->setCurrentIndex(plano->model()->index(3, 4));
  j.clicaTitulo("DBGrid12", "CTA");
  EXPECT_EQ(j.coluna("DBGrid12", "CTA"), QStringList({"ATIVO UM", "BANCOS UM", "CAIXA UM", "CAIXA UM", "ESTOQUES UM"}));
  EXPECT_EQ(plano->currentIndex().row(), 3);
  EXPECT_EQ(plano->currentIndex().column(), 4);
  j.clica("BitBtn26");

  // K155: every period, then one; a title click keeps the period.
  j.clica("Button49");
  EXPECT_EQ(j.subPagina(), "TabSheet7_4");
  auto* periodos = j.achar<QComboBox>("ComboBox1");
  ASSERT_EQ(periodos->count(), 3);
  EXPECT_EQ(periodos->itemText(0), "Todos os Períodos");
  EXPECT_TRUE(periodos->itemText(2).endsWith("|  01042022 | 30062022")) << periodos->itemText(2).toStdString();
  EXPECT_EQ(periodos->currentIndex(), -1);
  EXPECT_TRUE(j.achar<QToolButton>("SpeedButton5")->isChecked());
  EXPECT_EQ(j.coluna("DBGrid13", "CTA_ANALITICA"), QStringList({"BANCOS UM", "CAIXA UM", "CAIXA UM"}));
  j.escolhe("ComboBox1", 1);
  EXPECT_EQ(j.coluna("DBGrid13", "COD_CTA"), QStringList({"2", "11"}));
  j.clicaTitulo("DBGrid13", "CTA_ANALITICA");
  EXPECT_EQ(j.coluna("DBGrid13", "COD_CTA"), QStringList({"2", "11"}));

  // Each letter shows the register it names, with its own periods; a title click and a period
  // choice keep it on screen.
  struct Letra {
    const char* botao;
    const char* registro;
    int periodos;
    QStringList contas;
    int noPrimeiroPeriodo;
  };
  const Letra letras[] = {{"SpeedButton3", "C155", 2, {"11", "2", "1.01", "3000000000"}, 4},
                          {"SpeedButton4", "E155", 2, {"11"}, 1},
                          {"SpeedButton5", "K155", 3, {"2", "11", "11"}, 2}};
  for (const Letra& l : letras) {
    SCOPED_TRACE(l.registro);
    j.achar<QToolButton>(l.botao)->click();
    EXPECT_TRUE(j.achar<QToolButton>(l.botao)->isChecked());
    EXPECT_EQ(j.texto("Label73"), QStringLiteral("CONSULTA AOS REGISTROS ") + l.registro);
    EXPECT_EQ(periodos->count(), l.periodos);
    EXPECT_EQ(j.coluna("DBGrid13", "COD_CTA"), l.contas);
    for (const QString& r : j.coluna("DBGrid13", "REG")) EXPECT_EQ(r, l.registro);
    j.clicaTitulo("DBGrid13", "COD_CTA");
    for (const QString& r : j.coluna("DBGrid13", "REG")) EXPECT_EQ(r, l.registro);
    QStringList ordenadas = l.contas;
    ordenadas.sort();
    EXPECT_EQ(j.coluna("DBGrid13", "COD_CTA"), ordenadas);
    j.escolhe("ComboBox1", 1);
    for (const QString& r : j.coluna("DBGrid13", "REG")) EXPECT_EQ(r, l.registro);
    EXPECT_EQ(j.linhas("DBGrid13"), l.noPrimeiroPeriodo);
  }
  j.clica("BitBtn27");

  // K355: the second import now, by period and then the chart; a title click re-sorts.
  j.w->CodImporta = j.segunda;
  j.clica("Button50");
  EXPECT_EQ(j.subPagina(), "TabSheet7_5");
  EXPECT_EQ(j.achar<QComboBox>("ComboBox2")->count(), 3);
  EXPECT_EQ(j.coluna("DBGrid14", "CTA_ANALITICA"), QStringList({"CAIXA DOIS", "CAIXA DOIS", "BANCOS DOIS"}));
  j.clicaTitulo("DBGrid14", "COD_CTA");
  EXPECT_EQ(j.coluna("DBGrid14", "COD_CTA"), QStringList({"11", "11", "2"}));
  j.clicaTitulo("DBGrid14", "CTA_ANALITICA");
  EXPECT_EQ(j.coluna("DBGrid14", "COD_CTA"), QStringList({"2", "11", "11"}));
  j.escolhe("ComboBox2", 2);
  EXPECT_EQ(j.coluna("DBGrid14", "COD_CTA"), QStringList({"11", "2"}));

  // Esc: the result page gives its query back, then the menu leads to the window's first page.
  j.esc();
  EXPECT_EQ(j.subPagina(), "TabSheet7_1");
  EXPECT_EQ(j.consultasEmUso(), emUso);
  j.esc();
  EXPECT_EQ(j.w->PageControl1->currentWidget()->objectName(), "TabSheet1");
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty()) << j.b.dialogos.excecoes.join('\n').toStdString();
}

TEST(JanelaConsultasEcf, WithoutAnImportChosenTheUserIsToldWhatToDo) {
  Consultas j;
  j.w->CodImporta.clear();
  j.clica("Button46");
  for (const char* b : {"Button47", "Button48", "Button49", "Button50"}) {
    j.clica(b);
    EXPECT_EQ(j.subPagina(), "TabSheet7_1") << b;
    ASSERT_FALSE(j.b.dialogos.excecoes.isEmpty()) << b;
    EXPECT_TRUE(j.b.dialogos.excecoes.last().contains("nenhuma importação escolhida")) << b;
  }
  EXPECT_EQ(j.b.dialogos.excecoes.size(), 4);
  EXPECT_EQ(j.consultasEmUso(), 0);
}

// With every other query of the pool lent, a grid that holds one runs again (it gives its own
// back first); a consultation whose grid holds none is refused, its list and grid untouched.
TEST(JanelaConsultasEcf, AFullPoolRefusesOnlyTheGridsWithoutAQuery) {
  Consultas j;
  j.w->CodImporta = j.primeira;
  j.clica("Button46");
  j.clica("Button47");
  QList<DataSource*> emprestadas;
  while (j.b.dm.PegaQueryGenericoVazio())
    emprestadas << j.b.dm.AbreConsultaPadrao("teste: ", {"SELECT 1 FROM RDB$DATABASE"});
  j.clica("Button47");
  EXPECT_EQ(j.linhas("DBGrid11"), 8);
  EXPECT_TRUE(j.b.dialogos.excecoes.isEmpty());
  j.clica("BitBtn25");  // the comparison's query comes back: the period list and K155 take it
  j.clica("Button49");
  ASSERT_EQ(j.b.dialogos.excecoes.size(), 0);
  EXPECT_EQ(j.linhas("DBGrid13"), 3);
  j.clica("BitBtn27");
  emprestadas << j.b.dm.AbreConsultaPadrao("teste: ", {"SELECT 1 FROM RDB$DATABASE"});
  j.clica("Button50");
  ASSERT_EQ(j.b.dialogos.excecoes.size(), 1);
  EXPECT_TRUE(j.b.dialogos.excecoes[0].startsWith(QString::fromUtf8("Não há consulta livre no banco de dados")))
      << j.b.dialogos.excecoes[0].toStdString();
  EXPECT_EQ(j.achar<QComboBox>("ComboBox2")->count(), 0);
  EXPECT_EQ(j.subPagina(), "TabSheet7_1");
  for (DataSource* d : emprestadas) j.b.dm.FechaQueryGenerico(d);
}

}  // namespace
