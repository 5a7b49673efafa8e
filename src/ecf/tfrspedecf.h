#pragma once
// The ECF window: the module's menu, the import of an ECF file, the imported files with their
// registers and rows, the exports and the deletion of an import, the layout catalogue with its
// editor, table text and field loader, and the table browser (tfrspedecf_catalogo.cpp); the
// consultations (tfrspedecf_consultas.cpp) and the developer's source-text generators
// (tfrspedecf_textos.cpp).

#include <QStringList>

#include "ui/editorcatalogo.h"
#include "ui/janelamodulo.h"
#include "ui/navegadortabelas.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QPushButton;
class QTableView;

class TFrSpedEcf : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedEcf(QWidget* parent = nullptr);
  ~TFrSpedEcf() override;

  void AbreArquivosImportados(const QString& ordem);
  void AbreLayOutsEcf(const QString& ordem);
  void ExibeTabelaImportada(const QString& ordem);

  // The state of the last import, and the import being shown.
  QStringList cmd, st1, st2;
  QString CodImporta;
  QString CodVerArquivo;
  QString CodPeriodoC150, CodPeriodoE030, CodPeriodoK030, CodPeriodoL030, CodPeriodoM030, CodPeriodoN030;
  qint64 cc_linha = 0;
  int IxCtaAnaliticaJ050 = 0;
  int IxCtaAnaliticaC050 = 0;

  // Pages.
  QWidget *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7;
  QStackedWidget* PageControlTab5;
  QWidget *TabSheet5_1, *TabSheet5_2, *TabSheet5_3, *TabSheet5_4;
  // Menu page.
  QPushButton *Button1, *Button27, *Button33, *BitBtn16, *Button46, *Button45;
  // Import page.
  QLineEdit* Edit32;
  QLabel* Label58;
  QPushButton *Button30, *Button31, *Button32, *BitBtn23, *Button40;
  // Imported files, the registers of the catalogue, the rows of one register.
  QTableView *DBGrid8, *DBGrid9, *DBGrid10;
  QPushButton *Button42, *BitBtn20, *Button43, *BitBtn21, *Button44, *Button51, *BitBtn22;
  QLabel *Label71, *Label72, *Label65, *Label66, *Label67, *Label68;

 public slots:
  void BitBtn16Click();  // "&Retornar" of the menu: closes the window
  void Button45Click();  // "Monta SQL"
  void Button33Click();  // "IMPORTA ECF"
  void Button30Click();  // "DEFINIR"
  void Button31Click();  // "IMPORTAR"
  void Button32Click();  // "VER TABELAS IMPORTADAS"
  void Button40Click();
  void BitBtn23Click();
  void DBGrid8DblClick();
  void DBGrid9DblClick();
  void DBGrid10TitleClick(int coluna);
  void Button42Click();  // "Excluir a Importação"
  void BitBtn20Click();
  void BitBtn21Click();
  void BitBtn22Click();
  void Button43Click();  // "Exporta CSV" of the registers
  void Button51Click();  // "Exporta CSV" of the rows
  void Button44Click();  // "Exporta para ECF"

 public:
  // Consultations (TabSheet7): a menu and four result pages.
  QStackedWidget* PageControlTab7 = nullptr;
  QWidget *TabSheet7_1, *TabSheet7_2, *TabSheet7_3, *TabSheet7_4, *TabSheet7_5;
  QPushButton *Button47, *Button48, *Button49, *Button50, *BitBtn24, *BitBtn25, *BitBtn26, *BitBtn27, *BitBtn28;
  QTableView *DBGrid11, *DBGrid12, *DBGrid13, *DBGrid14;
  QComboBox *ComboBox1, *ComboBox2;
  QToolButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8;
  QLabel* Label73;  // the title of DBGrid13's page: the register it shows
  // What DBGrid13 shows: 0 the K155 consultation, else the balance register (BalancoEcf) chosen
  // by a letter button; its period list holds that register's periods.
  int BalancoExibido = 0;
  void AbreCompara_C155_E155_K155(const QString& ordem);
  void AbreVinculaPlanoReferencialECF(const QString& ordem);
  void ReordenaVinculaPlanoReferencialECF(const QString& ordem);
  void AbreCsECF_K155(const QString& ordem);
  void AbreCsECF_K355(const QString& ordem);
  void AbreCsECF_Balanco(int qual, const QString& ordem);

  // Source-text generators: from the catalogue (TabSheet2_7, reached by "TEXTOS") and the
  // register-opening texts (TabSheet6).
  QWidget* TabSheet2_7 = nullptr;
  QStackedWidget* PageControlTab2_7;
  QWidget *TabSheet2_7_1, *TabSheet2_7_2, *TabSheet2_7_3;
  QLineEdit *Edit34, *Edit35, *Edit36;
  QPushButton *Button35, *Button36, *Button37, *Button38, *Button39, *Button41;
  QPushButton *BitBtn17, *BitBtn18, *BitBtn19;
  QPlainTextEdit *Memo1cpp, *Memo2cpp, *Memo3cpp, *Memo4cpp, *Memo5cpp, *Memo6cpp, *Memo7cpp, *Memo8cpp;
  QPlainTextEdit *Memo1h, *Memo2h, *Memo3h, *Memo4h, *Memo5h;
  QPlainTextEdit *Memo2, *Memo3, *Memo4, *Memo5, *Memo6;
  QListWidget* ListBox2;
  void ElaboraTextos();
  void ElaboraTextosConsultasDmdb();
  void ElaboraTextosAbreRegistros();

 public slots:
  void Button34Click();  // "TEXTOS"
  void Button35Click();  // "Elaborar Textos"
  void Button36Click();  // "Ver Textos Elaborados"
  void Button37Click();  // "Salvar Textos"
  void Button38Click();  // the texts of the field-definition CSV file
  void BitBtn17Click();
  void BitBtn18Click();
  void BitBtn19Click();
  void Button39Click();  // "Abre em dmdb"
  void Button41Click();  // "Abre em TFrSpedEcf"
  void Button46Click();  // "Consultas Elaboradas"
  void BitBtn24Click();
  void Button47Click();  // "Compara C155 E155 K155"
  void BitBtn25Click();
  void Button48Click();  // "Plano Contabil x Referencial"
  void DBGrid12TitleClick(int coluna);
  void BitBtn26Click();
  void Button49Click();  // "Consulta ECF K155"
  void ComboBox1Change();
  void DBGrid13TitleClick(int coluna);
  void SpeedButton3Click();  // "C"
  void SpeedButton4Click();  // "E"
  void SpeedButton5Click();  // "K"
  void BitBtn27Click();
  void Button50Click();  // "Consulta ECF K355"
  void ComboBox2Change();
  void DBGrid14TitleClick(int coluna);
  void BitBtn28Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CriaPaginaConsultas();
  void CriaPaginasTextos();
  void mostraConsulta(QWidget* subPagina);
  void escolheBalanco(int qual);
  void mostra(QWidget* pagina, QWidget* paginaInterna = nullptr);

  // ---- Layout catalogue, table text, field loader and table browser (tfrspedecf_catalogo.cpp) ----
 public:
  void MontaPaginasCatalogo();  // TabSheet2, TabSheet3, TabSheet4 and TabSheet8
  void MostraVersoes(const QString& ordem);
  void MostraBlocosDaVersao(const QString& ordem);
  void MostraTabsDoBloco(const QString& ordem);
  void MostraCamposDaTab(const QString& ordem);
  void MostraLayOutsDaVersao(const QString& ordem);
  void MostraTabelaEcf(const QString& ordem);
  void EditaDados_OpLayEcfVersao();
  void EditaDados_OpCadLayEcfBlocos();
  void EditaDados_OpCadLayEcfTabs();
  void EditaDados_OpLayEcfCampos();

  // The edit panels of versions, blocks, registers and fields: the pending operation
  // (OperacaoVersao... in the panel's operacao) and the key of the row each was filled from.
  PainelCatalogo Paineis[4];
  // The page to which "&Retornar" of the SQL-test page goes back: 100, the fields page.
  int VoltaTestaCmdSql = 0;
  NavegadorTabelas Navegador;

  QStackedWidget* PageControlTab2;
  QWidget *TabSheet2_1, *TabSheet2_2, *TabSheet2_3, *TabSheet2_4, *TabSheet2_6, *TabSheet3, *TabSheet8, *TabSheet4_1;
  QLabel *Label3, *Label4, *Label5, *Label6, *Label7, *Label24, *Label25, *Label26, *Label27, *Label28, *Label29,
      *Label36, *Label76, *Label77;
  QTableView *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4, *DBGrid5, *DBGrid7;
  QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn13, *BitBtn15, *BitBtn29, *BitBtnTabelasRetornar;
  QPushButton *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9;
  QPushButton *Button10, *Button11, *Button12, *Button13, *Button14, *Button15, *Button16, *Button17;
  QPushButton *Button18, *Button23, *Button34, *Button24, *Button25, *Button28, *Button29, *Button52;
  QPushButton *Button26, *Button53, *Button54, *SpeedButton1, *SpeedButton2;
  QPlainTextEdit *Memo1, *Memo7, *Memo8, *Memo9;
  QTabWidget* PageControlTab8;
  QListWidget* ListBox1;

 public slots:
  void Button1Click();  // "consulta LAYOUT arquivo SPED ECF"
  void DBGrid1DblClick();
  void DBGrid3DblClick();
  void DBGrid2DblClick();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void Button18Click();  // "Consulta LAYOUTs da Versão"
  void BitBtn13Click();
  void Button23Click();  // "Gera comandos Cria Tabela"
  void Button25Click();  // "Comando SQL"
  void Button26Click();  // "EXECUTA"
  void BitBtn15Click();
  void Button24Click();  // "Legendas tipo"
  void Button28Click();  // "Tipos Tab.Dinam."
  void Button29Click();  // "Tipos Obrigatoriedades"
  void Button52Click();  // "IMPORTA TXT"
  void Button53Click();  // "MONTA COMANDO SQL"
  void BitBtn29Click();
  void Button27Click();  // "Tabelas SPED ECF"
  void ListBox1DblClick();
  void DBGrid7TitleClick(int coluna);
  void BitBtnTabelasRetornarClick();

 private:
  void MontaPaginaNivel(int nivel);
  void AbreNivel(int nivel, const QString& ordem);
  void ConfirmaNivel(int nivel);
  bool ConfirmaPainelEmVista();
};

extern TFrSpedEcf* FrSpedEcf;
