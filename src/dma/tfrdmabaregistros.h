#pragma once
// The FrDmaBaRegistros window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrDmaBaRegistros : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrDmaBaRegistros(QWidget* parent = nullptr);
};

extern TFrDmaBaRegistros* FrDmaBaRegistros;
