#include "ecd/tfrspedecd.h"

#include <QLabel>
#include <QVBoxLayout>

TFrSpedECD* FrSpedECD = nullptr;

TFrSpedECD::TFrSpedECD(QWidget* parent) : JanelaModulo(QStringLiteral("FrSpedECD"), QStringLiteral(""), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
