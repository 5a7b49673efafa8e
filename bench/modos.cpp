// An import measured in the engine's two modes, side by side in one run: the mode in which the
// processes of the machine share a database (the program's) and the mode in which one process
// holds it alone (the engine's default before). The mode is the engine's configuration, read once
// per process, so each mode runs in a process of its own: this one starts itself once per mode,
// each with its own database folder under --dir, prints what each printed, then both ratios.
//
// A run of a mode ends with this process: every signal this one receives is passed on to it, this
// one waits for it (and only then removes the engine folders it made), and a run whose parent died
// receives SIGTERM, stops as on any signal and removes its engine folder itself.
#include "modos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/sinais.h"
#include "fb/database.h"
#include "ferramentas_bench.h"

namespace {

// How long a run has, once a second signal was passed on to it, to end before it is killed.
constexpr int kEsperaDepoisDoSegundoSinalMs = 5000;

// Runs this program with args and FIREBIRD=raiz (the engine folder made for it, removed by the run
// itself if this process dies first); its output is printed as it comes and returned, its
// standard output in saida and its standard error in erros. Every signal that comes meanwhile is
// passed on to it, and a run stopped (SIGSTOP, Ctrl+Z) is continued so that it can end. A run that
// did not end within seconds of a second signal is killed, and the scratch database of a run that
// did not end by itself is removed here, since it could not remove it.
int rodaNoModo(QStringList args, const QString& raiz, const QString& pastaDoModo, QByteArray& saida,
               QByteArray& erros) {
  args << QStringLiteral("--motor-temporario") << raiz;
  QProcess filho;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
  filho.setProcessEnvironment(ambiente);
  filho.setProcessChannelMode(QProcess::SeparateChannels);
  filho.setReadChannel(QProcess::StandardOutput);
  const pid_t pai = getpid();
  filho.setChildProcessModifier([pai] {
    // The run receives SIGTERM when the thread that started it (this process's main thread, which
    // lives as long as the process) ends; a parent already gone ends it here.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != pai) _exit(1);
  });
  filho.start(QCoreApplication::applicationFilePath(), args);
  if (!filho.waitForStarted()) return bench::erro(QStringLiteral("o benchmark não pôde ser iniciado de novo"));
  const qint64 pid = filho.processId();
  const auto repassa = [&] {
    const QByteArray out = filho.readAllStandardOutput(), err = filho.readAllStandardError();
    saida += out;
    erros += err;
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stdout);
  };
  int repassados = 0;
  QElapsedTimer desdeOSegundo;
  while (!filho.waitForFinished(200)) {
    repassa();
    if (const int sinal = LeSinaisPendentes()) {
      ::kill(pid_t(pid), sinal);
      ::kill(pid_t(pid), SIGCONT);
      if (++repassados == 2) desdeOSegundo.start();
    }
    if (desdeOSegundo.isValid() && desdeOSegundo.elapsed() > kEsperaDepoisDoSegundoSinalMs) filho.kill();
  }
  repassa();
  if (filho.exitStatus() != QProcess::NormalExit) {
    QFile::remove(bench::rascunhoDaExecucao(pastaDoModo, pid));
    return 1;
  }
  return filho.exitCode();
}

// A figure of the import's result line (ratio, lines_per_s).
double figura(const QByteArray& saida, const char* nome) {
  const auto m = QRegularExpression(QStringLiteral(R"(^import \S+ .*\b%1=([0-9.]+))").arg(QLatin1String(nome)),
                                    QRegularExpression::MultilineOption)
                     .match(QString::fromUtf8(saida));
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace

int ImportaNosDoisModos(const QStringList& args) {
  // This process only waits for its runs: every signal it receives goes on to them, and it ends
  // once they end.
  SinaisRepetidosAoPrograma();
  const QString tipo = args.value(1);
  const QString dir = bench::argumento(args, QStringLiteral("--dir"));
  const QString arquivo = bench::argumento(args, QStringLiteral("--file"));
  if (dir.isEmpty() || arquivo.isEmpty()) return bench::erro(QStringLiteral("informe --file ARQUIVO --dir PASTA"));
  struct Modo {
    const char* nome;
    const char* serverMode;
    QByteArray saida, erros;
    int codigo = 0;
  } modos[] = {{"compartilhado", "SuperClassic", {}, {}}, {"exclusivo", "Super", {}, {}}};
  for (Modo& m : modos) {
    if (SinalRecebido()) break;
    // The engine folder of the run, made when it starts: at every moment at most the one of the
    // run under way exists, which the run removes itself if this process is killed.
    QTemporaryDir raiz;
    if (!raiz.isValid() || !fb::Database::makeEngineRoot(raiz.path(), QString::fromLatin1(m.serverMode)))
      return bench::erro(QStringLiteral("a pasta do motor no modo %1 não pôde ser montada").arg(QString::fromLatin1(m.nome)));
    QStringList filhos = args;
    const QString pastaDoModo = QDir(dir).absoluteFilePath(QString::fromLatin1(m.nome));
    filhos[filhos.indexOf(QStringLiteral("--dir")) + 1] = pastaDoModo;
    filhos[filhos.indexOf(QStringLiteral("--file")) + 1] = QFileInfo(arquivo).absoluteFilePath();
    filhos << QStringLiteral("--modo") << QString::fromLatin1(m.nome);
    std::printf("modo %s (ServerMode = %s)\n", m.nome, m.serverMode);
    std::fflush(stdout);
    m.codigo = rodaNoModo(filhos, raiz.path(), pastaDoModo, m.saida, m.erros);
  }
  if (const int sinal = SinalRecebido()) {
    // The run the signal stopped said so; when none did (the signal came between the runs, or
    // ended one at once), this one does.
    const QString dito = ErroSinal(sinal).text();
    if (!QString::fromUtf8(modos[0].erros + modos[1].erros).contains(dito)) bench::erro(ErroSinal(sinal));
    return CodigoDeSaida(1);
  }
  // Each mode's ratio to its own ceiling, and the shared mode's lines per second over the exclusive's.
  const double compartilhado = figura(modos[0].saida, "ratio"), exclusivo = figura(modos[1].saida, "ratio");
  const double linhasC = figura(modos[0].saida, "lines_per_s"), linhasE = figura(modos[1].saida, "lines_per_s");
  std::printf("import %s modes shared_ratio=%.2f exclusive_ratio=%.2f shared_over_exclusive=%.2f "
              "shared_over_exclusive_lines_per_s=%.2f\n",
              qPrintable(tipo), compartilhado, exclusivo, exclusivo > 0 ? compartilhado / exclusivo : 0.0,
              linhasE > 0 ? linhasC / linhasE : 0.0);
  return modos[0].codigo ? modos[0].codigo : modos[1].codigo;
}

namespace {
pid_t g_paiDoModo = 0;
QString* g_motorDoModo = nullptr;
}  // namespace

void ApagaMotorSeOrfao(const QString& pasta) {
  signal(SIGPIPE, SIG_IGN);
  g_paiDoModo = getppid();
  g_motorDoModo = new QString(pasta);
  std::atexit([] {
    if (getppid() == g_paiDoModo) return;  // the parent removes it
    fb::Database::shutdownEngine();
    QDir(*g_motorDoModo).removeRecursively();
  });
}
