#include "sqlbuilder/tfrmensmontasql.h"

#include <QLabel>
#include <QVBoxLayout>

TFrMensMontaSql* FrMensMontaSql = nullptr;

TFrMensMontaSql::TFrMensMontaSql(QWidget* parent) : JanelaModulo(QStringLiteral("FrMensMontaSql"), QStringLiteral("MENSAGEM"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  l->addStretch();
  abreMaximizada_ = false;
  resize(924, 573);
}
