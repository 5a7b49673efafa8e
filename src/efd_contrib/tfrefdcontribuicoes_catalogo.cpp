// The pages of the EFD Contribuições layout catalogue: versions, blocks of a version, registers of
// a block and fields of a register, each with its edit panel (new, change, delete, look), reached
// from the start page's "VER LAYOUTS DA VERSÃO". The statements are the shared catalogue's.
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/pastas.h"
#include "efd_contrib/cargalayoutcontrib.h"
#include "efd_contrib/catalogoefdcontrib.h"
#include "efd_contrib/paginascontrib.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "ui/componentes.h"
#include "ui/editorcatalogo.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/navegadortabelas.h"

namespace {

// The object names and captions of one catalogue level: its page, grid, return button, four
// operation buttons, edit panel with its label, confirm and cancel buttons, and the panel's edit
// fields with their captions.
struct NivelContrib {
  const char* pagina;
  const char* titulo;
  const char* grade;
  const char* retornar;
  const char* operacoes[4];
  const char* painel;
  const char* rotulo;
  const char* confirma;
  const char* cancela;
  std::vector<CampoPainel> campos;
};

// n must be 0 (versions) to 3 (fields of a register); the only caller loops over exactly those
// values. The table is built once, on the first call.
const NivelContrib& nivelContrib(int n) {
  static const NivelContrib niveis[] = {
      {"TabSheet2_1", "TABELA DE VERSÕES", "DBGrid2", "BitBtn3", {"Button4", "Button5", "Button6", "Button7"},
       "GroupBox1", "Label8", "BitBtn7", "BitBtn8",
       {{"Edit1", "CÓDIGO:"}, {"Edit2", "DESCRICAO:"}, {"Edit3", "INICIO_VIGENCIA:"}, {"Edit4", "FIM_VIGENCIA:"},
        {"Edit5", "CONTROLE:"}}},
      {"TabSheet2_2", "TABELA DE BLOCOS", "DBGrid3", "BitBtn4", {"Button9", "Button10", "Button11", "Button12"},
       "GroupBox2", "Label9", "BitBtn9", "BitBtn10",
       {{"Edit6", "CÓDIGO:"}, {"Edit7", "CODVERSAO:"}, {"Edit8", "BLOCO:"}, {"Edit9", "DESCRICAO:"},
        {"Edit10", "OBS:"}, {"Edit11", "CONTROLE:"}}},
      {"TabSheet2_3", "TABELA DE TABELAS", "DBGrid4", "BitBtn5", {"Button14", "Button15", "Button16", "Button17"},
       "GroupBox3", "Label10", "BitBtn11", "BitBtn12",
       {{"Edit12", "CÓDIGO:"}, {"Edit13", "CODBLOCO:"}, {"Edit14", "TEXTO_REG:"}, {"Edit15", "NOME:"},
        {"Edit16", "DESCRICAO:"}, {"Edit17", "NIVEL:"}, {"Edit18", "OCORRENCIAS:"}, {"Edit19", "OBSERVAÇÕES:"},
        {"Edit20", "CONTROLE:"}}},
      {"TabSheet2_4", "TABELA DE CAMPOS DA TABELA", "DBGrid5", "BitBtn6",
       {"Button19", "Button20", "Button21", "Button22"}, "GroupBox4", "Label11", "BitBtn13", "BitBtn14",
       {{"Edit21", "CÓDIGO:"}, {"Edit22", "CODTABELA:"}, {"Edit23", "NUM_ORDEM:"}, {"Edit24", "NOME_CAMPO:"},
        {"Edit25", "DESCRICAO:"}, {"Edit26", "TIPO:"}, {"Edit27", "TAMANHO:"}, {"Edit28", "QTE DE DECIMAIS:"},
        {"Edit29", "OBRIGATÓRIO?:"}, {"Edit30", "CONTROLE:"}}},
  };
  return niveis[n];
}

// Captions in operation order: the button at index op starts panel operation op + 1, so "&Novo" is
// 1 and "&Ver" is 4.
const char* const kOperacoes[] = {"&Novo", "&Altera", "&Exclui", "&Ver"};

// This window's editors say "ADICIONA" for a new row, and their cancel button gives up an
// operation ("Desiste") or leaves a row looked at ("Volta").
void palavrasDoModulo(PainelCatalogo& p) {
  p.rotuloNovo = QStringLiteral("ADICIONA");
  p.cancelaEdicao = QStringLiteral("Desiste");
  p.cancelaConsulta = QStringLiteral("Volta");
}

}  // namespace

// Builds three areas reached from the start page: the four-level layout catalogue under TabSheet2,
// the auxiliary tables catalogue under TabSheet4 and the table browser under TabSheet3. Each
// catalogue level n keeps the grid of level n - 1 as gradeAcima, so opening a level reads its
// parent key from the current row of the level above.
void TFrEfdContribuicoes::criaPaginasCatalogo() {
  QPushButton* entrada = BotaoPaginaInicial(TabSheet1, "Button1", QStringLiteral("VER LAYOUTS DA VERSÃO"));
  QWidget* p2 = CriaPagina(PageControl1, "TabSheet2");
  auto* pc2 = paginaComControle<QStackedWidget>(p2, "PageControlTab2", "LabelTitulo2", QStringLiteral("VER LAYOUTS DA VERSÃO"));
  for (int n = 0; n < 4; ++n) {
    const NivelContrib& d = nivelContrib(n);
    QWidget* pagina = CriaPagina(pc2, d.pagina);
    auto* l = new QVBoxLayout(pagina);
    QPushButton* retornar = CriaBotao(pagina, d.retornar, QStringLiteral("&Retornar"));
    QList<QPushButton*> ops;
    for (int op = 0; op < 4; ++op) ops << CriaBotao(pagina, d.operacoes[op], QString::fromLatin1(kOperacoes[op]));
    // The title's object name is derived from the grid's name, so level 0's title becomes
    // "DBGrid2_Titulo".
    l->addLayout(TituloEBotoes(CriaTitulo(pagina, (QString::fromLatin1(d.grade) + "_Titulo").toLatin1().constData(),
                                          QString::fromUtf8(d.titulo)),
                               {retornar, ops[0], ops[1], ops[2], ops[3]}));
    // The level's bulk buttons: loaders of the blocks and registers, and the version's export and
    // its loading back.
    if (n == 0) {
      QPushButton* exporta = CriaBotao(pagina, "Button23", QStringLiteral("EXPORTA TXT - VERSÃO"));
      QPushButton* importa = CriaBotao(pagina, "Button3", QStringLiteral("Importa TXT - VERSÃO"));
      l->addLayout(LinhaDeBotoes({exporta, importa}));
      // Every bulk action runs inside ExecutaNaFronteira, like the other handlers here.
      connect(exporta, &QPushButton::clicked, this, [this] { ExecutaNaFronteira([&] { exportaVersao(); }); });
      connect(importa, &QPushButton::clicked, this, [this] { ExecutaNaFronteira([&] { carregaNivel(0); }); });
    } else if (n < 3) {
      // Level 1 gets "Button8" (blocks loader) and level 2 gets "Button13" (registers loader);
      // level 3 gets no loader button.
      QPushButton* importa = CriaBotao(pagina, n == 1 ? "Button8" : "Button13", QStringLiteral("Importa TXT"));
      l->addLayout(LinhaDeBotoes({importa}));
      connect(importa, &QPushButton::clicked, this, [this, n] { ExecutaNaFronteira([&] { carregaNivel(n); }); });
    }
    // The header is named after the page plus "_Pai", for example "TabSheet2_2_Pai";
    // abreNivelCatalogo finds it by that name to write the parent's code and description.
    QLabel* cabecalho = CriaRotulo(pagina, (QString::fromLatin1(d.pagina) + "_Pai").toLatin1().constData());
    l->addWidget(cabecalho);
    PainelCatalogo& p = PaineisCatalogo[n];
    p.catalogo = &CatalogoEfdContrib();
    p.nivel = n;
    p.primeiroEdit = n == 0 ? 1 : 2;
    palavrasDoModulo(p);
    l->addWidget(MontaPainelCatalogo(pagina, p, d.painel, d.rotulo, d.confirma, d.cancela, d.campos));
    p.grade = CriaGrade(pagina, d.grade);
    // Only level 0 has no gradeAcima, which is what makes abreNivelCatalogo skip the parent lookup
    // there. This depends on the previous iteration having already created the grid above.
    p.gradeAcima = n == 0 ? nullptr : PaineisCatalogo[n - 1].grade;
    l->addWidget(p.grade, 1);
    if (n == 0)
      for (int i : {2, 3}) p.edits[i]->setInputMask(QStringLiteral("99/99/9999;_"));
    // op + 1 because the panel operations are numbered from 1.
    for (int op = 0; op < 4; ++op)
      connect(ops[op], &QPushButton::clicked, this,
              [this, n, op] { ExecutaNaFronteira([&] { OperacaoPainelCatalogo(PaineisCatalogo[n], op + 1); }); });
    // After a confirm that succeeds, the level is read again so the grid shows the change, and
    // then the panel closes. When the confirm fails, the panel stays open with what was typed.
    connect(p.confirma, &QPushButton::clicked, this, [this, n] {
      ExecutaNaFronteira([&] {
        if (!ConfirmaPainelCatalogo(*dmdbMovra, PaineisCatalogo[n])) return;
        abreNivelCatalogo(n);
        FechaPainelCatalogo(PaineisCatalogo[n]);
      });
    });
    connect(p.cancela, &QPushButton::clicked, this, [this, n] { FechaPainelCatalogo(PaineisCatalogo[n]); });
    // Down: a double-click opens the level below for the current row.
    if (n < 3)
      connect(p.grade, &QTableView::doubleClicked, this,
              [this, n] { ExecutaNaFronteira([&] { abreNivelCatalogo(n + 1); }); });
    // Up: the page's grid is given back; the versions page closes back to the start page.
    connect(retornar, &QPushButton::clicked, this, [this, n, pc2] {
      FechaPainelCatalogo(PaineisCatalogo[n]);
      // The level's grid gives back its query before the page above, or the start page, is shown.
      FechaQueryGenerico(PaineisCatalogo[n].grade);
      if (n == 0) mostraPagina(TabSheet1);
      else pc2->setCurrentIndex(n - 1);
    });
  }
  connect(entrada, &QPushButton::clicked, this, [this] { ExecutaNaFronteira([&] { abreNivelCatalogo(0); }); });

  // The catalogue of the auxiliary code tables: one level, with its edit panel.
  QPushButton* auxiliares = BotaoPaginaInicial(TabSheet1, "Button24", QStringLiteral("Ver Tabelas Auxiliares"));
  // The auxiliary tables area has a single level, so its panel has no grid above and the catalogue
  // is opened without a parent key.
  QWidget* p4 = CriaPagina(PageControl1, "TabSheet4");
  auto* pc4 = paginaComControle<QStackedWidget>(p4, "PageControlTab4", "LabelTitulo4", QStringLiteral("TABELAS DIVERSAS"));
  QWidget* p41 = CriaPagina(pc4, "TabSheet4_1");
  auto* l41 = new QVBoxLayout(p41);
  QPushButton* retornar = CriaBotao(p41, "BitBtn15", QStringLiteral("&Retornar"));
  QList<QPushButton*> ops;
  const char* nomes[] = {"Button25", "Button26", "Button27", "Button28"};
  for (int op = 0; op < 4; ++op) ops << CriaBotao(p41, nomes[op], QString::fromLatin1(kOperacoes[op]));
  l41->addLayout(TituloEBotoes(CriaTitulo(p41, "LabelTitulo4_1", QStringLiteral("CATÁLOGO DE TABELAS")),
                               {retornar, ops[0], ops[1], ops[2], ops[3]}));
  PainelCatalogo& p = PainelTabsAux;
  p.catalogo = &CatalogoTabsAuxEfdContrib();
  p.nivel = 0;
  p.primeiroEdit = 2;
  palavrasDoModulo(p);
  l41->addWidget(MontaPainelCatalogo(p41, p, "GroupBox5", "Label48", "BitBtn19", "BitBtn20",
                                     {{"Edit31", "CÓDIGO:"},
                                      {"Edit32", "NUM. ORDEM:"},
                                      {"Edit33", "SIGLA:"},
                                      {"Edit34", "NOME:"},
                                      {"Edit35", "FINALIDADE:"},
                                      {"Edit36", "CONTROLE:"}}));
  p.grade = CriaGrade(p41, "DBGrid6");
  l41->addWidget(p.grade, 1);
  // abre rereads level 0 of the auxiliary catalogue with no parent and shows its page. It is
  // captured by value both by the entry button and by the confirm handler, which calls it to
  // refresh the grid after a change.
  auto abre = [this, p4, p41] {
    FechaQueryGenerico(PainelTabsAux.grade);
    LigaGrade(PainelTabsAux.grade, AbreNivelCatalogo(*dmdbMovra, CatalogoTabsAuxEfdContrib(), 0, QString(), QString()));
    MarcaPrimeiraLinha(PainelTabsAux.grade);
    LimitaTamanhoColunaDBGrid(PainelTabsAux.grade, 400);
    mostraPagina(p4, p41);
  };
  connect(auxiliares, &QPushButton::clicked, this, [abre] { ExecutaNaFronteira(abre); });
  for (int op = 0; op < 4; ++op)
    connect(ops[op], &QPushButton::clicked, this,
            [this, op] { ExecutaNaFronteira([&] { OperacaoPainelCatalogo(PainelTabsAux, op + 1); }); });
  connect(p.confirma, &QPushButton::clicked, this, [this, abre] {
    ExecutaNaFronteira([&] {
      if (!ConfirmaPainelCatalogo(*dmdbMovra, PainelTabsAux)) return;
      abre();
      FechaPainelCatalogo(PainelTabsAux);
    });
  });
  connect(p.cancela, &QPushButton::clicked, this, [this] { FechaPainelCatalogo(PainelTabsAux); });
  // Returning from the auxiliary page gives back its grid's query and shows the start page.
  ligaRetorno(retornar, {p.grade}, TabSheet1);

  // The tables page: the module's tables (names beginning "EFD_CTRIB") and the rows of the one
  // double-clicked, sorted by a click on a column title.
  QPushButton* tabelas = BotaoPaginaInicial(TabSheet1, "Button2", QStringLiteral("VER TABELAS EFD-CONTRIBUIÇÕES"));
  TabSheet3 = CriaPagina(PageControl1, "TabSheet3");
  auto* l3 = new QVBoxLayout(TabSheet3);
  QPushButton* retornaTabelas = CriaBotao(TabSheet3, "BitBtn2", QStringLiteral("&Retornar"));
  l3->addLayout(TituloEBotoes(CriaTitulo(TabSheet3, "LabelTitulo3", QStringLiteral("TABELAS EFD-CONTRIBUIÇÕES")),
                              {retornaTabelas}));
  // The browser's list and grid are stored in TodasAsTabelas, which the double-click, header-click
  // and return handlers below use.
  l3->addLayout(MontaNavegadorTabelas(TabSheet3, TodasAsTabelas, QString(), "ListBox1", "DBGrid1"), 1);
  connect(tabelas, &QPushButton::clicked, this, [this] { ExecutaNaFronteira([&] { Button2Click(); }); });
  connect(TodasAsTabelas.lista, &QListWidget::itemDoubleClicked, this,
          [this] { ExecutaNaFronteira([&] { TodasAsTabelas.Mostra(QString()); }); });
  connect(TodasAsTabelas.grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int coluna) { ExecutaNaFronteira([&] { TodasAsTabelas.TituloClicado(coluna); }); });
  ligaRetorno(retornaTabelas, {TodasAsTabelas.grade}, TabSheet1);
}

// Keeps only the table names that start with "EFD_CTRIB". The comparison is case-sensitive, so a
// lower-case name would be left out. The browser's list is refilled before its page is shown.
void TFrEfdContribuicoes::Button2Click() {
  QStringList todas, modulo;
  dmdbMovra->PegaNomesTabelas(todas);
  for (const QString& t : todas)
    if (t.startsWith(QLatin1String("EFD_CTRIB"))) modulo << t;
  TodasAsTabelas.Preenche(modulo);
  mostraPagina(TabSheet3);
}

namespace {
// The key of a grid's current row, or a message when it shows none.
bool linhaEscolhida(QTableView* g, QString& codigo) {
  // Nothing can be taken from a grid with no data source, no model or no rows, so the user is told
  // and false is returned.
  if (!DataSourceDaGrade(g) || !g->model() || g->model()->rowCount() == 0) {
    dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
    return false;
  }
  codigo = TextoDaLinhaAtual(g, QStringLiteral("CODIGO"));
  return true;
}
}  // namespace

// Exports the version in the current row of the versions grid to a fixed file name in the export
// folder. The message shows the count with thousands separators, and the user is then asked
// whether to open the file.
void TFrEfdContribuicoes::exportaVersao() {
  QString versao;
  if (!linhaEscolhida(PaineisCatalogo[0].grade, versao)) return;
  const QString caminho = DiretorioExportaTxt() + QStringLiteral("/ExportaEFD-CONTRIB-TODOS.TXT");
  const int linhas = ExportaVersaoEfdContrib(*dmdbMovra, versao, caminho);
  dialogos().mostraMensagem(QStringLiteral("Gravado %1 registros no arquivo\n%2").arg(fb::thousands(linhas), caminho));
  if (dialogos().perguntaSimNao(QStringLiteral("Quer vê-lo?"), QString())) AbreArquivoNoDesktop(caminho);
}

// Loads the level's rows from a file: the version's exported catalogue (level 0, into the chosen
// version), the blocks of the chosen version (1) or the registers of the blocks (2). The level
// loaded into must show no rows, so that nothing is loaded twice.
void TFrEfdContribuicoes::carregaNivel(int n) {
  // A version must be chosen even for level 2, whose loader does not take it.
  QString versao;
  if (!linhaEscolhida(PaineisCatalogo[0].grade, versao)) return;
  // The emptiness check uses grid 1 for levels 0 and 1, and grid 2 for level 2.
  QTableView* destino = PaineisCatalogo[n == 0 ? 1 : n].grade;
  // For level 0, the blocks level is opened first for the chosen version, so the check below sees
  // that version's blocks. The versions page is then put back in view.
  if (n == 0) {
    abreNivelCatalogo(1);
    mostraPagina(PageControl1->findChild<QWidget*>("TabSheet2"), PaineisCatalogo[0].grade->parentWidget());
  }
  if (destino->model() && destino->model()->rowCount() > 0) {
    dialogos().mostraMensagem(QStringLiteral("só pode haver importação se a tabela estiver vazia"));
    return;
  }
  const char* pergunta[] = {"Importa a versão exportada", "Importa Registros BLOCOS todos",
                            "Importa Registros tabelas todos"};
  if (!dialogos().perguntaSimNao(QString::fromUtf8(pergunta[n]) + QStringLiteral("?"), QString())) return;
  const QString caminho = dialogos().arquivoParaAbrir(QStringLiteral("Arquivo de layout"), DiretorioImportaRegs(),
                                                      QStringLiteral("Texto (*.txt *.TXT);;Todos (*)"));
  // An empty path means the file dialog was cancelled, so nothing is loaded.
  if (caminho.isEmpty()) return;
  int linhas = 0;
  try {
    linhas = n == 0   ? CarregaVersaoExportadaEfdContrib(*dmdbMovra, versao, caminho)
             : n == 1 ? CarregaBlocosEfdContrib(*dmdbMovra, versao, caminho)
                      : CarregaTabsEfdContrib(*dmdbMovra, caminho);
  } catch (...) {
    if (n > 0) abreNivelCatalogo(n);  // the rows written before the line it stopped at
    throw;
  }
  // Only levels 1 and 2 are read again after loading; a level-0 load leaves the versions page as
  // it is.
  if (n > 0) abreNivelCatalogo(n);
  dialogos().mostraMensagem(QStringLiteral("concluído: %1 linha(s) gravada(s)").arg(fb::thousands(linhas)));
}

// For any level above 0, the parent key is the CODIGO of the current row in the grid above. With
// no row there, the user is told and this level's grid is left untouched.
void TFrEfdContribuicoes::abreNivelCatalogo(int n) {
  PainelCatalogo& p = PaineisCatalogo[n];
  QString pai;
  if (p.gradeAcima) {
    if (!DataSourceDaGrade(p.gradeAcima) || !p.gradeAcima->model() || p.gradeAcima->model()->rowCount() == 0) {
      dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
      return;
    }
    pai = TextoDaLinhaAtual(p.gradeAcima, QStringLiteral("CODIGO"));
  }
  // The old query is closed before the level is bound again, filtered by the parent key (empty for
  // level 0).
  FechaQueryGenerico(p.grade);
  LigaGrade(p.grade, AbreNivelCatalogo(*dmdbMovra, CatalogoEfdContrib(), n, pai, QString()));
  MarcaPrimeiraLinha(p.grade);
  LimitaTamanhoColunaDBGrid(p.grade, 300);
  QWidget* pagina = p.grade->parentWidget();
  if (p.gradeAcima) {
    // The header then reads, for example, "pertence a: 5 - <description>" for parent code 5, where
    // the description is that row's DESCRICAO.
    const QString descricao = TextoDaLinhaAtual(p.gradeAcima, QStringLiteral("DESCRICAO"));
    pagina->findChild<QLabel*>(pagina->objectName() + "_Pai")
        ->setText(QStringLiteral("pertence a: ") + pai + QStringLiteral(" - ") + descricao);
  }
  // TabSheet2 is shown with this level's page in front, and the level's grid takes focus.
  mostraPagina(PageControl1->findChild<QWidget*>("TabSheet2"), pagina);
  p.grade->setFocus();
}
