#pragma once
#include <QStringList>

// `import efd-icms|dma --file ARQUIVO --dir PASTA`: the import in the engine's shared mode and in
// its exclusive mode, each in a process of its own and a database under PASTA/<mode>, and both
// ratios side by side.
int ImportaNosDoisModos(const QStringList& args);
