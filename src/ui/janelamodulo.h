#pragma once
// What every module window shares: a modal window whose pages (PageControl1) change only by its
// buttons, a way back ("&Retornar", and Esc), and Execute, which shows the first page.

#include <QDialog>
#include <QStackedWidget>

class QPushButton;
class QVBoxLayout;

class JanelaModulo : public QDialog {
  Q_OBJECT
 public:
  // titulo: the caption shown when the window keeps its own (empty: the program's version caption).
  JanelaModulo(const QString& nomeObjeto, const QString& titulo, QWidget* parent = nullptr);
  // Caption, first page, shown modally; returns when the user closes it.
  virtual int Execute();

  QStackedWidget* PageControl1;
  QPushButton* BotaoRetornar;

 protected:
  // Adds a page (a widget named nome) to PageControl1 and returns its layout.
  QVBoxLayout* adicionaPagina(const QString& nome);
  void keyPressEvent(QKeyEvent* e) override;
  QString titulo_;
};
