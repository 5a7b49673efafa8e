#include "ui/navegacaograde.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace {

class Navegacao : public QObject {
 public:
  explicit Navegacao(QTableView* grade) : QObject(grade), grade_(grade) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != grade_) return false;
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      QAbstractItemModel* m = grade_->model();
      if (k->key() == Qt::Key_End && (k->modifiers() & Qt::ControlModifier) && m && m->canFetchMore({})) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Until every row is in, or a fetch brings none (a failure, already shown).
        for (int antes = -1; m->canFetchMore({}) && m->rowCount() > antes;) {
          antes = m->rowCount();
          m->fetchMore({});
        }
        QApplication::restoreOverrideCursor();
      }
    } else if (e->type() == QEvent::Resize) {
      // After the view has laid itself out at the new size.
      QMetaObject::invokeMethod(
          grade_, [g = grade_] { if (g->currentIndex().isValid()) g->scrollTo(g->currentIndex()); },
          Qt::QueuedConnection);
    }
    return false;  // the view handles the event as usual
  }

 private:
  QTableView* grade_;
};

}  // namespace

void MarcaPrimeiraLinha(QTableView* grade) {
  if (grade->model() && grade->model()->rowCount() > 0) grade->setCurrentIndex(grade->model()->index(0, 0));
}

void NavegacaoGrade(QTableView* grade) { grade->installEventFilter(new Navegacao(grade)); }
