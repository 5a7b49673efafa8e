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
#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "core/programa.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"
#include "core/somacoluna.h"
#include "core/tibtabmovra.h"
#include "fb/error.h"

namespace bench {

inline QString argumento(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  const int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

inline int erro(const QString& m) {
  DizNaSaidaDeErro(QStringLiteral("sped-bench: ") + m);
  return 1;
}

// How a command ends on a failure: an import's stop was printed already, with its message; a
// measure that a signal stopped says so, naming the signal; any other failure is printed.
inline int erro(const std::exception& e) {
  if (FalhaJaMostrada(e)) return 1;
  if (auto* s = dynamic_cast<const ErroSinal*>(&e))
    return erro(s->text() + QStringLiteral(" A medição foi interrompida e não dá resultado."));
  return erro(fb::messageOf(e));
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

// Seconds taken by f. A signal that came meanwhile stops the measure (ErroSinal).
template <class F>
double segundos(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  const double s = t.nsecsElapsed() / 1e9;
  VerificaSinal();
  return s;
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

// The path of a scratch file or folder of this run in pasta: the name with the process's id
// ("BENCH_TETO.FDB" gives "BENCH_TETO-4242.FDB"), so that runs at once in one folder never
// share one. A file of that name can only be left by a run that ended (a kill): it is replaced.
// The same name for the run of process pid (a run this one started).
inline QString daExecucao(const QString& pasta, const QString& nome, qint64 pid = QCoreApplication::applicationPid()) {
  const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
  const QString base = ponto < 0 ? nome : nome.left(ponto);
  const QString extensao = ponto < 0 ? QString() : nome.mid(ponto);
  return QDir(pasta).absoluteFilePath(QStringLiteral("%1-%2%3").arg(base).arg(pid).arg(extensao));
}

// The name of the ceilings' scratch database of a run in the program's folder pasta.
inline QString rascunhoDaExecucao(const QString& pasta, qint64 pid = QCoreApplication::applicationPid()) {
  return daExecucao(pasta, QStringLiteral("BENCH_TETO.FDB"), pid);
}

// A scratch file or folder of the run, removed when the scope ends, however it ends (a failure, a
// signal's stop).
struct ApagaAoFim {
  QString caminho;
  ~ApagaAoFim() {
    if (QFileInfo(caminho).isDir()) QDir(caminho).removeRecursively();
    else QFile::remove(caminho);
  }
};

// A scratch database of the run's own in the program's folder, beside the program's database, for
// the ceilings: made afresh on the same engine, page size and forced writes as the program's, and
// removed when done. Rows written there never reach the program's tables, whatever stops the run.
class BancoRascunho {
 public:
  BancoRascunho() : caminho_(rascunhoDaExecucao(DiretorioPrograma())) {
    QFile::remove(caminho_);
    dm.db.create(caminho_, dm.PegaUsuario(), dm.PegaSenha(), 4096);
    dm.tr.start();
  }
  // The database goes whole, with what its transaction wrote: the rows of a measure that a signal
  // stopped midway are never undone one by one, which takes seconds.
  ~BancoRascunho() {
    try {
      dm.db.drop();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sped-bench: %s\n", qPrintable(fb::messageOf(e)));
    }
    QFile::remove(caminho_);
  }
  BancoRascunho(const BancoRascunho&) = delete;
  BancoRascunho& operator=(const BancoRascunho&) = delete;

  // Creates the benchmark's own register-like table afresh (dropping the one of an earlier measure).
  void criaTabela() {
    if (ExisteTabela(dm.tr, "BENCH_REG")) {
      ExcluirTabelaPadrao2(dm.tr, "BENCH_REG");
      dm.tr.commit();
      dm.tr.start();
    }
    dm.EnviaComandoDb(
        "CREATE TABLE BENCH_REG ( CODIGO INTEGER NOT NULL, CODIMPORTA INTEGER, REG VARCHAR(4), COD_CTA VARCHAR(60), "
        "DT_LCTO DATE, VL_DEB NUMERIC(18,2), VL_CRED NUMERIC(18,2), IND_DC VARCHAR(1), NUM_ARQ VARCHAR(255), "
        "COD_HIST VARCHAR(60), HIST VARCHAR(255), DT_FIN DATE, QTD NUMERIC(18,4), CONTROLE INTEGER, "
        "PRIMARY KEY (CODIGO) )");
    dm.tr.commit();
    dm.tr.start();
    CriaGenerator_Procedure2(dm.tr, "BENCH_REG");
  }

  // Creates one of the program's tables as the program's database has it: its columns (and the
  // domains they use), key and indexes.
  void criaTabelaDoPrograma(const QString& nome) {
    const DefinicaoTabela* def = DefinicaoDaTabela(nome);
    if (!def) throw fb::Error(QStringLiteral("a tabela %1 não tem definição").arg(nome));
    if (!dominios_) {
      for (const char* d : {"CREATE DOMAIN CAMPOVALOR AS NUMERIC(16,2)", "CREATE DOMAIN CAMPOALIQUOTA AS NUMERIC(8,4)"})
        ExecutaComando(dm.tr, QString::fromLatin1(d));
      dm.tr.commit();
      dm.tr.start();
      dominios_ = true;
    }
    for (const QString& c : ComandosTabela(*def)) ExecutaComando(dm.tr, c);
    dm.tr.commit();
    dm.tr.start();
  }

  TdmdbMovra dm;

 private:
  QString caminho_;
  bool dominios_ = false;
};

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
    return erro(e);
  }
}

}  // namespace bench

// The keys and import code of a ceiling's rows rise from far above the generator's, as an import's
// do beyond the rows before it: the indexes grow at their end, not in their middle.
constexpr int kChaveTeto = 1000000000;
