// The builder window's frame, its connection's opening and closing, the hub and the query wizard.
#include "sqlbuilder/tfrmontasql.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <utility>

#include "core/causafalha.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "sqlbuilder/assistenteconsulta.h"
#include "sqlbuilder/componentesmontasql.h"
#include "sqlbuilder/tvardbmontasql.h"
#include "ui/grade.h"
#include "ui/textoarquivo.h"

using namespace montasql;

// AbreMontaSql dereferences this pointer, so the window must be created before it is called.
TFrMontaSql* FrMontaSql = nullptr;

namespace {

// Returns the texts of all items, in list order.
QStringList itensDe(QListWidget* l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// A list of check boxes (a checked list box) with the given texts, none checked.
void preencheMarcaveis(QListWidget* l, const QStringList& textos) {
  // Signals are blocked while the list is refilled, so the itemChanged handlers do not run once
  // per item.
  QSignalBlocker b(l);
  l->clear();
  for (const QString& t : textos) {
    auto* it = new QListWidgetItem(t, l);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
}

// Swaps the chosen line with the one above (passo -1) or below (passo +1); nothing at either end.
// The tables list keeps the moved line chosen, so repeated clicks carry it along; the fields list
// keeps the choice at the same position.
enum class Escolha { SegueALinha, FicaNaPosicao };
// For example, with rows A,B,C, row 1 current and passo -1, the list becomes B,A,C. SegueALinha
// then makes row 0 (B) current, while FicaNaPosicao keeps row 1 (now A). Nothing happens when
// there is no current row.
void trocaLinhas(QListWidget* l, int passo, Escolha escolha) {
  const int de = l->currentRow();
  const int para = de + passo;
  if (de < 0 || para < 0 || para >= l->count()) return;
  QListWidgetItem* it = l->takeItem(de);
  l->insertItem(para, it);
  l->setCurrentRow(escolha == Escolha::SegueALinha ? para : de);
}

}  // namespace

// The assistant pages are created first, so PageControl4 indices 0 to 6 are the wizard steps used
// by the back and next buttons. The later pages are reached by object name.
TFrMontaSql::TFrMontaSql(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrMontaSql"), QStringLiteral("MONTA CONSULTAS SQL"), parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  BotaoRetornar->hide();  // the first page's "&Retorna" and Esc close the window
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  QWidget* base = PageControl1->widget(0);
  Label8 = CriaTitulo(base, "Label8", QString());
  l->addWidget(Label8);
  PageControl4 = Cria<QStackedWidget>(base, "PageControl4");
  l->addWidget(PageControl4, 1);
  StatusBar1Painel0 = CriaRotulo(base, "StatusBar1Painel0");
  StatusBar1Painel0->setMinimumWidth(150);
  StatusBar1Painel1 = CriaRotulo(base, "StatusBar1Painel1");
  auto* barra = new QHBoxLayout;
  barra->addWidget(StatusBar1Painel0);
  barra->addWidget(StatusBar1Painel1, 1);
  l->addLayout(barra);
  criaPaginasAssistente();
  criaPaginasPhp();
  criaConsole();
  criaPaginasFerramentas();
  criaPaginaCpp();
  PageControl4->setCurrentIndex(0);
}

TFrMontaSql::~TFrMontaSql() = default;

// Throws before the connection is touched when VarDbMontaSql is not filled. The query is reset
// before the database opens, and the table list comes from the new connection.
void TFrMontaSql::PreparaExecucao() {
  if (!VarDbMontaSql.EstaPreenchida())
    throw fb::Error(QStringLiteral("ERRO ROTINA TFrMontaSql::Execute: \n\nVariáveis VarDbMontaSql não foram preenchidas"));
  Label8->setText(VarDbMontaSql.ObtemTitulo());
  PageControl4->setCurrentIndex(0);
  // A local server is shown as the local address rather than the name it was given.
  StatusBar1Painel0->setText(ServidorLocal(VarDbMontaSql.Servidor) ? EnderecoLocal() : VarDbMontaSql.Servidor);
  StatusBar1Painel1->setText(VarDbMontaSql.CaminhoBancoDeDados());
  ReiniciaConsulta();
  Conexao.AbreBancoDeDados(VarDbMontaSql);
  QStringList tabelas;
  PegaNomesTabelas(tabelas);
  preencheMarcaveis(CheckListBox1, tabelas);
  GenericoExportaCpp = 0;
}

// The order matters here: the grids give back their datasets and DsConsultaMontada is cleared
// before the database closes.
void TFrMontaSql::FinalizaExecucao() {
  // The grids lose their rows with the connection.
  DevolveConsultasDaJanela(this);
  DsConsultaMontada = nullptr;
  Conexao.FechaBancoDeDados();
  PageControlGen->setTabVisible(AbaApaga, false);
}

// FinalizaExecucao runs whether the window returns normally or throws, and any exception is passed
// on.
int TFrMontaSql::Execute() {
  PreparaExecucao();
  int r = 0;
  try {
    r = JanelaModulo::Execute();
  } catch (...) {
    FinalizaExecucao();
    throw;
  }
  FinalizaExecucao();
  return r;
}

// CheckBox1 decides whether system tables are listed.
void TFrMontaSql::PegaNomesTabelas(QStringList& lista) { lista = Conexao.NomesTabelas(CheckBox1->isChecked()); }

// Clears the chosen tables and fields lists and the whole query description, including its select
// items.
void TFrMontaSql::ReiniciaConsulta() {
  ListBox6->clear();
  ListBox7->clear();
  InfConsulta.LimpaDados();
  InfConsulta.Select.LimpaDados();
}

// Each line reads "alias = TABLE", in the order of the query's tables.
void TFrMontaSql::ListaApelidosTabelas(QStringList& lista) const {
  lista.clear();
  for (const TInfTabela& t : InfConsulta.Tabelas) lista << t.Apelido + QStringLiteral(" = ") + t.NomeTabela;
}

void TFrMontaSql::ExibeApelidosTabelas() {
  QStringList apelidos;
  ListaApelidosTabelas(apelidos);
  QString texto;
  for (const QString& l : apelidos) texto += l + QLatin1Char('\n');
  dialogos().mostraMensagem(texto);
}

// Clearing DsConsultaMontada here keeps ExecutaTextoSql from closing the same dataset a second
// time. The grid itself is detached afterwards.
void TFrMontaSql::LiberaGrade(QTableView* grade) {
  if (DataSource* d = DataSourceDaGrade(grade)) {
    if (d == DsConsultaMontada) DsConsultaMontada = nullptr;
    Conexao.FechaQueryGenerico(d);
  }
  ::FechaQueryGenerico(grade);
}

void TFrMontaSql::LigaGradeLimitada(QTableView* grade, DataSource* ds, int largura) {
  LigaGrade(grade, ds);
  LimitaTamanhoColunaDBGrid(grade, largura);
}

// An empty memo gives an empty list, because splitting an empty text would give one empty line.
QStringList TFrMontaSql::LinhasMemo(QPlainTextEdit* memo) const {
  const QString t = memo->toPlainText();
  return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

void TFrMontaSql::mostraPagina(QWidget* pagina) { PageControl4->setCurrentWidget(pagina); }

// ---- pages

void TFrMontaSql::criaPaginasAssistente() {
  // Page 0: the tables of the query, and the hub.
  QWidget* p0 = CriaPagina(PageControl4, "TabSheet14");
  {
    auto* l = new QVBoxLayout(p0);
    l->addWidget(CriaTituloPagina(p0, "LabelInsereTabelas", QStringLiteral("Insere Tabelas")));
    // Pages outside the wizard are found by object name. "Tabelas RDB$" also resets that page's
    // tabs to the first one.
    auto* hub = LinhaDeBotoes({Botao(p0, "Button2", QStringLiteral("SQL GENERICO"), this, &TFrMontaSql::Button2Click),
                               BotaoAcao(p0, "Button5", QStringLiteral("Tabelas RDB$"),
                                         [this] {
                                           PageControlTab6->setCurrentIndex(0);
                                           mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet6")));
                                         }),
                               BotaoAcao(p0, "Button13", QStringLiteral("Executa Bloco Cmd"),
                                         [this] { mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet8"))); }),
                               BotaoAcao(p0, "Button80", QStringLiteral("Localiza Campo no BD"),
                                         [this] { mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet28"))); }),
                               Botao(p0, "Button15", QStringLiteral("UNE CAMPOS"), this, &TFrMontaSql::Button15Click),
                               Botao(p0, "BitBtn1", QStringLiteral("&Retorna"), this, &TFrMontaSql::BitBtn1Click)});
    l->addLayout(hub);
    auto* corpo = new QHBoxLayout;
    auto* c1 = new QVBoxLayout;
    CheckListBox1 = Lista(p0, "CheckListBox1");
    c1->addWidget(CriaRotulo(p0, "Label1", QStringLiteral("Tabelas Disponíveis")));
    c1->addWidget(CheckListBox1, 1);
    CheckBox1 = Marca(p0, "CheckBox1", QStringLiteral("Tabelas do Sistema"));
    c1->addWidget(CheckBox1);
    corpo->addLayout(c1, 2);
    auto* c2 = new QVBoxLayout;
    ListBox5 = Lista(p0, "ListBox5");
    c2->addWidget(CriaRotulo(p0, "Label2", QStringLiteral("Campos da Tabela ")));
    c2->addWidget(ListBox5, 1);
    corpo->addLayout(c2, 1);
    auto* c3 = new QVBoxLayout;
    ListBox6 = Lista(p0, "ListBox6");
    c3->addWidget(Grupo(p0, QStringLiteral("Ordem das Tabelas Selecionadas "), ListBox6), 1);
    c3->addLayout(LinhaDeBotoes({Botao(p0, "BitBtn11", QStringLiteral("▲"), this, &TFrMontaSql::BitBtn11Click),
                                 Botao(p0, "BitBtn12", QStringLiteral("▼"), this, &TFrMontaSql::BitBtn12Click)}));
    c3->addLayout(LinhaDeBotoes({Botao(p0, "Button19", QStringLiteral("<-- duplica tabela"), this, &TFrMontaSql::Button19Click),
                                 Botao(p0, "Button20", QStringLiteral("<<-- Exclui Tabela"), this, &TFrMontaSql::Button20Click)}));
    c3->addLayout(LinhaDeBotoes({Botao(p0, "BbProximo1", QStringLiteral("-->>"), this, &TFrMontaSql::BbProximo1Click)}));
    corpo->addLayout(c3, 2);
    l->addLayout(corpo, 1);
    // Refilling the list on this click drops every check, while ListBox6 keeps the tables already
    // chosen.
    LigaNaFronteira(CheckBox1, &QCheckBox::clicked, this, &TFrMontaSql::CheckBox1Click);
    // A click on an item's box changes its check, then reports the click on the item, which the
    // click did not make current: the item clicked becomes the chosen one, and what its check
    // showed (its columns, or none once unchecked) stays.
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
      // std::exchange reads and clears the marker in one step, so a later plain click on the same
      // item lists its columns again.
      if (std::exchange(marcadaNoClique_, nullptr) == it) {
        CheckListBox1->setCurrentItem(it);
        return;
      }
      ExecutaNaFronteira([&] { CheckListBox1Click(it); });
    });
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
      // This records the item whose check just changed, for the itemClicked handler that follows.
      marcadaNoClique_ = it;
      // A check changed by the program, not by a click, ends here.
      QTimer::singleShot(0, this, [this] { marcadaNoClique_ = nullptr; });
      ExecutaNaFronteira([&] { CheckListBox1ClickCheck(it); });
    });
    LigaNaFronteira(CheckListBox1, &QListWidget::itemDoubleClicked, this, &TFrMontaSql::CheckListBox1DblClick);
  }
  // Page 1: joins.
  QWidget* p1 = CriaPagina(PageControl4, "TabSheet15");
  {
    auto* l = new QVBoxLayout(p1);
    l->addWidget(CriaTituloPagina(p1, "LabelAssocia", QStringLiteral("Associa Tabelas Inseridas")));
    auto* corpo = new QHBoxLayout;
    auto* c1 = new QVBoxLayout;
    Edit3 = Edit(p1, "Edit3");
    Edit3->setReadOnly(true);
    c1->addWidget(Grupo(p1, QStringLiteral(" Tabela Principal "), Edit3));
    ListBox8 = Lista(p1, "ListBox8");
    c1->addWidget(Grupo(p1, QStringLiteral(" Tabelas Subordinadas "), ListBox8), 1);
    ListBox10 = Lista(p1, "ListBox10");
    c1->addWidget(Grupo(p1, QStringLiteral(" Todas as Tabelas da Consulta "), ListBox10), 1);
    corpo->addLayout(c1, 1);
    auto* c2 = new QVBoxLayout;
    // These combos stand in for radio groups; their indices are passed to CondicaoJoin and
    // AdicionaJoin.
    RadioGroup1 = Combo(p1, "RadioGroup1", {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Null")}, 0);
    RadioGroup2 = Combo(p1, "RadioGroup2", {QStringLiteral("Outer"), QStringLiteral("Inner"), QStringLiteral("Null")}, 0);
    auto* clausulas = new QHBoxLayout;
    clausulas->addWidget(Grupo(p1, QStringLiteral(" LEFT "), RadioGroup1));
    clausulas->addWidget(Grupo(p1, QStringLiteral(" OUTER "), RadioGroup2));
    clausulas->addStretch();
    c2->addWidget(CriaRotulo(p1, "LabelClausulas", QStringLiteral(" Cláusulas Join ")));
    c2->addLayout(clausulas);
    ListBox9 = Lista(p1, "ListBox9");
    c2->addWidget(CriaRotulo(p1, "LabelCondicoes", QStringLiteral(" Condições Join ")));
    c2->addWidget(ListBox9, 1);
    ComboBox6 = Combo(p1, "ComboBox6");
    ComboBox7 = Combo(p1, "ComboBox7");
    ComboBox8 = Combo(p1, "ComboBox8",
                      {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
                       QStringLiteral("<>"), QStringLiteral("IS NULL"), QStringLiteral("IS NOT NULL")},
                      0);
    ComboBox9 = Combo(p1, "ComboBox9");
    ComboBox10 = Combo(p1, "ComboBox10");
    RadioGroup3 = Combo(p1, "RadioGroup3", {QStringLiteral("and"), QStringLiteral("or")}, 0);
    auto* editores = new QHBoxLayout;
    // On screen the editors read: and/or, table 1, field 1, operator, table 2, field 2.
    for (QWidget* w : {static_cast<QWidget*>(RadioGroup3), static_cast<QWidget*>(ComboBox6), static_cast<QWidget*>(ComboBox7),
                       static_cast<QWidget*>(ComboBox8), static_cast<QWidget*>(ComboBox9), static_cast<QWidget*>(ComboBox10)})
      editores->addWidget(w, 1);
    c2->addLayout(editores);
    c2->addLayout(LinhaDeBotoes({Botao(p1, "BbNovoJoin", QStringLiteral("Adiciona"), this, &TFrMontaSql::BbNovoJoinClick),
                                 Botao(p1, "BbAlteraJoin", QStringLiteral("Substitui"), this, &TFrMontaSql::BbAlteraJoinClick),
                                 Botao(p1, "BbExcluiJoin", QStringLiteral("Exclui"), this, &TFrMontaSql::BbExcluiJoinClick)}));
    corpo->addLayout(c2, 3);
    l->addLayout(corpo, 1);
    l->addLayout(LinhaDeBotoes({BotaoAcao(p1, "BbAnterior2", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(0); }),
                                Botao(p1, "BbProximo2", QStringLiteral("-->>"), this, &TFrMontaSql::BbProximo2Click)}));
    // Changing either table combo refills the field combo beside it.
    LigaNaFronteira(ListBox8, &QListWidget::itemClicked, this, &TFrMontaSql::ListBox8Click);
    LigaNaFronteira(ComboBox6, &QComboBox::currentIndexChanged, this, &TFrMontaSql::ComboBox6Change);
    LigaNaFronteira(ComboBox9, &QComboBox::currentIndexChanged, this, &TFrMontaSql::ComboBox9Change);
  }
  // Page 2: fields, ORDER BY, aliases.
  QWidget* p2 = CriaPagina(PageControl4, "TabSheet16");
  {
    auto* l = new QVBoxLayout(p2);
    l->addWidget(CriaTituloPagina(p2, "LabelCampos", QStringLiteral("Seleciona Campos para a Consulta")));
    auto* corpo = new QHBoxLayout;
    auto* c1 = new QVBoxLayout;
    CheckListBox2 = Lista(p2, "CheckListBox2");
    c1->addWidget(CriaRotulo(p2, "LabelDisponiveis", QStringLiteral("Campos disponíveis")));
    c1->addWidget(CheckListBox2, 1);
    c1->addLayout(LinhaDeBotoes({Botao(p2, "Button10", QStringLiteral("Todos"), this, &TFrMontaSql::Button10Click),
                                 Botao(p2, "Button12", QStringLiteral("Nenhum"), this, &TFrMontaSql::Button12Click),
                                 Botao(p2, "Button11", QStringLiteral("Inverte"), this, &TFrMontaSql::Button11Click)}));
    corpo->addLayout(c1, 1);
    auto* c2 = new QVBoxLayout;
    ListBox7 = Lista(p2, "ListBox7");
    c2->addWidget(CriaRotulo(p2, "LabelSelecionados", QStringLiteral("Campos Selecionados")));
    c2->addWidget(ListBox7, 1);
    c2->addLayout(LinhaDeBotoes({Botao(p2, "BitBtn13", QStringLiteral("▲"), this, &TFrMontaSql::BitBtn13Click),
                                 Botao(p2, "BitBtn14", QStringLiteral("▼"), this, &TFrMontaSql::BitBtn14Click)}));
    Edit1 = Edit(p2, "Edit1");
    c2->addWidget(Grupo(p2, QStringLiteral(" Define Apelido para o Campo "), Edit1));
    corpo->addLayout(c2, 1);
    auto* c3 = new QVBoxLayout;
    ListBox11 = Lista(p2, "ListBox11");
    c3->addWidget(Grupo(p2, QStringLiteral("Cláusula Order By"), ListBox11), 1);
    RadioGroup4 = Combo(p2, "RadioGroup4", {QStringLiteral(" Crescente"), QStringLiteral("Descrescente")}, 0);
    c3->addWidget(Grupo(p2, QStringLiteral(" Incluir Campo Ordem "), RadioGroup4));
    c3->addLayout(LinhaDeBotoes({Botao(p2, "BtIncluirOrdem", QStringLiteral("Incluir"), this, &TFrMontaSql::IncluirOrderByClick),
                                 Botao(p2, "BtExcluirOrdem", QStringLiteral("Excluir"), this, &TFrMontaSql::ExcluirOrderByClick)}));
    ComboBox16 = Combo(p2, "ComboBox16");
    c3->addWidget(CriaRotulo(p2, "LabelApelidos", QStringLiteral("Apelidos")));
    auto* apelidos = new QHBoxLayout;
    apelidos->addWidget(ComboBox16, 1);
    apelidos->addWidget(Botao(p2, "BtApelidos2", QStringLiteral("Apelidos"), this, &TFrMontaSql::ExibeApelidosTabelas));
    c3->addLayout(apelidos);
    corpo->addLayout(c3, 1);
    l->addLayout(corpo, 1);
    l->addLayout(LinhaDeBotoes({BotaoAcao(p2, "BbAnterior3", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(1); }),
                                Botao(p2, "BbProximo3", QStringLiteral("-->>"), this, &TFrMontaSql::BbProximo3Click)}));
    // Every check change rebuilds the selected fields list through CheckListBox2ClickCheck.
    LigaNaFronteira(CheckListBox2, &QListWidget::itemChanged, this, &TFrMontaSql::CheckListBox2ClickCheck);
    // A double-click copies the line into the alias editor, which Edit1Enter then applies to the
    // current line.
    connect(ListBox7, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { Edit1->setText(it->text()); });
    LigaNaFronteira(Edit1, &QLineEdit::returnPressed, this, &TFrMontaSql::Edit1Enter);
  }
  // Page 3: WHERE.
  QWidget* p3 = CriaPagina(PageControl4, "TabSheet19");
  {
    auto* l = new QVBoxLayout(p3);
    l->addWidget(CriaTituloPagina(p3, "LabelWhere", QStringLiteral("Limita registros com cláusula WHERE")));
    // This box is checked at start. It decides whether the statement and the Delphi export use
    // aliases.
    CheckBox6 = Marca(p3, "CheckBox6", QStringLiteral("Usar Apelidos"), true);
    l->addWidget(CheckBox6);
    auto* corpo = new QHBoxLayout;
    ListBox13 = Lista(p3, "ListBox13");
    corpo->addWidget(Grupo(p3, QStringLiteral("Campos disponíveis"), ListBox13), 1);
    auto* c2 = new QVBoxLayout;
    ComboBox12 = Combo(p3, "ComboBox12",
                       {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
                        QStringLiteral("<>"), QStringLiteral("IS NULL"), QStringLiteral("IS NOT NULL"), QStringLiteral("LIKE"),
                        QStringLiteral("BETWEEN")});
    CheckBox2 = Marca(p3, "CheckBox2", QStringLiteral("AND"));
    Edit4 = Edit(p3, "Edit4");
    Edit5 = Edit(p3, "Edit5");
    auto* editores = new QHBoxLayout;
    editores->addWidget(CheckBox2);
    editores->addWidget(Edit4, 2);
    editores->addWidget(ComboBox12, 1);
    editores->addWidget(Edit5, 2);
    c2->addWidget(CriaRotulo(p3, "LabelEditaWhere", QStringLiteral(" Edita Condição Where")));
    c2->addLayout(editores);
    c2->addLayout(LinhaDeBotoes({Botao(p3, "BbNovoWhere", QStringLiteral("Adiciona"), this, &TFrMontaSql::BbNovoWhereClick),
                                 Botao(p3, "BbAlteraWhere", QStringLiteral("Substitui"), this, &TFrMontaSql::BbAlteraWhereClick),
                                 Botao(p3, "BbExcluiWhere", QStringLiteral("Exclui"), this, &TFrMontaSql::BbExcluiWhereClick)}));
    ListBox12 = Lista(p3, "ListBox12");
    c2->addWidget(Grupo(p3, QStringLiteral("Condições Where "), ListBox12), 1);
    corpo->addLayout(c2, 2);
    l->addLayout(corpo, 1);
    l->addLayout(LinhaDeBotoes({BotaoAcao(p3, "BbAnterior4", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(2); }),
                                Botao(p3, "BbProximo4", QStringLiteral("-->>"), this, &TFrMontaSql::BbProximo4Click),
                                Botao(p3, "BtApelidos3", QStringLiteral("Apelidos"), this, &TFrMontaSql::ExibeApelidosTabelas)}));
    connect(ListBox13, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { Edit4->setText(it->text()); });
  }
  // Page 4: the aliases of the select items.
  QWidget* p4 = CriaPagina(PageControl4, "TabSheet4");
  {
    auto* l = new QVBoxLayout(p4);
    l->addWidget(CriaTituloPagina(p4, "LabelAtributos", QStringLiteral("   Atributos dos Campos   ")));
    // The field column is made read-only when BbProximo4Click fills the rows; only the aliases can
    // be edited.
    ValueListEditor1 = Cria<QTableWidget>(p4, "ValueListEditor1");
    ValueListEditor1->setColumnCount(2);
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Apelido")});
    ValueListEditor1->setColumnWidth(0, 420);
    ValueListEditor1->setColumnWidth(1, 375);
    l->addWidget(ValueListEditor1, 1);
    l->addLayout(LinhaDeBotoes({BotaoAcao(p4, "BbAnterior5", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(3); }),
                                Botao(p4, "BbProximo5", QStringLiteral("-->>"), this, &TFrMontaSql::BbProximo5Click),
                                Botao(p4, "BtApelidos4", QStringLiteral("Apelidos"), this, &TFrMontaSql::ExibeApelidosTabelas)}));
  }
  // Page 5: the statement.
  QWidget* p5 = CriaPagina(PageControl4, "TabSheet17");
  {
    auto* l = new QVBoxLayout(p5);
    l->addWidget(CriaTituloPagina(p5, "LabelExamina", QStringLiteral("Examina Comando SQL")));
    l->addLayout(LinhaDeBotoes(
        {Botao(p5, "BitBtn6", QStringLiteral("&Salvar"), this, &TFrMontaSql::SalvarComandoClick),
         Botao(p5, "BitBtn7", QStringLiteral("&ler"), this, &TFrMontaSql::LerComandoClick),
         Botao(p5, "BitBtn8", QStringLiteral("Executar"), this, &TFrMontaSql::ExecutarConsultaClick),
         BotaoAcao(p5, "BbAnterior6", QStringLiteral("<<--"), [this] { PageControl4->setCurrentIndex(4); }),
         Botao(p5, "BitBtn22", QStringLiteral("Exporta Delphi"), this, &TFrMontaSql::BitBtn22Click),
         Botao(p5, "BitBtn26", QStringLiteral("Exporta PHP"), this, &TFrMontaSql::ExportaPhpClick),
         Botao(p5, "BitBtn27", QStringLiteral("Exporta CPP"), this, &TFrMontaSql::ExportaCppClick),
         Botao(p5, "BtApelidos5", QStringLiteral("Apelidos"), this, &TFrMontaSql::ExibeApelidosTabelas)}));
    Memo4 = Memo(p5, "Memo4");
    l->addWidget(Memo4, 1);
    // This combo is hidden and is only cleared when the statement is rebuilt.
    ComboBox3 = Combo(p5, "ComboBox3");
    ComboBox3->hide();
  }
  // Page 6: the rows.
  QWidget* p6 = CriaPagina(PageControl4, "TabSheet18");
  {
    auto* l = new QVBoxLayout(p6);
    l->addLayout(LinhaDeBotoes(
        {BotaoAcao(p6, "BbAnterior7", QStringLiteral("<<--"),
                   [this] {
                     // The rows page gives its dataset back before returning to the statement.
                     LiberaGrade(DBGrid3);
                     PageControl4->setCurrentIndex(5);
                   }),
         Botao(p6, "BitBtn9", QStringLiteral("Exporta dados em Txt"), this, &TFrMontaSql::ExportaTxtResultadoClick),
         Botao(p6, "BitBtn10", QStringLiteral("Exporta dados em HTML"), this, &TFrMontaSql::ExportaHtmlResultadoClick)}));
    DBGrid3 = CriaGrade(p6, "DBGrid3");
    l->addWidget(DBGrid3, 1);
  }
}

// ---- hub and page 0

void TFrMontaSql::BitBtn1Click() { reject(); }

void TFrMontaSql::CheckBox1Click() {
  QStringList tabelas;
  PegaNomesTabelas(tabelas);
  preencheMarcaveis(CheckListBox1, tabelas);
}

// A null item is ignored. Otherwise the columns of the clicked table are listed.
void TFrMontaSql::CheckListBox1Click(QListWidgetItem* it) {
  if (!it) return;
  ListBox5->clear();
  ListBox5->addItems(Conexao.CamposTabela(it->text()));
}

// Acts on the current item and does nothing when there is none.
void TFrMontaSql::CheckListBox1ClickCheck() {
  QListWidgetItem* it = CheckListBox1->currentItem();
  if (it) CheckListBox1ClickCheck(it);
}

void TFrMontaSql::CheckListBox1ClickCheck(QListWidgetItem* it) {
  // Checked: its columns are shown and the table joins the chosen list when it is not there yet;
  // unchecked: the columns list empties and its first entry leaves (a table that stands twice
  // keeps the other).
  const QString nome = it->text();
  // For example, with ListBox6 holding A,B,A, unchecking A removes row 0 and leaves B,A.
  const QStringList escolhidas = itensDe(ListBox6);
  if (it->checkState() == Qt::Checked) {
    ListBox5->clear();
    ListBox5->addItems(Conexao.CamposTabela(nome));
    if (!escolhidas.contains(nome)) ListBox6->addItem(nome);
  } else {
    ListBox5->clear();
    if (const int i = int(escolhidas.indexOf(nome)); i >= 0) delete ListBox6->takeItem(i);
  }
}

// Any earlier dataset in DBGrid1 is released before every row of the current table is opened there
// and shown on TabSheet5.
void TFrMontaSql::CheckListBox1DblClick() {
  QListWidgetItem* it = CheckListBox1->currentItem();
  if (!it) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma tabela selecionada"));
    return;
  }
  Label4->setText(it->text());
  LiberaGrade(DBGrid1);
  DataSource* d = Conexao.AbreConsulta(QStringLiteral("erro rotina TFrMontaSql::CheckListBox1DblClick: "),
                                       {QStringLiteral("select * from ") + NomeSql(it->text())});
  LigaGradeLimitada(DBGrid1, d, 200);
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet5")));
}

// Requires a chosen row, and the moved table stays chosen.
void TFrMontaSql::moveTabelaEscolhida(int passo) {
  if (ListBox6->currentRow() < 0) {
    dialogos().mostraMensagem(QStringLiteral("antes, selecione um item na lista abaixo"));
    return;
  }
  trocaLinhas(ListBox6, passo, Escolha::SegueALinha);
  ListBox6->setFocus();
}

void TFrMontaSql::BitBtn11Click() { moveTabelaEscolhida(-1); }
void TFrMontaSql::BitBtn12Click() { moveTabelaEscolhida(+1); }

// Row 0 is the main table. A duplicate is appended at the end of the list.
void TFrMontaSql::Button19Click() {
  const int i = ListBox6->currentRow();
  if (i < 0) return;
  if (i == 0) {
    dialogos().mostraMensagem(QStringLiteral("a tabela principal não pode ser duplicada"));
    return;
  }
  const QString nome = ListBox6->item(i)->text();
  if (PerguntaSimNao(QStringLiteral("Duplica tabela ") + nome + QStringLiteral(" na consulta"))) ListBox6->addItem(nome);
}

void TFrMontaSql::Button20Click() {
  const int i = ListBox6->currentRow();
  if (i < 0) return;
  const QString nome = ListBox6->item(i)->text();
  if (!PerguntaSimNao(QStringLiteral("Exclui tabela ") + nome + QStringLiteral(" da consulta"))) return;
  // Rows are removed from the end, so the indices still to be checked do not shift. Every copy of
  // the table goes.
  for (int k = ListBox6->count() - 1; k >= 0; --k)
    if (ListBox6->item(k)->text() == nome) delete ListBox6->takeItem(k);
  // With signals blocked, unchecking does not run CheckListBox1ClickCheck for a table that is
  // already gone.
  QSignalBlocker b(CheckListBox1);
  for (int k = 0; k < CheckListBox1->count(); ++k)
    if (CheckListBox1->item(k)->text() == nome) CheckListBox1->item(k)->setCheckState(Qt::Unchecked);
}

// The first line of ListBox6 becomes the main table. The join lists and combos are rebuilt from
// the resulting query, and any old join conditions shown are cleared.
void TFrMontaSql::BbProximo1Click() {
  if (ListBox6->count() == 0) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma tabela selecionada"));
    return;
  }
  MontaTabelasConsulta(InfConsulta, itensDe(ListBox6), Conexao.db, Conexao.tr);
  Edit3->setText(InfConsulta.NomeTabelaPrincipal());
  QStringList sub, todas;
  InfConsulta.ListaTabelasSubordinadas(sub);
  InfConsulta.ListaTabelas(todas, true);
  ListBox8->clear();
  ListBox8->addItems(sub);
  ListBox10->clear();
  ListBox10->addItems(todas);
  // Duplicates are removed only after ListBox10 is filled, so that list still shows a table that
  // appears twice.
  todas.removeDuplicates();
  for (QComboBox* c : {ComboBox6, ComboBox9}) {
    // Blocked signals and no current entry keep the field combos from being filled until a table
    // is chosen.
    QSignalBlocker b(c);
    c->clear();
    c->addItems(todas);
    c->setCurrentIndex(-1);
  }
  ComboBox7->clear();
  ComboBox10->clear();
  ListBox9->clear();
  PageControl4->setCurrentIndex(1);
}

// ---- page 1

int TFrMontaSql::indiceTabelaSubordinada() const { return ListBox8->currentRow() < 0 ? -1 : ListBox8->currentRow() + 1; }

// Shows the join text of table i. Its first line is not a condition; condition k is on line k+1.
void TFrMontaSql::listaJoin(int i) {
  QStringList l;
  InfConsulta.ListaJoin(i, l);
  ListBox9->clear();
  ListBox9->addItems(l);
}

namespace {
// An unknown table leaves the combo empty; otherwise the first field is chosen.
void camposNoCombo(const TInfConsulta& c, const QString& tabela, QComboBox* combo) {
  combo->clear();
  const int i = c.IndiceTabela(tabela);
  if (i < 0) return;
  for (const TCampo& campo : c.Tabela(i).Campos) combo->addItem(campo.NomeCampo);
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
}  // namespace

void TFrMontaSql::ListBox8Click() {
  // ListBox8 row r stands for table r+1, because table 0 is the main one; no row gives -1.
  const int i = indiceTabelaSubordinada();
  if (i < 0) return;
  listaJoin(i);
  // A new condition starts from the chosen table against the main table, each on its first column.
  ComboBox6->setCurrentText(InfConsulta.Tabela(i).NomeTabela);
  camposNoCombo(InfConsulta, ComboBox6->currentText(), ComboBox7);
  ComboBox8->setCurrentText(QStringLiteral("="));
  ComboBox9->setCurrentText(InfConsulta.NomeTabelaPrincipal());
  camposNoCombo(InfConsulta, ComboBox9->currentText(), ComboBox10);
  const TInfJoin& j = InfConsulta.Tabela(i).Join;
  if (j.Condicoes.isEmpty()) return;
  const TItemJoin& c = j.Condicoes.first();
  // When the table already has conditions, the editors show the first one instead of the defaults.
  ComboBox6->setCurrentText(c.NomeTab1);
  ComboBox7->setCurrentText(c.NomeCpo1);
  ComboBox8->setCurrentText(c.OpCompara);
  ComboBox9->setCurrentText(c.NomeTab2);
  ComboBox10->setCurrentText(c.NomeCpo2);
}

void TFrMontaSql::ComboBox6Change() { camposNoCombo(InfConsulta, ComboBox6->currentText(), ComboBox7); }
void TFrMontaSql::ComboBox9Change() { camposNoCombo(InfConsulta, ComboBox9->currentText(), ComboBox10); }

// When no subordinate table is chosen, preenchido stays false and an empty item is returned. Index
// 0 of RadioGroup3 means "and".
TItemJoin TFrMontaSql::leCondicaoJoin(bool& preenchido) {
  preenchido = false;
  if (indiceTabelaSubordinada() < 0) {
    dialogos().mostraMensagem(QStringLiteral("Seleciona uma tabela ao lado"));
    return TItemJoin();
  }
  preenchido = true;
  return CondicaoJoin(InfConsulta, ComboBox6->currentText(), ComboBox7->currentText(), ComboBox8->currentText(),
                      ComboBox9->currentText(), ComboBox10->currentText(), RadioGroup3->currentIndex() == 0,
                      RadioGroup1->currentIndex(), RadioGroup2->currentIndex());
}

void TFrMontaSql::BbNovoJoinClick() {
  bool ok = false;
  TItemJoin item = leCondicaoJoin(ok);
  if (!ok) return;
  const int i = indiceTabelaSubordinada();
  AdicionaJoin(InfConsulta, i, item, RadioGroup1->currentIndex(), RadioGroup2->currentIndex());
  listaJoin(i);
}

void TFrMontaSql::BbAlteraJoinClick() {
  // A list of one line or fewer holds no condition, so it is cleared.
  if (ListBox9->count() <= 1) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma condição existe"));
    ListBox9->clear();
    return;
  }
  if (ListBox9->currentRow() < 1) {
    dialogos().mostraMensagem(QStringLiteral("seleciona qualquer linha após a primeira linha"));
    return;
  }
  const int i = indiceTabelaSubordinada(), k = ListBox9->currentRow() - 1;
  // The question quotes the old condition before anything is replaced.
  QString pergunta = QStringLiteral("substitui ") + InfConsulta.Tabela(i).Join.TextoCondicao(k, QString());
  bool ok = false;
  TItemJoin item = leCondicaoJoin(ok);
  if (!ok) return;
  pergunta += QStringLiteral("\n\npor\n\n") + item.TextoSql(true);
  if (!PerguntaSimNao(pergunta)) return;
  InfConsulta.SubstituiCondicaoJoin(i, k, item);
  listaJoin(i);
}

void TFrMontaSql::BbExcluiJoinClick() {
  if (ListBox9->count() <= 1) {
    dialogos().mostraMensagem(QStringLiteral("nenhuma condição existe"));
    ListBox9->clear();
    return;
  }
  if (ListBox9->currentRow() < 1) {
    dialogos().mostraMensagem(QStringLiteral("seleciona somente linhas após a primeira linha"));
    return;
  }
  // k is the condition index, one less than the list row.
  const int i = indiceTabelaSubordinada(), k = ListBox9->currentRow() - 1;
  if (!PerguntaSimNao(QStringLiteral("exclui ") + InfConsulta.Tabela(i).Join.TextoCondicao(k, QString()))) return;
  InfConsulta.ExcluiCondicaoJoin(i, k);
  listaJoin(i);
}

// The field checklist is rebuilt unchecked. The alias and ORDER BY lists come from the current
// query.
void TFrMontaSql::BbProximo2Click() {
  QStringList campos;
  InfConsulta.ListaCamposConsulta(campos);
  preencheMarcaveis(CheckListBox2, campos);
  QStringList apelidos;
  ListaApelidosTabelas(apelidos);
  ComboBox16->clear();
  ComboBox16->addItems(apelidos);
  QStringList ordem;
  InfConsulta.ListaOrderBy(ordem, true);
  ListBox11->clear();
  ListBox11->addItems(ordem);
  PageControl4->setCurrentIndex(2);
}

// ---- page 2

void TFrMontaSql::CheckListBox2ClickCheck() {
  QStringList marcados;
  for (int i = 0; i < CheckListBox2->count(); ++i)
    if (CheckListBox2->item(i)->checkState() == Qt::Checked) marcados << CheckListBox2->item(i)->text();
  // A field checked now is appended; one unchecked leaves (with its alias).
  QStringList linhas = itensDe(ListBox7), campos;
  // Rows are kept in their order with their aliases, and a line leaves when its field part (as
  // CampoSelecionado gives it) is no longer checked.
  for (int i = linhas.size() - 1; i >= 0; --i)
    if (!marcados.contains(CampoSelecionado(linhas[i]))) linhas.removeAt(i);
  for (const QString& l : linhas) campos << CampoSelecionado(l);
  // Fields checked now are appended in checklist order. For example, with lines B=x,A and checks
  // on A and C, the list becomes A,C.
  for (const QString& m : marcados)
    if (!campos.contains(m)) linhas << m;
  ListBox7->clear();
  ListBox7->addItems(linhas);
}

namespace {
// The states change with signals blocked, then a single itemChanged(nullptr) makes
// CheckListBox2ClickCheck rebuild the list once.
void marcaTodos(QListWidget* l, const std::function<Qt::CheckState(Qt::CheckState)>& novo) {
  {
    QSignalBlocker b(l);
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(novo(l->item(i)->checkState()));
  }
  emit l->itemChanged(nullptr);
}
}  // namespace

void TFrMontaSql::Button10Click() {
  // Clearing first puts every field back in checklist order, without aliases.
  ListBox7->clear();
  marcaTodos(CheckListBox2, [](Qt::CheckState) { return Qt::Checked; });
}
void TFrMontaSql::Button12Click() { marcaTodos(CheckListBox2, [](Qt::CheckState) { return Qt::Unchecked; }); }
void TFrMontaSql::Button11Click() {
  ListBox7->clear();
  marcaTodos(CheckListBox2, [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

void TFrMontaSql::BitBtn13Click() { trocaLinhas(ListBox7, -1, Escolha::FicaNaPosicao); }
void TFrMontaSql::BitBtn14Click() { trocaLinhas(ListBox7, +1, Escolha::FicaNaPosicao); }

void TFrMontaSql::IncluirOrderByClick() {
  if (!ListBox7->currentItem()) {
    dialogos().mostraMensagem(QStringLiteral("Antes, selecione um dos campos incluidos na consulta (ao lado) )"));
    return;
  }
  // Choosing descending only shows a message; the list is refreshed either way.
  if (RadioGroup4->currentIndex() == 1)
    dialogos().mostraMensagem(QStringLiteral("ordem descrescente ainda depende de criação de objeto order by"));
  else
    InfConsulta.AdicionaOrderBy(CampoSelecionado(ListBox7->currentItem()->text()));
  QStringList ordem;
  InfConsulta.ListaOrderBy(ordem, true);
  ListBox11->clear();
  ListBox11->addItems(ordem);
}

void TFrMontaSql::ExcluirOrderByClick() {
  if (!ListBox11->currentItem()) {
    dialogos().mostraMensagem(QStringLiteral("Antes, selecione um item abaixo"));
    return;
  }
  const QString linha = ListBox11->currentItem()->text();
  if (!PerguntaSimNao(QStringLiteral("Exclui campo ") + linha + QStringLiteral(" da cláusula ORDER BY"))) return;
  InfConsulta.ExcluiOrderBy(linha);
  QStringList ordem;
  InfConsulta.ListaOrderBy(ordem, true);
  ListBox11->clear();
  ListBox11->addItems(ordem);
}

void TFrMontaSql::Edit1Enter() {
  QListWidgetItem* it = ListBox7->currentItem();
  if (!it) return;
  if (!PerguntaSimNao(QStringLiteral("Atribui Apelido ") + Edit1->text() + QStringLiteral(" ao campo ") + it->text())) return;
  // A line that already has an alias takes the new one in its place.
  it->setText(CampoSelecionado(it->text()) + QLatin1Char('=') + Edit1->text());
}

void TFrMontaSql::BbProximo3Click() {
  if (ListBox7->count() == 0) {
    dialogos().mostraMensagem(QStringLiteral("selecione no mínimo um campo para aparecer na consulta"));
    return;
  }
  // The select and ORDER BY are built from the lines of ListBox7 and ListBox11, aliases included.
  MontaSelectConsulta(InfConsulta, itensDe(ListBox7), itensDe(ListBox11));
  QStringList condicoes;
  InfConsulta.Where.ListaCondicoes(condicoes);
  ListBox12->clear();
  ListBox12->addItems(condicoes);
  ListBox13->clear();
  // Every available field is offered for WHERE, not only the selected ones.
  for (int i = 0; i < CheckListBox2->count(); ++i) ListBox13->addItem(CheckListBox2->item(i)->text());
  PageControl4->setCurrentIndex(3);
}

// ---- page 3

namespace {
TItemWhere condicaoDosEditores(QLineEdit* campo, QComboBox* op, QLineEdit* valor, QCheckBox* opAnd) {
  TItemWhere w;
  w.Campo = campo->text();
  w.Operador = op->currentText();
  w.Valor = valor->text();
  w.OpAnd = opAnd->isChecked();
  return w;
}
}  // namespace

void TFrMontaSql::BbNovoWhereClick() {
  InfConsulta.Where.Adiciona(condicaoDosEditores(Edit4, ComboBox12, Edit5, CheckBox2));
  QStringList condicoes;
  InfConsulta.Where.ListaCondicoes(condicoes);
  ListBox12->clear();
  ListBox12->addItems(condicoes);
}

void TFrMontaSql::BbAlteraWhereClick() {
  // The chosen condition takes the editors' content.
  const int i = ListBox12->currentRow();
  // Without a chosen condition nothing is replaced, but the list is still refreshed.
  if (i >= 0) InfConsulta.Where.Substitui(i, condicaoDosEditores(Edit4, ComboBox12, Edit5, CheckBox2));
  QStringList condicoes;
  InfConsulta.Where.ListaCondicoes(condicoes);
  ListBox12->clear();
  ListBox12->addItems(condicoes);
}

void TFrMontaSql::BbExcluiWhereClick() {
  const int i = ListBox12->currentRow();
  if (i < 0) return;
  InfConsulta.Where.Exclui(i);
  QStringList condicoes;
  InfConsulta.Where.ListaCondicoes(condicoes);
  ListBox12->clear();
  ListBox12->addItems(condicoes);
}

void TFrMontaSql::BbProximo4Click() {
  QStringList linhas;
  InfConsulta.Select.ListaApelidos(linhas);
  ValueListEditor1->setRowCount(0);
  ValueListEditor1->setRowCount(int(linhas.size()));
  for (int r = 0; r < linhas.size(); ++r) {
    // The line is split at the first '='. A line without one gives -1, and then both cells hold
    // the whole line.
    const int igual = int(linhas[r].indexOf(QLatin1Char('=')));
    auto* nome = new QTableWidgetItem(linhas[r].left(igual));
    nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(r, 0, nome);
    ValueListEditor1->setItem(r, 1, new QTableWidgetItem(linhas[r].mid(igual + 1)));
  }
  PageControl4->setCurrentIndex(4);
}

// ---- pages 4 to 6

void TFrMontaSql::BbProximo5Click() {
  QStringList linhas;
  // Missing cells count as empty, so every row is rebuilt as field=alias for LeApelidos.
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
    auto texto = [&](int c) { return ValueListEditor1->item(r, c) ? ValueListEditor1->item(r, c)->text() : QString(); };
    linhas << texto(0) + QLatin1Char('=') + texto(1);
  }
  InfConsulta.Select.LeApelidos(linhas);
  QStringList sql;
  InfConsulta.MontaTextoSql(sql, true, CheckBox6->isChecked());
  Memo4->setPlainText(sql.join(QLatin1Char('\n')));
  ComboBox3->clear();
  PageControl4->setCurrentIndex(5);
}

void TFrMontaSql::SalvarComandoClick() {
  const QString nome = dialogos().arquivoParaSalvar(QStringLiteral("Salvar"), QString(),
                                                    QStringLiteral("arquivos sql (*.sql);;arquivos txt (*.txt);;todos os arquivos (*)"));
  // The memo's lines are written as they are; an empty memo writes no lines.
  if (!nome.isEmpty()) GravaLinhasArquivo(nome, LinhasMemo(Memo4));
}

void TFrMontaSql::LerComandoClick() {
  const QString nome = dialogos().arquivoParaAbrir(QStringLiteral("Ler"), QString(),
                                                   QStringLiteral("arquivos sql (*.sql);;arquivos txt (*.txt);;todos os arquivos (*)"));
  if (nome.isEmpty()) return;
  QString t = LeTextoArquivo(nome);
  // Line ends are made LF, and one trailing newline is dropped so the memo gains no extra empty
  // line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  Memo4->setPlainText(t);
}

DataSource* TFrMontaSql::ExecutaTextoSql() {
  // The previous result is closed first, so only one dataset is held for the built query.
  if (DsConsultaMontada) {
    Conexao.FechaQueryGenerico(DsConsultaMontada);
    DsConsultaMontada = nullptr;
  }
  DataSource* d = Conexao.PegaQueryGenericoVazio();
  if (!d) throw fb::Error(QStringLiteral("NENHUM COMPONENTE DE CONSULTA GENERICO DESOCUPADO(2)"));
  fb::Query* q = d->dataSet();
  try {
    q->close();
    q->sql() = LinhasMemo(Memo4);
    q->params().clear();
    q->open();
  } catch (const std::exception& e) {
    q->close();
    dialogos().mostraMensagem(QStringLiteral("Erro: ") + TextoDaRecusa(e, Conexao.db.name()));
  }
  DsConsultaMontada = d;
  return d;
}

void TFrMontaSql::ExecutarConsultaClick() {
  LiberaGrade(DBGrid3);
  DataSource* d = ExecutaTextoSql();
  // The grid is bound only when the query opened; the rows page is shown either way.
  if (d->dataSet()->active()) LigaGradeLimitada(DBGrid3, d, 200);
  PageControl4->setCurrentIndex(6);
}

void TFrMontaSql::ExportaCppClick() { MostraPaginaCpp(Memo4->toPlainText(), 1); }

void TFrMontaSql::ExportaPhpClick() {
  // When CheckBox17 is checked, the select texts are appended to ListBox18 on each click.
  if (CheckBox17->isChecked()) {
    QStringList textos;
    InfConsulta.CopiaTextosSelect(textos);
    ListBox18->addItems(textos);
  }
  PreparaCamposPhp();
  PageControl13->setCurrentIndex(0);
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet10")));
}

void TFrMontaSql::BitBtn22Click() {
  // The exported component text follows the alias choice of CheckBox6.
  Memo18->setPlainText(TextoComponenteConsulta(InfConsulta, CheckBox6->isChecked()).join(QLatin1Char('\n')));
  mostraPagina(PageControl4->findChild<QWidget*>(QStringLiteral("TabSheet40")));
}

void AbreMontaSql() {
  // The settings are cleared, then copied from the program's own database module before the window
  // runs.
  VarDbMontaSql.LimpaDados();
  VarDbMontaSql.Diretorio = dmdbMovra->PegaDiretorioDados();
  VarDbMontaSql.Arquivo = dmdbMovra->PegaArquivoDb();
  VarDbMontaSql.Servidor = dmdbMovra->PegaServidor();
  VarDbMontaSql.Usuario = dmdbMovra->PegaUsuario();
  VarDbMontaSql.Senha = dmdbMovra->PegaSenha();
  VarDbMontaSql.Titulo = TituloVersaoPrograma();
  FrMontaSql->Execute();
}
