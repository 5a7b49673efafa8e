#pragma once
// The FrSpedEfdIcmsIpi window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrSpedEfdIcmsIpi : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedEfdIcmsIpi(QWidget* parent = nullptr);
};

extern TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi;
