#include "core/sinais.h"

#include <QElapsedTimer>

#include "fb/abertura.h"
#include "fb/chamadas.h"
#include "fb/motor.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace {

std::atomic<int> g_sinal{0};
// CLOCK_MONOTONIC nanoseconds of the first signal (0 while none was noted).
std::atomic<long long> g_instanteDoSinal{0};
std::atomic<bool> g_repetidosAoPrograma{false};
std::atomic<bool> g_dito{false};  // the signal received was named on the standard error
int g_pipe[2] = {-1, -1};
// The signals the program was started with ignored (written once, before any other thread).
sigset_t g_ignorados;
// g_sinal once the program decided its exit code with no signal noted: a signal after it ends the
// program by its default.
constexpr int kSaidaDecidida = -1;

constexpr long long kUmSegundo = 1000000000;

long long nanossegundosAgora() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
  return (long long)t.tv_sec * kUmSegundo + t.tv_nsec;
}

std::atomic<long long (*)()> g_relogio{nanossegundosAgora};

sigset_t sinaisDoPrograma() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGHUP);
  return s;
}

// Notes a signal: the first is kept and written to the pipe; another one, a real second or more
// after the first, ends the program as the signal's default does (unless the program takes the
// later ones itself). Signals within a second of the first are the same request to end: a session's
// end sends SIGTERM and SIGHUP at once, and a parent's death signals its child once for each of its
// threads that ends; counted in whole seconds, two of them a few milliseconds apart across a
// second's boundary would end the program with nothing closed. Async-signal-safe.
// The program did not end on its signal, or is already ending (its exit code decided): this one
// ends it as the default would. The signal is sent again to this thread alone, with its default
// action and unblocked here.
void terminaComoOPadrao(int sinal) {
  struct sigaction padrao{};
  padrao.sa_handler = SIG_DFL;
  sigemptyset(&padrao.sa_mask);
  sigaction(sinal, &padrao, nullptr);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sinal);
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
  raise(sinal);
}

void anota(int sinal) {
  // Ignored since the program started (a script's command in the background has SIGINT ignored,
  // nohup ignores SIGHUP): one that came before InstalaSinais was dropped by the system, so every
  // later one is dropped too, whatever the moment.
  if (sigismember(&g_ignorados, sinal) == 1) return;
  const int errnoAntes = errno;
  const long long agora = g_relogio.load()();
  int nenhum = 0;
  if (g_sinal.compare_exchange_strong(nenhum, sinal)) {
    g_instanteDoSinal.store(agora);
    g_dito.store(false);
  } else if (nenhum == kSaidaDecidida) {
    terminaComoOPadrao(sinal);
  } else if (const long long primeiro = g_instanteDoSinal.load();
             !g_repetidosAoPrograma.load() && primeiro != 0 && agora - primeiro >= kUmSegundo) {
    terminaComoOPadrao(sinal);
  }
  if (g_pipe[1] >= 0) {
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &c, 1);  // a full pipe already says it
  }
  errno = errnoAntes;
}

// Signals pending together are handed lowest number first, SIGHUP (1) before SIGINT (2) and
// SIGTERM (15), whatever the order they were sent in. A SIGHUP that comes with another of them is
// the second of a pair (a session's end sends SIGTERM, then SIGHUP, back to back): the other is
// noted first, and the request is named by it.
bool outroPendente(int& outro) {
  sigset_t pendentes;
  if (sigpending(&pendentes) != 0) return false;  // async-signal-safe
  for (int s : {SIGTERM, SIGINT})
    if (sigismember(&pendentes, s) == 1 && sigismember(&g_ignorados, s) != 1) {
      outro = s;
      return true;
    }
  return false;
}

// The handler of a thread that has the signals unblocked: the other signal stays pending (the
// handler's mask holds it) and comes again after it, to a request already noted.
void trata(int sinal) {
  if (int outro = 0; sinal == SIGHUP && outroPendente(outro)) anota(outro);
  anota(sinal);
}

// The program's handler, or (a signal the program was started with ignored) SIG_IGN, which a
// program started from here inherits as well.
void instalaTratador() {
  struct sigaction acao{};
  acao.sa_flags = SA_RESTART;
  acao.sa_mask = sinaisDoPrograma();
  for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
    acao.sa_handler = sigismember(&g_ignorados, sinal) == 1 ? SIG_IGN : trata;
    sigaction(sinal, &acao, nullptr);
  }
}

// The one thread that takes the program's signals: every other thread has them blocked.
void esperaSinais() {
  const sigset_t s = sinaisDoPrograma();
  for (;;) {
    int sinal = 0;
    if (sigwait(&s, &sinal) != 0) continue;
    if (int outro = 0; sinal == SIGHUP && outroPendente(outro)) {
      sigset_t so;
      sigemptyset(&so);
      sigaddset(&so, outro);
      if (sigwait(&so, &outro) == 0) anota(outro);  // pending: returns at once
    }
    anota(sinal);
  }
}

// A call into the engine whose thread has waited this long (done nothing: see below) is said, with
// who else has the database open (ms).
constexpr qint64 kAvisoDeEsperaMs = 3000;
// Once a signal came, a call into the engine whose thread has done nothing this long (it waits)
// while another program has the database open ends the program from outside the engine (ms): no
// signal reaches a wait inside it, and nothing else ends it. A wait that lasts longer ends it all the
// same, another program seen or not (one of another user's, which this one cannot see; the engine's
// own detach that does not return). A call that works, however long, is left to end.
constexpr qint64 kPresoNoMotorMs = 2000;
constexpr qint64 kPresoSemOutroMs = 5000;

// Who else has open the databases this program works on, for a wait inside the engine: at length
// (what to do about a stopped one) or short; empty when nobody else is seen.
QString quemTemOBanco(bool curto) {
  QStringList partes;
  for (const QString& banco : fb::databasesInUse()) {
    const QList<fb::OtherHolder> outros = fb::otherHoldersOf(banco);
    if (outros.isEmpty()) continue;
    QList<fb::OtherHolder> parados = outros;
    parados.removeIf([](const fb::OtherHolder& h) { return !h.stopped; });
    if (curto || parados.isEmpty())
      partes << QStringLiteral("por outro programa que tem o banco de dados %1 aberto (%2)")
                    .arg(banco, fb::holdersText(outros));
    else
      partes << QStringLiteral("pelo banco de dados %1: %2").arg(banco, fb::stoppedHoldersSentence(parados));
  }
  return partes.join(QStringLiteral("; e "));
}

// Ends the program held inside the engine after a signal, as a kill would leave its database (what
// was committed stands; the engine undoes the rest), saying so.
[[noreturn]] void terminaPresoNoMotor(int sinal, qint64 ms) {
  const QString quem = quemTemOBanco(true);
  const QString texto =
      (SinalDito() ? QString() : ErroSinal(sinal).text() + QLatin1Char(' ')) +
      QStringLiteral("Ele esperava dentro do Firebird havia %1 s%2 e termina sem esperar mais: o banco de dados fica "
                     "como depois de um kill, com o que foi confirmado até o último commit.")
          .arg(ms / 1000)
          .arg(quem.isEmpty() ? QString() : QLatin1Char(' ') + quem);
  const QByteArray bytes = texto.toLocal8Bit() + '\n';
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
  _exit(128 + sinal);
}

// Watches the calls into the engine (fb/chamadas.h): one that lasts is said once, naming who else has
// the database open (and, when that program is stopped, what to do); once a signal came, one that
// lasts ends the program.
std::atomic<AvisoDeEsperaNoMotor> g_aviso{nullptr};

void vigiaOMotor() {
  long long avisada = 0;  // the call already said (by when it began)
  bool avisoAberto = false;  // the windows' box shows it
  // Since when the call's thread has done nothing (neither run, nor waited for the disk, nor used
  // processor time): a call that only takes long on a busy machine is never taken for a wait, and
  // a signal ends it as any other moment of the program's work, at its next line.
  long long observada = 0, tiques = -1;
  QElapsedTimer parada;
  QElapsedTimer procurada;  // since the last look for who else has the database, in a wait not yet said
  for (;;) {
    ::usleep(100 * 1000);
    const fb::EngineCallNow chamada = fb::longestEngineCall();
    if (avisoAberto && chamada.began != avisada) {
      if (const AvisoDeEsperaNoMotor aviso = g_aviso.load()) aviso(QString());
      avisoAberto = false;
    }
    const fb::ThreadWork trabalho = fb::threadWork(chamada.thread);
    if (chamada.began != observada || trabalho.working || trabalho.ticks < 0 || trabalho.ticks > tiques + 1) {
      observada = chamada.began;
      parada.start();
    }
    tiques = trabalho.ticks;
    if (const int sinal = SinalRecebido(); sinal && chamada.ms >= kPresoNoMotorMs) {
      const qint64 semFazerNada = parada.elapsed();
      if (semFazerNada >= kPresoSemOutroMs || (semFazerNada >= kPresoNoMotorMs && !quemTemOBanco(true).isEmpty()))
        terminaPresoNoMotor(sinal, chamada.ms);
      continue;
    }
    // Only a call whose thread waits is said to wait for another program: one that works (a long
    // commit on a busy machine while the other program runs) is only slow, and says nothing.
    const qint64 esperando = parada.elapsed();
    if (chamada.began == 0 || chamada.began == avisada || esperando < kAvisoDeEsperaMs || SinalRecebido()) continue;
    // Nobody else to name: looked for again, once a second, while the wait lasts.
    if (procurada.isValid() && procurada.elapsed() < 1000) continue;
    procurada.start();
    const QString quem = quemTemOBanco(false);
    if (quem.isEmpty()) continue;
    avisada = chamada.began;
    procurada.invalidate();
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("o Firebird espera há %1 s %2. Este programa continua quando o banco de dados "
                                           "for solto (SIGTERM ou Ctrl+C o terminam).")
                                .arg(esperando / 1000)
                                .arg(quem)));
    if (const AvisoDeEsperaNoMotor aviso = g_aviso.load()) {
      aviso(QStringLiteral("O Firebird espera há %1 s %2. Este programa continua quando o banco de dados for solto.")
                .arg(esperando / 1000)
                .arg(quem));
      avisoAberto = true;
    }
  }
}

}  // namespace

void InstalaSinais() {
  static std::atomic<bool> instalados{false};
  if (instalados.exchange(true)) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
  // A signal the program was started with ignored stays ignored: the system dropped any that came
  // before this line, so taking the later ones would make the outcome a matter of timing.
  sigemptyset(&g_ignorados);
  for (int sinal : {SIGTERM, SIGINT, SIGHUP})
    if (struct sigaction atual{}; sigaction(sinal, nullptr, &atual) == 0 && atual.sa_handler == SIG_IGN)
      sigaddset(&g_ignorados, sinal);
  // Blocked here before any other thread exists, the signals stay blocked in every thread
  // made later (the engine's among them), which inherit this mask: no handler runs for them, the
  // engine's neither (it puts one in place even for an ignored signal), and the thread below takes
  // them one by one.
  const sigset_t s = sinaisDoPrograma();
  pthread_sigmask(SIG_BLOCK, &s, nullptr);
  // A thread that unblocks them all the same finds the program's handler, which notes them alike.
  instalaTratador();
  // Both threads start before the application object exists and never make a Qt object (what they
  // read of the system they read with its own calls): the first thread that makes one becomes Qt's
  // main thread, and a window made afterwards by the real one would get no click nor close.
  std::thread(esperaSinais).detach();
  std::thread(vigiaOMotor).detach();
  // An opening that waits for another program to attach (the SQL builder's, the benchmark's) ends
  // its wait on a signal; the database's own opening puts its own words in place of these.
  fb::setOpeningWait([](const QString& motivo, qint64 segundos, bool primeira) {
    VerificaSinal();
    if (primeira) std::fprintf(stderr, "%s\n", qPrintable(fb::openingWaitSentence(motivo, segundos)));
  });
}

void DefineAvisoDeEsperaNoMotor(AvisoDeEsperaNoMotor aviso) { g_aviso.store(aviso); }

void SinaisRepetidosAoPrograma() { g_repetidosAoPrograma.store(true); }

SinaisDesbloqueados::SinaisDesbloqueados() {
  // The engine may have put a handler of its own in place meanwhile: the program's goes back first.
  instalaTratador();
  const sigset_t s = sinaisDoPrograma();
  pthread_sigmask(SIG_UNBLOCK, &s, &antes_);
}

SinaisDesbloqueados::~SinaisDesbloqueados() { pthread_sigmask(SIG_SETMASK, &antes_, nullptr); }

int SinalRecebido() { return std::max(g_sinal.load(std::memory_order_relaxed), 0); }

int CodigoDeSaida(int codigo) {
  int nenhum = 0;
  if (g_sinal.compare_exchange_strong(nenhum, kSaidaDecidida) || nenhum == kSaidaDecidida) return codigo;
  if (!SinalDito()) DizNaSaidaDeErro(ErroSinal(nenhum).text());
  return 128 + nenhum;
}

int DescritorDosSinais() { return g_pipe[0]; }

int LeSinaisPendentes() {
  int primeiro = 0;
  char buf[16];
  if (g_pipe[0] < 0) return 0;
  for (ssize_t n; (n = read(g_pipe[0], buf, sizeof buf)) > 0;)
    if (!primeiro) primeiro = buf[0];
  return primeiro;
}

QString NomeDoSinal(int sinal) {
  switch (sinal) {
    case SIGTERM:
      return QStringLiteral("SIGTERM (pedido de término do programa, como o do fim da sessão)");
    case SIGINT:
      return QStringLiteral("SIGINT (Ctrl+C no terminal)");
    case SIGHUP:
      return QStringLiteral("SIGHUP (o terminal que iniciou o programa foi fechado)");
    default:
      return QStringLiteral("%1").arg(sinal);
  }
}

ErroSinal::ErroSinal(int sinal)
    : fb::Error(QStringLiteral("o programa recebeu o sinal %1 e está terminando.").arg(NomeDoSinal(sinal))),
      sinal_(sinal) {}

ErroSinal::ErroSinal(int sinal, const QString& complemento)
    : fb::Error(ErroSinal(sinal).text() + QLatin1Char(' ') + complemento), sinal_(sinal) {}

void NotaTextoImpresso(const QString& texto) {
  const int sinal = SinalRecebido();
  if (sinal && texto.contains(QStringLiteral("recebeu o sinal %1").arg(NomeDoSinal(sinal)))) g_dito.store(true);
}

bool SinalDito() { return SinalRecebido() && g_dito.load(); }

void DizNaSaidaDeErro(const QString& texto) {
  std::fprintf(stderr, "%s\n", qPrintable(texto));
  std::fflush(stderr);
  NotaTextoImpresso(texto);
}

void VerificaSinal() {
  if (const int s = SinalRecebido()) throw ErroSinal(s);
}

void SimulaSinal(int sinal) {
  g_dito.store(false);
  g_sinal.store(sinal);
  g_instanteDoSinal.store(sinal ? g_relogio.load()() : 0);
}

void DefineRelogioDosSinais(long long (*agora)()) { g_relogio.store(agora ? agora : nanossegundosAgora); }
