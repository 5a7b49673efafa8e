#pragma once
#include <QStringList>

// `import efd-icms|dma --file ARQUIVO --dir PASTA`: the import in the engine's shared mode and in
// its exclusive mode, each in a process of its own and a database under PASTA/<mode>, and both
// ratios side by side.
int ImportaNosDoisModos(const QStringList& args);

// The start of a run of one mode (`--modo MODO --motor-temporario PASTA --pai PID`, as
// ImportaNosDoisModos starts it): PASTA, the engine folder for MODO that the run's parent named for
// it, is made here and removed at the run's end, however it ends by itself. A run whose parent is
// no longer PID (killed before the run could ask to be told of its death) makes nothing and
// returns false, as on any failure, said on the standard error. Its output goes to the parent: a
// write to it no longer ends the run.
bool PreparaExecucaoDoModo(const QStringList& args);
