// Who else works on a database through a lock table of the engine: a process that is letting the
// database go (the last one removes its lock table and still maps it for a moment) is not one that
// works through a deleted table, and the opening goes on once it has left; one that stays is
// refused, naming it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fb/error.h"
#include "fb/motor.h"

namespace {

// A process that holds the database's file open and maps a lock table of the engine (its header
// says so) whose name it removes at once, as the last process to detach does; it leaves after
// `fica` ms. Returns its number once it is so.
pid_t segueComTabelaApagada(const QByteArray& banco, const QByteArray& tabela, int fica) {
  int canal[2];
  if (::pipe(canal) != 0) return -1;
  const pid_t filho = ::fork();
  if (filho == 0) {
    const int db = ::open(banco.constData(), O_RDONLY);
    const int t = ::open(tabela.constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    unsigned char pagina[4096] = {0xFF, 0x00, 0x01, 0x00};
    if (db < 0 || t < 0 || ::write(t, pagina, sizeof pagina) != ssize_t(sizeof pagina) ||
        ::mmap(nullptr, sizeof pagina, PROT_READ | PROT_WRITE, MAP_SHARED, t, 0) == MAP_FAILED ||
        ::unlink(tabela.constData()) != 0)
      ::_exit(1);
    [[maybe_unused]] const ssize_t escrito = ::write(canal[1], "x", 1);
    ::usleep(useconds_t(fica) * 1000);
    ::_exit(0);
  }
  ::close(canal[1]);
  char c = 0;
  const bool pronto = ::read(canal[0], &c, 1) == 1;
  ::close(canal[0]);
  return pronto ? filho : -1;
}

TEST(TabelaDeTravas, AProcessLettingTheDatabaseGoIsLookedAtAgainBeforeTheOpeningIsRefused) {
  QTemporaryDir dir;
  const QString banco = dir.filePath("DBMOVRA.GDB");
  {
    QFile f(banco);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QByteArray tabela = QFile::encodeName(dir.filePath("fb_lock_tabela"));
  struct Caso {
    const char* oQue;
    int fica;  // ms
    bool recusa;
  } casos[] = {{"sai logo", 300, false}, {"fica", 8000, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    const pid_t outro = segueComTabelaApagada(QFile::encodeName(banco), tabela, c.fica);
    ASSERT_GT(outro, 0);
    const QString nome = fb::processName(outro);
    QString recusa;
    try {
      fb::confirmLockTable(banco);
    } catch (const fb::Error& e) {
      recusa = e.text();
    }
    ::kill(outro, SIGKILL);
    ::waitpid(outro, nullptr, 0);
    EXPECT_EQ(!recusa.isEmpty(), c.recusa) << recusa.toStdString();
    if (c.recusa) {
      EXPECT_TRUE(recusa.contains(QStringLiteral("está aberto por outro programa (%1) que ainda trabalha pela pasta de "
                                                 "travas do Firebird %2 que foi apagada")
                                      .arg(nome, dir.path())))
          << recusa.toStdString();
    }
  }
}

}  // namespace
