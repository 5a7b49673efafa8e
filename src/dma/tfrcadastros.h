#pragma once
// The FrCadastros window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrCadastros : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrCadastros(QWidget* parent = nullptr);
};

extern TFrCadastros* FrCadastros;
