#pragma once
// The ECF window: the module's menu, the import of an ECF file, the imported files with their
// registers and rows, the exports and the deletion of an import, the layout catalogue with its
// editor, table text and field loader, and the table browser. The consultations and the
// source-text pages are pages of their own, still empty.

#include <QStringList>

#include "ui/editorcatalogo.h"
#include "ui/janelamodulo.h"
#include "ui/navegadortabelas.h"

class QGroupBox;
class QLabel;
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

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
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
  QWidget* paginaVazia(const char* nome, const QString& titulo);
};

extern TFrSpedEcf* FrSpedEcf;
