#include "ecf/tfrspedecf.h"

#include <QLabel>
#include <QVBoxLayout>

TFrSpedEcf* FrSpedEcf = nullptr;

TFrSpedEcf::TFrSpedEcf(QWidget* parent) : JanelaModulo(QStringLiteral("FrSpedEcf"), QStringLiteral(""), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
