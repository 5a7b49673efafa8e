#pragma once
// The FrSpedECD window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrSpedECD : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrSpedECD(QWidget* parent = nullptr);
};

extern TFrSpedECD* FrSpedECD;
