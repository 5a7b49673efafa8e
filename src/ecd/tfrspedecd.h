#pragma once
// The ECD window: menu, import, imported files and their registers, and the ECD layout catalogue.

#include <QStringList>

#include "ui/janelamodulo.h"

class QLabel;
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
  int OpVersoes = 0, OpBlocos = 0, OpTabelas = 0, OpCampos = 0;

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
};

extern TFrSpedECD* FrSpedECD;
