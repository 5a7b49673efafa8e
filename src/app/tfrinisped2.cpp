/*
 * Builds the program's two main windows and the module windows, opens the database behind the
 * "Abre Banco de Dados" buttons, and runs the event loop with its start and teardown. TFrIniSped2
 * and TFrIniMovra each use a two-page stack: page 0 opens the database, and page 1 holds the
 * module buttons and returns. Both open through abreBanco. While it opens, abreBanco swaps in a
 * dialog seam and hooks into IbTabMovra, and one scope guard puts all of that back. CriaJanelas
 * and DestroiJanelas fill and clear the global window pointers in a fixed order, and RodaPrograma
 * calls them around app.exec(). A signal arrives through a socket notifier, closes the main window
 * and ends the loop with 128 plus its number.
 */
#include "app/tfrinisped2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/tibtabmovra.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/sinais.h"
#include "fb/abertura.h"
#include "fb/database.h"
#include "dma/tfrcadastros.h"
#include "dma/tfrdmabahia.h"
#include "dma/tfrdmabaregistros.h"
#include "ecd/tfrspedecd.h"
#include "ecf/tfrspedecf.h"
#include "ui/avisoespera.h"
#include "efd_contrib/tfrefdcontribuicoes.h"
#include "efd_contrib/tfrinfdeclarante.h"
#include "efd_icms/tfrspedefdicmsipi.h"
#include "sqlbuilder/tfrmensmontasql.h"
#include "sqlbuilder/tfrmontasql.h"
#include "sqlbuilder/tvardbmontasql.h"
#include "ui/aparencia.h"
#include "ui/componentes.h"
#include "ui/dialogosjanelas.h"
#include "ui/fronteira.h"
#include "ui/tela.h"
#include "ui/textoarquivo.h"
#include "ui/trabalholongo.h"
#include "ui/tfrajustadbsped.h"
#include "ui/tfrmenssped.h"

// Global pointers that CriaJanelas fills and DestroiJanelas sets back to null; VigiaSinais checks
// FrIniSped2 for null before it uses it.
TFrIniSped2* FrIniSped2 = nullptr;
TFrIniMovra* FrIniMovra = nullptr;

namespace {
// A button from CriaBotao given a fixed size, so the layouts never stretch or shrink it.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, int largura, int altura) {
  auto* b = CriaBotao(pai, nome, texto);
  b->setFixedSize(largura, altura);
  return b;
}

// A bold title label at a pixel size of 32, coloured by a style sheet; the constructor stacks two
// of these, offset by (2, 4) pixels, the upper one with a translucent background.
QLabel* titulo(QWidget* pai, const char* nome, const QString& texto, const char* cor) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QString::fromLatin1(nome));
  QFont f = l->font();
  f.setBold(true);
  f.setPixelSize(32);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cor)));
  return l;
}

// The seam while the database opens: every message shows with the normal cursor, and the wait
// cursor comes back after it.
class DialogosDuranteEspera : public Dialogos {
 public:
  explicit DialogosDuranteEspera(Dialogos& d) : d_(d) {}
  void mostraMensagem(const QString& t) override { semEspera([&] { d_.mostraMensagem(t); }); }
  bool perguntaSimNao(const QString& t, const QString& c) override {
    bool r = false;
    semEspera([&] { r = d_.perguntaSimNao(t, c); });
    return r;
  }
  // r starts at the last button's index (-1 when b is empty); the wrapped call overwrites it, and
  // when that call throws, r is never returned.
  int escolhe(const QString& t, const QString& c, const QStringList& b, const QList<QStringList>& tab) override {
    int r = int(b.size()) - 1;
    semEspera([&] { r = d_.escolhe(t, c, b, tab); });
    return r;
  }
  void mostraErro(const QString& t) override { semEspera([&] { d_.mostraErro(t); }); }
  void mostraErroSql(const QString& m, const QStringList& l) override { semEspera([&] { d_.mostraErroSql(m, l); }); }
  void mostraExcecao(const QString& t) override { semEspera([&] { d_.mostraExcecao(t); }); }
  // Passed straight through: nothing is shown in this process, so the wait cursor stays.
  bool abreNoDesktop(const QString& c) override { return d_.abreNoDesktop(c); }
  QString arquivoParaAbrir(const QString& t, const QString& p, const QString& f) override {
    QString r;
    semEspera([&] { r = d_.arquivoParaAbrir(t, p, f); });
    return r;
  }
  QString arquivoParaSalvar(const QString& t, const QString& p, const QString& f) override {
    QString r;
    semEspera([&] { r = d_.arquivoParaSalvar(t, p, f); });
    return r;
  }

 private:
  // Pops one level of the override cursor so the wrapped dialog shows the normal cursor, and Volta
  // pushes the wait cursor back even when f throws, keeping the stack at the depth abreBanco's own
  // push and pop expect.
  template <class F>
  void semEspera(F f) {
    QApplication::restoreOverrideCursor();
    struct Volta {
      ~Volta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    } volta;
    f();
  }
  // The seam that was in place before; it must outlive this object, which lives only on
  // abreBanco's stack.
  Dialogos& d_;
};

// "Abre Banco de Dados": the settings, then the opening under a wait cursor (restored on every
// path). While tables are created the window keeps painting and takes no input, aviso (when given)
// counting them; while another program creates the database, attaches to it or holds it, aviso
// says what the opening waits for, with "Cancelar" beside it.
bool abreBanco(QLabel* aviso = nullptr) {
  // Reads the settings before the wait cursor goes up, so any question they ask shows the normal
  // cursor.
  dmdbMovra->PreencheVarMovra();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DialogosDuranteEspera espera(dialogos());
  // The previous seam is kept so that Restaura can put it back; until then, every dialog shown
  // during the opening goes through espera.
  Dialogos* antes = defineDialogos(&espera);
  // While the opening waits for another program, the user may leave the wait ("Cancelar" beside
  // the sentence, Esc, closing the window), as an import's.
  std::unique_ptr<TrabalhoLongo> esperaOutro;
  // Declared after espera and esperaOutro, so it is destroyed before them. It drops the wait box,
  // restores the seam and nulls every IbTabMovra hook, because those hooks capture esperaOutro and
  // mostra, which die when abreBanco returns. A later call that left a hook set would then reach
  // dead locals. The cursor pop balances the push above on every path, including a throw.
  struct Restaura {
    Dialogos* antes;
    std::unique_ptr<TrabalhoLongo>& esperaOutro;
    ~Restaura() {
      esperaOutro.reset();
      defineDialogos(antes);
      IbTabMovra.progresso = nullptr;
      IbTabMovra.aguardandoAbertura = nullptr;
      IbTabMovra.desiste = nullptr;
      IbTabMovra.esperaTerminada = nullptr;
      QApplication::restoreOverrideCursor();
    }
  } restaura{antes, esperaOutro};
  // A signal that stops the opening is named by its failure's message.
  TrabalhoQueDizOSinal dizOSinal;
  // Each progress or wait sentence ends any "Cancelar" box shown before it. processEvents skips
  // user input, so the window repaints but no click or key runs a handler in the middle of the
  // opening.
  const auto mostra = [aviso, &esperaOutro](const QString& texto) {
    esperaOutro.reset();  // that wait is over
    if (aviso) aviso->setText(texto);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // With no label, the window in front is used, which may be null when none is active.
  QWidget* janela = aviso ? aviso->window() : QApplication::activeWindow();
  // Without both a label and a window, the sentence goes through mostra, which only processes
  // events when aviso is null. Otherwise one TrabalhoLongo is made on the first wait and reused
  // for each later one until mostra or esperaTerminada ends it.
  IbTabMovra.aguardandoAbertura = [aviso, janela, &esperaOutro, mostra](const QString& motivo, qint64 segundos) {
    if (!aviso || !janela) return mostra(fb::openingWaitSentence(motivo, segundos));
    if (!esperaOutro) esperaOutro = std::make_unique<TrabalhoLongo>(janela);
    esperaOutro->MostraEspera(aviso, motivo, segundos);
  };
  // Left, or over: the sentence and "Cancelar" go before anything else is shown.
  IbTabMovra.desiste = [&esperaOutro] {
    if (!esperaOutro || !esperaOutro->Desistiu()) return false;
    esperaOutro.reset();
    return true;
  };
  IbTabMovra.esperaTerminada = [&esperaOutro] { esperaOutro.reset(); };
  // For example, feitas = 3 and total = 40 show "criando as tabelas do banco de dados: 3 de 40".
  IbTabMovra.progresso = [mostra](int feitas, int total) {
    mostra(QStringLiteral("criando as tabelas do banco de dados: %1 de %2").arg(feitas).arg(total));
  };
  // Restaura runs after this returns or throws, so the hooks never outlive the opening.
  return dmdbMovra->AbreBancoDeDados();
}
}  // namespace


// The configuration file is made first, before any widget. Then come the title strip, the two
// pages of PageControl1 and the status bar. The pages get their indices from the order of
// addWidget: TabSheet1 is 0 and TabSheet2 is 1. Button1Click, BitBtn1Click, keyPressEvent and
// FormShow all rely on those two indices.
TFrIniSped2::TFrIniSped2(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrIniSped2"));
  CriaArquivoConfiguracao();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* Panel1 = new QWidget(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(73);
  // Label2 lies over Label1, 2 pixels right and 4 down, both with the same text.
  Label1 = titulo(Panel1, "Label1", QStringLiteral("Sistema Movra e DMA-BA"), "lime");
  Label1->move(280, 16);
  Label2 = titulo(Panel1, "Label2", QStringLiteral("Sistema Movra e DMA-BA"), "green");
  Label2->move(282, 20);
  Label2->setAttribute(Qt::WA_TranslucentBackground);
  layout->addWidget(Panel1);

  PageControl1 = new QStackedWidget(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1, 1);

  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* p1 = new QVBoxLayout(TabSheet1);
  auto* Panel2 = new QWidget(TabSheet1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(209);
  auto* p2 = new QHBoxLayout(Panel2);
  Button1 = botao(Panel2, "Button1", QStringLiteral("Abre Banco de Dados"), 250, 40);
  p2->addWidget(Button1);
  p1->addWidget(Panel2);
  auto* Panel6 = new QWidget(TabSheet1);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  auto* p6 = new QVBoxLayout(Panel6);
  auto* Panel7 = new QHBoxLayout;
  Label3 = new QLabel(QStringLiteral("LEMBRETES"), Panel6);
  Label3->setObjectName(QStringLiteral("Label3"));
  Button9 = botao(Panel6, "Button9", QStringLiteral("Abrir"), 75, 25);
  Button10 = botao(Panel6, "Button10", QStringLiteral("Salvar"), 75, 25);
  Panel7->addWidget(Button9);
  Panel7->addStretch();
  Panel7->addWidget(Label3);
  Panel7->addStretch();
  Panel7->addWidget(Button10);
  p6->addLayout(Panel7);
  Memo1 = new QPlainTextEdit(Panel6);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  p6->addWidget(Memo1, 1);
  auto* Panel3 = new QHBoxLayout;
  // Fixed gaps of 224 on the left and 137 on the right keep the memo off the window's edges at any
  // width.
  Panel3->addSpacing(224);
  Panel3->addWidget(Panel6, 1);
  Panel3->addSpacing(137);
  p1->addLayout(Panel3, 1);
  PageControl1->addWidget(TabSheet1);

  TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* p2l = new QHBoxLayout(TabSheet2);
  auto* coluna = new QVBoxLayout;
  Button2 = botao(TabSheet2, "Button2", QStringLiteral("SPED ECD"), 250, 40);
  Button3 = botao(TabSheet2, "Button3", QStringLiteral("SPED ECF"), 250, 40);
  Button4 = botao(TabSheet2, "Button4", QStringLiteral("EFD ICMS/IPI"), 250, 40);
  Button8 = botao(TabSheet2, "Button8", QStringLiteral("SPED EFD-CONTRIBUIÇÕES"), 250, 40);
  Button5 = botao(TabSheet2, "Button5", QStringLiteral("DMA - BAHIA"), 250, 40);
  BitBtn1 = botao(TabSheet2, "BitBtn1", QStringLiteral("&Retornar"), 250, 40);
  for (QPushButton* b : {Button2, Button3, Button4, Button8, Button5, BitBtn1}) coluna->addWidget(b);
  coluna->addStretch();
  p2l->addLayout(coluna);
  p2l->addStretch();
  auto* lado = new QVBoxLayout;
  Button6 = botao(TabSheet2, "Button6", QStringLiteral("Monta SQL"), 125, 30);
  Button7 = botao(TabSheet2, "Button7", QStringLiteral("Ajusta DB"), 125, 30);
  lado->addWidget(Button6);
  lado->addWidget(Button7);
  lado->addStretch();
  p2l->addLayout(lado);
  PageControl1->addWidget(TabSheet2);
  setCentralWidget(central);

  // Panel 0 shows the server; panel 1, inside its own row widget, shows the data folder and
  // database file.
  StatusBar1Painel0 = new QLabel(this);
  StatusBar1Painel0->setObjectName(QStringLiteral("StatusBar1Painel0"));
  StatusBar1Painel0->setMinimumWidth(200);
  // The second panel is a row of the window's own in the status bar: while the opening waits for
  // another program, its sentence takes the lines it needs there, with "Cancelar" beside it
  // (TrabalhoLongo::MostraEspera), in a layout that the status bar never rebuilds under it.
  auto* Painel1 = new QWidget(this);
  Painel1->setObjectName(QStringLiteral("StatusBar1Linha1"));
  auto* linha1 = new QHBoxLayout(Painel1);
  linha1->setContentsMargins(0, 0, 0, 0);
  StatusBar1Painel1 = new QLabel(Painel1);
  StatusBar1Painel1->setObjectName(QStringLiteral("StatusBar1Painel1"));
  StatusBar1Painel1->setMinimumWidth(600);
  // The database's path, however long, does not widen the window.
  StatusBar1Painel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  linha1->addWidget(StatusBar1Painel1, 1);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(StatusBar1Painel0);
  statusBar()->addWidget(Painel1, 1);

  // Every click and the memo's edits run at the boundary, so an exception from a handler is shown
  // in the box and never reaches the event loop.
  LigaNaFronteira(Button1, &QPushButton::clicked, this, &TFrIniSped2::Button1Click);
  LigaNaFronteira(Button2, &QPushButton::clicked, this, &TFrIniSped2::Button2Click);
  LigaNaFronteira(Button3, &QPushButton::clicked, this, &TFrIniSped2::Button3Click);
  LigaNaFronteira(Button4, &QPushButton::clicked, this, &TFrIniSped2::Button4Click);
  LigaNaFronteira(Button5, &QPushButton::clicked, this, &TFrIniSped2::Button5Click);
  LigaNaFronteira(Button6, &QPushButton::clicked, this, &TFrIniSped2::Button6Click);
  LigaNaFronteira(Button7, &QPushButton::clicked, this, &TFrIniSped2::Button7Click);
  LigaNaFronteira(Button8, &QPushButton::clicked, this, &TFrIniSped2::Button8Click);
  LigaNaFronteira(Button9, &QPushButton::clicked, this, &TFrIniSped2::Button9Click);
  LigaNaFronteira(Button10, &QPushButton::clicked, this, &TFrIniSped2::Button10Click);
  LigaNaFronteira(BitBtn1, &QPushButton::clicked, this, &TFrIniSped2::BitBtn1Click);
  LigaNaFronteira(Memo1, &QPlainTextEdit::textChanged, this, &TFrIniSped2::Memo1Change);
  // Going back to page 0 always clears the status bar and focuses "Abre Banco de Dados"; going to
  // page 1 leaves the connection shown by Button1Click.
  connect(PageControl1, &QStackedWidget::currentChanged, this, [this](int i) {
    if (i == 0) TabSheet1Enter();
  });
  // Every key reaches the window first (Esc anywhere, the memo included).
  qApp->installEventFilter(this);
  PageControl1->setCurrentIndex(0);
  // Loading the memo is not an edit: the flag starts false, and FormShow and Button9Click block
  // the memo's signal while they fill it.
  LembretesAlterados = false;
  // The window is sized first and then fitted to the screen by CabeNaTela.
  resize(1200, 800);
  CabeNaTela(this);
}

// The reminders file sits in the program's folder, shared by every run of the program from that
// folder.
QString TFrIniSped2::ArquivoLembretes() const { return DiretorioPrograma() + QStringLiteral("/LembretesSped.txt"); }

void TFrIniSped2::LimpaStatus() {
  StatusBar1Painel0->clear();
  StatusBar1Painel1->clear();
}

void TFrIniSped2::MostraConexao() {
  StatusBar1Painel0->setText(dmdbMovra->PegaServidor());
  StatusBar1Painel1->setText(dmdbMovra->PegaDiretorioDados() + QStringLiteral("  -  ") + dmdbMovra->PegaArquivoDb());
}

// Stored with CRLF and one final line break. For example, "a\nb" is written as "a\r\nb\r\n", and
// FormShow's reading turns it back into "a\nb". An empty memo is written empty. The flag is
// cleared only after the write returns, so a throw from the write leaves it set for closeEvent.
void TFrIniSped2::SalvaLembretes() {
  QString texto = Memo1->toPlainText();
  if (!texto.isEmpty() && !texto.endsWith(QLatin1Char('\n'))) texto += QLatin1Char('\n');
  texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  GravaTextoArquivo(ArquivoLembretes(), texto);
  LembretesAlterados = false;
}

// Spontaneous shows come from the window system, for example a restore from minimized; only a show
// asked for by the program reloads the title and the reminders.
void TFrIniSped2::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!e->spontaneous()) ExecutaNaFronteira([this] { FormShow(); });
}

void TFrIniSped2::FormShow() {
  setWindowTitle(TituloDeJanela(TituloVersaoPrograma()));
  // Blocks textChanged so that filling the memo does not mark the reminders as changed.
  QSignalBlocker b(Memo1);
  Memo1->clear();
  if (ExisteArquivo(ArquivoLembretes())) {
    QString t = LeTextoArquivo(ArquivoLembretes());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops the one line break SalvaLembretes adds, so a save followed by a load gives back the
    // same text.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    Memo1->setPlainText(t);
  }
  if (PageControl1->currentIndex() == 0) TabSheet1Enter();
}

void TFrIniSped2::TabSheet1Enter() {
  LimpaStatus();
  Button1->setFocus();
}

// The previous data is cleared before every opening. The status bar's second panel shows the
// progress and the wait sentences during the opening, and it is cleared whether the opening worked
// or not. Only a database that opened shows its connection and moves to the module page.
void TFrIniSped2::Button1Click() {
  VarMovra.LimpaDados();
  const bool aberto = abreBanco(StatusBar1Painel1);
  LimpaStatus();
  if (aberto) {
    MostraConexao();
    PageControl1->setCurrentIndex(1);
  }
}

void TFrIniSped2::Button2Click() { FrSpedECD->Execute(); }
void TFrIniSped2::Button3Click() { FrSpedEcf->Execute(); }
void TFrIniSped2::Button4Click() { FrSpedEfdIcmsIpi->Execute(); }
void TFrIniSped2::Button8Click() { FrEfdContribuicoes->Execute(); }
void TFrIniSped2::Button5Click() { FrDmaBahia->Execute(); }
void TFrIniSped2::Button6Click() { AbreMontaSql(); }
void TFrIniSped2::Button7Click() { FrAjustaDbSped->Execute(); }

// Reloads the file over the memo's text, discarding unsaved edits; with the signal blocked,
// LembretesAlterados keeps whatever value it had.
void TFrIniSped2::Button9Click() {
  QString t = LeTextoArquivo(ArquivoLembretes());
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  QSignalBlocker b(Memo1);
  Memo1->setPlainText(t);
}

void TFrIniSped2::Button10Click() { SalvaLembretes(); }

// The database closes before the page changes; going back to page 0 then clears the status through
// TabSheet1Enter.
void TFrIniSped2::BitBtn1Click() {
  dmdbMovra->FechaBancoDeDados();
  PageControl1->setCurrentIndex(0);
}

void TFrIniSped2::Memo1Change() { LembretesAlterados = true; }

// Unchanged reminders close at once. Changed ones are saved at the boundary: a failed save shows
// its box and leaves salvos false.
void TFrIniSped2::closeEvent(QCloseEvent* e) {
  bool salvos = true;
  if (LembretesAlterados) {
    salvos = false;
    ExecutaNaFronteira([&] {
      SalvaLembretes();
      salvos = true;
    });
  }
  if (salvos) {
    e->accept();
    return;
  }
  // The reminders could not be written: the window stays this once, so that the user can keep
  // the text elsewhere; the next close goes through.
  LembretesAlterados = false;
  e->ignore();
}

// Esc on the module page acts as "Retornar" and closes the database; on the first page it closes
// the window.
void TFrIniSped2::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (PageControl1->currentIndex() == 1) BitBtn1->click();
    else close();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

// Only Esc pressed in a control of this window is taken. With a modal dialog open, the Esc goes on
// to that dialog. Returning true keeps the control from also handling the key.
bool TFrIniSped2::eventFilter(QObject* o, QEvent* e) {
  // Key preview: Esc in any control of this window acts as the window's own Esc.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->window() == this && QApplication::activeModalWidget() == nullptr) {
      keyPressEvent(static_cast<QKeyEvent*>(e));
      return true;
    }
  }
  return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- TFrIniMovra

TFrIniMovra::TFrIniMovra(QWidget* parent) : QMainWindow(parent) {
  // The same two pages as TFrIniSped2, without the reminders or the status bar: t1 is index 0 and
  // t2 is index 1.
  setObjectName(QStringLiteral("FrIniMovra"));
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* t1 = new QWidget(PageControl1);
  auto* l1 = new QVBoxLayout(t1);
  l1->addWidget(titulo(t1, "Label1", QStringLiteral("Sistema Movra"), "lime"));
  auto* b1 = botao(t1, "Button1", QStringLiteral("Abre Banco de Dados"), 250, 40);
  l1->addWidget(b1);
  auto* t2 = new QWidget(PageControl1);
  auto* l2 = new QVBoxLayout(t2);
  auto* b2 = botao(t2, "Button2", QStringLiteral("SPED - ECD"), 250, 40);
  auto* b3 = botao(t2, "Button3", QStringLiteral("SPED - ECF"), 250, 40);
  auto* b4 = botao(t2, "Button4", QStringLiteral("EFD ICMS/IPI"), 250, 40);
  auto* b5 = botao(t2, "Button5", QStringLiteral("MONTA SQL"), 250, 40);
  auto* b6 = botao(t2, "Button6", QStringLiteral("Ajusta DB"), 250, 40);
  auto* r = botao(t2, "BitBtn1", QStringLiteral("&Retornar"), 250, 40);
  for (QPushButton* b : {b2, b3, b4, b5, b6, r}) l2->addWidget(b);
  PageControl1->addWidget(t1);
  PageControl1->addWidget(t2);
  setCentralWidget(PageControl1);
  LigaNaFronteira(b1, &QPushButton::clicked, this, &TFrIniMovra::Button1Click);
  LigaNaFronteira(b2, &QPushButton::clicked, this, &TFrIniMovra::Button2Click);
  LigaNaFronteira(b3, &QPushButton::clicked, this, &TFrIniMovra::Button3Click);
  LigaNaFronteira(b4, &QPushButton::clicked, this, &TFrIniMovra::Button4Click);
  LigaNaFronteira(b5, &QPushButton::clicked, this, &TFrIniMovra::Button5Click);
  LigaNaFronteira(b6, &QPushButton::clicked, this, &TFrIniMovra::Button6Click);
  LigaNaFronteira(r, &QPushButton::clicked, this, &TFrIniMovra::BitBtn1Click);
  PageControl1->setCurrentIndex(0);
}

void TFrIniMovra::Button1Click() {
  VarMovra.LimpaDados();
  // No label is passed, so progress and wait sentences have nowhere to show and no "Cancelar" box
  // is offered; the opening only keeps the window painting.
  if (abreBanco()) PageControl1->setCurrentIndex(1);
}
void TFrIniMovra::Button2Click() { FrSpedECD->Execute(); }
void TFrIniMovra::Button3Click() { FrSpedEcf->Execute(); }
void TFrIniMovra::Button4Click() { FrSpedEfdIcmsIpi->Execute(); }
void TFrIniMovra::Button5Click() { AbreMontaSql(); }
void TFrIniMovra::Button6Click() { FrAjustaDbSped->Execute(); }
void TFrIniMovra::BitBtn1Click() {
  dmdbMovra->FechaBancoDeDados();
  PageControl1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- creation

void CriaJanelas() {
  // The two main windows come first, because every module window is created as a child of
  // FrIniSped2. FrIniMovra has no parent and is deleted on its own.
  FrIniSped2 = new TFrIniSped2;
  FrIniMovra = new TFrIniMovra;
  dmdbMovra = new TdmdbMovra;
  FrSpedECD = new TFrSpedECD(FrIniSped2);
  FrSpedEfdIcmsIpi = new TFrSpedEfdIcmsIpi(FrIniSped2);
  FrSpedEcf = new TFrSpedEcf(FrIniSped2);
  FrMensMontaSql = new TFrMensMontaSql(FrIniSped2);
  FrMontaSql = new TFrMontaSql(FrIniSped2);
  FrMensSped = new TFrMensSped(FrIniSped2);
  FrAjustaDbSped = new TFrAjustaDbSped(FrIniSped2);
  FrDmaBahia = new TFrDmaBahia(FrIniSped2);
  FrCadastros = new TFrCadastros(FrIniSped2);
  FrDmaBaRegistros = new TFrDmaBaRegistros(FrIniSped2);
  FrEfdContribuicoes = new TFrEfdContribuicoes(FrIniSped2);
  FrInfDeclarante = new TFrInfDeclarante(FrIniSped2);
}

// Deleting FrIniSped2 also deletes its child module windows, so their pointers are only set to
// null, never deleted again. dmdbMovra goes last, after every window that could use it.
void DestroiJanelas() {
  delete FrIniMovra;
  FrIniMovra = nullptr;
  // The module windows are children of the main window and go with it.
  delete FrIniSped2;
  FrIniSped2 = nullptr;
  FrSpedECD = nullptr;
  FrSpedEfdIcmsIpi = nullptr;
  FrSpedEcf = nullptr;
  FrMensMontaSql = nullptr;
  FrMontaSql = nullptr;
  FrMensSped = nullptr;
  FrAjustaDbSped = nullptr;
  FrDmaBahia = nullptr;
  FrCadastros = nullptr;
  FrDmaBaRegistros = nullptr;
  FrEfdContribuicoes = nullptr;
  FrInfDeclarante = nullptr;
  delete dmdbMovra;
  dmdbMovra = nullptr;
}

// ---------------------------------------------------------------- signals

void VigiaSinais() {
  // Without a descriptor, signals are not watched through the event loop.
  const int descritor = DescritorDosSinais();
  if (descritor < 0) return;
  auto* vigia = new QSocketNotifier(descritor, QSocketNotifier::Read, qApp);
  QObject::connect(vigia, &QSocketNotifier::activated, qApp, [] {
    // Reads what is pending on the descriptor, so the notifier does not fire again for the same
    // signal; SinalRecebido then gives 0 when no signal was recorded.
    LeSinaisPendentes();
    const int sinal = SinalRecebido();
    if (!sinal) return;
    // Said once, whatever signals follow it: now, or by the message of the work it stops.
    DizSinal();
    // As closing the main window: the reminders are kept. Then every event loop ends (exit, not
    // quit, which would ask each window and be refused by one whose work is under way): work under
    // way stops at its next row and unwinds, and main closes the database.
    if (FrIniSped2) FrIniSped2->close();
    // For example, SIGTERM (15) ends the loop with 143.
    QCoreApplication::exit(128 + sinal);
  });
}

// ---------------------------------------------------------------- the program

int RodaPrograma(QApplication& app, const std::function<void()>& aoMostrar) {
  if (!PreparaAparencia()) qWarning("traduções do Qt (qtbase_pt_BR) não encontradas: os diálogos padrão ficam em inglês");
  // The seam lives on this stack, and is replaced by null below, before it goes.
  DialogosJanelas dialogosJanelas;
  defineDialogos(&dialogosJanelas);
  CriaJanelas();
  VigiaSinais();
  MostraEsperaNoMotorEmJanela();
  FrIniSped2->showMaximized();
  // An optional hook that runs once the main window has been asked to show, before the loop
  // starts.
  if (aoMostrar) aoMostrar();
  const int saida = app.exec();
  // Every handler has ended: a signal that no message named (nothing was at work) is said now.
  DizSinalAoFim();
  // The windows go first, then the dialog seam, and the engine stops last, once nothing can still
  // use the database.
  DestroiJanelas();
  defineDialogos(nullptr);
  fb::Database::shutdownEngine();
  // Ended by a signal, as the shell says of a program the signal ended (a last window closed
  // afterwards may have asked the loop for 0).
  return CodigoDeSaida(saida);
}
