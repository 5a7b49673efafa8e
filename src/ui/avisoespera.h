#pragma once
// The box that shows a wait inside the engine while the program's windows wait there: their own
// thread is the one the engine holds (another program that has the database open is stopped), so
// the box runs in a process of its own, the program started again with "--aviso-de-espera". Its
// "Cancelar" (Esc, closing it) sends the program SIGTERM, which ends it from outside the engine as a
// kill would leave the database; the program ends the box once the wait is over, and the system
// ends it if the program dies first.

#include <QString>
#include <sys/types.h>

class QMessageBox;

// In the program's main, before anything else: when the arguments are the box's, shows it and
// returns the process's exit code; otherwise -1, having done nothing.
int RodaAvisoDeEspera(int argc, char** argv);

// Makes the program show a wait inside the engine in that box (see DefineAvisoDeEsperaNoMotor).
void MostraEsperaNoMotorEmJanela();

// The box itself, for `programa`: any way of leaving it sends that process SIGTERM.
QMessageBox* CriaAvisoDeEspera(const QString& texto, pid_t programa);
