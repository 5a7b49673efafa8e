#pragma once
// The database-maintenance window: empties or drops the tables of the EFD ICMS/IPI, EFD
// Contribuições and DMA modules, and lists the database's tables.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

class TFrAjustaDbSped : public QDialog {
  Q_OBJECT
 public:
  explicit TFrAjustaDbSped(QWidget* parent = nullptr);
  int Execute();
  void ApagaDadosTabela(const QString& tabela);

  // The tables of each operation, in order.
  static QStringList TabelasEfdIcms();
  static QStringList TabelasEfdContrib();
  static QStringList TabelasDmaApagar();
  static QStringList TabelasDmaExcluir();

  QStackedWidget* PageControl1;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;
  QCheckBox* CheckBox1;
  QListWidget* ListBox1;
  QProgressBar* ProgressBar1;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Tables of a module outside its list that carry its import code: emptied with the list, so
  // that no row stays tied to an import number that will be handed out again.
  // Empties the tables in order, the progress bar and the window following.
  void apagaComProgresso(const QStringList& tabelas);
  QStringList tabelasComCodigoImportacao(const QStringList& prefixos, const QString& colunaImport,
                                         const QStringList& lista);
};

extern TFrAjustaDbSped* FrAjustaDbSped;
