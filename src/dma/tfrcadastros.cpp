#include "dma/tfrcadastros.h"

#include <QLabel>
#include <QVBoxLayout>

TFrCadastros* FrCadastros = nullptr;

TFrCadastros::TFrCadastros(QWidget* parent) : JanelaModulo(QStringLiteral("FrCadastros"), QStringLiteral("CADASTROS DMA"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
}
