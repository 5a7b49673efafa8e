#pragma once
#include <QStringList>

// `concurrent efd-icms --file ARQUIVO1 --file ARQUIVO2 --dir PASTA`: the two imports in two
// processes at once on one database, and the same two one after the other on another, in one
// run; prints `ratio = together / sequential`.
int ImportacoesSimultaneas(const QStringList& args);
