// The pages of the ECD layout catalogue (browsing, edit panels, loaders), the generated table
// text and the table browser. The SQL and file work lives in catalogoecd.cpp.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/pastas.h"
#include "core/programa.h"
#include "core/rotinasgerais.h"
#include "ecd/catalogoecd.h"
#include "ecd/tfrspedecd.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"
#include "ui/navegadortabelas.h"
#include "ui/editorcatalogo.h"

namespace {

// One edit field of a level's panel: the member that receives the built line edit, its object name
// and its caption. MontaPaginaNivel passes name and caption to the panel builder and then writes
// the built edits back through membro, in the same order.
struct CampoNivel {
  QLineEdit** membro;
  const char* nome;
  const char* rotulo;  // null: no caption
};

// One button of a level: the member that receives the created button and the object name given to
// it.
struct BotoesNivel {
  QPushButton** membro;
  const char* nome;
};

// Captions of the four operation buttons, indexed by op = 0..3. The slots pass op + 1 to
// OperacaoNivel, so "&Novo" is operation 1 and "&Ver" is operation 4.
const char* const kCaptionsOperacao[] = {"&Novo", "&Altera", "&Exclui", "&Ver"};

}  // namespace

// Builds the catalogue page, the table text page and the table browser page, then connects their
// signals. PageControlTab2, PageControlTab4, ButtonLayouts and ButtonTabelas are dereferenced
// here, so they must already exist when this runs.
void TFrSpedECD::MontaPaginasCatalogo() {
  // TabSheet2: the catalogue, under its heading.
  {
    auto* l = new QVBoxLayout(TabSheet2);
    Label81 = Cria<QLabel>(TabSheet2, "Label81", QStringLiteral("ESTRUTURA DOS REGISTROS"));
    QFont f = Label81->font();
    f.setBold(true);
    Label81->setFont(f);
    l->addWidget(Label81);
    // Stretch factor 1 lets the stacked level pages take all the height left under the heading.
    l->addWidget(PageControlTab2, 1);
  }
  TabSheet2_1 = Cria<QWidget>(PageControlTab2, "TabSheet2_1");
  TabSheet2_2 = Cria<QWidget>(PageControlTab2, "TabSheet2_2");
  TabSheet2_3 = Cria<QWidget>(PageControlTab2, "TabSheet2_3");
  TabSheet2_4 = Cria<QWidget>(PageControlTab2, "TabSheet2_4");
  // Stack position equals level index: 0 versions, 1 blocks, 2 registers, 3 fields. AbreNivel and
  // MontaPaginaNivel both find a level's page with widget(n), so the pages must be added in this
  // order before any level is built.
  for (QWidget* p : {TabSheet2_1, TabSheet2_2, TabSheet2_3, TabSheet2_4}) PageControlTab2->addWidget(p);
  // Levels are built in ascending order because level n stores the grid of level n - 1 as its
  // gradeAcima, and that grid only exists once the earlier level has been built.
  for (int n = 0; n < 4; ++n) MontaPaginaNivel(n);

  // TabSheet3: the CREATE TABLE text.
  {
    auto* l = new QVBoxLayout(TabSheet3);
    auto* topo = new QHBoxLayout;
    BitBtn14 = Cria<QPushButton>(TabSheet3, "BitBtn14", QStringLiteral("&Retornar"));
    Button23 = Cria<QPushButton>(TabSheet3, "Button23", QStringLiteral("EXECUTA"));
    topo->addWidget(BitBtn14);
    topo->addWidget(Button23);
    topo->addStretch();
    l->addLayout(topo);
    // Button24Click fills this with the CREATE TABLE lines it builds.
    Memo1 = Cria<QPlainTextEdit>(TabSheet3, "Memo1");
    l->addWidget(Memo1, 1);
  }

  // TabSheet4: the table browser.
  {
    auto* l = new QVBoxLayout(TabSheet4);
    auto* topo = new QHBoxLayout;
    Label78 = Cria<QLabel>(TabSheet4, "Label78", QStringLiteral("VER TABELAS ECD"));
    BitBtn15 = Cria<QPushButton>(TabSheet4, "BitBtn15", QStringLiteral("&Retornar"));
    topo->addWidget(Label78);
    topo->addWidget(BitBtn15);
    topo->addStretch();
    l->addLayout(topo);
    l->addWidget(PageControlTab4, 1);
    TabSheet4_1 = Cria<QWidget>(PageControlTab4, "TabSheet4_1");
    PageControlTab4->addWidget(TabSheet4_1);
    (new QVBoxLayout(TabSheet4_1))
        ->addLayout(MontaNavegadorTabelas(TabSheet4_1, Navegador, QStringLiteral("TABELAS SPED ECD"), "ListBox1", "DBGrid5"));
    // The list and grid are created inside Navegador. These members only alias them, so the
    // connections below and BitBtn15Click can reach them by name.
    ListBox1 = Navegador.lista;
    DBGrid5 = Navegador.grade;
  }

  LigaNaFronteira(ButtonLayouts, &QPushButton::clicked, this, &TFrSpedECD::Button1Click);
  LigaNaFronteira(ButtonTabelas, &QPushButton::clicked, this, &TFrSpedECD::Button22Click);
  LigaNaFronteira(DBGrid1, &QTableView::doubleClicked, this, &TFrSpedECD::DBGrid1DblClick);
  LigaNaFronteira(DBGrid2, &QTableView::doubleClicked, this, &TFrSpedECD::DBGrid2DblClick);
  LigaNaFronteira(DBGrid3, &QTableView::doubleClicked, this, &TFrSpedECD::DBGrid3DblClick);
  LigaBotoesNaFronteira(this, {
      {BitBtn1, &TFrSpedECD::BitBtn1Click},     {BitBtn2, &TFrSpedECD::BitBtn2Click},
      {BitBtn3, &TFrSpedECD::BitBtn3Click},     {BitBtn10, &TFrSpedECD::BitBtn10Click},
      {Button3, &TFrSpedECD::Button3Click},     {Button4, &TFrSpedECD::Button4Click},
      {Button5, &TFrSpedECD::Button5Click},     {Button6, &TFrSpedECD::Button6Click},
      {Button8, &TFrSpedECD::Button8Click},     {Button9, &TFrSpedECD::Button9Click},
      {Button10, &TFrSpedECD::Button10Click},   {Button11, &TFrSpedECD::Button11Click},
      {Button13, &TFrSpedECD::Button13Click},   {Button14, &TFrSpedECD::Button14Click},
      {Button15, &TFrSpedECD::Button15Click},   {Button16, &TFrSpedECD::Button16Click},
      {Button18, &TFrSpedECD::Button18Click},   {Button19, &TFrSpedECD::Button19Click},
      {Button20, &TFrSpedECD::Button20Click},   {Button21, &TFrSpedECD::Button21Click},
      {BitBtn4, &TFrSpedECD::BitBtn4Click},     {BitBtn5, &TFrSpedECD::BitBtn5Click},
      {BitBtn6, &TFrSpedECD::BitBtn6Click},     {BitBtn7, &TFrSpedECD::BitBtn7Click},
      {BitBtn8, &TFrSpedECD::BitBtn8Click},     {BitBtn9, &TFrSpedECD::BitBtn9Click},
      {BitBtn11, &TFrSpedECD::BitBtn11Click},   {BitBtn12, &TFrSpedECD::BitBtn12Click},
      {Button2, &TFrSpedECD::Button2Click},     {Button12, &TFrSpedECD::Button12Click},
      {Button17, &TFrSpedECD::Button17Click},   {Button24, &TFrSpedECD::Button24Click},
      {BitBtn14, &TFrSpedECD::BitBtn14Click},   {BitBtn15, &TFrSpedECD::BitBtn15Click},
  });
  LigaNaFronteira(ListBox1, &QListWidget::itemDoubleClicked, this, &TFrSpedECD::ListBox1DblClick);
  // sectionClicked carries the clicked column index, which DBGrid5TitleClick forwards to the
  // navigator.
  LigaNaFronteira(DBGrid5->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrSpedECD::DBGrid5TitleClick);
  // "EXECUTA" (Button23) and the blocks page's "Importa TXT" (Button7) have no action.
}

// Builds the page of catalogue level n: a title row with the return button, the import button and
// the four operation buttons; the header panels of rows chosen on higher levels; the hidden edit
// panel; and the level's grid. Every local table is indexed by n, so n must be 0..3. Widgets are
// stored into the form's named members through the member addresses kept in those tables, so each
// member is assigned by exactly one of the four calls.
void TFrSpedECD::MontaPaginaNivel(int n) {
  static const char* const titulos[] = {"TABELA DE VERSÕES", "BLOCOS DA VERSÃO", "TABELAS DO BLOCO",
                                        "CAMPOS DA TABELA DO BLOCO"};
  static const char* const nomesTitulos[] = {"Label20", "Label21", "Label22", "Label31"};
  static const char* const nomesGrades[] = {"DBGrid1", "DBGrid2", "DBGrid3", "DBGrid4"};
  const BotoesNivel retornar[] = {{&BitBtn1, "BitBtn1"}, {&BitBtn2, "BitBtn2"}, {&BitBtn3, "BitBtn3"},
                                         {&BitBtn10, "BitBtn10"}};
  const BotoesNivel importa[] = {{&Button2, "Button2"}, {&Button7, "Button7"}, {&Button12, "Button12"},
                                        {&Button17, "Button17"}};
  // Row n holds level n's New, Change, Delete and View buttons, in the order of kCaptionsOperacao.
  const BotoesNivel operacoes[4][4] = {
      {{&Button3, "Button3"}, {&Button4, "Button4"}, {&Button5, "Button5"}, {&Button6, "Button6"}},
      {{&Button8, "Button8"}, {&Button9, "Button9"}, {&Button10, "Button10"}, {&Button11, "Button11"}},
      {{&Button13, "Button13"}, {&Button14, "Button14"}, {&Button15, "Button15"}, {&Button16, "Button16"}},
      {{&Button18, "Button18"}, {&Button19, "Button19"}, {&Button20, "Button20"}, {&Button21, "Button21"}}};
  // Describes a level's edit panel: where to store its group box, operation label, confirm and
  // cancel buttons, plus its ordered field list.
  struct PainelNivel {
    QGroupBox** painel;
    const char* nomePainel;
    QLabel** rotulo;
    const char* nomeRotulo;
    BotoesNivel confirma, cancela;
    std::vector<CampoNivel> campos;
  };
  // The copy-back loop maps the i-th field entry to pc.edits[i], so the order here decides which
  // Edit member aliases which built edit. Level 3 lists Edit30 before Edit27, and its last field,
  // Edit31, has no caption.
  const PainelNivel paineis[] = {
      {&GroupBox1, "GroupBox1", &Label3, "Label3", {&BitBtn4, "BitBtn4"}, {&BitBtn5, "BitBtn5"},
       {{&Edit1, "Edit1", "CÓDIGO:"},
        {&Edit2, "Edit2", "DESCRIÇÃO:"},
        {&Edit3, "Edit3", "INICIO DA VIGÊNCIA:"},
        {&Edit4, "Edit4", "FIM DA VIGÊNCIA:"},
        {&Edit5, "Edit5", "CONTROLE:"}}},
      {&GroupBox2, "GroupBox2", &Label4, "Label4", {&BitBtn6, "BitBtn6"}, {&BitBtn7, "BitBtn7"},
       {{&Edit6, "Edit6", "CÓDIGO:"},
        {&Edit7, "Edit7", "CÓDIGOS VERSÃO:"},
        {&Edit8, "Edit8", "BLOCO:"},
        {&Edit9, "Edit9", "DESCRIÇÃO:"},
        {&Edit10, "Edit10", "OBS:"},
        {&Edit11, "Edit11", "CONTROLE:"}}},
      {&GroupBox6, "GroupBox6", &Label30x, "Label30x", {&BitBtn8, "BitBtn8"}, {&BitBtn9, "BitBtn9"},
       {{&Edit12, "Edit12", "CÓDIGO:"},
        {&Edit13, "Edit13", "COD. BLOCO:"},
        {&EditTextoReg, "EditTextoReg", "TEXTO REG.:"},
        {&Edit14, "Edit14", "NOME:"},
        {&Edit15, "Edit15", "DESCRIÇÃO:"},
        {&Edit16, "Edit16", "OCORRÊNCIAS:"},
        {&Edit17, "Edit17", "OBSERVAÇÕES:"},
        {&Edit18, "Edit18", "CONTRÔLE:"}}},
      {&GroupBox9, "GroupBox9", &Label39x, "Label39x", {&BitBtn11, "BitBtn11"}, {&BitBtn12, "BitBtn12"},
       {{&Edit19, "Edit19", "CÓDIGO:"},
        {&Edit20, "Edit20", "COD. TABELA:"},
        {&Edit21, "Edit21", "NOME:"},
        {&Edit22, "Edit22", "REGISTRO:"},
        {&Edit23, "Edit23", "ORDEM:"},
        {&Edit24, "Edit24", "TIPO:"},
        {&Edit25, "Edit25", "TAMANHO:"},
        {&Edit26, "Edit26", "DECIMAIS:"},
        {&Edit30, "Edit30", "DESCRIÇÃO:"},
        {&Edit27, "Edit27", "VALORES VÁLIDOS:"},
        {&Edit28, "Edit28", "OBRIGATÓRIO:"},
        {&Edit29, "Edit29", "REGRAS DE VALIDAÇÃO:"},
        {&Edit31, "Edit31", nullptr}}},
  };

  // Relies on the four pages having been added to PageControlTab2 in level order before this call.
  QWidget* pagina = PageControlTab2->widget(n);
  auto* l = new QVBoxLayout(pagina);

  auto* topo = new QHBoxLayout;
  auto* titulo = Cria<QLabel>(pagina, nomesTitulos[n], QString::fromUtf8(titulos[n]));
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  (n == 0 ? Label20 : n == 1 ? Label21 : n == 2 ? Label22 : Label31) = titulo;
  topo->addWidget(titulo);
  *retornar[n].membro = Cria<QPushButton>(pagina, retornar[n].nome, QStringLiteral("&Retornar"));
  topo->addWidget(*retornar[n].membro);
  *importa[n].membro = Cria<QPushButton>(pagina, importa[n].nome, QStringLiteral("Importa TXT"));
  topo->addWidget(*importa[n].membro);
  // Captions come by index op, so on level 0 Button3, Button4, Button5 and Button6 read Novo,
  // Altera, Exclui and Ver.
  for (int op = 0; op < 4; ++op) {
    *operacoes[n][op].membro = Cria<QPushButton>(pagina, operacoes[n][op].nome, QString::fromLatin1(kCaptionsOperacao[op]));
    topo->addWidget(*operacoes[n][op].membro);
  }
  // Only the fields level gets this button; Button24Click takes its columns from that level's
  // grid, DBGrid4.
  if (n == 3) {
    Button24 = Cria<QPushButton>(pagina, "Button24", QStringLiteral("Gera Comando SQL"));
    topo->addWidget(Button24);
  }
  topo->addStretch();
  l->addLayout(topo);

  // Header panels of the rows chosen on the way down.
  auto grupoCabecalho = [&](const char* nome, const char* titulo, std::initializer_list<std::pair<QLabel**, const char*>> rotulos) {
    auto* g = Cria<QGroupBox>(pagina, nome, QString::fromUtf8(titulo));
    auto* gl = new QHBoxLayout(g);
    for (const auto& [membro, nomeRotulo] : rotulos) {
      *membro = Cria<QLabel>(g, nomeRotulo);
      gl->addWidget(*membro);
    }
    gl->addStretch();
    l->addWidget(g);
    return g;
  };
  // Level 1 shows the version; level 2 shows version and block; level 3 shows version, block and
  // register. The label sets line up in order, which is what lets AbreNivel copy one page's header
  // labels onto the next.
  if (n == 1) GroupBox3 = grupoCabecalho("GroupBox3", " DADOS DA VERSÃO ", {{&Label16, "Label16"}, {&Label17, "Label17"}, {&Label18, "Label18"}, {&Label19, "Label19"}});
  if (n == 2) {
    GroupBox4 = grupoCabecalho("GroupBox4", " DADOS DA VERSÃO ", {{&Label23, "Label23"}, {&Label24, "Label24"}, {&Label25, "Label25"}, {&Label26, "Label26"}});
    GroupBox5 = grupoCabecalho("GroupBox5", " DADOS DO BLOCO ", {{&Label27, "Label27"}, {&Label28, "Label28"}, {&Label29, "Label29"}, {&Label30, "Label30"}});
  }
  if (n == 3) {
    GroupBox7 = grupoCabecalho("GroupBox7", " DADOS DA VERSÃO ", {{&Label32, "Label32"}, {&Label33, "Label33"}, {&Label34, "Label34"}, {&Label35, "Label35"}});
    GroupBox8 = grupoCabecalho("GroupBox8", " DADOS DO BLOCO ", {{&Label36, "Label36"}, {&Label37, "Label37"}, {&Label38, "Label38"}, {&Label39, "Label39"}});
    GroupBox10 = grupoCabecalho("GroupBox10", " DADOS DA TABELA ", {{&Label40, "Label40"}, {&Label41, "Label41"}, {&Label42, "Label42"}, {&Label43, "Label43"}, {&Label44, "Label44"}});
  }

  // The edit panel, hidden until an operation button fills it.
  const PainelNivel& p = paineis[n];
  static const int primeiros[] = {1, 2, 3, 2};
  PainelCatalogo& pc = Paineis[n];
  // Every panel works on the ECD catalogue. nivel ties the panel to the same level index that
  // AbreNivel passes to AbreNivelCatalogo.
  pc.catalogo = &CatalogoEcd();
  pc.nivel = n;
  pc.primeiroEdit = primeiros[n];
  std::vector<CampoPainel> campos;
  // Only name and caption go to the builder; the member addresses stay in p for the copy-back
  // below.
  for (const CampoNivel& c : p.campos) campos.push_back({c.nome, c.rotulo});
  // MontaPainelCatalogo creates the widgets into pc. The assignments that follow alias them in the
  // form's named members, so the field setup at the end of this method can reach them.
  l->addWidget(MontaPainelCatalogo(pagina, pc, p.nomePainel, p.nomeRotulo, p.confirma.nome, p.cancela.nome, campos));
  *p.painel = pc.painel;
  *p.rotulo = pc.rotuloOperacao;
  *p.confirma.membro = pc.confirma;
  *p.cancela.membro = pc.cancela;
  for (size_t i = 0; i < p.campos.size(); ++i) *p.campos[i].membro = pc.edits[int(i)];

  // The grid goes last with stretch 1, below the edit panel. Recording it in pc.grade gives
  // AbreNivel and the panel routines the grid they act on.
  QTableView* g = CriaGrade(pagina, nomesGrades[n]);
  (n == 0 ? DBGrid1 : n == 1 ? DBGrid2 : n == 2 ? DBGrid3 : DBGrid4) = g;
  l->addWidget(g, 1);
  pc.grade = g;
  // gradeAcima is the parent level's grid; AbreNivel reads the parent's current CODIGO from it to
  // filter this level. Level 0 has no parent, so it passes an empty code.
  pc.gradeAcima = n == 0 ? nullptr : n == 1 ? DBGrid1 : n == 2 ? DBGrid2 : DBGrid3;

  if (n == 0) {
    // Start and end of validity get a digit mask shaped 99/99/9999, with '_' shown in unfilled
    // positions.
    for (QLineEdit* e : {Edit3, Edit4}) e->setInputMask(QStringLiteral("99/99/9999;_"));
  }
  // On levels without the field the list holds nullptr, so only level 1 touches Edit8 and only
  // level 3 touches Edit28. Each of these takes a single character, upper-cased as it is typed.
  for (QLineEdit* e : {n == 1 ? Edit8 : nullptr, n == 3 ? Edit28 : nullptr}) {
    if (!e) continue;
    e->setMaxLength(1);
    // setText does not emit textEdited, so the upper-casing does not trigger itself again.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) { e->setText(t.toUpper()); });
  }
  if (n == 3) BitBtn11->setDefault(true);
}

// ---------------------------------------------------------------------------------------------
// Browsing.

void TFrSpedECD::AbreNivel(int n, const QString& ordem) {
  // Opens level n's grid filtered by the parent grid's current CODIGO, shows the level's page and
  // fills its header labels. The parent code is read before the grid's own query is closed, and
  // the query is closed before the new one is bound. Headers on levels 2 and 3 are copied from the
  // previous page's labels, so the levels must be opened top-down for these labels to hold the
  // current chain.
  const PainelCatalogo& v = Paineis[n];
  const QString codigo = v.gradeAcima ? TextoDaLinhaAtual(v.gradeAcima, QStringLiteral("CODIGO")) : QString();
  FechaQueryGenerico(v.grade);
  LigaGrade(v.grade, AbreNivelCatalogo(*dmdbMovra, CatalogoEcd(), n, codigo, ordem));
  // Selects the first row, so a following double-click or loader already has a current row to
  // read.
  MarcaPrimeiraLinha(v.grade);
  LimitaTamanhoColunaDBGrid(v.grade, 300);
  mostra(TabSheet2, PageControlTab2, PageControlTab2->widget(n));
  v.grade->setFocus();

  // campo reads a named column of a grid's current row. copia sets each target label's text from
  // the source label at the same position, walking both lists together; every call passes two
  // lists of equal length.
  auto campo = [](QTableView* g, const char* nome) { return TextoDaLinhaAtual(g, QString::fromLatin1(nome)); };
  auto copia = [](std::initializer_list<QLabel*> para, std::initializer_list<QLabel*> de) {
    auto d = de.begin();
    for (QLabel* p : para) p->setText((*d++)->text());
  };
  if (n == 1) {
    Label16->setText(campo(DBGrid1, "CODIGO"));
    Label17->setText(campo(DBGrid1, "DESCRICAO"));
    // For example, a version whose INICIO_VIGENCIA is "01/01/2020" shows "Data Início:
    // 01/01/2020".
    Label18->setText(QStringLiteral("Data Início: ") + campo(DBGrid1, "INICIO_VIGENCIA"));
    Label19->setText(QStringLiteral("Data Fim: ") + campo(DBGrid1, "FIM_VIGENCIA"));
  } else if (n == 2) {
    // The version header of the registers page is copied from the blocks page, not reread from
    // DBGrid1. It therefore shows what was filled when the blocks level was last opened.
    copia({Label23, Label24, Label25, Label26}, {Label16, Label17, Label18, Label19});
    Label27->setText(QStringLiteral("CÓDIGO: ") + campo(DBGrid2, "CODIGO"));
    Label28->setText(QStringLiteral("BLOCO: ") + campo(DBGrid2, "BLOCO"));
    Label29->setText(QStringLiteral("DESCRIÇÃO: ") + campo(DBGrid2, "DESCRICAO"));
    Label30->setText(QStringLiteral("OBS: ") + campo(DBGrid2, "OBS"));
  } else if (n == 3) {
    copia({Label32, Label33, Label34, Label35, Label36, Label37, Label38, Label39},
          {Label23, Label24, Label25, Label26, Label27, Label28, Label29, Label30});
    Label40->setText(QStringLiteral("CÓDIGO: ") + campo(DBGrid3, "CODIGO"));
    Label41->setText(QStringLiteral("NOME: ") + campo(DBGrid3, "NOME"));
    Label42->setText(QStringLiteral("DESCRIÇÃO: ") + campo(DBGrid3, "DESCRICAO"));
    Label43->setText(QStringLiteral("OCORRÊNCIAS:: ") + campo(DBGrid3, "OCORRENCIAS"));
    Label44->setText(QStringLiteral("OBS: ") + campo(DBGrid3, "OBS"));
  }
}

// Each wrapper opens one level with the given order; an empty order is what the grid slots pass.
void TFrSpedECD::AbreLayoutVersoes(const QString& ordem) { AbreNivel(0, ordem); }
void TFrSpedECD::AbreLayoutBlocos(const QString& ordem) { AbreNivel(1, ordem); }
void TFrSpedECD::AbreLayoutTabs(const QString& ordem) { AbreNivel(2, ordem); }
void TFrSpedECD::AbreLayoutCampos(const QString& ordem) { AbreNivel(3, ordem); }

void TFrSpedECD::Button1Click() { AbreLayoutVersoes(QString()); }
// Double-clicking a grid descends one level, using that grid's current row as the parent.
void TFrSpedECD::DBGrid1DblClick() { AbreLayoutBlocos(QString()); }
void TFrSpedECD::DBGrid2DblClick() { AbreLayoutTabs(QString()); }
void TFrSpedECD::DBGrid3DblClick() { AbreLayoutCampos(QString()); }

// Each return button closes its own grid's query and shows the level above, focusing its grid.
// Level 0 returns to TabSheet1 instead.
void TFrSpedECD::BitBtn1Click() {
  FechaQueryGenerico(DBGrid1);
  mostra(TabSheet1);
}
void TFrSpedECD::BitBtn2Click() {
  FechaQueryGenerico(DBGrid2);
  mostra(TabSheet2, PageControlTab2, TabSheet2_1);
  DBGrid1->setFocus();
}
void TFrSpedECD::BitBtn3Click() {
  FechaQueryGenerico(DBGrid3);
  mostra(TabSheet2, PageControlTab2, TabSheet2_2);
  DBGrid2->setFocus();
}
void TFrSpedECD::BitBtn10Click() {
  FechaQueryGenerico(DBGrid4);
  mostra(TabSheet2, PageControlTab2, TabSheet2_3);
  DBGrid3->setFocus();
}

// ---------------------------------------------------------------------------------------------
// The edit panels.

void TFrSpedECD::OperacaoNivel(int n, int operacao) { OperacaoPainelCatalogo(Paineis[n], operacao); }

void TFrSpedECD::EditaDadosNivel(int n) { EditaDadosPainelCatalogo(Paineis[n]); }

// The level is reopened, which shows the change in the grid, and the panel is closed only when the
// panel routine reports success. On false, this method returns without closing the panel.
void TFrSpedECD::ConfirmaNivel(int n) {
  if (!ConfirmaPainelCatalogo(*dmdbMovra, Paineis[n])) return;
  AbreNivel(n, QString());
  FechaPainelNivel(n);
}

void TFrSpedECD::FechaPainelNivel(int n) { FechaPainelCatalogo(Paineis[n]); }

void TFrSpedECD::EditaDados_OpVersoes() { EditaDadosNivel(0); }
void TFrSpedECD::EditaDados_OpBlocos() { EditaDadosNivel(1); }
void TFrSpedECD::EditaDados_OpTabelas() { EditaDadosNivel(2); }
void TFrSpedECD::EditaDados_OpCampos() { EditaDadosNivel(3); }

// Operation numbers 1 to 4 are New, Change, Delete and View, which is kCaptionsOperacao's index
// plus one.
void TFrSpedECD::Button3Click() { OperacaoNivel(0, 1); }
void TFrSpedECD::Button4Click() { OperacaoNivel(0, 2); }
void TFrSpedECD::Button5Click() { OperacaoNivel(0, 3); }
void TFrSpedECD::Button6Click() { OperacaoNivel(0, 4); }
void TFrSpedECD::Button8Click() { OperacaoNivel(1, 1); }
void TFrSpedECD::Button9Click() { OperacaoNivel(1, 2); }
void TFrSpedECD::Button10Click() { OperacaoNivel(1, 3); }
void TFrSpedECD::Button11Click() { OperacaoNivel(1, 4); }
void TFrSpedECD::Button13Click() { OperacaoNivel(2, 1); }
void TFrSpedECD::Button14Click() { OperacaoNivel(2, 2); }
void TFrSpedECD::Button15Click() { OperacaoNivel(2, 3); }
void TFrSpedECD::Button16Click() { OperacaoNivel(2, 4); }
void TFrSpedECD::Button18Click() { OperacaoNivel(3, 1); }
void TFrSpedECD::Button19Click() { OperacaoNivel(3, 2); }
void TFrSpedECD::Button20Click() { OperacaoNivel(3, 3); }
void TFrSpedECD::Button21Click() { OperacaoNivel(3, 4); }

// BitBtn4, BitBtn6, BitBtn8 and BitBtn11 are the confirm buttons, and BitBtn5, BitBtn7, BitBtn9
// and BitBtn12 the cancel buttons, as set in MontaPaginaNivel's panel table.
void TFrSpedECD::BitBtn4Click() { ConfirmaNivel(0); }
void TFrSpedECD::BitBtn6Click() { ConfirmaNivel(1); }
void TFrSpedECD::BitBtn8Click() { ConfirmaNivel(2); }
void TFrSpedECD::BitBtn11Click() { ConfirmaNivel(3); }
void TFrSpedECD::BitBtn5Click() { FechaPainelNivel(0); }
void TFrSpedECD::BitBtn7Click() { FechaPainelNivel(1); }
void TFrSpedECD::BitBtn9Click() { FechaPainelNivel(2); }
void TFrSpedECD::BitBtn12Click() { FechaPainelNivel(3); }

// ---------------------------------------------------------------------------------------------
// The loaders.

namespace {
// The key of the grid's current row, or empty after telling the user that there is none.
QString codigoEscolhido(QTableView* g) {
  // An empty CODIGO counts as no selection. Callers just return on the empty result, since the
  // message has already been shown.
  const QString codigo = TextoDaLinhaAtual(g, QStringLiteral("CODIGO"));
  if (codigo.isEmpty()) dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
  return codigo;
}
}  // namespace

// Loads blocks from a TAB-separated file into the version chosen in DBGrid1. Nothing is opened
// unless both a version and a file are chosen. This loader does not reopen a grid afterwards.
void TFrSpedECD::Button2Click() {
  const QString versao = codigoEscolhido(DBGrid1);
  if (versao.isEmpty()) return;
  const QString caminho =
      dialogos().arquivoParaAbrir(QStringLiteral("Blocos da versão (separados por TAB)"), DiretorioImportaRegs(), QString());
  if (caminho.isEmpty()) return;
  CarregaBlocosEcd(*dmdbMovra, caminho, versao);
}

// Unlike the blocks and fields loaders, this one takes no parent code from a grid. Afterwards the
// registers level is reopened under DBGrid2's current block.
void TFrSpedECD::Button12Click() {
  const QString caminho = dialogos().arquivoParaAbrir(
      QStringLiteral("Tabelas do layout ECD"), DiretorioPrograma() + QStringLiteral("/PreencheTabelas/IMPORTA ECD TABELAS.csv"),
      QStringLiteral("*.csv"));
  if (caminho.isEmpty()) return;
  CarregaTabelasEcd(*dmdbMovra, caminho);
  AbreLayoutTabs(QString());
}

// The loaded fields go to the register chosen in DBGrid3, and the fields level is then reopened
// for that same register.
void TFrSpedECD::Button17Click() {
  const QString tabela = codigoEscolhido(DBGrid3);
  if (tabela.isEmpty()) return;
  const QString caminho = dialogos().arquivoParaAbrir(
      QStringLiteral("Campos da tabela do layout ECD"),
      DiretorioPrograma() + QStringLiteral("/ImportaRegs/importa CAMPOS tab 0000.csv"), QStringLiteral("*.csv"));
  if (caminho.isEmpty()) return;
  CarregaCamposEcd(*dmdbMovra, caminho, tabela);
  AbreLayoutCampos(QString());
}

// ---------------------------------------------------------------------------------------------
// Table text and table browser.

void TFrSpedECD::Button24Click() {
  st1.clear();
  // When DBGrid4 has no data source, a null query is passed to TextoCreateTableEcd.
  DataSource* campos = DataSourceDaGrade(DBGrid4);
  // The table is named after the NOME of the register chosen in DBGrid3. The resulting lines stay
  // in cmd after being shown.
  cmd = TextoCreateTableEcd(TextoDaLinhaAtual(DBGrid3, QStringLiteral("NOME")), campos ? campos->dataSet() : nullptr);
  Memo1->setPlainText(cmd.join(QLatin1Char('\n')));
  mostra(TabSheet3);
}

// Returns from the table text to the fields page, where Button24 lives.
void TFrSpedECD::BitBtn14Click() { mostra(TabSheet2, PageControlTab2, TabSheet2_4); }

void TFrSpedECD::Button22Click() {
  PageControlTab4->setCurrentWidget(TabSheet4_1);
  // The list of ECD table names is kept in st1 and handed to the navigator, which fills ListBox1.
  st1 = TabelasEcd(*dmdbMovra);
  Navegador.Preenche(st1);
  mostra(TabSheet4, PageControlTab4, TabSheet4_1);
}

// The order is passed on to the navigator. A double-click on the list passes none, so the
// navigator's own handling applies.
void TFrSpedECD::AbreTabelaEcd(const QString& ordem) { Navegador.Mostra(ordem); }

void TFrSpedECD::ListBox1DblClick() { AbreTabelaEcd(QString()); }

void TFrSpedECD::DBGrid5TitleClick(int coluna) { Navegador.TituloClicado(coluna); }

// Closes the browser grid's query before leaving, as the level return buttons do for their grids.
void TFrSpedECD::BitBtn15Click() {
  FechaQueryGenerico(DBGrid5);
  mostra(TabSheet1);
}
