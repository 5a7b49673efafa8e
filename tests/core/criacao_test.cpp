// A new database is made whole or not at all, and one that holds imports keeps them: the program
// that creates or completes the database is killed at moments spread over its work, and the next
// opening creates it afresh, or completes it, or says how to mend the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <functional>

#include "core/rotinasfirebird.h"
#include "fb/database.h"
#include "core/tibtabmovra.h"
#include "ecd/importaecd.h"
#include "support/banco_teste.h"
#include "support/test_support.h"

using testing_support::BancoDeTeste;
using testing_support::ProgramaEm;
using testing_support::TempDir;

namespace {

// The first value of each query, named, run on a database file through a plain connection (no
// opening step runs); consultas gets the connection to list what it asks.
QMap<QString, qint64> valores(const QString& arquivo,
                              const std::function<QMap<QString, QString>(fb::Transaction&)>& consultas) {
  fb::Database db;
  db.attach(arquivo, "SYSDBA", "embutido");
  fb::Transaction tr(db);
  QMap<QString, qint64> r;
  const QMap<QString, QString> c = consultas(tr);
  for (auto it = c.cbegin(); it != c.cend(); ++it) {
    fb::Statement s(db, tr);
    s.prepare(it.value());
    s.open();
    r[it.key()] = s.fetch() ? s.value(0).toLongLong() : -1;
  }
  return r;
}

// What a database file holds: its schema objects, the rows of every table (the catalogue rows, in
// a new database) and its forced writes.
QMap<QString, qint64> retrato(const QString& arquivo) {
  return valores(arquivo, [](fb::Transaction& tr) {
    const QString usuario = QStringLiteral(" WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    QMap<QString, QString> c{
        {"(tabelas)", "SELECT COUNT(*) FROM RDB$RELATIONS" + usuario},
        {"(generators)", "SELECT COUNT(*) FROM RDB$GENERATORS" + usuario},
        {"(procedures)", "SELECT COUNT(*) FROM RDB$PROCEDURES" + usuario},
        {"(indices)", "SELECT COUNT(*) FROM RDB$INDICES" + usuario},
        {"(dominios)", "SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME IN ('CAMPOVALOR', 'CAMPOALIQUOTA')"},
        {"(escrita forcada)", "SELECT MON$FORCED_WRITES FROM MON$DATABASE"}};
    for (const QString& t : tr.database().tableNames(tr)) c[t] = "SELECT COUNT(*) FROM " + t;
    return c;
  });
}

// Starts the opening program on the folder; kills it after the delay (ms) unless it ends first.
// Returns true when it ended by itself, with success; saida gets what it printed.
bool abreEmOutroProcesso(const QString& pasta, int msAteMatar = -1, QString* saida = nullptr) {
  TempDir travas;
  QProcess p;
  testing_support::TravasProprias(p, travas);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta});
  if (!p.waitForStarted()) throw std::runtime_error("o programa de abertura não iniciou");
  bool terminou = true;
  if (msAteMatar >= 0 && !p.waitForFinished(msAteMatar)) {
    p.kill();  // SIGKILL: nothing of the program runs after it
    terminou = false;
  }
  p.waitForFinished(300000);
  if (saida) *saida = QString::fromUtf8(p.readAll());
  return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Whatever locale the program starts in (a login shell with no LANG, a Latin-1 one), it creates
// and then opens its database in a folder with accents under the folder's own bytes, never under
// another spelling of them. Locales the system lacks are made for the test with localedef.
TEST(CriacaoDoBanco, AFolderWithAccentsServesInEveryLocale) {
  TempDir locais;
  const auto gera = [&](const char* fonte, const char* codigo, const QString& nome) {
    return QProcess::execute(QStringLiteral("localedef"), {"-i", fonte, "-f", codigo, locais.path() + "/" + nome}) <= 1 &&
           QFileInfo::exists(locais.path() + "/" + nome);
  };
  const bool latin1 = gera("pt_BR", "ISO-8859-1", "pt_BR.ISO-8859-1");
  const bool utf8 = gera("pt_BR", "UTF-8", "pt_BR.UTF-8");
  struct Caso {
    const char* variavel;
    const char* valor;
    bool existe;
  };
  for (const Caso& caso : {Caso{nullptr, nullptr, true}, Caso{"LANG", "C", true}, Caso{"LC_ALL", "POSIX", true},
                           Caso{"LANG", "C.UTF-8", true}, Caso{"LANG", "pt_BR.ISO-8859-1", latin1},
                           Caso{"LC_CTYPE", "pt_BR.ISO-8859-1", latin1}, Caso{"LANG", "pt_BR.UTF-8", utf8}}) {
    SCOPED_TRACE(caso.variavel ? std::string(caso.variavel) + "=" + caso.valor : std::string("sem LANG"));
    if (!caso.existe) {
      ADD_FAILURE() << "localedef não fez o locale " << caso.valor;
      continue;
    }
    TempDir base;
    const QString pasta = base.path() + QString::fromUtf8("/Área de Trabalho");
    ASSERT_TRUE(QDir().mkpath(pasta));
    { ProgramaEm programa(pasta); }
    QProcessEnvironment ambiente;
    ambiente.insert("PATH", qEnvironmentVariable("PATH"));
    ambiente.insert("LOCPATH", locais.path());
    if (caso.variavel) ambiente.insert(caso.variavel, caso.valor);
    for (int vez = 0; vez < 2; ++vez) {  // the creation, then an opening of what it made
      TempDir travas;
      QProcess p;
      ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
      p.setProcessEnvironment(ambiente);
      p.setProcessChannelMode(QProcess::MergedChannels);
      p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta});
      ASSERT_TRUE(p.waitForFinished(300000));
      EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(pasta + "/DADOS/DBMOVRA.GDB"));
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QString::fromUtf8("Área de Trabalho")});
  }
}

TEST(CriacaoDoBanco, AKillAtAnyMomentLeavesNoDatabaseAndTheNextOpeningCreatesItWhole) {
  QMap<QString, qint64> modelo;
  {
    BancoDeTeste b(false, true);
    modelo = retrato(b.caminhoBanco());
  }
  ASSERT_EQ(modelo.value("(escrita forcada)"), 1);
  ASSERT_GT(modelo.value("ECD_0108_LAYTABS"), 0);

  // A whole creation in another process: how long it takes here, and what it makes.
  TempDir inteira;
  { ProgramaEm p(inteira.path()); }
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(abreEmOutroProcesso(inteira.path()));
  const int duracao = int(t.elapsed());
  EXPECT_EQ(retrato(inteira.path() + "/DADOS/DBMOVRA.GDB"), modelo);

  // Kills spread over a creation, each on what the one before left, in a folder with accents.
  TempDir base;
  const QString pasta = base.path() + QString::fromUtf8("/joão/Área de Trabalho");
  ASSERT_TRUE(QDir().mkpath(pasta));
  ProgramaEm programa(pasta);
  const QString final = pasta + "/DADOS/DBMOVRA.GDB", temporario = final + ".criando";
  int interrompidas = 0;
  int duracaoAtual = duracao;
  for (double fracao : {0.02, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) {
    SCOPED_TRACE(fracao);
    t.restart();
    if (abreEmOutroProcesso(pasta, int(fracao * duracaoAtual)) || QFile::exists(final)) {
      // It got to the end first (the machine got faster): the database it named is whole.
      duracaoAtual = std::min(duracaoAtual, int(t.elapsed()));
      EXPECT_EQ(retrato(final), modelo);
      QFile::remove(final);
      continue;
    }
    if (QFile::exists(temporario)) ++interrompidas;
  }
  EXPECT_GE(interrompidas, 3) << "few kills fell inside the creation";

  DialogosGravados d;
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  ASSERT_TRUE(dm.AbreBancoDeDados()) << d.mensagens.join("\n").toStdString();
  EXPECT_EQ(d.mensagens, QStringList{"banco de dados " + final + " criado"});
  dm.FechaBancoDeDados();
  EXPECT_FALSE(QFile::exists(temporario));
  EXPECT_EQ(retrato(final), modelo);
}

// The imported rows of a database file: count and sum of keys of the ECD tables.
QMap<QString, qint64> dadosImportados(const QString& arquivo) {
  return valores(arquivo, [](fb::Transaction&) {
    QMap<QString, QString> c;
    QStringList tabelas{"ECD_CADIMPORTA"};
    for (const QString& reg : ImportadorEcd::Registros()) tabelas << "ECD_REG_" + reg;
    for (const QString& t : tabelas) c[t] = "SELECT COUNT(*) * 1000000 + COALESCE(SUM(CODIGO), 0) FROM " + t;
    return c;
  });
}

// An ECD file of a few hundred lines: a plan of accounts, balances and entries.
QString arquivoEcd(const TempDir& d) {
  QByteArray a = "|0000|LECD|01012023|31122023|COM\xC9RCIO D'OESTE LTDA|01234567000189|BA|012345678|2927408||0|0|1|0||N|0||0|N|\r\n";
  for (int c = 1; c <= 60; ++c) {
    const QByteArray cod = "1.01." + QByteArray::number(c).rightJustified(3, '0');
    a += "|I050|01012023|01|A|3|" + cod + "|1.01|CONTA N\xBA " + QByteArray::number(c) + "|\r\n";
    a += "|I051|1|10|" + cod + "|\r\n";
  }
  a += "|I150|01012023|31122023|\r\n";
  for (int c = 1; c <= 60; ++c)
    a += "|I155|1.01." + QByteArray::number(c).rightJustified(3, '0') + "|10|" + QByteArray::number(c) + ",50|D|1,00|2,00|" +
         QByteArray::number(c) + ",00|D|\r\n";
  for (int l = 1; l <= 100; ++l) {
    a += "|I200|L" + QByteArray::number(l) + "|05032023|" + QByteArray::number(l) + ",00|N||\r\n";
    a += "|I250|1.01.001|10|" + QByteArray::number(l) + ",00|D|NF|H01|PAGTO D'\xC1GUA " + QByteArray::number(l) + "|P1|\r\n";
  }
  a += "|9999|" + QByteArray::number(a.count('\n') + 1) + "|\r\n";
  QFile f(d.file("ecd.txt"));
  if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("ecd.txt");
  f.write(a);
  return f.fileName();
}

bool roda(const QString& programa, const QStringList& argumentos) {
  TempDir travas;
  QProcess p;
  testing_support::TravasProprias(p, travas);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(programa, argumentos);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(CompletaBanco, AKillWhileMissingTablesAreAddedKeepsTheDataAndAnyLockOutIsNamedAndMendedByBackupAndRestore) {
  // A database holding an import, that lacks one module's tables (as after an update of the program).
  TempDir preparo;
  const QString base = preparo.file("BASE.GDB");
  qint64 todasTabelas = 0;
  {
    BancoDeTeste b;
    todasTabelas = b.conta("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    ImportadorEcd imp(b.dm);
    imp.Importa(arquivoEcd(preparo), false);
    for (const QString& t : IbTabMovra.TabEsperadas())
      if (t.startsWith("DMA_REG")) ExcluirTabelaPadrao2(b.dm.tr, t);
    b.dm.tr.commit();
    b.dm.FechaBancoDeDados();
    ASSERT_TRUE(QFile::copy(b.caminhoBanco(), base));
  }
  const QMap<QString, qint64> dados = dadosImportados(base);
  ASSERT_GT(dados.value("ECD_REG_I250"), 100 * 1000000);
  auto prepara = [&](const TempDir& d) {
    ProgramaEm p(d.path());
    QDir().mkpath(d.path() + "/DADOS");
    QFile::copy(base, d.path() + "/DADOS/DBMOVRA.GDB");
    QFile(d.path() + "/DADOS/DBMOVRA.GDB").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return d.path() + "/DADOS/DBMOVRA.GDB";
  };

  TempDir inteira;
  const QString arquivoInteiro = prepara(inteira);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(abreEmOutroProcesso(inteira.path()));
  const int duracao = int(t.elapsed());
  EXPECT_EQ(retrato(arquivoInteiro).value("(tabelas)"), todasTabelas);

  int travados = 0;
  for (double fracao : {0.15, 0.3, 0.45, 0.6, 0.75, 0.9}) {
    SCOPED_TRACE(fracao);
    TempDir d;
    const QString arquivo = prepara(d);
    abreEmOutroProcesso(d.path(), int(fracao * duracao));
    EXPECT_EQ(dadosImportados(arquivo), dados);
    QString saida;
    if (!abreEmOutroProcesso(d.path(), -1, &saida)) {
      // The engine died inside a table's creation and the file now refuses new tables: the
      // message names the table and the mend, and the mend works.
      ++travados;
      EXPECT_TRUE(saida.contains("abriu, mas não pôde ser completado: a tabela DMA_REG")) << saida.toStdString();
      EXPECT_TRUE(saida.contains("Os dados já gravados não foram alterados")) << saida.toStdString();
      EXPECT_TRUE(saida.contains("gbak -b -user SYSDBA \"" + arquivo + "\" copia.fbk")) << saida.toStdString();
      EXPECT_EQ(dadosImportados(arquivo), dados);
      ASSERT_TRUE(roda("gbak", {"-b", "-user", "SYSDBA", arquivo, d.file("copia.fbk")}));
      ASSERT_TRUE(roda("gbak", {"-c", "-user", "SYSDBA", d.file("copia.fbk"), d.file("novo.gdb")}));
      ASSERT_TRUE(QFile::remove(arquivo) && QFile::rename(d.file("novo.gdb"), arquivo));
      ASSERT_TRUE(abreEmOutroProcesso(d.path(), -1, &saida)) << saida.toStdString();
    }
    EXPECT_EQ(dadosImportados(arquivo), dados);
    EXPECT_EQ(retrato(arquivo).value("(tabelas)"), todasTabelas);
  }
  RecordProperty("travados", travados);
  std::fprintf(stderr, "travados %d de 6 (duracao %d ms)\n", travados, duracao);
}

// Two programs opening a new folder together: one creates the database while the other waits,
// then opens it once the first lets it go; neither deletes what the other makes.
TEST(CriacaoDoBanco, TwoProgramsOnANewFolderMakeOneWholeDatabase) {
  TempDir pasta;
  { ProgramaEm p(pasta.path()); }
  TempDir travas;  // one lock manager for both, as for two programs of one machine
  QProcess a, b;
  for (QProcess* p : {&a, &b}) {
    testing_support::TravasProprias(*p, travas);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta.path()});
  }
  ASSERT_TRUE(a.waitForFinished(300000) && b.waitForFinished(300000));
  int criados = 0;
  for (QProcess* p : {&a, &b}) {
    const QString saida = QString::fromUtf8(p->readAll());
    EXPECT_TRUE(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) << saida.toStdString();
    if (saida.contains("criado")) ++criados;
  }
  EXPECT_EQ(criados, 1);
  const QString final = pasta.path() + "/DADOS/DBMOVRA.GDB";
  EXPECT_FALSE(QFile::exists(final + ".criando"));
  QMap<QString, qint64> modelo;
  {
    BancoDeTeste t(false, true);
    modelo = retrato(t.caminhoBanco());
  }
  EXPECT_EQ(retrato(final), modelo);
  // Opened again by each in turn, it opens.
  QString saida;
  EXPECT_TRUE(abreEmOutroProcesso(pasta.path(), -1, &saida)) << saida.toStdString();
}

// While another program holds the creation, an opening that waits in vain says so and leaves the
// other's file in the making as it is.
TEST(CriacaoDoBanco, AnOpeningThatCannotWaitForAnotherCreationSaysSoAndTouchesNothing) {
  TempDir pasta;
  ProgramaEm programa(pasta.path());
  ASSERT_TRUE(QDir().mkpath(pasta.path() + "/DADOS"));
  const QString final = pasta.path() + "/DADOS/DBMOVRA.GDB";
  QLockFile outro(final + ".trava");
  ASSERT_TRUE(outro.tryLock(0));
  {
    QFile f(final + ".criando");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("do outro programa");
  }
  const int espera = IbTabMovra.EsperaCriacaoMs;
  IbTabMovra.EsperaCriacaoMs = 300;
  DialogosGravados d;
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  EXPECT_FALSE(dm.AbreBancoDeDados());
  IbTabMovra.EsperaCriacaoMs = espera;
  ASSERT_EQ(d.erros.size(), 1);
  EXPECT_TRUE(d.erros[0].contains("está sendo criado por outro programa")) << d.erros[0].toStdString();
  EXPECT_EQ(testing_support::readFile(final + ".criando"), "do outro programa");
  EXPECT_FALSE(QFile::exists(final));
}

// The creation's lock held by what is not another program creating the database: a program stopped
// while it created (Ctrl-Z, a debugger) is named with how it goes on, by the wait and its refusal. A
// lock that no process of the user's holds (another user's program, or a child of it that outlived
// the process that took it, which opened the file while an earlier version left it open to all) holds
// nothing up: the file is replaced at once and the database created, never said to be another
// creation. The file is closed to others all the same.
TEST(CriacaoDoBanco, TheCreationsLockHeldByAStoppedProgramIsNamedAndOneOfAnotherUserHoldsNothingUp) {
  using Trava = testing_support::TravaDeOutroProcesso;
  struct Caso {
    const char* nome;
    uid_t usuario;
    bool parado, orfao;
    const char* espera;  // how the wait begins (%1: the lock file; %2: the holder's process); none: no wait
    const char* recusa;  // how the refusal ends
  };
  const Caso casos[] = {
      {"parado", uid_t(-1), true, false,
       "outro programa (test_core, processo %2) está criando o banco de dados e está parado (por Ctrl-Z num terminal, ou "
       "por um depurador): deixe-o continuar (fg no terminal dele, ou kill -CONT %2) ou feche-o: aguarde… (",
       "está sendo criado por outro programa (test_core, processo %2), que está parado (por Ctrl-Z num terminal, ou por "
       "um depurador): deixe-o continuar (fg no terminal dele, ou kill -CONT %2) ou feche-o: depois que ele terminar, "
       "abra o banco de dados de novo."},
      {"de outro usuário", 4242, false, false, nullptr, nullptr},
      {"de um filho de outro usuário que sobreviveu a quem a tomou", 4242, false, true, nullptr, nullptr},
  };
  for (const Caso& c : casos) {
    if (c.usuario != uid_t(-1) && ::geteuid() != 0) continue;  // only root starts another user's program
    SCOPED_TRACE(c.nome);
    TempDir pasta;
    ProgramaEm programa(pasta.path());
    ASSERT_TRUE(QDir().mkpath(pasta.path() + "/DADOS"));
    const QString trava = pasta.path() + "/DADOS/DBMOVRA.GDB.trava";
    QFile(trava).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(trava, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const Trava outro(trava, Trava::Tipo::Flock, c.usuario, c.parado, c.orfao);
    ASSERT_GT(outro.pid(), 0);
    const auto preenche = [&](const char* t) {
      return QString::fromUtf8(t).replace("%1", trava).replace("%2", QString::number(outro.pid()));
    };
    const int espera = IbTabMovra.EsperaCriacaoMs;
    IbTabMovra.EsperaCriacaoMs = 1000;
    QStringList avisos;
    IbTabMovra.aguardando = [&avisos](const QString& t) { avisos << t; };
    DialogosGravados d;
    TdmdbMovra dm;
    dm.PreencheVarMovra();
    const bool aberto = dm.AbreBancoDeDados();
    IbTabMovra.EsperaCriacaoMs = espera;
    IbTabMovra.aguardando = nullptr;
    if (!c.espera) {
      EXPECT_TRUE(aberto) << d.erros.join("\n").toStdString();
      EXPECT_EQ(avisos, QStringList());
      EXPECT_TRUE(QFile::exists(pasta.path() + "/DADOS/DBMOVRA.GDB"));
      EXPECT_FALSE(QFile::exists(trava));  // the new file, removed as the creation let go of it
      continue;
    }
    EXPECT_FALSE(aberto);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos[0].startsWith(preenche(c.espera))) << avisos[0].toStdString();
    ASSERT_EQ(d.erros.size(), 1);
    EXPECT_TRUE(d.erros[0].contains(preenche(c.recusa))) << d.erros[0].toStdString();
    EXPECT_EQ(QFileInfo(trava).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_FALSE(QFile::exists(pasta.path() + "/DADOS/DBMOVRA.GDB"));
  }
}

// A link standing at the name of the creation's lock is never followed: the opening refuses it,
// naming it, and makes nothing where it leads.
TEST(CriacaoDoBanco, ALinkAtTheCreationsLockIsRefusedByNameAndNothingIsMadeWhereItLeads) {
  TempDir pasta, outra;
  ProgramaEm programa(pasta.path());
  ASSERT_TRUE(QDir().mkpath(pasta.path() + "/DADOS"));
  const QString trava = pasta.path() + "/DADOS/DBMOVRA.GDB.trava";
  ASSERT_TRUE(QFile::link(outra.file("alheio"), trava));
  DialogosGravados d;
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  EXPECT_FALSE(dm.AbreBancoDeDados());
  ASSERT_EQ(d.erros.size(), 1);
  EXPECT_TRUE(d.erros[0].contains(QStringLiteral("o arquivo %1, que reserva a criação do banco de dados para um programa "
                                                 "por vez, é um link simbólico")
                                      .arg(trava)))
      << d.erros[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(outra.file("alheio")));
  EXPECT_EQ(QDir(pasta.path() + "/DADOS").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList{"DBMOVRA.GDB.trava"});
}

// The creation lock goes as soon as the new database is whole: when the user is told that it was
// created, another program can already take it.
TEST(CriacaoDoBanco, TheLockIsFreeBeforeTheCreationIsAnnounced) {
  TempDir pasta;
  ProgramaEm programa(pasta.path());
  struct DialogosComTrava : DialogosGravados {
    QString trava;
    QList<bool> existia, tomada;
    void mostraMensagem(const QString& t) override {
      existia << QFile::exists(trava);
      QLockFile outro(trava);
      tomada << outro.tryLock(0);
      DialogosGravados::mostraMensagem(t);
    }
  } d;
  d.trava = pasta.path() + "/DADOS/DBMOVRA.GDB.trava";
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  ASSERT_TRUE(dm.AbreBancoDeDados()) << d.erros.join("\n").toStdString();
  ASSERT_EQ(d.mensagens.size(), 1);
  EXPECT_TRUE(d.mensagens[0].endsWith(" criado")) << d.mensagens[0].toStdString();
  EXPECT_EQ(d.existia, QList<bool>{false});
  EXPECT_EQ(d.tomada, QList<bool>{true});
}

// A database that another copy of the program holds open is opened by this one too.
TEST(CriacaoDoBanco, ADatabaseHeldByAnotherCopyOfTheProgramOpensAlike) {
  TempDir pasta;
  { ProgramaEm p(pasta.path()); }
  ASSERT_TRUE(abreEmOutroProcesso(pasta.path()));
  const QString final = pasta.path() + "/DADOS/DBMOVRA.GDB";
  fb::Database outro;  // this program holds it
  outro.attach(final, "SYSDBA", "senha-de-teste");
  QString saida;
  QProcess p;  // one lock manager for both, as for two programs of one machine
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta.path()});
  ASSERT_TRUE(p.waitForFinished(120000));
  outro.detach();
  EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

}  // namespace
