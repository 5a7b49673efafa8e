#include "ui/trabalholongo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <QWindow>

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
    // A sentence, not a count: the width a count left (a few digits) would wrap it a word or two a
    // line, cut at the top and bottom of a low window. It wraps within the width of its row, all
    // of which it takes, and the layouts give it the lines it needs.
    larguraAntes_ = rotulo->minimumWidth();
    quebraAntes_ = rotulo->wordWrap();
    politicaAntes_ = rotulo->sizePolicy();
    rotulo->setMinimumWidth(0);
    rotulo->setWordWrap(true);
    // A label that ignores its width (a status bar's, so that a long path never widens the window)
    // would be laid out, for the window's size, at no width at all: a word a line, the window
    // taller than the screen. While it holds the sentence it asks for the width its lines need,
    // and takes less where the row has less.
    if (politicaAntes_.horizontalPolicy() == QSizePolicy::Ignored) {
      QSizePolicy p = politicaAntes_;
      p.setHorizontalPolicy(QSizePolicy::Preferred);
      rotulo->setSizePolicy(p);
    }
    linhaEspera_ = linhaDe(rotulo);
    if (linhaEspera_) {
      const int i = linhaEspera_->indexOf(rotulo);
      estiramentoAntes_ = linhaEspera_->stretch(i);
      linhaEspera_->setStretch(i, 1);
      cancelar_ = new QPushButton(QStringLiteral("Cancelar"), rotulo->parentWidget());
      cancelar_->setObjectName(QStringLiteral("CancelarEspera"));
      cancelar_->setToolTip(QStringLiteral("Não esperar: a importação não começa, e nada do arquivo é gravado."));
      cancelar_->setAutoDefault(false);
      cancelar_->setFocusPolicy(Qt::NoFocus);  // a key typed before the wait never presses it
      connect(cancelar_, &QPushButton::clicked, this, [this] { desistiu_ = true; });
      linhaEspera_->insertWidget(i + 1, cancelar_, 0, Qt::AlignVCenter);
      cancelar_->show();
    }
  }
  // Its lines break within the row's width whatever the names it holds, so the window keeps its size.
  rotulo->setText(quebraPalavrasLongas(QStringLiteral("%1 (%2 s)").arg(motivo).arg(segundos)));
  // The user's input comes in too, and the filter lets only the ways out of the wait through.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TrabalhoLongo::terminaEspera() {
  if (cancelar_) {
    if (linhaEspera_) linhaEspera_->removeWidget(cancelar_);
    delete cancelar_.data();  // its click, if any, was handled when the wait was asked again
  }
  if (rotuloEspera_) {
    if (linhaEspera_)
      if (const int i = linhaEspera_->indexOf(rotuloEspera_); i >= 0) linhaEspera_->setStretch(i, estiramentoAntes_);
    rotuloEspera_->setWordWrap(quebraAntes_);
    rotuloEspera_->setSizePolicy(politicaAntes_);
    rotuloEspera_->setMinimumWidth(larguraAntes_);
    rotuloEspera_->clear();  // the wait is over: the count, if any, comes next
  }
  rotuloEspera_ = nullptr;
  linhaEspera_ = nullptr;
  cancelar_ = nullptr;
}

bool TrabalhoLongo::eventFilter(QObject* o, QEvent* e) {
  // While the import only waits, the user may leave the wait: "Cancelar", Esc or the window's
  // closing. The window system's input reaches a window first (a QWindow), which passes it on to
  // the control under it: it is judged there.
  const bool esperando = !rotuloEspera_.isNull() && dialogosAbertos_ == 0;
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
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (esperando && (qobject_cast<QWindow*>(o) || (cancelar_ && o == cancelar_))) break;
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
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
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
