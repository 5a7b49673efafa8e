// The grid binding: lazy fetching, release back to the pool, column caps and row filters.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "core/gravadorlinhas.h"
#include "support/banco_teste.h"
#include "ui/grade.h"
#include "ui/modelodataset.h"

using testing_support::BancoDeTeste;

namespace {

TEST(Grade, ShowsAPooledQueryLazilyAndGivesItBack) {
  BancoDeTeste b;
  {
    GravadorLinhas g(b.dm);
    int t = g.Tabela("SQLUSER_01_CAD", {"TITULO", "CODGRUPO"});
    for (int i = 0; i < 2500; ++i) g.Insere(t, {QString("linha %1").arg(i), i});
    g.Confirma();
  }
  dmdbMovra = &b.dm;
  QTableView grade;
  grade.resize(400, 300);
  LigaGrade(&grade, b.dm.ExibeTabela("", "SQLUSER_01_CAD", ""));
  ASSERT_NE(DataSourceDaGrade(&grade), nullptr);
  auto* m = grade.model();
  EXPECT_EQ(m->columnCount(), 4);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "TITULO");
  EXPECT_EQ(m->rowCount(), 1000);  // the first chunk only
  EXPECT_EQ(m->index(0, 1).data().toString(), "linha 0");
  while (m->canFetchMore({})) m->fetchMore({});
  EXPECT_EQ(m->rowCount(), 2500);

  grade.selectionModel()->select(m->index(12, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grade.selectionModel()->select(m->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grade.selectionModel()->select(m->index(7, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(MontaFiltroLinhasGrid(&grade, "CODIGO"), "4, 8, 13");

  grade.setColumnWidth(0, 120);
  grade.setColumnWidth(1, 500);
  LimitaTamanhoColunaDBGrid(&grade, 300);
  EXPECT_EQ(grade.columnWidth(0), 120);
  EXPECT_EQ(grade.columnWidth(1), 300);

  FechaQueryGenerico(&grade);
  EXPECT_EQ(DataSourceDaGrade(&grade), nullptr);
  EXPECT_EQ(b.dm.PegaQueryGenericoVazio(), b.dm.ds[0]);
  FechaQueryGenerico(&grade);  // nothing bound: nothing happens
  dmdbMovra = nullptr;
}

TEST(Grade, ModelEmptiesWhenItsQueryIsClosedElsewhere) {
  BancoDeTeste b;
  DataSource* ds = b.dm.AbreConsultaTab("SQLUSER_01_CAD", "");
  ModeloDataSet m(ds->dataSet());
  EXPECT_EQ(m.columnCount(), 4);
  b.dm.FechaBancoDeDados();
  EXPECT_EQ(m.columnCount(), 0);
  EXPECT_EQ(m.rowCount(), 0);
}

// A grid shows only the result it was given: after the database is closed and opened again, the
// pooled query it used serves another table, and the old grid neither shows it nor closes it.
TEST(Grade, AGridNeverShowsALaterUseOfItsPooledQuery) {
  BancoDeTeste b;
  dmdbMovra = &b.dm;
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (1, 'versao')");
  QTableView versoes, importados;
  LigaGrade(&versoes, b.dm.AbreConsultaTab("SQLUSER_01_CAD", ""));
  ASSERT_EQ(versoes.model()->rowCount(), 1);
  b.dm.FechaBancoDeDados();
  EXPECT_EQ(versoes.model()->rowCount(), 0);
  EXPECT_EQ(DataSourceDaGrade(&versoes), nullptr);
  ASSERT_TRUE(b.abre());
  DataSource* outra = b.dm.AbreConsultaTab("ECD_CADIMPORTA", "");
  ASSERT_EQ(outra, b.dm.ds[0]);  // the same pooled query, lent again
  LigaGrade(&importados, outra);
  EXPECT_EQ(versoes.model()->rowCount(), 0);
  EXPECT_EQ(versoes.model()->columnCount(), 0);
  EXPECT_EQ(TextoDaLinhaAtual(&versoes, "CODIGO"), "");
  FechaQueryGenerico(&versoes);  // not its query any more: left open for the other grid
  EXPECT_TRUE(outra->dataSet()->active());
  EXPECT_EQ(DataSourceDaGrade(&importados), outra);
  dmdbMovra = nullptr;
}

}  // namespace
