#include "ui/tela.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame the desktop draws around a top-level window; none before the window is first shown.
QMargins moldura(const QWidget* janela) {
  const QWindow* w = janela->windowHandle();
  return w && janela->isVisible() ? w->frameMargins() : QMargins();
}

// The frame of a window not yet shown: the largest that the program's windows on the screen
// have (the main window is shown first, so the desktop's frame is known), or, before any, a
// generous one (a title bar and borders of most desktops).
QMargins molduraPrevista(const QWidget* janela) {
  if (const QMargins m = moldura(janela); !m.isNull()) return m;
  QMargins maior;
  bool alguma = false;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == janela || !w->isVisible()) continue;
    const QMargins m = moldura(w);
    maior = QMargins(std::max(maior.left(), m.left()), std::max(maior.top(), m.top()), std::max(maior.right(), m.right()),
                     std::max(maior.bottom(), m.bottom()));
    alguma = true;
  }
  return alguma ? maior : QMargins(8, 40, 8, 8);
}

// Cuts the window down to the free area less its frame (when corta), and moves its frame inside
// the area (when move).
void ajusta(QWidget* janela, bool corta, bool move) {
  if (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const QRect area = AreaDaTela(janela);
  const QMargins m = molduraPrevista(janela);
  const QSize cabe(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
  const QSize tamanho = corta ? janela->size().boundedTo(cabe).expandedTo(janela->minimumSize()) : janela->size();
  if (tamanho != janela->size()) janela->resize(tamanho);
  if (!move) return;
  // A top-level window's position is its frame's.
  const QSize comMoldura(tamanho.width() + m.left() + m.right(), tamanho.height() + m.top() + m.bottom());
  const QPoint p = janela->pos();
  const QPoint dentro(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - comMoldura.width())),
                      std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - comMoldura.height())));
  if (dentro != p) janela->move(dentro);
}

class AjusteATela : public QObject {
 public:
  explicit AjusteATela(QWidget* janela) : QObject(janela), janela_(janela) { janela->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != janela_) return false;
    if (e->type() == QEvent::Show) {
      // Its size only: a dialog takes its place (centred over its parent) after this, as it shows.
      ajusta(janela_, true, false);
      depois(janela_->size());
    } else if (e->type() == QEvent::WindowStateChange) {
      depois(QSize());
    }
    return false;
  }

 private:
  // Once placed and framed by the desktop, again with its actual frame (a box that fixes its own
  // size as it shows is only moved); a size that the program gave the window since it showed
  // (tamanho: the size it showed with; invalid, any) is kept, the window only moved.
  void depois(QSize tamanho) {
    QPointer<QWidget> j(janela_);
    QTimer::singleShot(0, this, [j, tamanho] {
      if (j && j->isVisible()) ajusta(j, !tamanho.isValid() || j->size() == tamanho, true);
    });
  }
  QWidget* janela_;
};

}  // namespace

QRect AreaDaTela(const QWidget* janela) {
  const QScreen* tela = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  return tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
}

int LarguraUtilDaTela(const QWidget* janela) {
  const QMargins m = molduraPrevista(janela->window());
  return AreaDaTela(janela).width() - m.left() - m.right();
}

void CabeNaTela(QWidget* janela) {
  new AjusteATela(janela);
  ajusta(janela, true, false);
}

QScrollArea* ConteudoRolavel(QWidget* conteudo) {
  auto* area = new QScrollArea(conteudo->parentWidget());
  area->setObjectName(conteudo->objectName() + QStringLiteral("_Rolagem"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  const bool oculto = conteudo->isHidden();
  area->setWidget(conteudo);
  conteudo->setVisible(!oculto);
  return area;
}
