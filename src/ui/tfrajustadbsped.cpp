/*
 * Builds a maintenance dialog whose first page pairs a table list, loaded on demand, with buttons
 * that empty or drop the tables of three modules, and a progress bar outside the scrolling page.
 * Table lists come from TabelasComColuna by prefix and import-code column;
 * tabelasComCodigoImportacao then finds the module's other tables with that column, which are
 * emptied but never dropped. Each destructive button asks PerguntaSimNao first, opens an
 * OperacaoBanco, runs its commands while a TrabalhoLongo lives, and reaches Confirma only when
 * every step returned; a step that throws leaves Confirma uncalled.
 */
#include "ui/tfrajustadbsped.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "core/definicoestabelas.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/tela.h"
#include "ui/trabalholongo.h"

// Global instance pointer; it starts null and nothing here sets it.
TFrAjustaDbSped* FrAjustaDbSped = nullptr;

namespace {

}  // namespace

// The lists come from the table definitions: a module's catalogue and header tables by name, and
// the tables of the module that carry its import code. Two tables that carry it stay out of the
// lists, as they always have: the EFD Contribuições texts (emptied with the rest, never dropped)
// and the DMA type-12 rows (emptied only when the DMA tables are dropped).
QStringList TFrAjustaDbSped::TabelasEfdIcms() {
  // The fixed module tables first, then every EFD_ICMS_ table carrying CODIMPORTA, in the order
  // TabelasComColuna gives.
  QStringList l = {NomeTabEfdIcms::versao, NomeTabEfdIcms::layBlocos, NomeTabEfdIcms::layTabs, NomeTabEfdIcms::layCpos,
                   NomeTabEfdIcms::cadImporta};
  return l << TabelasComColuna(QStringLiteral("EFD_ICMS_"), QStringLiteral("CODIMPORTA"));
}

QStringList TFrAjustaDbSped::TabelasEfdContrib() {
  QStringList l = {NomeTabEfdContrib::cadImporta};
  l << TabelasComColuna(QStringLiteral("EFD_CTRIB_"), QStringLiteral("COD_IMP_EFD"));
  // removeAll takes out every copy, so Button7 never drops this table; when it carries COD_IMP_EFD
  // it returns among the extras of Button6 and Button7, where it is only emptied.
  l.removeAll(QStringLiteral("EFD_CTRIB_0132_TEXTO"));
  return l;
}

QStringList TFrAjustaDbSped::TabelasDmaExcluir() {
  QStringList l = TabelasComColuna(QStringLiteral("DMA_REG"), QStringLiteral("COD_DMAIMP"));
  // Left out so Button5 does not drop it; as a DMA_ table with COD_DMAIMP it is emptied among
  // Button5's extras instead.
  l.removeAll(QStringLiteral("DMA_REG12"));
  return l << QStringLiteral("DMA_111_IMPORTA");
}

QStringList TFrAjustaDbSped::TabelasDmaApagar() {
  // The drop list plus the DMA_1 tables with COD_DMAIMP; DMA_REG12 passes neither test (it was
  // removed from the first, and does not start with DMA_1), so Button4 keeps its rows.
  return TabelasDmaExcluir() << TabelasComColuna(QStringLiteral("DMA_1"), QStringLiteral("COD_DMAIMP"));
}

TFrAjustaDbSped::TFrAjustaDbSped(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrAjustaDbSped"));
  setWindowTitle(QStringLiteral("FrAjustaDbSped"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The page control scrolls on a small screen so its buttons stay reachable; the progress bar,
  // added to the dialog's layout directly, stays in view outside it.
  layout->addWidget(ConteudoRolavel(PageControl1));
  auto* TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addWidget(TabSheet1);
  PageControl1->addWidget(TabSheet2);

  auto* pagina = new QHBoxLayout(TabSheet1);
  auto* Panel1 = new QWidget(TabSheet1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* esquerda = new QVBoxLayout(Panel1);
  auto* Label1 = new QLabel(QStringLiteral("Exclui tabelas marcadas"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Button2 = CriaBotao(Panel1, "Button2", QStringLiteral("Carregar"));
  Button3 = CriaBotao(Panel1, "Button3", QStringLiteral("Excluir"));
  CheckBox1 = new QCheckBox(QStringLiteral("Inclui Tabs Sistema"), Panel1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  ListBox1 = new QListWidget(Panel1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  esquerda->addWidget(Label1);
  auto* linha = new QHBoxLayout;
  linha->addWidget(Button2);
  linha->addWidget(Button3);
  esquerda->addLayout(linha);
  esquerda->addWidget(CheckBox1);
  esquerda->addWidget(ListBox1, 1);
  pagina->addWidget(Panel1);

  auto* direita = new QGridLayout;
  Button1 = CriaBotao(TabSheet1, "Button1", QStringLiteral("Apaga Dados Tabelas EFD - ICMS"));
  Button6 = CriaBotao(TabSheet1, "Button6", QStringLiteral("Apaga Dados Tabelas EFD - CONTRIB"));
  Button7 = CriaBotao(TabSheet1, "Button7", QStringLiteral("ELIMINA Tabelas EFD - CONTRIB"));
  Button4 = CriaBotao(TabSheet1, "Button4", QStringLiteral("Apaga dados das DMAs Importadas"));
  Button5 = CriaBotao(TabSheet1, "Button5", QStringLiteral("EXCLUI TABELAS das DMAs Importadas"));
  direita->addWidget(Button1, 0, 0);
  direita->addWidget(Button6, 1, 0);
  direita->addWidget(Button7, 1, 1);
  direita->addWidget(Button4, 2, 0);
  direita->addWidget(Button5, 3, 0);
  // The stretch on the empty row 4 keeps the button rows at the top.
  direita->setRowStretch(4, 1);
  pagina->addLayout(direita, 1);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);

  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrAjustaDbSped::Button1Click);
  LigaNaFronteira(Button2, &QPushButton::clicked, this, &TFrAjustaDbSped::Button2Click);
  LigaNaFronteira(Button3, &QPushButton::clicked, this, &TFrAjustaDbSped::Button3Click);
  LigaNaFronteira(Button4, &QPushButton::clicked, this, &TFrAjustaDbSped::Button4Click);
  LigaNaFronteira(Button5, &QPushButton::clicked, this, &TFrAjustaDbSped::Button5Click);
  LigaNaFronteira(Button6, &QPushButton::clicked, this, &TFrAjustaDbSped::Button6Click);
  LigaNaFronteira(Button7, &QPushButton::clicked, this, &TFrAjustaDbSped::Button7Click);
  PageControl1->setCurrentIndex(0);
  // The size is set before CabeNaTela, which cuts it down to the screen's free area less the
  // frame.
  resize(1000, 600);
  CabeNaTela(this);
}

int TFrAjustaDbSped::Execute() {
  setWindowTitle(QStringLiteral("AJUSTA DB SPED"));
  PageControl1->setCurrentIndex(0);
  // Maximized on each Execute; CabeNaTela leaves a maximized window to the desktop, and the scroll
  // area lets the page shrink with it.
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

void TFrAjustaDbSped::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFrAjustaDbSped::ApagaDadosTabela(const QString& tabela) {
  dmdbMovra->EnviaComandoDb(QStringLiteral("DELETE FROM ") + tabela);
  // The generator NomeGenerator names for the table goes back to 0 once its rows are gone; the bar
  // moves one step per table, against the maximum apagaComProgresso sets.
  dmdbMovra->EnviaComandoDb(QStringLiteral("SET GENERATOR ") + NomeGenerator(tabela) + QStringLiteral(" to 0"));
  ProgressBar1->setValue(ProgressBar1->value() + 1);
}

QStringList TFrAjustaDbSped::tabelasComCodigoImportacao(const QStringList& prefixos, const QString& colunaImport,
                                                        const QStringList& lista) {
  QSet<QString> naLista;
  // Names in lista are trimmed before the check, while names from TabelasComColuna are compared as
  // they come; an empty lista lets every matching table through.
  for (const QString& t : lista) naLista.insert(t.trimmed());
  QStringList r;
  for (const QString& p : prefixos)
    for (const QString& t : TabelasComColuna(p, colunaImport))
      if (!naLista.contains(t)) r << t;
  return r;
}

void TFrAjustaDbSped::apagaComProgresso(const QStringList& tabelas) {
  ProgressBar1->setValue(0);
  // Maximum equals the table count, so one step per table ends the bar full: 40 tables, 40 steps.
  ProgressBar1->setMaximum(int(tabelas.size()));
  TrabalhoLongo trabalho(this);
  for (const QString& t : tabelas) {
    ApagaDadosTabela(t);
    trabalho.Anda();
  }
}

void TFrAjustaDbSped::Button1Click() {
  if (!PerguntaSimNao(QStringLiteral("apagar todas as tabelas e seus dados relativas às ECFs ICMS/IPI"))) return;
  if (!PerguntaSimNao(QStringLiteral("todos os dados serão perdidos ECFs ICMS/IPI. É isso mesmo"))) return;
  OperacaoBanco operacao(*dmdbMovra);
  const QStringList lista = TabelasEfdIcms();
  // TabelasEfdIcms already holds the EFD_ICMS_ tables with CODIMPORTA, so what this adds are names
  // not yet in lista, such as the EFD_I0_ tables with that column.
  const QStringList extras =
      tabelasComCodigoImportacao({QStringLiteral("EFD_ICMS_"), QStringLiteral("EFD_I0_")}, QStringLiteral("CODIMPORTA"), lista);
  apagaComProgresso(lista + extras);
  operacao.Confirma();
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: operação concluída"));
}

void TFrAjustaDbSped::Button6Click() {
  if (!PerguntaSimNao(QStringLiteral("apagar todas as tabelas e seus dados relativas às EFD - CONTRIBUIÇÕES"))) return;
  if (!PerguntaSimNao(QStringLiteral("todos os dados serão perdidos EFD - CONTRIBUIÇÕES. É isso mesmo"))) return;
  OperacaoBanco operacao(*dmdbMovra);
  const QStringList lista = TabelasEfdContrib();
  // lista holds the same EFD_CTRIB_ query less EFD_CTRIB_0132_TEXTO, so that text table, when it
  // has COD_IMP_EFD, is what comes back here and is emptied with the rest.
  const QStringList extras =
      tabelasComCodigoImportacao({QStringLiteral("EFD_CTRIB_")}, QStringLiteral("COD_IMP_EFD"), lista);
  apagaComProgresso(lista + extras);
  operacao.Confirma();
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: a operação foi concluída com sucesso"));
}

void TFrAjustaDbSped::Button7Click() {
  if (!PerguntaSimNao(QStringLiteral("EXCLUIR todas as tabelas e seus dados relativas às EFD - CONTRIBUIÇÕES"))) return;
  if (!PerguntaSimNao(QStringLiteral("EXCLUIR AS TABELAS os dados serão perdidos EFD - CONTRIBUIÇÕES. É isso mesmo")))
    return;
  OperacaoBanco operacao(*dmdbMovra);
  const QStringList lista = TabelasEfdContrib();
  {
    TrabalhoLongo trabalho(this);
    const QStringList extras =
        tabelasComCodigoImportacao({QStringLiteral("EFD_CTRIB_")}, QStringLiteral("COD_IMP_EFD"), lista);
    // Extras are only emptied, never dropped, and their generators are left as they are, unlike in
    // ApagaDadosTabela.
    for (const QString& t : extras) ExecutaComando(dmdbMovra->tr, QStringLiteral("DELETE FROM ") + t);
    for (const QString& t : lista) {
      // Each drop moves the wait on; this button never touches the progress bar.
      ExcluirTabelaPadrao2(dmdbMovra->tr, t);
      trabalho.Anda();
    }
    const QString indice = QStringLiteral("EFD_CTRIB_0150") + QStringLiteral("_X1");
    // Dropped only after ExisteIndice finds it, so a database without the index is not sent the
    // DROP.
    if (ExisteIndice(dmdbMovra->tr, indice)) dmdbMovra->EnviaComandoDb(QStringLiteral("DROP INDEX ") + indice);
  }
  operacao.Confirma();
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: a operação foi concluída com sucesso"));
}

void TFrAjustaDbSped::Button4Click() {
  // One confirmation only; rows are deleted directly, so neither generators nor the progress bar
  // change.
  if (!PerguntaSimNao(QStringLiteral("apaga os dados das DMAs importadas"))) return;
  OperacaoBanco operacao(*dmdbMovra);
  {
    TrabalhoLongo trabalho(this);
    for (const QString& t : TabelasDmaApagar()) {
      dmdbMovra->EnviaComandoDb(QStringLiteral("DELETE FROM ") + t);
      trabalho.Anda();
    }
  }
  operacao.Confirma();
  dialogos().mostraMensagem(QStringLiteral("FEITO. Dados das tabelas de dados das DMAs importadas foram apagados"));
}

void TFrAjustaDbSped::Button5Click() {
  if (!PerguntaSimNao(QStringLiteral("CUIDADO! Esta rotina EXCLUI as tabelas DMAs"))) return;
  if (!PerguntaSimNao(QStringLiteral("CUIDADO! Tem certeza que quer EXCLUIR as tabelas DMAs"))) return;
  OperacaoBanco operacao(*dmdbMovra);
  const QStringList lista = TabelasDmaExcluir();
  {
    TrabalhoLongo trabalho(this);
    // The import numbering starts again when the tables come back, so the rows of the other DMA
    // tables that carry an import code go too.
    for (const QString& t : tabelasComCodigoImportacao({QStringLiteral("DMA_")}, QStringLiteral("COD_DMAIMP"), lista))
      ExecutaComando(dmdbMovra->tr, QStringLiteral("DELETE FROM ") + t);
    for (const QString& t : lista) {
      ExcluirTabelaPadrao2(dmdbMovra->tr, t);
      trabalho.Anda();
    }
  }
  operacao.Confirma();
  dialogos().mostraMensagem(QStringLiteral("FEITO. Dados das tabelas de dados das DMAs importadas foram EXCLUIDAS"));
}

void TFrAjustaDbSped::Button2Click() {
  QStringList nomes;
  // The checkbox decides whether system tables are listed; clearing first makes a second load
  // replace the list rather than add to it.
  dmdbMovra->PegaNomesTabelasSistema(nomes, CheckBox1->isChecked());
  ListBox1->clear();
  ListBox1->addItems(nomes);
}

void TFrAjustaDbSped::Button3Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  // The current item may be unselected; only a current and selected item goes on.
  if (!item || !item->isSelected()) return;
  if (PerguntaSimNao(QStringLiteral("exclui tabela ") + item->text()))
    dialogos().mostraMensagem(QStringLiteral("rotina em elaboração"));
}
