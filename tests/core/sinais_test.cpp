// Signals that are one event are one request to end: the program ends as it decides, saying so,
// however the two fall around a second's boundary; only a signal a real second after the first ends
// it by the signal's default. Each case runs in a process of its own, which takes two real signals
// while the clock the signals are timed by reads the instants the case gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <QTemporaryDir>
#include <QThread>

#include "core/sinais.h"
#include "fb/abertura.h"
#include "fb/chamadas.h"
#include "fb/database.h"

namespace {

struct Caso {
  const char* nome;
  int primeiro, segundo;
  long long instantes[2];  // nanoseconds of the clock when each is taken
  bool umPedido;           // one request: the program ends by itself (else by the second's default)
};

const long long* g_instantes = nullptr;
std::atomic<int> g_leituras{0};

long long relogioDoCaso() { return g_instantes[std::min(g_leituras.fetch_add(1), 1)]; }

// Whether the pipe of the signals holds n more signals within a few seconds.
bool esperaNoCano(int n) {
  QElapsedTimer t;
  t.start();
  while (n > 0 && t.elapsed() < 10000) {
    pollfd p{DescritorDosSinais(), POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char c;
      while (n > 0 && read(DescritorDosSinais(), &c, 1) == 1) --n;
    }
  }
  return n == 0;
}

// The case's process: takes the two signals one after the other, then ends as a program stopped
// by a signal does: its message, and 128 + the signal.
[[noreturn]] void recebeOsDois(const Caso& c) {
  g_instantes = c.instantes;
  DefineRelogioDosSinais(relogioDoCaso);
  InstalaSinais();
  ::kill(getpid(), c.primeiro);
  if (!esperaNoCano(1)) std::_Exit(2);
  ::kill(getpid(), c.segundo);
  if (!esperaNoCano(1)) std::_Exit(3);
  try {
    VerificaSinal();
  } catch (const ErroSinal& e) {
    DizNaSaidaDeErro(e.text());
  }
  std::exit(CodigoDeSaida(1));
}

TEST(Sinais, TwoSignalsWithinASecondAreOneRequestAcrossASecondsBoundary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Caso casos[] = {
      // A session's end: SIGTERM just before a second's boundary, SIGHUP 5 ms later, after it.
      {"SIGTERM e SIGHUP a 5 ms", SIGTERM, SIGHUP, {41'997'000'000, 42'002'000'000}, true},
      // A parent's death, once for each of its threads that ends.
      {"SIGTERM duas vezes a 3 ms", SIGTERM, SIGTERM, {41'999'000'000, 42'002'000'000}, true},
      {"SIGINT duas vezes quase um segundo depois", SIGINT, SIGINT, {41'000'500'000, 41'999'000'000}, true},
      // Ctrl+C again once the first did not end it.
      {"SIGINT duas vezes um segundo depois", SIGINT, SIGINT, {41'500'000'000, 42'500'000'000}, false},
      {"SIGTERM e SIGHUP um segundo e meio depois", SIGTERM, SIGHUP, {41'900'000'000, 43'400'000'000}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.umPedido) {
      const char* nome = c.primeiro == SIGTERM ? "SIGTERM" : "SIGINT";
      EXPECT_EXIT(recebeOsDois(c), testing::ExitedWithCode(128 + c.primeiro),
                  std::string("recebeu o sinal ") + nome + ".*está terminando");
    } else {
      EXPECT_EXIT(recebeOsDois(c), testing::KilledBySignal(c.segundo), "");
    }
  }
}

// A program with windows is told of a call that waits inside the engine while another program has
// the database open, and told again once the call ended: the box of the wait opens and closes.
void avisoEmTexto(const QString& texto) {
  std::fprintf(stderr, "%s\n", texto.isEmpty() ? "AVISO-FIM" : qPrintable("AVISO[" + texto + "]"));
}

// The call waits (its thread sleeps), or works all along (a long commit on a busy machine).
[[noreturn]] void esperaLongaNoMotor(const QString& banco, bool trabalha) {
  InstalaSinais();
  DefineAvisoDeEsperaNoMotor(avisoEmTexto);
  fb::noteDatabaseInUse(banco, true);
  {
    const fb::EngineCall chamada;
    // Well past the 3 s after which a waiting call is said, on a busy machine too.
    QElapsedTimer t;
    t.start();
    if (trabalha) {
      volatile unsigned long long soma = 0;
      while (t.elapsed() < 7000) soma = soma + 1;
    } else {
      QThread::msleep(7000);
    }
  }
  QThread::msleep(2000);
  std::_Exit(0);
}

TEST(Sinais, AWaitInsideTheEngineIsToldToTheWindowsAndEndsThere) {
  // The other program is this one, attached to the database: the case's process is a fork of it.
  GTEST_FLAG_SET(death_test_style, "fast");
  QTemporaryDir pasta;
  const QString banco = pasta.filePath("BANCO.GDB");
  fb::Database db;
  db.create(banco, "SYSDBA", "x", 4096, fb::ForcedWrites::Off);
  EXPECT_EXIT(esperaLongaNoMotor(fb::resolveDatabasePath(banco), false), testing::ExitedWithCode(0),
              QStringLiteral("AVISO\\[O Firebird espera .* por outro programa que tem o banco de dados .*BANCO.GDB "
                             "aberto \\(test_core, processo %1\\)\\. Este programa continua quando o banco de "
                             "dados for solto\\.\\]\nAVISO-FIM")
                  .arg(::getpid())
                  .toStdString());
  // A call that works all along is only slow: nothing is said of another program.
  EXPECT_EXIT(esperaLongaNoMotor(fb::resolveDatabasePath(banco), true), testing::ExitedWithCode(0),
              testing::Not(testing::HasSubstr("AVISO")));
  db.drop();
}

}  // namespace
