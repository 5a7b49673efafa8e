#pragma once
// The FrSpedEcf window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrSpedEcf : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedEcf(QWidget* parent = nullptr);
};

extern TFrSpedEcf* FrSpedEcf;
