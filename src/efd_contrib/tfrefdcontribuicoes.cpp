/*
 * Builds the EFD-Contribuições window's own pages on the outer stacked control: a start page of
 * buttons, an import page that runs the importer on a chosen file while a label counts the lines
 * read, and a page whose inner stack holds the list of imports and the fields of the chosen one.
 * The click handlers move between pages through mostra. They also keep CodImpEfd, the import the
 * consultations work on, in step with imports, choices in the list and deletions. The consultation
 * and catalogue pages are added after the start page exists, because they put their own entry
 * buttons on it.
 */
#include "efd_contrib/tfrefdcontribuicoes.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "efd_contrib/importaefdcontrib.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/importacaojanela.h"
#include "ui/trabalholongo.h"

// Starts as nullptr; nothing in this file assigns it.
TFrEfdContribuicoes* FrEfdContribuicoes = nullptr;

TFrEfdContribuicoes::TFrEfdContribuicoes(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrEfdContribuicoes"),
                   CabecalhoModulo{QStringLiteral("SPED   -    EFD-CONTRIBUIÇÕES"), Qt::blue, Qt::cyan, QPoint(0, 3)},
                   parent) {
  BotaoRetornar->hide();  // every page has its own way back

  // Start page.
  TabSheet1 = CriaPagina(PageControl1, "TabSheet1");
  {
    auto* l = new QVBoxLayout(TabSheet1);
    Button29 = CriaBotao(TabSheet1, "Button29", QStringLiteral("IMPORTA EFD-CONTRIBUIÇÕES"));
    Button34 = CriaBotao(TabSheet1, "Button34", QStringLiteral("CONSULTAS EFD-CONTRIB IMPORTADAS"));
    BitBtn1 = CriaBotao(TabSheet1, "BitBtn1", QStringLiteral("&Retornar"));
    // The three start buttons share one fixed size so they line up in a column, and the stretch
    // added below keeps them at the top of the page.
    for (QPushButton* b : {Button29, Button34, BitBtn1}) {
      b->setFixedSize(320, 40);
      l->addWidget(b);
    }
    l->addStretch();
  }

  // Import page.
  TabSheetImporta = CriaPagina(PageControl1, "TabSheetImporta");
  {
    auto* l = new QVBoxLayout(TabSheetImporta);
    l->addWidget(CriaTituloPagina(TabSheetImporta, "LabelTituloImporta", QStringLiteral("IMPORTA EFD-CONTRIBUIÇÕES")));
    // The helper builds the path edit, the two buttons and the counter label as one group box; the
    // members keep its pointers so the click handlers can reach the widgets directly.
    const GrupoImportacao grupo = CriaGrupoImportacao(TabSheetImporta, "GroupBoxImporta", "EditArquivo",
                                                      "ButtonDefinir", "ButtonImportar", "LabelLinhasLidas");
    EditArquivo = grupo.caminho;
    ButtonDefinir = grupo.definir;
    ButtonImportar = grupo.importar;
    LabelLinhasLidas = grupo.contagem;
    l->addWidget(grupo.grupo);
    BitBtnRetornaImporta = CriaBotao(TabSheetImporta, "BitBtnRetornaImporta", QStringLiteral("&Retornar"));
    l->addLayout(LinhaDeBotoes({BitBtnRetornaImporta}));
    l->addStretch();
  }

  // Imports list (TabSheet9_1) and the chosen import (TabSheet9_2).
  TabSheet9 = CriaPagina(PageControl1, "TabSheet9");
  {
    auto* l = new QVBoxLayout(TabSheet9);
    l->addWidget(CriaTituloPagina(TabSheet9, "LabelTitulo9", QStringLiteral("EFD-CONTRIBUIÇÕES IMPORTADAS")));
    PageControlTab9 = Cria<QStackedWidget>(TabSheet9, "PageControlTab9");
    l->addWidget(PageControlTab9, 1);
  }
  TabSheet9_1 = CriaPagina(PageControlTab9, "TabSheet9_1");
  {
    auto* l = new QVBoxLayout(TabSheet9_1);
    BitBtn27 = CriaBotao(TabSheet9_1, "BitBtn27", QStringLiteral("&Retornar"));
    ButtonExcluiImportacao = CriaBotao(TabSheet9_1, "ButtonExcluiImportacao", QStringLiteral("EXCLUI IMPORTAÇÃO"));
    l->addLayout(LinhaDeBotoes({BitBtn27, ButtonExcluiImportacao}));
    l->addWidget(new QLabel(QStringLiteral("DUPLO CLIQUE NA IMPORTAÇÃO PARA CONSULTÁ-LA"), TabSheet9_1));
    // The bar starts hidden and counts from zero; it is only handed to the deletion helper, which
    // drives it.
    ProgressBarExclusao = Cria<QProgressBar>(TabSheet9_1, "ProgressBarExclusao");
    ProgressBarExclusao->setMinimum(0);
    ProgressBarExclusao->hide();
    l->addWidget(ProgressBarExclusao);
    DBGrid17 = CriaGrade(TabSheet9_1, "DBGrid17");
    l->addWidget(DBGrid17, 1);
  }
  TabSheet9_2 = CriaPagina(PageControlTab9, "TabSheet9_2");
  {
    auto* l = new QVBoxLayout(TabSheet9_2);
    BitBtn26 = CriaBotao(TabSheet9_2, "BitBtn26", QStringLiteral("&Retornar"));
    l->addLayout(LinhaDeBotoes({BitBtn26}));
    auto* grupo = Cria<QGroupBox>(TabSheet9_2, "GroupBoxEfdSelecionada", QStringLiteral(" EFD SELECIONADA "));
    auto* f = new QFormLayout(grupo);
    // Each caption is paired with the address of the member label it fills, so the loop below can
    // create the label and store it in the member. Because n advances in step, "CODIGO:" gets the
    // object name Label71 and "EMPRESA_NOME:" gets Label77.
    const std::pair<const char*, QLabel**> rotulos[] = {{"CODIGO:", &Label71},       {"ARQUIVO_DIR:", &Label72},
                                                        {"ARQUIVO_NOME:", &Label73}, {"DATA:", &Label74},
                                                        {"HORA:", &Label75},         {"EMPRESA_CNPJ:", &Label76},
                                                        {"EMPRESA_NOME:", &Label77}};
    int n = 71;
    for (const auto& [legenda, rotulo] : rotulos) {
      *rotulo = CriaRotulo(grupo, QStringLiteral("Label%1").arg(n++).toLatin1().constData());
      (*rotulo)->setTextInteractionFlags(Qt::TextSelectableByMouse);
      f->addRow(QString::fromLatin1(legenda), *rotulo);
    }
    l->addWidget(grupo);
    l->addStretch();
  }

  // Each pair links a button to the handler that its click runs.
  LigaBotoesNaFronteira<TFrEfdContribuicoes>(
      this, {{Button29, &TFrEfdContribuicoes::Button29Click},
             {ButtonDefinir, &TFrEfdContribuicoes::ButtonDefinirClick},
             {ButtonImportar, &TFrEfdContribuicoes::ButtonImportarClick},
             {BitBtnRetornaImporta, &TFrEfdContribuicoes::BitBtnRetornaImportaClick},
             {Button34, &TFrEfdContribuicoes::Button34Click},
             {BitBtn26, &TFrEfdContribuicoes::BitBtn26Click},
             {BitBtn27, &TFrEfdContribuicoes::BitBtn27Click},
             {ButtonExcluiImportacao, &TFrEfdContribuicoes::ButtonExcluiImportacaoClick}});
  // Both builders add pages to PageControl1 after TabSheet9 and entry buttons to TabSheet1, so
  // they must run after those widgets are created above.
  criaPaginasConsultas();
  criaPaginasCatalogo();
  LigaNaFronteira(DBGrid17, &QTableView::doubleClicked, this, &TFrEfdContribuicoes::DBGrid17DblClick);
  // BitBtn1 closes the window by rejecting the dialog instead of switching pages.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // Index 0 is TabSheet1, because it was the first page added to PageControl1.
  PageControl1->setCurrentIndex(0);
}

TFrEfdContribuicoes::~TFrEfdContribuicoes() = default;

// The inner stack changes only when a page for it is passed, so a call with nullptr keeps
// whichever inner page was last shown.
void TFrEfdContribuicoes::mostra(QWidget* pagina, QWidget* paginaInterna) {
  PageControl1->setCurrentWidget(pagina);
  if (paginaInterna) PageControlTab9->setCurrentWidget(paginaInterna);
}

// Clears the previous run's line count and fills the path with the stored last file. Focus then
// goes to Definir when no path is stored, or straight to Importar when one is.
void TFrEfdContribuicoes::Button29Click() {
  LabelLinhasLidas->clear();
  EditArquivo->setText(ObtemNomeArqImportaEfdContrib(QString()));
  mostra(TabSheetImporta);
  (EditArquivo->text().isEmpty() ? ButtonDefinir : ButtonImportar)->setFocus();
}

void TFrEfdContribuicoes::ButtonDefinirClick() {
  DefineArquivoParaImportar(EditArquivo, QStringLiteral("Arquivo EFD-Contribuições"));
}

// A path that ArquivoParaImportar rejects ends the handler before the configuration or any state
// is touched.
void TFrEfdContribuicoes::ButtonImportarClick() {
  const QString caminho = EditArquivo->text();
  if (!ArquivoParaImportar(caminho)) return;
  // The configuration keeps the last file that could be opened, also when its import stops.
  if (QFile f(caminho); f.open(QIODevice::ReadOnly)) GravaNomeArqImportaEfdContrib(caminho);
  // guardaEstado copies the importer's code only when it has one, so an import that stops before
  // creating a code keeps the previous CodImpEfd. NumLinhaTxt is always copied.
  ImportadorEfdContrib importador(*dmdbMovra);
  auto guardaEstado = [&] {
    if (!importador.CodImpEfd.isEmpty()) CodImpEfd = importador.CodImpEfd;
    NumLinhaTxt = importador.NumLinhaTxt;
  };
  // The state is saved on both paths. On an exception it is saved first and the exception is then
  // rethrown, so the caller still sees the failure. The TrabalhoLongo ends with the try block,
  // before the final message.
  try {
    TrabalhoLongo trabalho(this);
    AcompanhaImportacao(trabalho, LabelLinhasLidas, importador);
    importador.Importa(caminho, false);
  } catch (...) {
    guardaEstado();
    throw;
  }
  guardaEstado();
  // The final message is shown only when Importa returns normally.
  dialogos().mostraMensagem(importador.MensagemFinal);
}

void TFrEfdContribuicoes::BitBtnRetornaImportaClick() { mostra(TabSheet1); }

void TFrEfdContribuicoes::Button34Click() { ExibeEfdContribImportadas(QString()); }

// The grid's previous query is closed before a new one, sorted by ordem, is bound; both callers
// here pass an empty ordem. Columns are capped at 400, the first row is marked, and the list page
// is shown.
void TFrEfdContribuicoes::ExibeEfdContribImportadas(const QString& ordem) {
  FechaQueryGenerico(DBGrid17);
  LigaGrade(DBGrid17, CadEfdContribImportadas(*dmdbMovra, ordem));
  LimitaTamanhoColunaDBGrid(DBGrid17, 400);
  MarcaPrimeiraLinha(DBGrid17);
  mostra(TabSheet9, TabSheet9_1);
  DBGrid17->setFocus();
}

void TFrEfdContribuicoes::DBGrid17DblClick() {
  // A grid with no data source has nothing to read, so nothing changes.
  if (!DataSourceDaGrade(DBGrid17)) return;
  auto campo = [this](const char* nome) { return TextoDaLinhaAtual(DBGrid17, QString::fromLatin1(nome)); };
  // The chosen row's CODIGO becomes the import the consultations use; the other columns are only
  // shown on the detail page.
  CodImpEfd = campo("CODIGO");
  Label71->setText(CodImpEfd);
  Label72->setText(campo("ARQUIVO_DIR"));
  Label73->setText(campo("ARQUIVO_NOME"));
  Label74->setText(campo("DATA"));
  Label75->setText(campo("HORA"));
  Label76->setText(campo("EMPRESA_CNPJ"));
  Label77->setText(campo("EMPRESA_NOME"));
  mostra(TabSheet9, TabSheet9_2);
}

void TFrEfdContribuicoes::BitBtn26Click() {
  // The list stays open where the choice left it.
  mostra(TabSheet9, TabSheet9_1);
  DBGrid17->setFocus();
}

// Leaving the list gives its query back, so the list is read again when it is next opened.
void TFrEfdContribuicoes::BitBtn27Click() {
  FechaQueryGenerico(DBGrid17);
  mostra(TabSheet1);
}

// codigo is passed to be filled with the deleted import's key. The first lambda deletes by integer
// code while reporting progress, and the second rereads the list after a deletion.
void TFrEfdContribuicoes::ButtonExcluiImportacaoClick() {
  QString codigo;
  const bool excluida = ExcluiImportacaoComBarra(
      this, DBGrid17, ProgressBarExclusao, codigo,
      [](int cod, const std::function<void(int, int)>& progresso) {
        ExcluiImportacaoEfdContrib(*dmdbMovra, cod, progresso);
      },
      [this] { ExibeEfdContribImportadas(QString()); });
  // The consultations no longer have the deleted import to work on.
  if (excluida && codigo == CodImpEfd) CodImpEfd.clear();
}
