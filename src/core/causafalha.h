#pragma once
// A failure whose cause is not what was asked of the database is told as what happened, never as
// the fault of a line of a file or of a query: the program received a signal that ends it, the
// disk of the database is full, its file cannot be read or written, the connection to it was shut
// down or lost.

#include <QString>
#include <exception>

// The Portuguese sentence of such a failure, naming the database (its path, or server:path);
// empty for a failure of the statement itself (a refused value, an SQL error).
QString CausaDaFalha(const std::exception& e, const QString& banco);
// What keeps the local database `banco` (a path; empty for a server's) from being written whatever
// its permissions say, which neither the user nor a change of mode undoes: an immutable or
// append-only attribute of its file, or of its folder (which then takes no new file), with the
// command that clears it; empty when neither has one.
QString AtributoQueImpedeGravar(const QString& banco);
// The text of a failure as a message shows it: the sentence of its cause first, when it has one,
// then the engine's own text (which a signal's stop does not have).
QString TextoDaFalha(const std::exception& e, const QString& banco);
// The failure of a command that was run as typed (a console's) as a message shows it: the sentence
// of its cause when the database itself failed (as TextoDaFalha), or, when the engine refused the
// command, "o banco de dados recusou o comando:" before the engine's text; any other failure (the
// program's own, in Portuguese) as it is.
QString TextoDaRecusa(const std::exception& e, const QString& banco);
