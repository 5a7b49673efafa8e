#pragma once
#include <QStringList>

// `import efd-icms|dma --file ARQUIVO --dir PASTA`: the import in the engine's shared mode and in
// its exclusive mode, each in a process of its own and a database under PASTA/<mode>, and both
// ratios side by side.
int ImportaNosDoisModos(const QStringList& args);

// A run of one mode (`--motor-temporario PASTA`): PASTA is the engine folder its parent made for it
// alone. When the parent is gone at the run's end (killed), the run removes the folder itself,
// nobody else being left to. Its output went to the parent: a write to it no longer ends the run.
void ApagaMotorSeOrfao(const QString& pasta);
