// Opening the database, the schema engine, keys, commands, the query pool and the row path,
// all on the embedded engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

#include "core/definicoestabelas.h"
#include "core/programa.h"
#include "core/gravadorlinhas.h"
#include "core/rotinasfirebird.h"
#include "core/tibtabmovra.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

TEST(AbreBancoDeDados, CreatesTheDatabaseInAnEmptyFolderAndNothingTheSecondTime) {
  BancoDeTeste b(false, false);
  ASSERT_TRUE(b.abre());
  EXPECT_TRUE(QFile::exists(b.caminhoBanco()));
  ASSERT_EQ(b.dialogos.mensagens.size(), 1);
  EXPECT_EQ(b.dialogos.mensagens[0], "banco de dados " + b.caminhoBanco() + " criado");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME IN ('CAMPOVALOR','CAMPOALIQUOTA')"), 2);
  for (const char* t : {"SQLUSER_01_CAD", "SQLUSER_02_DET"}) {
    EXPECT_TRUE(ExisteTabela(b.dm.tr, t));
    EXPECT_TRUE(ExisteGenerator(b.dm.tr, NomeGenerator(t)));
    EXPECT_TRUE(ExisteProcedure(b.dm.tr, NomeProcedureGenerator(t)));
  }
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SQLUSER_02_DET'"), 5);
  EXPECT_EQ(b.conta("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), 4096);
  EXPECT_EQ(b.conta("SELECT MON$SQL_DIALECT FROM MON$DATABASE"), 3);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM RDB$DATABASE WHERE RDB$CHARACTER_SET_NAME = 'WIN1252'"), 1);

  b.dm.FechaBancoDeDados();
  b.dm.FechaBancoDeDados();  // closing twice does nothing
  IbTabMovra.ComandosDdl = 0;
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(IbTabMovra.ComandosDdl, 0);
  EXPECT_EQ(b.dialogos.mensagens.size(), 1);
  EXPECT_TRUE(b.dm.AbreBancoDeDados());  // already connected: returns at once
}

TEST(AbreBancoDeDados, RefusesIncompleteSettingsAndUnopenableFiles) {
  BancoDeTeste b(false, false);
  VarMovra.LimpaDados();
  b.dm.PreencheVarMovra();
  VarMovra.Senha.clear();
  EXPECT_FALSE(b.dm.AbreBancoDeDados());
  // The empty setting is named, in an error box.
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty());
  EXPECT_EQ(b.dialogos.erros.value(0),
            "Erro ao abrir o banco de dados " + b.dir.path() + "/DADOS/DBMOVRA.GDB.\n\n"
            "erro rotina TdmdbMovra::AbreBancoDeDados: a senha da seção CONEXAO do arquivo " + b.dir.path() +
            "/sped.cfg está vazia: informe-a na linha SENHA= desse arquivo ou na variável de ambiente ISC_PASSWORD");
  // Without its configuration file, that is what is named, and not a password that would be empty.
  {
    const QString cfg = b.dir.path() + "/sped.cfg";
    const QByteArray conteudo = testing_support::readFile(cfg);
    ASSERT_TRUE(QFile::remove(cfg));
    b.dialogos.erros.clear();
    EXPECT_FALSE(b.dm.AbreBancoDeDados());
    EXPECT_EQ(b.dialogos.erros.value(0),
              "Erro ao abrir o banco de dados " + b.dir.path() + "/DADOS/DBMOVRA.GDB.\n\n"
              "erro rotina TdmdbMovra::AbreBancoDeDados: o arquivo de configuração " + cfg +
              " não pode ser lido: ele não existe (confira o nome e a pasta). É nele, na seção CONEXAO, que ficam o "
              "servidor, o usuário e a senha do banco de dados (a senha pode vir também da variável de ambiente "
              "ISC_PASSWORD).");
    b.dir.write("sped.cfg", conteudo);
  }

  // A file that exists but is no database: the real error, and the file is left alone.
  QDir().mkpath(b.dir.path() + "/DADOS");
  QFile f(b.caminhoBanco());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(8192, 'x'));
  f.close();
  b.dialogos.erros.clear();
  EXPECT_FALSE(b.abre());
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty());  // nothing "criado"
  ASSERT_EQ(b.dialogos.erros.size(), 1);
  // A Portuguese sentence naming the file, then the engine's own text.
  EXPECT_TRUE(b.dialogos.erros[0].startsWith("Erro ao abrir o banco de dados " + b.caminhoBanco() +
                                             ".\n\nerro rotina TdmdbMovra::AbreBancoDeDados: "))
      << b.dialogos.erros[0].toStdString();
  EXPECT_EQ(testing_support::readFile(b.caminhoBanco()), QByteArray(8192, 'x'));
}

// A file or folder this process cannot write, whoever runs it: the superuser, whom permissions
// do not stop, gets a read-only bind mount of it on itself; another user loses its write
// permissions. ok() is false (with the reason) where the machine can make neither.
class SomenteLeitura {
 public:
  explicit SomenteLeitura(const QString& caminho) : caminho_(QFile::encodeName(caminho)) {
    if (::geteuid() != 0) {
      // A plain user's read-only folder still lets its files be written, which a read-only mount
      // does not: its files lose their write permission with it.
      QStringList caminhos{caminho};
      for (const QFileInfo& f : QDir(caminho).entryInfoList(QDir::Files)) caminhos << f.filePath();
      for (const QString& c : caminhos) {
        alterados_.append({c, QFile::permissions(c)});
        QFile::setPermissions(c, alterados_.back().second & ~(QFile::WriteOwner | QFile::WriteUser |
                                                               QFile::WriteGroup | QFile::WriteOther));
      }
      return;
    }
    const char* c = caminho_.constData();
    if (::mount(c, c, nullptr, MS_BIND, nullptr) != 0) {
      motivo_ = QStringLiteral("uma montagem só de leitura (o teste roda como superusuário) não pôde ser feita: ") +
                QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    montado_ = true;
    if (::mount(nullptr, c, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      motivo_ = QStringLiteral("a montagem não pôde passar a só leitura: ") + QString::fromLocal8Bit(std::strerror(errno));
  }
  ~SomenteLeitura() {
    if (montado_) ::umount2(caminho_.constData(), MNT_DETACH);
    for (const auto& [c, p] : alterados_) QFile::setPermissions(c, p);
  }
  bool ok() const { return motivo_.isEmpty(); }
  std::string motivo() const { return motivo_.toStdString(); }

 private:
  QByteArray caminho_;
  QString motivo_;
  bool montado_ = false;
  QList<std::pair<QString, QFile::Permissions>> alterados_;
};

// An existing database that cannot be written (its file, or its folder and so the file in it, on a
// read-only mount) is told as that, in Portuguese with what to do, before the engine's text.
TEST(AbreBancoDeDados, ADatabaseThatCannotBeWrittenIsToldSo) {
  for (const bool pasta : {false, true}) {
    SCOPED_TRACE(pasta ? "a pasta" : "o arquivo");
    BancoDeTeste b;
    b.dm.FechaBancoDeDados();
    SomenteLeitura somenteLeitura(pasta ? b.dir.path() + "/DADOS" : b.caminhoBanco());
    if (!somenteLeitura.ok()) {
      GTEST_SKIP() << somenteLeitura.motivo();
    }
    EXPECT_FALSE(b.abre());
    EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join('\n').toStdString();
    ASSERT_EQ(b.dialogos.erros.size(), 1);
    const QString esperado =
        "Erro ao abrir o banco de dados " + b.caminhoBanco() +
        ".\n\nerro rotina TdmdbMovra::AbreBancoDeDados: o banco de dados " + b.caminhoBanco() +
        " não pode ser gravado: o arquivo, a pasta dele ou o disco onde ele está só permite leitura ao usuário deste "
        "programa. Dê a esse usuário permissão de gravação no arquivo e na pasta (ou copie a pasta do programa para um "
        "lugar onde ele possa gravar) e abra o banco de dados de novo.\n";
    EXPECT_TRUE(b.dialogos.erros[0].startsWith(esperado)) << b.dialogos.erros[0].toStdString();
    // The engine's own text follows.
    EXPECT_TRUE(b.dialogos.erros[0].mid(esperado.size()).contains("read-write")) << b.dialogos.erros[0].toStdString();
  }
}

// A data folder where the database cannot be created (read-only, or missing under a read-only
// program folder) is named at once: no wait for another program's creation, no file left. Its
// cause is said in Portuguese, whatever the system's language: for DADOS a link to a folder missing
// where no folder can be made, where it cannot be made.
TEST(AbreBancoDeDados, ADataFolderWhereTheDatabaseCannotBeCreatedIsNamed) {
  {
    BancoDeTeste b(false, false);
    ASSERT_TRUE(QFile::link("/sys/nao-existe/DADOS", b.dir.path() + "/DADOS"));
    EXPECT_FALSE(b.abre());
    ASSERT_EQ(b.dialogos.erros.size(), 1);
    const QString& e = b.dialogos.erros[0];
    EXPECT_TRUE(e.contains(" não pode ser criado: o usuário deste programa não pode gravar na pasta /sys/nao-existe/DADOS "
                           "(a pasta não existe e não pode ser criada"))
        << e.toStdString();
    EXPECT_TRUE(e.contains("\nA pasta /sys/nao-existe/DADOS não existe e não pode ser criada: ")) << e.toStdString();
    EXPECT_FALSE(e.contains("No such file")) << e.toStdString();
  }
  for (const bool existe : {true, false}) {
    SCOPED_TRACE(existe ? "DADOS só de leitura" : "sem DADOS, pasta do programa só de leitura");
    BancoDeTeste b(false, false);
    const QString dados = b.dir.path() + "/DADOS";
    if (existe) {
      ASSERT_TRUE(QDir().mkpath(dados));
    }
    SomenteLeitura somenteLeitura(existe ? dados : b.dir.path());
    if (!somenteLeitura.ok()) {
      GTEST_SKIP() << somenteLeitura.motivo();
    }
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_FALSE(b.abre());
    EXPECT_LT(tempo.elapsed(), IbTabMovra.EsperaCriacaoMs);
    ASSERT_EQ(b.dialogos.erros.size(), 1);
    const QString esperado =
        "Erro ao abrir o banco de dados " + b.caminhoBanco() +
        ".\n\nerro rotina TdmdbMovra::AbreBancoDeDados: o banco de dados " + b.caminhoBanco() +
        " não pode ser criado: o usuário deste programa não pode gravar na pasta " + dados +
        " (a pasta não existe e não pode ser criada, ou ela ou o disco onde está só permite leitura). Dê a esse "
        "usuário permissão de gravação nessa pasta (ou copie a pasta do programa para um lugar onde ele possa gravar) e "
        "abra o banco de dados de novo.\n";
    EXPECT_TRUE(b.dialogos.erros[0].startsWith(esperado)) << b.dialogos.erros[0].toStdString();
    EXPECT_GT(b.dialogos.erros[0].size(), esperado.size());  // the system's cause follows
    // At most the folder's own refusal before: nothing said to be created.
    EXPECT_LE(b.dialogos.mensagens.size(), 1) << b.dialogos.mensagens.join('\n').toStdString();
    for (const QString& m : b.dialogos.mensagens) EXPECT_EQ(m, "diretorio DADOS não pode ser criado");
    EXPECT_FALSE(QFile::exists(b.caminhoBanco()));
  }
}

TEST(SchemaEngine, HealsMissingProceduresGeneratorsAndTables) {
  BancoDeTeste b;
  // Rows, then the generator and procedure lost: numbering goes on after the highest key.
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO) VALUES (7)");
  b.dm.EnviaComandoDb("DROP PROCEDURE PROC_GEN_SQLUSER_01_CAD");
  b.dm.EnviaComandoDb("DROP GENERATOR GEN_SQLUSER_01_CAD");
  // A table dropped with its procedure but not its generator: the leftover does not block it.
  b.dm.EnviaComandoDb("DROP PROCEDURE PROC_GEN_SQLUSER_02_DET");
  b.dm.EnviaComandoDb("DROP TABLE SQLUSER_02_DET");
  b.dm.EnviaComandoDb("SET GENERATOR GEN_SQLUSER_02_DET TO 99");
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_01_CAD"), 8);
  EXPECT_TRUE(ExisteTabela(b.dm.tr, "SQLUSER_02_DET"));
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_02_DET"), 1);
  IbTabMovra.ComandosDdl = 0;
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(IbTabMovra.ComandosDdl, 0);
}

TEST(SchemaEngine, ConnectionStringAndPaths) {
  struct Caso {
    const char* servidor;
    bool local;
  } casos[] = {{"", true}, {"LOCALHOST", true}, {"localHost", true}, {"127.0.0.1", true},
               {" localhost", false}, {"SRV1", false}, {"127.0.0.1 ", false}};
  for (const auto& c : casos) {
    EXPECT_EQ(TIbTabMovra::ServidorEhLocal(c.servidor), c.local) << c.servidor;
    EXPECT_EQ(ServidorLocal(c.servidor), c.local) << c.servidor;
  }
  testing_support::TempDir d;
  testing_support::ProgramaEm p(d.path());
  TIbTabMovra e;
  e.SetaServidor("SRV1");
  EXPECT_EQ(e.PegaDatabaseName(), "SRV1:" + d.path() + "/DADOS/DBMOVRA.GDB");
  EXPECT_TRUE(ExisteDiretorio(d.path() + "/DADOS"));
  EXPECT_EQ(e.TabEsperadas().size(), 563);
  EXPECT_EQ(e.TabEsperadas().first(), "DMA_101_LAYOUT_CPOS");
  EXPECT_EQ(e.TabEsperadas().last(), "SQLUSER_02_DET");
  QStringList copia = e.TabEsperadas();
  EXPECT_EQ(copia.removeDuplicates(), 0);
  for (const char* t : {"ECD_CADIMPORTA", "ECF_1010_CADIMPORTA", "EFD_CTRIB_0128_IMPORTA", "EFD_I0_0128_IMPORTA",
                        "EFD_ICMS_XTEXTO", "DMA_112_NAOPREVISTO", "SQLUSER_01_CAD"})
    EXPECT_TRUE(e.TabEsperadas().contains(t)) << t;
  for (const QString& t : e.TabEsperadas()) EXPECT_LE(NomeProcedureGenerator(t).size(), 31) << t.toStdString();
  fb::Database db;
  e.SetaDb(&db);
  try {
    e.ConectaOuCriaBanco();
    FAIL();
  } catch (const fb::Error& err) {
    EXPECT_EQ(err.text(), "Objeto tr está nulo");
  }
}

TEST(Keys, GeneratorsHandOutKeysInOrderAndAdjust) {
  BancoDeTeste b;
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_01_CAD"), 1);
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_01_CAD"), 2);
  EXPECT_EQ(AjustaGenerator(b.dm.tr, "SQLUSER_01_CAD", 500), 500);
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_01_CAD"), 501);
  AjustaGenerator(b.dm.tr, "SQLUSER_01_CAD", 0);
  EXPECT_EQ(b.dm.PegaGenProcedure("SQLUSER_01_CAD"), 1);
  EXPECT_THROW(b.dm.PegaGenProcedure("NAO_EXISTE"), fb::Error);
  EXPECT_EQ(TextoProcedureGenerator("GEN_T"),
            "CREATE PROCEDURE PROC_GEN_T\nRETURNS (\n    RT INTEGER)\nAS\nbegin\n  rt = gen_id( \"GEN_T\", 1 );\n"
            "  suspend;\nend");
  // A 22-character table name gives a 31-character procedure name, which the server accepts.
  b.dm.EnviaComandoDb("CREATE TABLE T234567890123456789012 (CODIGO INTEGER NOT NULL)");
  EXPECT_TRUE(CriaGenerator_Procedure2(b.dm.tr, "T234567890123456789012"));
  EXPECT_EQ(b.dm.PegaGenProcedure("T234567890123456789012"), 1);
}

TEST(Catalogue, ExistenceTestsDropsAndBatches) {
  BancoDeTeste b;
  EXPECT_TRUE(ExisteTabela(b.dm.tr, "SQLUSER_01_CAD"));
  EXPECT_FALSE(ExisteTabela(b.dm.tr, "sqluser_01_cad"));
  EXPECT_TRUE(ExisteCampo(b.dm.tr, "SQLUSER_01_CAD", "TITULO"));
  EXPECT_FALSE(ExisteCampo(b.dm.tr, "SQLUSER_01_CAD", "NADA"));
  EXPECT_FALSE(ExisteCampo(b.dm.tr, "NADA", "TITULO"));
  // The index of a table's primary key, by the name the engine gave it; then an index of our own.
  fb::Statement indice(b.dm.db, b.dm.tr);
  indice.prepare("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? "
                 "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
  indice.bind(0, QString("SQLUSER_01_CAD"));
  indice.open();
  ASSERT_TRUE(indice.fetch());
  const QString primaria = indice.value(0).toString();
  indice.free();
  EXPECT_TRUE(ExisteIndice(b.dm.tr, primaria));
  EXPECT_FALSE(ExisteIndice(b.dm.tr, "IX_SQLUSER_TITULO"));
  b.dm.EnviaComandoDb("CREATE INDEX IX_SQLUSER_TITULO ON SQLUSER_01_CAD (TITULO)");
  EXPECT_TRUE(ExisteIndice(b.dm.tr, "IX_SQLUSER_TITULO"));
  EXPECT_FALSE(ExisteIndice(b.dm.tr, "ix_sqluser_titulo"));  // names as the catalogue stores them

  b.dm.EnviaComandoDb("CREATE TABLE MEIA (CODIGO INTEGER)");
  b.dm.EnviaComandoDb("CREATE GENERATOR GEN_MEIA");
  b.dm.ConfirmaTransacao();
  ExcluirTabelaPadrao2(b.dm.tr, "MEIA");  // no procedure: generator and table go
  ExcluirTabelaPadrao2(b.dm.tr, "NENHUMA");
  b.dm.tr.commit();
  b.dm.tr.start();
  EXPECT_FALSE(ExisteTabela(b.dm.tr, "MEIA"));
  EXPECT_FALSE(ExisteGenerator(b.dm.tr, "GEN_MEIA"));
  EXPECT_THROW(ExcluirTabelaPadrao2(b.dm.tr, "X; DROP TABLE Y"), fb::Error);

  ExecutaComandoEmLote(b.dm.tr, {});
  EXPECT_EQ(b.dialogos.mensagens.last(), "texto de comando vazio");
  // The batch stops at its failing line and stores the lines before it (a select of several rows
  // among them; a blank line is no statement); the message says which lines stand.
  ExecutaComandoEmLote(b.dm.tr, {"INSERT INTO SQLUSER_01_CAD (CODIGO) VALUES (1)", "",
                                 "INSERT INTO SQLUSER_01_CAD (CODIGO) VALUES (2)", "SELECT CODIGO FROM SQLUSER_01_CAD",
                                 "INSERT INTO NADA VALUES (3)", "INSERT INTO SQLUSER_01_CAD (CODIGO) VALUES (4)"});
  const QString mensagem = b.dialogos.mensagens.last();
  EXPECT_TRUE(mensagem.startsWith("erro em TFrMontaSql::ExecutaComandoEmLote( TStrings *sstt ): ")) << mensagem.toStdString();
  EXPECT_TRUE(mensagem.contains("NADA")) << mensagem.toStdString();
  EXPECT_TRUE(mensagem.endsWith("\nlinhas 1, 3 e 4 gravadas; a linha 5 falhou; a seguinte não foi executada")) << mensagem.toStdString();
  // Stored by the batch itself: a rollback afterwards takes nothing back.
  b.dm.tr.rollback();
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD"), 2);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD WHERE CODIGO = 4"), 0);
  ExecutaComandoEmLote(b.dm.tr, {"DELETE FROM SQLUSER_01_CAD", "SELECT * FROM SQLUSER_02_DET"});
  EXPECT_EQ(b.dialogos.mensagens.last(), "comando executado com sucesso");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD"), 0);
}

TEST(ExecutaComandoEmLote, TheMessageNamesTheLinesStoredAndThoseNotRun) {
  struct Caso {
    QList<int> executadas;
    int falhou, total;
    const char* texto;
  } casos[] = {
      {{}, 1, 1, "nenhuma linha gravada; a linha 1 falhou"},
      {{1}, 2, 5, "linha 1 gravada; a linha 2 falhou; as seguintes não foram executadas"},
      {{1, 2}, 3, 3, "linhas 1 e 2 gravadas; a linha 3 falhou"},
      {{1, 2, 3, 5, 7, 8}, 9, 10, "linhas 1 a 3, 5, 7 e 8 gravadas; a linha 9 falhou; a seguinte não foi executada"},
  };
  for (const Caso& c : casos) {
    ResultadoLote r;
    r.executadas = c.executadas;
    r.falhou = c.falhou;
    r.total = c.total;
    EXPECT_EQ(SituacaoLote(r), QString::fromUtf8(c.texto));
  }
}

TEST(EnviaComandoDb, FailuresKeepWhatWasCommittedAndNameTheCommand) {
  BancoDeTeste b;
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (1, 'um')");
  try {
    b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (1, 'dup')");
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith("ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): ")) << e.what();
    EXPECT_TRUE(e.text().contains("violation of PRIMARY or UNIQUE KEY"));
    EXPECT_TRUE(e.text().endsWith("\ncomando sql: INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (1, 'dup')"));
  }
  try {
    b.dm.EnviaComandoDb(QStringList{"INSERT INTO SQLUSER_01_CAD", "(CODIGO) VALUES ('x')"});
    FAIL();
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().startsWith("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n"
                                    "ERRO ROTINA TdmdbMovra::EnviaComandoDb( AnsiString ): "));
  }
  ASSERT_EQ(b.dialogos.linhasSql.size(), 1);
  EXPECT_EQ(b.dialogos.linhasSql[0], QStringList({"INSERT INTO SQLUSER_01_CAD", "(CODIGO) VALUES ('x')"}));
  // A bound value keeps its apostrophe; the message shows it as a literal.
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (?, ?)", {2, QString("COPO D'AGUA")});
  EXPECT_EQ(b.dm.ConsultaValor("x: ", {"SELECT TITULO FROM SQLUSER_01_CAD WHERE CODIGO = 2"}).toString(),
            "COPO D'AGUA");
  b.dm.tr.rollback();  // the commands were committed as they went
  b.dm.tr.start();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD"), 2);
  EXPECT_EQ(ComandoComLiterais("VALUES (?, ?, '?', ?)", {1, QString("D'A"), QVariant()}),
            "VALUES (1, 'D''A', '?', NULL)");
}

TEST(QueryPool, LowestFreeWinsAndThirtyBusyIsRefused) {
  BancoDeTeste b;
  std::vector<DataSource*> abertos;
  for (int i = 0; i < 30; ++i) abertos.push_back(b.dm.AbreConsultaTab("SQLUSER_01_CAD", ""));
  EXPECT_EQ(abertos[0], b.dm.ds[0]);
  EXPECT_EQ(abertos[29], b.dm.ds[29]);
  try {
    b.dm.ExibeTabela("", "SQLUSER_01_CAD", "");
    FAIL();
  } catch (const fb::Error& e) {
    // Held by no window: what the user can do, without the pool's own name.
    EXPECT_EQ(e.text(), QString::fromUtf8("Não há consulta livre no banco de dados: as 30 estão em uso.\n"
                                          "Feche as janelas que não usa mais (botão \"Retornar\") e tente de novo."));
  }
  EXPECT_TRUE(b.dialogos.errosSql.isEmpty());
  b.dm.qr[2]->filtered = true;
  b.dm.qr[2]->onFilterRecord = [](const fb::Query&, int) { return true; };
  b.dm.FechaQueryGenerico(b.dm.ds[2]);
  b.dm.FechaQueryGenerico(b.dm.ds[5]);
  EXPECT_FALSE(b.dm.qr[2]->filtered);
  EXPECT_FALSE(b.dm.qr[2]->onFilterRecord);
  EXPECT_EQ(b.dm.PegaQueryGenericoVazio(), b.dm.ds[2]);
  b.dm.FechaQueryGenerico(static_cast<DataSource*>(nullptr));
}

TEST(QueryPool, TableViewersWriteTheirLinesAndReportFailures) {
  BancoDeTeste b;
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, CODGRUPO) VALUES (1, 5)");
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, CODGRUPO) VALUES (2, 5)");
  DataSource* s = b.dm.ExibeTabela("", "SQLUSER_01_CAD", "CODIGO DESC");
  EXPECT_EQ(s->dataSet()->sql(), QStringList({"SELECT ", "*", "FROM SQLUSER_01_CAD", "ORDER BY CODIGO DESC"}));
  s->dataSet()->first();
  EXPECT_EQ(s->dataSet()->fieldInt("CODIGO"), 2);
  s = b.dm.ExibeTabela("", "SQLUSER_01_CAD", "");
  EXPECT_EQ(s->dataSet()->sql().last(), "ORDER BY CODIGO");
  // The import column does not exist here: the server refuses and the window shows the lines.
  EXPECT_THROW(b.dm.ExibeTabela("12", "SQLUSER_01_CAD", ""), fb::Error);
  ASSERT_EQ(b.dialogos.linhasSql.size(), 1);
  EXPECT_EQ(b.dialogos.linhasSql[0],
            QStringList({"SELECT ", "*", "FROM SQLUSER_01_CAD", "WHERE CODIMPORTA = 12", "ORDER BY CODIGO"}));
  EXPECT_TRUE(b.dialogos.errosSql[0].startsWith("erro rotina TdmdbMovra::ExibeTabela: "));
  // A sort or table that is not a plain name never reaches the server.
  EXPECT_THROW(b.dm.ExibeTabela("", "SQLUSER_01_CAD", "1; DROP TABLE X"), fb::Error);
  EXPECT_THROW(b.dm.AbreConsultaTab("SQLUSER_01_CAD WHERE 1=1", ""), fb::Error);
  EXPECT_EQ(b.dialogos.linhasSql.size(), 1);
}

TEST(GravadorLinhas, InsertsWithGeneratorKeysAndALineIsOneUnit) {
  BancoDeTeste b;
  {
    GravadorLinhas g(b.dm, 2);
    int t = g.Tabela("SQLUSER_02_DET", {"CODCADASTRO", "DESCRICAO", "ITEMGRUPO"});
    EXPECT_EQ(g.Insere(t, {10, QString("primeira"), QVariant()}, 1), 1);
    g.FimDaLinha(1);
    // A line of two rows: the commit due after its first row waits for the line's end.
    EXPECT_EQ(g.Insere(t, {10, QString("D'água"), 3}, 2), 2);
    EXPECT_EQ(g.UltimaLinhaGravada(), 0);
    EXPECT_EQ(g.Insere(t, {11, QString("terceira"), QString("4")}, 2), 3);
    g.FimDaLinha(2);
    EXPECT_EQ(g.UltimaLinhaGravada(), 2);
    // A row with fewer or more values than its columns is refused at once, never sent.
    EXPECT_THROW(g.Insere(t, {12, QString("curta")}), ErroLinha);
    EXPECT_THROW(g.Insere(t, {12, QString("longa"), 1, 2}), ErroLinha);
    // Line 3 sends a row, then one that is refused: the line takes its first row back.
    g.Insere(t, {12, QString("metade"), 1}, 3);
    try {
      g.Insere(t, {12, QString("quarta"), QString("1,5,6")}, 3);
      FAIL();
    } catch (const ErroLinha& e) {
      EXPECT_TRUE(e.text().contains("conversion error")) << e.what();
      EXPECT_EQ(e.tabela(), "SQLUSER_02_DET");
      EXPECT_EQ(e.comando(), QStringList({"INSERT INTO SQLUSER_02_DET", "( CODIGO, CODCADASTRO, DESCRICAO, ITEMGRUPO )",
                                          "VALUES (", "GEN_ID( GEN_SQLUSER_02_DET, 1 ), 12, 'quarta', '1,5,6'", ")",
                                          "RETURNING CODIGO"}));
    }
    EXPECT_EQ(g.DesfazLinha(), "");
    g.Confirma();
    EXPECT_EQ(g.Pendentes(), 0);
    EXPECT_EQ(g.UltimaLinhaGravada(), 2);
  }
  b.dm.tr.rollback();
  b.dm.tr.start();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_02_DET"), 3);
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT DESCRICAO FROM SQLUSER_02_DET WHERE CODIGO = 2"}).toString(),
            QString::fromUtf8("D'água"));
}

}  // namespace

namespace {

TEST(AdaptaBancoDeDados, AnOlderDatabaseGetsTheLateColumnsInTheirPlaces) {
  BancoDeTeste b;
  // An older database: the late columns are missing.
  b.dm.EnviaComandoDb("ALTER TABLE ECD_0108_LAYTABS DROP NOME");
  b.dm.EnviaComandoDb("ALTER TABLE DMA_101_LAYOUT_CPOS DROP FIREBIRD_NOME");
  b.dm.EnviaComandoDb("ALTER TABLE DMA_101_LAYOUT_CPOS DROP FIREBIRD_TIPO");
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  auto posicao = [&](const char* t, const char* c) {
    return b.conta(QString("SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                           "RDB$FIELD_NAME = '%2'").arg(t, c));
  };
  EXPECT_EQ(posicao("ECD_0108_LAYTABS", "NOME"), 2);  // third column (positions count from 0)
  EXPECT_EQ(posicao("DMA_101_LAYOUT_CPOS", "FIREBIRD_NOME"), 10);
  EXPECT_EQ(posicao("DMA_101_LAYOUT_CPOS", "FIREBIRD_TIPO"), 11);
  EXPECT_TRUE(b.dialogos.mensagens.isEmpty()) << b.dialogos.mensagens.join("\n").toStdString();
  IbTabMovra.ComandosDdl = 0;
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(IbTabMovra.ComandosDdl, 0);
}

}  // namespace

namespace {

// An operation of several commands is one unit: a failure part-way leaves nothing of it for a
// later, unrelated command to commit; a confirmed one is all there.
TEST(OperacaoBanco, AFailedOperationIsUndoneAndAConfirmedOneKept) {
  BancoDeTeste b;
  try {
    OperacaoBanco op(b.dm);
    b.dm.EnviaComandoDb("DELETE FROM SQLUSER_01_CAD");
    b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (1, 'meio')");
    b.dm.EnviaComandoDb("DROP TABLE NAO_EXISTE");
    op.Confirma();
    FAIL();
  } catch (const fb::Error&) {
  }
  EXPECT_EQ(b.dm.OperacoesAbertas(), 0);
  b.dm.EnviaComandoDb("INSERT INTO SQLUSER_02_DET (CODIGO) VALUES (7)");
  {
    OperacaoBanco op(b.dm);
    b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (2, 'inteira')");
    b.dm.EnviaComandoDb("INSERT INTO SQLUSER_01_CAD (CODIGO, TITULO) VALUES (3, 'inteira')");
    op.Confirma();
  }
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD WHERE CODIGO = 1"), 0);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_01_CAD WHERE TITULO = 'inteira'"), 2);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM SQLUSER_02_DET"), 1);
}

}  // namespace
