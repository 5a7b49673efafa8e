#include "efd_contrib/tfrefdcontribuicoes.h"

TFrEfdContribuicoes* FrEfdContribuicoes = nullptr;

TFrEfdContribuicoes::TFrEfdContribuicoes(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrEfdContribuicoes"),
                   CabecalhoModulo{QStringLiteral("SPED   -    EFD-CONTRIBUIÇÕES"), Qt::blue, Qt::cyan, QPoint(0, 3)}, parent) {
  adicionaPaginaIndisponivel();
}
