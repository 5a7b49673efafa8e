#include "efd_icms/tfrspedefdicmsipi.h"

#include <QLabel>
#include <QVBoxLayout>

TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi = nullptr;

TFrSpedEfdIcmsIpi::TFrSpedEfdIcmsIpi(QWidget* parent) : JanelaModulo(QStringLiteral("FrSpedEfdIcmsIpi"), QStringLiteral(""), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
