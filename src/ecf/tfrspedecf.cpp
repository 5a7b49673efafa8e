/*
 * Runs the ECF module window as a stack of pages. The top level holds the menu, the catalogue
 * pages, the import area, the text pages and the queries page. The import area holds its own stack
 * of four pages: choose the file, list the imports, list one import's tables, and show one table.
 * Control goes from the menu to the file page and the import, then a double-click on an import
 * sets `CodImporta`, and a double-click on a table opens its contents for CSV or ECF export.
 * `CodImporta` and the period and account fields are shared between handlers. Each "&Retornar"
 * button closes its own grid's query and steps back one page, and Esc presses it.
 */
#include "ecf/tfrspedecf.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/exporta.h"
#include "core/pastas.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "ecf/exportaecf.h"
#include "ecf/importaecf.h"
#include "sqlbuilder/tfrmontasql.h"
#include "ui/componentes.h"
#include "ui/exportacsvgrade.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/importacaojanela.h"
#include "ui/trabalholongo.h"

TFrSpedEcf* FrSpedEcf = nullptr;

namespace {

// `keyPressEvent` finds back buttons by comparing their caption with this exact text, so every
// back button must use it.
const QString kRetornar = QStringLiteral("&Retornar");

// Pages enter the stack in creation order. The constructor picks the menu explicitly at its end.
QWidget* pagina(QStackedWidget* pai, const char* nome) {
  auto* p = new QWidget(pai);
  p->setObjectName(QString::fromLatin1(nome));
  pai->addWidget(p);
  return p;
}


}  // namespace

TFrSpedEcf::TFrSpedEcf(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrSpedEcf"),
                   CabecalhoModulo{QStringLiteral("Sistema Movra - E. Contábil Fiscal (ECF)"), Qt::blue, Qt::cyan,
                                   QPoint(0, 3)},
                   parent) {
  // The base window's own return button is hidden.
  BotaoRetornar->hide();  // every page has its own way back

  // The menu.
  TabSheet1 = pagina(PageControl1, "TabSheet1");
  {
    auto* l = new QHBoxLayout(TabSheet1);
    auto* esquerda = new QVBoxLayout;
    Button1 = CriaBotao(TabSheet1, "Button1", QStringLiteral("consulta LAYOUT arquivo SPED ECF"));
    Button27 = CriaBotao(TabSheet1, "Button27", QStringLiteral("Tabelas SPED ECF"));
    Button33 = CriaBotao(TabSheet1, "Button33", QStringLiteral("IMPORTA ECF"));
    BitBtn16 = CriaBotao(TabSheet1, "BitBtn16", kRetornar);
    for (QPushButton* b : {Button1, Button27, Button33, BitBtn16}) {
      b->setFixedSize(233, 40);
      esquerda->addWidget(b);
    }
    esquerda->addStretch();
    auto* direita = new QVBoxLayout;
    Button46 = CriaBotao(TabSheet1, "Button46", QStringLiteral("Consultas Elaboradas"));
    Button45 = CriaBotao(TabSheet1, "Button45", QStringLiteral("Monta SQL"));
    for (QPushButton* b : {Button46, Button45}) {
      b->setFixedSize(153, 40);
      direita->addWidget(b);
    }
    direita->addStretch();
    l->addLayout(esquerda);
    l->addLayout(direita);
    l->addStretch();
  }
  // Built between the menu and the import pages, which fixes their order in the stack.
  MontaPaginasCatalogo();

  // The import and the imported files.
  TabSheet5 = pagina(PageControl1, "TabSheet5");
  // The import pages have their own stack. `mostra` and Esc both look inside it when `TabSheet5`
  // is shown.
  PageControlTab5 = new QStackedWidget(TabSheet5);
  PageControlTab5->setObjectName(QStringLiteral("PageControlTab5"));
  (new QVBoxLayout(TabSheet5))->addWidget(PageControlTab5);
  TabSheet5_1 = pagina(PageControlTab5, "TabSheet5_1");
  {
    auto* l = new QVBoxLayout(TabSheet5_1);
    auto* grupo = new QGroupBox(QStringLiteral(" IMPORTA TABELAS "), TabSheet5_1);
    auto* g = new QVBoxLayout(grupo);
    Edit32 = Cria<QLineEdit>(grupo, "Edit32");
    g->addWidget(Edit32);
    Button30 = CriaBotao(grupo, "Button30", QStringLiteral("DEFINIR"));
    Button31 = CriaBotao(grupo, "Button31", QStringLiteral("IMPORTAR"));
    Button32 = CriaBotao(grupo, "Button32", QStringLiteral("VER TABELAS IMPORTADAS"));
    g->addLayout(LinhaDeBotoes({Button30, Button31, Button32}));
    auto* contagem = new QHBoxLayout;
    contagem->addWidget(new QLabel(QStringLiteral("LINHAS LIDAS: "), grupo));
    Label58 = CriaRotulo(grupo, "Label58", QStringLiteral("Label58"));
    contagem->addWidget(Label58);
    contagem->addStretch();
    g->addLayout(contagem);
    l->addWidget(grupo);
    BitBtn23 = CriaBotao(TabSheet5_1, "BitBtn23", kRetornar);
    Button40 = CriaBotao(TabSheet5_1, "Button40", QStringLiteral("Button40"));
    l->addLayout(LinhaDeBotoes({BitBtn23, Button40}));
    l->addStretch();
  }
  TabSheet5_2 = pagina(PageControlTab5, "TabSheet5_2");
  {
    auto* l = new QVBoxLayout(TabSheet5_2);
    BitBtn20 = CriaBotao(TabSheet5_2, "BitBtn20", kRetornar);
    Button42 = CriaBotao(TabSheet5_2, "Button42", QStringLiteral("Excluir a Importação"));
    l->addLayout(LinhaDeBotoes({BitBtn20, Button42}));
    l->addWidget(new QLabel(QStringLiteral("DUPLO CLIQUE NA LINHA PARA SELECIONAR A IMPORTAÇÃO A EXIBIR"), TabSheet5_2));
    DBGrid8 = CriaGrade(TabSheet5_2, "DBGrid8");
    l->addWidget(DBGrid8, 1);
  }
  TabSheet5_3 = pagina(PageControlTab5, "TabSheet5_3");
  {
    auto* l = new QVBoxLayout(TabSheet5_3);
    BitBtn21 = CriaBotao(TabSheet5_3, "BitBtn21", kRetornar);
    Button43 = CriaBotao(TabSheet5_3, "Button43", QStringLiteral("Exporta CSV"));
    l->addLayout(LinhaDeBotoes({BitBtn21, Button43}));
    l->addWidget(new QLabel(QStringLiteral("SELECIONE QUAL TABELA EXIBIR"), TabSheet5_3));
    Label71 = CriaRotulo(TabSheet5_3, "Label71");
    l->addWidget(Label71);
    DBGrid9 = CriaGrade(TabSheet5_3, "DBGrid9");
    l->addWidget(DBGrid9, 1);
  }
  TabSheet5_4 = pagina(PageControlTab5, "TabSheet5_4");
  {
    auto* l = new QVBoxLayout(TabSheet5_4);
    BitBtn22 = CriaBotao(TabSheet5_4, "BitBtn22", kRetornar);
    Button44 = CriaBotao(TabSheet5_4, "Button44", QStringLiteral("Exporta para ECF"));
    Button51 = CriaBotao(TabSheet5_4, "Button51", QStringLiteral("Exporta CSV"));
    l->addLayout(LinhaDeBotoes({BitBtn22, Button44, Button51}));
    l->addWidget(new QLabel(QStringLiteral("CONTEÚDO DA TABELA IMPORTADA"), TabSheet5_4));
    Label72 = CriaRotulo(TabSheet5_4, "Label72");
    l->addWidget(Label72);
    auto* grupo = new QGroupBox(QStringLiteral(" DADOS DA TABELA "), TabSheet5_4);
    auto* g = new QHBoxLayout(grupo);
    Label65 = CriaRotulo(grupo, "Label65");
    Label66 = CriaRotulo(grupo, "Label66");
    Label67 = CriaRotulo(grupo, "Label67");
    Label68 = CriaRotulo(grupo, "Label68");
    for (QLabel* r : {Label65, Label66, Label67, Label68}) g->addWidget(r);
    g->addStretch();
    l->addWidget(grupo);
    DBGrid10 = CriaGrade(TabSheet5_4, "DBGrid10");
    l->addWidget(DBGrid10, 1);
  }
  CriaPaginasTextos();
  CriaPaginaConsultas();

  // Only the menu's back button uses a plain `connect`. Every other handler here is tied through
  // `LigaNaFronteira`.
  connect(BitBtn16, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn16Click);
  LigaNaFronteira(Button45, &QPushButton::clicked, this, &TFrSpedEcf::Button45Click);
  LigaNaFronteira(Button46, &QPushButton::clicked, this, &TFrSpedEcf::Button46Click);
  LigaNaFronteira(Button33, &QPushButton::clicked, this, &TFrSpedEcf::Button33Click);
  LigaNaFronteira(Button30, &QPushButton::clicked, this, &TFrSpedEcf::Button30Click);
  LigaNaFronteira(Button31, &QPushButton::clicked, this, &TFrSpedEcf::Button31Click);
  LigaNaFronteira(Button32, &QPushButton::clicked, this, &TFrSpedEcf::Button32Click);
  LigaNaFronteira(Button40, &QPushButton::clicked, this, &TFrSpedEcf::Button40Click);
  LigaNaFronteira(BitBtn23, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn23Click);
  LigaNaFronteira(DBGrid8, &QTableView::doubleClicked, this, &TFrSpedEcf::DBGrid8DblClick);
  LigaNaFronteira(DBGrid9, &QTableView::doubleClicked, this, &TFrSpedEcf::DBGrid9DblClick);
  // A click on a column title of `DBGrid10` reloads the table ordered by that column.
  LigaNaFronteira(DBGrid10->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEcf::DBGrid10TitleClick);
  LigaNaFronteira(Button42, &QPushButton::clicked, this, &TFrSpedEcf::Button42Click);
  LigaNaFronteira(BitBtn20, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn20Click);
  LigaNaFronteira(BitBtn21, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn21Click);
  LigaNaFronteira(BitBtn22, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn22Click);
  LigaNaFronteira(Button43, &QPushButton::clicked, this, &TFrSpedEcf::Button43Click);
  LigaNaFronteira(Button51, &QPushButton::clicked, this, &TFrSpedEcf::Button51Click);
  LigaNaFronteira(Button44, &QPushButton::clicked, this, &TFrSpedEcf::Button44Click);
  PageControl1->setCurrentWidget(TabSheet1);
}

TFrSpedEcf::~TFrSpedEcf() = default;

// `paginaInterna` applies only to `PageControlTab5`. Pass null for the other pages.
void TFrSpedEcf::mostra(QWidget* pagina, QWidget* paginaInterna) {
  PageControl1->setCurrentWidget(pagina);
  if (paginaInterna) PageControlTab5->setCurrentWidget(paginaInterna);
}

void TFrSpedEcf::keyPressEvent(QKeyEvent* e) {
  // Enter in an open edit panel of the catalogue presses its confirm button. Esc presses the
  // "&Retornar" of the page in view: one page back, and on the menu the window closes.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ConfirmaPainelEmVista()) return;
  // The two pages that have inner stacks are first resolved to their inner page, so the search
  // covers the page actually in view. The first visible button with the back caption is clicked.
  // If none is found, the key goes to the base handler.
  if (e->key() == Qt::Key_Escape) {
    QWidget* atual = PageControl1->currentWidget();
    if (atual == TabSheet5) atual = PageControlTab5->currentWidget();
    if (atual == TabSheet7) atual = PageControlTab7->currentWidget();
    for (QPushButton* b : atual->findChildren<QPushButton*>())
      if (b->text() == kRetornar && b->isVisibleTo(atual)) {
        b->click();
        return;
      }
  }
  JanelaModulo::keyPressEvent(e);
}

// On the menu, returning closes the window.
void TFrSpedEcf::BitBtn16Click() { reject(); }

void TFrSpedEcf::Button45Click() { AbreMontaSql(); }

// The field is prefilled with the last saved file name. Focus goes to DEFINIR when the field is
// empty, otherwise to IMPORTAR.
void TFrSpedEcf::Button33Click() {
  Label58->clear();
  Edit32->setText(ObtemNomeArqImportaECF(QString()));
  mostra(TabSheet5, TabSheet5_1);
  (Edit32->text().isEmpty() ? Button30 : Button31)->setFocus();
}

// The dialog opens in the folder of the current path when that folder exists, and otherwise in the
// ECF import folder.
void TFrSpedEcf::Button30Click() {
  QString pasta;
  if (!Edit32->text().isEmpty()) {
    pasta = QFileInfo(Edit32->text()).path();
    if (!ExisteDiretorio(pasta)) pasta.clear();
  }
  const QString arquivo = dialogos().arquivoParaAbrir(QStringLiteral("Arquivo ECF"),
                                                      pasta.isEmpty() ? DiretorioImportaECF() : pasta, QString());
  if (!arquivo.isEmpty()) Edit32->setText(arquivo);
}

void TFrSpedEcf::Button31Click() {
  // A new import starts with no period and no account of its own.
  IxCtaAnaliticaJ050 = IxCtaAnaliticaC050 = 0;
  cc_linha = 0;
  for (QString* p : {&CodPeriodoC150, &CodPeriodoE030, &CodPeriodoK030, &CodPeriodoL030, &CodPeriodoM030, &CodPeriodoN030})
    p->clear();
  const QString caminho = Edit32->text();
  // When `ArquivoParaImportar` refuses the path, the function returns before the name is saved or
  // any import starts.
  if (!ArquivoParaImportar(caminho)) return;
  GravaNomeArqImportaECF(caminho);
  ImportadorEcf imp(*dmdbMovra);
  // What the import leaves is kept, whether it ends or stops at a line.
  struct Guarda {
    TFrSpedEcf& w;
    ImportadorEcf& imp;
    ~Guarda() {
      if (!imp.CodImporta.isEmpty()) w.CodImporta = imp.CodImporta;
      w.cc_linha = imp.cc_linha;
      w.CodVerArquivo = imp.CodVerArquivo;
      w.CodPeriodoC150 = imp.CodPeriodoC150;
      w.CodPeriodoE030 = imp.CodPeriodoE030;
      w.CodPeriodoK030 = imp.CodPeriodoK030;
      w.CodPeriodoL030 = imp.CodPeriodoL030;
      w.CodPeriodoM030 = imp.CodPeriodoM030;
      w.CodPeriodoN030 = imp.CodPeriodoN030;
      w.IxCtaAnaliticaC050 = imp.IxCtaAnaliticaC050;
      w.IxCtaAnaliticaJ050 = imp.IxCtaAnaliticaJ050;
    }
  } guarda{*this, imp};
  {
    // This scope closes before the final message, ending the long-work state before the dialog. If
    // `Importa` throws, the message and the focus change are skipped, but `guarda` still copies
    // the state back.
    TrabalhoLongo trabalho(this);
    AcompanhaImportacao(trabalho, Label58, imp);
    imp.Importa(caminho);
  }
  dialogos().mostraMensagem(imp.MensagemFinal);
  Button32->setFocus();  // what comes next: the list of imported files
}

void TFrSpedEcf::Button32Click() { AbreArquivosImportados(QString()); }

void TFrSpedEcf::Button40Click() { mostra(TabSheet6); }

void TFrSpedEcf::BitBtn23Click() { mostra(TabSheet1); }

// The previous query is closed before the grid is bound again. An empty `ordem` keeps the default
// order. The first row is marked so that double-click and Enter have a current line.
void TFrSpedEcf::AbreArquivosImportados(const QString& ordem) {
  FechaQueryGenerico(DBGrid8);
  LigaGrade(DBGrid8, TabECFImportados(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid8, 400);
  MarcaPrimeiraLinha(DBGrid8);
  mostra(TabSheet5, TabSheet5_2);
  DBGrid8->setFocus();
}

void TFrSpedEcf::AbreLayOutsEcf(const QString& ordem) {
  FechaQueryGenerico(DBGrid9);
  LigaGrade(DBGrid9, CsLayOutsEcf(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid9, 300);
  MarcaPrimeiraLinha(DBGrid9);
  // The label shows the import chosen by the double-click on `DBGrid8`.
  Label71->setText(QStringLiteral("CÓDIGO IMPORTAÇÃO: ") + CodImporta);
  mostra(TabSheet5, TabSheet5_3);
  DBGrid9->setFocus();
}

void TFrSpedEcf::DBGrid8DblClick() {
  // The current row's CODIGO becomes the import that every later page works on.
  CodImporta = TextoDaLinhaAtual(DBGrid8, QStringLiteral("CODIGO"));
  AbreLayOutsEcf(QString());
}

void TFrSpedEcf::DBGrid9DblClick() { ExibeTabelaImportada(QString()); }

void TFrSpedEcf::ExibeTabelaImportada(const QString& ordem) {
  // The table name comes from the last four characters of TEXTO_REG. For example, a register
  // ending in "0000" is shown from `ECF_REG_0000`, the same name the generators produce with the
  // prefix "ECF_REG".
  const QString tabela = QStringLiteral("ECF_REG_") + TextoDaLinhaAtual(DBGrid9, QStringLiteral("TEXTO_REG")).right(4);
  FechaQueryGenerico(DBGrid10);
  LigaGrade(DBGrid10, dmdbMovra->ExibeTabela(CodImporta, tabela, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid10, 300);
  MarcaPrimeiraLinha(DBGrid10);
  Label65->setText(TextoDaLinhaAtual(DBGrid9, QStringLiteral("VERSAO")));
  Label66->setText(TextoDaLinhaAtual(DBGrid9, QStringLiteral("BLOCO")));
  Label67->setText(TextoDaLinhaAtual(DBGrid9, QStringLiteral("TABELA")));
  Label68->setText(TextoDaLinhaAtual(DBGrid9, QStringLiteral("TEXTO_REG")));
  Label72->setText(QStringLiteral("CODIGO IMPORTAÇÃO: ") + CodImporta);
  mostra(TabSheet5, TabSheet5_4);
  DBGrid10->setFocus();
}

void TFrSpedEcf::DBGrid10TitleClick(int coluna) {
  // An empty field name, such as one from an unbound column, does nothing.
  const QString campo = NomeDoCampo(DBGrid10, coluna);
  if (!campo.isEmpty()) ExibeTabelaImportada(campo);
}

// The delete runs with a progress callback. Afterwards the list is reloaded and `CodImporta` is
// set to the last import that remains.
void TFrSpedEcf::Button42Click() {
  ExcluiImportacaoDaLista(
      this, DBGrid8, CodImporta,
      [](int codigo, const std::function<void()>& anda) { ExcluiImportacaoEcf(*dmdbMovra, codigo, anda); },
      [this] {
        AbreArquivosImportados(QString());
        CodImporta = UltimoCodImportaECF(*dmdbMovra);
      });
}

// Each back button closes the query of the grid it leaves before showing the previous page.
void TFrSpedEcf::BitBtn20Click() {
  FechaQueryGenerico(DBGrid8);
  mostra(TabSheet5, TabSheet5_1);
}

void TFrSpedEcf::BitBtn21Click() {
  FechaQueryGenerico(DBGrid9);
  mostra(TabSheet5, TabSheet5_2);
  DBGrid8->setFocus();
}

void TFrSpedEcf::BitBtn22Click() {
  FechaQueryGenerico(DBGrid10);
  mostra(TabSheet5, TabSheet5_3);
  DBGrid9->setFocus();
}

void TFrSpedEcf::Button43Click() { ExportaCsvDaGrade(DBGrid9, QStringLiteral("ExportaTabelasECF.csv")); }

void TFrSpedEcf::Button51Click() {
  // The file name includes the whole TEXTO_REG of the table chosen in `DBGrid9`.
  ExportaCsvDaGrade(DBGrid10, QStringLiteral("Exporta_TabECF_") + TextoDaLinhaAtual(DBGrid9, QStringLiteral("TEXTO_REG")) +
                                  QStringLiteral(".csv"));
}

void TFrSpedEcf::Button44Click() {
  DataSource* ds = DataSourceDaGrade(DBGrid10);
  // Without a data source behind the grid, nothing happens.
  if (!ds) return;
  // The suggested name comes from the current row's REG, with blanks trimmed, and its CODIMPORTA.
  const QString nome = NomeExportacaoEcf(TextoDaLinhaAtual(DBGrid10, QStringLiteral("REG")).trimmed(),
                                         TextoDaLinhaAtual(DBGrid10, QStringLiteral("CODIMPORTA")));
  const QString arquivo = dialogos().arquivoParaSalvar(QStringLiteral("Exporta para ECF"),
                                                       DiretorioExportaTxt() + QLatin1Char('/') + nome,
                                                       QStringLiteral("Arquivos ECF (*.txt);;Todos os arquivos (*)"));
  // Cancelling the file dialog, or answering no, stops the export before anything is written.
  if (arquivo.isEmpty()) return;
  if (!PerguntaSimNao(QStringLiteral("Exporta arquivo ECF para ") + QFileInfo(arquivo).fileName())) return;
  {
    TrabalhoLongo trabalho(this);
    // The export reports each step through `trabalho.Anda()`. The scope ends the long-work state
    // before the final question.
    ExportaTabelaEcf(*dmdbMovra, *ds->dataSet(), arquivo, [&trabalho] { trabalho.Anda(); });
  }
  if (PerguntaSimNao(QStringLiteral("exportação concluída. Quer ver o arquivo"))) AbreArquivoNoDesktop(arquivo);
}
