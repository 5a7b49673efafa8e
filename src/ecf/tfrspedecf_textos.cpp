// The developer's pages of the ECF window that write C++ source text: from the layout catalogue
// (thirteen memos, saved as TextoCriado01.txt to TextoCriado13.txt), from a field-definition CSV
// file, and the register-opening texts from the list of register tables. The texts are made in
// textosecf.cpp; these pages show them.
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/pastas.h"
#include "ecf/textosecf.h"
#include "ecf/tfrspedecf.h"
#include "fb/error.h"
#include "ui/componentes.h"
#include "ui/fronteira.h"

namespace {

// Same text as the consultations page; each file keeps its own copy in its anonymous namespace.
const QString kRetornar = QStringLiteral("&Retornar");

// Fixed-pitch font and no wrapping keep generated source columns aligned, and one memo line stays
// one source line.
QPlainTextEdit* criaMemo(QWidget* pai, const char* nome) {
  auto* m = Cria<QPlainTextEdit>(pai, nome);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

// A page of a tab widget with its memos side by side.
void paginaDeMemos(QTabWidget* abas, const QString& titulo, std::initializer_list<QPlainTextEdit**> memos,
                   std::initializer_list<const char*> nomes) {
  auto* divisor = new QSplitter(Qt::Horizontal, abas);
  auto nome = nomes.begin();
  for (QPlainTextEdit** m : memos) *m = criaMemo(divisor, *nome++);
  abas->addTab(divisor, titulo);
}

// An empty list gives an empty memo.
void mostraLinhas(QPlainTextEdit* memo, const QStringList& linhas) { memo->setPlainText(linhas.join(QLatin1Char('\n'))); }

QStringList linhasDe(const QPlainTextEdit* memo) {
  const QString t = memo->toPlainText();
  // An empty memo gives an empty list rather than one empty line. "a\nb" gives ["a", "b"], and
  // "a\n" gives ["a", ""].
  return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

}  // namespace

// Builds two pages. TabSheet2_7 has an inner stack of three pages: the inputs, the thirteen memos
// in six tabs, and the CSV's four memos in two tabs. TabSheet6 sits directly on PageControl1 and
// holds the register-opening texts. The handlers are connected at the end.
void TFrSpedEcf::CriaPaginasTextos() {
  // From the catalogue: the inputs, the thirteen memos, the CSV's four.
  TabSheet2_7 = CriaPagina(PageControl1, "TabSheet2_7");
  PageControlTab2_7 = Cria<QStackedWidget>(TabSheet2_7, "PageControlTab2_7");
  (new QVBoxLayout(TabSheet2_7))->addWidget(PageControlTab2_7);

  TabSheet2_7_1 = CriaPagina(PageControlTab2_7, "TabSheet2_7_1");
  {
    auto* l = new QVBoxLayout(TabSheet2_7_1);
    auto* campos = new QFormLayout;
    // Edit34's prefix is read at each click by ElaboraTextos and Button38Click.
    Edit34 = Cria<QLineEdit>(TabSheet2_7_1, "Edit34", QStringLiteral("ECF_REG"));
    Edit35 = Cria<QLineEdit>(TabSheet2_7_1, "Edit35", QStringLiteral("ECF"));
    for (QLineEdit* e : {Edit34, Edit35}) e->setMaximumWidth(300);
    campos->addRow(QStringLiteral("Prefixo Nome Tabela:"), Edit34);
    campos->addRow(QStringLiteral("Prefixo Nome do Módulo:"), Edit35);
    l->addLayout(campos);
    Button35 = CriaBotao(TabSheet2_7_1, "Button35", QStringLiteral("Elaborar Textos"));
    Button36 = CriaBotao(TabSheet2_7_1, "Button36", QStringLiteral("Ver Textos Elaborados"));
    Button38 = CriaBotao(TabSheet2_7_1, "Button38", QStringLiteral("Button38"));
    // The tooltip takes the path once, at build time; Button38Click asks ArquivoCamposEcfCsv again
    // on each click.
    Button38->setToolTip(QStringLiteral("Textos de criação de tabela e de importação a partir de ") +
                         ArquivoCamposEcfCsv());
    BitBtn18 = CriaBotao(TabSheet2_7_1, "BitBtn18", kRetornar);
    l->addLayout(LinhaDeBotoes({BitBtn18, Button35, Button36, Button38}));
    l->addStretch();
  }

  TabSheet2_7_2 = CriaPagina(PageControlTab2_7, "TabSheet2_7_2");
  {
    auto* l = new QVBoxLayout(TabSheet2_7_2);
    BitBtn17 = CriaBotao(TabSheet2_7_2, "BitBtn17", kRetornar);
    Button37 = CriaBotao(TabSheet2_7_2, "Button37", QStringLiteral("Salvar Textos"));
    l->addLayout(LinhaDeBotoes({BitBtn17, Button37}));
    auto* abas = Cria<QTabWidget>(TabSheet2_7_2, "PageControlTab2_7_2");
    // Tabs 1 to 5 pair a cpp memo with an h memo; tab 6 holds cpp memos 6 to 8, so there are
    // thirteen memos in all.
    paginaDeMemos(abas, QStringLiteral("PÁGINA 1"), {&Memo1cpp, &Memo1h}, {"Memo1cpp", "Memo1h"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 2"), {&Memo2cpp, &Memo2h}, {"Memo2cpp", "Memo2h"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 3"), {&Memo3cpp, &Memo3h}, {"Memo3cpp", "Memo3h"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 4"), {&Memo4cpp, &Memo4h}, {"Memo4cpp", "Memo4h"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 5"), {&Memo5cpp, &Memo5h}, {"Memo5cpp", "Memo5h"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 6"), {&Memo6cpp, &Memo7cpp, &Memo8cpp},
                  {"Memo6cpp", "Memo7cpp", "Memo8cpp"});
    l->addWidget(abas, 1);
  }

  TabSheet2_7_3 = CriaPagina(PageControlTab2_7, "TabSheet2_7_3");
  {
    auto* l = new QVBoxLayout(TabSheet2_7_3);
    BitBtn19 = CriaBotao(TabSheet2_7_3, "BitBtn19", kRetornar);
    l->addLayout(LinhaDeBotoes({BitBtn19}));
    auto* abas = Cria<QTabWidget>(TabSheet2_7_3, "PageControlTab2_7_3");
    paginaDeMemos(abas, QStringLiteral("PÁGINA 1"), {&Memo2, &Memo3}, {"Memo2", "Memo3"});
    paginaDeMemos(abas, QStringLiteral("PÁGINA 2"), {&Memo4, &Memo5}, {"Memo4", "Memo5"});
    l->addWidget(abas, 1);
  }

  // The register-opening texts.
  TabSheet6 = CriaPagina(PageControl1, "TabSheet6");
  {
    auto* l = new QVBoxLayout(TabSheet6);
    auto* voltar = CriaBotao(TabSheet6, "TabSheet6Retornar", kRetornar);
    Button39 = CriaBotao(TabSheet6, "Button39", QStringLiteral("Abre em dmdb"));
    Button41 = CriaBotao(TabSheet6, "Button41", QStringLiteral("Abre em TFrSpedEcf"));
    // Read on every click of Button39 or Button41, together with the list's size, by
    // QuantasEntradas.
    Edit36 = Cria<QLineEdit>(TabSheet6, "Edit36", QStringLiteral("10"));
    Edit36->setMaximumWidth(60);
    Edit36->setToolTip(QStringLiteral("\"10\": as dez primeiras tabelas da lista; outro texto: todas"));
    auto* topo = LinhaDeBotoes({voltar, Button39, Button41});
    topo->insertWidget(3, Edit36);
    l->addLayout(topo);
    auto* corpo = new QHBoxLayout;
    ListBox2 = Cria<QListWidget>(TabSheet6, "ListBox2");
    // Filled once, at build time; both text handlers read every entry in list order.
    ListBox2->addItems(EntradasRegistrosEcf());
    ListBox2->setMaximumWidth(220);
    Memo6 = criaMemo(TabSheet6, "Memo6");
    corpo->addWidget(ListBox2);
    corpo->addWidget(Memo6, 1);
    l->addLayout(corpo, 1);
    // Returns to page 5_1 of TabSheet5, not to a menu of these pages.
    connect(voltar, &QPushButton::clicked, this, [this] {
      PageControl1->setCurrentWidget(TabSheet5);
      PageControlTab5->setCurrentWidget(TabSheet5_1);
    });
  }

  LigaNaFronteira(Button34, &QPushButton::clicked, this, &TFrSpedEcf::Button34Click);
  LigaNaFronteira(Button35, &QPushButton::clicked, this, &TFrSpedEcf::Button35Click);
  LigaNaFronteira(Button36, &QPushButton::clicked, this, &TFrSpedEcf::Button36Click);
  LigaNaFronteira(Button37, &QPushButton::clicked, this, &TFrSpedEcf::Button37Click);
  LigaNaFronteira(Button38, &QPushButton::clicked, this, &TFrSpedEcf::Button38Click);
  LigaNaFronteira(BitBtn17, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn17Click);
  LigaNaFronteira(BitBtn18, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn18Click);
  LigaNaFronteira(BitBtn19, &QPushButton::clicked, this, &TFrSpedEcf::BitBtn19Click);
  LigaNaFronteira(Button39, &QPushButton::clicked, this, &TFrSpedEcf::Button39Click);
  LigaNaFronteira(Button41, &QPushButton::clicked, this, &TFrSpedEcf::Button41Click);
}

void TFrSpedEcf::Button34Click() {
  PageControl1->setCurrentWidget(TabSheet2_7);
  PageControlTab2_7->setCurrentWidget(TabSheet2_7_1);
}

void TFrSpedEcf::Button35Click() { ElaboraTextos(); }

void TFrSpedEcf::ElaboraTextos() {
  // The :: reaches the free function in textosecf; without it the name would resolve to this
  // member.
  TextosElaborados t = ::ElaboraTextos(*dmdbMovra, Edit34->text());
  // The memo order must match EmOrdemDeGravacao: textos[i] fills memos[i], so that list needs at
  // least thirteen entries. Button37Click saves the memos in this same order.
  const QList<QPlainTextEdit*> memos{Memo1cpp, Memo2cpp, Memo3cpp, Memo4cpp, Memo5cpp, Memo6cpp, Memo7cpp,
                                     Memo8cpp, Memo1h,   Memo2h,   Memo3h,   Memo4h,   Memo5h};
  const QList<QStringList*> textos = t.EmOrdemDeGravacao();
  for (qsizetype i = 0; i < memos.size(); ++i) mostraLinhas(memos[i], *textos[i]);
  PageControlTab2_7->setCurrentWidget(TabSheet2_7_2);
}

void TFrSpedEcf::Button36Click() { PageControlTab2_7->setCurrentWidget(TabSheet2_7_2); }

// Saves what the memos hold now, edits included, in the same memo order that ElaboraTextos fills.
void TFrSpedEcf::Button37Click() {
  const QString pasta = DiretorioTextosCriados();
  QList<QStringList> textos;
  for (const QPlainTextEdit* m : {Memo1cpp, Memo2cpp, Memo3cpp, Memo4cpp, Memo5cpp, Memo6cpp, Memo7cpp, Memo8cpp,
                                  Memo1h, Memo2h, Memo3h, Memo4h, Memo5h})
    textos << linhasDe(m);
  SalvaTextosCriados(pasta, textos);
  dialogos().mostraMensagem(QStringLiteral("ok. Textos salvos em ") + pasta);
}

void TFrSpedEcf::Button38Click() {
  // The memos show what was written, also when a line of the file stops the texts.
  TextosCsv t;
  const auto mostra = [&] {
    mostraLinhas(Memo2, t.Memo2);
    mostraLinhas(Memo3, t.Memo3);
    mostraLinhas(Memo4, t.Memo4);
    mostraLinhas(Memo5, t.Memo5);
  };
  try {
    ElaboraTextosCsv(ArquivoCamposEcfCsv(), Edit34->text(), t);
  } catch (const fb::Error& e) {
    mostra();
    dialogos().mostraMensagem(e.text());
    return;
  }
  mostra();
  PageControlTab2_7->setCurrentWidget(TabSheet2_7_3);
}

void TFrSpedEcf::BitBtn17Click() { PageControlTab2_7->setCurrentWidget(TabSheet2_7_1); }

void TFrSpedEcf::BitBtn18Click() {
  PageControl1->setCurrentWidget(TabSheet2);
  PageControlTab2->setCurrentWidget(TabSheet2_1);
}

void TFrSpedEcf::BitBtn19Click() { PageControlTab2_7->setCurrentWidget(TabSheet2_7_1); }

void TFrSpedEcf::Button39Click() { ElaboraTextosConsultasDmdb(); }

void TFrSpedEcf::Button41Click() { ElaboraTextosAbreRegistros(); }

namespace {
// Item texts, in the order the list holds them.
QStringList entradasDaLista(const QListWidget* lista) {
  QStringList r;
  for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
  return r;
}
}  // namespace

void TFrSpedEcf::ElaboraTextosConsultasDmdb() {
  Memo6->clear();
  const QStringList entradas = entradasDaLista(ListBox2);
  // QuantasEntradas gets Edit36's text and the entry count; the :: calls textosecf's function of
  // the same name.
  mostraLinhas(Memo6, ::ElaboraTextosConsultasDmdb(entradas, QuantasEntradas(Edit36->text(), int(entradas.size()))));
}

void TFrSpedEcf::ElaboraTextosAbreRegistros() {
  Memo6->clear();
  const QStringList entradas = entradasDaLista(ListBox2);
  // Same steps as ElaboraTextosConsultasDmdb, with the register-opening generator.
  mostraLinhas(Memo6, ::ElaboraTextosAbreRegistros(entradas, QuantasEntradas(Edit36->text(), int(entradas.size()))));
}
