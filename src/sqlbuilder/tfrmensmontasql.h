#pragma once
// The FrMensMontaSql window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrMensMontaSql : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrMensMontaSql(QWidget* parent = nullptr);
};

extern TFrMensMontaSql* FrMensMontaSql;
