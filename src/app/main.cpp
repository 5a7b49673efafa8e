// The program's entry: creates the windows and the data module in their order and runs the
// event loop until the main window closes. Every handler of the windows ends at the boundary
// that shows the exception box (ui/fronteira.h), so no exception reaches the event loop.
#include <QApplication>

#include "app/tfrinisped2.h"
#include "core/sinais.h"
#include "fb/database.h"
#include "ui/aparencia.h"
#include "ui/dialogosjanelas.h"

int main(int argc, char** argv) {
  // First, before any thread: SIGTERM, SIGINT and SIGHUP are the program's alone, never the engine's.
  InstalaSinais();
  QApplication app(argc, argv);
  if (!PreparaAparencia()) qWarning("traduções do Qt (qtbase_pt_BR) não encontradas: os diálogos padrão ficam em inglês");
  DialogosJanelas dialogosJanelas;
  defineDialogos(&dialogosJanelas);
  CriaJanelas();
  VigiaSinais();
  FrIniSped2->showMaximized();
  const int saida = app.exec();
  DestroiJanelas();
  defineDialogos(nullptr);
  fb::Database::shutdownEngine();
  // Ended by a signal, as the shell says of a program the signal ended (a last window closed
  // afterwards may have asked the loop for 0).
  return CodigoDeSaida(saida);
}
