// The import lock of a database: one holder at a time, also within one process; the others read
// what holds it; an import waits for another file and is refused for the same one; a deletion is
// refused only for the import being written; a database on a server has no lock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/importacoes.h"
#include "core/sinais.h"
#include "core/travaimportacao.h"
#include "support/banco_teste.h"
#include "support/test_support.h"

using testing_support::BancoDeTeste;
using testing_support::ProgramaEm;
using testing_support::TempDir;

namespace {

TrabalhoNoBanco importacao(const QString& caminho, const QString& codigo = {}) {
  TrabalhoNoBanco t;
  t.tipo = QStringLiteral("EFD ICMS/IPI");
  t.cabecalho = QStringLiteral("EFD_I0_0128_IMPORTA");
  t.caminho = caminho;
  t.codigo = codigo;
  t.processo = 4242;  // as another program's
  return t;
}

TEST(TravaImportacao, OneHolderAtATimeEvenInOneProcessAndTheOthersReadWhatHoldsIt) {
  BancoDeTeste b;
  TravaImportacao primeira(b.dm), segunda(b.dm);
  ASSERT_TRUE(primeira.Ativa());
  EXPECT_EQ(primeira.Caminho(), QFileInfo(b.caminhoBanco()).canonicalFilePath() + ".importacao");
  EXPECT_FALSE(TravaImportacao::Ocupante(b.dm));
  ASSERT_TRUE(primeira.Tenta(importacao("/pasta/efd março.txt")));
  EXPECT_FALSE(segunda.Tenta(importacao("/outra/b.txt")));
  primeira.Atualiza(importacao("/pasta/efd março.txt", "7"));
  const std::optional<TrabalhoNoBanco> quem = TravaImportacao::Ocupante(b.dm);
  ASSERT_TRUE(quem);
  EXPECT_EQ(quem->caminho, "/pasta/efd março.txt");
  EXPECT_TRUE(quem->Grava("EFD_I0_0128_IMPORTA", "7"));
  EXPECT_FALSE(quem->Grava("EFD_I0_0128_IMPORTA", "8"));
  EXPECT_FALSE(quem->Grava("ECD_0000_IMPORTA", "7"));
  EXPECT_EQ(quem->Descricao(), QString::fromUtf8("outro programa (processo 4242) está importando o arquivo efd março.txt "
                                                 "(EFD ICMS/IPI, importação código 7)"));
  primeira.Libera();
  EXPECT_FALSE(TravaImportacao::Ocupante(b.dm));
  EXPECT_TRUE(segunda.Tenta(importacao("/outra/b.txt")));
  // The file stays beside the database, empty once nobody holds it.
  segunda.Libera();
  EXPECT_TRUE(QFile::exists(primeira.Caminho()));
  EXPECT_EQ(QFile(primeira.Caminho()).size(), 0);
}

// An import of another file waits, saying why, and starts once the other ends; one of the same
// file (the same path, or the same name for a module that knows a file by its name) is refused at
// once; a signal stops the wait, and so does the user giving up.
TEST(TravaImportacao, AnImportWaitsForAnotherFileIsRefusedForTheSameAndStopsOnASignal) {
  BancoDeTeste b;
  b.dir.write("a.txt", "|0000|\n");
  TravaImportacao outro(b.dm);
  ASSERT_TRUE(outro.Tenta(importacao(b.dir.file("a.txt"), "3")));

  struct Caso {
    QString caminho;
    bool porNome;
    bool recusada;
  } casos[] = {
      {b.dir.file("a.txt"), false, true},
      {b.dir.file("sub/../a.txt"), false, true},
      {"/outra/pasta/a.txt", true, true},
      {"/outra/pasta/a.txt", false, false},
      {b.dir.file("b.txt"), true, false},
  };
  PassoEsperaImportacaoMs = 20;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho.toStdString());
    TravaImportacao minha(b.dm);
    TrabalhoNoBanco eu = importacao(c.caminho);
    eu.processo = QCoreApplication::applicationPid();
    QStringList avisos;
    std::unique_ptr<QThread> libera(QThread::create([&outro] {
      QThread::msleep(300);
      outro.Libera();
    }));
    if (!c.recusada) libera->start();
    try {
      TomaParaImportar(minha, eu, c.porNome, [&](const QString& t, qint64) { avisos << t; });
      EXPECT_FALSE(c.recusada);
      EXPECT_TRUE(minha.Tomada());
      ASSERT_FALSE(avisos.isEmpty());
      EXPECT_EQ(avisos[0], QString::fromUtf8("aguardando: outro programa (processo 4242) está importando o arquivo a.txt "
                                             "(EFD ICMS/IPI, importação código 3) neste banco de dados; a importação do "
                                             "arquivo %1 começa quando aquela terminar.")
                               .arg(eu.Arquivo()));
    } catch (const ImportacaoRecusada& e) {
      EXPECT_TRUE(c.recusada) << e.text().toStdString();
      EXPECT_TRUE(avisos.isEmpty());
      EXPECT_TRUE(e.text().startsWith(
          QString::fromUtf8("o arquivo a.txt não foi importado: outro programa (processo 4242) está importando o arquivo "
                            "a.txt (EFD ICMS/IPI, importação código 3) neste momento")))
          << e.text().toStdString();
    }
    if (libera->isRunning() || libera->isFinished()) libera->wait();
    minha.Libera();
    ASSERT_TRUE(outro.Tenta(importacao(b.dir.file("a.txt"), "3")));
  }

  TravaImportacao minha(b.dm);
  SimulaSinal(SIGTERM);
  try {
    TomaParaImportar(minha, importacao(b.dir.file("c.txt")), false, [](const QString&, qint64) {});
    ADD_FAILURE() << "a espera não parou com o sinal";
  } catch (const ErroSinal& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("A importação do arquivo c.txt não começou"))) << e.text().toStdString();
  }
  SimulaSinal(0);

  // The user gives up waiting (a window's "Cancelar"): asked after each try, the wait ends with
  // nothing taken, saying that the file was not imported.
  int vezes = 0;
  try {
    TomaParaImportar(
        minha, importacao(b.dir.file("d.txt")), false, [](const QString&, qint64) {}, [&vezes] { return ++vezes == 3; });
    ADD_FAILURE() << "a espera não parou quando o usuário desistiu";
  } catch (const EsperaCancelada& e) {
    EXPECT_EQ(e.text(), QString::fromUtf8("A importação do arquivo d.txt foi cancelada enquanto esperava outro programa: "
                                          "o arquivo não foi importado, e nada dele foi gravado."));
  }
  EXPECT_EQ(vezes, 3);
  EXPECT_FALSE(minha.Tomada());
  EXPECT_EQ(TravaImportacao::Ocupante(b.dm)->caminho, b.dir.file("a.txt"));
  PassoEsperaImportacaoMs = 200;
}

// A deletion is refused while the import it names is being written, and goes on beside an import
// of something else; while it runs it holds the lock, so no import starts under it.
TEST(TravaImportacao, ADeletionIsRefusedOnlyForTheImportBeingWritten) {
  BancoDeTeste b;
  TravaImportacao outro(b.dm);
  ASSERT_TRUE(outro.Tenta(importacao(b.dir.file("a.txt"), "5")));
  {
    TravaImportacao exclusao(b.dm);
    try {
      TomaParaExcluir(exclusao, "EFD_I0_0128_IMPORTA", 5);
      ADD_FAILURE() << "a exclusão da importação em curso foi aceita";
    } catch (const ImportacaoRecusada& e) {
      EXPECT_EQ(e.text(), QString::fromUtf8("a importação código 5 não pode ser excluída agora: outro programa (processo "
                                            "4242) está importando o arquivo a.txt (EFD ICMS/IPI, importação código 5) "
                                            "neste momento, e as linhas dessa importação estão sendo gravadas. Espere "
                                            "que ela termine; depois, se ainda quiser, exclua-a."));
    }
    EXPECT_NO_THROW(TomaParaExcluir(exclusao, "EFD_I0_0128_IMPORTA", 4));
    EXPECT_NO_THROW(TomaParaExcluir(exclusao, "ECD_0000_IMPORTA", 5));
    EXPECT_FALSE(exclusao.Tomada());
  }
  outro.Libera();
  TravaImportacao exclusao(b.dm);
  TomaParaExcluir(exclusao, "EFD_I0_0128_IMPORTA", 5);
  EXPECT_TRUE(exclusao.Tomada());
  TravaImportacao importa(b.dm);
  EXPECT_FALSE(importa.Tenta(importacao(b.dir.file("a.txt"))));
  EXPECT_EQ(TravaImportacao::Ocupante(b.dm)->operacao, TrabalhoNoBanco::Operacao::Exclusao);
}

// The lock file is the user's alone whatever the umask gives (0666 before), and one left open to
// others is closed to them; another user's is refused, naming its owner. A lock on it that is no
// import of the program's (a process that opened it while it was open to others, and locks it) is
// never told as an import: the wait names that process (the text of the file is believed only of the
// process that holds the lock), says how the import can go on, and a deletion goes on beside it. An
// import's program that is stopped is named with how it goes on.
TEST(TravaImportacao, TheLockFileIsTheUsersAloneAndAWaitNamesWhoReallyHoldsIt) {
  BancoDeTeste b;
  const QString caminho = TravaImportacao(b.dm).Caminho();
  const QByteArray nome = QFile::encodeName(caminho);
  const bool root = ::geteuid() == 0;
  struct stat st {};
  {
    const mode_t antes = ::umask(0);
    TravaImportacao trava(b.dm);
    ASSERT_TRUE(trava.Tenta(importacao(b.dir.file("a.txt"))));
    ::umask(antes);
    ASSERT_EQ(::stat(nome.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  ASSERT_EQ(::chmod(nome.constData(), 0666), 0);
  {
    TravaImportacao trava(b.dm);
    ASSERT_TRUE(trava.Tenta(importacao(b.dir.file("a.txt"))));
    ASSERT_EQ(::stat(nome.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  if (root) {
    ASSERT_EQ(::chown(nome.constData(), 4242, 4242), 0);
    TravaImportacao trava(b.dm);
    try {
      trava.Tenta(importacao(b.dir.file("a.txt")));
      ADD_FAILURE() << "a trava de outro usuário foi usada";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().startsWith(QStringLiteral("o arquivo %1, que reserva o banco de dados para uma importação por vez, "
                                                     "pertence ao usuário 4242, e não ao usuário root")
                                          .arg(caminho)))
          << e.text().toStdString();
      EXPECT_TRUE(e.text().contains(QStringLiteral("Apague-o (rm \"%1\")").arg(caminho))) << e.text().toStdString();
    }
    ASSERT_EQ(::chown(nome.constData(), 0, 0), 0);
  }

  using Trava = testing_support::TravaDeOutroProcesso;
  struct Caso {
    const char* nome;
    Trava::Tipo tipo;
    uid_t usuario;
    bool parado;
    bool textoDoOutro;  // the file's text names the holder (else a process that holds nothing: 1)
    const char* espera;  // %1: the lock file; %2: the holder's process
  };
  const Caso casos[] = {
      {"trava de registro de outro programa do usuário", Trava::Tipo::Registro, uid_t(-1), false, false,
       "aguardando: o arquivo %1, que reserva o banco de dados para uma importação por vez, está travado por outro "
       "programa (test_core, processo %2), e não por uma importação deste programa; a importação do arquivo b.txt começa "
       "quando essa trava for solta. Para que ela comece, feche-o (kill %2), ou cancele esta importação, apague o "
       "arquivo (rm \"%1\") e importe de novo."},
      // Another user's lock holds nothing up, whatever its text says: the file is replaced at once.
      {"trava de outro usuário com um texto que nomeia outro processo", Trava::Tipo::DescricaoAberta, 4242, false, false,
       nullptr},
      {"importação de um programa parado", Trava::Tipo::DescricaoAberta, uid_t(-1), true, true,
       "aguardando: outro programa (processo %2) está importando o arquivo x.txt (EFD ICMS/IPI, importação código 9) "
       "neste banco de dados, e esse programa (test_core, processo %2) está parado (por Ctrl-Z num terminal, ou por um "
       "depurador): deixe-o continuar (fg no terminal dele, ou kill -CONT %2) ou feche-o; a importação do arquivo b.txt "
       "começa quando aquela terminar."},
  };
  PassoEsperaImportacaoMs = 20;
  for (const Caso& c : casos) {
    if (c.usuario != uid_t(-1) && !root) continue;  // only root starts another user's program
    SCOPED_TRACE(c.nome);
    const Trava outro(caminho, c.tipo, c.usuario, c.parado);
    ASSERT_GT(outro.pid(), 0);
    b.dir.write("DADOS/DBMOVRA.GDB.importacao",
                "operacao=importacao\ntipo=EFD ICMS/IPI\ncabecalho=EFD_I0_0128_IMPORTA\ncaminho=/pasta/x.txt\ncodigo=9\n"
                "processo=" + QByteArray::number(c.textoDoOutro ? outro.pid() : 1) + "\nfim=1\n");
    TravaImportacao minha(b.dm);
    QStringList avisos;
    if (!c.espera) {
      EXPECT_NO_THROW(TomaParaImportar(
          minha, importacao(b.dir.file("b.txt")), false, [&avisos](const QString& t, qint64) { avisos << t; },
          [&avisos] { return !avisos.isEmpty(); }));
      EXPECT_EQ(avisos, QStringList());
      EXPECT_TRUE(minha.Tomada());
      continue;
    }
    EXPECT_THROW(TomaParaImportar(
                     minha, importacao(b.dir.file("b.txt")), false, [&avisos](const QString& t, qint64) { avisos << t; },
                     [&avisos] { return !avisos.isEmpty(); }),
                 EsperaCancelada);
    ASSERT_EQ(avisos.size(), 1);
    const QString espera =
        QString::fromUtf8(c.espera).replace("%1", caminho).replace("%2", QString::number(outro.pid()));
    EXPECT_TRUE(avisos[0].startsWith(espera)) << avisos[0].toStdString();
    if (!c.textoDoOutro) {
      // Nothing is imported under it: a deletion goes on.
      TravaImportacao exclusao(b.dm);
      EXPECT_NO_THROW(TomaParaExcluir(exclusao, "EFD_I0_0128_IMPORTA", 9));
    }
  }
  PassoEsperaImportacaoMs = 200;
}

TEST(TravaImportacao, ADatabaseOnAServerHasNoLock) {
  TempDir dir;
  dir.write("sped.cfg", "[CONEXAO]\nSERVIDOR=servidor.exemplo\nUSUARIO=SYSDBA\nSENHA=x\n");
  ProgramaEm programa(dir.path());
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  TravaImportacao trava(dm), outra(dm);
  EXPECT_FALSE(trava.Ativa());
  EXPECT_TRUE(trava.Tenta(importacao("a.txt")));
  EXPECT_TRUE(outra.Tenta(importacao("a.txt")));
  EXPECT_FALSE(TravaImportacao::Ocupante(dm));
}

}  // namespace

// Whoever may write the database's folder can put a link, or something else, where the lock file
// goes. The program never opens it through a link nor writes into what is not its own file: the
// import is refused naming the path and what is there, and the file it points at is left whole.
TEST(TravaImportacao, ALinkAtTheLockFileIsRefusedByNameAndItsTargetIsLeftWhole) {
  BancoDeTeste b;
  const QString alvo = b.dir.write("arquivo-de-outro.txt", "dezenove bytes aqui");
  ASSERT_EQ(QFile(alvo).size(), 19);
  struct Caso {
    const char* nome;
    std::function<void(const QString& trava)> planta;
    QString diz;
  };
  const std::vector<Caso> casos{
      {"link simbólico", [&](const QString& t) { ASSERT_TRUE(QFile::link(alvo, t)); },
       QStringLiteral("é um link simbólico (para %1), e não o arquivo do programa").arg(alvo)},
      {"link simbólico para nada",
       [&](const QString& t) { ASSERT_TRUE(QFile::link(b.dir.file("nao-existe"), t)); },
       QStringLiteral("é um link simbólico (para %1), e não o arquivo do programa").arg(b.dir.file("nao-existe"))},
      {"outro nome do mesmo arquivo",
       [&](const QString& t) { ASSERT_EQ(::link(QFile::encodeName(alvo).constData(), QFile::encodeName(t).constData()), 0); },
       QStringLiteral("é um link (um dos 2 nomes de um mesmo arquivo), e não o arquivo do programa")},
      {"um pipe", [](const QString& t) { ASSERT_EQ(::mkfifo(QFile::encodeName(t).constData(), 0600), 0); },
       QStringLiteral("é algo que não é um arquivo comum, e não o arquivo do programa")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TravaImportacao trava(b.dm);
    QFile::remove(trava.Caminho());
    c.planta(trava.Caminho());
    try {
      trava.Tenta(importacao(b.dir.file("a.txt")));
      ADD_FAILURE() << "aceitou";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(trava.Caminho() + ", que reserva o banco de dados para uma importação por vez, " +
                                    c.diz))
          << e.text().toStdString();
      EXPECT_TRUE(e.text().contains("Apague")) << e.text().toStdString();
    }
    EXPECT_FALSE(TravaImportacao::Ocupante(b.dm));
    EXPECT_EQ(QFile(alvo).size(), 19);
    EXPECT_EQ(testing_support::readFile(alvo), "dezenove bytes aqui");
    QFile::remove(trava.Caminho());
  }

  // An import started as a program is refused the same way, before anything of its file is written.
  const QString efd = b.dir.file("efd.txt");
  QProcess g;
  g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", "efd-icms", "--lines", "50", "--out", efd});
  ASSERT_TRUE(g.waitForFinished(120000) && g.exitCode() == 0);
  const QString caminhoTrava = TravaImportacao(b.dm).Caminho();
  ASSERT_TRUE(QFile::link(alvo, caminhoTrava));
  QProcess importa;
  importa.setProcessChannelMode(QProcess::MergedChannels);
  importa.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "efd-icms", efd});
  ASSERT_TRUE(importa.waitForFinished(120000));
  const QString texto = QString::fromUtf8(importa.readAll());
  EXPECT_EQ(importa.exitCode(), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("o arquivo %1, que reserva o banco de dados para uma importação por vez, é "
                                            "um link simbólico (para %2)")
                                 .arg(caminhoTrava, alvo)))
      << texto.toStdString();
  EXPECT_EQ(testing_support::readFile(alvo), "dezenove bytes aqui");
  EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 0);

  // Once it is gone, the program makes its own file.
  QFile::remove(caminhoTrava);
  TravaImportacao trava(b.dm);
  EXPECT_TRUE(trava.Tenta(importacao(b.dir.file("a.txt"))));
}
