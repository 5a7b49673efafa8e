#pragma once
// The ECF window: the module's menu, the import of an ECF file, the imported files with their
// registers and rows, the exports and the deletion of an import. The catalogue, the table browser,
// the consultations and the source-text pages are pages of their own, still empty.

#include <QStringList>

#include "ui/janelamodulo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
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
  QWidget* paginaVazia(const char* nome, const QString& titulo);
};

extern TFrSpedEcf* FrSpedEcf;
