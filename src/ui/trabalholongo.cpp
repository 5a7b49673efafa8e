#include "ui/trabalholongo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QWidget>

TrabalhoLongo::TrabalhoLongo(QWidget* janela) : janela_(janela ? janela->window() : nullptr) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qApp->installEventFilter(this);
  Anda();  // the question box that started the work leaves the screen at once
}

TrabalhoLongo::~TrabalhoLongo() {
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
  const QString texto = QString::number(contagem);
  rotulo->setText(texto);
  // The label grows with the count (and keeps its width while the work runs), even before its
  // layout has had a turn.
  const int largura = rotulo->fontMetrics().horizontalAdvance(texto) + 2 * rotulo->margin() + 4;
  if (rotulo->minimumWidth() < largura) rotulo->setMinimumWidth(largura);
  Anda();
}

void TrabalhoLongo::MostraEspera(QLabel* rotulo, const QString& motivo, qint64 segundos) {
  // A sentence, not a count: it wraps within the page's width instead of widening the window.
  rotulo->setWordWrap(true);
  rotulo->setText(QStringLiteral("%1 (%2 s)").arg(motivo).arg(segundos));
  Anda();
}

bool TrabalhoLongo::eventFilter(QObject* o, QEvent* e) {
  switch (e->type()) {
    case QEvent::Close:
      // The window manager's close button would end the window in the middle of the work.
      if (o == janela_) {
        e->ignore();
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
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
