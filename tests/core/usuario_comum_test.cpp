// The programs as a plain user runs them: not root, in no group of the engine's. Run as root, the
// test starts them as `nobody` on folders that user owns; run by a plain user, as that user. They
// run from a folder of their own (the programs and their engine folder copied there), as a user who
// installed the program in a folder of theirs would, with neither FIREBIRD nor FIREBIRD_LOCK in the
// environment: the lock folder of the database is the program's own choice.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/causafalha.h"
#include "fb/abertura.h"
#include "fb/database.h"
#include "fb/motor.h"
#include "support/test_support.h"

using testing_support::TempDir;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
bool comoRoot() { return ::geteuid() == 0; }

// The user the programs run as.
uid_t usuarioComum() { return comoRoot() ? kNobody : ::geteuid(); }

// A path given to that user: root hands it over.
void entrega(const QString& caminho) {
  if (comoRoot() && ::lchown(QFile::encodeName(caminho).constData(), kNobody, kNogroup) != 0)
    throw std::runtime_error("chown " + caminho.toStdString());
}
void entregaTudo(const QString& pasta) {
  entrega(pasta);
  QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entrega(it.next());
}

// A folder of the plain user: the programs, their engine folder and configuration in `programas`,
// each database folder beside it.
struct PastaDoUsuario {
  TempDir raiz;
  QString programas = raiz.file("bin");

  PastaDoUsuario() {
    ::chmod(QFile::encodeName(raiz.path()).constData(), 0755);
    QDir().mkpath(programas);
    for (const char* programa : {ABRE_BANCO_PROGRAMA, IMPORTA_PROGRAMA})
      QFile::copy(QString::fromLocal8Bit(programa), programas + '/' + QFileInfo(programa).fileName());
    // The engine folder as the build makes it: links stay links.
    QProcess cp;
    cp.start("cp", {"-a", QFileInfo(ABRE_BANCO_PROGRAMA).absolutePath() + "/firebird", programas + "/firebird"});
    if (!cp.waitForFinished() || cp.exitCode() != 0) throw std::runtime_error("cp firebird");
    entregaTudo(raiz.path());
  }

  // A folder of the program (holding its configuration) for one database.
  QString pastaDeDados(const QString& nome) const {
    const QString p = raiz.file(nome);
    QDir().mkpath(p);
    QFile cfg(p + "/sped.cfg");
    cfg.open(QIODevice::WriteOnly);
    cfg.write("[CONEXAO]\nSERVIDOR=LOCALHOST\nUSUARIO=SYSDBA\nSENHA=senha-de-teste\n");
    cfg.close();
    cfg.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    entregaTudo(p);
    return p;
  }

  // Starts one of the programs (or, by its name, a tool of the system) as the plain user, with the
  // environment a fresh login gives.
  // `mascara`: the umask it starts with; `grupo` (root only): its primary group.
  void inicia(QProcess& p, const char* programa, const QStringList& args, const QString& travasDoAmbiente = QString(),
              mode_t mascara = mode_t(-1), gid_t grupo = kNogroup) const {
    const QString executavel = QFileInfo(programa).isAbsolute() ? programas + '/' + QFileInfo(programa).fileName()
                                                                 : QString::fromLocal8Bit(programa);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"FIREBIRD", "FIREBIRD_LOCK", "ISC_USER", "ISC_PASSWORD", "XDG_RUNTIME_DIR"}) ambiente.remove(v);
    ambiente.insert("HOME", raiz.path());
    if (!travasDoAmbiente.isEmpty()) {
      ambiente.insert("FIREBIRD_LOCK", travasDoAmbiente);
      ambiente.insert("FIREBIRD", programas + "/firebird");
    }
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(raiz.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setChildProcessModifier([mascara, grupo] {
      if (mascara != mode_t(-1)) ::umask(mascara);
      if (comoRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(grupo) != 0 || ::setuid(kNobody) != 0)) ::_exit(99);
    });
    p.start(executavel, args);
  }

  // A lock folder of the user's other than the program's (a FIREBIRD_LOCK left in a shell).
  QString outrasTravas() const {
    const QString outra = raiz.file("outras-travas");
    QDir().mkpath(outra);
    ::chmod(QFile::encodeName(outra).constData(), 0700);
    entrega(outra);
    return outra;
  }

  // Runs a program to its end: its exit code and what it printed.
  std::pair<int, QString> roda(const char* programa, const QStringList& args, const QString& travasDoAmbiente = QString(),
                               mode_t mascara = mode_t(-1), gid_t grupo = kNogroup) const {
    QProcess p;
    inicia(p, programa, args, travasDoAmbiente, mascara, grupo);
    if (!p.waitForFinished(300000)) return {-1, "não terminou"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
  }
};

// A file's permission bits, as ls shows them in octal (0 when it is not there).
unsigned permissoes(const QString& caminho) {
  struct stat st {};
  return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// An EFD ICMS/IPI file of `linhas` lines in a folder of the plain user, given to that user; empty
// when it could not be made.
QString geraEfd(const QString& pasta, int linhas) {
  const QString efd = pasta + "/efd.txt";
  QProcess g;
  g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", "efd-icms", "--lines", QString::number(linhas), "--out", efd});
  if (!g.waitForFinished(120000) || g.exitCode() != 0) return {};
  entrega(efd);
  return efd;
}

// A folder of the program whose database was created by the plain user, with an EFD ICMS/IPI file
// of `linhas` lines in it: the file's path, empty when something failed.
QString bancoComEfd(const PastaDoUsuario& u, const QString& pasta, int linhas) {
  const QString efd = geraEfd(pasta, linhas);
  const auto [criou, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  EXPECT_EQ(criou, 0) << texto.toStdString();
  return criou == 0 ? efd : QString();
}

// A count read from the database as the plain user reads it (root opens no database in a folder
// another user can change): Firebird's isql with the program's engine and lock folders.
qint64 conta(const PastaDoUsuario& u, const QString& banco, const QString& sql) {
  QProcess p;
  u.inicia(p, "isql-fb", {"-q", "-user", "SYSDBA", "-password", "senha-de-teste", banco},
           QFileInfo(banco).absolutePath() + '/' + fb::kLockFolderName);
  p.write(("SET HEADING OFF;\n" + sql + ";\nquit;\n").toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(120000)) return -1;
  bool ok = false;
  const qint64 n = QString::fromUtf8(p.readAll()).trimmed().toLongLong(&ok);
  return ok ? n : -1;
}

TEST(UsuarioComum, CreatesImportsAndASecondProgramOpensTheDatabaseDuringTheImport) {
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("empresa");
  const QString efd = geraEfd(pasta, 60000);
  ASSERT_FALSE(efd.isEmpty());
  qint64 linhas = 0;
  {
    QFile f(efd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) linhas += f.readLine().startsWith('|') ? 1 : 0;
  }

  // Creation.
  const auto [criou, textoCriacao] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  ASSERT_EQ(criou, 0) << textoCriacao.toStdString();
  const QString banco = pasta + "/DADOS/DBMOVRA.GDB";
  ASSERT_TRUE(QFile::exists(banco));

  // An import, and a second program that opens the database while it runs.
  QProcess importa;
  u.inicia(importa, IMPORTA_PROGRAMA, {pasta, "efd-icms", efd});
  ASSERT_TRUE(importa.waitForStarted());
  QThread::msleep(1500);
  const bool durante = importa.state() == QProcess::Running;
  const auto [abriu, textoAbertura] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  ASSERT_TRUE(importa.waitForFinished(300000));
  const QString textoImportacao = QString::fromUtf8(importa.readAll());
  EXPECT_EQ(importa.exitCode(), 0) << textoImportacao.toStdString();
  EXPECT_EQ(abriu, 0) << textoAbertura.toStdString();
  EXPECT_TRUE(durante) << "a importação terminou antes da segunda abertura";
  EXPECT_FALSE(textoImportacao.contains("Permission denied") || textoAbertura.contains("Permission denied"));

  // Every line stored; the lock folder beside the database, the user's alone; nothing of the
  // database's folder left to another user.
  EXPECT_EQ(conta(u, banco, "SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), linhas);
  const QFileInfo travas(pasta + "/DADOS/" + fb::kLockFolderName);
  ASSERT_TRUE(travas.isDir() && !travas.isSymLink());
  EXPECT_EQ(travas.ownerId(), usuarioComum());
  EXPECT_EQ(travas.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo f(it.next());
    EXPECT_EQ(f.ownerId(), usuarioComum()) << f.filePath().toStdString();
  }
}

// A lock folder that is not the user's alone is refused before the engine uses it, saying why in
// Portuguese; FIREBIRD_LOCK from the environment is kept, and an unusable one is told as such.
TEST(UsuarioComum, ALockFolderNotTheUsersAloneIsRefusedAndTheEnvironmentsIsKept) {
  const PastaDoUsuario u;
  struct Caso {
    const char* nome;
    std::function<void(const QString& travas)> prepara;  // the lock folder beside the database
    const char* ambiente;                                 // FIREBIRD_LOCK, relative to the data folder
    int codigo;
    const char* diz;
  };
  const std::vector<Caso> casos{
      {"de outro usuário",
       [](const QString& t) {
         QDir().mkpath(t);
         ::chmod(QFile::encodeName(t).constData(), 0700);
       },
       nullptr, 1, "pertence ao usuário root, mas o banco de dados"},
      // As the engine makes it again when it was removed under a running program: the user's own
      // folder, holding only the user's files, is closed again.
      {"aberta ao grupo pelo Firebird",
       [](const QString& t) {
         QDir().mkpath(t);
         QFile(t + "/fb_snap_antigo").open(QIODevice::WriteOnly);
         ::chmod(QFile::encodeName(t).constData(), 0770);
         entregaTudo(t);
       },
       nullptr, 0, nullptr},
      {"aberta a outros, com um arquivo de outro usuário",
       [](const QString& t) {
         QDir().mkpath(t);
         QFile(t + "/fb_lock_de_outro").open(QIODevice::WriteOnly);
         ::chmod(QFile::encodeName(t).constData(), 0757);
         entrega(t);
       },
       nullptr, 1, "deixa outros usuários entrarem nela (permissões 757) e guarda arquivos de outros usuários"},
      // An ACL counts as the mode's bits do: the user's own folder, holding only the user's files, is
      // closed again (0700, without its ACLs).
      {"com ACLs que a abrem a outro usuário",
       [](const QString& t) {
         QDir().mkpath(t);
         ::chmod(QFile::encodeName(t).constData(), 0700);
         testing_support::PoeAcl(t, {"u:4242:rwx"});
         testing_support::PoeAcl(t, {"u:4242:rwx"}, true);
         entregaTudo(t);
       },
       nullptr, 0, nullptr},
      // As root's run of one of Firebird's tools with this lock folder leaves it: the user's folder
      // holds a file of the engine that the user cannot open, and that is what the user is told.
      {"do usuário, com um arquivo de outro usuário",
       [](const QString& t) {
         QDir().mkpath(t);
         QFile f(t + "/fb_init");
         f.open(QIODevice::WriteOnly);
         f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
         ::chmod(QFile::encodeName(t).constData(), 0700);
         entrega(t);
       },
       nullptr, 1, "o arquivo fb_init (do usuário root), que está nela, não é do usuário nobody"},
      {"um link", [](const QString& t) { QFile::link(QDir::tempPath(), t); entrega(t); }, nullptr, 1,
       "não é uma pasta, mas um link simbólico"},
      {"do ambiente, sem permissão",
       [](const QString& t) {
         QDir().mkpath(t + "-ambiente");
         entrega(t + "-ambiente");
         ::chmod(QFile::encodeName(t + "-ambiente").constData(), 0500);
       },
       "DADOS/travas-firebird-ambiente", 1, "Essa pasta vem da variável FIREBIRD_LOCK do ambiente"},
      {"do ambiente, usável",
       [](const QString& t) {
         QDir().mkpath(t + "-ambiente");
         entrega(t + "-ambiente");
       },
       "DADOS/travas-firebird-ambiente", 0, nullptr},
  };
  for (const Caso& c : casos) {
    if (!comoRoot() && QByteArray(c.nome).contains("outro usuário")) continue;  // no other user to own it
    SCOPED_TRACE(c.nome);
    const QString pasta = u.pastaDeDados(QString::fromUtf8(c.nome).replace(' ', '-'));
    QDir().mkpath(pasta + "/DADOS");
    entrega(pasta + "/DADOS");
    const QString travas = pasta + "/DADOS/" + fb::kLockFolderName;
    c.prepara(travas);
    const bool bancoAntes = QFile::exists(pasta + "/DADOS/DBMOVRA.GDB");
    const auto [codigo, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta}, c.ambiente ? pasta + '/' + c.ambiente : QString());
    EXPECT_EQ(codigo, c.codigo) << texto.toStdString();
    if (c.diz) {
      EXPECT_TRUE(texto.contains(QString::fromUtf8(c.diz))) << texto.toStdString();
      EXPECT_TRUE(texto.contains("a pasta de travas do Firebird")) << texto.toStdString();
      EXPECT_FALSE(texto.contains("só permite leitura")) << texto.toStdString();
      EXPECT_EQ(QFile::exists(pasta + "/DADOS/DBMOVRA.GDB"), bancoAntes);
    }
    if (c.ambiente && c.codigo == 0) {
      EXPECT_FALSE(QFileInfo::exists(travas)) << "a pasta do ambiente não foi usada";
    } else if (c.codigo == 0) {
      EXPECT_EQ(permissoes(travas), 0700u);
      EXPECT_FALSE(testing_support::TemAcl(travas));
      EXPECT_FALSE(testing_support::TemAcl(travas, true));
    }
  }
}

// A file of the lock folder that goes while the opening looks at it (the engine removes a lock table
// as the last program of its database lets it go) is a file no more, never another user's: the
// user's folder, open to its group as the engine makes it again, is closed again and the database
// opens. Every look at the folder's files is held up (strace), and the file goes during its own.
TEST(UsuarioComum, ALockFolderFileThatGoesWhileItIsLookedAtLeavesTheOpeningToGoOn) {
  const QString strace = QStandardPaths::findExecutable("strace");
  ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/setup.sh o instala)";
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("travas-que-somem");
  const auto [criou, criacao] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  ASSERT_EQ(criou, 0) << criacao.toStdString();
  const QString travas = pasta + "/DADOS/" + fb::kLockFolderName, some = travas + "/fb_lock_que_some";
  QFile(some).open(QIODevice::WriteOnly);
  entrega(some);
  ASSERT_EQ(::chmod(QFile::encodeName(travas).constData(), 0770), 0);
  const QString registro = u.raiz.file("strace.txt");
  QProcess p;
  u.inicia(p, "strace",
           {"-f", "-qq", "-o", registro, "-P", travas, "-P", some, "-e", "trace=newfstatat,lstat,statx", "-e",
            "inject=newfstatat,lstat,statx:delay_enter=300000", u.programas + "/" + QFileInfo(ABRE_BANCO_PROGRAMA).fileName(),
            pasta});
  ASSERT_TRUE(p.waitForStarted());
  // strace writes a call as it enters it, before its wait: the file goes while it is looked at.
  QElapsedTimer desde;
  desde.start();
  bool olhado = false;
  while (!olhado && p.state() == QProcess::Running && desde.elapsed() < 120000) {
    p.waitForFinished(20);
    QFile f(registro);
    olhado = f.open(QIODevice::ReadOnly) && f.readAll().contains("fb_lock_que_some");
  }
  ASSERT_TRUE(olhado) << p.readAll().toStdString();
  ASSERT_TRUE(QFile::remove(some));
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString texto = QString::fromUtf8(p.readAll());
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << texto.toStdString();
  EXPECT_FALSE(texto.contains("deixa outros usuários entrarem nela")) << texto.toStdString();
  EXPECT_EQ(permissoes(travas), 0700u);
}

// A data folder is one user's, and so is the database: the program refuses, opening or importing,
// and before anything is made, a DADOS to which other users can add names (sticky or not: here a
// link to a sticky folder open to all, holding the user's own database; or the user's own DADOS
// with an ACL entry that lets another user write in it) and a database file of another user
// (root's in the user's own DADOS, with the lock folder root's programs left), naming them.
TEST(UsuarioComum, ADataFolderOthersCanAddNamesToOrADatabaseOfAnotherUserIsRefused) {
  const PastaDoUsuario u;
  struct Caso {
    const char* nome;
    char forma;  // 'c': DADOS a link to a sticky folder open to all; 'r': root's database in the
                 // user's own DADOS; 'a': the user's own DADOS with an ACL entry for another user
    const char* diz;  // %1: the folder that holds the file
  };
  const Caso casos[] = {
      {"DADOS um link para uma pasta pegajosa e aberta", 'c',
       "a pasta %1 (permissões 1777, do usuário %2, grupo %3), a que o caminho %4/DADOS leva, onde fica o arquivo "
       "dele, deixa outros usuários criarem nomes nela"},
      {"banco de dados do root", 'r', "o arquivo dele, %1/DBMOVRA.GDB, pertence ao usuário root, e não ao usuário %2"},
      {"DADOS com uma ACL que deixa outro usuário gravar", 'a',
       "a pasta %1 (permissões %4, do usuário %2, grupo %3) pode ser alterada por outros usuários: a ACL dela (lista de "
       "controle de acesso) dá a outros usuários a permissão de gravar nela: u:4242:rwx"},
  };
  for (const Caso& c : casos) {
    const bool comum = c.forma == 'c';
    if (c.forma == 'r' && !comoRoot()) continue;  // no other user to own the file
    SCOPED_TRACE(c.nome);
    const QString pasta = u.pastaDeDados(QString::fromUtf8(c.nome).replace(' ', '-'));
    const QString efd = geraEfd(pasta, 50);
    ASSERT_FALSE(efd.isEmpty());
    // A database the user made, where the file's folder is to be.
    const auto [criou, textoCriacao] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
    ASSERT_EQ(criou, 0) << textoCriacao.toStdString();
    QString real = pasta + "/DADOS";
    if (c.forma == 'a') {
      if (!testing_support::PoeAcl(real, {"u:4242:rwx"})) continue;  // no ACLs on this file system
    } else if (comum) {
      real = u.raiz.file("comum");
      ASSERT_TRUE(QDir().mkpath(real));
      ASSERT_TRUE(QFile::rename(pasta + "/DADOS/DBMOVRA.GDB", real + "/DBMOVRA.GDB"));
      ASSERT_TRUE(QDir(pasta + "/DADOS").removeRecursively());
      ASSERT_TRUE(QFile::link(real, pasta + "/DADOS"));
      entregaTudo(u.raiz.path());
      ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 01777), 0);
    } else {
      const QString travas = real + "/" + fb::kLockFolderName;
      ASSERT_TRUE(QDir(travas).removeRecursively() && QDir().mkdir(travas));
      ::chmod(QFile::encodeName(travas).constData(), 0700);
      for (const QString& f : {real + "/DBMOVRA.GDB", travas}) {
        ASSERT_EQ(::lchown(QFile::encodeName(f).constData(), 0, 0), 0);
      }
    }
    const QStringList antes = QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    const QString diz = c.forma == 'r' ? QString::fromUtf8(c.diz).arg(real, fb::userName(usuarioComum()))
                                       : QString::fromUtf8(c.diz).arg(real, fb::userName(usuarioComum()),
                                                                      QFileInfo(real).group(),
                                                                      comum ? pasta : QString::number(permissoes(real), 8));
    for (const auto& [programa, args] : {std::pair{ABRE_BANCO_PROGRAMA, QStringList{pasta}},
                                         std::pair{IMPORTA_PROGRAMA, QStringList{pasta, "efd-icms", efd}}}) {
      const auto [codigo, texto] = u.roda(programa, args);
      EXPECT_EQ(codigo, 1) << texto.toStdString();
      EXPECT_TRUE(texto.contains(diz)) << texto.toStdString();
    }
    EXPECT_EQ(QDir(real).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), antes);
  }
}

// A process that has the database open through another lock folder (a tool started without the
// program's FIREBIRD_LOCK) would believe itself alone with the program: the program sees it and
// refuses to open the database until it ends.
TEST(UsuarioComum, ADatabaseOpenThroughAnotherLockFolderIsRefused) {
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("compartilhada");
  ASSERT_EQ(u.roda(ABRE_BANCO_PROGRAMA, {pasta}).first, 0);
  const QString outra = u.raiz.file("outras-travas");
  QDir().mkpath(outra);
  entrega(outra);

  QProcess isql;
  u.inicia(isql, "isql-fb", {"-q", "-user", "SYSDBA", pasta + "/DADOS/DBMOVRA.GDB"}, outra);
  ASSERT_TRUE(isql.waitForStarted());
  isql.write("select 'conectado' from rdb$database;\n");
  for (QByteArray lido; !(lido += isql.readAll()).contains("conectado");) ASSERT_TRUE(isql.waitForReadyRead(60000));
  const qint64 ferramenta = isql.processId();
  const auto [codigo, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  isql.write("quit;\n");
  isql.closeWriteChannel();
  isql.waitForFinished(60000);
  EXPECT_EQ(codigo, 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("está aberto por outro programa (isql-fb, processo %1) que se coordena por "
                                            "outra pasta de travas do Firebird (%2)")
                                 .arg(ferramenta)
                                 .arg(QFileInfo(outra).canonicalFilePath())))
      << texto.toStdString();

  // Once the tool ends, the program opens it.
  const auto [depois, textoDepois] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
  EXPECT_EQ(depois, 0) << textoDepois.toStdString();
}

// The lock table taken from its place while a program has the database open (its folder
// deleted, the table renamed in it, the folder moved away and made again): that program goes on
// through the lock table it mapped, which no one else finds now. A second program never joins it
// through a new table (the two would corrupt the database) until the first has ended, and is told
// which program holds it. A lone import after finds the database whole.
TEST(UsuarioComum, ALockTableTakenFromItsPlaceUnderAnImportIsRefusedUntilTheImportEnds) {
  const PastaDoUsuario u;
  struct Caso {
    const char* nome;
    // Takes the table from its place; returns what the refusal says after the program's name.
    std::function<QString(const QString& travas, const QString& tabela)> tira;
  };
  const std::vector<Caso> casos{
      {"pasta apagada",
       [](const QString& travas, const QString&) {
         if (!QDir(travas).removeRecursively()) return QString();
         return QStringLiteral(") que ainda trabalha pela pasta de travas do Firebird %1 que foi apagada (ou trocada "
                               "por outra)")
             .arg(travas);
       }},
      {"tabela renomeada",
       [](const QString& travas, const QString& tabela) {
         if (!QFile::rename(travas + '/' + tabela, travas + '/' + tabela + ".bak")) return QString();
         return QStringLiteral(") que trabalha pela tabela de travas do Firebird %1/%2.bak, que foi renomeada (ou "
                               "trocada por outra) na pasta de travas enquanto ele a usava")
             .arg(travas, tabela);
       }},
      {"tabela com outro nome",
       [](const QString& travas, const QString& tabela) {
         if (!QFile::rename(travas + '/' + tabela, travas + "/zz")) return QString();
         return QStringLiteral(") que trabalha pela tabela de travas do Firebird %1/zz, que foi renomeada (ou trocada "
                               "por outra) na pasta de travas enquanto ele a usava")
             .arg(travas);
       }},
      {"tabela levada para fora da pasta",
       [](const QString& travas, const QString& tabela) {
         const QString fora = QFileInfo(travas).absolutePath() + "/zz";
         if (!QFile::rename(travas + '/' + tabela, fora)) return QString();
         return QStringLiteral(") que trabalha pela tabela de travas do Firebird %1, que foi tirada da pasta de travas "
                               "(movida ou renomeada) enquanto ele a usava")
             .arg(fora);
       }},
      {"pasta movida e feita de novo",
       [](const QString& travas, const QString&) {
         const QString movida = QFileInfo(travas).absolutePath() + "/x";
         if (!QDir().rename(travas, movida) || !QDir().mkdir(travas)) return QString();
         entrega(travas);
         ::chmod(QFile::encodeName(travas).constData(), 0700);
         return QStringLiteral(") que ainda trabalha pela pasta de travas do Firebird %1, que foi movida (ou "
                               "renomeada) para %2 enquanto ele a usava")
             .arg(travas, movida);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString pasta = u.pastaDeDados(QString::fromUtf8(c.nome).replace(' ', '-'));
    const QString efd = bancoComEfd(u, pasta, 3000);
    ASSERT_FALSE(efd.isEmpty());
    ASSERT_TRUE(QFile::copy(efd, pasta + "/efd-depois.txt"));
    entrega(pasta + "/efd-depois.txt");
    const QString travas = pasta + "/DADOS/" + fb::kLockFolderName;

    QProcess importa;
    u.inicia(importa, IMPORTA_PROGRAMA, {pasta, "efd-icms", efd, "--pausa", "1"});
    ASSERT_TRUE(importa.waitForStarted());
    for (QByteArray lido; !(lido += importa.readAll()).contains("pausado");)
      ASSERT_TRUE(importa.waitForReadyRead(120000)) << lido.toStdString();
    const QStringList tabelas = QDir(travas).entryList({"fb_lock_*"}, QDir::Files);
    ASSERT_EQ(tabelas.size(), 1) << tabelas.join(' ').toStdString();
    const QString diz = c.tira(travas, tabelas.front());
    ASSERT_FALSE(diz.isEmpty());

    // Neither an opening nor an import joins it.
    for (const auto& [programa, args] : {std::pair{ABRE_BANCO_PROGRAMA, QStringList{pasta}},
                                         std::pair{IMPORTA_PROGRAMA, QStringList{pasta, "efd-icms", pasta + "/efd-depois.txt"}}}) {
      const auto [codigo, texto] = u.roda(programa, args);
      EXPECT_EQ(codigo, 1) << texto.toStdString();
      EXPECT_TRUE(texto.contains(QStringLiteral("o banco de dados %1/DADOS/DBMOVRA.GDB está aberto por outro programa "
                                                "(sped-importa, processo %2")
                                     .arg(pasta)
                                     .arg(importa.processId()) +
                                 diz))
          << texto.toStdString();
    }

    importa.write("\n");
    ASSERT_TRUE(importa.waitForFinished(300000));
    EXPECT_EQ(importa.exitCode(), 0) << importa.readAll().toStdString();
    const auto [depois, textoDepois] = u.roda(IMPORTA_PROGRAMA, {pasta, "efd-icms", pasta + "/efd-depois.txt"});
    EXPECT_EQ(depois, 0) << textoDepois.toStdString();
    EXPECT_EQ(conta(u, pasta + "/DADOS/DBMOVRA.GDB", "SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 2);
    EXPECT_EQ(permissoes(travas), 0700u);
  }
}

// Two programs started at the same moment, one given another lock folder (a FIREBIRD_LOCK left in
// a shell): whichever attaches first, they never both work on the database through two lock
// tables. At least one refuses; the database stays whole, and a lone import after works.
TEST(UsuarioComum, TwoProgramsStartedTogetherThroughTwoLockFoldersNeverBothGoOn) {
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("juntos");
  const QString efd = bancoComEfd(u, pasta, 200);
  ASSERT_FALSE(efd.isEmpty());
  const QString outra = u.outrasTravas();

  int importadas = 0, recusasDeUm = 0, recusasDosDois = 0;
  for (int rodada = 0; rodada < 15; ++rodada) {
    SCOPED_TRACE(rodada);
    QString arquivos[2];
    for (int i = 0; i < 2; ++i) {
      arquivos[i] = pasta + QStringLiteral("/efd-%1-%2.txt").arg(rodada).arg(i);
      ASSERT_TRUE(QFile::copy(efd, arquivos[i]));
      entrega(arquivos[i]);
    }
    // Each stops once its import began, holding the database open, so that the two overlap
    // however busy the machine: both there at once (one importing, the other waiting for it) is
    // the fault.
    QProcess programas[2];
    u.inicia(programas[0], IMPORTA_PROGRAMA, {pasta, "efd-icms", arquivos[0], "--pausa", "1"});
    u.inicia(programas[1], IMPORTA_PROGRAMA, {pasta, "efd-icms", arquivos[1], "--pausa", "1"}, outra);
    int abertos = 0;
    QString textos[2];
    for (int i = 0; i < 2; ++i) {
      QProcess& p = programas[i];
      while (!textos[i].contains("pausado") && !textos[i].contains("aguardando") && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        textos[i] += QString::fromUtf8(p.readAll());
      }
      abertos += p.state() != QProcess::NotRunning ? 1 : 0;
    }
    EXPECT_LE(abertos, 1) << "os dois abriram o banco de dados, cada um por uma tabela de travas:\n"
                          << textos[0].toStdString() << "\n" << textos[1].toStdString();
    for (QProcess& p : programas)
      if (p.state() != QProcess::NotRunning) p.write("\n");
    int ok = 0;
    for (int i = 0; i < 2; ++i) {
      QProcess& p = programas[i];
      if (p.state() != QProcess::NotRunning) {
        ASSERT_TRUE(p.waitForFinished(300000));
      }
      textos[i] += QString::fromUtf8(p.readAll());
      if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        ++ok;
        continue;
      }
      EXPECT_EQ(p.exitCode(), 1) << textos[i].toStdString();
      EXPECT_TRUE(textos[i].contains("se coordena por outra pasta de travas do Firebird")) << textos[i].toStdString();
    }
    EXPECT_LE(ok, 1);
    importadas += ok;
    (ok == 1 ? recusasDeUm : recusasDosDois) += 1;
  }
  std::printf("duas pastas de travas, 15 rodadas: %d com um importando, %d com os dois recusados\n", recusasDeUm,
              recusasDosDois);
  // Nothing went back in the database: a lone import after gets its own code, after every other.
  const QString sozinho = pasta + "/efd-sozinho.txt";
  ASSERT_TRUE(QFile::copy(efd, sozinho));
  entrega(sozinho);
  const auto [codigo, texto] = u.roda(IMPORTA_PROGRAMA, {pasta, "efd-icms", sozinho});
  EXPECT_EQ(codigo, 0) << texto.toStdString();
  const QString banco = pasta + "/DADOS/DBMOVRA.GDB";
  EXPECT_EQ(conta(u, banco, "SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), importadas + 1);
  EXPECT_EQ(conta(u, banco, "SELECT COUNT(DISTINCT CODIGO) FROM EFD_I0_0128_IMPORTA"), importadas + 1);
}

// Reads what a running program says until `diz` comes (or the program ends, or a minute goes by).
QString leAte(QProcess& p, const QString& diz) {
  QString texto;
  for (int i = 0; i < 600 && !texto.contains(diz) && p.state() != QProcess::NotRunning; ++i) {
    p.waitForReadyRead(100);
    texto += QString::fromUtf8(p.readAll());
  }
  return texto;
}

// Whether the process holds the opening's gate of the database (its flock in /proc/locks).
bool seguraOPortao(qint64 pid, const QString& banco) {
  struct stat st {};
  if (::stat(QFile::encodeName(fb::OpeningGate::fileOf(banco)).constData(), &st) != 0) return false;
  QFile locks("/proc/locks");
  if (!locks.open(QIODevice::ReadOnly)) return false;
  const QByteArray fim = ":" + QByteArray::number(quint64(st.st_ino));
  for (const QByteArray& linha : locks.readAll().split('\n')) {
    const QList<QByteArray> f = linha.simplified().split(' ');
    if (f.size() >= 6 && f[1] == "FLOCK" && f[4].toLongLong() == pid && f[5].endsWith(fim)) return true;
  }
  return false;
}

// A program stopped (Ctrl-Z, a debugger) while it attaches through another lock folder holds the
// gate: another that starts meanwhile waits, saying so, and attaches only once the first has;
// then it sees it through its other table and refuses. Never both import, and the database stays
// whole: a lone import after gets the next code.
TEST(UsuarioComum, AProgramStoppedWhileItAttachesKeepsTheOtherOutUntilItHasAttached) {
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("parado");
  const QString efd = bancoComEfd(u, pasta, 200);
  ASSERT_FALSE(efd.isEmpty());
  const QString banco = pasta + "/DADOS/DBMOVRA.GDB";
  const QString outra = u.outrasTravas();
  for (const char* nome : {"efd-a.txt", "efd-b.txt", "efd-c.txt"}) {
    ASSERT_TRUE(QFile::copy(efd, pasta + '/' + nome));
    entrega(pasta + '/' + nome);
  }

  QProcess a;
  u.inicia(a, IMPORTA_PROGRAMA, {pasta, "efd-icms", pasta + "/efd-a.txt", "--pausa", "1"}, outra);
  ASSERT_TRUE(a.waitForStarted());
  // Stopped at a moment it holds the gate; a stop that came before it took it (or after it let
  // go) is undone, and the program is stopped again the next time.
  bool parado = false;
  while (!parado && a.state() != QProcess::NotRunning) {
    if (!seguraOPortao(a.processId(), banco)) continue;
    ::kill(pid_t(a.processId()), SIGSTOP);
    QThread::msleep(20);
    parado = seguraOPortao(a.processId(), banco);
    if (!parado) ::kill(pid_t(a.processId()), SIGCONT);
  }
  ASSERT_TRUE(parado) << a.readAll().toStdString();

  // The wait names it, and says how it goes on.
  QProcess b;
  u.inicia(b, IMPORTA_PROGRAMA, {pasta, "efd-icms", pasta + "/efd-b.txt"});
  const QString espera = QStringLiteral("outro programa (sped-importa, processo %1) está abrindo o banco de dados e está "
                                        "parado (por Ctrl-Z num terminal, ou por um depurador): deixe-o continuar (fg no "
                                        "terminal dele, ou kill -CONT %1) ou feche-o: aguarde…")
                             .arg(a.processId());
  QString textoB = leAte(b, espera);
  EXPECT_TRUE(textoB.contains(espera)) << textoB.toStdString();
  EXPECT_NE(b.state(), QProcess::NotRunning) << textoB.toStdString();

  ::kill(pid_t(a.processId()), SIGCONT);
  QString textoA;
  while (!textoA.contains("pausado") && a.state() != QProcess::NotRunning) {
    a.waitForReadyRead(100);
    textoA += QString::fromUtf8(a.readAll());
  }
  ASSERT_TRUE(b.waitForFinished(300000));
  textoB += QString::fromUtf8(b.readAll());
  EXPECT_EQ(b.exitCode(), 1) << textoB.toStdString();
  EXPECT_TRUE(textoB.contains(QStringLiteral("o banco de dados %1 está aberto por outro programa (sped-importa, processo %2)")
                                  .arg(banco)
                                  .arg(a.processId())))
      << textoB.toStdString();
  a.write("\n");
  ASSERT_TRUE(a.waitForFinished(300000));
  textoA += QString::fromUtf8(a.readAll());
  EXPECT_EQ(a.exitCode(), 0) << textoA.toStdString();

  const auto [codigo, texto] = u.roda(IMPORTA_PROGRAMA, {pasta, "efd-icms", pasta + "/efd-c.txt"});
  EXPECT_EQ(codigo, 0) << texto.toStdString();
  EXPECT_EQ(conta(u, banco, "SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 2);
  EXPECT_EQ(conta(u, banco, "SELECT COUNT(DISTINCT CODIGO) FROM EFD_I0_0128_IMPORTA"), 2);
}

// The file that keeps one import at a time, left by another user (or made read-only) in a folder the
// user may write: the import is refused naming the file, its owner and rights, not the folder.
TEST(UsuarioComum, AnImportLockFileTheUserCannotWriteIsNamed) {
  const PastaDoUsuario u;
  const QString pasta = u.pastaDeDados("trava-alheia");
  const QString efd = bancoComEfd(u, pasta, 50);
  ASSERT_FALSE(efd.isEmpty());
  const QString trava = pasta + "/DADOS/DBMOVRA.GDB.importacao";
  QFile(trava).open(QIODevice::WriteOnly);
  ::chmod(QFile::encodeName(trava).constData(), comoRoot() ? 0644 : 0444);

  const auto [codigo, texto] = u.roda(IMPORTA_PROGRAMA, {pasta, "efd-icms", efd});
  EXPECT_EQ(codigo, 1) << texto.toStdString();
  const QString dono = comoRoot() ? "root" : fb::userName(::geteuid());
  EXPECT_TRUE(texto.contains(QStringLiteral("o arquivo %1, que reserva o banco de dados para uma importação por vez, não "
                                            "pôde ser aberto para gravação: ele existe, pertence ao usuário %2 e tem as "
                                            "permissões %3, que não deixam o usuário %4 gravar nele")
                                 .arg(trava, dono, comoRoot() ? "644" : "444", fb::userName(usuarioComum()))))
      << texto.toStdString();
  EXPECT_EQ(conta(u, pasta + "/DADOS/DBMOVRA.GDB", "SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 0);
}

// The database's files give no access to another user, nor to a group with another member, by mode
// or by ACL, whatever the umask, the data folder (setgid, of a group with others) or a default ACL
// would give them: the program makes them so (the database, the import lock, the lock folder's
// files), and an existing database of the user's own that is open to others is closed before it is
// opened, saying so. Another user who locks what they can open (an installation of an earlier
// version: DADOS 0755, lock files left 0644, the folder itself, which was the gate), through their
// own process or a child that outlived it, holds up neither the creation, nor the opening, nor the
// import: each goes on at once, saying that the lock was another user's and that its file was
// replaced, never as an import or a creation of the program's. A default ACL for another user is
// judged by its entries whatever its mask, and the refusal names the folder that holds it.
TEST(UsuarioComum, TheDatabasesFilesGiveNoAccessToOthersAndAnotherUsersLockHoldsNothingUp) {
  const PastaDoUsuario u;
  const gid_t comOutros = testing_support::GrupoComOutros(usuarioComum());
  struct Caso {
    const char* nome;
    bool outroUsuario;  // needs another user (root only)
    // Prepares the program folder (its DADOS made, the user's); returns what holds a lock, if anything.
    std::function<std::unique_ptr<testing_support::TravaDeOutroProcesso>(const QString& pasta, const QString& efd)> prepara;
    const char* programa;  // ABRE_BANCO_PROGRAMA or IMPORTA_PROGRAMA
    int codigo;
    const char* diz;  // what the program says (%1: DADOS; %2, %3: its user and group; %4: the holder's pid)
  };
  const auto criado = [&u](const QString& pasta) {
    const auto [codigo, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
    EXPECT_EQ(codigo, 0) << texto.toStdString();
  };
  // A file that an earlier version left open to all (a folder, as it is), opened and locked by another
  // user, or by a child of theirs that outlived the process that took the lock.
  const auto travadoPorOutro = [](const QString& arquivo, testing_support::TravaDeOutroProcesso::Tipo tipo,
                                  bool orfao = false) {
    if (!QFile::exists(arquivo)) {
      QFile(arquivo).open(QIODevice::WriteOnly);
      entrega(arquivo);
    }
    if (!QFileInfo(arquivo).isDir()) ::chmod(QFile::encodeName(arquivo).constData(), 0644);
    return std::make_unique<testing_support::TravaDeOutroProcesso>(arquivo, tipo, 4242, false, orfao);
  };
  using Tipo = testing_support::TravaDeOutroProcesso::Tipo;
  const std::vector<Caso> casos{
      {"DADOS setgid de um grupo com outros", false,
       [comOutros](const QString& pasta, const QString&) {
         if (::chown(QFile::encodeName(pasta + "/DADOS").constData(), uid_t(-1), comOutros) != 0 ||
             ::chmod(QFile::encodeName(pasta + "/DADOS").constData(), 02750) != 0)
           ADD_FAILURE() << "DADOS não pôde ser do grupo " << comOutros;
         return nullptr;
       },
       IMPORTA_PROGRAMA, 0, nullptr},
      {"ACL padrão só com as entradas do dono, do grupo e dos outros, que dão tudo", false,
       [](const QString& pasta, const QString&) {
         ::chmod(QFile::encodeName(pasta + "/DADOS").constData(), 0777);
         testing_support::PoeAcl(pasta + "/DADOS", {}, true);
         ::chmod(QFile::encodeName(pasta + "/DADOS").constData(), 0755);
         return nullptr;
       },
       IMPORTA_PROGRAMA, 0, nullptr},
      {"banco de dados 644, uma cópia que guardou o modo", false,
       [&criado](const QString& pasta, const QString&) {
         criado(pasta);
         ::chmod(QFile::encodeName(pasta + "/DADOS/DBMOVRA.GDB").constData(), 0644);
         return nullptr;
       },
       IMPORTA_PROGRAMA, 0,
       "O arquivo do banco de dados %1/DBMOVRA.GDB dava acesso a outros usuários (permissões 644, do usuário "},
      {"banco de dados com uma ACL que deixa outro usuário lê-lo", false,
       [&criado](const QString& pasta, const QString&) {
         criado(pasta);
         testing_support::PoeAcl(pasta + "/DADOS/DBMOVRA.GDB", {"u:4242:r--"});
         return nullptr;
       },
       ABRE_BANCO_PROGRAMA, 0,
       "a ACL dele (lista de controle de acesso) dá acesso a outros usuários: u:4242:r--). O arquivo de um banco de "
       "dados é só do usuário dele"},
      {"trava de importação 644 travada por outro usuário", true,
       [&criado, &travadoPorOutro](const QString& pasta, const QString&) {
         criado(pasta);
         return travadoPorOutro(pasta + "/DADOS/DBMOVRA.GDB.importacao", Tipo::Registro);
       },
       IMPORTA_PROGRAMA, 0,
       "o arquivo %1/DBMOVRA.GDB.importacao, que reserva o banco de dados para uma importação por vez, estava travado "
       "por um programa do usuário 4242 (test_core, processo %4), e não por um programa do usuário %2"},
      {"trava de importação 644 travada por outro usuário pela descrição do arquivo, num filho órfão", true,
       [&criado, &travadoPorOutro](const QString& pasta, const QString&) {
         criado(pasta);
         return travadoPorOutro(pasta + "/DADOS/DBMOVRA.GDB.importacao", Tipo::DescricaoAberta, true);
       },
       IMPORTA_PROGRAMA, 0,
       "o arquivo %1/DBMOVRA.GDB.importacao, que reserva o banco de dados para uma importação por vez, estava travado "
       "por um programa de outro usuário, e não por um programa do usuário %2"},
      {"trava de criação 644 deixada para trás e travada por um filho órfão de outro usuário", true,
       [&travadoPorOutro](const QString& pasta, const QString&) {
         return travadoPorOutro(pasta + "/DADOS/DBMOVRA.GDB.trava", Tipo::Flock, true);
       },
       ABRE_BANCO_PROGRAMA, 0,
       "o arquivo %1/DBMOVRA.GDB.trava, que reserva a criação do banco de dados para um programa por vez, estava travado "
       "por um programa de outro usuário, e não por um programa do usuário %2"},
      {"DADOS 755 travada por outro usuário, como era o portão", true,
       [&criado, &travadoPorOutro](const QString& pasta, const QString&) {
         criado(pasta);
         return travadoPorOutro(pasta + "/DADOS", Tipo::Flock);
       },
       IMPORTA_PROGRAMA, 0, nullptr},
      {"ACL padrão para outro usuário com a máscara vazia", false,
       [](const QString& pasta, const QString&) {
         testing_support::PoeAcl(pasta + "/DADOS", {"u:4242:rwx", "m::---"}, true);
         return nullptr;
       },
       ABRE_BANCO_PROGRAMA, 1,
       "a pasta %1 (permissões 755, do usuário %2, grupo %3), onde o arquivo dele seria criado, tem uma ACL padrão "
       "(default) que dá a outros usuários acesso ao que for criado nela: u:4242:rwx"},
  };
  const bool acls = testing_support::PoeAcl(u.raiz.path(), {});
  // A case's text with %1, %2… put in.
  const auto preenche = [](const char* texto, const QStringList& valores) {
    QString t = QString::fromUtf8(texto);
    for (qsizetype i = 0; i < valores.size(); ++i) t.replace(QStringLiteral("%%1").arg(i + 1), valores[i]);
    return t;
  };
  for (const Caso& c : casos) {
    if (c.outroUsuario && !comoRoot()) continue;  // no other user to hold the lock
    if (QByteArray(c.nome).contains("grupo com outros") && (!comoRoot() || !comOutros)) continue;
    if (QByteArray(c.nome).contains("ACL") && !acls) continue;  // a file system without ACLs
    SCOPED_TRACE(c.nome);
    // The folder's name in ASCII: isql-fb, which counts the rows below, reads its argument by the
    // locale, and with none (POSIX) it cannot open a path with an accent.
    QString nomeDaPasta = QString::fromUtf8(c.nome).replace(' ', '-').remove(',').remove('(').remove(')');
    for (QChar& ch : nomeDaPasta)
      if (ch.unicode() > 127) ch = QLatin1Char('_');
    const QString pasta = u.pastaDeDados(nomeDaPasta);
    const QString dados = pasta + "/DADOS";
    ASSERT_TRUE(QDir().mkpath(dados));
    entrega(dados);
    ::chmod(QFile::encodeName(dados).constData(), 0755);
    const QString efd = geraEfd(pasta, 50);
    ASSERT_FALSE(efd.isEmpty());
    std::unique_ptr<testing_support::TravaDeOutroProcesso> trava = c.prepara(pasta, efd);
    if (trava) {
      ASSERT_GT(trava->pid(), 0);
    }
    const QStringList antes = QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);

    QProcess p;
    const bool importa = QByteArray(c.programa) == IMPORTA_PROGRAMA;
    u.inicia(p, c.programa, importa ? QStringList{pasta, "efd-icms", efd} : QStringList{pasta});
    ASSERT_TRUE(p.waitForStarted());
    QString texto;
    ASSERT_TRUE(p.waitForFinished(300000));
    texto += QString::fromUtf8(p.readAll());
    EXPECT_FALSE(texto.contains("aguard") || texto.contains("está importando") || texto.contains("está criando"))
        << texto.toStdString();
    const qint64 detentor = trava ? trava->pid() : 0;
    trava.reset();  // the other user's program ends
    EXPECT_EQ(p.exitCode(), c.codigo) << texto.toStdString();
    if (c.diz) {
      EXPECT_TRUE(texto.contains(preenche(c.diz, {dados, fb::userName(usuarioComum()), QFileInfo(dados).group(),
                                                  QString::number(detentor)})))
          << texto.toStdString();
    }
    if (c.codigo != 0) {
      EXPECT_TRUE(texto.contains(QStringLiteral("setfacl -d -x u:4242 \"%1\"").arg(dados))) << texto.toStdString();
      EXPECT_EQ(QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System), antes);
      continue;
    }
    // Every file the database has is the user's alone, its lock folder's too.
    QDirIterator it(dados, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int arquivos = 0;
    while (it.hasNext()) {
      // (With an ACL, the mode's group bits are its mask: none left, no entry gives anything.)
      const QString f = it.next();
      ++arquivos;
      EXPECT_EQ(permissoes(f) & 077, 0u) << f.toStdString() << " " << std::oct << permissoes(f);
    }
    EXPECT_GE(arquivos, 2);  // the database and the lock folder's table, at least
    EXPECT_EQ(permissoes(dados + "/DBMOVRA.GDB"), 0600u);
    if (QByteArray(c.nome).contains("ACL que")) {
      EXPECT_FALSE(testing_support::TemAcl(dados + "/DBMOVRA.GDB"));
    }
    if (importa) {
      EXPECT_EQ(permissoes(dados + "/DBMOVRA.GDB.importacao"), 0600u);
      EXPECT_EQ(conta(u, dados + "/DBMOVRA.GDB", "SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 1);
    }
  }
}

// Whatever the umask the program starts with (0, root's too; 002 with a primary group shared with
// other users), what it makes gives no other user write access: the data folder is one user's
// (0700), and the program never refuses a folder it has just made. It creates the database, opens it
// again and imports into it.
TEST(UsuarioComum, WhateverTheUmaskWhatTheProgramMakesIsClosedToOthers) {
  const PastaDoUsuario u;
  const gid_t comOutros = testing_support::GrupoComOutros(usuarioComum());
  struct Caso {
    const char* nome;
    mode_t mascara;
    gid_t grupo;  // the program's primary group (root only)
  };
  const Caso casos[] = {
      {"umask 0", 0, kNogroup},
      {"umask 002 e um grupo com outros", 002, comOutros},
  };
  for (const Caso& c : casos) {
    if (c.grupo != kNogroup && (!comoRoot() || !comOutros)) continue;  // the group is given by root
    SCOPED_TRACE(c.nome);
    const QString pasta = u.pastaDeDados(QString::fromUtf8(c.nome).replace(' ', '-'));
    const QString efd = geraEfd(pasta, 50);
    ASSERT_FALSE(efd.isEmpty());
    for (int vez = 0; vez < 2; ++vez) {
      const auto [codigo, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta}, QString(), c.mascara, c.grupo);
      EXPECT_EQ(codigo, 0) << texto.toStdString();
    }
    const auto [codigo, texto] = u.roda(IMPORTA_PROGRAMA, {pasta, "efd-icms", efd}, QString(), c.mascara, c.grupo);
    EXPECT_EQ(codigo, 0) << texto.toStdString();
    EXPECT_EQ(permissoes(pasta + "/DADOS"), 0700u);
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (QFileInfo(f).isSymLink()) continue;  // the engine folder's links
      EXPECT_EQ(permissoes(f) & 022, 0u) << f.toStdString() << " " << std::oct << permissoes(f);
    }
  }
}

// Two folders of the program whose databases are one file (the second's a link to the first's)
// work as two programs of one folder do: one lock folder, one gate and one import lock, all
// beside the file, so a program of the second folder opens the database while one of the first
// imports, and its import waits for that one instead of joining through another lock table.
TEST(UsuarioComum, TwoProgramFoldersWhoseDatabaseIsOneFileWorkAsOneFolder) {
  const PastaDoUsuario u;
  const QString prog1 = u.pastaDeDados("prog1"), prog2 = u.pastaDeDados("prog2");
  const QString efd = bancoComEfd(u, prog1, 200);
  ASSERT_FALSE(efd.isEmpty());
  const QString banco = prog1 + "/DADOS/DBMOVRA.GDB";
  ASSERT_TRUE(QDir().mkpath(prog2 + "/DADOS"));
  ASSERT_TRUE(QFile::link(banco, prog2 + "/DADOS/DBMOVRA.GDB"));
  entregaTudo(prog2);
  ASSERT_TRUE(QFile::copy(efd, prog2 + "/efd-2.txt"));
  entrega(prog2 + "/efd-2.txt");

  QProcess um, dois;
  u.inicia(um, IMPORTA_PROGRAMA, {prog1, "efd-icms", efd, "--pausa", "1"});
  QString textoUm;
  while (!textoUm.contains("pausado") && um.state() != QProcess::NotRunning) {
    um.waitForReadyRead(100);
    textoUm += QString::fromUtf8(um.readAll());
  }
  ASSERT_NE(um.state(), QProcess::NotRunning) << textoUm.toStdString();
  // Opened from the other folder while the first imports.
  const auto [abriu, textoAbertura] = u.roda(ABRE_BANCO_PROGRAMA, {prog2});
  EXPECT_EQ(abriu, 0) << textoAbertura.toStdString();
  // An import from the other folder waits for the first one's end.
  u.inicia(dois, IMPORTA_PROGRAMA, {prog2, "efd-icms", prog2 + "/efd-2.txt"});
  QString textoDois;
  while (!textoDois.contains("aguardando") && dois.state() != QProcess::NotRunning) {
    dois.waitForReadyRead(100);
    textoDois += QString::fromUtf8(dois.readAll());
  }
  EXPECT_NE(dois.state(), QProcess::NotRunning) << textoDois.toStdString();
  um.write("\n");
  ASSERT_TRUE(um.waitForFinished(300000));
  ASSERT_TRUE(dois.waitForFinished(300000));
  textoUm += QString::fromUtf8(um.readAll());
  textoDois += QString::fromUtf8(dois.readAll());
  EXPECT_EQ(um.exitCode(), 0) << textoUm.toStdString();
  EXPECT_EQ(dois.exitCode(), 0) << textoDois.toStdString();

  EXPECT_EQ(conta(u, banco, "SELECT COUNT(DISTINCT CODIGO) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 2);
  // Nothing of the database's made in the second folder: its link alone.
  EXPECT_EQ(QDir(prog2 + "/DADOS").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"DBMOVRA.GDB"});
  EXPECT_TRUE(QFileInfo(prog2 + "/DADOS/DBMOVRA.GDB").isSymLink());
}

// The engine works through one lock folder per program, chosen at its first opening. An opening
// again, in the same program, of a database whose path now leads to another folder (its DADOS
// re-pointed) needs that folder's lock folder: it is refused, saying so, and nothing is made there.
TEST(UsuarioComum, ASecondOpeningThatNeedsAnotherLockFolderIsRefusedSayingSo) {
  const PastaDoUsuario u;
  const QString prog = u.pastaDeDados("prog");
  const QString t1 = u.raiz.file("t1/DADOS"), t2 = u.raiz.file("t2/DADOS");
  ASSERT_TRUE(QDir().mkpath(t1) && QDir().mkpath(t2));
  ASSERT_TRUE(QFile::link(t1, prog + "/DADOS"));
  entregaTudo(u.raiz.path());
  QProcess p;
  u.inicia(p, ABRE_BANCO_PROGRAMA, {prog, "--de-novo"});
  QString texto;
  while (!texto.contains("aberto") && p.state() != QProcess::NotRunning) {
    p.waitForReadyRead(100);
    texto += QString::fromUtf8(p.readAll());
  }
  ASSERT_NE(p.state(), QProcess::NotRunning) << texto.toStdString();
  // Re-pointed to a folder whose database another program made.
  ASSERT_TRUE(QFile::copy(t1 + "/DBMOVRA.GDB", t2 + "/DBMOVRA.GDB"));
  ASSERT_TRUE(QFile::remove(prog + "/DADOS") && QFile::link(t2, prog + "/DADOS"));
  entregaTudo(u.raiz.path());
  p.write("\n");
  ASSERT_TRUE(p.waitForFinished(300000));
  texto += QString::fromUtf8(p.readAll());
  EXPECT_EQ(p.exitCode(), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("o banco de dados %1/DADOS/DBMOVRA.GDB não foi aberto: este programa já "
                                            "trabalha pela pasta de travas do Firebird %2/travas-firebird, escolhida "
                                            "quando ele abriu um banco de dados pela primeira vez")
                                 .arg(prog, t1)))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("A pasta de travas deste banco de dados é outra, %1/travas-firebird, ao lado "
                                            "do arquivo a que o caminho dele leva agora (%1/DBMOVRA.GDB)")
                                 .arg(t2)))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("Feche este programa e abra-o de novo para abrir este banco de dados.")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("movida")) << texto.toStdString();
  EXPECT_EQ(QDir(t2).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"DBMOVRA.GDB"});
}

// An exclusive flock on a file, taken by a process of the user `usuario` that opened it (another user
// does so while the file is open to them), or by a child of that process that outlives it. It lasts
// until the object goes, and never outlives the test: the holder waits on a pipe that only the test
// writes, and ends when it closes.
class TravaExclusiva {
 public:
  TravaExclusiva(const QString& arquivo, uid_t usuario, bool orfao) {
    const QByteArray nome = QFile::encodeName(arquivo);
    int pronto[2], fim[2];
    if (::pipe2(pronto, O_CLOEXEC) != 0) return;
    if (::pipe2(fim, O_CLOEXEC) != 0) return;
    const pid_t filho = ::fork();
    if (filho == 0) {
      // Only system calls here: the test's other threads are not in this process.
      ::close(pronto[0]);
      ::close(fim[1]);
      if (usuario != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0))
        ::_exit(2);
      // As a process the user started is: its descriptors are the user's to look at (a change of user
      // leaves them to root alone).
      ::prctl(PR_SET_DUMPABLE, 1);
      const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(3);
      pid_t quem = ::getpid();
      if (orfao && (quem = ::fork()) != 0) {
        // The one that took the lock says its child's number and ends; the child keeps the lock.
        ::_exit(quem > 0 && ::write(pronto[1], &quem, sizeof quem) == sizeof quem ? 0 : 4);
      }
      if (!orfao && ::write(pronto[1], &quem, sizeof quem) != sizeof quem) ::_exit(4);
      char c;
      while (::read(fim[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(fim[0]);
    fim_ = fim[1];
    pid_t quem = -1;
    const bool travou = filho > 0 && ::read(pronto[0], &quem, sizeof quem) == sizeof quem;
    ::close(pronto[0]);
    if (filho > 0 && (!travou || orfao)) ::waitpid(filho, nullptr, 0);
    if (travou) pid_ = quem;
    filho_ = filho > 0 && !orfao ? filho : -1;
  }
  ~TravaExclusiva() {
    if (fim_ >= 0) ::close(fim_);
    if (filho_ > 0) ::waitpid(filho_, nullptr, 0);
    else if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  TravaExclusiva(const TravaExclusiva&) = delete;
  TravaExclusiva& operator=(const TravaExclusiva&) = delete;
  // The holder, once it holds the lock; -1 when it could not take it.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1, filho_ = -1;
  int fim_ = -1;
};

// Another user who opened the database's file while it was open to them (a copy left it 0644)
// and locks it whole keeps every engine out, for as long as they like: the opening is refused at
// once, naming that user and their process where the system shows it (a child whose parent ended
// is seen by root alone), with a way out the user can take: a copy of the file in its place, after
// which the database opens while the other user still holds the old file. A lock that a process of
// the user's own holds (an engine in the exclusive mode) is told as before, naming it. A lock of
// another user on a file of the lock folder (left open to the engine's group by an earlier version)
// would keep the engine waiting without end: with no program of the user's using the folder, its
// files are removed and made again, and the opening goes on, saying so.
TEST(UsuarioComum, AnotherUsersLockOnTheDatabaseOrItsLockFolderIsNamedWithTheWayOut) {
  const PastaDoUsuario u;
  struct Caso {
    const char* nome;
    const char* arquivo;  // in DADOS
    bool outroUsuario, orfao;
    int codigo;
    const char* diz;  // %1: DADOS; %2: the user; %3: the holder's pid
  };
  const std::vector<Caso> casos{
      {"banco de dados travado por outro usuário", "DBMOVRA.GDB", true, false, 1,
       "o banco de dados está travado por um programa do usuário 4242 (test_core, processo %3), e não por um programa do "
       "usuário %2: esse programa pôde abrir o arquivo %1/DBMOVRA.GDB quando ele ainda dava acesso a outros usuários, e o "
       "reserva só para si; o Firebird não abre um banco de dados que outro programa reserva. O arquivo agora é só do "
       "usuário %2, mas quem o abriu antes continua com ele. Para abrir o banco de dados, peça ao usuário 4242 que o "
       "feche (kill %3, como esse usuário ou o root); ou, com este programa fechado, ponha no lugar do arquivo uma cópia "
       "dele, só do usuário %2 (cp --preserve=timestamps \"%1/DBMOVRA.GDB\" \"%1/DBMOVRA.GDB.copia\" && mv "
       "\"%1/DBMOVRA.GDB.copia\" \"%1/DBMOVRA.GDB\")"},
      {"banco de dados travado por um filho órfão de outro usuário", "DBMOVRA.GDB", true, true, 1,
       "o banco de dados está travado por um programa de outro usuário (qual, só o root pode ver), e não por um programa "
       "do usuário %2"},
      {"banco de dados travado por um programa do próprio usuário", "DBMOVRA.GDB", false, false, 1,
       "o banco de dados está aberto por outro programa (test_core, processo %3), que o reserva só para si (uma "
       "ferramenta do Firebird iniciada com a configuração do sistema"},
      {"arquivo da pasta de travas travado por outro usuário", "travas-firebird/fb_init", true, false, 0,
       "a pasta de travas do Firebird %1/travas-firebird (por onde os programas que abrem o mesmo banco de dados se "
       "coordenam) tinha arquivos travados por um programa do usuário 4242 (test_core, processo %3), e não por um "
       "programa do usuário %2 (fb_init)"},
      {"arquivo da pasta de travas travado por um filho órfão de outro usuário", "travas-firebird/fb_init", true, true, 0,
       "tinha arquivos travados por um programa de outro usuário (qual, só o root pode ver), e não por um programa do "
       "usuário %2 (fb_init)"},
  };
  for (const Caso& c : casos) {
    if (c.outroUsuario && !comoRoot()) continue;  // no other user to hold the lock
    SCOPED_TRACE(c.nome);
    QString nomeDaPasta = QString::fromUtf8(c.nome).replace(' ', '-');
    for (QChar& ch : nomeDaPasta)
      if (ch.unicode() > 127) ch = QLatin1Char('_');
    const QString pasta = u.pastaDeDados(nomeDaPasta);
    const QString dados = pasta + "/DADOS";
    const auto [criou, criacao] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
    ASSERT_EQ(criou, 0) << criacao.toStdString();
    const QString arquivo = dados + '/' + c.arquivo;
    // Open to others as a copy, or an earlier version, left it, in folders they may enter.
    if (!QFile::exists(arquivo)) {
      QFile(arquivo).open(QIODevice::WriteOnly);
      entrega(arquivo);
    }
    ::chmod(QFile::encodeName(dados).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(arquivo).constData(), 0644);
    const QDateTime alterado = QFileInfo(dados + "/DBMOVRA.GDB").lastModified();
    TravaExclusiva trava(arquivo, c.outroUsuario ? 4242 : usuarioComum(), c.orfao);
    ASSERT_GT(trava.pid(), 0);

    QProcess p;
    u.inicia(p, ABRE_BANCO_PROGRAMA, {pasta});
    const bool terminou = p.waitForFinished(60000);
    if (!terminou) p.kill(), p.waitForFinished();
    const QString texto = QString::fromUtf8(p.readAll());
    ASSERT_TRUE(terminou) << "a abertura esperou sem fim: " << texto.toStdString();
    EXPECT_EQ(p.exitCode(), c.codigo) << texto.toStdString();
    QString diz = QString::fromUtf8(c.diz);
    diz.replace("%1", dados).replace("%2", fb::userName(usuarioComum())).replace("%3", QString::number(trava.pid()));
    EXPECT_TRUE(texto.contains(diz)) << texto.toStdString();
    EXPECT_EQ(permissoes(dados + "/DBMOVRA.GDB"), 0600u);
    if (c.codigo != 0 && c.outroUsuario) {
      // The way out told: the copy takes the file's name, its times kept, and the database opens
      // while the other user still holds the old file.
      const auto [copiou, copia] = u.roda("sh", {"-c", fb::copyInPlaceCommand(dados + "/DBMOVRA.GDB")});
      ASSERT_EQ(copiou, 0) << copia.toStdString();
      EXPECT_EQ(QFileInfo(dados + "/DBMOVRA.GDB").lastModified(), alterado);
      EXPECT_EQ(permissoes(dados + "/DBMOVRA.GDB"), 0600u);
      const auto [abriu, abertura] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
      EXPECT_EQ(abriu, 0) << abertura.toStdString();
    }
  }
}

// A database file, or its folder, that carries an attribute no permission undoes (immutable,
// append-only: chattr, root's alone) is told as what stops the writing, with the command that clears
// it: ", como root" for a plain user; never as a permission the user could give.
TEST(UsuarioComum, AnImmutableOrAppendOnlyDatabaseOrFolderIsToldWithTheCommandThatClearsIt) {
  if (!comoRoot()) GTEST_SKIP() << "só o root põe e tira os atributos chattr +i e +a";
  const PastaDoUsuario u;
  const auto chattr = [](const QString& modo, const QString& caminho) {
    QProcess p;
    p.start("chattr", {modo, caminho});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  if (!chattr("+i", u.raiz.path()) || !chattr("-i", u.raiz.path()))
    GTEST_SKIP() << "o sistema de arquivos de " << u.raiz.path().toStdString() << " não guarda os atributos chattr";
  struct Caso {
    const char* atributo;
    bool pasta;            // on DADOS, else on the database's file
    const char* programa;  // ABRE_BANCO_PROGRAMA or IMPORTA_PROGRAMA
    const char* diz;       // %1: the database's file; %2: DADOS
    char falta = 0;        // 'b': no database yet; 't': the lock folder is missing
  };
  const std::vector<Caso> casos{
      {"+i", false, ABRE_BANCO_PROGRAMA,
       "o banco de dados %1 não pode ser gravado: ele é imutável (chattr +i): nem o dono dele pode mudá-lo. Tire-lhe esse "
       "atributo (chattr -i \"%1\", como root) e abra o banco de dados de novo."},
      {"+a", false, IMPORTA_PROGRAMA,
       "o banco de dados %1 não pode ser gravado: ele só aceita acréscimos (chattr +a): nem o dono dele pode mudá-lo. "
       "Tire-lhe esse atributo (chattr -a \"%1\", como root) e abra o banco de dados de novo."},
      {"+i", true, IMPORTA_PROGRAMA,
       "a pasta %2, a do banco de dados, é imutável (chattr +i): nela nenhum arquivo é criado, apagado ou renomeado, nem "
       "pelo dono dela. Tire-lhe esse atributo (chattr -i \"%2\", como root) e importe de novo."},
      // A creation in a folder that takes new names but never changes one is refused before anything
      // is made: its file could never take the database's name.
      {"+a", true, IMPORTA_PROGRAMA,
       "o banco de dados %1 não pode ser criado: a pasta %2 só aceita acréscimos (chattr +a): nela nenhum arquivo é "
       "apagado ou renomeado, nem pelo dono dela. Tire-lhe esse atributo (chattr -a \"%2\", como root) e abra o banco "
       "de dados de novo.",
       'b'},
      {"+i", true, ABRE_BANCO_PROGRAMA,
       "a pasta de travas do Firebird %2/travas-firebird (por onde os programas que abrem o mesmo banco de dados se "
       "coordenam) não pode ser criada: a pasta %2, a do banco de dados, é imutável (chattr +i): nela nenhum arquivo é "
       "criado, apagado ou renomeado, nem pelo dono dela. Tire-lhe esse atributo (chattr -i \"%2\", como root) e abra o "
       "banco de dados de novo.",
       't'},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.atributo) + (c.pasta ? " na pasta" : " no arquivo"));
    const QString pasta = u.pastaDeDados(QStringLiteral("atributo%1-%2-%3").arg(c.atributo + 1).arg(c.pasta).arg(int(c.falta)));
    const QString efd = bancoComEfd(u, pasta, 50);
    ASSERT_FALSE(efd.isEmpty());
    const QString dados = pasta + "/DADOS", banco = dados + "/DBMOVRA.GDB";
    const QString alvo = c.pasta ? dados : banco;
    if (c.falta == 'b') {
      ASSERT_TRUE(QFile::remove(banco));
    } else if (c.falta == 't') {
      ASSERT_TRUE(QDir(dados + "/" + fb::kLockFolderName).removeRecursively());
    }
    const QStringList antes = QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_TRUE(chattr(c.atributo, alvo));
    const bool importa = QByteArray(c.programa) == IMPORTA_PROGRAMA;
    const auto [codigo, texto] = u.roda(c.programa, importa ? QStringList{pasta, "efd-icms", efd} : QStringList{pasta});
    ASSERT_TRUE(chattr(QString(c.atributo).replace('+', '-'), alvo));
    EXPECT_EQ(codigo, 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.diz).replace("%1", banco).replace("%2", dados))) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Dê a esse usuário permissão")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("dê a ele essa permissão")) << texto.toStdString();
    if (c.falta) {
      EXPECT_EQ(QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes) << "nada é feito";
    }
  }
  // The attribute put on DADOS while the database is being created: its file cannot take the
  // database's name nor go. Both are said, with the command that clears the attribute; once it is
  // cleared, the next opening removes that file and creates the database.
  {
    SCOPED_TRACE("+a na pasta durante a criação");
    const QString pasta = u.pastaDeDados("atributo-durante-a-criacao");
    const QString dados = pasta + "/DADOS", banco = dados + "/DBMOVRA.GDB";
    QProcess p;
    u.inicia(p, ABRE_BANCO_PROGRAMA, {pasta});
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer desde;
    desde.start();
    while (!QFile::exists(banco + ".criando") && p.state() == QProcess::Running && desde.elapsed() < 120000)
      p.waitForFinished(5);
    ASSERT_TRUE(QFile::exists(banco + ".criando")) << p.readAll().toStdString();
    const bool posto = chattr("+a", dados);
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString texto = QString::fromUtf8(p.readAll());
    const bool ficou = QFile::exists(banco + ".criando");
    ASSERT_TRUE(chattr("-a", dados));
    ASSERT_TRUE(posto);
    EXPECT_EQ(p.exitCode(), 1) << texto.toStdString();
    EXPECT_TRUE(ficou);
    for (const QString& diz :
         {QStringLiteral("nada ficou no lugar dele, mas o arquivo %1.criando (").arg(banco),
          QStringLiteral("também não pôde ser apagado e ficou na pasta (a próxima abertura o apaga"),
          QStringLiteral("o arquivo %1.criando não pôde receber o nome %1: a pasta %2, a do banco de dados, só aceita "
                         "acréscimos (chattr +a): nela nenhum arquivo é apagado ou renomeado, nem pelo dono dela. Tire-lhe "
                         "esse atributo (chattr -a \"%2\", como root) e abra o banco de dados de novo.")
              .arg(banco, dados)})
      EXPECT_TRUE(texto.contains(diz)) << texto.toStdString();
    const auto [abriu, abertura] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
    EXPECT_EQ(abriu, 0) << abertura.toStdString();
    EXPECT_FALSE(QFile::exists(banco + ".criando"));
    EXPECT_TRUE(QFile::exists(banco));
  }
  // A file that carries the attribute itself, left by an interrupted creation, is named with it.
  {
    const QString pasta = u.pastaDeDados("criacao-interrompida-imutavel");
    const QString criando = pasta + "/DADOS/DBMOVRA.GDB.criando";
    QDir().mkpath(pasta + "/DADOS");
    QFile(criando).open(QIODevice::WriteOnly);
    entregaTudo(pasta);
    ASSERT_TRUE(chattr("+i", criando));
    const auto [codigo, texto] = u.roda(ABRE_BANCO_PROGRAMA, {pasta});
    ASSERT_TRUE(chattr("-i", criando));
    EXPECT_EQ(codigo, 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("o arquivo %1, deixado por uma criação interrompida, não pôde ser removido: "
                                              "ele é imutável (chattr +i): nem o dono dele pode mudá-lo. Tire-lhe esse "
                                              "atributo (chattr -i \"%1\", como root) e abra o banco de dados de novo.")
                                   .arg(criando)))
        << texto.toStdString();
  }
  // Root reads the same, without ", como root".
  const QString banco = u.pastaDeDados("atributo-root") + "/DBMOVRA.GDB";
  QFile(banco).open(QIODevice::WriteOnly);
  ASSERT_TRUE(chattr("+i", banco));
  const QString texto = AtributoQueImpedeGravar(banco);
  ASSERT_TRUE(chattr("-i", banco));
  EXPECT_TRUE(texto.contains(QStringLiteral("(chattr -i \"%1\") e abra o banco de dados de novo.").arg(banco)))
      << texto.toStdString();
}

}  // namespace
