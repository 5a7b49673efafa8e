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
class QTabWidget;
class QTableView;
class QTableWidget;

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

  // Notes with participants, their tax lines and goods (TabSheet5), the tax lines of one import
  // (TabSheet6_4) and its inventory, block H (TabSheet6_3).
  void ExibeItensComNotas(const QString& ordem);
  void ExibeNotasComParticipantes(const QString& ordem);
  void ExibeTributosNota(const QString& ordem);
  void ExibeMercadoriasNota(const QString& ordem);
  void ExibeItensComNotasImportacao(const QString& ordem);
  void ExibeInventario(const QString& ordem);
  void ExibeRegH001(const QString& ordem);
  void ExibeRegH005(const QString& ordem);
  void ExibeRegH010(const QString& ordem);
  void ExibeRegH020(const QString& ordem);
  void ExibeRegH030(const QString& ordem);
  void ExibeConsInvent(const QString& ordem);
  QWidget *TabSheet5, *TabSheet5_1, *TabSheet5_2, *TabSheet5_3, *TabSheet6_3, *TabSheet6_4;
  QStackedWidget* PageControlTab5;
  QTabWidget *PageControlTab5_3, *PageControlTab6_3, *PageControlTab6_4;
  QPushButton *Button13, *Button14, *Button15, *Button16, *Button18, *Button20, *Button21, *Button39;
  QPushButton *BitBtn8, *BitBtn9, *BitBtn10, *BitBtn12, *BitBtn14;
  QLabel *Label14, *Label15, *Label16, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26, *Label27,
      *Label28, *Label33, *Label34, *Label35, *Label36, *Label37, *Label38, *Label39, *Label40, *Label41, *Label51;
  QLabel *LabelImportacaoInventario, *LabelTotalInventario;
  QTableView *DBGrid6, *DBGrid7, *DBGrid8, *DBGrid9, *DBGrid11, *DBGrid12, *DBGrid13, *DBGrid14, *DBGrid15,
      *DBGrid18, *DBGrid35;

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
  void Button13Click();  // "ITENS COM NOTAS"
  void Button14Click();  // "NOTAS E PARTICIPANTES" (also Button21)
  void DBGrid7DblClick();
  void DBGrid7TitleClick(int coluna);
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void Button15Click();  // "Exporta Planilha" of the notes
  void Button16Click();  // "Exporta Planilha" of the tax lines
  void Button20Click();  // "ITENS COM NOTAS" of one import
  void BitBtn14Click();
  void Button18Click();  // "INVENTÁRIOS (grupo H)"
  void BitBtn12Click();
  void Button39Click();  // "Exporta Planilha" of the inventory list


 public:
  // ---- ICMS apuração and totals reports (tfrspedefdicmsipi_apuracao.cpp) ----
  void ExibeRegE001(const QString& ordem);
  void ExibeRegE100(const QString& ordem);
  void ExibeRegE110(const QString& ordem);
  void ExibeRegE111(const QString& ordem);
  void ExibeRegE112(const QString& ordem);
  void ExibeRegE113(const QString& ordem);
  void ExibeRegE115(const QString& ordem);
  void ExibeRegE116(const QString& ordem);
  void ExibeApuraIcmsGrupImp(const QList<int>& importacoes, const QString& ordem);
  void ExibeTotaisNotas(const QString& ordem);
  void ExibeDetalhesNotas(const QString& ordem);
  void ExibeTotaisMensais(const QString& ordem);
  void ExibeTotaisMensais_2(const QString& ordem);
  void ExibeTotaisPorCfop(const QString& ordem);

  // Apuração of one import (a tab per register and the summary).
  QPushButton *Button23, *BitBtn16;
  QWidget* TabSheet6_6;
  QLabel* Label59;
  QTabWidget* PageControlTab6_6;
  QTableView *DBGrid20, *DBGrid21, *DBGrid22, *DBGrid23, *DBGrid24, *DBGrid25, *DBGrid26, *DBGrid27;
  QTableWidget* StringGrid1;
  // Apuração of a group of imports.
  QPushButton *Button26, *Button25, *BitBtn17, *BitBtn18, *Button27;
  QWidget *TabSheet7, *TabSheet7_1, *TabSheet7_2;
  QTabWidget* PageControlTab7;
  QLabel* Label61;
  QTableView *DBGrid17, *DBGrid16;
  // Monthly totals of the notes of model 55, and one month's notes.
  QPushButton *Button30, *Button31, *Button32, *BitBtn20, *BitBtn21, *Button33;
  QWidget *TabSheet9, *TabSheet9_1, *TabSheet9_2;
  QStackedWidget* PageControlTab9;
  QLabel *Label64, *Label65, *Label66;
  QList<QLabel*> RotulosTotaisMeses;  // Label68 to Label83
  QList<QLabel*> RotulosTotaisNotas;  // Label84 to Label99
  QTableView *DBGrid29, *DBGrid30;
  // Monthly totals of entries and exits.
  QPushButton *Button34, *Button36, *BitBtn22, *BitBtn23, *Button37, *Button38;
  QWidget *TabSheet10, *TabSheet10_1, *TabSheet10_2;
  QTabWidget* PageControlTab10;
  QTableWidget* StringGrid4;
  QTableView *DBGrid31, *DBGrid32;
  // Totals by CFOP.
  QPushButton *Button35, *BitBtn24;
  QWidget *TabSheet11, *TabSheet11_1, *TabSheet11_2;
  QTabWidget* PageControlTab11;
  QLabel *Label101, *Label102;
  QTableWidget *StringGrid2, *StringGrid3;
  QTableView *DBGrid33, *DBGrid34;

 public slots:
  void Button23Click();  // "APURAÇÃO DO ICMS"
  void BitBtn16Click();
  void Button26Click();  // "APURAÇÃO DO ICMS POR BLOCO DE IMPORTAÇÕES"
  void Button25Click();  // "Avançar -->"
  void BitBtn17Click();
  void BitBtn18Click();
  void Button27Click();  // "Exporta Planilha"
  void Button30Click();  // "TOTAIS MENSAIS POR NOTAS DE ENTRADAS"
  void Button31Click();
  void Button32Click();
  void DBGrid29DblClick();
  void BitBtn20Click();
  void BitBtn21Click();
  void Button33Click();  // "EXPORTA PLANILHA"
  void Button34Click();  // "TOTAIS MENSAIS"
  void Button36Click();  // "TOTAIS MENSAIS 2"
  void BitBtn22Click();
  void BitBtn23Click();
  void Button37Click();  // "Exporta Grade Abaixo"
  void Button38Click();  // "Exporta Totais"
  void Button35Click();  // "TOTAIS POR CFOP"
  void BitBtn24Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void MontaPaginasApuracao();
  // The way back of the apuração and totals page in view (null on other pages).
  QPushButton* VoltaDasPaginasApuracao();
  void PreencheSaldoIcms();
  void mostra(QWidget* pagina, QStackedWidget* interno = nullptr, QWidget* paginaInterna = nullptr);
  // The pages of the notes and of the inventory, with their buttons on the menus.
  void criaPaginasNotasInventario();
  // The way back of a notes or inventory page in view, or null.
  QPushButton* voltaNotasInventario();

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
