#include "efd_icms/tfrspedefdicmsipi.h"

TFrSpedEfdIcmsIpi* FrSpedEfdIcmsIpi = nullptr;

TFrSpedEfdIcmsIpi::TFrSpedEfdIcmsIpi(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrSpedEfdIcmsIpi"),
                   CabecalhoModulo{QStringLiteral("Sistema Movra - EFD - ICMS/IPI"), QColor(128, 0, 0), Qt::cyan, QPoint(0, 3)}, parent) {
  adicionaPaginaIndisponivel();
}
