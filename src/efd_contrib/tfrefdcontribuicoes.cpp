#include "efd_contrib/tfrefdcontribuicoes.h"

#include <QLabel>
#include <QVBoxLayout>

TFrEfdContribuicoes* FrEfdContribuicoes = nullptr;

TFrEfdContribuicoes::TFrEfdContribuicoes(QWidget* parent) : JanelaModulo(QStringLiteral("FrEfdContribuicoes"), QStringLiteral(""), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
