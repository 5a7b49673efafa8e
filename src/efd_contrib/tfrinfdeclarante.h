#pragma once
// The FrInfDeclarante window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrInfDeclarante : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrInfDeclarante(QWidget* parent = nullptr);
};

extern TFrInfDeclarante* FrInfDeclarante;
