#include "ecf/tfrspedecf.h"

TFrSpedEcf* FrSpedEcf = nullptr;

TFrSpedEcf::TFrSpedEcf(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrSpedEcf"),
                   CabecalhoModulo{QStringLiteral("Sistema Movra - E. Contábil Fiscal (ECF)"), Qt::blue, Qt::cyan, QPoint(0, 3)}, parent) {
  adicionaPaginaIndisponivel();
}
