#pragma once
// The calls into the embedded engine, watched from outside. A call may wait, inside the engine, for
// another program that has the database open (one that is stopped holds what the engine needs
// forever), and nothing interrupts such a wait: neither a signal, which the engine never acts on for
// the program (see core/sinais.h), nor a cancellation, which the engine looks at only once the lock
// is granted. So every call notes, while it runs, that its thread is inside the engine and since
// when; another thread (the program's watch, core/sinais.cpp) sees a call that lasts, says who else
// has the database open, and ends the program from outside the engine when a signal asks it to end.

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace fb {

// While an object lives, the calling thread is inside the engine (nested objects: the outermost
// counts). Cheap: a clock read and two stores.
class EngineCall {
 public:
  EngineCall();
  ~EngineCall();
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
};

// How long the longest call in progress now has lasted (ms), and when it began (CLOCK_MONOTONIC
// ns): 0 and 0 when no thread is inside the engine.
struct EngineCallNow {
  qint64 ms = 0;
  long long began = 0;
  pid_t thread = 0;  // the thread that made it (its system number)
};
EngineCallNow longestEngineCall();

// What a thread of this process does now, as the system sees it: running or in a disk's I/O
// (`working`), and the processor time it has used (clock ticks). A call that waits for another
// program sleeps and uses none; one that is only slow (a busy machine, a long commit) runs.
struct ThreadWork {
  bool working = false;
  long long ticks = -1;
};
ThreadWork threadWork(pid_t thread);

// The local databases (resolved paths) this process attaches to or works on now: noted before the
// attachment is asked for (the engine may wait there too) and until it ends.
void noteDatabaseInUse(const QString& resolved, bool inUse);
QStringList databasesInUse();

}  // namespace fb
