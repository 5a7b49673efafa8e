#pragma once
// The ECD window: menu, import, imported files and their registers, and the ECD layout catalogue.

#include <QStringList>

#include "ui/editorcatalogo.h"
#include "ui/janelamodulo.h"
#include "ui/navegadortabelas.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class ImportadorEcd;

class TFrSpedECD : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedECD(QWidget* parent = nullptr);
  ~TFrSpedECD() override;

  void AbreArquivosImportados(const QString& ordem);
  void AbreLayOutsEcd(const QString& ordem);

  // Shared members.
  QStringList cmd, st1, st2, st3;
  qint64 cc_linha = 0;
  int cc_cta_analitica = 0;
  QString CodImporta;

  // Pages.
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
  QStackedWidget *PageControlTab2, *PageControlTab4, *PageControlTab5;
  QWidget *TabSheet5_1, *TabSheet5_2, *TabSheet5_3, *TabSheet5_4;
  // Menu page.
  QPushButton *Button25, *ButtonLayouts, *ButtonTabelas, *BitBtnMenuRetornar, *ButtonDma;
  // Import page.
  QLineEdit* Edit32;
  QPushButton *Button26, *Button27, *Button28, *BitBtn16;
  QLabel* Label69;
  // Imported files, layout list, register grid.
  QTableView *DBGrid6, *DBGrid27, *DBGrid28;
  QPushButton *BitBtn17, *BitBtn22, *BitBtn20, *Button32, *BitBtn21;
  QLabel *Label74, *Label75, *Label76, *Label77;

 public slots:
  void Button25Click();  // "Importa ECD"
  void Button26Click();  // "Definir"
  void Button27Click();  // "Importar"
  void Button28Click();  // "Ver arquivos importados"
  void DBGrid6DblClick();
  void DBGrid27DblClick();
  void BitBtn16Click();
  void BitBtn17Click();
  void BitBtn20Click();
  void BitBtn21Click();
  void BitBtn22Click();  // "Exclui a importação"
  void Button32Click();  // "Monta SQL"
  void ButtonDmaClick();  // "Vai para DMA-BAHIA"

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The layout catalogue pages (TabSheet2, TabSheet3, TabSheet4).
  void MontaPaginasCatalogo();
  void mostra(QWidget* pagina, QStackedWidget* interno = nullptr, QWidget* paginaInterna = nullptr);

  // ---- Layout catalogue, table text and table browser (tfrspedecd_catalogo.cpp) ----
 public:
  void AbreLayoutVersoes(const QString& ordem);
  void AbreLayoutBlocos(const QString& ordem);
  void AbreLayoutTabs(const QString& ordem);
  void AbreLayoutCampos(const QString& ordem);
  void EditaDados_OpVersoes();
  void EditaDados_OpBlocos();
  void EditaDados_OpTabelas();
  void EditaDados_OpCampos();
  void AbreTabelaEcd(const QString& ordem);

  // Catalogue pages (TabSheet2_1 versions, 2_2 blocks, 2_3 registers, 2_4 fields).
  QWidget *TabSheet2_1, *TabSheet2_2, *TabSheet2_3, *TabSheet2_4;
  QLabel *Label81, *Label20, *Label21, *Label22, *Label31;
  QTableView *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn10;
  QPushButton *Button2, *Button7, *Button12, *Button17, *Button24;
  QPushButton *Button3, *Button4, *Button5, *Button6, *Button8, *Button9, *Button10, *Button11;
  QPushButton *Button13, *Button14, *Button15, *Button16, *Button18, *Button19, *Button20, *Button21;
  // Edit panels, their operation labels and confirm / cancel buttons.
  QGroupBox *GroupBox1, *GroupBox2, *GroupBox6, *GroupBox9;
  QLabel *Label3, *Label4, *Label30x, *Label39x;
  QPushButton *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9, *BitBtn11, *BitBtn12;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
  QLineEdit *Edit12, *Edit13, *EditTextoReg, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18;
  QLineEdit *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28, *Edit29,
      *Edit30, *Edit31;
  // Header panels of the chosen version, block and register.
  QGroupBox *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox7, *GroupBox8, *GroupBox10;
  QLabel *Label16, *Label17, *Label18, *Label19, *Label23, *Label24, *Label25, *Label26, *Label27, *Label28,
      *Label29, *Label30;
  QLabel *Label32, *Label33, *Label34, *Label35, *Label36, *Label37, *Label38, *Label39, *Label40, *Label41,
      *Label42, *Label43, *Label44;
  // Table text page (TabSheet3) and table browser (TabSheet4).
  QPushButton *BitBtn14, *Button23, *BitBtn15;
  QPlainTextEdit* Memo1;
  QLabel* Label78;
  QWidget* TabSheet4_1;
  QListWidget* ListBox1;
  QTableView* DBGrid5;
  NavegadorTabelas Navegador;
  // The edit panels of the four levels, each with its pending operation and the key of the row
  // it was filled from (change and delete act on that key).
  PainelCatalogo Paineis[4];

 public slots:
  void Button1Click();  // "VER LAYOUTS DA VERSÃO"
  void DBGrid1DblClick();
  void DBGrid2DblClick();
  void DBGrid3DblClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn10Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button13Click();
  void Button14Click();
  void Button15Click();
  void Button16Click();
  void Button18Click();
  void Button19Click();
  void Button20Click();
  void Button21Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn11Click();
  void BitBtn12Click();
  void Button2Click();   // "Importa TXT" of the versions page: blocks of the chosen version
  void Button12Click();  // "Importa TXT" of the registers page
  void Button17Click();  // "Importa TXT" of the fields page
  void Button24Click();  // "Gera Comando SQL"
  void BitBtn14Click();
  void Button22Click();  // "VER TABELAS ECD"
  void ListBox1DblClick();
  void DBGrid5TitleClick(int coluna);
  void BitBtn15Click();

 private:
  void MontaPaginaNivel(int nivel);
  void OperacaoNivel(int nivel, int operacao);
  void EditaDadosNivel(int nivel);
  void ConfirmaNivel(int nivel);
  void FechaPainelNivel(int nivel);
  void AbreNivel(int nivel, const QString& ordem);
};

extern TFrSpedECD* FrSpedECD;
