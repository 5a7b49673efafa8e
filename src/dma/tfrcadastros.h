#pragma once
// The DMA layout catalogue: the record types in one grid; a double click lists the chosen type's
// fields, which are exported to CSV; "Desmonta" and "Desmonta 2" show a type's fields as text.

#include <QStringList>

#include "ui/janelamodulo.h"

class QLabel;
class QStackedWidget;
class QTableView;

class TFrCadastros : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrCadastros(QWidget* parent = nullptr);

  // Shows the record types; returns the CODIGO of the row under the cursor when closed by
  // "&Retornar" (0 when the catalogue is empty), 0 when closed by Esc or the close box.
  int Execute() override;
  void ExibeLayoutTabelas(const QString& ordem);
  void ExibeLayoutCampos(const QString& ordem);

  QStackedWidget* PageControl2;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3;
  QPushButton *BitBtn1, *Button1, *Button2, *BitBtn2, *Button3;
  QLabel *Label3, *Label4, *Label5;  // CODIGO, TIPOREG and DESCRICAO of the chosen type
  QTableView *DBGrid1, *DBGrid2;
  QStringList Lista;  // the work list of "Desmonta 2"

  void DBGrid1DblClick();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();
  void BitBtn2Click();
  void Button3Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int escolhido_ = 0;  // the CODIGO under the cursor when "&Retornar" was pressed
};

extern TFrCadastros* FrCadastros;
