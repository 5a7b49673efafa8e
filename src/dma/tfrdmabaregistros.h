#pragma once
// The register grids of one DMA import: one tab per DMA register table, each with the rows of
// that import in a read-only grid under the legend of its record type; the tabs of the types 08,
// 09, 10 and 11 also show the totals of their amounts.

#include <QString>
#include <vector>

#include "ui/janelamodulo.h"

class QLabel;
class QStatusBar;
class QTabWidget;
class QTableView;

class TFrDmaBaRegistros : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrDmaBaRegistros(QWidget* parent = nullptr);

  // Fills every tab with the rows of the import codigo, then shows the window on its first tab.
  void Execute(int codigo);
  using JanelaModulo::Execute;
  // Binds every tab's grid to its table's rows of the current import, with its totals, and
  // sets the legends.
  void AbreRegistros();

  // One tab: its record type, grid, legend and the value labels of its totals.
  struct Aba {
    QString tipo;
    QWidget* pagina = nullptr;
    QTableView* grade = nullptr;
    QLabel* legenda = nullptr;
    QStringList colunasTotais;
    std::vector<QLabel*> totais;
  };
  const std::vector<Aba>& Abas() const { return abas_; }

  QString CodImporta;  // the import shown, as decimal text
  QTabWidget* PageControl1;
  QPushButton* BitBtn1;
  QStatusBar* StatusBar1;
  std::vector<QLabel*> PaineisStatus;  // the server; the data folder and the database file

  void BitBtn1Click();
  void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void abreAba(Aba& aba);
  std::vector<Aba> abas_;
};

extern TFrDmaBaRegistros* FrDmaBaRegistros;
