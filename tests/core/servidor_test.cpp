// The server road: the program configured with a Firebird server by name (a private server that
// the test starts on the loopback) creates its database there, completes it, imports into it and
// reads it back; a wrong password is refused with a clear message; a creation that fails leaves
// no half-made database on the server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "core/definicoestabelas.h"
#include "core/tibtabmovra.h"
#include "ecd/importaecd.h"
#include "support/banco_teste.h"
#include "support/servidor_firebird.h"

using testing_support::ProgramaEm;
using testing_support::ServidorFirebird;
using testing_support::TempDir;

namespace {

const QString kSenha = QStringLiteral("s3nh@-do-teste");

// A program folder whose configuration names the server (the environment does not override it).
struct ProgramaNoServidor {
  TempDir base;
  QString pasta;
  std::unique_ptr<ProgramaEm> programa;
  DialogosGravados dialogos;
  TdmdbMovra dm;
  ProgramaNoServidor(const ServidorFirebird& s, const QString& senha) {
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    pasta = base.path() + QString::fromUtf8("/escritório/Área de Trabalho");
    QDir().mkpath(pasta);
    QFile cfg(pasta + "/sped.cfg");
    cfg.open(QIODevice::WriteOnly);
    cfg.write(("[CONEXAO]\nSERVIDOR=" + s.nome() + "\nUSUARIO=SYSDBA\nSENHA=" + senha + "\n").toUtf8());
    cfg.close();
    programa = std::make_unique<ProgramaEm>(pasta);
  }
  ~ProgramaNoServidor() {
    try {
      dm.FechaBancoDeDados();
    } catch (...) {
    }
  }
  QString arquivo() const { return pasta + "/DADOS/DBMOVRA.GDB"; }
  bool abre() {
    dm.PreencheVarMovra();
    return dm.AbreBancoDeDados();
  }
  QVariant valor(const QString& sql) { return dm.ConsultaValor("teste: ", {sql}); }
};

QString arquivoEcd(const TempDir& d) {
  QFile f(d.file("ecd.txt"));
  f.open(QIODevice::WriteOnly);
  f.write("|0000|LECD|01012023|31122023|COM\xC9RCIO D'OESTE LTDA|01234567000189|BA|012345678|2927408||0|0|1|0||N|0||0|N|\r\n"
          "|I050|01012023|01|A|3|1.01.001|1.01|CONTA ANAL\xCDTICA N\xBA 1|\r\n"
          "|I150|01012023|31122023|\r\n"
          "|I155|1.01.001|10|1.234,56|D|77,00|55,00|1.256,56|D|\r\n"
          "|I200|L1|05032023|-10,50|N||\r\n"
          "|I250|1.01.001|10|10,50|D|NF 1|H01|PAGTO D'\xC1GUA E LUZ \x96 NF 1|P1|\r\n"
          "|9999|7|\r\n");
  return f.fileName();
}

// Fails a new database's opening steps while set, so that a creation fails after the server
// made the file.
bool falharPassos = false;
const bool passoQueFalha = (RegistraPassoAbertura(1000,
                                                  [] {
                                                    if (falharPassos) throw fb::Error("passo de abertura que falha");
                                                  }),
                            true);

TEST(Servidor, CreatesCompletesImportsAndReadsBackThroughTheServerByName) {
  ServidorFirebird servidor(kSenha);
  ProgramaNoServidor p(servidor, kSenha);
  ASSERT_TRUE(p.abre()) << p.dialogos.mensagens.join("\n").toStdString();
  const QString nome = servidor.nome() + ":" + p.arquivo();
  EXPECT_EQ(p.dialogos.mensagens, QStringList{"banco de dados " + nome + " criado"});
  EXPECT_FALSE(QFile::exists(p.arquivo() + ".criando"));
  // Through the server's network protocol, with forced writes on and every table in place.
  EXPECT_EQ(p.valor("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                .toString()
                .trimmed(),
            "TCPv4");
  EXPECT_EQ(p.valor("SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
  int definidas = 0;
  for (const QString& t : IbTabMovra.TabEsperadas()) definidas += DefinicaoDaTabela(t) ? 1 : 0;
  EXPECT_EQ(p.valor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toInt(), definidas);
  EXPECT_GT(p.valor("SELECT COUNT(*) FROM ECD_0108_LAYTABS").toInt(), 0);

  // The sample file is refused at its first line, as on the embedded engine; a file of the
  // tables' layout lands whole, accents and all.
  ImportadorEcd amostra(p.dm);
  EXPECT_THROW(amostra.Importa(QStringLiteral(SAMPLES_DIR) + "/ecd/spedhub-ecd-sample-2024.txt", false), fb::Error);
  EXPECT_TRUE(p.dialogos.errosSql.value(0).contains("TIP_ECD")) << p.dialogos.errosSql.value(0).toStdString();
  TempDir arquivos;
  ImportadorEcd imp(p.dm);
  imp.Importa(arquivoEcd(arquivos), false);
  EXPECT_EQ(imp.cc_linha, 7);
  const QString cod = imp.CodImporta;
  EXPECT_EQ(p.valor("SELECT NOME FROM ECD_REG_0000 WHERE CODIMPORTA = " + cod).toString(),
            QString::fromUtf8("COMÉRCIO D'OESTE LTDA"));
  EXPECT_EQ(p.valor("SELECT HIST FROM ECD_REG_I250 WHERE CODIMPORTA = " + cod).toString(),
            QString::fromUtf8("PAGTO D'ÁGUA E LUZ – NF 1"));
  EXPECT_EQ(p.valor("SELECT CAST(VL_SLD_FIN * 100 AS INTEGER) FROM ECD_REG_I155 WHERE CODIMPORTA = " + cod).toInt(),
            125656);

  // Opened again: nothing to create, the rows are there.
  p.dm.FechaBancoDeDados();
  p.dialogos.mensagens.clear();
  IbTabMovra.ComandosDdl = 0;
  ASSERT_TRUE(p.abre()) << p.dialogos.mensagens.join("\n").toStdString();
  EXPECT_EQ(IbTabMovra.ComandosDdl, 0);
  EXPECT_TRUE(p.dialogos.mensagens.isEmpty());
  EXPECT_EQ(p.valor("SELECT COUNT(*) FROM ECD_REG_I250 WHERE CODIMPORTA = " + cod).toInt(), 1);
  p.dm.FechaBancoDeDados();

  // A wrong password is refused as such, never taken for a missing database.
  const QByteArray antes = testing_support::readFile(p.arquivo());
  ProgramaNoServidor errada(servidor, "senha-errada");
  errada.pasta = p.pasta;
  errada.programa = std::make_unique<ProgramaEm>(p.pasta);
  errada.dm.PreencheVarMovra();
  VarMovra.Senha = "senha-errada";
  EXPECT_FALSE(errada.dm.AbreBancoDeDados());
  ASSERT_EQ(errada.dialogos.erros.size(), 1);
  const QString m = errada.dialogos.erros[0];
  EXPECT_TRUE(m.contains("o servidor " + servidor.nome() + " recusou o usuário \"SYSDBA\" ou a senha")) << m.toStdString();
  EXPECT_TRUE(m.contains("confira USUARIO e SENHA")) << m.toStdString();
  EXPECT_FALSE(m.contains(kSenha) || m.contains("senha-errada")) << "a password is never shown";
  EXPECT_FALSE(m.contains("criado"));
  EXPECT_EQ(testing_support::readFile(p.arquivo()), antes);
}

TEST(Servidor, ACreationKilledHalfWayIsCompletedByTheNextOpeningWithForcedWritesOn) {
  ServidorFirebird servidor(kSenha);
  ProgramaNoServidor p(servidor, kSenha);
  // The program that creates is killed a moment after the server made the file.
  testing_support::TempDir travas;
  QProcess filho;
  testing_support::TravasProprias(filho, travas);
  filho.setProcessChannelMode(QProcess::ForwardedChannels);
  filho.start(QStringLiteral(ABRE_BANCO_PROGRAMA), {p.pasta});
  ASSERT_TRUE(filho.waitForStarted());
  for (int i = 0; i < 3000 && !QFile::exists(p.arquivo()) && filho.state() == QProcess::Running; ++i) QThread::msleep(10);
  QThread::msleep(300);
  ASSERT_EQ(filho.state(), QProcess::Running) << "the creation ended before the kill";
  filho.kill();
  filho.waitForFinished();

  ASSERT_TRUE(p.abre()) << p.dialogos.mensagens.join("\n").toStdString();
  EXPECT_GT(IbTabMovra.TabelasCriadas, 0);
  int definidas = 0;
  for (const QString& t : IbTabMovra.TabEsperadas()) definidas += DefinicaoDaTabela(t) ? 1 : 0;
  EXPECT_EQ(p.valor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0").toInt(), definidas);
  EXPECT_EQ(p.valor("SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
  EXPECT_GT(p.valor("SELECT COUNT(*) FROM ECD_0108_LAYTABS").toInt(), 0);
}

TEST(Servidor, AFailedCreationLeavesNoHalfMadeDatabase) {
  // A server that knows no WIN1252 (its character-set module is refused): the server makes the file
  // and then refuses the connection's character set; the program drops what it made.
  {
    ServidorFirebird semIntl(kSenha, true);
    ProgramaNoServidor p(semIntl, kSenha);
    EXPECT_FALSE(p.abre());
    ASSERT_EQ(p.dialogos.erros.size(), 1);
    EXPECT_TRUE(p.dialogos.erros[0].contains("não pôde ser criado; nada ficou no lugar dele"))
        << p.dialogos.erros[0].toStdString();
    EXPECT_TRUE(p.dialogos.erros[0].contains("não conhece o conjunto de caracteres WIN1252: falta a ele o módulo "
                                                 "intl/libfbintl.so, ou este é um link simbólico"))
        << p.dialogos.erros[0].toStdString();
    EXPECT_TRUE(p.dialogos.erros[0].contains("CHARACTER SET WIN1252 is not defined"))
        << p.dialogos.erros[0].toStdString();
    EXPECT_FALSE(QFile::exists(p.arquivo()));
  }
  // A creation that fails after the tables, on the server and on the embedded engine alike.
  ServidorFirebird servidor(kSenha);
  for (bool remoto : {true, false}) {
    SCOPED_TRACE(remoto);
    ProgramaNoServidor p(servidor, kSenha);
    p.dm.PreencheVarMovra();
    if (!remoto) VarMovra.Servidor = "LOCALHOST";
    falharPassos = true;
    EXPECT_FALSE(p.dm.AbreBancoDeDados());
    falharPassos = false;
    ASSERT_EQ(p.dialogos.erros.size(), 1);
    EXPECT_TRUE(p.dialogos.erros[0].contains("não pôde ser criado; nada ficou no lugar dele e a próxima abertura "
                                                 "tenta de novo: passo de abertura que falha"))
        << p.dialogos.erros[0].toStdString();
    EXPECT_FALSE(QFile::exists(p.arquivo()));
    EXPECT_FALSE(QFile::exists(p.arquivo() + ".criando"));
    EXPECT_FALSE(p.dm.db.connected());
  }
}

}  // namespace
