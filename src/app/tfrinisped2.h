#pragma once
// The main window: opens the database, keeps the reminders memo, and opens the module windows.

#include <QMainWindow>
#include <functional>

class QApplication;

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TFrIniSped2 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrIniSped2(QWidget* parent = nullptr);

  QString ArquivoLembretes() const;
  void LimpaStatus();
  void MostraConexao();
  void SalvaLembretes();

  bool LembretesAlterados = false;
  QStackedWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;
  QLabel *Label1, *Label2, *Label3;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9, *Button10;
  QPushButton* BitBtn1;
  QPlainTextEdit* Memo1;
  QLabel *StatusBar1Painel0, *StatusBar1Painel1;

 public slots:
  void FormShow();
  void TabSheet1Enter();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void BitBtn1Click();
  void Memo1Change();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;  // FormClose
  void keyPressEvent(QKeyEvent* e) override;  // FormKeyPress
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The older start window: created at start and never shown.
class TFrIniMovra : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrIniMovra(QWidget* parent = nullptr);
  QStackedWidget* PageControl1;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void BitBtn1Click();
};

extern TFrIniSped2* FrIniSped2;
extern TFrIniMovra* FrIniMovra;

// Creates the fifteen objects of the program in their order (main window first).
void CriaJanelas();
// Destroys them in reverse order.
void DestroiJanelas();
// Ends the program when it receives SIGTERM, SIGINT or SIGHUP (see core/sinais.h), as closing the main
// window does: the main window closes and every event loop ends.
void VigiaSinais();
// The program's life once its signals are taken (InstalaSinais) and its application made, as main
// runs it: the windows' dialog seam, the windows, the watch of the signals, the main window shown
// maximized, the event loop; at its end the signal said if nothing named it, the windows and the
// engine closed. aoMostrar, when given, runs once the main window is shown (a program of the tests
// drives the windows from there). Returns the exit code: 128 + the signal when one came.
int RodaPrograma(QApplication& app, const std::function<void()>& aoMostrar = {});
