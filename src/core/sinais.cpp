#include "core/sinais.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_sinal{0};
std::atomic<long> g_segundoDoSinal{0};  // CLOCK_MONOTONIC seconds of the first signal
int g_pipe[2] = {-1, -1};

long segundosAgora() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
  return long(t.tv_sec);
}

void trata(int sinal) {
  const int errnoAntes = errno;
  int nenhum = 0;
  if (g_sinal.compare_exchange_strong(nenhum, sinal)) {
    g_segundoDoSinal.store(segundosAgora());
  } else if (segundosAgora() - g_segundoDoSinal.load() >= 1) {
    // The program did not end on the first signal: this one ends it as the default would.
    struct sigaction padrao{};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    sigaction(sinal, &padrao, nullptr);
    raise(sinal);
  }
  if (g_pipe[1] >= 0) {
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &c, 1);  // a full pipe already says it
  }
  errno = errnoAntes;
}

}  // namespace

void InstalaSinais() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction acao{};
  acao.sa_handler = trata;
  acao.sa_flags = SA_RESTART;
  sigemptyset(&acao.sa_mask);
  sigaction(SIGTERM, &acao, nullptr);
  sigaction(SIGINT, &acao, nullptr);
}

int SinalRecebido() { return g_sinal.load(std::memory_order_relaxed); }

int DescritorDosSinais() { return g_pipe[0]; }

int LeSinaisPendentes() {
  int ultimo = 0;
  char buf[16];
  if (g_pipe[0] < 0) return 0;
  for (ssize_t n; (n = read(g_pipe[0], buf, sizeof buf)) > 0;) ultimo = buf[n - 1];
  return ultimo;
}

QString NomeDoSinal(int sinal) {
  switch (sinal) {
    case SIGTERM:
      return QStringLiteral("SIGTERM (pedido de término do programa, como o do fim da sessão)");
    case SIGINT:
      return QStringLiteral("SIGINT (Ctrl+C no terminal)");
    default:
      return QStringLiteral("%1").arg(sinal);
  }
}

ErroSinal::ErroSinal(int sinal)
    : fb::Error(QStringLiteral("o programa recebeu o sinal %1 e está terminando.").arg(NomeDoSinal(sinal))),
      sinal_(sinal) {}

void VerificaSinal() {
  if (const int s = SinalRecebido()) throw ErroSinal(s);
}

void SimulaSinal(int sinal) {
  g_sinal.store(sinal);
  g_segundoDoSinal.store(segundosAgora());
}
