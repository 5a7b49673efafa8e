// Two copies of the program on one database at once, as through a server: while one imports a
// large file, another opens the database and its import of a file of another kind waits for the
// first (one import at a time in a database), saying so; this process reads the database, and the
// engine's own tool queries it; both imports end complete with every row. A program that holds the
// database alone (the engine's exclusive mode) is named as such.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <signal.h>

#include "dma/arquivo_dma.h"
#include "fb/database.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;
using testing_support::TempDir;

namespace {

// Starts Firebird's isql-fb on the database with the engine's folder raiz.
void iniciaIsql(QProcess& isql, const QString& raiz, const QString& banco) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("FIREBIRD"), raiz);
  isql.setProcessEnvironment(ambiente);
  isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco});
}

QString isqlFb(const QString& raiz, const QString& banco, const QString& comandos, int* codigo) {
  QProcess isql;
  isql.setProcessChannelMode(QProcess::MergedChannels);
  iniciaIsql(isql, raiz, banco);
  if (!isql.waitForStarted()) return QStringLiteral("isql-fb não iniciou");
  isql.write(comandos.toUtf8());
  isql.closeWriteChannel();
  isql.waitForFinished(60000);
  *codigo = isql.exitStatus() == QProcess::NormalExit ? isql.exitCode() : -1;
  return QString::fromUtf8(isql.readAll());
}

TEST(DoisProgramas, OneImportsWhileAnotherOpensAndWaitsToImportAnotherKindAndAToolReads) {
  BancoDeTeste b;  // this process keeps the database open all along
  const QString efd = b.dir.file("efd.txt");
  {
    QProcess g;
    g.start(QStringLiteral(SPED_BENCH_PROGRAMA),
            {"generate", "efd-icms", "--lines", "120000", "--out", efd});
    ASSERT_TRUE(g.waitForFinished(120000) && g.exitCode() == 0);
  }
  qint64 linhasEfd = 0;
  {
    QFile f(efd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) linhasEfd += f.readLine().startsWith('|') ? 1 : 0;
  }
  const std::vector<dma_teste::Registro> registros = dma_teste::RegistrosArquivoA();
  const QString dma = b.dir.write("dma.txt", dma_teste::ArquivoDma(registros));

  QProcess importaEfd;
  importaEfd.setProcessChannelMode(QProcess::MergedChannels);
  importaEfd.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "efd-icms", efd});
  ASSERT_TRUE(importaEfd.waitForStarted());
  // Its lines show here as it commits them.
  while (b.contaAgora("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO") == 0) {
    ASSERT_FALSE(importaEfd.waitForFinished(50)) << importaEfd.readAll().toStdString();
  }

  // Another copy opens the database meanwhile: its import of a DMA file waits for the first, one
  // import at a time in a database, and says so on its standard error.
  QProcess importaDma;
  importaDma.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", dma});
  QByteArray esperaDma;
  while (!esperaDma.contains("aguardando")) {
    ASSERT_FALSE(importaDma.waitForFinished(50)) << importaDma.readAll().toStdString();
    esperaDma += importaDma.readAllStandardError();
  }
  EXPECT_TRUE(QString::fromUtf8(esperaDma).contains(
      QString::fromUtf8("aguardando: outro programa (processo %1) está importando o arquivo efd.txt (EFD ICMS/IPI")
          .arg(importaEfd.processId())))
      << esperaDma.toStdString();
  // The engine's own tool, started with the program's engine folder, reads it too.
  int codigo = -1;
  const QString lido = isqlFb(fb::Database::engineRoot(), b.caminhoBanco(),
                              "SELECT 'linhas', COUNT(*) FROM EFD_ICMS_XTEXTO;\n", &codigo);
  EXPECT_EQ(codigo, 0) << lido.toStdString();
  EXPECT_TRUE(QRegularExpression(R"(linhas\s+[1-9])").match(lido).hasMatch()) << lido.toStdString();
  const bool aoMesmoTempo = importaEfd.state() == QProcess::Running;
  EXPECT_EQ(importaDma.state(), QProcess::Running);

  ASSERT_TRUE(importaEfd.waitForFinished(300000));
  EXPECT_EQ(importaEfd.exitCode(), 0) << importaEfd.readAll().toStdString();
  EXPECT_TRUE(aoMesmoTempo) << "a importação EFD terminou antes de a DMA começar: aumente o arquivo";
  ASSERT_TRUE(importaDma.waitForFinished(120000));
  EXPECT_EQ(importaDma.exitCode(), 0) << importaDma.readAll().toStdString();
  // The one line said it, once.
  EXPECT_EQ((esperaDma + importaDma.readAllStandardError()).count("aguardando"), 1);

  // Both complete, with every row.
  EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA WHERE CONTROLE = 1"), 1);
  EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), linhasEfd);
  QMap<QString, qint64> porTabela;
  for (const dma_teste::Registro& r : registros)
    ++porTabela[r.tabela.isEmpty() ? QStringLiteral("DMA_112_NAOPREVISTO") : r.tabela];
  for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it)
    EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM " + it.key()), it.value()) << it.key().toStdString();
}

// An import that waits for another one says so; once the other's program is stopped (Ctrl-Z,
// SIGSTOP) while the wait goes on, the wait says so too, naming it and how it goes on, on a line of
// its own; once it goes on, both imports end complete.
TEST(DoisProgramas, AWaitForAnImportWhoseProgramIsStoppedSaysSoAndHowItGoesOn) {
  BancoDeTeste b;
  const QString efd = b.dir.file("efd.txt");
  {
    QProcess g;
    g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", "efd-icms", "--lines", "3000", "--out", efd});
    ASSERT_TRUE(g.waitForFinished(120000) && g.exitCode() == 0);
  }
  const QString dma = b.dir.write("dma.txt", dma_teste::ArquivoDma(dma_teste::RegistrosArquivoA()));
  QProcess primeira, segunda;
  primeira.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "efd-icms", efd, "--pausa", "1"});
  QByteArray lido;
  while (!lido.contains("pausado")) {
    ASSERT_FALSE(primeira.waitForFinished(50)) << primeira.readAllStandardError().toStdString();
    lido += primeira.readAllStandardOutput();
  }
  segunda.start(QStringLiteral(IMPORTA_PROGRAMA), {b.dir.path(), "dma", dma});
  const auto espera = [&segunda](QByteArray& texto, const QString& diz) {
    while (!QString::fromUtf8(texto).contains(diz) && segunda.state() != QProcess::NotRunning) {
      segunda.waitForReadyRead(100);
      texto += segunda.readAllStandardError();
    }
    return QString::fromUtf8(texto).contains(diz);
  };
  const qint64 pid = primeira.processId();
  const QString importando =
      QStringLiteral("aguardando: outro programa (processo %1) está importando o arquivo efd.txt (EFD ICMS/IPI, importação "
                     "código 1) neste banco de dados")
          .arg(pid);
  QByteArray texto;
  EXPECT_TRUE(espera(texto, importando + "; a importação do arquivo dma.txt começa quando aquela terminar."))
      << texto.toStdString();
  ::kill(pid_t(pid), SIGSTOP);
  EXPECT_TRUE(espera(texto, importando + QStringLiteral(", e esse programa (sped-importa, processo %1) está parado (por "
                                                        "Ctrl-Z num terminal, ou por um depurador): deixe-o continuar (fg "
                                                        "no terminal dele, ou kill -CONT %1) ou feche-o; a importação do "
                                                        "arquivo dma.txt começa quando aquela terminar.\n")
                                             .arg(pid)))
      << texto.toStdString();
  ::kill(pid_t(pid), SIGCONT);
  primeira.write("\n");
  ASSERT_TRUE(primeira.waitForFinished(300000));
  ASSERT_TRUE(segunda.waitForFinished(300000));
  EXPECT_EQ(primeira.exitCode(), 0) << primeira.readAllStandardError().toStdString();
  EXPECT_EQ(segunda.exitCode(), 0) << (texto + segunda.readAllStandardError()).toStdString();
}

// A program that holds the database alone (an engine in the exclusive mode, such as a tool run
// with the system's configuration) keeps the program out, which says so with the engine's text.
TEST(DoisProgramas, ADatabaseHeldAloneByAnotherProgramIsNamedAsSuch) {
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  TempDir exclusiva;
  ASSERT_TRUE(fb::Database::makeEngineRoot(exclusiva.path(), "Super"));
  QProcess isql;
  iniciaIsql(isql, exclusiva.path(), b.caminhoBanco());
  ASSERT_TRUE(isql.waitForStarted());
  isql.write("SELECT 'aberto' FROM RDB$DATABASE;\n");
  while (!isql.readAllStandardOutput().contains("aberto")) ASSERT_FALSE(isql.waitForFinished(50));
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {b.dir.path()});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString saida = QString::fromUtf8(p.readAll());
  isql.closeWriteChannel();
  isql.waitForFinished();
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(saida.contains("o banco de dados está aberto por outro programa")) << saida.toStdString();
  EXPECT_TRUE(saida.contains("lock")) << saida.toStdString();
}

}  // namespace
