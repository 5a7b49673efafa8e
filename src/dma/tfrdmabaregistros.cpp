#include "dma/tfrdmabaregistros.h"

#include <QLabel>
#include <QVBoxLayout>

TFrDmaBaRegistros* FrDmaBaRegistros = nullptr;

TFrDmaBaRegistros::TFrDmaBaRegistros(QWidget* parent) : JanelaModulo(QStringLiteral("FrDmaBaRegistros"), QStringLiteral("REGISTROS DMA"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
