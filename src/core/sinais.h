#pragma once
// SIGTERM (a desktop session's logout, `kill`), SIGINT (Ctrl-C in a terminal) and SIGHUP (the
// terminal that started the program was closed) end the program as it ends by itself, never
// leaving it running without its database.
//
// The embedded engine takes these signals for a shutdown of its own, which breaks every
// connection under the program's feet, whatever handler the program has. So InstalaSinais runs
// first thing in every program, before any other thread exists: it blocks the signals, so
// that every thread made later (the engine's too) has them blocked and no handler ever runs for
// them, and one thread of its own takes them with sigwait.
//
// That thread only notes the signal and writes its number to a pipe. An import stops at its next
// row (VerificaSinal, which the row path calls): the lines committed stand and the rest is rolled
// back, as after a kill. A program with an event loop watches the pipe (DescritorDosSinais) and
// ends its loop. Signals within a second of the first are one request to end (a session's end
// sends SIGTERM and SIGHUP at once); a signal a real second or more after the first ends the
// program at once, as the signal's default does: a program that did not end on the first does on
// the second (unless the program takes the later signals itself: SinaisRepetidosAoPrograma).

#include <QString>
#include <signal.h>

#include "fb/error.h"

// Blocks SIGTERM, SIGINT and SIGHUP and starts the thread that takes them (once; later calls do
// nothing). Call it first in main, before any thread is made.
void InstalaSinais();
// For a program that ends by itself soon after any signal, having only processes of its own to
// wait for: a later signal no longer ends it by the signal's default but reaches its pipe like the
// first, so that it passes the signal on to them, waits for them and removes what it made.
void SinaisRepetidosAoPrograma();

// A program started from a thread inherits its blocked signals: while an object of this class
// lives, the calling thread has the program's signals unblocked (and the program's handler in place),
// so that a program it starts (the desktop's viewer of a file) can be ended by them.
class SinaisDesbloqueados {
 public:
  SinaisDesbloqueados();
  ~SinaisDesbloqueados();
  SinaisDesbloqueados(const SinaisDesbloqueados&) = delete;
  SinaisDesbloqueados& operator=(const SinaisDesbloqueados&) = delete;

 private:
  sigset_t antes_;
};
// The first signal received (SIGTERM, SIGINT, SIGHUP), 0 while none came. A signal the program was
// started with ignored (a script's command in the background has SIGINT ignored; nohup, SIGHUP)
// stays ignored all its life: the system drops one that comes before InstalaSinais, so the program
// drops the later ones too, and how it ends never depends on when the signal came.
int SinalRecebido();
// The exit code of a program that ends with `codigo`, its last word: 128 + the signal when one came,
// as the shell says of a program a signal ended, and then the signal is said on the standard error
// unless something said it already. Once it decided on `codigo` with no signal, a signal that comes
// later (the program is ending) ends it by the signal's default: never an exit 0 with a signal
// received and nothing said.
int CodigoDeSaida(int codigo);
// The read end of the pipe the handler writes the signal's number to (non-blocking); -1 before
// InstalaSinais.
int DescritorDosSinais();
// Empties the pipe; returns the first signal read from it (0 when none): every signal received is
// written there, the later ones too, in the order they were noted (signals that came together: the
// one that names the request first).
int LeSinaisPendentes();
// How a message names a signal: "SIGTERM (pedido de término do programa)".
QString NomeDoSinal(int sinal);
// The program says once, on its standard error, which signal ends it. A program that prints its
// messages there once a signal came hands each text it prints to NotaTextoImpresso: the first
// that names the signal received ("o programa recebeu o sinal SIGTERM …", ErroSinal's sentence),
// on its own or inside a message (an import's stop), says it, and SinalDito is then true (a test
// that forgets the signal with SimulaSinal starts afresh).
void NotaTextoImpresso(const QString& texto);
bool SinalDito();
// Prints a text and a line's end on the standard error, and notes it (NotaTextoImpresso).
void DizNaSaidaDeErro(const QString& texto);

// An operation stopped because the program received a signal that ends it.
class ErroSinal : public fb::Error {
 public:
  explicit ErroSinal(int sinal);
  // The signal's text, then what it left (a sentence of its own).
  ErroSinal(int sinal, const QString& complemento);
  int sinal() const { return sinal_; }

 private:
  int sinal_;
};
// Throws ErroSinal when a signal came.
void VerificaSinal();

// How a program with windows shows a wait inside the engine (the windows' own thread is the one that
// waits there, so they cannot draw it): called from the thread that watches the engine's calls with
// the sentence once a call has lasted while another program holds the database, and with an empty
// text once that call ended. The sentence goes to the standard error all the same.
using AvisoDeEsperaNoMotor = void (*)(const QString& texto);
void DefineAvisoDeEsperaNoMotor(AvisoDeEsperaNoMotor aviso);

// For tests: notes a signal as the handler does, or (0) forgets the one noted.
void SimulaSinal(int sinal);
// For tests: the clock, in nanoseconds, by which a later signal is told from the first
// (nullptr: CLOCK_MONOTONIC's). It must be async-signal-safe.
void DefineRelogioDosSinais(long long (*agora)());
