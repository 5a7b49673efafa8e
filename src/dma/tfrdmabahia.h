#pragma once
// The DMA window: a menu page, the import of DMA files (the list of imported files, the import
// of a new one, the text of a file and the fields of one of its lines), the list of imported
// DMAs that opens the register grids of one import, the monthly ICMS balances and the monthly
// entries against exits with their totals and CSV exports; "Ver Layouts" opens the layout
// catalogue.

#include <QString>
#include <optional>

#include "dma/layoutsdma.h"
#include "ui/janelamodulo.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;

class TFrDmaBahia : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrDmaBahia(QWidget* parent = nullptr);

  // The DMA file the user chooses (empty when cancelled).
  QString EscolheArquivoDma();
  // "Importar Novo" of a file: the refusal of a file refused before the question, or the import's
  // end as the window tells it ("operação concluída", then its remarks).
  QString TentaImportarDma(const QString& caminho);
  // Imports one file after the user's confirmation (and, for a file of UTF-8 whose lines do not
  // tell how its columns are counted, the user's answer to how they are); returns the remarks of
  // its end (the lines kept whole, by type), empty when there are none or the user declined, none
  // when the user cancelled at the question of the columns.
  std::optional<QString> ImportaArquivoDma(const QString& caminho);
  // The fields of a line of a DMA file, cut as the import cuts them (emUtf8: the line was read as
  // UTF-8, with characters of more than one byte), or a notice for a line of a type without layout.
  void DesmontaLinhaDma(const QString& linha, bool emUtf8 = false);
  // The import page on its list of imported files.
  void ExibeArquivosImportados();
  // The page of imported DMAs, whose double click opens the register grids.
  void ExibeImportacoesDma();

  // The code of the last import (empty until one was made).
  QString CodImporta;

  // Menu page.
  QWidget* TabSheet1;
  QPushButton *Button2, *Button12, *Button5, *Button6, *Button9, *BitBtn1;
  // Imported DMAs.
  QWidget *TabSheet3, *TabSheet3_1;
  QStackedWidget* PageControlTab3;
  QPushButton* BitBtn3;
  QTableView* DBGrid2;
  // Monthly balances.
  QWidget* TabSheet4;
  QPushButton *BitBtn4, *Button7;
  QLabel *Labelx1, *Labelx2, *Labelx3, *Labelx4, *Labelx5, *Labelx6, *Labelx7;
  QTableView* DBGrid3;
  // Entries against exits.
  QWidget* TabSheet5;
  QPushButton *BitBtn5, *Button10;
  QLabel *Label9, *Label10, *Label11, *Label12;
  QLabel* Labelx1_[13];  // Labelx1_1 to Labelx1_12 (index 0 unused)
  QTableView* DBGrid4;
  // Import.
  QWidget *TabSheet6, *TabSheet6_1, *TabSheet6_2;
  QStackedWidget* PageControlTab6;
  QPushButton *BitBtn6, *Button11, *Button13, *BitBtn7;
  QLabel* LabelLinhas;  // the line counter of an import
  QTableView* DBGrid5;
  QListWidget* ListBox3;

  void BitBtn1Click();
  void Button2Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button12Click();
  void Button13Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void DBGrid2DblClick();
  void ListBox3DblClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 public:
  // Shows the menu; first removes what an import killed before its end may have left.
  int Execute() override;

 private:
  void mostra(QWidget* pagina, QStackedWidget* interno = nullptr, QWidget* paginaInterna = nullptr);

  // How the file whose text the window shows counts its columns, when it is UTF-8.
  std::optional<ContagemArquivoDma> contagemDoTexto_;
};

extern TFrDmaBahia* FrDmaBahia;
