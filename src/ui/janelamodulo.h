#pragma once
// What every module window shares: a modal window whose pages (PageControl1) change only by its
// buttons, a way back ("&Retornar", and Esc), and Execute, which shows the first page. A module
// window opens maximized, with its module's title over its pages and a caption naming it; its
// layouts give the room of a panel that opens from the grids, never from the screen. A page
// wider or taller than the window (a small screen, 120 dpi) scrolls inside it, and the window
// fits its screen (ui/tela.h).

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QStackedWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The title over a module window's pages: its text drawn in one colour over a copy in another,
// moved by a few pixels, as its shadow.
struct CabecalhoModulo {
  QString texto;
  QColor cor;
  QColor sombra;
  QPoint deslocamentoSombra;
};

class JanelaModulo : public QDialog {
  Q_OBJECT
 public:
  // A window that keeps its own caption (titulo; empty: the program's version caption).
  JanelaModulo(const QString& nomeObjeto, const QString& titulo, QWidget* parent = nullptr);
  // A module window: the title over its pages, and as caption the module's name followed by the
  // program's version caption.
  JanelaModulo(const QString& nomeObjeto, const CabecalhoModulo& cabecalho, QWidget* parent = nullptr);
  // Caption, first page, shown modally (maximized, for the windows that open so); returns when
  // the user closes it.
  virtual int Execute();
  // The caption that Execute gives the window.
  QString Legenda() const;
  // The window's name in messages about it (the module's title, or the window's own).
  QString NomeParaMensagens() const;

  QStackedWidget* PageControl1;
  QPushButton* BotaoRetornar;
  QLabel* Cabecalho = nullptr;  // the module's title (null in a window without one)

 protected:
  // Adds a page (a widget named nome) to PageControl1 and returns its layout.
  QVBoxLayout* adicionaPagina(const QString& nome);
  void keyPressEvent(QKeyEvent* e) override;
  // However the window is left (its way back, Esc, its title bar), its grids give their queries
  // back to the pool first: a window that is not in view holds none.
  void done(int resultado) override;
  QString titulo_;
  QString nomeParaMensagens_;  // empty: the title
  bool abreMaximizada_ = true;  // false for the small windows (messages, a declarant's data)
};
