#pragma once
// The ECD window of a test, on a database of its own.

#include <QStackedWidget>

#include "ecd/tfrspedecd.h"
#include "support/janela_teste.h"

struct JanelaEcd : JanelaDeTeste<TFrSpedECD> {
  QString pagina() { return w->PageControl1->currentWidget()->objectName(); }
  QString paginaCatalogo() { return achar<QStackedWidget>("PageControlTab2")->currentWidget()->objectName(); }
};
