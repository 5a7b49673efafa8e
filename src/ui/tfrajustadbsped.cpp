#include "ui/tfrajustadbsped.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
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
#include "ui/trabalholongo.h"

TFrAjustaDbSped* FrAjustaDbSped = nullptr;

namespace {

}  // namespace

QStringList TFrAjustaDbSped::TabelasEfdIcms() {
  QStringList l = {NomeTabEfdIcms::versao, NomeTabEfdIcms::layBlocos, NomeTabEfdIcms::layTabs, NomeTabEfdIcms::layCpos,
                   NomeTabEfdIcms::cadImporta};
  l << NomesComPrefixo(QStringLiteral("EFD_ICMS_"),
                  "0000 0001 0005 0015 0100 0150 0175 0190 0200 0205 0206 0210 0220 0300 0305 0400 0450 0460 0500 "
                  "0600 0990 B001 B020 B025 B030 B035 B350 B420 B440 B460 B470 B500 B510 B990 C001 C100 C101 C105 "
                  "C110 C111 C112 C113 C114 C115 C116 C120 C130 C140 C141 C160 C165 C170 C171 C172 C173 C174 C175 "
                  "C176 C177 C178 C179 C190 C191 C195 C197 C300 C310 C320 C321 C350 C370 C390 C400 C405 C410 C420 "
                  "C425 C460 C465 C470 C490 C495 C500 C510 C590 C600 C601 C610 C690 C700 C790 C791 C800 C850 C860 "
                  "C890 C990 D001 D100 D101 D110 D120 D130 D140 D150 D160 D161 D162 D170 D180 D190 D195 D197 D300 "
                  "D301 D310 D350 D355 D360 D365 D370 D390 D400 D410 D411 D420 D500 D510 D530 D590 D600 D610 D690 "
                  "D695 D696 D697 D990 E001 E100 E110 E111 E112 E113 E115 E116 E200 E210 E220 E230 E240 E250 E300 "
                  "E310 E311 E312 E313 E316 E500 E510 E520 E530 E531 E990 G001 G110 G125 G126 G130 G140 G990 H001 "
                  "H005 H010 H020 H990 K001 K100 K200 K210 K215 K220 K230 K235 K250 K255 K260 K265 K270 K275 K280 "
                  "K290 K291 K292 K300 K301 K302 K990 1001 1010 1100 1105 1110 1200 1210 1300 1310 1320 1350 1360 "
                  "1370 1390 1391 1400 1500 1510 1600 1700 1710 1800 1900 1910 1920 1921 1922 1923 1925 1926 1960 "
                  "1970 1975 1980 1990 9001 9900 9990 9999");
  return l;
}

QStringList TFrAjustaDbSped::TabelasEfdContrib() {
  QStringList l = {NomeTabEfdContrib::cadImporta};
  l << NomesComPrefixo(QStringLiteral("EFD_CTRIB_"),
                  "0000 0001 0110 0100 0111 0140 0150 0190 0200 0400 0450 0500 0990 A001 A010 A100 A110 A170 A990 "
                  "C001 C010 C100 C110 C170 C395 C396 C500 C501 C505 C990 D001 D010 D100 D101 D105 D990 F001 F010 "
                  "F100 F150 F600 F990 I001 I010 I100 I990 M100 M105 M200 M205 M210 M001 M500 M505 M600 M605 M610 "
                  "M990 P001 P990 1001 1300 1700 1990 9001 9900");
  l << NomeTabEfdContrib::reg9990 << NomeTabEfdContrib::reg9999 << NomeTabEfdContrib::regYYYY;
  return l;
}

QStringList TFrAjustaDbSped::TabelasDmaExcluir() {
  QStringList l = NomesComPrefixo(QStringLiteral("DMA_REG"), "00 01 08 09 10 11 13 14 15 16 17 18 19 20 21 22 30 31 99");
  l << QStringLiteral("DMA_111_IMPORTA");
  return l;
}

QStringList TFrAjustaDbSped::TabelasDmaApagar() { return TabelasDmaExcluir() << QStringLiteral("DMA_112_NAOPREVISTO"); }

TFrAjustaDbSped::TFrAjustaDbSped(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrAjustaDbSped"));
  setWindowTitle(QStringLiteral("FrAjustaDbSped"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1);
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
  resize(1000, 600);
}

int TFrAjustaDbSped::Execute() {
  setWindowTitle(QStringLiteral("AJUSTA DB SPED"));
  PageControl1->setCurrentIndex(0);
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
  dmdbMovra->EnviaComandoDb(QStringLiteral("SET GENERATOR ") + NomeGenerator(tabela) + QStringLiteral(" to 0"));
  ProgressBar1->setValue(ProgressBar1->value() + 1);
}

QStringList TFrAjustaDbSped::tabelasComCodigoImportacao(const QStringList& prefixos, const QString& colunaImport,
                                                        const QStringList& lista) {
  QSet<QString> naLista;
  for (const QString& t : lista) naLista.insert(t.trimmed());
  fb::Statement s(dmdbMovra->db, dmdbMovra->tr);
  s.prepare(QStringLiteral("SELECT RF.RDB$RELATION_NAME FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON "
                           "R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE RF.RDB$FIELD_NAME = ? AND "
                           "R.RDB$VIEW_BLR IS NULL ORDER BY RF.RDB$RELATION_NAME"));
  s.bind(0, colunaImport);
  s.open();
  QStringList r;
  while (s.fetch()) {
    QString t = s.value(0).toString().trimmed();
    if (naLista.contains(t)) continue;
    for (const QString& p : prefixos)
      if (t.startsWith(p)) {
        r << t;
        break;
      }
  }
  return r;
}

void TFrAjustaDbSped::apagaComProgresso(const QStringList& tabelas) {
  ProgressBar1->setValue(0);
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
  const QStringList lista = TabelasEfdIcms();
  const QStringList extras =
      tabelasComCodigoImportacao({QStringLiteral("EFD_ICMS_"), QStringLiteral("EFD_I0_")}, QStringLiteral("CODIMPORTA"), lista);
  apagaComProgresso(lista + extras);
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: operação concluída"));
}

void TFrAjustaDbSped::Button6Click() {
  if (!PerguntaSimNao(QStringLiteral("apagar todas as tabelas e seus dados relativas às EFD - CONTRIBUIÇÕES"))) return;
  if (!PerguntaSimNao(QStringLiteral("todos os dados serão perdidos EFD - CONTRIBUIÇÕES. É isso mesmo"))) return;
  const QStringList lista = TabelasEfdContrib();
  const QStringList extras =
      tabelasComCodigoImportacao({QStringLiteral("EFD_CTRIB_")}, QStringLiteral("COD_IMP_EFD"), lista);
  apagaComProgresso(lista + extras);
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: a operação foi concluída com sucesso"));
}

void TFrAjustaDbSped::Button7Click() {
  if (!PerguntaSimNao(QStringLiteral("EXCLUIR todas as tabelas e seus dados relativas às EFD - CONTRIBUIÇÕES"))) return;
  if (!PerguntaSimNao(QStringLiteral("EXCLUIR AS TABELAS os dados serão perdidos EFD - CONTRIBUIÇÕES. É isso mesmo")))
    return;
  const QStringList lista = TabelasEfdContrib();
  {
    TrabalhoLongo trabalho(this);
    const QStringList extras =
        tabelasComCodigoImportacao({QStringLiteral("EFD_CTRIB_")}, QStringLiteral("COD_IMP_EFD"), lista);
    for (const QString& t : extras) ExecutaComando(dmdbMovra->tr, QStringLiteral("DELETE FROM ") + t);
    for (const QString& t : lista) {
      ExcluirTabelaPadrao2(dmdbMovra->tr, t);
      trabalho.Anda();
    }
    const QString indice = QStringLiteral("EFD_CTRIB_0150") + QStringLiteral("_X1");
    if (ExisteIndice(dmdbMovra->tr, indice)) dmdbMovra->EnviaComandoDb(QStringLiteral("DROP INDEX ") + indice);
    dmdbMovra->ConfirmaTransacao();
  }
  dialogos().mostraMensagem(QStringLiteral("Nem adianta chorar: a operação foi concluída com sucesso"));
}

void TFrAjustaDbSped::Button4Click() {
  if (!PerguntaSimNao(QStringLiteral("apaga os dados das DMAs importadas"))) return;
  {
    TrabalhoLongo trabalho(this);
    for (const QString& t : TabelasDmaApagar()) {
      dmdbMovra->EnviaComandoDb(QStringLiteral("DELETE FROM ") + t);
      trabalho.Anda();
    }
  }
  dialogos().mostraMensagem(QStringLiteral("FEITO. Dados das tabelas de dados das DMAs importadas foram apagados"));
}

void TFrAjustaDbSped::Button5Click() {
  if (!PerguntaSimNao(QStringLiteral("CUIDADO! Esta rotina EXCLUI as tabelas DMAs"))) return;
  if (!PerguntaSimNao(QStringLiteral("CUIDADO! Tem certeza que quer EXCLUIR as tabelas DMAs"))) return;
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
    dmdbMovra->ConfirmaTransacao();
  }
  dialogos().mostraMensagem(QStringLiteral("FEITO. Dados das tabelas de dados das DMAs importadas foram EXCLUIDAS"));
}

void TFrAjustaDbSped::Button2Click() {
  QStringList nomes;
  dmdbMovra->PegaNomesTabelasSistema(nomes, CheckBox1->isChecked());
  ListBox1->clear();
  ListBox1->addItems(nomes);
}

void TFrAjustaDbSped::Button3Click() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !item->isSelected()) return;
  if (PerguntaSimNao(QStringLiteral("exclui tabela ") + item->text()))
    dialogos().mostraMensagem(QStringLiteral("rotina em elaboração"));
}
