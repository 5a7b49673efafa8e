/*
 * Shows the DMA layout catalogue on two stacked pages of PageControl2: TabSheet2 lists the record
 * types (DmaLayoutTab) in DBGrid1, and TabSheet3 lists the fields of the type under DBGrid1's
 * cursor (DmaLayoutCpos, selected by its CODIGO) in DBGrid2. A double click on a type moves to its
 * fields, and BitBtn2 or Esc moves back. Each grid's query is closed before the grid is bound
 * again or left. Execute shows the types and returns the CODIGO that "&Retornar" picked.
 */
#include "dma/tfrcadastros.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "dma/catalogodma.h"
#include "ui/componentes.h"
#include "ui/exportacsvgrade.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

// Starts null: it must point to a window before the DMA menu's "Ver Layouts" calls Execute on it.
TFrCadastros* FrCadastros = nullptr;

TFrCadastros::TFrCadastros(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrCadastros"), QStringLiteral("CADASTROS DMA"), parent) {
  // Each page has its own "&Retornar" (BitBtn1, BitBtn2), so the module's shared one is hidden.
  BotaoRetornar->hide();
  TabSheet1 = CriaPagina(PageControl1, "TabSheet1");
  auto* l = new QVBoxLayout(TabSheet1);
  PageControl2 = Cria<QStackedWidget>(TabSheet1, "PageControl2");
  l->addWidget(PageControl2);

  TabSheet2 = CriaPagina(PageControl2, "TabSheet2");
  {
    auto* p = new QVBoxLayout(TabSheet2);
    BitBtn1 = CriaBotao(TabSheet2, "BitBtn1", QStringLiteral("&Retornar"));
    Button1 = CriaBotao(TabSheet2, "Button1", QStringLiteral("Desmonta"));
    Button2 = CriaBotao(TabSheet2, "Button2", QStringLiteral("Desmonta 2"));
    p->addLayout(TituloEBotoes(CriaTitulo(TabSheet2, "Label1", QStringLiteral("LAYOUT DMA - TABELAS")),
                               {BitBtn1, Button1, Button2}));
    DBGrid1 = CriaGrade(TabSheet2, "DBGrid1");
    p->addWidget(DBGrid1, 1);
  }
  TabSheet3 = CriaPagina(PageControl2, "TabSheet3");
  {
    auto* p = new QVBoxLayout(TabSheet3);
    BitBtn2 = CriaBotao(TabSheet3, "BitBtn2", QStringLiteral("&Retornar"));
    p->addLayout(
        TituloEBotoes(CriaTitulo(TabSheet3, "Label2", QStringLiteral("LAYOUT DMA - CAMPOS DA TABELAS")), {BitBtn2}));
    auto* grupo = new QGroupBox(QStringLiteral(" Dados da Tabela "), TabSheet3);
    auto* g = new QHBoxLayout(grupo);
    Label3 = CriaRotulo(grupo, "Label3");
    Label4 = CriaRotulo(grupo, "Label4");
    Label5 = CriaRotulo(grupo, "Label5");
    Button3 = CriaBotao(grupo, "Button3", QStringLiteral("Exporta CSV"));
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)})
      g->addWidget(w);
    g->addStretch();
    g->addWidget(Button3);
    p->addWidget(grupo);
    DBGrid2 = CriaGrade(TabSheet3, "DBGrid2");
    p->addWidget(DBGrid2, 1);
  }

  LigaBotoesNaFronteira<TFrCadastros>(this, {{BitBtn1, &TFrCadastros::BitBtn1Click},
                                             {Button1, &TFrCadastros::Button1Click},
                                             {Button2, &TFrCadastros::Button2Click},
                                             {BitBtn2, &TFrCadastros::BitBtn2Click},
                                             {Button3, &TFrCadastros::Button3Click}});
  LigaNaFronteira(DBGrid1, &QTableView::doubleClicked, this, &TFrCadastros::DBGrid1DblClick);
}

int TFrCadastros::Execute() {
  ExibeLayoutTabelas(QString());
  // Reset on every run, so a window closed by Esc or the close box returns 0 and not the choice of
  // an earlier run.
  escolhido_ = 0;
  // Leaving the window gives the grids' queries back: the choice is read before.
  return JanelaModulo::Execute() == QDialog::Accepted ? escolhido_ : 0;
}

void TFrCadastros::ExibeLayoutTabelas(const QString& ordem) {
  // The previous query is closed before the grid gets the new one.
  FechaQueryGenerico(DBGrid1);
  LigaGrade(DBGrid1, DmaLayoutTab(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid1, 300);
  MarcaPrimeiraLinha(DBGrid1);
  PageControl1->setCurrentWidget(TabSheet1);
  PageControl2->setCurrentWidget(TabSheet2);
}

void TFrCadastros::ExibeLayoutCampos(const QString& ordem) {
  const QString codigo = TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO"));
  // An empty list of types has no fields to show.
  if (codigo.isEmpty()) return;
  FechaQueryGenerico(DBGrid2);
  LigaGrade(DBGrid2, DmaLayoutCpos(*dmdbMovra, codigo, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid2, 300);
  PageControl2->setCurrentWidget(TabSheet3);
}

void TFrCadastros::DBGrid1DblClick() {
  ExibeLayoutCampos(QString());
  // ExibeLayoutCampos returns without switching pages when DBGrid1 has no row, so the labels are
  // filled only when the fields are really shown.
  if (PageControl2->currentWidget() != TabSheet3) return;
  Label3->setText(TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO")));
  Label4->setText(TextoDaLinhaAtual(DBGrid1, QStringLiteral("TIPOREG")));
  Label5->setText(TextoDaLinhaAtual(DBGrid1, QStringLiteral("DESCRICAO")));
}

void TFrCadastros::BitBtn1Click() {
  // An empty catalogue gives an empty CODIGO, and toInt of it gives 0.
  escolhido_ = TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO")).toInt();
  accept();
}

void TFrCadastros::Button1Click() {
  const QString codigo = TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO"));
  if (!codigo.isEmpty()) ExibeDmaReg(ObtemDmaReg(*dmdbMovra, codigo));
}

void TFrCadastros::Button2Click() {
  const QString codigo = TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO"));
  if (codigo.isEmpty()) return;
  // This query is bound to no grid, so it is closed through dmdbMovra once its rows are read.
  DataSource* ds = DmaLayoutCpos(*dmdbMovra, codigo, QString());
  fb::Query& q = *ds->dataSet();
  // Cleared first, so a second press does not add the same rows to the first ones.
  Lista.clear();
  for (q.first(); !q.eof(); q.next())
    Lista << q.fieldText(QStringLiteral("POS_INICIAL")) + QStringLiteral(" - ") + q.fieldText(QStringLiteral("TAMANHO"));
  dmdbMovra->FechaQueryGenerico(ds);
  dialogos().mostraMensagem(Lista.join(QLatin1Char('\n')));
}

void TFrCadastros::BitBtn2Click() {
  // The fields' query is closed on the way back, so each double click binds a fresh one.
  FechaQueryGenerico(DBGrid2);
  PageControl2->setCurrentWidget(TabSheet2);
  DBGrid1->setFocus();
}

void TFrCadastros::Button3Click() {
  // The file is named by the type in Label4: type 08 gives "CAMPOSTAB08.csv".
  ExportaCsvDaGrade(DBGrid2, QStringLiteral("CAMPOSTAB") + Label4->text() + QStringLiteral(".csv"));
}

void TFrCadastros::keyPressEvent(QKeyEvent* e) {
  // Esc on the fields goes back to the types; on the types it closes the window (result 0).
  if (e->key() == Qt::Key_Escape && PageControl2->currentWidget() == TabSheet3) {
    // Clicking BitBtn2 makes Esc take the same way back as the button.
    BitBtn2->click();
    return;
  }
  JanelaModulo::keyPressEvent(e);
}
