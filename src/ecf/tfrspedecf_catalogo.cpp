// The pages of the ECF layout catalogue (versions, blocks, registers and fields with their edit
// panels, the fields of a version), the table text with "EXECUTA", the loading of field rows
// from a text, and the table browser. The SQL and text work lives in catalogoecf.cpp.
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/catalogolayout.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/pastas.h"
#include "core/rotinasgerais.h"
#include "ecf/catalogoecf.h"
#include "ecf/tfrspedecf.h"
#include "fb/error.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// Caption shared by every return button on these pages.
const QString kRetornar = QStringLiteral("&Retornar");

// What the four levels differ in; the columns are those of catalogoecf.cpp.
struct NivelEcf {
  // Object name of the level's page inside PageControlTab2.
  const char* pagina;
  const char* titulo;
  const char* textoTitulo;
  // Object name of the level's grid; levels 1 and 2 use DBGrid3 and DBGrid2, in that order,
  // matching the double-click slots that open the level below.
  const char* grade;
  int largura;  // column width cap
  const char* retornar;
  // Object names of the &NOVO, &ALTERA, &EXCLUI and &VER buttons, in the order of kOperacoes.
  const char* operacoes[4];
  const char* painel;
  const char* rotulo;
  const char* confirma;
  const char* cancela;
  // Copied into the panel's primeiroEdit before MontaPainelCatalogo builds the panel.
  int primeiroEdit;
  // Edit name and caption of each panel field; MontaPaginaNivel later picks edits by position in
  // the panel's edits.
  std::vector<CampoPainel> campos;
};

// Returns the description of level n: 0 versions, 1 blocks, 2 registers, 3 fields. There is no
// bounds check, so n must be 0 to 3; the result refers to static storage and stays valid for the
// life of the program.
const NivelEcf& nivelEcf(int n) {
  static const NivelEcf niveis[] = {
      {"TabSheet2_1", "Label4", "versões do layout", "DBGrid1", 500, "BitBtn1",
       {"Button2", "Button3", "Button4", "Button5"}, "GroupBox1", "Label8", "BitBtn5", "BitBtn6", 1,
       {{"Edit1", "CÓDIGO:"},
        {"Edit2", "DESCRIÇÃO:"},
        {"Edit3", "DATA INICIO VIGÊNCIA:"},
        {"Edit4", "DATA FIM VIGÊNCIa:"},
        {"Edit5", "CONTROLE|:"}}},
      {"TabSheet2_2", "Label5", "BLOCOS", "DBGrid3", 500, "BitBtn2",
       {"Button10", "Button11", "Button12", "Button13"}, "GroupBox3", "Label10", "BitBtn9", "BitBtn10", 2,
       {{"Edit13", "CODIGO:"},
        {"Edit14", "CODVERSAO:"},
        {"Edit15", "BLOCO:"},
        {"Edit16", "DESCRICAO:"},
        {"Edit17", "OBSERVAÇÕES:"},
        {"Edit18", "CONTROLE:"}}},
      {"TabSheet2_3", "Label6", "TABELAS DO BLOCO", "DBGrid2", 300, "BitBtn3",
       {"Button6", "Button7", "Button8", "Button9"}, "GroupBox2", "Label9", "BitBtn7", "BitBtn8", 3,
       {{"Edit6", "CODIGO:"},
        {"Edit7", "CODBLOCO:"},
        {"Edit33", "TEXTO REG.:"},
        {"Edit8", "NOME:"},
        {"Edit9", "DESCRICAO:"},
        {"Edit10", "OCORRENCIAS:"},
        {"Edit11", "OBSERVAÇÕES:"},
        {"Edit12", "CONTROLE:"}}},
      {"TabSheet2_4", "Label7", "CAMPOS DA TABELA DO BLOCO", "DBGrid4", 300, "BitBtn4",
       {"Button14", "Button15", "Button16", "Button17"}, "GroupBox4", "Label11", "BitBtn11", "BitBtn12", 2,
       {{"Edit19", "CÓDIGO:"},
        {"Edit20", "COD. TABELA:"},
        {"Edit21", "REGISTRO:"},
        {"Edit22", "ORDEM:"},
        {"Edit23", "TIPO:"},
        {"Edit24", "TAMANHO:"},
        {"Edit25", "DECIMAIS:"},
        {"Edit26", "NOME:"},
        {"Edit27", "DESCRIÇÃO:"},
        {"Edit28", "VALORES VÁLIDOS:"},
        {"Edit29", "OBRIGATÓRIO:"},
        {"Edit30", "REGRAS DE VALIDAÇÃO:"},
        {"Edit31", "CONTROLE:"}}},
  };
  return niveis[n];
}

// Captions of the four operation buttons; the button at position op asks OperacaoPainelCatalogo
// for operation op + 1, so &NOVO is 1 and &VER is 4.
const char* const kOperacoes[] = {"&NOVO", "&ALTERA", "&EXCLUI", "&VER"};

// The header texts of the row chosen on the way down: its catalogue key and its description.
QString codigoDaLinha(QTableView* g) {
  // An empty CODIGO, from an empty grid or no current row, becomes "0", so the level below is
  // opened with key "0" rather than an empty key.
  const QString c = TextoDaLinhaAtual(g, QStringLiteral("CODIGO"));
  return c.isEmpty() ? QStringLiteral("0") : c;
}
// Example: a current row with CODIGO 3 and DESCRICAO "ECF" gives "versão: 3 - ECF".
QString textoVersao(QTableView* g) {
  return QStringLiteral("versão: ") + codigoDaLinha(g) + QStringLiteral(" - ") +
         TextoDaLinhaAtual(g, QStringLiteral("DESCRICAO"));
}
QString textoBloco(QTableView* g) {
  return QStringLiteral("BLOCO: ") + codigoDaLinha(g) + QStringLiteral(" - ") +
         TextoDaLinhaAtual(g, QStringLiteral("DESCRICAO"));
}
// Registers also show their NOME between key and description.
QString textoTabela(QTableView* g) {
  return QStringLiteral("TABELA: ") + codigoDaLinha(g) + QStringLiteral(" - ") +
         TextoDaLinhaAtual(g, QStringLiteral("NOME")) + QStringLiteral(" - ") +
         TextoDaLinhaAtual(g, QStringLiteral("DESCRICAO"));
}

// Lines are not wrapped, so each command line of the generated texts stays on one screen line.
QPlainTextEdit* memo(QWidget* pai, const char* nome) {
  auto* m = Cria<QPlainTextEdit>(pai, nome);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

}  // namespace

// Button1 and Button27 belong to the menu page and PageControl1 to the window, and all must exist
// before this runs, since they are connected or filled here.
void TFrSpedEcf::MontaPaginasCatalogo() {
  // TabSheet2: the catalogue, under its title.
  TabSheet2 = CriaPagina(PageControl1, "TabSheet2");
  {
    auto* l = new QVBoxLayout(TabSheet2);
    Label3 = CriaTitulo(TabSheet2, "Label3", QStringLiteral("loyout das tabelas sped ecf para PGV ECF"));
    l->addWidget(Label3);
    PageControlTab2 = Cria<QStackedWidget>(TabSheet2, "PageControlTab2");
    l->addWidget(PageControlTab2, 1);
  }
  // The four level pages are added first and in level order, so index n of PageControlTab2 is
  // level n. AbreNivel and sobe rely on this, and each level's grid must exist before the next
  // level reads it as its grid above.
  for (int n = 0; n < 4; ++n) MontaPaginaNivel(n);

  // The fields of the version, with their register, block and version.
  TabSheet2_6 = CriaPagina(PageControlTab2, "TabSheet2_6");
  {
    auto* l = new QVBoxLayout(TabSheet2_6);
    BitBtn13 = CriaBotao(TabSheet2_6, "BitBtn13", kRetornar);
    auto* exibir = new QGroupBox(QStringLiteral(" EXIBIR "), TabSheet2_6);
    auto* el = new QHBoxLayout(exibir);
    SpeedButton1 = CriaBotao(exibir, "SpeedButton1", QStringLiteral("Campos"));
    SpeedButton2 = CriaBotao(exibir, "SpeedButton2", QStringLiteral("Tabs"));
    // QButtonGroup is exclusive by default, so Campos and Tabs act as a two-way toggle; both are
    // connected below to Button18Click, which reloads DBGrid5.
    auto* grupo = new QButtonGroup(exibir);
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) {
      b->setCheckable(true);
      grupo->addButton(b);
      el->addWidget(b);
    }
    SpeedButton1->setChecked(true);
    auto* topo = LinhaDeBotoes({BitBtn13});
    // The title and the EXIBIR group are inserted right after BitBtn13, at positions 1 and 2 of
    // the row.
    topo->insertWidget(1, CriaTitulo(TabSheet2_6, "Label35", QStringLiteral("Consulta LAYOUTs da Versão")));
    topo->insertWidget(2, exibir);
    l->addLayout(topo);
    Label36 = CriaRotulo(TabSheet2_6, "Label36");
    l->addWidget(Label36);
    DBGrid5 = CriaGrade(TabSheet2_6, "DBGrid5");
    l->addWidget(DBGrid5, 1);
  }

  // TabSheet3: the table text, which "EXECUTA" sends as one command.
  TabSheet3 = CriaPagina(PageControl1, "TabSheet3");
  {
    auto* l = new QVBoxLayout(TabSheet3);
    BitBtn15 = CriaBotao(TabSheet3, "BitBtn15", kRetornar);
    Button26 = CriaBotao(TabSheet3, "Button26", QStringLiteral("EXECUTA"));
    l->addLayout(TituloEBotoes(
        CriaTitulo(TabSheet3, "Label12", QStringLiteral("comandos criar tabelas com base nos layouts")), {BitBtn15, Button26}));
    Memo1 = memo(TabSheet3, "Memo1");
    l->addWidget(Memo1, 1);
  }

  // TabSheet4: the table browser.
  TabSheet4 = CriaPagina(PageControl1, "TabSheet4");
  {
    auto* l = new QVBoxLayout(TabSheet4);
    BitBtnTabelasRetornar = CriaBotao(TabSheet4, "BitBtnTabelasRetornar", kRetornar);
    l->addLayout(TituloEBotoes(CriaTitulo(TabSheet4, "Label37", QStringLiteral("TABELAS SPED ECF LIDOS")),
                               {BitBtnTabelasRetornar}));
    auto* paginas = Cria<QStackedWidget>(TabSheet4, "PageControlTab4");
    l->addWidget(paginas, 1);
    TabSheet4_1 = CriaPagina(paginas, "TabSheet4_1");
    (new QVBoxLayout(TabSheet4_1))
        ->addLayout(MontaNavegadorTabelas(TabSheet4_1, Navegador, QStringLiteral("TABELAS SPED ECF"), "ListBox1", "DBGrid7"));
    ListBox1 = Navegador.lista;
    DBGrid7 = Navegador.grade;
  }

  // TabSheet8: the field rows of a text, line by line.
  TabSheet8 = CriaPagina(PageControl1, "TabSheet8");
  {
    auto* l = new QVBoxLayout(TabSheet8);
    BitBtn29 = CriaBotao(TabSheet8, "BitBtn29", kRetornar);
    l->addLayout(LinhaDeBotoes({BitBtn29}));
    // Button52Click replaces these texts with the chosen file name and the import marker.
    Label76 = CriaTitulo(TabSheet8, "Label76", QStringLiteral("TESTA COMANDO SQL"));
    Label77 = CriaTitulo(TabSheet8, "Label77", QStringLiteral("TESTA COMANDO SQL"));
    l->addWidget(Label76);
    l->addWidget(Label77);
    PageControlTab8 = Cria<QTabWidget>(TabSheet8, "PageControlTab8");
    l->addWidget(PageControlTab8, 1);
    // TabSheet8_1 holds the editable source text (Memo7); the other two tabs hold the read-only
    // results that Button53Click writes.
    auto* origem = Cria<QWidget>(PageControlTab8, "TabSheet8_1");
    auto* ol = new QVBoxLayout(origem);
    Button53 = CriaBotao(origem, "Button53", QStringLiteral("MONTA COMANDO SQL"));
    ol->addLayout(LinhaDeBotoes({Button53}));
    Memo7 = memo(origem, "Memo7");
    ol->addWidget(Memo7, 1);
    auto* linhas = Cria<QWidget>(PageControlTab8, "TabSheet8_2");
    auto* ll = new QVBoxLayout(linhas);
    Button54 = CriaBotao(linhas, "Button54", QStringLiteral("EXECUTA COMANDO"));  // no action
    ll->addLayout(LinhaDeBotoes({Button54}));
    Memo8 = memo(linhas, "Memo8");
    Memo8->setReadOnly(true);
    ll->addWidget(Memo8, 1);
    auto* listas = Cria<QWidget>(PageControlTab8, "TabSheet8_3");
    Memo9 = memo(listas, "Memo9");
    Memo9->setReadOnly(true);
    (new QVBoxLayout(listas))->addWidget(Memo9, 1);
    PageControlTab8->addTab(origem, QStringLiteral("     TEXTO ORIGEM     "));
    PageControlTab8->addTab(linhas, QStringLiteral("     COMANDO SQL - LINHAS     "));
    PageControlTab8->addTab(listas, QStringLiteral("    COMANDOS SQL - LISTAS     "));
    // This choice is made only here: Button52Click switches only PageControl1, so later the tab
    // last chosen stays in view.
    PageControlTab8->setCurrentWidget(listas);
  }

  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrSpedEcf::Button1Click);
  LigaNaFronteira(Button27, &QPushButton::clicked, this, &TFrSpedEcf::Button27Click);
  LigaNaFronteira(DBGrid1, &QTableView::doubleClicked, this, &TFrSpedEcf::DBGrid1DblClick);
  LigaNaFronteira(DBGrid3, &QTableView::doubleClicked, this, &TFrSpedEcf::DBGrid3DblClick);
  LigaNaFronteira(DBGrid2, &QTableView::doubleClicked, this, &TFrSpedEcf::DBGrid2DblClick);
  // SpeedButton1 and SpeedButton2 share Button18's slot; any of the three reloads the fields of
  // the current version.
  LigaBotoesNaFronteira(this, {
      {BitBtn1, &TFrSpedEcf::BitBtn1Click},     {BitBtn2, &TFrSpedEcf::BitBtn2Click},
      {BitBtn3, &TFrSpedEcf::BitBtn3Click},     {BitBtn4, &TFrSpedEcf::BitBtn4Click},
      {Button18, &TFrSpedEcf::Button18Click},   {SpeedButton1, &TFrSpedEcf::Button18Click},
      {SpeedButton2, &TFrSpedEcf::Button18Click}, {BitBtn13, &TFrSpedEcf::BitBtn13Click},
      {Button23, &TFrSpedEcf::Button23Click},   {Button25, &TFrSpedEcf::Button25Click},
      {Button26, &TFrSpedEcf::Button26Click},   {BitBtn15, &TFrSpedEcf::BitBtn15Click},
      {Button24, &TFrSpedEcf::Button24Click},   {Button28, &TFrSpedEcf::Button28Click},
      {Button29, &TFrSpedEcf::Button29Click},   {Button52, &TFrSpedEcf::Button52Click},
      {Button53, &TFrSpedEcf::Button53Click},   {BitBtn29, &TFrSpedEcf::BitBtn29Click},
      {BitBtnTabelasRetornar, &TFrSpedEcf::BitBtnTabelasRetornarClick},
  });
  LigaNaFronteira(ListBox1, &QListWidget::itemDoubleClicked, this, &TFrSpedEcf::ListBox1DblClick);
  // A title click reaches the slot as the section index of DBGrid7's header.
  LigaNaFronteira(DBGrid7->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedEcf::DBGrid7TitleClick);
  // "TEXTOS" (Button34) opens the source-text pages (tfrspedecf_textos.cpp), which connect it.
}

void TFrSpedEcf::MontaPaginaNivel(int n) {
  const NivelEcf& d = nivelEcf(n);
  QWidget* pagina = CriaPagina(PageControlTab2, d.pagina);
  (n == 0 ? TabSheet2_1 : n == 1 ? TabSheet2_2 : n == 2 ? TabSheet2_3 : TabSheet2_4) = pagina;
  auto* l = new QVBoxLayout(pagina);

  QPushButton* retornar = CriaBotao(pagina, d.retornar, kRetornar);
  QList<QPushButton*> operacoes;
  // Created in kOperacoes order, so operacoes[op] always holds the caption for operation op + 1.
  for (int op = 0; op < 4; ++op) operacoes << CriaBotao(pagina, d.operacoes[op], QString::fromLatin1(kOperacoes[op]));
  QLabel* titulo = CriaTitulo(pagina, d.titulo, QString::fromUtf8(d.textoTitulo));
  l->addLayout(TituloEBotoes(titulo, {retornar, operacoes[0], operacoes[1], operacoes[2], operacoes[3]}));

  // The level's own buttons, and the header of the rows chosen on the way down.
  auto botao = [&](const char* nome, const char* texto) { return CriaBotao(pagina, nome, QString::fromUtf8(texto)); };
  // Each header label is added to the layout as it is made, so the labels sit below the title row
  // and above any row of buttons added after them.
  auto rotulo = [&](const char* nome) {
    QLabel* r = CriaRotulo(pagina, nome);
    l->addWidget(r);
    return r;
  };
  // Level 0 gets the version tools, and level 3 (default) gets the field tools with the three
  // inherited header labels.
  switch (n) {
    case 0:
      Label4 = titulo;
      BitBtn1 = retornar;
      Button18 = botao("Button18", "Consulta LAYOUTs da Versão");
      Button23 = botao("Button23", "Gera comandos Cria Tabela");
      Button34 = botao("Button34", "TEXTOS");
      l->addLayout(LinhaDeBotoes({Button18, Button23, Button34}));
      break;
    case 1:
      Label5 = titulo;
      BitBtn2 = retornar;
      Label24 = rotulo("Label24");
      break;
    case 2:
      Label6 = titulo;
      BitBtn3 = retornar;
      Label25 = rotulo("Label25");
      Label26 = rotulo("Label26");
      break;
    default:
      Label7 = titulo;
      BitBtn4 = retornar;
      Label27 = rotulo("Label27");
      Label28 = rotulo("Label28");
      Label29 = rotulo("Label29");
      Button24 = botao("Button24", "Legendas tipo");
      Button25 = botao("Button25", "Comando SQL");
      Button28 = botao("Button28", "Tipos Tab.Dinam.");
      Button29 = botao("Button29", "Tipos Obrigatoriedades");
      Button52 = botao("Button52", "IMPORTA TXT");
      l->addLayout(LinhaDeBotoes({Button24, Button25, Button28, Button29, Button52}));
  }
  // Row n lists the members for level n, in the same order as the button names in nivelEcf.
  QPushButton** membros[4][4] = {{&Button2, &Button3, &Button4, &Button5},
                                 {&Button10, &Button11, &Button12, &Button13},
                                 {&Button6, &Button7, &Button8, &Button9},
                                 {&Button14, &Button15, &Button16, &Button17}};
  for (int op = 0; op < 4; ++op) {
    *membros[n][op] = operacoes[op];
    // n and op are captured by value, so each button keeps its own level and operation after the
    // loop ends.
    connect(operacoes[op], &QPushButton::clicked, this,
            [this, n, op] { ExecutaNaFronteira([&] { OperacaoPainelCatalogo(Paineis[n], op + 1); }); });
  }

  // The edit panel, hidden until an operation button fills it.
  PainelCatalogo& p = Paineis[n];
  p.catalogo = &CatalogoEcf();
  p.nivel = n;
  p.primeiroEdit = d.primeiroEdit;
  l->addWidget(MontaPainelCatalogo(pagina, p, d.painel, d.rotulo, d.confirma, d.cancela, d.campos,
                                   QStringLiteral("&Confirma"), QStringLiteral("&CANCELA")));
  p.confirma->setDefault(true);
  // Confirm goes through ConfirmaNivel; cancel only closes the panel and leaves the grid as it
  // was.
  connect(p.confirma, &QPushButton::clicked, this, [this, n] { ExecutaNaFronteira([&] { ConfirmaNivel(n); }); });
  connect(p.cancela, &QPushButton::clicked, this, [this, n] { FechaPainelCatalogo(Paineis[n]); });

  // The grid is added after the panel, so the panel, when shown, sits above the rows.
  p.grade = CriaGrade(pagina, d.grade);
  l->addWidget(p.grade, 1);
  (n == 0 ? DBGrid1 : n == 1 ? DBGrid3 : n == 2 ? DBGrid2 : DBGrid4) = p.grade;
  // Level 0 has no grid above and opens with an empty key; the other levels take their key from
  // the current row of the previous level's grid.
  p.gradeAcima = n == 0 ? nullptr : Paineis[n - 1].grade;

  auto e = [&](int i) { return p.edits[i]; };
  // Edits 2 and 3 of the version panel are the two dates; each '9' of the mask requires a digit,
  // and '_' shows the unfilled places.
  if (n == 0)
    for (int i : {2, 3}) e(i)->setInputMask(QStringLiteral("99/99/9999;_"));
  if (n == 1) {
    // Edit 2 of the block panel is the block letter: one character, upper-cased as it is typed.
    // textEdited comes only from user edits, so the setText inside does not fire it again.
    QLineEdit* bloco = e(2);
    bloco->setMaxLength(1);
    connect(bloco, &QLineEdit::textEdited, bloco, [bloco](const QString& t) { bloco->setText(t.toUpper()); });
  }
  if (n == 2) {
    // Indexed by edit position; entries 0 and 1 are not used, and edit 3 (NOME) is capped at 100
    // while edits 2, 4, 5 and 6 are capped at 500.
    const int maximos[] = {0, 0, 500, 100, 500, 500, 500};
    for (int i = 2; i < 7; ++i) e(i)->setMaxLength(maximos[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Browsing.

void TFrSpedEcf::AbreNivel(int n, const QString& ordem) {
  // Reopens level n from the current row of the level above; the current row there decides which
  // rows appear.
  const PainelCatalogo& p = Paineis[n];
  const QString codigo = p.gradeAcima ? codigoDaLinha(p.gradeAcima) : QString();
  // The grid's old query is closed before the new one is bound.
  FechaQueryGenerico(p.grade);
  LigaGrade(p.grade, AbreNivelCatalogo(*dmdbMovra, CatalogoEcf(), n, codigo, ordem));
  MarcaPrimeiraLinha(p.grade);
  LimitaTamanhoColunaDBGrid(p.grade, nivelEcf(n).largura);
  // The headers cascade: each level copies the labels set when the level above was opened. Opening
  // level 3 fills Label27 with the version text, Label28 with the block text and Label29 with the
  // register text read from DBGrid2.
  if (n == 1) Label24->setText(textoVersao(DBGrid1));
  if (n == 2) {
    Label25->setText(Label24->text());
    Label26->setText(textoBloco(DBGrid3));
  }
  if (n == 3) {
    Label27->setText(Label25->text());
    Label28->setText(Label26->text());
    Label29->setText(textoTabela(DBGrid2));
  }
  PageControl1->setCurrentWidget(TabSheet2);
  // Finds the level's page by index, which works because of the order in which
  // MontaPaginasCatalogo adds the pages.
  PageControlTab2->setCurrentWidget(PageControlTab2->widget(n));
  p.grade->setFocus();
}

void TFrSpedEcf::MostraVersoes(const QString& ordem) { AbreNivel(0, ordem); }
void TFrSpedEcf::MostraBlocosDaVersao(const QString& ordem) { AbreNivel(1, ordem); }
void TFrSpedEcf::MostraTabsDoBloco(const QString& ordem) { AbreNivel(2, ordem); }
void TFrSpedEcf::MostraCamposDaTab(const QString& ordem) { AbreNivel(3, ordem); }

// Lists the fields of the version on DBGrid1's current row, with "0" when none is chosen, under
// the same version header as the blocks page.
void TFrSpedEcf::MostraLayOutsDaVersao(const QString& ordem) {
  FechaQueryGenerico(DBGrid5);
  LigaGrade(DBGrid5, AbreLayOutsVersao(*dmdbMovra, codigoDaLinha(DBGrid1), ordem));
  LimitaTamanhoColunaDBGrid2(DBGrid5, 200);
  MarcaPrimeiraLinha(DBGrid5);
  Label36->setText(textoVersao(DBGrid1));
  PageControl1->setCurrentWidget(TabSheet2);
  PageControlTab2->setCurrentWidget(TabSheet2_6);
}

// Every entry from a button or double-click passes an empty order.
void TFrSpedEcf::Button1Click() { MostraVersoes(QString()); }
void TFrSpedEcf::DBGrid1DblClick() { MostraBlocosDaVersao(QString()); }
void TFrSpedEcf::DBGrid3DblClick() { MostraTabsDoBloco(QString()); }
void TFrSpedEcf::DBGrid2DblClick() { MostraCamposDaTab(QString()); }
void TFrSpedEcf::Button18Click() { MostraLayOutsDaVersao(QString()); }

// Leaving level 0 closes DBGrid1's query and goes back to the menu page.
void TFrSpedEcf::BitBtn1Click() {
  FechaQueryGenerico(DBGrid1);
  PageControl1->setCurrentWidget(TabSheet1);
}

namespace {
// One level up: the page's grid is given back; the grid above keeps its rows and current row.
void sobe(QStackedWidget* paginas, QTableView* grade, int nivelAcima, QTableView* gradeAcima) {
  // Only the page's own grid is closed; PageControl1 is not switched, so this expects TabSheet2 to
  // be in view already.
  FechaQueryGenerico(grade);
  paginas->setCurrentIndex(nivelAcima);
  gradeAcima->setFocus();
}
}  // namespace

void TFrSpedEcf::BitBtn2Click() { sobe(PageControlTab2, DBGrid3, 0, DBGrid1); }
void TFrSpedEcf::BitBtn3Click() { sobe(PageControlTab2, DBGrid2, 1, DBGrid3); }
void TFrSpedEcf::BitBtn4Click() { sobe(PageControlTab2, DBGrid4, 2, DBGrid2); }
// The layouts page returns to index 0, the versions level it was opened from.
void TFrSpedEcf::BitBtn13Click() { sobe(PageControlTab2, DBGrid5, 0, DBGrid1); }

// ---------------------------------------------------------------------------------------------
// The edit panels.

void TFrSpedEcf::ConfirmaNivel(int n) {
  // When confirmation fails, the panel stays open with its entries; on success the level is
  // reloaded before the panel closes, so the grid shows the change.
  if (!ConfirmaPainelCatalogo(*dmdbMovra, Paineis[n])) return;
  AbreNivel(n, QString());
  FechaPainelCatalogo(Paineis[n]);
}

// Each level's panel has a confirm button of its own, and the window's default button can be
// only one of them: Enter goes to the panel of the page in view, when it shows its confirm button.
bool TFrSpedEcf::ConfirmaPainelEmVista() {
  // Levels are checked in order; pages not current in PageControlTab2 are hidden, so only the
  // panel on the page in view can pass isVisibleTo.
  for (PainelCatalogo& p : Paineis)
    if (p.painel->isVisibleTo(this) && p.confirma->isVisibleTo(this) && p.confirma->isEnabled()) {
      p.confirma->click();
      return true;
    }
  return false;
}

// Each wrapper passes one level's panel, 0 versions to 3 fields, to EditaDadosPainelCatalogo.
void TFrSpedEcf::EditaDados_OpLayEcfVersao() { EditaDadosPainelCatalogo(Paineis[0]); }
void TFrSpedEcf::EditaDados_OpCadLayEcfBlocos() { EditaDadosPainelCatalogo(Paineis[1]); }
void TFrSpedEcf::EditaDados_OpCadLayEcfTabs() { EditaDadosPainelCatalogo(Paineis[2]); }
void TFrSpedEcf::EditaDados_OpLayEcfCampos() { EditaDadosPainelCatalogo(Paineis[3]); }

void TFrSpedEcf::Button24Click() { dialogos().mostraMensagem(LegendaTiposCampoEcf()); }
void TFrSpedEcf::Button28Click() { MostraLegendaTiposLinha(); }
void TFrSpedEcf::Button29Click() { MostraLegendaObrigatoriedade(); }

// ---------------------------------------------------------------------------------------------
// The table text.

void TFrSpedEcf::Button23Click() {
  // Here an empty CODIGO is not replaced by "0": without a chosen version, only the message is
  // shown.
  const QString versao = TextoDaLinhaAtual(DBGrid1, QStringLiteral("CODIGO"));
  if (versao.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
    return;
  }
  Memo1->clear();
  // The draft lines for the version are joined with newlines into the table text.
  Memo1->setPlainText(EsbocoVersaoEcf(*dmdbMovra, versao).join(QLatin1Char('\n')));
  PageControl1->setCurrentWidget(TabSheet3);
  dialogos().mostraMensagem(QStringLiteral("operação concluída"));
}

void TFrSpedEcf::Button25Click() {
  // st1 is emptied; cmd keeps the generated lines after they are shown.
  st1.clear();
  DataSource* campos = DataSourceDaGrade(DBGrid4);
  // Built from the current register's NOME and the field rows bound to DBGrid4; with no data
  // source the function receives a null data set.
  cmd = TextoCreateTableEcf(TextoDaLinhaAtual(DBGrid2, QStringLiteral("NOME")), campos ? campos->dataSet() : nullptr);
  // DBGrid4's first row is marked again after its rows have been read for the text.
  MarcaPrimeiraLinha(DBGrid4);
  Memo1->setPlainText(cmd.join(QLatin1Char('\n')));
  PageControl1->setCurrentWidget(TabSheet3);
}

void TFrSpedEcf::Button26Click() {
  // The memo's text, as typed, is the command: running it is what the button is for.
  if (!PerguntaSimNao(QStringLiteral("Executa comando sql abaixo"))) return;
  // The text is split on newlines and the lines are handed to EnviaComandoDb together.
  dmdbMovra->EnviaComandoDb(Memo1->toPlainText().split(QLatin1Char('\n')));
}

// Back to the fields page, the level from which "Comando SQL" opens this page.
void TFrSpedEcf::BitBtn15Click() {
  PageControl1->setCurrentWidget(TabSheet2);
  PageControlTab2->setCurrentWidget(TabSheet2_4);
}

// ---------------------------------------------------------------------------------------------
// Field rows from a text.

void TFrSpedEcf::Button52Click() {
  // A cancelled dialog gives an empty name, and then nothing changes, VoltaTestaCmdSql included.
  const QString arquivo = dialogos().arquivoParaAbrir(
      QStringLiteral("Campos do layout ECF"), DiretorioImportaRegs(),
      QStringLiteral("arquivos textos (*.txt);;Planilhas textos(csv) (*.csv);;todos os arquivos (*)"));
  if (arquivo.isEmpty()) return;
  // 100 tells BitBtn29Click to go back to the fields page.
  VoltaTestaCmdSql = 100;
  Memo7->setPlainText(TextoDoArquivoLayout(arquivo));
  Label76->setText(arquivo);
  Label77->setText(QStringLiteral("COMANDO IMPORTA 100"));
  PageControl1->setCurrentWidget(TabSheet8);
}

// Both result memos are emptied first, so a run that stops early shows nothing left from an
// earlier run.
void TFrSpedEcf::Button53Click() {
  Memo8->clear();
  Memo9->clear();
  QStringList linhas, comandos;
  // The lines done before a failure keep their records.
  struct Mostra {
    QPlainTextEdit *m8, *m9;
    QStringList &linhas, &comandos;
    // The destructor runs both on normal return and while an exception from MontaComandosCamposEcf
    // unwinds, so the memos get whatever lines were built. The lists are declared before mostra,
    // so they outlive it.
    ~Mostra() {
      m8->setPlainText(linhas.join(QLatin1Char('\n')));
      m9->setPlainText(comandos.join(QLatin1Char('\n')));
    }
  } mostra{Memo8, Memo9, linhas, comandos};
  MontaComandosCamposEcf(*dmdbMovra, Memo7->toPlainText().split(QLatin1Char('\n')), linhas, comandos);
}

void TFrSpedEcf::BitBtn29Click() {
  // Any other value, such as the initial 0 when this page was reached without Button52Click,
  // raises an fb::Error instead of guessing a page.
  if (VoltaTestaCmdSql != 100)
    throw fb::Error(QStringLiteral("variável [VoltaTestaCmdSql] está com valor não previsto: {%1}").arg(VoltaTestaCmdSql));
  PageControl1->setCurrentWidget(TabSheet2);
  PageControlTab2->setCurrentWidget(TabSheet2_4);
}

// ---------------------------------------------------------------------------------------------
// The table browser.

void TFrSpedEcf::Button27Click() {
  // st1 is overwritten with the list of ECF tables, which fills the browser's list.
  st1 = TabelasEcf(*dmdbMovra);
  Navegador.Preenche(st1);
  PageControl1->setCurrentWidget(TabSheet4);
}

// Shows the table chosen in ListBox1, in the given order.
void TFrSpedEcf::MostraTabelaEcf(const QString& ordem) { Navegador.Mostra(ordem); }
void TFrSpedEcf::ListBox1DblClick() { MostraTabelaEcf(QString()); }
void TFrSpedEcf::DBGrid7TitleClick(int coluna) { Navegador.TituloClicado(coluna); }

void TFrSpedEcf::BitBtnTabelasRetornarClick() {
  // The browser's query is closed before returning to the menu page.
  FechaQueryGenerico(DBGrid7);
  PageControl1->setCurrentWidget(TabSheet1);
}
