#include "dma/tfrdmabahia.h"

TFrDmaBahia* FrDmaBahia = nullptr;

TFrDmaBahia::TFrDmaBahia(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrDmaBahia"),
                   CabecalhoModulo{QStringLiteral("DMA - BAHIA"), Qt::blue, Qt::cyan, QPoint(0, 3)}, parent) {
  adicionaPaginaIndisponivel();
}
