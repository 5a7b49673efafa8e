#pragma once
// The declarant window: the registers 0000 (the declarant and the period), 0100 (the accountant)
// and 0110 (the tax regime) of one import, each on a tab as a list of field names and values.

#include "efd_contrib/consultasefdcontrib.h"
#include "ui/janelamodulo.h"

class QTabWidget;
class QTableWidget;

class TFrInfDeclarante : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrInfDeclarante(QWidget* parent = nullptr);
  using JanelaModulo::Execute;
  // Rewrites the three lists (a register the import lacks gives an empty one) and shows the
  // window modally, on the 0000 tab.
  int Execute(const CamposRegistro& r0000, const CamposRegistro& r0100, const CamposRegistro& r0110);

  QTabWidget* PageControlRegistros;
  QTableWidget *StringGrid1, *StringGrid2, *StringGrid3;
};

extern TFrInfDeclarante* FrInfDeclarante;
