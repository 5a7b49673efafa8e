#include <QLabel>
#include <QVBoxLayout>

#include "ecd/tfrspedecd.h"

// The pages of the ECD layout catalogue, the generated table text and the table browser.
void TFrSpedECD::MontaPaginasCatalogo() {
  (new QVBoxLayout(TabSheet2))->addWidget(PageControlTab2);
  (new QVBoxLayout(TabSheet4))->addWidget(PageControlTab4);
}
