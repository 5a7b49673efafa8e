// The opening's gate (one program at a time attaches to a database) and the folders a database may
// lie in (none that another user can change).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <mutex>
#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "fb/abertura.h"
#include "fb/database.h"
#include "fb/motor.h"
#include "fb/trava.h"
#include "support/test_support.h"

using testing_support::PortaoTomado;

namespace {

// The text of the refusal that `abre` throws (fb::Error); a failure when it goes through, or says
// the database does not exist.
QString recusaDe(const std::function<void()>& abre) {
  try {
    abre();
    ADD_FAILURE() << "aceita";
  } catch (const fb::DatabaseNotFound& e) {
    ADD_FAILURE() << "dita como inexistente: " << e.text().toStdString();
  } catch (const fb::Error& e) {
    return e.text();
  }
  return QString();
}

struct LimiteDeEspera {
  int antes = fb::openingWaitLimit();
  fb::OpeningWait esperaAntes;
  explicit LimiteDeEspera(int ms, fb::OpeningWait espera) : esperaAntes(fb::setOpeningWait(std::move(espera))) {
    fb::setOpeningWaitLimit(ms);
  }
  ~LimiteDeEspera() {
    fb::setOpeningWaitLimit(antes);
    fb::setOpeningWait(std::move(esperaAntes));
  }
};

// While another program holds the gate, an opening waits, saying so, and attaches as soon as the
// gate is let go; held past the limit, it refuses naming that program; a wait given up (a signal,
// Cancelar) attaches nothing. The gate's file stays in the folder, the user's alone.
TEST(Abertura, AnOpeningWaitsForTheGateRefusesByNameAfterTheLimitAndCanBeLeft) {
  testing_support::TempDir d;
  const QString banco = d.file("BANCO.GDB");
  {
    fb::Database novo;
    novo.create(banco, "SYSDBA", "x");
  }

  {  // Past the limit: refused, naming the holder (this process here).
    QStringList ditos;
    LimiteDeEspera limite(600, [&ditos](const QString& motivo, qint64 segundos, bool primeira) {
      if (primeira) ditos << fb::openingWaitSentence(motivo, segundos);
    });
    PortaoTomado outro(banco);
    fb::Database db;
    try {
      db.attach(banco, "SYSDBA", "x");
      FAIL() << "abriu com o portão tomado";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("o banco de dados %1 não foi aberto: outro programa (").arg(banco)))
          << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(QStringLiteral("processo %1) começou a abri-lo e não terminou").arg(::getpid())))
          << e.text().toStdString();
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(ditos, QStringList{"outro programa está abrindo o banco de dados: aguarde… (0 s)"});
  }
  {  // Left by the one waiting: nothing attached.
    struct Desistiu {};
    LimiteDeEspera limite(60000, [](const QString&, qint64, bool) { throw Desistiu{}; });
    PortaoTomado outro(banco);
    fb::Database db;
    EXPECT_THROW(db.attach(banco, "SYSDBA", "x"), Desistiu);
    EXPECT_FALSE(db.connected());
  }
  {  // Let go while it waits: it attaches.
    int chamadas = 0;
    auto outro = std::make_unique<PortaoTomado>(banco);
    LimiteDeEspera limite(60000, [&](const QString&, qint64, bool) {
      if (++chamadas == 3) outro.reset();
    });
    fb::Database db;
    db.attach(banco, "SYSDBA", "x");
    EXPECT_TRUE(db.connected());
    EXPECT_GE(chamadas, 3);
  }
  QStringList deixados = QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  deixados.removeAll(fb::kLockFolderName);
  EXPECT_EQ(deixados, (QStringList{"BANCO.GDB", fb::kGateFileName}));
  EXPECT_EQ(QFileInfo(fb::OpeningGate::fileOf(banco)).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The wait for the gate names a program of the user's stopped while it held it (Ctrl-Z, a debugger),
// with how it goes on, and so does the refusal.
TEST(Abertura, AWaitForTheGateNamesAStoppedHolder) {
  testing_support::TempDir d;
  const QString banco = QFileInfo(d.path()).canonicalFilePath() + "/BANCO.GDB";
  {
    fb::Database novo;
    novo.create(banco, "SYSDBA", "x");
  }
  using Trava = testing_support::TravaDeOutroProcesso;
  const Trava outro(fb::OpeningGate::fileOf(banco), Trava::Tipo::Flock, uid_t(-1), true);
  ASSERT_GT(outro.pid(), 0);
  const auto preenche = [&](const char* t) { return QString::fromUtf8(t).replace("%2", QString::number(outro.pid())); };
  QStringList ditos;
  LimiteDeEspera limite(600, [&ditos](const QString& motivo, qint64, bool primeira) {
    if (primeira) ditos << motivo;
  });
  fb::Database db;
  const QString t = recusaDe([&] { db.attach(banco, "SYSDBA", "x"); });
  EXPECT_EQ(ditos, QStringList{preenche(
                       "outro programa (test_fb, processo %2) está abrindo o banco de dados e está parado (por Ctrl-Z "
                       "num terminal, ou por um depurador): deixe-o continuar (fg no terminal dele, ou kill -CONT %2) ou "
                       "feche-o: aguarde…")});
  EXPECT_TRUE(t.contains(preenche(
      "não foi aberto: outro programa (test_fb, processo %2) começou a abri-lo e não terminou em 0 s. Enquanto um "
      "programa abre o banco de dados, nenhum outro o abre, para que dois programas nunca se juntem a ele ao mesmo "
      "tempo por travas diferentes. Esse programa está parado (por Ctrl-Z num terminal, ou por um depurador): deixe-o "
      "continuar (fg no terminal dele, ou kill -CONT %2) ou feche-o, e abra o banco de dados de novo.")))
      << t.toStdString();
  EXPECT_FALSE(db.connected());
}

// Whether a process holds a lock on the file `st` (by the kernel's list, whatever its kind).
bool travado(const struct stat& st) {
  QFile locks("/proc/locks");
  if (!locks.open(QIODevice::ReadOnly)) return false;
  const QByteArray fim = ":" + QByteArray::number(quint64(st.st_ino)) + " ";
  for (const QByteArray& linha : locks.readAll().split('\n'))
    if (!linha.contains("->") && linha.contains(fim)) return true;
  return false;
}

// A lock file that another user opened while it was open to all (an earlier version left it 0644)
// and locks, through its own process or a child that outlived it (the kernel's list then names a
// process that ended): a lock that no process of the user's holds holds nobody up. The file is
// closed, replaced at once by a new one of the user's alone, and the other keeps its lock on the file
// put aside; the gate goes on without a wait, and so does a lock file taken directly, for every kind
// of lock. Another user exists for root only.
TEST(Abertura, ALockThatNoProcessOfTheUsersHoldsIsAnotherUsersAndHoldsNobodyUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "só o root inicia um programa de outro usuário";
  testing_support::TempDir d;
  const QString pasta = QFileInfo(d.path()).canonicalFilePath();
  const QString banco = pasta + "/BANCO.GDB";
  {
    fb::Database novo;
    novo.create(banco, "SYSDBA", "x");
  }
  using Trava = testing_support::TravaDeOutroProcesso;
  struct Caso {
    const char* nome;
    bool portao;  // the gate, through an attachment; else a lock file of that kind taken directly
    fb::LockKind tipo;
    Trava::Tipo outro;
    bool orfao;
  };
  const Caso casos[] = {
      {"portão, flock de outro usuário", true, fb::LockKind::Flock, Trava::Tipo::Flock, false},
      {"portão, flock de um filho que sobreviveu a quem o tomou", true, fb::LockKind::Flock, Trava::Tipo::Flock, true},
      {"arquivo de flock, filho órfão", false, fb::LockKind::Flock, Trava::Tipo::Flock, true},
      {"arquivo de trava de registro, trava de processo", false, fb::LockKind::Record, Trava::Tipo::Registro, false},
      {"arquivo de trava de registro, descrição aberta de um filho órfão", false, fb::LockKind::Record,
       Trava::Tipo::DescricaoAberta, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString arquivo = c.portao ? fb::OpeningGate::fileOf(banco) : pasta + "/BANCO.GDB.trava";
    QFile::remove(arquivo);
    QFile(arquivo).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
    struct stat antes {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &antes), 0);
    const Trava outro(arquivo, c.outro, 4242, false, c.orfao);
    ASSERT_GT(outro.pid(), 0);
    const std::optional<fb::LockHolder> quem = fb::lockHolderOf(antes, c.tipo);
    ASSERT_TRUE(quem);
    EXPECT_TRUE(quem->otherUser);
    EXPECT_EQ(quem->pid, outro.pid());  // root sees which, through the descriptors
    QStringList ditos;
    LimiteDeEspera limite(5000, [&ditos](const QString& motivo, qint64, bool) { ditos << motivo; });
    if (c.portao) {
      fb::Database db;
      db.attach(banco, "SYSDBA", "x");
      EXPECT_TRUE(db.connected());
    } else {
      fb::LockFile trava(arquivo, c.tipo, c.tipo == fb::LockKind::Record, {"x", "x", "x", "x"});
      EXPECT_TRUE(trava.take());
      EXPECT_TRUE(trava.held());
    }
    EXPECT_EQ(ditos, QStringList());
    struct stat depois {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &depois), 0);
    EXPECT_NE(depois.st_ino, antes.st_ino);
    EXPECT_EQ(depois.st_mode & 07777, 0600u);
    EXPECT_EQ(depois.st_uid, 0u);
    EXPECT_TRUE(travado(antes));  // the other user keeps what they locked, which no name leads to
    EXPECT_EQ(QDir(pasta).entryList({"*.nova-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
  }
}

// Two programs of the user's never both hold one lock file, even while files are replaced under them
// (as root, another user holds the first file, and the takers replace it as they meet it): each
// taker checks, once it has the lock, that the name still leads to the file it locked, and a
// replacement waits for a program of the user's that still held the file put aside.
TEST(Abertura, TwoTakersOfTheUsersNeverBothHoldALockFile) {
  testing_support::TempDir d;
  const QString arquivo = d.file("BANCO.GDB.trava");
  QFile(arquivo).open(QIODevice::WriteOnly);
  ::chmod(QFile::encodeName(arquivo).constData(), 0644);
  using Trava = testing_support::TravaDeOutroProcesso;
  std::unique_ptr<Trava> outro;
  if (::geteuid() == 0) outro = std::make_unique<Trava>(arquivo, Trava::Tipo::Flock, 4242, false, true);
  // What the takers say goes to a file of the test's: a plain user's takers meet no other user, and
  // none of them may say that another user held the file.
  const QString ditos = d.file("ditos.txt");
  const int erroAntes = ::dup(STDERR_FILENO);
  {
    const int f = ::open(QFile::encodeName(ditos).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(f, 0);
    ::dup2(f, STDERR_FILENO);
    ::close(f);
  }
  std::atomic<int> dentro{0}, maximo{0}, vezes{0};
  std::mutex recusasMutex;
  QStringList recusas;
  std::vector<std::thread> tomadores;
  for (int t = 0; t < 4; ++t)
    tomadores.emplace_back([&, t] {
      // A refusal is the test's failure, said with its text: never an abort that leaves the test's
      // own processes behind.
      try {
        for (int i = 0; i < 25; ++i) {
          fb::LockFile trava(arquivo, fb::LockKind::Flock, false, {"x", "x", "x", "x"});
          while (!trava.take()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          const int agora = ++dentro;
          maximo = std::max(maximo.load(), agora);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          --dentro;
          ++vezes;
          trava.release((i + t) % 3 == 0);  // some remove the file as they let go, as the creation does
        }
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> lock(recusasMutex);
        recusas << fb::messageOf(e);
      }
    });
  for (std::thread& t : tomadores) t.join();
  ::dup2(erroAntes, STDERR_FILENO);
  ::close(erroAntes);
  if (::geteuid() != 0) {
    EXPECT_EQ(QString::fromUtf8(testing_support::readFile(ditos)), QString());
  }
  EXPECT_EQ(recusas, QStringList());
  EXPECT_EQ(vezes, 100);
  EXPECT_EQ(maximo, 1);
}

// A process's name goes into a message as one line: a line break or another control character in it
// (a process may call itself anything) is shown by its code.
TEST(Abertura, AProcessNameWithAControlCharacterStaysOneLine) {
  int pronto[2];
  ASSERT_EQ(::pipe(pronto), 0);
  const pid_t filho = ::fork();
  if (filho == 0) {
    ::prctl(PR_SET_NAME, "sped\nfalso\tx", 0, 0, 0);
    if (::write(pronto[1], "1", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(pronto[0], &c, 1), 1);
  const QString nome = fb::processName(filho);
  ::kill(filho, SIGKILL);
  ::waitpid(filho, nullptr, 0);
  ::close(pronto[0]);
  ::close(pronto[1]);
  EXPECT_EQ(nome, QStringLiteral("sped[LF]falso[código 9]x, processo %1").arg(filho));
}

// A folder of the database, or one above it, that another user can write (without the sticky
// bit; the database's own folder, with it too) is refused before anything is made in it, naming
// it, its permissions and what to do; one that only its user (or root) can write, or a sticky one
// above, is fine.
TEST(Abertura, AFolderThatAnotherUserCanWriteIsRefusedBeforeAnythingIsMadeInIt) {
  struct Caso {
    const char* nome;
    mode_t acima, pasta;  // the folder above the database's, and the database's
    const char* recusada;  // which of the two is named ("" when none)
  };
  const Caso casos[] = {
      {"só do usuário", 0700, 0755, ""},
      {"pegajosa acima", 01777, 0700, ""},
      {"aberta a todos", 0700, 0777, "pasta"},
      {"outros gravam", 0755, 0757, "pasta"},
      {"aberta acima", 0777, 0700, "acima"},
      {"pegajosa e aberta", 0700, 01777, "pasta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testing_support::TempDir d;
    const QString acima = d.file("acima"), pasta = acima + "/DADOS", banco = pasta + "/BANCO.GDB";
    ASSERT_TRUE(QDir().mkpath(pasta));
    ::chmod(QFile::encodeName(acima).constData(), c.acima);
    ::chmod(QFile::encodeName(pasta).constData(), c.pasta);
    fb::Database db;
    if (!*c.recusada) {
      EXPECT_NO_THROW(db.create(banco, "SYSDBA", "x"));
      continue;
    }
    const QString nomeada = QString::fromLatin1(c.recusada) == "pasta" ? pasta : acima;
    const mode_t modo = QString::fromLatin1(c.recusada) == "pasta" ? c.pasta : c.acima;
    for (int vez = 0; vez < 2; ++vez) {
      const QString t = recusaDe([&] {
        if (vez == 0) db.create(banco, "SYSDBA", "x");
        else db.attach(banco, "SYSDBA", "x");
      });
      EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões %2, do usuário %3")
                                 .arg(nomeada, QString::number(modo, 8), fb::userName(::geteuid()))))
          << t.toStdString();
      // The database's own folder, the user's: closed to the others, sticky or not.
      const QString conselho = (modo & S_ISVTX) ? QStringLiteral("chmod 700 \"%1\"").arg(nomeada)
                                                : QStringLiteral("chmod go-w \"%1\"").arg(nomeada);
      EXPECT_TRUE(t.contains(conselho)) << t.toStdString();
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  }
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A folder's owner, group and mode, as root alone can give another user's.
void daA(const QString& pasta, uid_t dono, gid_t grupo, mode_t modo) {
  const QByteArray p = QFile::encodeName(pasta);
  if ((dono != ::geteuid() || grupo != ::getegid()) && ::lchown(p.constData(), dono, grupo) != 0) ADD_FAILURE() << "chown";
  if (::chmod(p.constData(), modo) != 0) ADD_FAILURE() << "chmod";
}

QStringList conteudo(const QString& pasta) {
  return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

// Every folder the resolution walks through is judged by the folder rule: one that holds a link it
// follows (here `guarda`, reached only through the links: prog/DADOS -> ../guarda/R -> ../alvo),
// as well as the folders of the path as given and resolved. A refusal names the folder itself; for
// one reached through a link (prog/DADOS), the folder the link leads to too, on which chown and
// chmod are advised (they follow the link). Nothing is made behind a refused path.
TEST(Abertura, EveryFolderTheResolutionWalksThroughIsJudgedAndTheAdviceActsOnTheRealFolder) {
  const uid_t eu = ::geteuid();
  const gid_t meuGrupo = ::getegid();
  struct Caso {
    const char* nome;
    mode_t guarda;
    uid_t donoGuarda;
    gid_t grupoGuarda;
    mode_t alvo;
    uid_t donoAlvo;
    const char* recusada;  // "guarda", "alvo", or "" when the path is fine
    const char* porque;
    bool soRoot = false;  // only root gives a folder to another user (nobody) or group (nogroup)
  };
  const Caso casos[] = {
      {"guarda só do usuário", 0755, eu, meuGrupo, 0755, eu, "", ""},
      {"guarda pegajosa e aberta", 01777, eu, meuGrupo, 0755, eu, "", ""},
      {"guarda aberta a todos", 0777, eu, meuGrupo, 0755, eu, "guarda", "qualquer usuário pode gravar nela"},
      {"guarda de outro usuário", 0755, kNobody, kNogroup, 0755, eu, "guarda", "pertence ao usuário nobody", true},
      {"guarda de um grupo com outros", 0775, eu, kNogroup, 0755, eu, "guarda", "os usuários do grupo nogroup", true},
      {"alvo aberto a todos", 0755, eu, meuGrupo, 0757, eu, "alvo", "qualquer usuário pode gravar nela"},
      {"alvo de outro usuário", 0755, eu, meuGrupo, 0755, kNobody, "alvo", "pertence ao usuário nobody", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.soRoot && eu != 0) continue;
    testing_support::TempDir d;
    const QString base = QFileInfo(d.path()).canonicalFilePath();
    const QString guarda = base + "/guarda", alvo = base + "/alvo", dados = base + "/prog/DADOS";
    ASSERT_TRUE(QDir().mkpath(guarda) && QDir().mkpath(alvo) && QDir().mkpath(base + "/prog"));
    ASSERT_TRUE(QFile::link("../guarda/R", dados));
    ASSERT_TRUE(QFile::link("../alvo", guarda + "/R"));
    const QString banco = dados + "/BANCO.GDB";
    {
      fb::Database novo;
      novo.create(alvo + "/BANCO.GDB", "SYSDBA", "x");
    }
    daA(guarda, c.donoGuarda, c.grupoGuarda, c.guarda);
    daA(alvo, c.donoAlvo, c.donoAlvo == eu ? meuGrupo : kNogroup, c.alvo);
    fb::Database db;
    if (!*c.recusada) {
      EXPECT_NO_THROW(db.attach(banco, "SYSDBA", "x"));
      EXPECT_EQ(db.path(), alvo + "/BANCO.GDB");
      continue;
    }
    const bool peloLink = QString::fromLatin1(c.recusada) == "alvo";
    const QString real = peloLink ? alvo : guarda;
    const QString peloCaminho = peloLink ? QStringLiteral(", a que o caminho %1 leva, pode").arg(dados) : QString();
    const bool deOutroUsuario = (peloLink ? c.donoAlvo : c.donoGuarda) != eu;
    for (int vez = 0; vez < 3; ++vez) {
      const QString t = recusaDe([&] {
        if (vez == 0) db.attach(banco, "SYSDBA", "x");
        else if (vez == 1) db.create(dados + "/NOVO.GDB", "SYSDBA", "x");
        else fb::Database::drop(banco, "SYSDBA", "x");
      });
      EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões").arg(real))) << t.toStdString();
      // A creation finds its name missing in the folder itself, as the walk found it; the others
      // find the folder as the path names it too.
      if (vez != 1) {
        EXPECT_TRUE(t.contains(peloCaminho)) << t.toStdString();
      }
      EXPECT_TRUE(t.contains(QString::fromUtf8(c.porque))) << t.toStdString();
      EXPECT_TRUE(t.contains(QStringLiteral("chmod go-w \"%1\"").arg(real))) << t.toStdString();
      if (deOutroUsuario) {
        EXPECT_TRUE(t.contains(QStringLiteral("chown root \"%1\"").arg(real))) << t.toStdString();
      }
    }
    EXPECT_EQ(conteudo(alvo), (QStringList{"BANCO.GDB", fb::kGateFileName}));
  }
}

// A folder missing in a folder where other users can add names (sticky, and others or a group with
// other users can write it: /tmp, root:G 1775) could be made by one of them a moment later, a link
// to a folder of theirs. An opening or a drop says the database does not exist; a creation by the
// engine makes no folder; the program's opening makes the folder itself, its own, or refuses what
// another user put there first. The file itself is never made there: such a folder is no
// database's. A folder only the user can write keeps the name as it is, for the opening to say it
// is missing.
TEST(Abertura, ANameMissingWhereOthersCouldMakeItIsMadeByTheProgramOrRefused) {
  const uid_t eu = ::geteuid();
  struct Caso {
    const char* nome;
    mode_t modo;
    gid_t grupo;  // 0: the user's own
    bool outrosCriam;
    const char* porque;
  };
  const Caso casos[] = {
      {"pegajosa aberta a todos", 01777, 0, true, "qualquer usuário pode gravar nela"},
      {"pegajosa de um grupo com outros", 01775, kNogroup, true, "os usuários do grupo nogroup podem gravar nela"},
      {"só do usuário", 0755, 0, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.grupo && eu != 0) continue;  // only root gives a folder to another group
    testing_support::TempDir d;
    const QString comum = QFileInfo(d.path()).canonicalFilePath() + "/comum";
    ASSERT_TRUE(QDir().mkpath(comum));
    daA(comum, eu, c.grupo ? c.grupo : ::getegid(), c.modo);
    const QString pasta = comum + "/L", banco = pasta + "/BANCO.GDB";

    fb::Database db;
    try {  // An opening: the database does not exist, and nothing is made.
      db.attach(banco, "SYSDBA", "x");
      FAIL() << "abriu";
    } catch (const fb::DatabaseNotFound& e) {
      if (c.outrosCriam) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("%1 não existe, e a pasta %2 deixa outros usuários criarem nomes "
                                                     "nela (%3")
                                          .arg(pasta, comum, QString::fromUtf8(c.porque))))
            << e.text().toStdString();
      }
    }
    if (c.outrosCriam) {
      // The engine's creation: a missing folder above the file is refused.
      const QString criacao = recusaDe([&] { db.create(banco, "SYSDBA", "x"); });
      EXPECT_TRUE(criacao.contains(QStringLiteral("o banco de dados %1 não foi criado: %2 não existe").arg(banco, pasta)))
          << criacao.toStdString();
      // A file missing there: neither opened nor created, its folder named.
      for (const bool cria : {false, true}) {
        const QString t = recusaDe([&] {
          if (cria) db.create(comum + "/B.GDB", "SYSDBA", "x");
          else db.attach(comum + "/B.GDB", "SYSDBA", "x");
        });
        EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões").arg(comum))) << t.toStdString();
      }
      EXPECT_FALSE(QFileInfo::exists(comum + "/B.GDB"));
    }
    EXPECT_FALSE(QFileInfo::exists(pasta));

    // The program's opening: made, the user's own folder (not a link), where others could make it.
    EXPECT_EQ(fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade), banco);
    struct stat st {};
    if (!c.outrosCriam) {
      EXPECT_FALSE(QFileInfo::exists(pasta));
      continue;
    }
    ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, eu);
    EXPECT_EQ(st.st_mode & 022, 0u);
    if (eu != 0) continue;
    // Made first by another user, as a link to a folder of theirs: refused by name, nothing made.
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    const QString deles = d.file("deles");
    ASSERT_TRUE(QDir().mkpath(deles));
    daA(deles, kNobody, kNogroup, 0755);
    ASSERT_TRUE(QFile::link(deles, pasta));
    ASSERT_EQ(::lchown(QFile::encodeName(pasta).constData(), kNobody, kNogroup), 0);
    try {
      fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade);
      FAIL() << "seguiu o link de outro usuário";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("passa pelo link simbólico %1 (para %2), que pertence ao usuário nobody")
                                        .arg(pasta, deles)))
          << e.text().toStdString();
    }
    EXPECT_TRUE(conteudo(deles).isEmpty());
  }
}

// A data folder is one user's: the folder that holds the database's file, where its links lead, is
// refused when other users can add names to it, sticky bit or not, naming it and advising a folder
// of the user's own made in it; a database file of another user is refused, for root too, naming
// its owner. Both before the engine attaches: nothing is made beside the file. A sticky folder
// above the program's folder (as /tmp) is fine.
TEST(Abertura, TheFolderThatHoldsTheFileIsOneUsersAndSoIsTheFile) {
  const uid_t eu = ::geteuid();
  struct Caso {
    const char* nome;
    bool dadosLink;  // prog/DADOS a link to `comum`; else prog lies in `comum`, its DADOS a folder
    mode_t comum, dados;
    gid_t grupoComum;     // 0: the user's own
    bool arquivoDeOutro;  // the database's file given to nobody (root alone can)
    const char* recusa;   // "pasta" (the file's folder), "arquivo" (the file), "" (opened)
    bool soRoot = false;
  };
  const Caso casos[] = {
      {"DADOS pegajosa e aberta, com o arquivo de outro usuário", false, 0755, 01777, 0, true, "pasta"},
      {"DADOS um link para uma pasta pegajosa e aberta", true, 01777, 0, 0, false, "pasta"},
      {"DADOS um link para uma pasta pegajosa de um grupo com outros", true, 01775, 0, kNogroup, false, "pasta", true},
      {"arquivo de outro usuário em DADOS só do usuário", false, 0755, 0755, 0, true, "arquivo", true},
      {"pasta do programa numa pasta pegajosa e aberta", false, 01777, 0755, 0, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.soRoot && eu != 0) continue;
    testing_support::TempDir d;
    const QString base = QFileInfo(d.path()).canonicalFilePath(), comum = base + "/comum";
    const QString prog = c.dadosLink ? base + "/prog" : comum + "/prog";
    const QString real = c.dadosLink ? comum : prog + "/DADOS", banco = prog + "/DADOS/BANCO.GDB";
    ASSERT_TRUE(QDir().mkpath(comum) && QDir().mkpath(prog));
    if (c.dadosLink) {
      ASSERT_TRUE(QFile::link(comum, prog + "/DADOS"));
    } else {
      ASSERT_TRUE(QDir().mkpath(real));
      daA(real, eu, ::getegid(), c.dados);
    }
    daA(comum, eu, c.grupoComum ? c.grupoComum : ::getegid(), c.comum);
    fb::Database db;
    if (!*c.recusa) {
      EXPECT_NO_THROW(db.create(banco, "SYSDBA", "x"));
      db.detach();
      EXPECT_NO_THROW(db.attach(banco, "SYSDBA", "x"));
      continue;
    }
    const QString arquivo = real + "/BANCO.GDB";
    {
      QFile f(arquivo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (c.arquivoDeOutro && eu == 0) {
      ASSERT_EQ(::lchown(QFile::encodeName(arquivo).constData(), kNobody, kNogroup), 0);
    }
    const bool pasta = QString::fromLatin1(c.recusa) == "pasta";
    const mode_t modo = c.dadosLink ? c.comum : c.dados;
    for (int vez = 0; vez < 4; ++vez) {
      SCOPED_TRACE(vez);
      const QString t = recusaDe([&] {
        if (vez == 0) db.attach(banco, "SYSDBA", "x");
        else if (vez == 1) db.create(banco, "SYSDBA", "x");
        else if (vez == 2) fb::Database::drop(banco, "SYSDBA", "x");
        else fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade);  // the program's opening
      });
      if (pasta) {
        EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões %2, do usuário %3")
                                   .arg(real, QString::number(modo, 8), fb::userName(eu))))
            << t.toStdString();
        // Reached through the link DADOS: named as the path names it too.
        const QString peloLink = c.dadosLink ? QStringLiteral(", a que o caminho %1/DADOS leva").arg(prog) : QString();
        EXPECT_TRUE(t.contains(peloLink + ", onde fica o arquivo dele, deixa outros usuários criarem nomes nela"))
            << t.toStdString();
        // A real folder of the user's own is closed to the others; one a link leads to (which
        // may be shared by design) gets a folder of the user's own in it, for the link to lead to.
        const QString conselho = c.dadosLink
                                     ? QStringLiteral("mkdir -m 700 \"%1/dados-%2\"), ponha nela o banco de dados e "
                                                      "faça o link %3/DADOS levar a ela")
                                           .arg(real, fb::userName(eu), prog)
                                     : QStringLiteral("Feche-a aos outros usuários (chmod 700 \"%1\")").arg(real);
        EXPECT_TRUE(t.contains(conselho)) << t.toStdString();
        EXPECT_FALSE(t.contains("pegajoso")) << t.toStdString();
        // Another user's file there is named at once: closing the folder would not open it.
        if (c.arquivoDeOutro && eu == 0) {
          EXPECT_TRUE(t.contains(QStringLiteral("O arquivo dele, %1, também não é do usuário %2, mas do usuário nobody")
                                     .arg(arquivo, fb::userName(eu))))
              << t.toStdString();
        }
      } else {
        EXPECT_TRUE(t.contains(QStringLiteral("o arquivo dele, %1, pertence ao usuário %2, e não ao usuário %3")
                                   .arg(arquivo, fb::userName(kNobody), fb::userName(eu))))
            << t.toStdString();
      }
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(conteudo(real), QStringList{"BANCO.GDB"});
  }
}

// A group id that nobody has: neither a group of the system nor any user's own.
gid_t grupoSemNinguem() {
  for (gid_t g = 4243;; ++g) {
    bool deAlguem = ::getgrgid(g) != nullptr;
    ::setpwent();
    while (const passwd* p = ::getpwent()) deAlguem = deAlguem || p->pw_gid == g;
    ::endpwent();
    if (!deAlguem) return g;
  }
}

// An ACL counts as the mode's bits do. An entry that lets another user (or a group with another
// member) write in a folder of the path is refused as others' write bit is (a sticky folder above
// the file's is fine; the file's own folder, sticky or not, is not); one that the mask reduces, or
// that gives read only, is fine. A default ACL on the file's folder (or on a folder where the
// program would make one) giving others access to what is made there, whatever its mask, is refused
// too. Each refusal names the entry and the setfacl that takes it out, before anything is made. (The
// file's own ACL is closed: see TheDatabasesFileIsMadeAndKeptTheUsersAlone. Another user is a number
// here: no such user need exist.)
TEST(Abertura, AnAclEntryForAnotherUserCountsAsTheModesBitsDo) {
  const gid_t comOutros = testing_support::GrupoComOutros(), semNinguem = grupoSemNinguem();
  struct Caso {
    const char* nome;
    const char* onde;  // "prog", "DADOS" or "arquivo"
    mode_t modo;       // the folder's mode (0: as made)
    QStringList acl;
    bool padrao;        // the default ACL
    const char* recusa; // what the refusal says, after the entries; "" when fine
    const char* conselho;
  };
  const QString g = QStringLiteral("g:%1:rwx").arg(comOutros), gSem = QStringLiteral("g:%1:rwx").arg(semNinguem);
  const std::vector<Caso> casos{
      {"u:outro:rwx em DADOS", "DADOS", 0755, {"u:4242:rwx"}, false,
       "pode ser alterada por outros usuários: a ACL dela (lista de controle de acesso) dá a outros usuários a permissão "
       "de gravar nela: u:4242:rwx",
       "setfacl -x u:4242 \"%1\"; ou setfacl -b \"%1\""},
      {"u:outro:rwx em DADOS pegajosa", "DADOS", 01755, {"u:4242:rwx"}, false,
       ", onde fica o arquivo dele, deixa outros usuários criarem nomes nela: a ACL dela (lista de controle de acesso) "
       "dá a outros usuários a permissão de gravar nela: u:4242:rwx",
       "setfacl -x u:4242 \"%1\""},
      {"u:outro:rwx na pasta do programa", "prog", 0755, {"u:4242:rwx"}, false,
       "pode ser alterada por outros usuários: a ACL dela (lista de controle de acesso) dá a outros usuários a permissão "
       "de gravar nela: u:4242:rwx",
       "setfacl -x u:4242 \"%1\""},
      {"grupo com outros, rwx, em DADOS", "DADOS", 0755, {g}, false,
       "a permissão de gravar nela: g:", "setfacl -x g:"},
      {"padrão u:outro:rwx em DADOS", "DADOS", 0755, {"u:4242:rwx"}, true,
       ", onde fica o arquivo dele, tem uma ACL padrão (default) que dá a outros usuários acesso ao que for criado nela: "
       "u:4242:rwx",
       "setfacl -d -x u:4242 \"%1\"; ou setfacl -k \"%1\""},
      {"padrão u:outro:r-- em DADOS", "DADOS", 0755, {"u:4242:r--"}, true, "acesso ao que for criado nela: u:4242:r--",
       "setfacl -d -x u:4242"},
      // The mode the engine makes the file with raises the mask of what it inherits.
      {"padrão u:outro:rwx com a máscara vazia em DADOS", "DADOS", 0755, {"u:4242:rwx", "m::---"}, true,
       ", onde fica o arquivo dele, tem uma ACL padrão (default) que dá a outros usuários acesso ao que for criado nela: "
       "u:4242:rwx",
       "setfacl -d -x u:4242 \"%1\"; ou setfacl -k \"%1\""},
      {"u:outro:r-x em DADOS", "DADOS", 0755, {"u:4242:r-x"}, false, "", ""},
      {"u:outro:rwx em DADOS, máscara r-x", "DADOS", 0755, {"u:4242:rwx", "m::r-x"}, false, "", ""},
      {"u:outro:rwx na pasta do programa pegajosa", "prog", 01755, {"u:4242:rwx"}, false, "", ""},
      {"padrão u:outro:rwx na pasta do programa", "prog", 0755, {"u:4242:rwx"}, true, "", ""},
      {"grupo sem ninguém, rwx, em DADOS", "DADOS", 0755, {gSem}, false, "", ""},
      {"u:root:rwx em DADOS", "DADOS", 0755, {"u:0:rwx"}, false, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.acl.front() == g && !comOutros) continue;  // no group with another member here
    testing_support::TempDir d;
    const QString base = QFileInfo(d.path()).canonicalFilePath(), prog = base + "/prog", dados = prog + "/DADOS";
    const QString banco = dados + "/BANCO.GDB";
    ASSERT_TRUE(QDir().mkpath(dados));
    {
      fb::Database novo;
      novo.create(banco, "SYSDBA", "x");
    }
    const QString alvo = QString::fromLatin1(c.onde) == "prog" ? prog : QString::fromLatin1(c.onde) == "DADOS" ? dados : banco;
    if (c.modo) {
      ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), c.modo), 0);
    }
    if (!testing_support::PoeAcl(alvo, c.acl, c.padrao)) {
      GTEST_SKIP() << "este sistema de arquivos não guarda ACLs";
    }
    const QStringList antes = conteudo(dados);
    fb::Database db;
    if (!*c.recusa) {
      EXPECT_NO_THROW(db.attach(banco, "SYSDBA", "x"));
      db.detach();
      EXPECT_NO_THROW(fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade));
      continue;
    }
    // An opening, a drop, the program's opening; and for a folder, a creation beside the file.
    for (int vez = 0; vez < 4; ++vez) {
      SCOPED_TRACE(vez);
      if (vez == 3 && alvo == banco) continue;
      const QString t = recusaDe([&] {
        if (vez == 0) db.attach(banco, "SYSDBA", "x");
        else if (vez == 1) fb::Database::drop(banco, "SYSDBA", "x");
        else if (vez == 2) fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade);
        else db.create(dados + "/NOVO.GDB", "SYSDBA", "x");
      });
      // Where the file is not made yet, it is said so.
      QString recusa = QString::fromUtf8(c.recusa);
      if (vez == 3) recusa.replace("onde fica o arquivo dele", "onde o arquivo dele seria criado");
      EXPECT_TRUE(t.contains(recusa)) << t.toStdString();
      const QString conselho = QString::fromUtf8(c.conselho);
      EXPECT_TRUE(t.contains(conselho.contains("%1") ? conselho.arg(alvo) : conselho)) << t.toStdString();
      EXPECT_TRUE(t.contains(alvo == banco ? QStringLiteral("o arquivo dele, %1,").arg(banco)
                                           : QStringLiteral("a pasta %1 (permissões").arg(alvo)))
          << t.toStdString();
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(conteudo(dados), antes);
  }
}

// Sets or clears a file's immutable flag (chattr +i), or another (append-only, +a): then even its
// owner cannot change its mode.
bool imutavel(const QString& arquivo, bool sim, int atributo = FS_IMMUTABLE_FL) {
  const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = sim ? flags | atributo : flags & ~atributo;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

// The database's file gives no access to another user nor to a group with another member, by its
// mode or by its ACL. The engine makes it open to its group (0660; in a setgid folder, the folder's
// group's): a new one is left to the user alone before anything is stored in it, whatever the umask.
// An existing one of the user's own that gives others access is closed before it is attached, and
// the attachment's notice says so, naming what it gave; one that gives others nothing (a group of
// nobody else, an ACL entry its mask empties) is left as it is, unsaid. One that cannot be closed is
// refused, naming the chmod.
TEST(Abertura, TheDatabasesFileIsMadeAndKeptTheUsersAlone) {
  const gid_t comOutros = testing_support::GrupoComOutros(), semNinguem = grupoSemNinguem();
  const bool root = ::geteuid() == 0;
  {
    testing_support::TempDir d;
    const QString dados = QFileInfo(d.path()).canonicalFilePath() + "/DADOS", novo = dados + "/NOVO.GDB";
    ASSERT_TRUE(QDir().mkpath(dados));
    if (root && comOutros) {
      ASSERT_EQ(::chown(QFile::encodeName(dados).constData(), uid_t(-1), comOutros), 0);
      ASSERT_EQ(::chmod(QFile::encodeName(dados).constData(), 02755), 0);
    }
    const mode_t umask = ::umask(0);
    fb::Database db;
    db.create(novo, "SYSDBA", "x");
    ::umask(umask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(novo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root && comOutros) {
      EXPECT_EQ(st.st_gid, comOutros);
    }
    EXPECT_TRUE(db.notice().isEmpty()) << db.notice().toStdString();
  }
  struct Caso {
    const char* nome;
    mode_t modo;
    gid_t grupo;  // given to the file (root), 0: as made
    QStringList acl;
    const char* imutavel;  // an attribute that keeps its mode as it is, as the refusal names it
    const char* diz;  // what it gave, as the notice says it (%1: its user; %2: its group); "" when closed
  };
  const std::vector<Caso> casos{
      {"644", 0644, 0, {}, nullptr, "permissões 644, do usuário %1, grupo %2: qualquer usuário pode lê-lo"},
      {"602", 0602, 0, {}, nullptr, "permissões 602, do usuário %1, grupo %2: qualquer usuário pode gravar nele"},
      {"640 de um grupo com outros", 0640, comOutros, {}, nullptr, "os usuários do grupo %2 podem lê-lo"},
      {"660 de um grupo de ninguém mais", 0660, semNinguem, {}, nullptr, ""},
      {"ACL u:outro:r--", 0600, 0, {"u:4242:r--"}, nullptr,
       "a ACL dele (lista de controle de acesso) dá acesso a outros usuários: u:4242:r--"},
      {"ACL u:outro:rw- que a máscara esvazia", 0600, 0, {"u:4242:rw-", "m::---"}, nullptr, ""},
      {"644 e imutável", 0644, 0, {}, "é imutável (chattr +i)", nullptr},
      {"644 e só com acréscimos", 0644, 0, {}, "só aceita acréscimos (chattr +a)", nullptr},
  };
  for (const Caso& c : casos) {
    if ((c.grupo || c.imutavel) && !root) continue;  // only root gives a file away, or makes it immutable
    if (c.grupo == 0 && QByteArray(c.nome).contains("grupo")) continue;  // no such group here
    SCOPED_TRACE(c.nome);
    testing_support::TempDir d;
    const QString banco = QFileInfo(d.path()).canonicalFilePath() + "/BANCO.GDB";
    {
      fb::Database novo;
      novo.create(banco, "SYSDBA", "x");
    }
    const QByteArray b = QFile::encodeName(banco);
    ASSERT_EQ(::chmod(b.constData(), c.modo), 0);
    if (c.grupo) {
      ASSERT_EQ(::chown(b.constData(), uid_t(-1), c.grupo), 0);
    }
    if (!c.acl.isEmpty() && !testing_support::PoeAcl(banco, c.acl)) continue;  // no ACLs on this file system
    const int atributo = c.imutavel && QByteArray(c.imutavel).contains("+i") ? FS_IMMUTABLE_FL : FS_APPEND_FL;
    if (c.imutavel && !imutavel(banco, true, atributo)) continue;               // nor such a flag
    struct stat antes {};
    ::stat(b.constData(), &antes);
    fb::Database db;
    if (c.imutavel) {
      const QString t = recusaDe([&] { db.attach(banco, "SYSDBA", "x"); });
      imutavel(banco, false, atributo);
      EXPECT_TRUE(t.contains(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %1, dá acesso a outros "
                                            "usuários (permissões 644")
                                 .arg(banco)))
          << t.toStdString();
      // No mode changes while the attribute stays: the advice takes it away first.
      EXPECT_TRUE(t.contains(QStringLiteral("ele %1: nem o dono dele pode mudá-lo").arg(c.imutavel))) << t.toStdString();
      EXPECT_TRUE(t.contains(QStringLiteral("Feche-o a eles (chattr %1 \"%2\", e depois chmod 600 \"%2\")")
                                 .arg(QString::fromUtf8(c.imutavel).contains("+i") ? "-i" : "-a", banco)))
          << t.toStdString();
      EXPECT_FALSE(db.connected());
      continue;
    }
    db.attach(banco, "SYSDBA", "x");
    struct stat depois {};
    ::stat(b.constData(), &depois);
    if (!*c.diz) {
      EXPECT_TRUE(db.notice().isEmpty()) << db.notice().toStdString();
      EXPECT_EQ(depois.st_mode, antes.st_mode);
      continue;
    }
    const QString diz = QString::fromUtf8(c.diz)
                            .replace("%1", fb::userName(antes.st_uid))
                            .replace("%2", QFileInfo(banco).group());
    EXPECT_TRUE(db.notice().startsWith(QStringLiteral("O arquivo do banco de dados %1 dava acesso a outros usuários (").arg(banco)))
        << db.notice().toStdString();
    EXPECT_TRUE(db.notice().contains(diz)) << db.notice().toStdString();
    EXPECT_TRUE(db.notice().contains(QStringLiteral("o programa o deixou só para o usuário %1 (permissões 600, sem ACL) "
                                                    "antes de abri-lo")
                                         .arg(fb::userName(::geteuid()))))
        << db.notice().toStdString();
    EXPECT_EQ(depois.st_mode & 07777, 0600u);
    EXPECT_FALSE(testing_support::TemAcl(banco));
    // Closed, the next opening has nothing to say.
    db.detach();
    db.attach(banco, "SYSDBA", "x");
    EXPECT_TRUE(db.notice().isEmpty()) << db.notice().toStdString();
  }
}

// A folder the program would make, where the folder above has a default ACL giving another user
// access, would inherit it, and so would the database made in it: refused before anything is made,
// naming the folder, the entry and the setfacl to run.
TEST(Abertura, AFolderThatWouldInheritAnAclForAnotherUserIsNotMade) {
  testing_support::TempDir d;
  const QString prog = QFileInfo(d.path()).canonicalFilePath() + "/prog", banco = prog + "/DADOS/BANCO.GDB";
  ASSERT_TRUE(QDir().mkpath(prog));
  if (!testing_support::PoeAcl(prog, {"u:4242:rwx"}, true)) {
    GTEST_SKIP() << "este sistema de arquivos não guarda ACLs";
  }
  for (const bool programa : {true, false}) {
    const QString t = recusaDe([&] {
      if (programa) fb::resolveDatabasePath(banco, fb::MissingName::FoldersMade);
      else fb::Database().create(banco, "SYSDBA", "x");
    });
    EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões").arg(prog))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("onde seria criada a pasta %1/DADOS, tem uma ACL padrão").arg(prog)))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("setfacl -d -x u:4242 \"%1\"").arg(prog))) << t.toStdString();
  }
  EXPECT_TRUE(conteudo(prog).isEmpty());
}

// A folder of another user that is that user's home stays theirs: the refusal of a database in it
// advises opening it as that user, or copying the program's folder to one of this user's, never
// handing the home over (chown).
TEST(Abertura, AnotherUsersHomeIsNeverAdvisedToBeHandedOver) {
  QString casa, dono;
  ::setpwent();
  while (const passwd* p = ::getpwent()) {
    struct stat st {};
    if (p->pw_uid == 0 || p->pw_uid == ::geteuid() || !p->pw_dir || ::stat(p->pw_dir, &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != p->pw_uid)
      continue;
    casa = QFileInfo(QFile::decodeName(p->pw_dir)).canonicalFilePath();
    dono = QString::fromLocal8Bit(p->pw_name);
    break;
  }
  ::endpwent();
  if (casa.isEmpty()) GTEST_SKIP() << "nenhum outro usuário tem uma pasta pessoal sua";
  fb::Database db;
  const QString t = recusaDe([&] {
    db.attach(casa + "/BANCO.GDB", "SYSDBA", "x");
  });
  EXPECT_TRUE(t.contains(QStringLiteral("a pasta %1 (permissões").arg(casa))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Ela é a pasta pessoal do usuário %1, e continua dele: abra o banco de dados "
                                        "como o usuário %1; ou copie a pasta do programa para uma pasta do usuário %2")
                             .arg(dono, fb::userName(::geteuid()))))
      << t.toStdString();
  EXPECT_FALSE(t.contains("chown")) << t.toStdString();

  // A folder in that home (a program's folder there), and that user's database in it: the same
  // advice, never chown nor a copy put in place of the file.
  if (::geteuid() != 0) return;  // root alone makes a folder in another user's home
  const passwd* p = ::getpwnam(dono.toLocal8Bit().constData());
  ASSERT_TRUE(p);
  QTemporaryDir prog(casa + "/prog-XXXXXX");
  ASSERT_TRUE(prog.isValid());
  const QString dados = prog.path() + "/DADOS", banco = dados + "/BANCO.GDB";
  ASSERT_TRUE(QDir().mkpath(dados));
  QFile(banco).open(QIODevice::WriteOnly);
  for (const QString& f : {prog.path(), dados, banco})
    ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), p->pw_uid, p->pw_gid), 0);
  const QString conselho = QStringLiteral("na pasta pessoal do usuário %1 (%2), e continua dele: abra o banco de dados "
                                          "como o usuário %1; ou copie a pasta do programa para uma pasta do usuário %3")
                               .arg(dono, casa, fb::userName(::geteuid()));
  for (int vez = 0; vez < 2; ++vez) {
    const QString r = recusaDe([&] {
      if (vez == 0) db.attach(banco, "SYSDBA", "x");  // the file, another user's
      else fb::refuseFolderOthersCanWrite(banco, banco);  // its folder, another user's
    });
    EXPECT_TRUE(r.contains((vez == 0 ? QStringLiteral("O arquivo fica ") : QStringLiteral("Ela fica ")) + conselho))
        << r.toStdString();
    for (const char* nunca : {"chown", "cp \"", "mv \""}) {
      EXPECT_FALSE(r.contains(nunca)) << r.toStdString();
    }
  }
}

// A database's path is resolved through its links as the system follows them (a link to a folder,
// to the file, relative, chained, ".." taken after a link as the system takes it, a file not made
// yet kept as named) and every step of the opening works on the file it leads to: the gate and
// the lock folder are those of the folder the file lies in.
TEST(Abertura, APathIsResolvedThroughItsLinksAndTheOpeningWorksOnTheFileItLeadsTo) {
  testing_support::TempDir d;
  const QString real = QFileInfo(d.path()).canonicalFilePath();
  ASSERT_TRUE(QDir().mkpath(real + "/prog1/DADOS"));
  ASSERT_TRUE(QDir().mkpath(real + "/prog2/DADOS"));
  ASSERT_TRUE(QDir().mkpath(real + "/fundo/meio"));
  const QString banco = real + "/prog1/DADOS/BANCO.GDB";
  ASSERT_TRUE(QFile::link("../../prog1/DADOS/BANCO.GDB", real + "/prog2/DADOS/BANCO.GDB"));
  ASSERT_TRUE(QFile::link(real + "/prog1", real + "/atalho"));
  ASSERT_TRUE(QFile::link("atalho", real + "/atalho2"));
  ASSERT_TRUE(QFile::link(real + "/fundo/meio", real + "/desvio"));
  ASSERT_TRUE(QFile::link(real + "/prog1/DADOS/NOVO.GDB", real + "/prog2/DADOS/NOVO.GDB"));
  const struct {
    QString dado, resolvido;
  } casos[] = {
      {banco, banco},
      {real + "/prog2/DADOS/BANCO.GDB", banco},
      {real + "/atalho/DADOS/BANCO.GDB", banco},
      {real + "/atalho2/DADOS/../DADOS/./BANCO.GDB", banco},
      // After a link, ".." is the parent of where it leads, as the system takes it.
      {real + "/desvio/../x.GDB", real + "/fundo/x.GDB"},
      {real + "/prog2/DADOS/NOVO.GDB", real + "/prog1/DADOS/NOVO.GDB"},
      {real + "/atalho/NADA/AINDA/B.GDB", real + "/prog1/NADA/AINDA/B.GDB"},
      {"servidor:/x/y.gdb", "servidor:/x/y.gdb"},
  };
  for (const auto& c : casos) EXPECT_EQ(fb::resolveDatabasePath(c.dado), c.resolvido) << c.dado.toStdString();

  // Created and opened through the other folder's link: the file is prog1's, the gate too; nothing
  // is made in prog2 but what was there.
  {
    fb::Database db;
    db.create(real + "/prog2/DADOS/BANCO.GDB", "SYSDBA", "x");
    EXPECT_EQ(db.path(), banco);
    EXPECT_EQ(db.name(), real + "/prog2/DADOS/BANCO.GDB");
  }
  EXPECT_TRUE(QFileInfo(banco).isFile() && !QFileInfo(banco).isSymLink());
  EXPECT_EQ(QDir(real + "/prog2/DADOS").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{"BANCO.GDB", "NOVO.GDB"}));
  {  // While another program attaches by prog1's path, one by prog2's waits at the same gate.
    PortaoTomado outro(banco);
    LimiteDeEspera limite(300, nullptr);
    fb::Database db;
    EXPECT_THROW(db.attach(real + "/prog2/DADOS/BANCO.GDB", "SYSDBA", "x"), fb::Error);
    EXPECT_FALSE(db.connected());
  }
  fb::Database db;
  db.attach(real + "/atalho2/DADOS/BANCO.GDB", "SYSDBA", "x");
  EXPECT_EQ(db.path(), banco);
}

// A database file with more than one name (a hard link) is refused before it is attached or
// dropped, saying why and how to leave it one name without removing another's (a copy put in its
// place). One open to others (as earlier versions made it, 0660; here 0644, whatever the groups) is
// closed first, before the refusal, through what the walk opened: nobody reads it by a second name
// after, and the refusal says so.
TEST(Abertura, AFileOfManyNamesIsRefusedBeforeAttaching) {
  testing_support::TempDir d, deOutro;
  const QString banco = QFileInfo(d.path()).canonicalFilePath() + "/BANCO.GDB";
  const QString outro = QFileInfo(deOutro.path()).canonicalFilePath() + "/OUTRO.GDB";
  {
    fb::Database novo;
    novo.create(banco, "SYSDBA", "x");
  }
  ASSERT_EQ(::link(QFile::encodeName(banco).constData(), QFile::encodeName(outro).constData()), 0);
  for (const mode_t modo : {mode_t(0644), mode_t(0600)}) {
    SCOPED_TRACE(modo);
    ASSERT_EQ(::chmod(QFile::encodeName(banco).constData(), modo), 0);
    fb::Database db;
    const QString t = recusaDe([&] { db.attach(banco, "SYSDBA", "x"); });
    EXPECT_TRUE(t.contains(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele, %1, tem 2 nomes (links "
                                          "físicos")
                               .arg(banco)))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("cp --preserve=timestamps \"%1\" \"%1.copia\" && mv \"%1.copia\" \"%1\"")
                               .arg(banco)))
        << t.toStdString();
    EXPECT_EQ(t.contains("o programa o deixou só para o usuário"), modo == 0644) << t.toStdString();
    EXPECT_FALSE(t.contains("chmod")) << t.toStdString();
    EXPECT_EQ(QFileInfo(outro).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_FALSE(db.connected());
  }
  for (const QString& nome : {banco, outro}) {
    fb::Database db;
    EXPECT_THROW(db.attach(nome, "SYSDBA", "x"), fb::Error);
    EXPECT_FALSE(db.connected());
    EXPECT_THROW(fb::Database::drop(nome, "SYSDBA", "x"), fb::Error);
    EXPECT_TRUE(QFileInfo::exists(nome));
  }
  // The way out the refusal gives, as the user takes it: the copy has one name, and opens.
  QProcess cp;
  cp.start("sh", {"-c", QStringLiteral("cp --preserve=timestamps \"%1\" \"%1.copia\" && mv \"%1.copia\" \"%1\"").arg(banco)});
  ASSERT_TRUE(cp.waitForFinished() && cp.exitCode() == 0);
  {
    fb::Database db;
    db.attach(banco, "SYSDBA", "x");
    EXPECT_TRUE(db.connected());
  }
  ASSERT_TRUE(QFile::remove(outro));
  {
    fb::Database db;
    EXPECT_NO_THROW(db.attach(banco, "SYSDBA", "x"));
  }

}

// A link on the path that another user owns, who could re-point it at any moment, is refused by
// name before anything is made (root alone can give a link to another user).
TEST(Abertura, AnotherUsersLinkOnThePathIsRefusedByName) {
  if (::geteuid() != 0) GTEST_SKIP() << "só o root dá um link a outro usuário";
  testing_support::TempDir d;
  const QString pasta = d.file("dados");
  ASSERT_TRUE(QDir().mkpath(pasta));
  const QString link = d.file("link-alheio");
  ASSERT_TRUE(QFile::link(pasta, link));
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  for (int vez = 0; vez < 2; ++vez) {
    fb::Database db;
    try {
      if (vez == 0) db.create(link + "/NOVO.GDB", "SYSDBA", "x");
      else db.attach(link + "/NOVO.GDB", "SYSDBA", "x");
      FAIL() << "seguiu o link de outro usuário";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("passa pelo link simbólico %1 (para %2), que pertence ao usuário %3")
                                        .arg(link, pasta, fb::userName(65534))))
          << e.text().toStdString();
    }
  }
  EXPECT_TRUE(QDir(pasta).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System));
  // The same link, root's: followed.
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 0, 0), 0);
  fb::Database db;
  EXPECT_NO_THROW(db.create(link + "/NOVO.GDB", "SYSDBA", "x"));
  EXPECT_EQ(db.path(), QFileInfo(pasta).canonicalFilePath() + "/NOVO.GDB");
}

}  // namespace
