#include "dma/tfrdmabahia.h"

#include <QLabel>
#include <QVBoxLayout>

TFrDmaBahia* FrDmaBahia = nullptr;

TFrDmaBahia::TFrDmaBahia(QWidget* parent) : JanelaModulo(QStringLiteral("FrDmaBahia"), QStringLiteral("DMA - BAHIA"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
