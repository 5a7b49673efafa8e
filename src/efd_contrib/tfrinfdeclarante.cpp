#include "efd_contrib/tfrinfdeclarante.h"

#include <QLabel>
#include <QVBoxLayout>

TFrInfDeclarante* FrInfDeclarante = nullptr;

TFrInfDeclarante::TFrInfDeclarante(QWidget* parent) : JanelaModulo(QStringLiteral("FrInfDeclarante"), QStringLiteral("INFORMAÇÕES DO DECLARANTE"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
  abreMaximizada_ = false;
  resize(765, 499);
}
