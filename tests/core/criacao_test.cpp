// A new database is made whole or not at all: the program that creates it is killed at moments
// spread over the creation, and the next opening creates it afresh and complete.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>

#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;
using testing_support::ProgramaEm;
using testing_support::TempDir;

namespace {

// What a database file holds, read through a plain connection (no opening step runs): its schema
// objects, the rows of every table (the catalogue rows, in a new database) and its forced writes.
QMap<QString, qint64> retrato(const QString& arquivo) {
  fb::Database db;
  db.attach(arquivo, "SYSDBA", "embutido");
  fb::Transaction tr(db);
  QMap<QString, qint64> r;
  auto conta = [&](const QString& nome, const QString& sql) {
    fb::Statement s(db, tr);
    s.prepare(sql);
    s.open();
    r[nome] = s.fetch() ? s.value(0).toLongLong() : -1;
  };
  const QString usuario = QStringLiteral(" WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
  conta("(tabelas)", "SELECT COUNT(*) FROM RDB$RELATIONS" + usuario);
  conta("(generators)", "SELECT COUNT(*) FROM RDB$GENERATORS" + usuario);
  conta("(procedures)", "SELECT COUNT(*) FROM RDB$PROCEDURES" + usuario);
  conta("(indices)", "SELECT COUNT(*) FROM RDB$INDICES" + usuario);
  conta("(dominios)", "SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME IN ('CAMPOVALOR', 'CAMPOALIQUOTA')");
  conta("(escrita forcada)", "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
  for (const QString& t : db.tableNames(tr)) conta(t, "SELECT COUNT(*) FROM " + t);
  return r;
}

// Starts the opening program on the folder; kills it after the delay (ms) unless it ends first.
// Returns true when it ended by itself, with success.
bool abreEmOutroProcesso(const QString& pasta, int msAteMatar = -1) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {pasta});
  if (!p.waitForStarted()) throw std::runtime_error("o programa de abertura não iniciou");
  if (msAteMatar >= 0 && !p.waitForFinished(msAteMatar)) {
    p.kill();  // SIGKILL: nothing of the program runs after it
    p.waitForFinished();
    return false;
  }
  p.waitForFinished(300000);
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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

  // Kills spread over a creation, each on what the one before left.
  TempDir pasta;
  ProgramaEm programa(pasta.path());
  const QString final = pasta.path() + "/DADOS/DBMOVRA.GDB", temporario = final + ".criando";
  int interrompidas = 0;
  for (double fracao : {0.02, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) {
    SCOPED_TRACE(fracao);
    if (abreEmOutroProcesso(pasta.path(), int(fracao * duracao)) || QFile::exists(final)) {
      // It got to the end first: the database it named is whole.
      EXPECT_EQ(retrato(final), modelo);
      QFile::remove(final);
      continue;
    }
    if (QFile::exists(temporario)) ++interrompidas;
  }
  EXPECT_GE(interrompidas, 4) << "few kills fell inside the creation";

  DialogosGravados d;
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  ASSERT_TRUE(dm.AbreBancoDeDados()) << d.mensagens.join("\n").toStdString();
  EXPECT_EQ(d.mensagens, QStringList{"banco de dados " + final + " criado"});
  dm.FechaBancoDeDados();
  EXPECT_FALSE(QFile::exists(temporario));
  EXPECT_EQ(retrato(final), modelo);
}

}  // namespace
