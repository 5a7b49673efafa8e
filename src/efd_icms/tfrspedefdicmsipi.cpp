/*
 * Builds the EFD ICMS/IPI module window and runs its own pages: the menu, the import of a file,
 * the list of imports where one is chosen for the consultations, and the deletion of an import.
 * The constructor lays out each page on PageControl1, most with an inner stacked control. It then
 * lets MontaBotoesCatalogo, MontaPaginasCatalogo, MontaPaginasApuracao and
 * criaPaginasNotasInventario add their pages and menu buttons, so the menu groups and TabSheet6_2
 * must exist before those calls. Handlers move between pages through mostra, and a grid's query
 * goes back through FechaQueryGenerico before the grid is bound again or its page is left.
 * Button10Click copies what the import leaves into the window's fields.
 */
#include "efd_icms/tfrspedefdicmsipi.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/rotinasgerais.h"
#include "core/importacoes.h"
#include "efd_icms/importaefdicms.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/importacaojanela.h"
#include "ui/trabalholongo.h"

// Global handle to the window, declared extern in the header; it starts null and nothing in this
// file assigns it.
TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi = nullptr;

namespace {

// The page control inside a page of the window, under the page's title when it has one.
QStackedWidget* paginasInternas(QWidget* pagina, const char* nome, QLabel* tituloDaPagina = nullptr) {
  // The stacked control is added with stretch 1, so it takes all the height below the title; a
  // title, when given, goes first and gets no stretch.
  auto* s = Cria<QStackedWidget>(pagina, nome);
  auto* l = new QVBoxLayout(pagina);
  if (tituloDaPagina) l->addWidget(tituloDaPagina);
  l->addWidget(s, 1);
  return s;
}


}  // namespace

TFrSpedEfdIcmsIpi::TFrSpedEfdIcmsIpi(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrSpedEfdIcmsIpi"),
                   CabecalhoModulo{QStringLiteral("Sistema Movra - EFD - ICMS/IPI"), QColor(128, 0, 0), Qt::cyan,
                                   QPoint(0, 3)},
                   parent) {
  BotaoRetornar->hide();  // every page has its own way back

  // Menu page.
  TabSheet1 = CriaPagina(PageControl1, "TabSheet1");
  {
    auto* l = new QHBoxLayout(TabSheet1);
    auto* coluna = new QVBoxLayout;
    Button1 = CriaBotao(TabSheet1, "Button1", QStringLiteral("Importa EFD - ICMS/IPI"));
    Button28 = CriaBotao(TabSheet1, "Button28", QStringLiteral("EXCLUI Importação EFD - ICMS/IPI"));
    BitBtnMenuRetornar = CriaBotao(TabSheet1, "BitBtnMenuRetornar", QStringLiteral("&Retornar"));
    for (QPushButton* b : {Button1, Button28, BitBtnMenuRetornar}) {
      b->setFixedSize(300, 40);
      coluna->addWidget(b);
    }
    coluna->addStretch();
    l->addLayout(coluna);
    auto* grupo1 = new QGroupBox(QStringLiteral(" CONSULTAS 1"), TabSheet1);
    auto* g1 = new QVBoxLayout(grupo1);
    Button17 = CriaBotao(grupo1, "Button17", QStringLiteral(" CONSULTAS POR IMPORTAÇÃO "));
    g1->addWidget(Button17);
    auto* grupo2 = new QGroupBox(QStringLiteral("CONSULTAS 2"), TabSheet1);
    auto* g2 = new QVBoxLayout(grupo2);
    Button19 = CriaBotao(grupo2, "Button19", QStringLiteral("DADOS DAS IMPORTAÇÕES (diretorio/arquivo)"));
    g2->addWidget(Button19);
    // The catalogue's buttons are added while the menu column and the CONSULTAS 2 group are still
    // at hand. MontaPaginasApuracao later finds both groups again by their titles, not through
    // these locals.
    MontaBotoesCatalogo(coluna, g2);
    for (QGroupBox* g : {grupo1, grupo2}) {
      g->setFixedWidth(360);
      l->addWidget(g, 0, Qt::AlignTop);
    }
    l->addStretch();
  }

  // Import page.
  TabSheet3 = CriaPagina(PageControl1, "TabSheet3");
  PageControlTab3 = paginasInternas(TabSheet3, "PageControlTab3");
  TabSheet3_1 = CriaPagina(PageControlTab3, "TabSheet3_1");
  {
    auto* l = new QVBoxLayout(TabSheet3_1);
    // The helper builds the group with its path field, its define and import buttons and its count
    // label; each is copied into a field so the handlers can reach it by name.
    const GrupoImportacao grupo = CriaGrupoImportacao(TabSheet3_1, "GroupBox1", "Edit1", "Button9", "Button10", "Label13");
    GroupBox1 = grupo.grupo;
    Edit1 = grupo.caminho;
    Button9 = grupo.definir;
    Button10 = grupo.importar;
    Label13 = grupo.contagem;
    l->addWidget(GroupBox1);
    BitBtn6 = CriaBotao(TabSheet3_1, "BitBtn6", QStringLiteral("&Retorna"));
    l->addLayout(LinhaDeBotoes({BitBtn6}));
    l->addStretch();
  }

  // The imports, and the choice of the one the consultations use.
  TabSheet6 = CriaPagina(PageControl1, "TabSheet6");
  Label42 = CriaTituloPagina(TabSheet6, "Label42", QStringLiteral("CONSULTAS POR IMPORTAÇÃO"));
  PageControlTab6 = paginasInternas(TabSheet6, "PageControlTab6", Label42);
  TabSheet6_1 = CriaPagina(PageControlTab6, "TabSheet6_1");
  {
    auto* l = new QVBoxLayout(TabSheet6_1);
    BitBtn11 = CriaBotao(TabSheet6_1, "BitBtn11", QStringLiteral("&Retornar"));
    l->addLayout(LinhaDeBotoes({BitBtn11}));
    Label43 = CriaRotulo(TabSheet6_1, "Label43", QStringLiteral("SELECIONE A IMPORTAÇÃO PARA CONSULTAS"));
    l->addWidget(Label43);
    // The list of imports. Its current row is the import that CodImportaSelecionada returns; a
    // double click opens that import's menu (TabSheet6_2).
    DBGrid10 = CriaGrade(TabSheet6_1, "DBGrid10");
    l->addWidget(DBGrid10, 1);
  }
  TabSheet6_2 = CriaPagina(PageControlTab6, "TabSheet6_2");
  {
    auto* l = new QVBoxLayout(TabSheet6_2);
    BitBtnOutraImportacao = CriaBotao(TabSheet6_2, "BitBtnOutraImportacao", QStringLiteral("&Retornar"));
    l->addLayout(LinhaDeBotoes({BitBtnOutraImportacao}));
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DA IMPORTAÇÃO CONSULTADA "), TabSheet6_2);
    auto* g = new QVBoxLayout(grupo);
    Label44 = CriaRotulo(grupo, "Label44");
    Label45 = CriaRotulo(grupo, "Label45");
    Label46 = CriaRotulo(grupo, "Label46");
    Label47 = CriaRotulo(grupo, "Label47");
    Label48 = CriaRotulo(grupo, "Label48");
    Label49 = CriaRotulo(grupo, "Label49");
    for (QLabel* r : {Label44, Label45, Label46, Label47, Label48, Label49}) {
      r->setTextInteractionFlags(Qt::TextSelectableByMouse);
      g->addWidget(r);
    }
    l->addWidget(grupo);
    l->addStretch();
  }

  // Deletion of an import.
  TabSheet8 = CriaPagina(PageControl1, "TabSheet8");
  Label62 = CriaTituloPagina(TabSheet8, "Label62", QStringLiteral("EXCLUI IMPORTAÇÃO REALIZADA"));
  PageControlTab8 = paginasInternas(TabSheet8, "PageControlTab8", Label62);
  TabSheet8_1 = CriaPagina(PageControlTab8, "TabSheet8_1");
  {
    auto* l = new QVBoxLayout(TabSheet8_1);
    BitBtn19 = CriaBotao(TabSheet8_1, "BitBtn19", QStringLiteral("&Retorna"));
    Button29 = CriaBotao(TabSheet8_1, "Button29", QStringLiteral("EXCLUI IMPORTAÇÃO"));
    l->addLayout(LinhaDeBotoes({BitBtn19, Button29}));
    ProgressBar1 = Cria<QProgressBar>(TabSheet8_1, "ProgressBar1");
    ProgressBar1->setMinimum(0);
    ProgressBar1->hide();
    l->addWidget(ProgressBar1);
    DBGrid28 = CriaGrade(TabSheet8_1, "DBGrid28");
    l->addWidget(DBGrid28, 1);
  }

  // These add their pages and buttons to the ones built above. MontaPaginasApuracao looks up the
  // menu groups by title and inserts a button into TabSheet6_2's layout, so it must run after both
  // exist.
  MontaPaginasCatalogo();
  MontaPaginasApuracao();

  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button1Click);
  LigaNaFronteira(Button9, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button9Click);
  LigaNaFronteira(Button10, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button10Click);
  LigaNaFronteira(BitBtn6, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn6Click);
  LigaNaFronteira(Button17, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button17Click);
  LigaNaFronteira(Button19, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button19Click);
  LigaNaFronteira(DBGrid10, &QTableView::doubleClicked, this, &TFrSpedEfdIcmsIpi::DBGrid10DblClick);
  LigaNaFronteira(BitBtn11, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn11Click);
  LigaNaFronteira(BitBtnOutraImportacao, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtnOutraImportacaoClick);
  LigaNaFronteira(Button28, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button28Click);
  LigaNaFronteira(BitBtn19, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::BitBtn19Click);
  LigaNaFronteira(Button29, &QPushButton::clicked, this, &TFrSpedEfdIcmsIpi::Button29Click);
  // The menu's way back rejects the dialog, which closes the window.
  connect(BitBtnMenuRetornar, &QPushButton::clicked, this, &QDialog::reject);
  criaPaginasNotasInventario();
  PageControl1->setCurrentIndex(0);
}

TFrSpedEfdIcmsIpi::~TFrSpedEfdIcmsIpi() = default;

// The inner page changes only when both the inner control and its page are given, so
// mostra(TabSheet1) leaves every inner control on the page it last showed.
void TFrSpedEfdIcmsIpi::mostra(QWidget* pagina, QStackedWidget* interno, QWidget* paginaInterna) {
  PageControl1->setCurrentWidget(pagina);
  if (interno && paginaInterna) interno->setCurrentWidget(paginaInterna);
}

void TFrSpedEfdIcmsIpi::keyPressEvent(QKeyEvent* e) {
  // Esc presses the way back of the page in view; on the menu page it closes the window.
  if (e->key() == Qt::Key_Escape) {
    QPushButton* volta = voltaNotasInventario();
    QWidget* atual = PageControl1->currentWidget();
    // A way back from a notes or inventory page is kept; only without one are this file's pages
    // checked.
    if (volta) {
    } else if (atual == TabSheet3) volta = BitBtn6;
    else if (atual == TabSheet8) volta = BitBtn19;
    else if (atual == TabSheet6)
      volta = PageControlTab6->currentWidget() == TabSheet6_1 ? BitBtn11 : BitBtnOutraImportacao;
    // The apuração and catalogue lookups return null on pages they do not own, so they override
    // only on their own pages. Example: TabSheet6 with TabSheet6_6 in view is not TabSheet6_1, so
    // BitBtnOutraImportacao is picked first; VoltaDasPaginasApuracao then returns BitBtn16, which
    // is pressed instead.
    if (QPushButton* b = VoltaDasPaginasApuracao()) volta = b;
    if (QPushButton* catalogo = VoltaDoCatalogo()) volta = catalogo;
    if (volta) {
      volta->click();
      return;
    }
  }
  JanelaModulo::keyPressEvent(e);
}

void TFrSpedEfdIcmsIpi::Button1Click() {
  // The last count is cleared and the path comes from the stored configuration. Focus goes to the
  // define button when no path is stored, and to the import button otherwise.
  Label13->clear();
  Edit1->setText(ObtemNomeArqImportaEfdIcms(QString()));
  mostra(TabSheet3, PageControlTab3, TabSheet3_1);
  (Edit1->text().isEmpty() ? Button9 : Button10)->setFocus();
}

void TFrSpedEfdIcmsIpi::Button9Click() { DefineArquivoParaImportar(Edit1, QStringLiteral("Arquivo EFD ICMS/IPI")); }

void TFrSpedEfdIcmsIpi::Button10Click() {
  const QString caminho = Edit1->text();
  if (!ArquivoParaImportar(caminho)) return;
  // Said before anything is shown of the file; the import checks again once no other program
  // imports into the database (ImportacaoRecusada, shown as a message).
  if (const QString recusa = EFD_ICMS_RecusaJaImportado(*dmdbMovra, QFileInfo(caminho).fileName()); !recusa.isEmpty()) {
    dialogos().mostraMensagem(recusa);
    return;
  }
  // The configuration keeps the last file that could be opened, also when its import stops.
  if (QFile f(caminho); f.open(QIODevice::ReadOnly)) GravaNomeArqImportaEfdIcms(caminho);
  ImportadorEfdIcms importador(*dmdbMovra);
  // CodImporta is replaced only when the importer got a code, so an import that stops before
  // creating one leaves the previous code in place. The line count, the last note and the
  // E100/E200 keys are copied every time.
  auto guardaEstado = [&] {
    if (!importador.CodImporta.isEmpty()) CodImporta = importador.CodImporta;
    cc_linha = importador.cc_linha;
    CodNota = importador.CodNota;
    CodE100 = importador.CodE100;
    CodE200 = importador.CodE200;
  };
  try {
    // The long-work object exists only inside the try, so it is gone before the state is copied
    // and before the final message or the exception goes on.
    TrabalhoLongo trabalho(this);
    AcompanhaImportacao(trabalho, Label13, importador);
    importador.Importa(caminho);
  } catch (...) {
    guardaEstado();
    throw;
  }
  guardaEstado();
  dialogos().mostraMensagem(importador.MensagemFinal);
}

void TFrSpedEfdIcmsIpi::BitBtn6Click() { mostra(TabSheet1); }

void TFrSpedEfdIcmsIpi::Button17Click() { ExibeImportacoes(QString()); }

void TFrSpedEfdIcmsIpi::ExibeImportacoes(const QString&) {
  // The earlier query goes back before the list is bound again. Columns are capped at 500, and the
  // first row is marked before the page is shown.
  FechaQueryGenerico(DBGrid10);
  LigaGrade(DBGrid10, EFD_ICMS_CsImportacoes(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid10, 500);
  MarcaPrimeiraLinha(DBGrid10);
  mostra(TabSheet6, PageControlTab6, TabSheet6_1);
  DBGrid10->setFocus();
}

QString TFrSpedEfdIcmsIpi::CodImportaSelecionada() {
  // The header row's key: an import whose file had no 0000 line is a choice like any other.
  return DataSourceDaGrade(DBGrid10) ? TextoDaLinhaAtual(DBGrid10, QStringLiteral("CODIGO")) : QString();
}

// Nothing is stored here. The labels copy the current row (DT_FIM shows column DT_FIN), and the
// consultations read DBGrid10's current row each time they run, through CodImportaSelecionada.
// Moving the row on the list therefore changes the import they use.
void TFrSpedEfdIcmsIpi::DBGrid10DblClick() {
  auto campo = [this](const char* nome) { return TextoDaLinhaAtual(DBGrid10, QString::fromLatin1(nome)); };
  Label44->setText(QStringLiteral("CODIMPORTA: ") + CodImportaSelecionada());
  Label45->setText(QStringLiteral("DT_INI: ") + campo("DT_INI"));
  Label46->setText(QStringLiteral("DT_FIM: ") + campo("DT_FIN"));
  Label47->setText(QStringLiteral("NOME: ") + campo("NOME"));
  Label48->setText(QStringLiteral("CNPJ: ") + campo("CNPJ"));
  Label49->setText(QStringLiteral("IE: ") + campo("IE"));
  mostra(TabSheet6, PageControlTab6, TabSheet6_2);
}

void TFrSpedEfdIcmsIpi::BitBtn11Click() {
  FechaQueryGenerico(DBGrid10);
  mostra(TabSheet1);
}

void TFrSpedEfdIcmsIpi::BitBtnOutraImportacaoClick() {
  // The list stays open where the choice left it.
  mostra(TabSheet6, PageControlTab6, TabSheet6_1);
  DBGrid10->setFocus();
}

void TFrSpedEfdIcmsIpi::Button19Click() { RotinaEmImplementacao(); }

void TFrSpedEfdIcmsIpi::Button28Click() { ExibeImportacoesExclusao(); }

void TFrSpedEfdIcmsIpi::ExibeImportacoesExclusao() {
  // The same list as on the choice page, bound to the deletion grid with columns capped at 400. It
  // is also the callback that rebuilds the list after a deletion.
  FechaQueryGenerico(DBGrid28);
  LigaGrade(DBGrid28, EFD_ICMS_CsImportacoes(*dmdbMovra, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid28, 400);
  MarcaPrimeiraLinha(DBGrid28);
  mostra(TabSheet8, PageControlTab8, TabSheet8_1);
  DBGrid28->setFocus();
}

void TFrSpedEfdIcmsIpi::BitBtn19Click() {
  FechaQueryGenerico(DBGrid28);
  mostra(TabSheet1);
}

void TFrSpedEfdIcmsIpi::Button29Click() {
  QString codigo;
  // The deletion of one code is ExcluiImportacaoEfdIcms on the data module, which reports progress
  // as a pair of ints. The next callback rebuilds the list, so the deleted import drops out of the
  // grid.
  ExcluiImportacaoComBarra(
      this, DBGrid28, ProgressBar1, codigo,
      [](int cod, const std::function<void(int, int)>& progresso) { ExcluiImportacaoEfdIcms(*dmdbMovra, cod, progresso); },
      [this] { ExibeImportacoesExclusao(); },
      TextosExclusao{QStringLiteral("EXCLUI A IMPORTAÇÃO CÓDIGO "), QStringLiteral("operação concluída")});
}
