// The program's entry: creates the windows and the data module in their order and runs the
// event loop until the main window closes.
#include "app/aplicacao.h"
#include "app/tfrinisped2.h"
#include "ui/dialogosjanelas.h"

int main(int argc, char** argv) {
  AplicacaoSped app(argc, argv);
  DialogosJanelas dialogosJanelas;
  defineDialogos(&dialogosJanelas);
  CriaJanelas();
  FrIniSped2->showMaximized();
  app.exec();
  DestroiJanelas();
  defineDialogos(nullptr);
  return 0;
}
