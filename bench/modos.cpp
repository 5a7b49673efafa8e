// An import measured in the engine's two modes, side by side in one run: the mode in which the
// processes of the machine share a database (the program's) and the mode in which one process
// holds it alone (the engine's default before). The mode is the engine's configuration, read once
// per process, so each mode runs in a process of its own: this one starts itself once per mode,
// each with its own database folder under --dir, prints what each printed, then both ratios.
//
// A run of a mode ends with this process: every signal this one receives is passed on to it, and
// this one waits for it. A run whose parent died receives SIGTERM and stops as on any signal; one
// whose parent died before it could ask for that signal stops at its start. The run makes its
// engine folder itself, once it knows its parent alive, and removes it at its end; this process
// removes what a run that did not end by itself left. So the folder and the scratch database are
// never left by a kill of either process at any moment, save a kill of both.
#include "modos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/sinais.h"
#include "fb/database.h"
#include "ferramentas_bench.h"

namespace {

struct ModoDoMotor {
  const char* nome;
  const char* serverMode;
};
constexpr ModoDoMotor kModos[] = {{"compartilhado", "SuperClassic"}, {"exclusivo", "Super"}};

// The engine folder of the run of a mode that this process starts: in the temporary folder, named
// by the mode and this process's id, so that no other run has it.
QString motorDoModo(const char* modo, qint64 pai = QCoreApplication::applicationPid()) {
  return bench::daExecucao(QDir::tempPath(), QStringLiteral("sped-bench-motor-%1").arg(QLatin1String(modo)), pai);
}

// Removes a run's engine folder: a folder of this user's, never what a link there leads to.
void apagaMotor(const QString& pasta) {
  struct stat st{};
  if (lstat(QFile::encodeName(pasta).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
    QDir(pasta).removeRecursively();
}

// How long a run has, once a second signal was passed on to it, to end before it is killed.
constexpr int kEsperaDepoisDoSegundoSinalMs = 5000;

// Runs this program with args as the run of a mode (its engine folder, which it makes and removes
// itself, and this process's id); its output is printed as it comes and returned, its standard
// output in saida and its standard error in erros. Every signal that comes meanwhile is passed on
// to it, and a run stopped (SIGSTOP, Ctrl+Z) is continued so that it can end. A run that did not
// end within seconds of a second signal is killed; what a run that did not end by itself left (its
// scratch database, its engine folder) is removed here once it ended.
int rodaNoModo(QStringList args, const char* modo, const QString& pastaDoModo, QByteArray& saida,
               QByteArray& erros) {
  const QString raiz = motorDoModo(modo);
  args << QStringLiteral("--modo") << QString::fromLatin1(modo) << QStringLiteral("--motor-temporario") << raiz
       << QStringLiteral("--pai") << QString::number(QCoreApplication::applicationPid());
  QProcess filho;
  filho.setProcessChannelMode(QProcess::SeparateChannels);
  filho.setReadChannel(QProcess::StandardOutput);
  filho.setChildProcessModifier([] {
    // The run receives SIGTERM when the thread that started it (this process's main thread, which
    // lives as long as the process) ends. This process may be gone already: the run sees it from
    // its --pai.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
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
    NotaTextoImpresso(QString::fromUtf8(err));  // the run's stop names the signal for this process too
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
  QFile::remove(bench::rascunhoDaExecucao(pastaDoModo, pid));
  apagaMotor(raiz);
  return filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : 1;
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
    const ModoDoMotor& motor;
    QByteArray saida, erros;
    int codigo = 0;
  } modos[] = {{kModos[0], {}, {}}, {kModos[1], {}, {}}};
  for (Modo& m : modos) {
    if (SinalRecebido()) break;
    QStringList filhos = args;
    const QString pastaDoModo = QDir(dir).absoluteFilePath(QString::fromLatin1(m.motor.nome));
    filhos[filhos.indexOf(QStringLiteral("--dir")) + 1] = pastaDoModo;
    filhos[filhos.indexOf(QStringLiteral("--file")) + 1] = QFileInfo(arquivo).absoluteFilePath();
    std::printf("modo %s (ServerMode = %s)\n", m.motor.nome, m.motor.serverMode);
    std::fflush(stdout);
    m.codigo = rodaNoModo(filhos, m.motor.nome, pastaDoModo, m.saida, m.erros);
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

bool PreparaExecucaoDoModo(const QStringList& args) {
  signal(SIGPIPE, SIG_IGN);
  // Its parent died before the run asked to be told of it (the death's SIGTERM): it ends here,
  // having made nothing.
  if (getppid() != pid_t(bench::argumento(args, QStringLiteral("--pai")).toLongLong())) {
    bench::erro(QStringLiteral("o processo que iniciou esta execução terminou antes dela."));
    return false;
  }
  const QString nome = bench::argumento(args, QStringLiteral("--modo"));
  const ModoDoMotor* modo = nullptr;
  for (const ModoDoMotor& m : kModos)
    if (nome == QLatin1String(m.nome)) modo = &m;
  static const QString pasta = bench::argumento(args, QStringLiteral("--motor-temporario"));
  if (!modo || pasta != motorDoModo(modo->nome, getppid())) {
    bench::erro(QStringLiteral("modo ou pasta do motor inesperados: %1 %2").arg(nome, pasta));
    return false;
  }
  // Removed at the run's end, however it ends by itself, once the engine is stopped. A folder of
  // that name left by a process of the same id is this user's, and replaced.
  std::atexit([] {
    fb::Database::shutdownEngine();
    apagaMotor(pasta);
  });
  apagaMotor(pasta);
  if (mkdir(QFile::encodeName(pasta).constData(), 0700) != 0 ||
      !fb::Database::makeEngineRoot(pasta, QString::fromLatin1(modo->serverMode))) {
    bench::erro(QStringLiteral("a pasta do motor no modo %1 não pôde ser montada em %2").arg(nome, pasta));
    return false;
  }
  qputenv("FIREBIRD", QFile::encodeName(pasta));
  return true;
}
