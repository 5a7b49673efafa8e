#pragma once
// The FrEfdContribuicoes window; its pages are filled by the module's own code.

#include "ui/janelamodulo.h"

class TFrEfdContribuicoes : public JanelaModulo {
  Q_OBJECT
 public:
  explicit TFrEfdContribuicoes(QWidget* parent = nullptr);
};

extern TFrEfdContribuicoes* FrEfdContribuicoes;
