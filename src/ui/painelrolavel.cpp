#include "ui/painelrolavel.h"

#include <QEvent>
#include <QScrollArea>

namespace {

class AreaDoPainel : public QScrollArea {
 public:
  explicit AreaDoPainel(QWidget* painel) : QScrollArea(painel->parentWidget()) {
    setObjectName(painel->objectName() + QStringLiteral("_Area"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const bool oculto = painel->isHidden();
    setWidget(painel);  // shows the panel
    painel->setVisible(!oculto);
    setVisible(!oculto);
    painel->installEventFilter(this);
  }

  // The panel's whole size when there is room (the scroll area's own hint stops at 24 lines).
  QSize sizeHint() const override { return widget()->sizeHint(); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == widget()) {
      if (e->type() == QEvent::ShowToParent) show();
      else if (e->type() == QEvent::HideToParent) hide();
    }
    return QScrollArea::eventFilter(o, e);
  }
};

}  // namespace

QWidget* PainelRolavel(QWidget* painel) { return new AreaDoPainel(painel); }
