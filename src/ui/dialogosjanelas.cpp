#include "ui/dialogosjanelas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/programa.h"
#include "core/sinais.h"
#include "ui/aparencia.h"
#include "ui/tela.h"
#include "ui/tfrmenssped.h"

namespace {
// Once the program received a signal that ends it, nobody is there to answer a box: what it
// would show goes to the standard error. A text shown in two boxes in turn (an import's stop: the
// message window, then the exception box that ends the handler) is printed once; so is the
// signal's sentence: once said, a text that begins with it is printed without it (nothing, when it
// is all the text: a handler a question stopped).
bool terminando(const QString& texto) {
  const int sinal = SinalRecebido();
  if (!sinal) return false;
  static QString ultimo;
  if (texto != ultimo) {
    QString resto = texto;
    if (const QString frase = ErroSinal(sinal).text(); SinalDito() && resto.startsWith(frase))
      resto = resto.mid(frase.size()).trimmed();
    if (!resto.isEmpty()) DizNaSaidaDeErro(resto);
  }
  ultimo = texto;
  return true;
}

// A question the program cannot have answered: a signal came before it was asked, or while it
// was open (the box closed with the event loops). The handler stops there, as if the question had
// failed, so that nothing after it runs on an answer the user never gave: no "Não" followed by
// "operação concluída", no "Sim" that would start work the program is leaving.
[[noreturn]] void semResposta(int sinal) { throw ErroSinal(sinal); }

// The signal's sentence alone, unless something said it.
void dizSinalSozinho() {
  const int sinal = SinalRecebido();
  if (!sinal || SinalDito()) return;
  DizNaSaidaDeErro(ErroSinal(sinal).text());
}

QWidget* pai() {
  QWidget* w = QApplication::activeModalWidget();
  return w ? w : QApplication::activeWindow();
}

// The text of a box. Qt's own label wraps only at spaces: a file's name of 175 characters without
// one was cut at the box's edge. Here the text wraps at its spaces and, where a word is wider than
// the box, anywhere inside it, so that every character shows; nothing is added to the text, so
// what the user selects and copies (Ctrl+C, or the menu of the right button) is the text as it
// is. The box's width follows Qt's rule for its boxes (a short text on one line; a longer one
// wrapped at half the screen, at most 500 pixels, or at its widest word), never wider than what
// the box's screen leaves it (LimitaLargura), where the word wraps; its height is the wrapped text's, up to the
// screen's, beyond which the text scrolls. The vertical scroll bar shows then only: when the text,
// wrapped at the widget's whole width, is taller than the widget. Qt's own rule (a bar whenever the
// text overflows the viewport) has a second steady state at some lengths of the text: a bar that
// showed while the box was being laid out narrows the viewport, the text wraps to one line more,
// and that line keeps the bar there, hiding the text's last line in a box sized for the text.
class TextoDaCaixa : public QTextEdit {
 public:
  TextoDaCaixa(const QString& texto, const QFont& fonte, QWidget* caixa) : QTextEdit(caixa) {
    setObjectName(QStringLiteral("TextoDaCaixa"));
    setFont(fonte);
    document()->setDocumentMargin(0);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    QPalette p = palette();
    p.setColor(QPalette::Text, p.color(QPalette::WindowText));
    setPalette(p);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);  // the keys go to the buttons, as in Qt's box
    setPlainText(texto);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // The widest line unwrapped, and the widest word (a break may fall at a space or a line's end).
    const QFontMetrics fm(fonte);
    int larguraNatural = 0, palavraMaior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
      larguraNatural = std::max(larguraNatural, fm.horizontalAdvance(linha));
      for (const QString& palavra : linha.split(QLatin1Char(' ')))
        palavraMaior = std::max(palavraMaior, fm.horizontalAdvance(palavra));
    }
    const QSize area = AreaDaTela(caixa).size();
    const int folga = 4;  // the cursor's width at a line's end
    const int meiaTela = std::min(area.width() / 2, 500);
    largura_ = (larguraNatural <= meiaTela ? larguraNatural : std::max(meiaTela, palavraMaior)) + folga;
    alturaMaxima_ = std::max(area.height() - 200, 100);
  }
  // The widest the text may be: the box's screen less the rest of the box and its frame.
  void LimitaLargura(int maxima) {
    largura_ = std::max(std::min(largura_, maxima), 100);
    updateGeometry();
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override { return std::min(alturaDoTexto(largura), alturaMaxima_); }
  QSize sizeHint() const override { return QSize(largura_, heightForWidth(largura_)); }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // The widget's own resize (resizeEvent gets the viewport's): the bar is decided before the
  // viewport is laid out beside it. Another font wraps the text anew.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::FontChange) larguraMedida_ = -1;
    if (e->type() == QEvent::Resize)
      setVerticalScrollBarPolicy(alturaDoTexto(width()) <= height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    return QTextEdit::event(e);
  }

 private:
  // The height of the whole text wrapped at this width, with no scroll bar beside it. The text
  // does not change: the height at the last width asked (the layout asks the same one many times)
  // is kept, until the font changes.
  int alturaDoTexto(int largura) const {
    if (largura != larguraMedida_) {
      std::unique_ptr<QTextDocument> d(document()->clone());
      d->setTextWidth(largura);
      larguraMedida_ = largura;
      alturaMedida_ = int(std::ceil(d->size().height()));
    }
    return alturaMedida_;
  }

  int largura_ = 0;
  int alturaMaxima_ = 0;
  mutable int larguraMedida_ = -1;
  mutable int alturaMedida_ = 0;
};

// The width that a layout gives what is not the widget: margins, spacing, the widgets beside it.
int larguraDoResto(QLayout* layout, QWidget* w) {
  layout->invalidate();
  return std::max(0, layout->totalMinimumSize().width() - w->minimumSizeHint().width());
}

// A box of Qt's (its icon, its buttons in Portuguese, Esc and Enter as Qt has them), with the
// text in a TextoDaCaixa where Qt's label stood. The box's text() is the text, as Qt's.
QMessageBox::StandardButton caixa(QMessageBox::Icon icone, const QString& titulo, const QString& texto, QMessageBox::StandardButtons botoes,
          QMessageBox::StandardButton padrao = QMessageBox::NoButton) {
  QMessageBox box(icone, titulo, texto, botoes, pai());
  if (padrao != QMessageBox::NoButton) box.setDefaultButton(padrao);
  auto* rotulo = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (rotulo && box.layout()) {
    auto* novo = new TextoDaCaixa(texto, rotulo->font(), &box);
    if (QLayoutItem* antigo = box.layout()->replaceWidget(rotulo, novo)) {
      delete antigo;
      rotulo->hide();
      novo->LimitaLargura(LarguraUtilDaTela(&box) - larguraDoResto(box.layout(), novo));
    } else {
      delete novo;
    }
  }
  CabeNaTela(&box);
  box.exec();
  return box.standardButton(box.clickedButton());  // as Qt's own functions answer
}
}  // namespace

void DizSinal() {
  if (!TrabalhoQueDizOSinal::EmCurso()) dizSinalSozinho();
}

void DizSinalAoFim() { dizSinalSozinho(); }

QString TituloDeJanela(const QString& legenda) {
  QString t;
  for (qsizetype i = 0; i < legenda.size(); ++i) {
    if (legenda[i] != QLatin1Char('&')) t += legenda[i];
    else if (i + 1 < legenda.size() && legenda[i + 1] == QLatin1Char('&')) t += legenda[++i];
  }
  return t;
}

void DialogosJanelas::mostraMensagem(const QString& texto) {
  if (terminando(texto)) return;
  caixa(QMessageBox::Information, TituloDeJanela(NomeArquivoPrograma()), texto, QMessageBox::Ok);
}

bool DialogosJanelas::perguntaSimNao(const QString& texto, const QString& titulo) {
  if (terminando(texto)) semResposta(SinalRecebido());
  const bool sim = caixa(QMessageBox::Question, TituloDeJanela(titulo), texto, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
  if (const int sinal = SinalRecebido()) semResposta(sinal);
  return sim;
}

namespace {
// The table of a question: its first row the headings, the cells in a font of fixed width (the
// columns of a line's text fall one under the other), as wide and tall as its cells, up to
// maxima, beyond which it scrolls.
QTableWidget* tabelaDaPergunta(const QList<QStringList>& tabela, QWidget* caixa, int maxima) {
  const int colunas = int(tabela.value(0).size());
  auto* t = new QTableWidget(int(tabela.size()) - 1, colunas, caixa);
  t->setObjectName(QStringLiteral("TabelaDaPergunta"));
  t->setHorizontalHeaderLabels(tabela.value(0));
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->setFocusPolicy(Qt::NoFocus);
  t->setWordWrap(false);
  t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (int l = 1; l < tabela.size(); ++l)
    for (int c = 0; c < colunas; ++c) t->setItem(l - 1, c, new QTableWidgetItem(tabela[l].value(c)));
  t->resizeColumnsToContents();
  t->resizeRowsToContents();
  int largura = 2 * t->frameWidth(), altura = 2 * t->frameWidth() + t->horizontalHeader()->height();
  for (int c = 0; c < colunas; ++c) largura += t->columnWidth(c);
  for (int l = 0; l < t->rowCount(); ++l) altura += t->rowHeight(l);
  const QSize area = AreaDaTela(caixa).size();
  if (largura > maxima) altura += t->horizontalScrollBar()->sizeHint().height();
  t->setMinimumSize(std::min(largura, maxima), std::min(altura, area.height() / 2));
  t->setMaximumHeight(altura);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return t;
}
}  // namespace

int DialogosJanelas::escolhe(const QString& texto, const QString& titulo, const QStringList& botoes,
                             const QList<QStringList>& tabela) {
  if (terminando(texto)) semResposta(SinalRecebido());
  QDialog caixa(pai());
  caixa.setObjectName(QStringLiteral("CaixaDeEscolha"));
  caixa.setWindowTitle(TituloDeJanela(titulo));
  auto* grade = new QGridLayout(&caixa);
  auto* icone = new QLabel(&caixa);
  const int lado = caixa.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &caixa);
  icone->setPixmap(caixa.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &caixa).pixmap(lado, lado));
  grade->addWidget(icone, 0, 0, Qt::AlignTop);
  auto* coluna = new QVBoxLayout;
  auto* textoDaCaixa = new TextoDaCaixa(texto, caixa.font(), &caixa);
  coluna->addWidget(textoDaCaixa);
  grade->addLayout(coluna, 0, 1);
  // The text and the table as wide as the screen leaves them beside the icon.
  const int util = LarguraUtilDaTela(&caixa) - larguraDoResto(grade, textoDaCaixa);
  textoDaCaixa->LimitaLargura(util);
  if (tabela.size() > 1) coluna->addWidget(tabelaDaPergunta(tabela, &caixa, util));
  // The buttons in their order; the last one cancels (Esc, the box's closing) and is the default,
  // so that Enter chooses nothing by itself.
  auto* caixaBotoes = new QDialogButtonBox(&caixa);
  int escolhido = int(botoes.size()) - 1;
  for (int i = 0; i < botoes.size(); ++i) {
    QPushButton* b = caixaBotoes->addButton(botoes[i], i + 1 == botoes.size() ? QDialogButtonBox::RejectRole
                                                                              : QDialogButtonBox::AcceptRole);
    b->setObjectName(QStringLiteral("Botao%1").arg(i));
    QObject::connect(b, &QPushButton::clicked, &caixa, [&caixa, &escolhido, i] {
      escolhido = i;
      caixa.done(QDialog::Accepted);
    });
    // Only the last button takes Enter and the first focus.
    b->setAutoDefault(i + 1 == botoes.size());
    if (i + 1 == botoes.size()) {
      b->setDefault(true);
      b->setFocus();
    }
  }
  grade->addWidget(caixaBotoes, 1, 0, 1, 2);
  grade->setSizeConstraint(QLayout::SetFixedSize);
  CabeNaTela(&caixa);
  if (caixa.exec() != QDialog::Accepted) escolhido = int(botoes.size()) - 1;
  if (const int sinal = SinalRecebido()) semResposta(sinal);
  return escolhido;
}

void DialogosJanelas::mostraErro(const QString& texto) {
  if (terminando(texto)) return;
  caixa(QMessageBox::Critical, TituloDeJanela(NomeArquivoPrograma()), texto, QMessageBox::Ok);
}

void DialogosJanelas::mostraErroSql(const QString& mensagem, const QStringList& linhas) {
  if (terminando(mensagem)) return;
  if (FrMensSped) FrMensSped->Execute(mensagem, linhas);
  else caixa(QMessageBox::Critical, TituloDeJanela(NomeArquivoPrograma()), mensagem + QStringLiteral("\n\n") + linhas.join('\n'),
             QMessageBox::Ok);
}

void DialogosJanelas::mostraExcecao(const QString& texto) { mostraErro(texto); }

bool DialogosJanelas::abreNoDesktop(const QString& caminho) {
  // The desktop answers false when it has no program for the file (or none to ask). The viewer it
  // starts is not the program's: SIGTERM and SIGINT reach it as any program.
  if (!QFileInfo::exists(caminho)) return false;
  SinaisDesbloqueados desbloqueados;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

namespace {
// Qt's own file dialog, in Portuguese whatever the environment's language: a file to open (one
// that exists) or the name of one to write. Starts in pasta, or at the file pasta names.
QString escolheArquivo(QFileDialog::AcceptMode modo, const QString& titulo, const QString& pasta, const QString& filtro) {
  QFileDialog dialogo(pai(), TituloDeJanela(titulo), pasta, filtro);
  dialogo.setAcceptMode(modo);
  dialogo.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  DialogoDeArquivoEmPortugues(dialogo);
  CabeNaTela(&dialogo);
  if (dialogo.exec() != QDialog::Accepted) return {};
  return dialogo.selectedFiles().value(0);
}
}  // namespace

QString DialogosJanelas::arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) {
  if (SinalRecebido()) return {};
  return escolheArquivo(QFileDialog::AcceptOpen, titulo, pasta, filtro);
}

QString DialogosJanelas::arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) {
  if (SinalRecebido()) return {};
  return escolheArquivo(QFileDialog::AcceptSave, titulo, pasta, filtro);
}
