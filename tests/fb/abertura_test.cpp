// The opening's gate (one program at a time attaches to a database) and the folders a database may
// lie in (none that another user can change).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fb/abertura.h"
#include "fb/database.h"
#include "fb/motor.h"
#include "support/test_support.h"

namespace {

// The gate of a database taken as another program takes it: an opening of its own of the folder.
struct PortaoTomado {
  int fd = -1;
  explicit PortaoTomado(const QString& banco) {
    fd = ::open(QFile::encodeName(fb::OpeningGate::folderOf(banco)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ADD_FAILURE() << "o portão não pôde ser tomado";
  }
  ~PortaoTomado() {
    if (fd >= 0) ::close(fd);
  }
};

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
// Cancelar) attaches nothing. Nothing of the gate is left in the folder.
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
  EXPECT_EQ(deixados, QStringList{"BANCO.GDB"});
}

// A folder of the database, or one above it, that another user can write (without the sticky
// bit) is refused before anything is made in it, naming it, its permissions and what to do; one
// that only its user (or root) can write, or a sticky one above, is fine.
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
      {"pegajosa e aberta", 0700, 01777, ""},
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
      try {
        if (vez == 0) db.create(banco, "SYSDBA", "x");
        else db.attach(banco, "SYSDBA", "x");
        FAIL() << "aceita";
      } catch (const fb::DatabaseNotFound&) {
        FAIL() << "dita como inexistente";
      } catch (const fb::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("a pasta %1 (permissões %2, do usuário %3")
                                          .arg(nomeada, QString::number(modo, 8), fb::userName(::geteuid()))))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("chmod go-w \"%1\"").arg(nomeada))) << e.text().toStdString();
      }
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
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
// dropped, saying why.
TEST(Abertura, AFileOfManyNamesIsRefusedBeforeAttaching) {
  testing_support::TempDir d;
  const QString banco = d.file("BANCO.GDB"), outro = d.file("OUTRO.GDB");
  {
    fb::Database novo;
    novo.create(banco, "SYSDBA", "x");
  }
  ASSERT_EQ(::link(QFile::encodeName(banco).constData(), QFile::encodeName(outro).constData()), 0);
  for (const QString& nome : {banco, outro}) {
    fb::Database db;
    try {
      db.attach(nome, "SYSDBA", "x");
      FAIL() << "abriu um arquivo de dois nomes";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("o banco de dados %1 não foi aberto: o arquivo dele tem 2 nomes (links "
                                                   "físicos")
                                        .arg(nome)))
          << e.text().toStdString();
    }
    EXPECT_FALSE(db.connected());
    EXPECT_THROW(fb::Database::drop(nome, "SYSDBA", "x"), fb::Error);
    EXPECT_TRUE(QFileInfo::exists(nome));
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
