#pragma once
// The SQL query builder and database console window.

#include "ui/janelamodulo.h"

class QStatusBar;
class QLabel;

class TFrMontaSql : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrMontaSql(QWidget* parent = nullptr);
  // Refuses incomplete connection values; otherwise shows the window with its caption, the title
  // and the connection in its status bar.
  int Execute() override;

  QLabel* LabelTitulo;
  QLabel* StatusBar1Painel0;
  QLabel* StatusBar1Painel1;
};

extern TFrMontaSql* FrMontaSql;

// Hands the data module's connection values and the program's caption to the SQL builder
// (VarDbMontaSql) and opens it.
void AbreMontaSql();
