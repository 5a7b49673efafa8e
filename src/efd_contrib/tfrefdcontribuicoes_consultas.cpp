// The consultation pages of the EFD Contribuições window, opened from the menu of the chosen
// import: listings of register tables, the documents of blocks A, C and D with their items and
// sums, the raw lines and the lines of registers without a table, the credit-nature listings, the
// register survey with its table browser, and the declarant window.
#include <QFormLayout>
#include <memory>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/rotinasgerais.h"
#include "core/somacoluna.h"
#include "efd_contrib/consultasefdcontrib.h"
#include "efd_contrib/paginascontrib.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "efd_contrib/tfrinfdeclarante.h"
#include "fb/database.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"
#include "ui/grade.h"

namespace {

// Connects a button's click to an action that runs through ExecutaNaFronteira. Because dono is the
// connection's context object, Qt drops the connection when dono is destroyed. The action is
// copied into the slot, so the caller's std::function may go out of scope.
void liga(QPushButton* b, QObject* dono, std::function<void()> acao) {
  QObject::connect(b, &QPushButton::clicked, dono, [acao] { ExecutaNaFronteira(acao); });
}
// Same as liga, but for a double-click on a grid. The clicked index is ignored: each action reads
// the grid's current row itself, through TextoDaLinhaAtual or currentIndex.
void ligaDuplo(QTableView* g, QObject* dono, std::function<void()> acao) {
  QObject::connect(g, &QTableView::doubleClicked, dono, [acao] { ExecutaNaFronteira(acao); });
}

// Binds a grid to a consultation: the grid's earlier query is given back first.
void vincula(QTableView* grade, const std::function<DataSource*()>& abre, int largura) {
  // The old query is closed before abre() is called, so the grid is never left bound to a query
  // that has just been closed. Callers pass a [&] lambda; that is fine because abre is called
  // here, before vincula returns. A width of zero or less skips the column limit, as the
  // credit-nature grids do with 0.
  FechaQueryGenerico(grade);
  LigaGrade(grade, abre());
  if (largura > 0) LimitaTamanhoColunaDBGrid(grade, largura);
}

// The current row of a grid, when it shows one; else says so (nothing is asked of the database).
bool temLinha(QTableView* grade) {
  // Passes only when the grid has a data source, a model and at least one row. It does not check
  // that a row is selected, so callers that need a row fall back on the current index, or on row 0
  // in the C100 handler.
  DataSource* ds = DataSourceDaGrade(grade);
  if (ds && grade->model() && grade->model()->rowCount() > 0) return true;
  dialogos().mostraMensagem(QStringLiteral("tabela vazia ou nenhum registro selecionado"));
  return false;
}

// The query of a grid, walked for a sum (a grid without one sums to nothing).
QString soma(QTableView* grade, const char* campo) {
  // With no data source the result is the fixed text "0,00". Otherwise SomaFormatada walks the
  // whole data set of the grid, not just its current row.
  DataSource* ds = DataSourceDaGrade(grade);
  if (!ds) return QStringLiteral("0,00");
  return SomaFormatada(*ds->dataSet(), QString::fromLatin1(campo));
}

// A value label whose text the user can select with the mouse. Every filled-in field and sum on
// the detail pages is built with this.
QLabel* valor(QWidget* pai, const char* nome) {
  QLabel* l = CriaRotulo(pai, nome);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

// A code made only of spaces counts as no import. Every menu action, and the declarant window,
// checks this before it touches the database.
bool TFrEfdContribuicoes::importacaoEscolhida() {
  if (!CodImpEfd.trimmed().isEmpty()) return true;
  dialogos().mostraMensagem(QStringLiteral("Nenhuma importação escolhida: escolha uma importação na lista."));
  return false;
}

// The outer page is always switched first. When interna is null the page has no inner control, as
// with the listing pages.
void TFrEfdContribuicoes::mostraPagina(QWidget* pagina, QWidget* interna) {
  PageControl1->setCurrentWidget(pagina);
  if (!interna) return;
  // A tab's page lives in its tab widget's own stack: it is shown through the tab widget, so
  // that the tab bar marks the page shown (and a click on that tab, or a way back, still acts).
  QWidget* pai = interna->parentWidget();
  // The tab-widget test must come before the stacked-widget test. A QTabWidget keeps its pages in
  // an internal QStackedWidget, so testing the other way round would switch that inner stack
  // directly and leave the tab bar marking the old tab.
  if (auto* abas = qobject_cast<QTabWidget*>(pai ? pai->parentWidget() : nullptr); abas && abas->indexOf(interna) >= 0)
    abas->setCurrentWidget(interna);
  else if (auto* s = qobject_cast<QStackedWidget*>(pai))
    s->setCurrentWidget(interna);
}

// The grids and labels are copied into the slot. Their queries are closed and the labels cleared
// before the page switches, so a page that has been left keeps no open query and no stale totals.
void TFrEfdContribuicoes::ligaRetorno(QPushButton* botao, std::vector<QTableView*> grades, QWidget* pagina,
                                      QWidget* interna, std::vector<QLabel*> textos) {
  liga(botao, this, [this, grades, pagina, interna, textos] {
    for (QTableView* g : grades) FechaQueryGenerico(g);
    for (QLabel* t : textos) t->clear();
    mostraPagina(pagina, interna);
  });
}

// A page of its own with a title, a row of «Retornar» and the declarant's button, and what follows.
QVBoxLayout* TFrEfdContribuicoes::paginaConsulta(QWidget* pagina, const char* retornar, const char* declarante,
                                                 const char* titulo, const QString& texto) {
  // The layout is owned by pagina and is returned so the caller can add its grid or other widgets
  // below the button row. With a null titulo there is no title (the NFC-e and item tabs). With a
  // null declarante there is only «Retornar». The declarant button calls Button35Click directly,
  // which does its own check for a chosen import.
  auto* l = new QVBoxLayout(pagina);
  if (titulo) l->addWidget(CriaTituloPagina(pagina, titulo, texto));
  QPushButton* r = CriaBotao(pagina, retornar, QStringLiteral("&Retornar"));
  if (declarante) {
    QPushButton* d = CriaBotao(pagina, declarante, QStringLiteral(" DADOS DO DECLARANTE /  DECLARAÇÃO"));
    liga(d, this, [this] { Button35Click(); });
    l->addLayout(LinhaDeBotoes({r, d}));
  } else {
    l->addLayout(LinhaDeBotoes({r}));
  }
  return l;
}

// Builds the 7×2 menu inside TabSheet9_2 and then hands menuLiga to the four builders. The
// builders must run after the loop fills the menu: a name missing from the hash makes QHash::value
// return a null button.
void TFrEfdContribuicoes::criaPaginasConsultas() {
  // The menu of the chosen import.
  auto* grupo = Cria<QGroupBox>(TabSheet9_2, "GroupBoxConsultas", QStringLiteral(" CONSULT EFD-CONTRIB IMPORTADOS "));
  // Row i holds esquerda[i] in column 0 and direita[i] in column 1, so both arrays must keep
  // exactly seven entries to match the loop bounds.
  auto* g = new QGridLayout(grupo);
  struct ItemMenu {
    const char* nome;
    const char* texto;
  };
  const ItemMenu esquerda[] = {{"Button31", "PARTES PARRTICIPANTES (0150)"},
                               {"Button32", "PRODUTOS / SERVIÇOS (0200)"},
                               {"Button48", "UNIDADES (0190)"},
                               {"Button50", "LEVANTAMENTO REGISTROS"},
                               {"Button37", "REGISTROS NÃO PROCESSADOS"},
                               {"Button53", "LINHAS DO TEXTO ORIGEM (TXT)"},
                               {"Button35", " DADOS DO DECLARANTE /  DECLARAÇÃO (0000)"}};
  const ItemMenu direita[] = {{"Button33", "DOCUMENTOS FISCAIS SERVIÇOS (A100-A170"},
                              {"Button36", "DOCUMENTOS FISCAIS PRODUTOS (C100/C170)"},
                              {"Button38", "CONHECIMENTOS DE TRANSPORTES (D100/D101/D105)"},
                              {"Button46", "DOCUMENTOS FISCAIS NFC-e  (C395/C396)"},
                              {"Button30", "CRÉDITOS PIS/PASEP no período( M100 E M105)"},
                              {"Button51", "CRÉDITOS COFINS no período( M500 E M505)"},
                              {"Button56", "Inconsistências CFOP x CODIGO CREDITO"}};
  QHash<QString, QPushButton*> menu;
  for (int i = 0; i < 7; ++i) {
    for (int c = 0; c < 2; ++c) {
      const ItemMenu& it = c == 0 ? esquerda[i] : direita[i];
      QPushButton* b = CriaBotao(grupo, it.nome, QString::fromUtf8(it.texto));
      b->setMinimumWidth(380);
      g->addWidget(b, i, c);
      menu.insert(QString::fromLatin1(it.nome), b);
    }
  }
  // The group is inserted before the last item of the tab's layout, which keeps that item below
  // the menu. If the tab's layout is not a QVBoxLayout, the group is never added to it.
  if (auto* l = qobject_cast<QVBoxLayout*>(TabSheet9_2->layout())) l->insertWidget(l->count() - 1, grupo);
  // Every consultation of the menu works on the chosen import.
  auto menuLiga = [&](const char* nome, std::function<void()> acao) {
    liga(menu.value(QString::fromLatin1(nome)), this, [this, acao] {
      if (importacaoEscolhida()) acao();
    });
  };
  menuLiga("Button35", [this] { Button35Click(); });

  criaListagens(menuLiga);
  criaDocumentos(menuLiga);
  criaLinhas(menuLiga);
  criaNaturezasELevantamento(menuLiga);
}

// Builds the table-driven pages: three plain listings (0150, 0200, 0190), then the PIS and COFINS
// credit pages. Each page has a menu button that opens its tables for CodImpEfd, and a «Retornar»
// that closes them and goes back to the menu.
void TFrEfdContribuicoes::criaListagens(const LigaMenu& menuLiga) {
  struct Listagem {
    const char *pagina, *titulo, *texto, *grade, *retornar, *declarante, *botao;
    const QString* tabela;
    int largura;
  };
  const Listagem listagens[] = {
      {"TabSheet6", "LabelTitulo6", "FORNECEDORES / CLIENTES", "DBGrid13", "BitBtn25", "Button43", "Button31",
       &NomeTabEfdContrib::reg0150, 400},
      {"TabSheet7", "LabelTitulo7", "PRODUTOS", "DBGrid14", "BitBtn24", "Button44", "Button32",
       &NomeTabEfdContrib::reg0200, 400},
      {"TabSheet14", "LabelTitulo14", "UNIDADES (0190)", "DBGrid26", "BitBtn36", "Button49", "Button48",
       &NomeTabEfdContrib::reg0190, 200}};
  // Each Listagem names the page, title, grid, return button, declarant button, menu button, table
  // name and column width. All of these widgets are created here, under those names.
  for (const Listagem& li : listagens) {
    QWidget* p = CriaPagina(PageControl1, li.pagina);
    QVBoxLayout* l = paginaConsulta(p, li.retornar, li.declarante, li.titulo, QString::fromUtf8(li.texto));
    QTableView* grade = CriaGrade(p, li.grade);
    l->addWidget(grade, 1);
    // The table name and width are copied out of the local array because the slot outlives it;
    // capturing li itself would leave a reference into the destroyed array.
    const QString tabela = *li.tabela;
    const int largura = li.largura;
    menuLiga(li.botao, [this, grade, tabela, largura, p] {
      vincula(grade, [&] { return ListaTabelaEfdContrib(*dmdbMovra, tabela, CodImpEfd, QString()); }, largura);
      mostraPagina(p);
    });
    // The return button is looked up by the name paginaConsulta gave it, so li.retornar must match
    // the name used at the call above.
    ligaRetorno(p->findChild<QPushButton*>(li.retornar), {grade}, TabSheet9, TabSheet9_2);
  }

  // Credits of the period, with the totals of their bases: PIS (0111, M100, M105), COFINS (M500, M505).
  struct Credito {
    const char* grade;
    const QString* tabela;
    const char* titulo;
    const char* total;
    const char* campo;
    const char* legenda;
  };
  // Builds one credit page: a vertical splitter with a titled panel per grid. Each grid is paired
  // with its Credito in feitas, and that pairing drives both the menu action and the return.
  // Credito holds only pointers to literals and to NomeTabEfdContrib strings, so the copy of
  // feitas captured by the slot needs nothing else kept alive.
  auto paginaCreditos = [&](const char* pagina, const char* titulo, const char* retornar, const char* declarante,
                            const char* botao, std::vector<Credito> grades) {
    QWidget* p = CriaPagina(PageControl1, pagina);
    QVBoxLayout* l = paginaConsulta(p, retornar, declarante, "LabelTituloCreditos", QString::fromUtf8(titulo));
    l->setObjectName(QString::fromLatin1(pagina) + QStringLiteral("_Layout"));
    auto* divisor = new QSplitter(Qt::Vertical, p);
    l->addWidget(divisor, 1);
    std::vector<std::pair<QTableView*, Credito>> feitas;
    for (const Credito& c : grades) {
      auto* painel = new QWidget(divisor);
      auto* v = new QVBoxLayout(painel);
      QHBoxLayout* cab = LinhaDeBotoes({});
      cab->insertWidget(0, CriaTitulo(painel, (QString::fromLatin1(c.grade) + "_Titulo").toLatin1().constData(),
                                      QString::fromUtf8(c.titulo)));
      if (c.total) cab->insertWidget(1, CriaRotulo(painel, c.total));
      v->addLayout(cab);
      QTableView* grade = CriaGrade(painel, c.grade);
      v->addWidget(grade, 1);
      feitas.emplace_back(grade, c);
    }
    menuLiga(botao, [this, feitas, p] {
      // Each grid is rebound before its sum is taken, so the total walks the query just opened for
      // this import. For a grid that has no data source the label reads, for example, "Total BC
      // PIS: 0,00".
      for (const auto& [grade, c] : feitas) {
        const QString tabela = *c.tabela;
        vincula(grade, [&] { return ListaTabelaEfdContrib(*dmdbMovra, tabela, CodImpEfd, QString()); }, 400);
        if (c.total)
          p->findChild<QLabel*>(c.total)->setText(QString::fromUtf8(c.legenda) + soma(grade, c.campo));
      }
      mostraPagina(p);
    });
    std::vector<QTableView*> daPagina;
    for (const auto& f : feitas) daPagina.push_back(f.first);
    ligaRetorno(p->findChild<QPushButton*>(retornar), daPagina, TabSheet9, TabSheet9_2);
  };
  // The PIS page stacks three grids. 0111 has no total; M100 and M105 each show the sum of their
  // VL_BC_PIS.
  paginaCreditos("TabSheet5", "CRÉDITOS DE PIS/PASEP NO PERÍODO", "BitBtn21", "Button42", "Button30",
                 {{"DBGrid12", &NomeTabEfdContrib::reg0111, "Tabela 0111", nullptr, nullptr, nullptr},
                  {"DBGrid10", &NomeTabEfdContrib::regM100, "Tabela M100", "Label56", "VL_BC_PIS", "Total BC PIS: "},
                  {"DBGrid11", &NomeTabEfdContrib::regM105, "Tabela M105", "Label58", "VL_BC_PIS", "Total BC PIS: "}});
  paginaCreditos(
      "TabSheet15", "CRÉDITOS DE COFINS NO PERÍODO (M500)", "BitBtn38", "Button52", "Button51",
      {{"DBGrid27", &NomeTabEfdContrib::regM500, "Tabela M500", "Label59", "VL_BC_COFINS", "Total BC COFINS: "},
       {"DBGrid35", &NomeTabEfdContrib::regM505, "Tabela M505", "Label60", "VL_BC_COFINS", "Total BC COFINS: "}});
}

// Builds four document pages, each a list of documents from which a double-click opens that
// document's items. The chosen row's key (the CODIGO column) is what links a document to its items
// in every case.
void TFrEfdContribuicoes::criaDocumentos(const LigaMenu& menuLiga) {
  // Service documents (A100) and the items of one (A170).
  QWidget* p8 = CriaPagina(PageControl1, "TabSheet8");
  // A stacked widget, not tabs: the items page of A100 is reached only through a double-click on a
  // document, never by a tab.
  auto* pc8 = Cria<QStackedWidget>(p8, "PageControlTab8");
  (new QVBoxLayout(p8))->addWidget(pc8);
  QWidget* p81 = CriaPagina(pc8, "TabSheet8_1");
  QVBoxLayout* l81 = paginaConsulta(p81, "BitBtn22", "Button45", "LabelTitulo8", QStringLiteral("DOCUMENTOS"));
  QTableView* g15 = CriaGrade(p81, "DBGrid15");
  l81->addWidget(new QLabel(QStringLiteral("DUPLO CLIQUE NO DOCUMENTO PARA VER SEUS ÍTENS"), p81));
  l81->addWidget(g15, 1);
  QWidget* p82 = CriaPagina(pc8, "TabSheet8_2");
  QVBoxLayout* l82 = paginaConsulta(p82, "BitBtn23", nullptr, "LabelTitulo8_2", QStringLiteral("ÍTENS DO DOCUMENTO SELECIONDO"));
  auto* dadosA = Cria<QGroupBox>(p82, "GroupBoxDocA100", QStringLiteral(" DADOS DO DOCUMENTO SELECIONADO "));
  auto* fa = new QGridLayout(dadosA);
  struct Campo {
    const char* legenda;
    const char* rotulo;
    const char* campo;
  };
  // Entries with a null campo (series, document date, service date) are filled by hand in the
  // double-click handler, because they combine columns or convert a date.
  const Campo camposA[] = {{"CÓDIGO:", "Label86", "CODIGO"},
                           {"NUM.LINHA TXT.", "Label87", "NUM_LINHA_TXT"},
                           {"IND_OPER:", "Label88", "IND_OPER"},
                           {"IND_EMIT:", "Label89", "IND_EMIT"},
                           {"COD_PART:", "Label90", "COD_PART"},
                           {"NOME PARTIC.:", "Label91", "NOME"},
                           {"CNPJ PARTIC.:", "Label92", "CNPJ"},
                           {"CHAVE NFSE:", "Label93", "CHV_NFSE"},
                           {"SERIE/SUBSERIE:", "Label94", nullptr},
                           {"NUMERO DOCTO.:", "Label95", "NUM_DOC"},
                           {"DATA DOCTO.:", "Label96", nullptr},
                           {"DATA EXEC.SERVIÇO:", "Label97", nullptr},
                           {"VALOR DO DOCTO.:", "Label98", "VL_DOC"},
                           {"INDICA PGTO.:", "Label99", "IND_PGTO"},
                           {"VALOR BC PIS:", "Label100", "VL_BC_PIS"},
                           {"VALOR PIS:", "Label101", "VL_PIS"},
                           {"VALOR BC COFINS:", "Label102", "VL_BC_COFINS"},
                           {"VALOR COFINS:", "Label103", "VL_COFINS"}};
  int n = 0;
  for (const Campo& c : camposA) {
    // Six rows per column pair. With 18 fields there are three pairs; for example n = 7 ("CNPJ
    // PARTIC.:") lands in row 1, with its legend in column 2 and its value in column 3.
    fa->addWidget(new QLabel(QString::fromUtf8(c.legenda), dadosA), n % 6, (n / 6) * 2);
    fa->addWidget(valor(dadosA, c.rotulo), n % 6, (n / 6) * 2 + 1);
    ++n;
  }
  auto* somas = new QHBoxLayout;
  // Two boxes, PIS and COFINS, each with a base label and a value label. The double-click fills
  // them from the item sums.
  for (const auto& [titulo, base, val] : {std::tuple{" SOMA PIS ", "Label104", "Label105"},
                                          std::tuple{" SOMA COFINS  ", "Label106", "Label107"}}) {
    auto* gb = Cria<QGroupBox>(p82, (QString::fromLatin1(base) + "_Grupo").toLatin1().constData(),
                               QString::fromLatin1(titulo));
    auto* f = new QFormLayout(gb);
    f->addRow(QStringLiteral("BASE:"), valor(gb, base));
    f->addRow(QStringLiteral("VALOR:"), valor(gb, val));
    somas->addWidget(gb);
  }
  somas->addStretch();
  l82->addWidget(dadosA);
  l82->addLayout(somas);
  QTableView* g16 = CriaGrade(p82, "DBGrid16");
  l82->addWidget(g16, 1);

  menuLiga("Button33", [this, g15, p81] {
    vincula(g15, [&] { return AbreCs_A100(*dmdbMovra, CodImpEfd, QString()); }, 400);
    mostraPagina(PageControl1->findChild<QWidget*>("TabSheet8"), p81);
  });
  // camposA is an array, so the lambda holds its own copy of it; the label names and column names
  // stay available after this function returns.
  ligaDuplo(g15, this, [this, g15, g16, p82, camposA] {
    if (!temLinha(g15)) return;
    auto campo = [g15](const char* nome) { return TextoDaLinhaAtual(g15, QString::fromLatin1(nome)); };
    // The key is read from g15 before anything is rebound. g15 itself is not touched, so its
    // current row stays on the chosen document.
    const QString chave = campo("CODIGO");
    vincula(g16, [&] { return AbreCs_A170(*dmdbMovra, chave, QString()); }, 400);
    for (const Campo& c : camposA)
      if (c.campo) p82->findChild<QLabel*>(c.rotulo)->setText(campo(c.campo));
    // Series and subseries are joined with " / "; SER "1" with an empty SUB shows "1 / ".
    p82->findChild<QLabel*>("Label94")->setText(campo("SER") + QStringLiteral(" / ") + campo("SUB"));
    p82->findChild<QLabel*>("Label96")->setText(ConverteDataDDMMAAAA(campo("DT_DOC")));
    p82->findChild<QLabel*>("Label97")->setText(ConverteDataDDMMAAAA(campo("DT_EXE_SERV")));
    // The four sums are taken after g16 has been bound to this document's items, so they total
    // only those items.
    p82->findChild<QLabel*>("Label104")->setText(soma(g16, "VL_BC_PIS"));
    p82->findChild<QLabel*>("Label105")->setText(soma(g16, "VL_PIS"));
    p82->findChild<QLabel*>("Label106")->setText(soma(g16, "VL_BC_COFINS"));
    p82->findChild<QLabel*>("Label107")->setText(soma(g16, "VL_COFINS"));
    mostraPagina(PageControl1->findChild<QWidget*>("TabSheet8"), p82);
  });
  // Leaving the A100 list closes its query and returns to the menu. Leaving the items page (next)
  // closes only the items and returns to the list, which keeps its rows and current position.
  ligaRetorno(p81->findChild<QPushButton*>("BitBtn22"), {g15}, TabSheet9, TabSheet9_2);
  liga(p82->findChild<QPushButton*>("BitBtn23"), this, [this, g16, p81] {
    FechaQueryGenerico(g16);
    mostraPagina(PageControl1->findChild<QWidget*>("TabSheet8"), p81);
  });

  // Goods documents (C100) and the items of one (C170).
  QWidget* p10 = CriaPagina(PageControl1, "TabSheet10");
  // Goods documents follow the same list-and-items pattern as A100, on a stacked control created
  // with its own title.
  auto* pc10 = paginaComControle<QStackedWidget>(p10, "PageControlTab10", "LabelTitulo10", QStringLiteral("NOTAS FISCAIS"));
  QWidget* p101 = CriaPagina(pc10, "TabSheet10_1");
  QVBoxLayout* l101 =
      paginaConsulta(p101, "BitBtn28", "Button39", "LabelTitulo10_1", QStringLiteral("NOTAS FISCAIS - DADOS DAS NOTAS"));
  QTableView* g18 = CriaGrade(p101, "DBGrid18");
  l101->addWidget(g18, 1);
  QWidget* p102 = CriaPagina(pc10, "TabSheet10_2");
  QVBoxLayout* l102 = paginaConsulta(p102, "BitBtn29", nullptr, "LabelTitulo10_2",
                                     QStringLiteral("NOTAS FISCAIS - DADOS DOS ÍTENS DA NOTAS SELECIONADA"));
  auto* totais = Cria<QGroupBox>(p102, "GroupBoxTotaisC170", QStringLiteral(" TOTAIS "));
  auto* gt = new QGridLayout(totais);
  // Labels 111–115 hold the column names and 116–120 hold their sums (right-aligned), one column
  // per field, in the order of this array.
  const char* camposTotais[] = {"VL_ITEM", "VL_BC_PIS", "VL_PIS", "VL_BC_COFINS", "VL_COFINS"};
  for (int i = 0; i < 5; ++i) {
    gt->addWidget(valor(totais, QStringLiteral("Label%1").arg(111 + i).toLatin1().constData()), 0, i);
    QLabel* v = valor(totais, QStringLiteral("Label%1").arg(116 + i).toLatin1().constData());
    v->setAlignment(Qt::AlignRight);
    gt->addWidget(v, 1, i);
  }
  auto* nota = Cria<QGroupBox>(p102, "GroupBoxNotaC100", QStringLiteral(" DADOS DA NOTA SELECIONADA "));
  auto* gn = new QGridLayout(nota);
  const char* camposNota[] = {"REG",     "NUM_LINHA_TXT", "IND_OPER", "IND_EMIT", "COD_PART", "NOME",     "CNPJ",
                              "IE",      "ENDER",         "NUM",      "COMPL",    "COD_MUN",  "SER",      "NUM_DOC",
                              "CHV_NFE", "DT_DOC",        "DT_E_S",   "IND_PGTO", "IND_FRT",  "CODIGO"};
  // Twenty note labels, 121–140, in four rows of five. For example, i = 7 ("IE") is Label128, at
  // row 1, column 2.
  for (int i = 0; i < 20; ++i)
    gn->addWidget(valor(nota, QStringLiteral("Label%1").arg(121 + i).toLatin1().constData()), i / 5, i % 5);
  auto* valores = Cria<QGroupBox>(p102, "GroupBoxValoresC100", QStringLiteral(" VALORES DA NOTA "));
  auto* gv = new QGridLayout(valores);
  // Labels 141–145 name the five note values and labels 146–150 show them, pairing column by
  // column.
  for (int i = 0; i < 5; ++i) {
    gv->addWidget(valor(valores, QStringLiteral("Label%1").arg(141 + i).toLatin1().constData()), 0, i);
    gv->addWidget(valor(valores, QStringLiteral("Label%1").arg(146 + i).toLatin1().constData()), 1, i);
  }
  l102->addWidget(totais);
  l102->addWidget(nota);
  l102->addWidget(valores);
  QTableView* g19 = CriaGrade(p102, "DBGrid19");
  l102->addWidget(g19, 1);

  menuLiga("Button36", [this, g18, p10, p101] {
    vincula(g18, [&] { return CsNotasEfdContrib_C100(*dmdbMovra, CodImpEfd, QString()); }, 300);
    mostraPagina(p10, p101);
  });
  ligaDuplo(g18, this, [this, g18, g19, p10, p102, camposTotais, camposNota] {
    if (!temLinha(g18)) return;
    auto campo = [g18](const char* nome) { return TextoDaLinhaAtual(g18, QString::fromLatin1(nome)); };
    // Labels are looked up by number, matching the names built when the page was made. For
    // example, rotulo(116) is Label116, which holds the VL_ITEM sum.
    auto rotulo = [p102](int n) { return p102->findChild<QLabel*>(QStringLiteral("Label%1").arg(n)); };
    const QString chave = campo("CODIGO");
    vincula(g19, [&] { return CsItensNotaC100(*dmdbMovra, chave, QString()); }, 300);
    for (int i = 0; i < 5; ++i) {
      // The header label is rewritten on every double-click with the same column name that the sum
      // under it uses.
      rotulo(111 + i)->setText(QString::fromLatin1(camposTotais[i]));
      rotulo(116 + i)->setText(soma(g19, camposTotais[i]));
    }
    for (int i = 0; i < 20; ++i) rotulo(121 + i)->setText(campo(camposNota[i]));
    // The third header covers three columns: its value below is the sum of VL_FRT, VL_SEG and
    // VL_OUT_DA.
    const char* nomesValores[] = {"VL_DOC", "VL_MERC", "frete/seg/outras", "VL_PIS", "VL_COFINS"};
    for (int i = 0; i < 5; ++i) rotulo(141 + i)->setText(QString::fromLatin1(nomesValores[i]));
    // The note's own values, summed exactly from its row alone.
    DataSource* ds = DataSourceDaGrade(g18);
    // Without a valid current index, row 0 is used. The predicate keeps only that row, so each
    // value comes from one note. For example, VL_FRT 10,00 + VL_SEG 2,50 + VL_OUT_DA 0,00 gives
    // 12,50 in Label148.
    const int linha = g18->currentIndex().isValid() ? g18->currentIndex().row() : 0;
    auto somaNota = [&](std::initializer_list<const char*> nomes) {
      ValorExato total;
      for (const char* nome : nomes)
        total = total + SomaDaColuna(*ds->dataSet(), QString::fromLatin1(nome), [linha](int l) { return l == linha; });
      return total.Formatado();
    };
    rotulo(146)->setText(somaNota({"VL_DOC"}));
    rotulo(147)->setText(somaNota({"VL_MERC"}));
    rotulo(148)->setText(somaNota({"VL_FRT", "VL_SEG", "VL_OUT_DA"}));
    rotulo(149)->setText(somaNota({"VL_PIS"}));
    rotulo(150)->setText(somaNota({"VL_COFINS"}));
    mostraPagina(p10, p102);
  });
  ligaRetorno(p101->findChild<QPushButton*>("BitBtn28"), {g18}, TabSheet9, TabSheet9_2);
  // Leaving the items closes only g19 and goes back to the note list, which stays open.
  ligaRetorno(p102->findChild<QPushButton*>("BitBtn29"), {g19}, p10, p101);

  // NFC-e summaries (C395) and their items (C396); the two tabs stay visible.
  QWidget* p13 = CriaPagina(PageControl1, "TabSheet13");
  auto* pc13 = paginaComControle<QTabWidget>(p13, "PageControlTab13", "LabelTitulo13", QStringLiteral("DOCUMENTOS FISCAIS NFC-e (C395/C396)"));
  QWidget* p131 = CriaAba(pc13, "TabSheet13_1", QStringLiteral("DOCUMENTOS (C395)"));
  QTableView* g24 = CriaGrade(p131, "DBGrid24");
  // The grid already exists, so it is added to the layout that paginaConsulta returns, below the
  // button row.
  paginaConsulta(p131, "BitBtn34", "Button47", nullptr, {})->addWidget(g24, 1);
  QWidget* p132 = CriaAba(pc13, "TabSheet13_2", QStringLiteral("ÍTENS (C396)"));
  QTableView* g25 = CriaGrade(p132, "DBGrid25");
  paginaConsulta(p132, "BitBtn35", nullptr, nullptr, {})->addWidget(g25, 1);
  menuLiga("Button46", [this, g24, p13, p131] {
    vincula(g24, [&] { return CsDocNFC_e_C395(*dmdbMovra, CodImpEfd, QString()); }, 200);
    mostraPagina(p13, p131);
  });
  ligaDuplo(g24, this, [this, g24, g25, p13, p132] {
    if (!temLinha(g24)) return;
    const QString chave = TextoDaLinhaAtual(g24, QStringLiteral("CODIGO"));
    vincula(g25, [&] { return CsDocNFC_e_C396_itens(*dmdbMovra, chave, QString()); }, 200);
    mostraPagina(p13, p132);
  });
  ligaRetorno(p131->findChild<QPushButton*>("BitBtn34"), {g24, g25}, TabSheet9, TabSheet9_2);
  // Leaving from the items tab closes only the items and selects the documents tab.
  ligaRetorno(p132->findChild<QPushButton*>("BitBtn35"), {g25}, p13, p131);

  // Transport documents (D100) and their PIS (D101) and COFINS (D105) lines, with their sums.
  QWidget* p12 = CriaPagina(PageControl1, "TabSheet12");
  auto* pc12 = paginaComControle<QTabWidget>(p12, "PageControlTab12", "LabelTitulo12", QStringLiteral("CONHECIMENTOS DE TRANSPORTES"));
  QWidget* p121 = CriaAba(pc12, "TabSheet12_1", QStringLiteral("CONHECIMENTOS (D100)"));
  QTableView* g21 = CriaGrade(p121, "DBGrid21");
  {
    QVBoxLayout* l = paginaConsulta(p121, "BitBtn32", "Button41", "LabelTitulo12_1",
                                    QStringLiteral("CADASTDRO DE CONHECIMENTOS DE TRANSPORTES"));
    l->addWidget(g21, 1);
  }
  QWidget* p122 = CriaAba(pc12, "TabSheet12_2", QStringLiteral("ÍTENS (D101/D105)"));
  QTableView* g22 = CriaGrade(p122, "DBGrid22");
  QTableView* g23 = CriaGrade(p122, "DBGrid23");
  {
    QVBoxLayout* l = paginaConsulta(p122, "BitBtn33", nullptr, nullptr, {});
    l->addLayout(TituloEBotoes(CriaTitulo(p122, "LabelTituloD101", QStringLiteral("ÍTENS DO CONHECIMENTO SELECIONADO")), {}));
    l->addWidget(CriaRotulo(p122, "LabelSomaD101"));
    l->addWidget(g22, 1);
    l->addLayout(
        TituloEBotoes(CriaTitulo(p122, "LabelTituloD105", QStringLiteral("ÍTENS DO CONHECIMENTO SELECIONADO 2")), {}));
    l->addWidget(CriaRotulo(p122, "LabelSomaD105"));
    l->addWidget(g23, 2);
  }
  menuLiga("Button38", [this, g21, p12, p121] {
    vincula(g21, [&] { return CsConhecTranspD100(*dmdbMovra, CodImpEfd, QString()); }, 300);
    mostraPagina(p12, p121);
  });
  ligaDuplo(g21, this, [this, g21, g22, g23, p12, p122] {
    if (!temLinha(g21)) return;
    const QString chave = TextoDaLinhaAtual(g21, QStringLiteral("CODIGO"));
    // Both item queries take the import code as well as the document key.
    vincula(g22, [&] { return CsItensFrete_D101(*dmdbMovra, CodImpEfd, chave, QString()); }, 300);
    vincula(g23, [&] { return CsItensFrete_D105(*dmdbMovra, CodImpEfd, chave, QString()); }, 300);
    // Each sum label is built from three column totals of its own grid, all taken after both grids
    // have been rebound.
    p122->findChild<QLabel*>("LabelSomaD101")
        ->setText(QStringLiteral("SOMA VL_ITEM: ") + soma(g22, "VL_ITEM") + QStringLiteral("    VL_BC_PIS: ") +
                  soma(g22, "VL_BC_PIS") + QStringLiteral("    VL_PIS: ") + soma(g22, "VL_PIS"));
    p122->findChild<QLabel*>("LabelSomaD105")
        ->setText(QStringLiteral("SOMA VL_ITEM: ") + soma(g23, "VL_ITEM") + QStringLiteral("    VL_BC_COFINS: ") +
                  soma(g23, "VL_BC_COFINS") + QStringLiteral("    VL_COFINS: ") + soma(g23, "VL_COFINS"));
    mostraPagina(p12, p122);
  });
  // The items' tab stays within reach: left, it shows no sums of a document no longer shown. The
  // page left from the documents' tab gives back the items' grids too.
  const std::vector<QLabel*> somasItens = {p122->findChild<QLabel*>("LabelSomaD101"), p122->findChild<QLabel*>("LabelSomaD105")};
  ligaRetorno(p121->findChild<QPushButton*>("BitBtn32"), {g21, g22, g23}, TabSheet9, TabSheet9_2, somasItens);
  ligaRetorno(p122->findChild<QPushButton*>("BitBtn33"), {g22, g23}, p12, p121, somasItens);
}

// Builds two raw-text pages: all lines of the file, and the lines of registers kept whole. It also
// fills in the selected register's description from the layout catalogue.
void TFrEfdContribuicoes::criaLinhas(const LigaMenu& menuLiga) {
  // Every line of the file as it was read, in reading order; a double-click cuts one into fields.
  QWidget* p16 = CriaPagina(PageControl1, "TabSheet16");
  QTableView* g28 = CriaGrade(p16, "DBGrid28");
  paginaConsulta(p16, "BitBtn39", "Button54", "LabelTitulo16", QStringLiteral("TEXTOS IMPORTADOS EFD-CONTRIBUIÇÕES"))
      ->addWidget(g28, 1);
  menuLiga("Button53", [this, g28, p16] {
    vincula(g28, [&] { return ListaTabelaEfdContrib(*dmdbMovra, NomeTabEfdContrib::texto, CodImpEfd, QString()); },
            200);
    mostraPagina(p16);
  });
  // The slot needs only the grid, not this. QString::split keeps empty parts, so a line such as
  // "|0000|006|" gives an empty first and last field, and the message starts and ends with a blank
  // line.
  ligaDuplo(g28, this, [g28] {
    if (!temLinha(g28)) return;
    const QStringList campos = TextoDaLinhaAtual(g28, QStringLiteral("LINHA_TEXTO")).split(QLatin1Char('|'));
    dialogos().mostraMensagem(campos.join(QLatin1Char('\n')));
  });
  ligaRetorno(p16->findChild<QPushButton*>("BitBtn39"), {g28}, TabSheet9, TabSheet9_2);

  // Lines of registers the import keeps whole; a double-click shows one cut into fields beside
  // its register's row in the layout catalogue.
  QWidget* p11 = CriaPagina(PageControl1, "TabSheet11");
  // The list and the selected register's tab share a tab widget. The register tab can therefore
  // also be opened by a click and will show whatever was filled in last.
  auto* pc11 = paginaComControle<QTabWidget>(p11, "PageControlTab11", "LabelTitulo11", QStringLiteral("REGISTROS NÃO PROCESSADOS AINDA"));
  QWidget* p111 = CriaAba(pc11, "TabSheet11_1", QStringLiteral("TEXTOS ORIGINAIS TXT"));
  QTableView* g20 = CriaGrade(p111, "DBGrid20");
  paginaConsulta(p111, "BitBtn30", "Button40", "LabelTitulo11_1", QStringLiteral("TEXTOS ORIGINAIS TXT"))
      ->addWidget(g20, 1);
  // The register's description over the line cut into fields, a splitter between them.
  QWidget* p112 = CriaAba(pc11, "TabSheet11_2", QStringLiteral("REGISTRO SELECIONADO"));
  auto* divisor = new QSplitter(Qt::Vertical, p112);
  auto* funcao = new QWidget(divisor);
  auto* desmontado = new QWidget(divisor);
  auto* memo2 = Cria<QPlainTextEdit>(funcao, "Memo2");
  auto* memo1 = Cria<QPlainTextEdit>(desmontado, "Memo1");
  {
    auto* l = new QVBoxLayout(p112);
    QPushButton* retornar = CriaBotao(p112, "BitBtn31", QStringLiteral("&Retornar"));
    l->addLayout(TituloEBotoes(CriaTitulo(p112, "LabelTitulo11_2", QStringLiteral("FUNÇÃO DO REGISTRO:")), {retornar}));
    auto* lf = new QVBoxLayout(funcao);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(memo2);
    auto* ld = new QVBoxLayout(desmontado);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(CriaTitulo(desmontado, "LabelTitulo11_3", QStringLiteral("TEXTO DESMONTADO:")));
    ld->addWidget(memo1);
    l->addWidget(divisor, 1);
  }
  menuLiga("Button37", [this, g20, p11, p111] {
    vincula(g20, [&] { return ListaTabelaEfdContrib(*dmdbMovra, NomeTabEfdContrib::regYYYY, CodImpEfd, QString()); },
            500);
    mostraPagina(p11, p111);
  });
  // Memo1 gets the cut line and Memo2 is cleared before the lookup, so a register with no layout
  // row shows no description left over from an earlier one.
  ligaDuplo(g20, this, [this, g20, memo1, memo2, p11, p112] {
    if (!temLinha(g20)) return;
    const QStringList campos = TextoDaLinhaAtual(g20, QStringLiteral("LINHA_TXT")).split(QLatin1Char('|'));
    memo1->setPlainText(campos.join(QLatin1Char('\n')));
    memo2->clear();
    // Lines start with '|', so field 0 is empty and field 1 is the register code; "|C400|…" gives
    // "C400". A line with no '|' gives an empty code, because QStringList::value returns an empty
    // string when the index is out of range.
    const QString reg = campos.value(1);
    const CamposRegistro layout = ObtemClasseTabLayEfdContr(*dmdbMovra, reg);
    QStringList linhas;
    // The layout is shown as one "name: value" line per field.
    for (const auto& [nome, valor] : layout) linhas << nome + QStringLiteral(": ") + valor;
    memo2->setPlainText(linhas.join(QLatin1Char('\n')));
    // The message appears, but the page still switches so that the cut line can be read.
    if (layout.isEmpty())
      dialogos().mostraMensagem(QStringLiteral("nenhum registro no layout de tabelas (") + reg + QStringLiteral(")"));
    mostraPagina(p11, p112);
  });
  ligaRetorno(p111->findChild<QPushButton*>("BitBtn30"), {g20}, TabSheet9, TabSheet9_2);
  // This return only switches tabs; g20 stays open, so the list keeps its rows.
  liga(p112->findChild<QPushButton*>("BitBtn31"), this, [this, p11, p111] { mostraPagina(p11, p111); });
}

// Builds the credit-nature page (four tabs) and the register survey with its two table views, all
// on PageControl1.
void TFrEfdContribuicoes::criaNaturezasELevantamento(const LigaMenu& menuLiga) {
  // Credit natures beside the operations: services, goods, freight; the fourth tab is empty.
  QWidget* p17 = CriaPagina(PageControl1, "TabSheet17");
  auto* pc17 = Cria<QTabWidget>(p17, "PageControlTab17");
  paginaConsulta(p17, "BitBtn42", "Button57", "LabelTitulo17", QStringLiteral("INCONSISTÊNCIAS CFOP x CODIGO CREDITO"))
      ->addWidget(pc17, 1);
  struct Aba {
    const char *aba, *legenda, *titulo, *grade;
  };
  const Aba abas[] = {{"TabSheet17_1", "    SERVIÇOS    ", "serviços", "DBGrid31"},
                      {"TabSheet17_2", "     PRODUTOS     ", "PRODUTOS", "DBGrid32"},
                      {"TabSheet17_3", "        FRETES        ", "FRETES", "DBGrid33"},
                      {"TabSheet17_4", "       OUTROS        ", "", "DBGrid34"}};
  // The grids keep the order of abas. The menu action relies on it: indices 0–2 are services,
  // goods and freight, and index 3 is only closed.
  std::vector<QTableView*> grades;
  for (const Aba& a : abas) {
    QWidget* w = CriaAba(pc17, a.aba, QString::fromUtf8(a.legenda));
    auto* l = new QVBoxLayout(w);
    l->addWidget(CriaTitulo(w, (QString::fromLatin1(a.grade) + "_Titulo").toLatin1().constData(),
                            QString::fromUtf8(a.titulo)));
    grades.push_back(CriaGrade(w, a.grade));
    l->addWidget(grades.back(), 1);
  }
  // A width of 0 leaves the columns unlimited. The tab widget is set to the first tab directly, so
  // the services list is shown each time the page is opened from the menu.
  menuLiga("Button56", [this, grades, p17, pc17] {
    vincula(grades[0], [&] { return VerNatBcCredA170(*dmdbMovra, CodImpEfd, QString()); }, 0);
    vincula(grades[1], [&] { return VerNatBcCredC170(*dmdbMovra, CodImpEfd, QString()); }, 0);
    vincula(grades[2], [&] { return VerNatBcCredFretes(*dmdbMovra, CodImpEfd, QString()); }, 0);
    FechaQueryGenerico(grades[3]);
    PageControl1->setCurrentWidget(p17);
    pc17->setCurrentIndex(0);
  });
  // Leaving closes all four grids, including the one that is never bound.
  ligaRetorno(p17->findChild<QPushButton*>("BitBtn42"), grades, TabSheet9, TabSheet9_2);

  // The register survey and the browser of the module's tables of an import.
  QWidget* p25 = CriaPagina(PageControl1, "TabSheet25");
  auto* pc25 = paginaComControle<QStackedWidget>(p25, "PageControlTab25", "LabelTitulo25", QStringLiteral("OUTROS REGISTROS PROCESSADOS EFD-CONTRIB"));
  QWidget* p251 = CriaPagina(pc25, "TabSheet25_1");
  std::vector<QPlainTextEdit*> memos;
  auto* lista2 = Cria<QListWidget>(p251, "ListBox2");
  {
    auto* l = new QVBoxLayout(p251);
    QPushButton* r = CriaBotao(p251, "BitBtn37", QStringLiteral("&Retornar"));
    QPushButton* todas = CriaBotao(p251, "Button55", QStringLiteral("Ver Todas as Tabelas"));
    l->addLayout(LinhaDeBotoes({r, todas}));
    auto* colunas = new QGridLayout;
    // Columns 0–3 are the plain-text boxes Memo3–Memo6, in memos[0..3]. Column 4 is the ListBox2
    // list, which is the only column that takes a double-click.
    const char* titulos[] = {"TODOS", "IMPORTADOS", "PROCESSADOS", "EXIBIDOS", "NÃO EXIBIDOS"};
    for (int i = 0; i < 5; ++i) {
      colunas->addWidget(new QLabel(QString::fromUtf8(titulos[i]), p251), 0, i);
      QWidget* w = lista2;
      if (i < 4) {
        memos.push_back(Cria<QPlainTextEdit>(p251, QStringLiteral("Memo%1").arg(3 + i).toLatin1().constData()));
        w = memos.back();
      }
      colunas->addWidget(w, 1, i);
    }
    l->addLayout(colunas, 1);
    l->addWidget(new QLabel(QStringLiteral("DUPLO CLIQUE NUM REGISTRO NÃO EXIBIDO PARA VER SUA TABELA"), p251));
  }
  QWidget* p252 = CriaPagina(pc25, "TabSheet25_2");
  QTableView* g29 = CriaGrade(p252, "DBGrid29");
  {
    QVBoxLayout* l = paginaConsulta(p252, "BitBtn40", nullptr, nullptr, {});
    l->addWidget(CriaRotulo(p252, "Label171"));
    l->addWidget(CriaRotulo(p252, "Label172"));
    l->addWidget(g29, 1);
  }
  QWidget* p253 = CriaPagina(pc25, "TabSheet25_3");
  QTableView* g30 = CriaGrade(p253, "DBGrid30");
  auto* lista3 = Cria<QListWidget>(p253, "ListBox3");
  {
    QVBoxLayout* l = paginaConsulta(p253, "BitBtn41", nullptr, "LabelTitulo25_3", QStringLiteral("EXIBE TABELA"));
    l->addWidget(CriaRotulo(p253, "Label174"));
    auto* lado = new QHBoxLayout;
    lado->addWidget(lista3, 1);
    lado->addWidget(g30, 4);
    l->addLayout(lado, 1);
  }
  // The first three boxes are filled with the same full list. The fourth gets the list of shown
  // registers. The list in the fifth column is rebuilt from the third and fourth boxes' texts,
  // split back into lines.
  menuLiga("Button50", [this, memos, lista2, p25, p251] {
    const QStringList todos = RegistrosEfdContribTodos();
    for (int i = 0; i < 3; ++i) memos[i]->setPlainText(todos.join(QLatin1Char('\n')));
    const QStringList exibidos = RegistrosEfdContribExibidos();
    memos[3]->setPlainText(exibidos.join(QLatin1Char('\n')));
    lista2->clear();
    lista2->addItems(SubtraiListas(memos[2]->toPlainText().split(QLatin1Char('\n')),
                                   memos[3]->toPlainText().split(QLatin1Char('\n'))));
    mostraPagina(p25, p251);
  });
  // Connected by hand, not through ligaDuplo, because the slot reads the list's current item
  // rather than a grid row. A double-click with no current item shows a message.
  QObject::connect(lista2, &QListWidget::itemDoubleClicked, this, [this, lista2, g29, p25, p252] {
    ExecutaNaFronteira([&] {
      if (!lista2->currentItem()) {
        dialogos().mostraMensagem(QStringLiteral("Nenhum registro escolhido na lista."));
        return;
      }
      const QString codigo = lista2->currentItem()->text();
      // The table name is the fixed prefix followed by the chosen code; "C400" opens
      // EFD_CTRIB_C400, filtered by the chosen import.
      const QString tabela = QStringLiteral("EFD_CTRIB_") + codigo;
      vincula(g29, [&] { return ListaTabelaEfdContrib(*dmdbMovra, tabela, CodImpEfd, QString()); }, 300);
      p252->findChild<QLabel*>("Label171")->setText(QStringLiteral("exibe tabela dos registros ") + codigo);
      p252->findChild<QLabel*>("Label172")->setText(QStringLiteral("Tabela ") + tabela);
      mostraPagina(p25, p252);
    });
  });
  // Only the tables that hold rows of an import are offered: the others cannot be opened for one.
  liga(p251->findChild<QPushButton*>("Button55"), this, [lista3, p25, p253, this] {
    // The list is cleared and refilled on each click, so it never holds an entry twice.
    lista3->clear();
    lista3->addItems(TabelasDeImportacaoEfdContrib());
    mostraPagina(p25, p253);
  });
  // Choosing a table rebinds the grid beside the list without changing page, and the label names
  // the table shown.
  QObject::connect(lista3, &QListWidget::itemDoubleClicked, this, [this, lista3, g30, p253] {
    ExecutaNaFronteira([&] {
      if (!lista3->currentItem()) {
        dialogos().mostraMensagem(QStringLiteral("Nenhuma tabela escolhida na lista."));
        return;
      }
      const QString tabela = lista3->currentItem()->text();
      p253->findChild<QLabel*>("Label174")->setText(tabela);
      vincula(g30, [&] { return ListaTabelaEfdContrib(*dmdbMovra, tabela, CodImpEfd, QString()); }, 200);
    });
  });
  // The survey page has no grid to close. The table pages return to the survey, each closing only
  // its own grid.
  ligaRetorno(p251->findChild<QPushButton*>("BitBtn37"), {}, TabSheet9, TabSheet9_2);
  ligaRetorno(p252->findChild<QPushButton*>("BitBtn40"), {g29}, p25, p251);
  ligaRetorno(p253->findChild<QPushButton*>("BitBtn41"), {g30}, p25, p251);
}

// Shows the declarant window from register 0000, together with registers 0100 and 0110 of the
// chosen import. Without a 0000 register it shows only a message. The import is checked here as
// well because the declarant buttons on the consultation pages call this directly.
void TFrEfdContribuicoes::Button35Click() {
  if (!importacaoEscolhida()) return;
  const CamposRegistro r0000 = CamposDoRegistro(*dmdbMovra, NomeTabEfdContrib::reg0000, CodImpEfd);
  if (r0000.isEmpty()) {
    dialogos().mostraMensagem(QStringLiteral("A importação ") + CodImpEfd +
                              QStringLiteral(" não tem o registro 0000 (dados do declarante)."));
    return;
  }
  // The program's declarant window; a window of its own where the program has none (a test).
  TFrInfDeclarante* janela = FrInfDeclarante;
  // A window created here is owned by this unique_ptr and destroyed when the function returns, so
  // it lives only as long as Execute runs.
  std::unique_ptr<TFrInfDeclarante> propria;
  if (!janela) {
    propria = std::make_unique<TFrInfDeclarante>(this);
    janela = propria.get();
  }
  // Registers 0100 and 0110 are read and passed as they are, even when the import has no rows for
  // them.
  janela->Execute(r0000, CamposDoRegistro(*dmdbMovra, NomeTabEfdContrib::reg0100, CodImpEfd),
                           CamposDoRegistro(*dmdbMovra, NomeTabEfdContrib::reg0110, CodImpEfd));
}
