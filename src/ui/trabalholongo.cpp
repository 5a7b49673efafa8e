#include "ui/trabalholongo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The box layout (a row) that holds w itself, among its parent's layouts; null when none.
QBoxLayout* linhaDe(QWidget* w) {
  const auto procura = [w](const auto& procura, QLayout* l) -> QBoxLayout* {
    if (!l) return nullptr;
    if (l->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(l);
    for (int i = 0; i < l->count(); ++i)
      if (QBoxLayout* r = procura(procura, l->itemAt(i)->layout())) return r;
    return nullptr;
  };
  return w->parentWidget() ? procura(procura, w->parentWidget()->layout()) : nullptr;
}

// The text with a zero-width space between the characters of every run longer than a word that
// has no place to break a line (a file name the validator made: 175 characters, no space): the
// label's word wrap breaks a line only between words, so such a run would stand on one line, as
// wide as it is, and widen the window past the screen. So broken, the run wraps anywhere within
// the label's width and reads whole; the other words wrap whole, as before.
QString quebraPalavrasLongas(const QString& texto) {
  constexpr int kPalavraMaisLonga = 20;  // characters: no Portuguese word of the messages is longer
  const QChar quebra(0x200B);
  QTextBoundaryFinder linhas(QTextBoundaryFinder::Line, texto);
  QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, texto);
  QString r;
  r.reserve(texto.size());
  qsizetype inicio = 0;
  for (qsizetype fim = linhas.toNextBoundary(); fim > 0; inicio = fim, fim = linhas.toNextBoundary()) {
    if (fim - inicio <= kPalavraMaisLonga) {
      r += QStringView(texto).sliced(inicio, fim - inicio);
      continue;
    }
    // Between whole characters (a letter and its accent stay together).
    letras.setPosition(inicio);
    for (qsizetype de = inicio, ate = letras.toNextBoundary(); ate > 0 && ate <= fim; de = ate, ate = letras.toNextBoundary()) {
      if (de > inicio) r += quebra;
      r += QStringView(texto).sliced(de, ate - de);
      if (ate == fim) break;
    }
  }
  return r;
}

}  // namespace

// The frameless area that holds a wait's sentence while it is shown, in the label's place in its
// row: as tall as the sentence's lines at its width, from a floor (the height of the button beside
// it, two lines at least) up to a ceiling that TrabalhoLongo sets, the room the window has beyond
// its other content's minimum; past the ceiling the sentence scrolls. Its size hint asks for the
// floor only: a window that takes its content's wish as its minimum (a status bar's row) never grows
// for the sentence, which gets its lines by height for width.
class RolagemDaEspera : public QScrollArea {
 public:
  RolagemDaEspera(QLabel* rotulo, QWidget* pai) : QScrollArea(pai), rotulo_(rotulo) {
    setObjectName(QStringLiteral("RolagemEspera"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    p.setHeightForWidth(true);
    setSizePolicy(p);
  }
  void defineAlturas(int piso, int teto) {
    teto = std::max(piso, teto);
    if (piso == piso_ && teto == teto_) return;
    piso_ = piso;
    teto_ = teto;
    updateGeometry();
  }
  // The label's lines changed (a new text): its height and the scroll bar follow.
  void textoMudou() {
    updateGeometry();
    ajustaRotulo();
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override {
    if (!rotulo_) return piso_;
    return std::clamp(rotulo_->heightForWidth(largura), piso_, teto_);
  }
  QSize sizeHint() const override {
    return QSize(rotulo_ ? rotulo_->sizeHint().width() + verticalScrollBar()->sizeHint().width() : 0, piso_);
  }
  QSize minimumSizeHint() const override {
    return QSize(rotulo_ ? rotulo_->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() : 0, piso_);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    ajustaRotulo();
  }

 private:
  // The label as wide as the area (less the scroll bar, when its lines are more than the area
  // shows) and as tall as its lines at that width.
  void ajustaRotulo() {
    if (!rotulo_) return;
    int largura = width();
    int altura = rotulo_->heightForWidth(largura);
    const bool rola = altura > height();
    if (rola) {
      largura -= verticalScrollBar()->sizeHint().width();
      altura = rotulo_->heightForWidth(largura);
    }
    setVerticalScrollBarPolicy(rola ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    rotulo_->resize(largura, std::max(altura, height()));
  }

  QPointer<QLabel> rotulo_;
  int piso_ = 0;
  int teto_ = QWIDGETSIZE_MAX;
};

TrabalhoLongo::TrabalhoLongo(QWidget* janela) : janela_(janela ? janela->window() : nullptr) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qApp->installEventFilter(this);
  Anda();  // the question box that started the work leaves the screen at once
}

TrabalhoLongo::~TrabalhoLongo() {
  terminaEspera();
  descartaEntrada();
  qApp->removeEventFilter(this);
  for (; dialogosAbertos_ > 0; --dialogosAbertos_) QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
}

void TrabalhoLongo::descartaEntrada() {
  // The window system hands over what it queued in more than one turn of the event loop; the
  // filter eats the input of each.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TrabalhoLongo::Anda() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TrabalhoLongo::MostraContagem(QLabel* rotulo, qint64 contagem) {
  terminaEspera();  // the import runs: the label counts again
  const QString texto = QString::number(contagem);
  rotulo->setText(texto);
  // The label grows with the count (and keeps its width while the work runs), even before its
  // layout has had a turn.
  const int largura = rotulo->fontMetrics().horizontalAdvance(texto) + 2 * rotulo->margin() + 4;
  if (rotulo->minimumWidth() < largura) rotulo->setMinimumWidth(largura);
  Anda();
}

void TrabalhoLongo::MostraEspera(QLabel* rotulo, const QString& motivo, qint64 segundos) {
  if (rotuloEspera_ != rotulo) {
    terminaEspera();
    rotuloEspera_ = rotulo;
    if (janela_) {
      tamanhoAntes_ = janela_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ? QSize() : janela_->size();
      minimoNaEspera_ = janela_->minimumSize();
      // What the window's content needed before, the label's row at its minimum: the window's
      // height beyond it is the sentence's room.
      alturaMinimaAntes_ = janela_->layout() ? janela_->layout()->totalMinimumSize().height() : -1;
    }
    // A sentence, not a count: the width a count left (a few digits) would wrap it a word or two a
    // line, cut at the top and bottom of a low window. It wraps within the width of its row, all
    // of which it takes, and the layouts give it the lines it needs.
    larguraAntes_ = rotulo->minimumWidth();
    quebraAntes_ = rotulo->wordWrap();
    politicaAntes_ = rotulo->sizePolicy();
    fundoAntes_ = rotulo->autoFillBackground();
    rotulo->setMinimumWidth(0);
    rotulo->setWordWrap(true);
    // A label that ignores its width (a status bar's, so that a long path never widens the window)
    // would be laid out, for the window's size, at no width at all: a word a line, the window
    // taller than the screen. While it holds the sentence it asks for the width its lines need,
    // and takes less where the row has less.
    if (politicaAntes_.horizontalPolicy() == QSizePolicy::Ignored) {
      QSizePolicy p = rotulo->sizePolicy();
      p.setHorizontalPolicy(QSizePolicy::Preferred);
      rotulo->setSizePolicy(p);
    }
    linhaEspera_ = linhaDe(rotulo);
    // The height its row had at its minimum (a row of buttons is taller than a line) is the
    // sentence's without taking from anything else.
    const bool emLinha = linhaEspera_ && (linhaEspera_->direction() == QBoxLayout::LeftToRight ||
                                          linhaEspera_->direction() == QBoxLayout::RightToLeft);
    linhaMinimaAntes_ = std::max(rotulo->minimumSizeHint().height(), emLinha ? linhaEspera_->minimumSize().height() : 0);
    visivelAntes_ = !rotulo->isHidden();
    if (linhaEspera_) {
      const int i = linhaEspera_->indexOf(rotulo);
      estiramentoAntes_ = linhaEspera_->stretch(i);
      // The label goes into the area that scrolls it, in its place.
      rolagem_ = new RolagemDaEspera(rotulo, rotulo->parentWidget());
      delete linhaEspera_->replaceWidget(rotulo, rolagem_);
      rolagem_->setWidget(rotulo);
      rotulo->setAutoFillBackground(fundoAntes_);  // on the row's background, as before
      rolagem_->show();
      linhaEspera_->setStretch(i, 1);
      cancelar_ = new QPushButton(QStringLiteral("Cancelar"), rolagem_->parentWidget());
      cancelar_->setObjectName(QStringLiteral("CancelarEspera"));
      cancelar_->setToolTip(QStringLiteral("Não esperar pelo outro programa: nada é feito nem gravado."));
      cancelar_->setAutoDefault(false);
      cancelar_->setFocusPolicy(Qt::NoFocus);  // a key typed before the wait never presses it
      connect(cancelar_, &QPushButton::clicked, this, [this] { desistiu_ = true; });
      linhaEspera_->insertWidget(i + 1, cancelar_, 0, Qt::AlignVCenter);
      cancelar_->show();
    }
  }
  // Its lines break within the row's width whatever the names it holds, so the window keeps its size.
  rotulo->setText(quebraPalavrasLongas(QStringLiteral("%1 (%2 s)").arg(motivo).arg(segundos)));
  if (rolagem_) rolagem_->textoMudou();
  ajustaAltura();
  // The user's input comes in too, and the filter lets only the ways out of the wait through.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (janela_) minimoNaEspera_ = minimoNaEspera_.expandedTo(janela_->minimumSize());
}

void TrabalhoLongo::ajustaAltura() {
  if (!rolagem_ || !rotuloEspera_) return;
  const int piso = std::max(cancelar_ ? cancelar_->sizeHint().height() : 0,
                            2 * rotuloEspera_->fontMetrics().lineSpacing() + rotuloEspera_->contentsMargins().top() +
                                rotuloEspera_->contentsMargins().bottom());
  // The sentence takes the label's row as it was at the content's minimum, and what the window has
  // beyond that minimum. Judged by the content as it was before the wait: while it waits, a layout
  // may count the sentence's lines in the window's minimum (a status bar's does).
  const int teto = janela_ && alturaMinimaAntes_ >= 0
                       ? linhaMinimaAntes_ + std::max(0, janela_->height() - alturaMinimaAntes_)
                       : QWIDGETSIZE_MAX;
  rolagem_->defineAlturas(piso, teto);
}

void TrabalhoLongo::terminaEspera() {
  if (cancelar_) {
    if (linhaEspera_) linhaEspera_->removeWidget(cancelar_);
    delete cancelar_.data();  // its click, if any, was handled when the wait was asked again
  }
  if (rotuloEspera_) {
    rotuloEspera_->clear();  // the wait is over: the count, if any, comes next
    rotuloEspera_->setWordWrap(quebraAntes_);
    rotuloEspera_->setSizePolicy(politicaAntes_);
    rotuloEspera_->setMinimumWidth(larguraAntes_);
    rotuloEspera_->setAutoFillBackground(fundoAntes_);
  }
  if (rolagem_) {
    // The label back in its place in the row, as it was.
    if (QWidget* r = rolagem_->takeWidget(); r && linhaEspera_) {
      delete linhaEspera_->replaceWidget(rolagem_, r);
      r->setVisible(visivelAntes_);
    }
    delete rolagem_.data();
  }
  if (rotuloEspera_ && linhaEspera_)
    if (const int i = linhaEspera_->indexOf(rotuloEspera_); i >= 0) linhaEspera_->setStretch(i, estiramentoAntes_);
  // A window that the wait's row made grow (it was at its minimum) gets its size back, once its
  // layouts have let their minimum go back too; one that the user resized meanwhile keeps it.
  if (janela_ && tamanhoAntes_.isValid() && !(janela_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    QSize alvo = janela_->size();
    if (minimoNaEspera_.width() > tamanhoAntes_.width() && alvo.width() <= minimoNaEspera_.width())
      alvo.setWidth(tamanhoAntes_.width());
    if (minimoNaEspera_.height() > tamanhoAntes_.height() && alvo.height() <= minimoNaEspera_.height())
      alvo.setHeight(tamanhoAntes_.height());
    if (alvo != janela_->size()) {
      // The layouts of the row, of what holds it and of the window, each in its turn.
      for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      if (janela_->layout()) janela_->layout()->activate();
      janela_->resize(alvo.expandedTo(janela_->minimumSize()));
    }
  }
  tamanhoAntes_ = QSize();
  rotuloEspera_ = nullptr;
  linhaEspera_ = nullptr;
  rolagem_ = nullptr;
  cancelar_ = nullptr;
}

bool TrabalhoLongo::eventFilter(QObject* o, QEvent* e) {
  // While the import only waits, the user may leave the wait: "Cancelar", Esc or the window's
  // closing. The window system's input reaches a window first (a QWindow), which passes it on to
  // the control under it: it is judged there.
  const bool esperando = !rotuloEspera_.isNull() && dialogosAbertos_ == 0;
  // The area of the sentence, its scroll bar or the sentence itself.
  const auto naRolagem = [this](QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    return rolagem_ && w && (w == rolagem_ || rolagem_->isAncestorOf(w));
  };
  switch (e->type()) {
    case QEvent::Close:
      if (o == janela_) {
        // Closed while it waits, the window goes at once and the import does not begin.
        if (esperando) {
          desistiu_ = true;
          break;
        }
        // The window manager's close button would end the window in the middle of the work.
        e->ignore();
        return true;
      }
      break;
    case QEvent::Resize:
      // The window's room for the sentence changed.
      if (esperando && o == janela_) ajustaAltura();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (esperando && (qobject_cast<QWindow*>(o) || (cancelar_ && o == cancelar_) || naRolagem(o))) break;
      if (dialogosAbertos_ == 0) return true;
      break;
    case QEvent::KeyPress:
      if (esperando && qobject_cast<QWindow*>(o)) break;
      if (esperando && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        desistiu_ = true;
        return true;
      }
      if (dialogosAbertos_ == 0) return true;
      break;
    case QEvent::Wheel:
      // The sentence scrolls, where the window is too low for it.
      if (esperando && (qobject_cast<QWindow*>(o) || naRolagem(o))) break;
      if (dialogosAbertos_ == 0) return true;
      break;
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
      // Input meant for the windows while the work runs (a message box of the work excepted). The
      // releases go through: without their press they act on nothing.
      if (dialogosAbertos_ == 0) return true;
      break;
    case QEvent::Show:
    case QEvent::Hide: {
      auto* d = qobject_cast<QDialog*>(o);
      if (!d || d == janela_ || !d->isModal() || e->spontaneous()) break;
      if (e->type() == QEvent::Show) {
        QApplication::restoreOverrideCursor();
        ++dialogosAbertos_;
      } else if (dialogosAbertos_ > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        --dialogosAbertos_;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(o, e);
}
