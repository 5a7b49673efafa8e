#pragma once
// The FrDmaBahia window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrDmaBahia : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrDmaBahia(QWidget* parent = nullptr);
};

extern TFrDmaBahia* FrDmaBahia;
