#pragma once
// The EFD ICMS/IPI window: menu, import of a file, the imports and the choice of the one the
// consultations use, and the deletion of an import.

#include <QString>

#include "ui/janelamodulo.h"
#include "ui/navegadortabelas.h"

class QGroupBox;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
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

  // ---- Layout catalogue, field loader and table browsers (tfrspedefdicmsipi_catalogo.cpp) ----
 public:
  // The menu buttons of these pages, on the menu's column and its group "CONSULTAS 2".
  void MontaBotoesCatalogo(QBoxLayout* colunaMenu, QBoxLayout* consultas2);
  // The catalogue pages (TabSheet2), the table browsers (TabSheet4, TabSheet6_5) and the button
  // of the second on the consultation menu of one import.
  void MontaPaginasCatalogo();
  void ExibeVersoesLayout(const QString& ordem);
  void ExibeBlocosVersao(const QString& ordem);
  void ExibeTabelasBloco(const QString& ordem);
  void ExibeTabelaSelecionada(const QString& ordem);
  // The way back of the catalogue and browser page in view (Esc presses it); null elsewhere.
  QPushButton* VoltaDoCatalogo() const;

  QPushButton *Button2, *Button11, *Button12, *Button22;
  QWidget *TabSheet2, *TabSheet4, *TabSheet2_1, *TabSheet2_2, *TabSheet2_3, *TabSheet2_5, *TabSheet6_5;
  QStackedWidget* PageControlTab2;
  QLabel *Label3, *Label4, *Label5, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12;
  QLabel *Label56, *Label57, *Label58;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn5, *BitBtn7, *BitBtn13, *Button3, *Button4, *Button5, *Button6,
      *Button8;
  QTableView *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid5, *DBGrid19;
  QPlainTextEdit* Memo1;
  QLineEdit* Edit2;
  QListWidget *ListBox1, *ListBox2;
  NavegadorTabelas TodasAsTabelas, TabelasDaImportacao;

 public slots:
  void Button2Click();   // "Layout SPED ICMS/IPI"
  void DBGrid1DblClick();
  void DBGrid2DblClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void Button8Click();   // "Importa Registros"
  void BitBtn5Click();
  void Button11Click();  // "Importa campos csv"
  void Button12Click();  // "CONSULTA TODAS AS TABELAS EFD-ICMS/IPI"
  void ListBox1DblClick();
  void DBGrid5TitleClick(int coluna);
  void BitBtn7Click();
  void Button22Click();  // "TODAS AS TABELAS DA IMPORTAÇÃO"
  void ListBox2DblClick();
  void DBGrid19TitleClick(int coluna);
  void BitBtn13Click();
};

extern TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi;
