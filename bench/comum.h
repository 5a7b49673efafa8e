#pragma once
// What the benchmark's module commands share: their options, their error line and the peak
// memory of the process.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <sys/resource.h>

// The value after the option nome, or padrao.
inline QString argumento(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  const int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

// Prints the error and gives the exit status of a failed command.
inline int erro(const QString& m) {
  std::fprintf(stderr, "sped-bench: %s\n", qPrintable(m));
  return 1;
}

// The process's peak resident memory, in KB.
inline long picoMemoria() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}
