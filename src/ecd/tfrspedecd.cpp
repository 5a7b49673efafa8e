/*
 * Builds the ECD window: a menu page, three more pages, and an import and consultation page. That
 * last page holds a stack of four inner pages: file choice and import, the list of imports, the
 * catalogue's registers, and one register's rows for the chosen import. Every move between pages
 * goes through mostra; each Retornar closes the grid query of the page it leaves and steps back
 * one page, and Esc presses the Retornar in view. CodImporta is set by an import or by a double
 * click on the list of imports, and read when a register's rows are opened.
 */
#include "ecd/tfrspedecd.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/pastas.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "dma/tfrdmabahia.h"
#include "ecd/importaecd.h"
#include "sqlbuilder/tfrmontasql.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/importacaojanela.h"
#include "ui/trabalholongo.h"

TFrSpedECD* FrSpedECD = nullptr;

TFrSpedECD::TFrSpedECD(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrSpedECD"),
                   CabecalhoModulo{QStringLiteral("Escrituração Contábil Digital (ECD)"), QColor(0, 255, 0), Qt::yellow,
                                   QPoint(-3, -3)},
                   parent) {
  BotaoRetornar->hide();  // every page has its own way back

  // Menu page.
  TabSheet1 = CriaPagina(PageControl1, "TabSheet1");
  {
    auto* l = new QHBoxLayout(TabSheet1);
    auto* coluna = new QVBoxLayout;
    Button25 = CriaBotao(TabSheet1, "Button25", QStringLiteral("Importa ECD"));
    ButtonLayouts = CriaBotao(TabSheet1, "ButtonLayouts", QStringLiteral("VER LAYOUTS DA VERSÃO"));
    ButtonTabelas = CriaBotao(TabSheet1, "ButtonTabelas", QStringLiteral("VER TABELAS ECD"));
    BitBtnMenuRetornar = CriaBotao(TabSheet1, "BitBtnMenuRetornar", QStringLiteral("&Retornar"));
    // All four menu buttons share one fixed size, stacked in a column.
    for (QPushButton* b : {Button25, ButtonLayouts, ButtonTabelas, BitBtnMenuRetornar}) {
      b->setFixedSize(250, 40);
      coluna->addWidget(b);
    }
    coluna->addStretch();
    l->addLayout(coluna);
    ButtonDma = CriaBotao(TabSheet1, "ButtonDma", QStringLiteral("Vai para DMA-BAHIA"));
    ButtonDma->setFixedSize(250, 40);
    l->addWidget(ButtonDma, 0, Qt::AlignTop);
    l->addStretch();
  }
  TabSheet2 = CriaPagina(PageControl1, "TabSheet2");
  // Pages 2 and 4 get their inner stacks here, before MontaPaginasCatalogo runs below.
  PageControlTab2 = Cria<QStackedWidget>(TabSheet2, "PageControlTab2");
  TabSheet3 = CriaPagina(PageControl1, "TabSheet3");
  TabSheet4 = CriaPagina(PageControl1, "TabSheet4");
  PageControlTab4 = Cria<QStackedWidget>(TabSheet4, "PageControlTab4");

  // Import and consultation.
  TabSheet5 = CriaPagina(PageControl1, "TabSheet5");
  PageControlTab5 = Cria<QStackedWidget>(TabSheet5, "PageControlTab5");
  (new QVBoxLayout(TabSheet5))->addWidget(PageControlTab5);
  TabSheet5_1 = CriaPagina(PageControlTab5, "TabSheet5_1");
  {
    auto* l = new QVBoxLayout(TabSheet5_1);
    BitBtn16 = CriaBotao(TabSheet5_1, "BitBtn16", QStringLiteral("&Retornar"));
    l->addWidget(BitBtn16, 0, Qt::AlignLeft);
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DO ARQUIVO "), TabSheet5_1);
    auto* g = new QVBoxLayout(grupo);
    Edit32 = new QLineEdit(grupo);
    Edit32->setObjectName(QStringLiteral("Edit32"));
    // Read-only and disabled: the path changes only through Definir's dialog or the name
    // Button25Click loads.
    Edit32->setReadOnly(true);
    Edit32->setEnabled(false);
    g->addWidget(Edit32);
    auto* botoes = new QHBoxLayout;
    Button26 = CriaBotao(grupo, "Button26", QStringLiteral("Definir"));
    Button27 = CriaBotao(grupo, "Button27", QStringLiteral("Importar"));
    Button28 = CriaBotao(grupo, "Button28", QStringLiteral("Ver arquivos importados"));
    for (QPushButton* b : {Button26, Button27, Button28}) botoes->addWidget(b);
    botoes->addStretch();
    g->addLayout(botoes);
    auto* contagem = new QHBoxLayout;
    contagem->addWidget(new QLabel(QStringLiteral("REGISTROS IMPORTADOR: "), grupo));
    Label69 = CriaRotulo(grupo, "Label69");
    contagem->addWidget(Label69);
    contagem->addStretch();
    g->addLayout(contagem);
    l->addWidget(grupo);
    l->addStretch();
  }
  TabSheet5_2 = CriaPagina(PageControlTab5, "TabSheet5_2");
  {
    auto* l = new QVBoxLayout(TabSheet5_2);
    auto* b = new QHBoxLayout;
    BitBtn17 = CriaBotao(TabSheet5_2, "BitBtn17", QStringLiteral("&Retornar"));
    BitBtn22 = CriaBotao(TabSheet5_2, "BitBtn22", QStringLiteral("Exclui a importação"));
    b->addWidget(BitBtn17);
    b->addWidget(BitBtn22);
    b->addStretch();
    l->addLayout(b);
    DBGrid6 = CriaGrade(TabSheet5_2, "DBGrid6");
    l->addWidget(DBGrid6, 1);
  }
  TabSheet5_3 = CriaPagina(PageControlTab5, "TabSheet5_3");
  {
    auto* l = new QVBoxLayout(TabSheet5_3);
    auto* b = new QHBoxLayout;
    BitBtn20 = CriaBotao(TabSheet5_3, "BitBtn20", QStringLiteral("&Retornar"));
    Button32 = CriaBotao(TabSheet5_3, "Button32", QStringLiteral("Monta SQL"));
    b->addWidget(BitBtn20);
    b->addWidget(Button32);
    b->addStretch();
    l->addLayout(b);
    l->addWidget(new QLabel(QStringLiteral("SELECIONE QUAL TABELA EXIBIR"), TabSheet5_3));
    DBGrid27 = CriaGrade(TabSheet5_3, "DBGrid27");
    l->addWidget(DBGrid27, 1);
  }
  TabSheet5_4 = CriaPagina(PageControlTab5, "TabSheet5_4");
  {
    auto* l = new QVBoxLayout(TabSheet5_4);
    BitBtn21 = CriaBotao(TabSheet5_4, "BitBtn21", QStringLiteral("&Retornar"));
    l->addWidget(BitBtn21, 0, Qt::AlignLeft);
    l->addWidget(new QLabel(QStringLiteral("CONTEÚDO DA TABELA ECD IMPORTADA"), TabSheet5_4));
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DA TABELA ECD SELECIONADA "), TabSheet5_4);
    auto* g = new QHBoxLayout(grupo);
    Label74 = CriaRotulo(grupo, "Label74");
    Label75 = CriaRotulo(grupo, "Label75");
    Label76 = CriaRotulo(grupo, "Label76");
    Label77 = CriaRotulo(grupo, "Label77");
    for (QLabel* r : {Label74, Label75, Label76, Label77}) g->addWidget(r);
    l->addWidget(grupo);
    DBGrid28 = CriaGrade(TabSheet5_4, "DBGrid28");
    l->addWidget(DBGrid28, 1);
  }
  // Runs once every page and stack above exists.
  MontaPaginasCatalogo();

  LigaNaFronteira(Button25, &QPushButton::clicked, this, &TFrSpedECD::Button25Click);
  LigaNaFronteira(Button26, &QPushButton::clicked, this, &TFrSpedECD::Button26Click);
  LigaNaFronteira(Button27, &QPushButton::clicked, this, &TFrSpedECD::Button27Click);
  LigaNaFronteira(Button28, &QPushButton::clicked, this, &TFrSpedECD::Button28Click);
  LigaNaFronteira(DBGrid6, &QTableView::doubleClicked, this, &TFrSpedECD::DBGrid6DblClick);
  LigaNaFronteira(DBGrid27, &QTableView::doubleClicked, this, &TFrSpedECD::DBGrid27DblClick);
  LigaNaFronteira(BitBtn16, &QPushButton::clicked, this, &TFrSpedECD::BitBtn16Click);
  LigaNaFronteira(BitBtn17, &QPushButton::clicked, this, &TFrSpedECD::BitBtn17Click);
  LigaNaFronteira(BitBtn20, &QPushButton::clicked, this, &TFrSpedECD::BitBtn20Click);
  LigaNaFronteira(BitBtn21, &QPushButton::clicked, this, &TFrSpedECD::BitBtn21Click);
  LigaNaFronteira(BitBtn22, &QPushButton::clicked, this, &TFrSpedECD::BitBtn22Click);
  LigaNaFronteira(Button32, &QPushButton::clicked, this, &TFrSpedECD::Button32Click);
  LigaNaFronteira(ButtonDma, &QPushButton::clicked, this, &TFrSpedECD::ButtonDmaClick);
  // The menu's Retornar rejects the dialog, closing the window.
  connect(BitBtnMenuRetornar, &QPushButton::clicked, this, &QDialog::reject);
  // Starts on the menu page.
  PageControl1->setCurrentIndex(0);
}

TFrSpedECD::~TFrSpedECD() = default;

// Switches the outer page and, when both inner arguments are given, the inner one too;
// BitBtn16Click passes only the menu page.
void TFrSpedECD::mostra(QWidget* pagina, QStackedWidget* interno, QWidget* paginaInterna) {
  PageControl1->setCurrentWidget(pagina);
  if (interno && paginaInterna) interno->setCurrentWidget(paginaInterna);
}

void TFrSpedECD::keyPressEvent(QKeyEvent* e) {
  // Esc presses the "&Retornar" of the page in view; on the menu page it closes the window.
  if (e->key() == Qt::Key_Escape) {
    QWidget* atual = PageControl1->currentWidget();
    // On the import page the inner page in view chooses the button, with BitBtn21 for the fourth.
    if (atual == TabSheet5) {
      QWidget* interna = PageControlTab5->currentWidget();
      if (interna == TabSheet5_1) BitBtn16->click();
      else if (interna == TabSheet5_2) BitBtn17->click();
      else if (interna == TabSheet5_3) BitBtn20->click();
      else BitBtn21->click();
      return;
    }
    if (atual != TabSheet1) {
      // Elsewhere, the first visible button whose text is exactly &Retornar is clicked; a page
      // without one lets the key through.
      for (QPushButton* b : atual->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("&Retornar")) {
          b->click();
          return;
        }
    }
  }
  // Any other key, and an Esc that pressed no button, goes to the base window.
  JanelaModulo::keyPressEvent(e);
}

void TFrSpedECD::Button25Click() {
  // Clears the count of the last import and loads the remembered file name; focus goes to Definir
  // when there is none, else to Importar.
  Label69->clear();
  Edit32->setText(ObtemNomeArqImportaECD(QString()));
  mostra(TabSheet5, PageControlTab5, TabSheet5_1);
  (Edit32->text().isEmpty() ? Button26 : Button27)->setFocus();
}

void TFrSpedECD::Button26Click() {
  QString arquivo = dialogos().arquivoParaAbrir(QStringLiteral("Arquivo ECD"), DiretorioImportaECD(), QString());
  // An empty answer, from a cancelled dialog, keeps the earlier path.
  if (!arquivo.isEmpty()) Edit32->setText(arquivo);
}

void TFrSpedECD::Button27Click() {
  // Counters reset before the checks, so a refused file leaves zeros.
  cc_cta_analitica = 0;
  cc_linha = 0;
  const QString caminho = Edit32->text();
  // Nothing is read or saved when ArquivoParaImportar refuses the path; the name is saved only
  // after it passes.
  if (!ArquivoParaImportar(caminho)) return;
  GravaNomeArqImportaECD(caminho);
  ImportadorEcd importador(*dmdbMovra);
  // Copies the importer's results to the window on success and failure alike; an empty CodImporta,
  // when no header row was written, keeps the window's earlier one.
  auto guardaContagens = [&] {
    if (!importador.CodImporta.isEmpty()) CodImporta = importador.CodImporta;
    cc_linha = importador.cc_linha;
    cc_cta_analitica = importador.cc_cta_analitica;
  };
  try {
    // The long-work guard ends with the try block, before the final message or the catch.
    TrabalhoLongo trabalho(this);
    AcompanhaImportacao(trabalho, Label69, importador);
    importador.Importa(caminho);
  } catch (...) {
    guardaContagens();
    // Rethrown once the counts of the rows already stored are kept.
    throw;
  }
  guardaContagens();
  dialogos().mostraMensagem(importador.MensagemFinal);
  Button28->setFocus();  // what comes next: the list of imported files
}

void TFrSpedECD::Button28Click() { AbreArquivosImportados(QString()); }

void TFrSpedECD::AbreArquivosImportados(const QString& ordem) {
  // The grid's previous query is closed before a new one is bound; columns are capped at 400 and
  // the first row is marked.
  FechaQueryGenerico(DBGrid6);
  LigaGrade(DBGrid6, TabEcdImportados(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid6, 400);
  MarcaPrimeiraLinha(DBGrid6);
  mostra(TabSheet5, PageControlTab5, TabSheet5_2);
  DBGrid6->setFocus();
}

void TFrSpedECD::AbreLayOutsEcd(const QString& ordem) {
  FechaQueryGenerico(DBGrid27);
  LigaGrade(DBGrid27, CsLayOutsEcd(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid27, 300);
  MarcaPrimeiraLinha(DBGrid27);
  mostra(TabSheet5, PageControlTab5, TabSheet5_3);
  DBGrid27->setFocus();
}

void TFrSpedECD::DBGrid6DblClick() {
  // Remembers the chosen import for DBGrid27DblClick, which filters the register's rows by it.
  CodImporta = TextoDaLinhaAtual(DBGrid6, QStringLiteral("CODIGO"));
  AbreLayOutsEcd(QString());
}

void TFrSpedECD::DBGrid27DblClick() {
  // The register code is the last four characters of TEXTO_REG, so a value ending in I050 opens
  // ECD_REG_I050.
  const QString reg = TextoDaLinhaAtual(DBGrid27, QStringLiteral("TEXTO_REG")).right(4);
  const QString tabela = QStringLiteral("ECD_REG_") + reg;
  // Registers outside the stored list have no rows from any import, so the message replaces the
  // query.
  if (!ImportadorEcd::Registros().contains(reg)) {
    dialogos().mostraMensagem(QStringLiteral("o registro ") + reg +
                              QStringLiteral(" não é armazenado pelo sistema: a importação não guarda as suas linhas"));
    return;
  }
  FechaQueryGenerico(DBGrid28);
  // Shows the rows of that table for the current CodImporta.
  LigaGrade(DBGrid28, dmdbMovra->ExibeTabela(CodImporta, tabela, QString()));
  LimitaTamanhoColunaDBGrid(DBGrid28, 300);
  MarcaPrimeiraLinha(DBGrid28);
  // The four labels copy the selected catalogue row, not the rows shown below.
  Label74->setText(TextoDaLinhaAtual(DBGrid27, QStringLiteral("VERSAO")));
  Label75->setText(TextoDaLinhaAtual(DBGrid27, QStringLiteral("BLOCO")));
  Label76->setText(TextoDaLinhaAtual(DBGrid27, QStringLiteral("TABELA")));
  Label77->setText(TextoDaLinhaAtual(DBGrid27, QStringLiteral("TEXTO_REG")));
  mostra(TabSheet5, PageControlTab5, TabSheet5_4);
  DBGrid28->setFocus();
}

void TFrSpedECD::BitBtn16Click() { mostra(TabSheet1); }

void TFrSpedECD::BitBtn17Click() {
  FechaQueryGenerico(DBGrid6);
  mostra(TabSheet5, PageControlTab5, TabSheet5_1);
}

// Back to the list of imports, whose query is still open.
void TFrSpedECD::BitBtn20Click() {
  FechaQueryGenerico(DBGrid27);
  mostra(TabSheet5, PageControlTab5, TabSheet5_2);
  DBGrid6->setFocus();
}

void TFrSpedECD::BitBtn21Click() {
  // Closes only the register rows' query; the catalogue grid stays as it was.
  FechaQueryGenerico(DBGrid28);
  mostra(TabSheet5, PageControlTab5, TabSheet5_3);
  DBGrid27->setFocus();
}

void TFrSpedECD::BitBtn22Click() {
  // ExcluiImportacaoDaLista gets the list grid and CodImporta. The first callback deletes by code
  // through ExcluiImportacaoEcd, passing its step on as the per-table call, and the second reopens
  // the list in its default order.
  ExcluiImportacaoDaLista(
      this, DBGrid6, CodImporta,
      [](int codigo, const std::function<void()>& anda) { ExcluiImportacaoEcd(*dmdbMovra, codigo, anda); },
      [this] { AbreArquivosImportados(QString()); });
}

void TFrSpedECD::Button32Click() { AbreMontaSql(); }

void TFrSpedECD::ButtonDmaClick() { FrDmaBahia->Execute(); }
