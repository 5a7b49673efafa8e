// The windows and the data module's pool of 30 queries, which every grid of every module borrows
// from: a window left gives back what its grids hold, so that the pages of another module find
// the queries they need; when the pool has none free, the page says which windows hold them.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/tfrinisped2.h"
#include "core/dmdbmovra.h"
#include "dma/arquivo_dma.h"
#include "dma/importadma.h"
#include "dma/tfrdmabahia.h"
#include "dma/tfrdmabaregistros.h"
#include "efd_icms/arquivo_efd.h"
#include "efd_icms/importaefdicms.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "support/banco_teste.h"
#include "support/modal.h"
#include "ui/grade.h"
#include "ui/janelamodulo.h"

using testing_support::NaProximaJanelaModal;

namespace {

// The program's windows on a copy of the test database, opened by "Abre Banco de Dados", with a
// DMA file and an EFD ICMS/IPI file imported.
struct Programa {
  testing_support::BancoDeTeste b{false};
  Programa() {
    CriaJanelas();
    FrIniSped2->show();
    FrIniSped2->findChild<QPushButton*>("Button1")->click();
    ImportadorDma dma(*dmdbMovra);
    dma.Importa(b.dir.write("DMA_A.txt", dma_teste::ArquivoDma(dma_teste::RegistrosArquivoA())));
    ImportadorEfdIcms efd(*dmdbMovra);
    efd.Importa(b.dir.write("efd.txt", arquivoEfd()), false);
  }
  ~Programa() { DestroiJanelas(); }
  static int emUso() {
    int n = 0;
    for (fb::Query* q : dmdbMovra->qr) n += q->active();
    return n;
  }
  static void clica(QWidget* janela, const char* botao) {
    auto* b = janela->findChild<QPushButton*>(botao);
    ASSERT_NE(b, nullptr) << botao;
    b->click();
  }
  static void duploClique(QWidget* janela, const char* grade) {
    auto* g = janela->findChild<QTableView*>(grade);
    ASSERT_TRUE(g && g->model() && g->model()->rowCount() > 0) << grade;
    g->setCurrentIndex(g->model()->index(0, 0));
    emit g->doubleClicked(g->currentIndex());
  }
  // Opens a module window from the main window and runs f in it; f leaves it.
  static void naJanela(const char* botao, std::function<void(QDialog*)> f) {
    NaProximaJanelaModal(std::move(f));
    clica(FrIniSped2, botao);
  }
};

// The registers of a DMA import seen and left by "Retornar", its window and the DMA window left:
// every query is free again, and the inventory page of the EFD ICMS/IPI fills all its grids.
TEST(ConsultasDasJanelas, AWindowLeftGivesBackItsQueriesAndAnotherModulesPageFindsThem) {
  Programa p;
  int comRegistros = -1, depoisDosRegistros = -1;
  Programa::naJanela("Button5", [&](QDialog* dma) {
    Programa::clica(dma, "Button5");  // "Consulta DMAs Importadas"
    testing_support::NaJanelaModal("FrDmaBaRegistros", [&](QDialog* registros) {
      comRegistros = Programa::emUso();
      Programa::clica(registros, "BitBtn1");
    });
    Programa::duploClique(dma, "DBGrid2");
    depoisDosRegistros = Programa::emUso();
    Programa::clica(dma, "BitBtn3");
    Programa::clica(dma, "BitBtn1");
  });
  EXPECT_EQ(comRegistros, 21);       // the twenty register grids and the imports list
  EXPECT_EQ(depoisDosRegistros, 1);  // the list, still shown under the window that was left
  EXPECT_EQ(Programa::emUso(), 0);

  int comInventario = -1;
  QList<int> linhas;
  Programa::naJanela("Button4", [&](QDialog* efd) {
    Programa::clica(efd, "Button17");  // " CONSULTAS POR IMPORTAÇÃO "
    Programa::duploClique(efd, "DBGrid10");
    Programa::clica(efd, "Button18");  // "INVENTÁRIOS (grupo H)"
    comInventario = Programa::emUso();
    for (const char* g : {"DBGrid11", "DBGrid12", "DBGrid13", "DBGrid35"}) {
      QAbstractItemModel* m = efd->findChild<QTableView*>(g)->model();
      linhas << (m ? m->rowCount() : -1);
    }
    // Left from the inventory page, without its ways back.
    efd->close();
  });
  EXPECT_TRUE(p.b.dialogos.excecoes.isEmpty()) << p.b.dialogos.excecoes.join("\n").toStdString();
  EXPECT_EQ(comInventario, 7);  // the imports list and the six grids of the page
  EXPECT_EQ(linhas, (QList<int>{1, 1, 1, 1}));
  EXPECT_EQ(Programa::emUso(), 0);
}

// Every grid of every window holding a query, as when each page was opened: the window left
// (its title bar, Esc, its way back) holds none.
TEST(ConsultasDasJanelas, EveryWindowLeftHoldsNoQuery) {
  Programa p;
  int janelas = 0;
  for (JanelaModulo* janela : FrIniSped2->findChildren<JanelaModulo*>()) {
    QList<QTableView*> grades;
    for (QTableView* g : janela->findChildren<QTableView*>())
      if (g->window() == janela && QByteArray(g->metaObject()->className()) == "QTableView") grades << g;
    if (grades.isEmpty()) continue;
    ++janelas;
    // As many at a time as the pool lends; each batch is left another way.
    for (qsizetype inicio = 0, vez = 0; inicio < grades.size(); inicio += TdmdbMovra::kTamanhoPool, ++vez) {
      janela->show();
      for (qsizetype i = inicio; i < std::min(grades.size(), inicio + TdmdbMovra::kTamanhoPool); ++i)
        LigaGrade(grades[i], dmdbMovra->AbreConsultaPadrao("", {"SELECT 1 FROM RDB$DATABASE"}));
      ASSERT_GT(Programa::emUso(), 0);
      if (vez % 2 == 0) {
        janela->close();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(janela, &esc);
      }
      EXPECT_FALSE(janela->isVisible()) << janela->objectName().toStdString();
      EXPECT_EQ(Programa::emUso(), 0) << janela->objectName().toStdString();
    }
  }
  EXPECT_GE(janelas, 7);  // the five modules, the DMA registers and the DMA layouts at least
  // The registers window left by its own way back.
  FrDmaBaRegistros->show();
  FrDmaBaRegistros->CodImporta = "1";
  FrDmaBaRegistros->AbreRegistros();
  EXPECT_EQ(Programa::emUso(), 20);
  Programa::clica(FrDmaBaRegistros, "BitBtn1");
  EXPECT_EQ(Programa::emUso(), 0);
}

// With every query lent, the page that finds none says which windows hold them and how many (the
// one that holds most first), and what the user can do; the pool's own name stays out of it.
TEST(ConsultasDasJanelas, APoolRunOutNamesTheWindowsThatHoldIt) {
  Programa p;
  // The registers of an import need twenty: with fewer free the window does not open, and the
  // tabs it filled before give theirs back.
  QList<DataSource*> avulsas;  // taken by no window
  while (Programa::emUso() < TdmdbMovra::kTamanhoPool - 10)
    avulsas << dmdbMovra->AbreConsultaPadrao("", {"SELECT 1 FROM RDB$DATABASE"});
  FrDmaBahia->Button5Click();
  Programa::duploClique(FrDmaBahia, "DBGrid2");
  ASSERT_EQ(p.b.dialogos.excecoes.size(), 1);
  EXPECT_TRUE(p.b.dialogos.excecoes[0].contains("\"DMA - BAHIA\" (1 consulta)")) << p.b.dialogos.excecoes[0].toStdString();
  EXPECT_FALSE(FrDmaBaRegistros->isVisible());
  EXPECT_EQ(Programa::emUso(), TdmdbMovra::kTamanhoPool - 9);
  for (DataSource* d : avulsas) dmdbMovra->FechaQueryGenerico(d);
  avulsas.clear();
  p.b.dialogos.excecoes.clear();

  // The registers shown, and queries taken elsewhere: the inventory page finds too few.
  FrDmaBaRegistros->CodImporta = "1";
  FrDmaBaRegistros->AbreRegistros();
  while (Programa::emUso() < TdmdbMovra::kTamanhoPool - 3)
    avulsas << dmdbMovra->AbreConsultaPadrao("", {"SELECT 1 FROM RDB$DATABASE"});
  FrSpedEfdIcmsIpi->findChild<QPushButton*>("Button17")->click();
  Programa::duploClique(FrSpedEfdIcmsIpi, "DBGrid10");
  FrSpedEfdIcmsIpi->findChild<QPushButton*>("Button18")->click();
  ASSERT_EQ(p.b.dialogos.excecoes.size(), 1);
  EXPECT_EQ(p.b.dialogos.excecoes[0],
            QString::fromUtf8("Não há consulta livre no banco de dados: as 30 estão em uso pelas janelas abertas:\n"
                              "  - \"Edita Registros da Importação Selecionada\" (20 consultas)\n"
                              "  - \"Sistema Movra - EFD - ICMS/IPI\" (3 consultas)\n"
                              "  - \"DMA - BAHIA\" (1 consulta)\n"
                              "Feche uma delas (botão \"Retornar\") e tente de novo."));
  // Nothing held by a window: the message still says what to do.
  for (JanelaModulo* j : {static_cast<JanelaModulo*>(FrDmaBahia), static_cast<JanelaModulo*>(FrDmaBaRegistros),
                          static_cast<JanelaModulo*>(FrSpedEfdIcmsIpi)})
    j->reject();
  while (Programa::emUso() < TdmdbMovra::kTamanhoPool)
    avulsas << dmdbMovra->AbreConsultaPadrao("", {"SELECT 1 FROM RDB$DATABASE"});
  EXPECT_EQ(dmdbMovra->MensagemSemConsultaLivre(),
            QString::fromUtf8("Não há consulta livre no banco de dados: as 30 estão em uso.\n"
                              "Feche as janelas que não usa mais (botão \"Retornar\") e tente de novo."));
  for (DataSource* d : avulsas) dmdbMovra->FechaQueryGenerico(d);
}

}  // namespace
