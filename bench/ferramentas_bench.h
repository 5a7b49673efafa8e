#pragma once
// What the benchmarks of the modules share: their arguments and messages, the process's processor
// time and peak memory, the program placed in a folder with its database open, and the timing of
// a consultation read to its end.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/somacoluna.h"
#include "fb/error.h"

namespace bench {

inline QString argumento(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  const int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

inline int erro(const QString& m) {
  std::fprintf(stderr, "sped-bench: %s\n", qPrintable(m));
  return 1;
}

// The processor time of the process so far (user and system), in seconds.
inline double tempoProcessador() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

inline long picoMemoria() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// Seconds taken by f.
template <class F>
double segundos(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e9;
}

// Seconds taken by f once the engine's cache is warm: a first run, then the least of vezes runs.
inline double segundosAquecido(const std::function<void()>& f, int vezes = 1) {
  f();
  double menor = segundos(f);
  for (int i = 1; i < vezes; ++i) menor = std::min(menor, segundos(f));
  return menor;
}

// A data set read to its end, its column summed, and given back to the pool.
inline void leSoma(TdmdbMovra& dm, DataSource* ds, const char* campo) {
  ds->dataSet()->fetchAll();
  SomaDaColuna(*ds->dataSet(), QString::fromLatin1(campo));
  dm.FechaQueryGenerico(ds);
}

// The program placed in the folder, with the configuration beside the benchmark, and its database
// opened.
inline bool abreProgramaEm(const QString& pasta, TdmdbMovra& dm) {
  QDir().mkpath(pasta);
  const QString cfg = QCoreApplication::applicationDirPath() + "/sped.cfg";
  if (!QFile::exists(pasta + "/sped.cfg") && QFile::exists(cfg)) QFile::copy(cfg, pasta + "/sped.cfg");
  DefineCaminhoPrograma(QDir(pasta).absolutePath() + "/sped");
  CriaArquivoConfiguracao();
  dm.PreencheVarMovra();
  return dm.AbreBancoDeDados();
}

// Runs a command on the file of --file with the program placed in the folder of --dir (the
// configuration beside the benchmark) and its database open.
inline int comProgramaNaPasta(const QStringList& args,
                              const std::function<int(TdmdbMovra&, const QString&)>& comando) {
  const QString arquivo = argumento(args, "--file");
  const QString pasta = argumento(args, "--dir");
  if (arquivo.isEmpty() || pasta.isEmpty()) return erro("informe --file ARQUIVO --dir PASTA");
  const QString caminho = QFileInfo(arquivo).absoluteFilePath();
  try {
    TdmdbMovra dm;
    if (!abreProgramaEm(pasta, dm)) return erro("o banco de dados não pôde ser aberto");
    return comando(dm, caminho);
  } catch (const std::exception& e) {
    return erro(fb::messageOf(e));
  }
}

}  // namespace bench

// The keys and import code of a ceiling's rows rise from far above the generator's, as an import's
// do beyond the rows before it: the indexes grow at their end, not in their middle.
constexpr int kChaveTeto = 1000000000;
