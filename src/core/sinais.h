#pragma once
// SIGTERM (a desktop session's logout, `kill`) and SIGINT (Ctrl-C in a terminal) end the program
// as it ends by itself, never leaving it running without its database.
//
// The embedded engine takes these two signals for a shutdown of its own, which breaks every
// connection and leaves the program running, unless the program already handles them when the
// engine starts (the engine then passes them on and does nothing else). So InstalaSinais runs at
// the start of every program, before its first connection; installed after the engine, the
// handlers replace the engine's.
//
// The handler only notes the signal and writes its number to a pipe. An import stops at its next
// row (VerificaSinal, which the row path calls): the lines committed stand and the rest is rolled
// back, as after a kill. A program with an event loop watches the pipe (DescritorDosSinais) and
// ends its loop. A second signal, a second or more after the first, ends the program at once, as
// the signal's default does: a program that did not end on the first does on the second.

#include <QString>

#include "fb/error.h"

// Installs the handlers of SIGTERM and SIGINT (once; later calls do nothing).
void InstalaSinais();
// The signal received (SIGTERM, SIGINT), 0 while none came.
int SinalRecebido();
// The read end of the pipe the handler writes the signal's number to (non-blocking); -1 before
// InstalaSinais.
int DescritorDosSinais();
// Empties the pipe; returns the last signal read from it (0 when none).
int LeSinaisPendentes();
// How a message names a signal: "SIGTERM (pedido de término do programa)".
QString NomeDoSinal(int sinal);

// An operation stopped because the program received a signal that ends it.
class ErroSinal : public fb::Error {
 public:
  explicit ErroSinal(int sinal);
  int sinal() const { return sinal_; }

 private:
  int sinal_;
};
// Throws ErroSinal when a signal came.
void VerificaSinal();

// For tests: notes a signal as the handler does, or (0) forgets the one noted.
void SimulaSinal(int sinal);
