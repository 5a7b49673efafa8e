// The program's entry: creates the windows and the data module in their order and runs the
// event loop until the main window closes (RodaPrograma, app/tfrinisped2.h). Every handler of the
// windows ends at the boundary that shows the exception box (ui/fronteira.h), so no exception
// reaches the event loop.
#include <QApplication>

#include "app/tfrinisped2.h"
#include "core/sinais.h"
#include "fb/motor.h"
#include "ui/avisoespera.h"

int main(int argc, char** argv) {
  // The box of a wait inside the engine, started by the program itself (ui/avisoespera.h).
  if (const int caixa = RodaAvisoDeEspera(argc, argv); caixa >= 0) return caixa;
  // First, before any thread: SIGTERM, SIGINT and SIGHUP are the program's alone, never the engine's.
  InstalaSinais();
  fb::closeUmaskToOthers();  // nothing it makes is writable by another user, whatever the umask
  QApplication app(argc, argv);
  return RodaPrograma(app);
}
