#pragma once
// The EFD ICMS/IPI window: menu, import of a file, the imports and the choice of the one the
// consultations use, and the deletion of an import.

#include <QString>

#include "ui/janelamodulo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class TFrSpedEfdIcmsIpi : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedEfdIcmsIpi(QWidget* parent = nullptr);
  ~TFrSpedEfdIcmsIpi() override;

  // The imports list on the choice page (the order is always the list's own).
  void ExibeImportacoes(const QString& ordem);
  // The imports list on the deletion page.
  void ExibeImportacoesExclusao();
  // The code of the import chosen on the choice page (empty when none is).
  QString CodImportaSelecionada();

  // What the last import left: its code, the lines read, the keys of its last note and periods.
  QString CodImporta;
  QString CodNota;
  qint64 cc_linha = 0;
  int CodE100 = 0;
  int CodE200 = 0;

  // Pages.
  QWidget *TabSheet1, *TabSheet3, *TabSheet6, *TabSheet8;
  QStackedWidget *PageControlTab3, *PageControlTab6, *PageControlTab8;
  QWidget *TabSheet3_1, *TabSheet6_1, *TabSheet6_2, *TabSheet8_1;
  // Menu page.
  QPushButton *Button1, *Button28, *Button17, *Button19, *BitBtnMenuRetornar;
  // Import page.
  QGroupBox* GroupBox1;
  QLineEdit* Edit1;
  QLabel* Label13;
  QPushButton *Button9, *Button10, *BitBtn6;
  // Choice of an import, and the chosen one.
  QLabel *Label42, *Label43, *Label44, *Label45, *Label46, *Label47, *Label48, *Label49;
  QPushButton *BitBtn11, *BitBtnOutraImportacao;
  QTableView* DBGrid10;
  // Deletion of an import.
  QLabel* Label62;
  QPushButton *BitBtn19, *Button29;
  QProgressBar* ProgressBar1;
  QTableView* DBGrid28;

 public slots:
  void Button1Click();   // "Importa EFD - ICMS/IPI"
  void Button9Click();   // "Definir"
  void Button10Click();  // "Importar"
  void BitBtn6Click();
  void Button17Click();  // " CONSULTAS POR IMPORTAÇÃO "
  void Button19Click();  // "DADOS DAS IMPORTAÇÕES (diretorio/arquivo)"
  void DBGrid10DblClick();
  void BitBtn11Click();
  void BitBtnOutraImportacaoClick();
  void Button28Click();  // "EXCLUI Importação EFD - ICMS/IPI"
  void BitBtn19Click();
  void Button29Click();  // "EXCLUI IMPORTAÇÃO"

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void mostra(QWidget* pagina, QStackedWidget* interno = nullptr, QWidget* paginaInterna = nullptr);
};

extern TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi;
