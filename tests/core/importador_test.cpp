// The import driver, on a small register list of its own: what reaches the tables is what the file
// says, line for line, or the import stops naming the line and the last line stored.
#include "core/importador.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/gravadorlinhas.h"
#include "core/importacoes.h"
#include "core/leitorlinhas.h"
#include "core/rotinasfirebird.h"
#include "core/sinais.h"
#include "core/travaimportacao.h"
#include "support/banco_teste.h"

#include <firebird/Interface.h>
#include <sys/fsuid.h>
#include <unistd.h>
#include <csignal>
#include <cerrno>

using testing_support::BancoDeTeste;

namespace {

// A device that hands out its bytes and then fails, as a disk with a bad sector does.
class DispositivoFalho : public QIODevice {
 public:
  DispositivoFalho(QByteArray dados) : dados_(std::move(dados)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* d, qint64 max) override {
    if (pos_ >= dados_.size()) {
      setErrorString("Input/output error");
      return -1;
    }
    const qint64 n = std::min<qint64>(max, dados_.size() - pos_);
    std::memcpy(d, dados_.constData() + pos_, size_t(n));
    pos_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray dados_;
  qint64 pos_ = 0;
};

// The bytes of a literal, NUL bytes included.
template <size_t N>
QByteArray comNulos(const char (&s)[N]) {
  return QByteArray(s, qsizetype(N - 1));
}

QStringList linhas(LeitorLinhas& l) {
  QStringList r;
  QByteArray b;
  while (l.proxima(b)) r << QString::fromLatin1(b);
  return r;
}

TEST(LeitorLinhas, CrLfAndCrLfEachEndALine) {
  struct Caso {
    QByteArray dados;
    QStringList esperado;
  } casos[] = {
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r\nb\nc\r", {"a", "b", "c"}},
      {"a\n\nb\r\r\n", {"a", "", "b", ""}},
      {"", {}},
  };
  for (const Caso& c : casos) {
    QBuffer buf;
    buf.setData(c.dados);
    buf.open(QIODevice::ReadOnly);
    LeitorLinhas l;
    l.abre(&buf);
    EXPECT_EQ(linhas(l), c.esperado) << c.dados.toStdString();
  }
  // A CR at the end of one block and its LF at the start of the next end one line.
  QByteArray grande = QByteArray((1 << 20) - 1, 'x') + "\r\nfim";
  QBuffer buf;
  buf.setData(grande);
  buf.open(QIODevice::ReadOnly);
  LeitorLinhas l;
  l.abre(&buf);
  const QStringList r = linhas(l);
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[1], "fim");
}

TEST(LeitorLinhas, AReadErrorIsNeverTheEndOfTheFile) {
  DispositivoFalho d("|0000|um|\n|0001|dois|\n|0002|tr");
  LeitorLinhas l;
  l.abre(&d);
  QByteArray b;
  ASSERT_TRUE(l.proxima(b));
  ASSERT_TRUE(l.proxima(b));
  try {
    l.proxima(b);
    FAIL() << "fim de arquivo";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(e.text().contains("Input/output error")) << e.what();
  }
}

// P lines are parents whose key the F lines under them carry; PAI is required.
struct Driver {
  BancoDeTeste b;
  Driver() {
    b.dm.EnviaComandoDb("CREATE TABLE T_REG (CODIGO INTEGER NOT NULL PRIMARY KEY, CODIMPORTA INTEGER NOT NULL, "
                        "LINHA_TXT INTEGER, REG VARCHAR(4), TXT VARCHAR(5), VAL NUMERIC(15,2), PAI INTEGER)");
    b.dm.EnviaComandoDb("CREATE TABLE T_FILHO (CODIGO INTEGER NOT NULL PRIMARY KEY, CODIMPORTA INTEGER NOT NULL, "
                        "LINHA_TXT INTEGER, PAI INTEGER NOT NULL, TXT VARCHAR(5))");
    CriaGenerator_Procedure2(b.dm.tr, "T_REG");
    CriaGenerator_Procedure2(b.dm.tr, "T_FILHO");
  }
  std::vector<RegistroImportado> registros() {
    RegistroImportado p{"P", "T_REG", {ColLinha(), ColTexto("REG", 1), ColTexto("TXT", 2), ColNumero("VAL", 3)}, 0, {}, {}, 0, {}};
    RegistroImportado f{"F", "T_FILHO", {ColLinha(), ColVinculo("PAI", 0), ColTexto("TXT", 2)}, -1, {}, {}, 0, {}};
    RegistroImportado z{"9999", "T_REG", {ColLinha(), ColTexto("REG", 1)}, -1, {}, {}, 0, {}};
    return {p, f, z};
  }
  // Imports the bytes; the text of the error, or "" when it went through.
  QString importa(const QByteArray& bytes, int cod, qint64* lidas = nullptr,
                  const std::function<void(ImportadorArquivo&)>& ajusta = {}) {
    const QString caminho = b.dir.file(QString("arq%1.txt").arg(cod));
    QFile a(caminho);
    a.open(QIODevice::WriteOnly);
    a.write(bytes);
    a.close();
    ImportadorArquivo imp(b.dm, "Teste::Importa", "CODIMPORTA", registros(), 1);
    if (ajusta) ajusta(imp);
    qint64 contado = 0;
    imp.aoContar = [&](qint64 n) { contado = n; };
    QString erro;
    try {
      imp.Importa(caminho, cod);
    } catch (const ErroImportacao& e) {
      erro = e.text();
    }
    EXPECT_EQ(contado, imp.LinhasLidas());  // the counter always ends on the last line read
    if (lidas) *lidas = imp.LinhasLidas();
    return erro;
  }
};

TEST(ImportadorArquivo, StoresEachLineAsTheFileSaysAndSkipsWhatHoldsNoRegister) {
  Driver d;
  qint64 lidas = 0;
  // CR-only line ends, a blank line, a line without '|', a register the list does not hold,
  // an apostrophe, a sign, and a signature after |9999|.
  EXPECT_EQ(d.importa("|P|D'a|-1.234,50|\r\r|F|x|\rsem barras\r|Q|?|\r|F|y|\r|9999|\rASSINATURA|A|B|\r", 7, &lidas), "");
  EXPECT_EQ(lidas, 8);
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG WHERE CODIMPORTA = 7"), 2);
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO WHERE PAI = 1 AND CODIMPORTA = 7"), 2);
  EXPECT_EQ(d.b.dm.ConsultaValor("", {"SELECT TXT || '|' || VAL || '|' || LINHA_TXT FROM T_REG WHERE REG = 'P'"})
                .toString(),
            "D'a|-1234.50|1");
  EXPECT_EQ(d.b.conta("SELECT LINHA_TXT FROM T_FILHO WHERE TXT = 'y'"), 6);
}

TEST(ImportadorArquivo, ARefusedLineStopsTheImportNamingItAndKeepsTheLinesBefore) {
  struct Caso {
    QByteArray linha;
    QString esperado;
  } casos[] = {
      // Longer than its column, named by it and its field, the text quoted.
      {"|P|abcdef|1|", "coluna TXT (campo 2): o texto tem 6 caracteres, mais do que os 5 caracteres que o campo "
                       "guarda: \"abcdef\""},
      // More digits than any number column holds (refused before it is copied), or than its own.
      {"|P|a|" + QByteArray(300, '7') + "|", "coluna VAL (campo 3): o número tem mais dígitos do que cabem no campo: \"" +
                                                  QString(100, '7') + "…\" (300 caracteres)"},
      {"|P|a|12345678901234567|", "coluna VAL (campo 3): o número tem mais dígitos do que cabem no campo: "
                                  "\"12345678901234567\""},
      // Far more fields than any register: refused before it is cut.
      {"|P|" + QByteArray(2000, '|'), "a linha 3 do arquivo tem 2.001 campos (separados por '|'), muito mais do que um "
                                      "registro tem (o registro de mais campos que esta importação guarda tem 3)"},
      {"|P|a|1234.56|", "\"1234.56\""},                   // not a number
      {"|P|a|1E5|", "\"1E5\""},
      {"|P|a|NaN|", "\"NaN\""},
      {"|P|a|1,2,3|", "\"1,2,3\""},
      {QByteArray("|P|\xF0\x9F\x98\x80|1|"), "U+1F600"},  // no Windows-1252 form
      {"|P|", "o registro P tem 3 campos"},              // too short
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado.toStdString());
    Driver d;
    const QString erro = d.importa("|P|ok|1|\n|F|f|\n" + c.linha + "\n|P|nunca|2|\n", 3);
    EXPECT_TRUE(erro.contains(c.esperado)) << erro.toStdString();
    EXPECT_TRUE(erro.contains("na linha 3")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("última linha gravada: 2")) << erro.toStdString();
    EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG"), 1);
    EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO"), 1);
    ASSERT_EQ(d.b.dialogos.errosSql.size(), 1);
  }
}

// A file that cannot be opened is refused in Portuguese, its common causes in words of their own,
// whatever the system's language; nothing is stored.
TEST(ImportadorArquivo, AFileThatCannotBeOpenedSaysWhyInPortuguese) {
  Driver d;
  const QString p = d.b.dir.path();
  d.b.dir.write("arquivo.txt", "|P|a|1|\n|9999|2|\n");
  const QString fechado = d.b.dir.write("fechado.txt", "|P|a|1|\n|9999|2|\n");
  ASSERT_TRUE(QFile::setPermissions(fechado, QFileDevice::WriteOwner));
  ASSERT_TRUE(QDir(p).mkdir("pasta"));
  struct Caso {
    QString caminho, motivo;
  } casos[] = {
      {p + "/nao_existe.txt", "ele não existe (confira o nome e a pasta)."},
      {p + "/nao/existe.txt", "ele não existe, nem a pasta " + p + "/nao."},
      {p + "/pasta", "é uma pasta, e não um arquivo."},
      {p + "/arquivo.txt/x.txt", "uma parte do caminho não é uma pasta."},
      {fechado, "o usuário deste programa não tem permissão para lê-lo."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho.toStdString());
    ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", d.registros(), 1);
    // The superuser reads every file: the file without permission is opened as another user (this
    // thread's file-system user only, for as long as the opening lasts).
    const bool outroUsuario = c.caminho == fechado && geteuid() == 0;
    if (outroUsuario) setfsuid(65534);
    QString erro;
    try {
      imp.Importa(c.caminho, 1);
    } catch (const fb::Error& e) {
      erro = e.text();
    }
    if (outroUsuario) setfsuid(0);
    EXPECT_EQ(erro, "arquivo " + c.caminho + " não pode ser aberto: " + c.motivo);
  }
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG"), 0);
}

TEST(ImportadorArquivo, ParentLinksStartEmptyAtEveryImport) {
  Driver d;
  EXPECT_EQ(d.importa("|P|pai|1|\n|F|a|\n", 1), "");
  // The second file's child has no parent of its own: it is never tied to the first file's row.
  const QString erro = d.importa("|F|orfao|\n", 2);
  EXPECT_TRUE(erro.contains("na linha 1")) << erro.toStdString();
  EXPECT_TRUE(erro.contains("PAI")) << erro.toStdString();
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO"), 1);
}

// A commit that fails (a full disk, here a commit trigger that refuses) is reported as such, with
// the last line really stored, and leaves nothing for a later command to commit. The lines since
// the last commit that went through are named as not stored, never as "the lines before".
TEST(ImportadorArquivo, AFailedCommitIsReportedWithTheLastLineStored) {
  struct Caso {
    const char* nome;
    QByteArray arquivo;
    int linhasPorConfirmacao;
    QString resultado;  // what the message says was stored
    int gravadas;       // T_REG rows that stay
  } casos[] = {
      // The commit that fails is the end's, once every line was read.
      {"nada confirmado", "|P|ok|1|\n|P|cheio|2|\n", 5,
       "Importação interrompida ao fim do arquivo (linha 2); nenhuma linha do arquivo foi gravada.", 0},
      // Lines 1 and 2 are committed; the commit after line 4 fails and takes back lines 3 and 4.
      {"confirmadas antes", "|P|a|1|\n|P|b|2|\n|P|c|3|\n|P|cheio|4|\n|P|e|5|\n", 2,
       "Importação interrompida na linha 4; as linhas até a 2 foram gravadas (última linha gravada: 2), e as linhas "
       "de 3 a 4 não foram gravadas.",
       2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Driver d;
    d.b.dm.EnviaComandoDb("CREATE EXCEPTION E_DISCO 'disco cheio'");
    d.b.dm.EnviaComandoDb("CREATE TRIGGER T_DISCO ON TRANSACTION COMMIT AS BEGIN "
                          "IF (EXISTS (SELECT 1 FROM T_REG WHERE TXT = 'cheio')) THEN EXCEPTION E_DISCO; END");
    const QString erro = d.importa(c.arquivo, 5, nullptr,
                                   [&](ImportadorArquivo& imp) { imp.linhasPorConfirmacao = c.linhasPorConfirmacao; });
    EXPECT_TRUE(erro.contains("disco cheio")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("a gravação (commit) falhou")) << erro.toStdString();
    EXPECT_TRUE(erro.contains(c.resultado)) << erro.toStdString();
    EXPECT_FALSE(erro.contains("as linhas anteriores foram gravadas")) << erro.toStdString();
    d.b.dm.EnviaComandoDb("INSERT INTO SQLUSER_02_DET (CODIGO) VALUES (1)");
    EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG"), c.gravadas);
  }
}

// A failure whose cause is not the line (a signal that ends the program, a full disk, an I/O
// error of the database, a connection shut down or lost) stops the import as a kill would: the
// lines committed stand, the rest goes back, and the message says what happened, in Portuguese,
// then the engine's text; the line is never called refused. The engine's failures come here with
// the status the engine gives (its isc codes and errno), raised as a row of line 4 is sent;
// a plain refusal of the row, for contrast, still names its line.
TEST(ImportadorArquivo, AFailureThatIsNotTheLinesSaysWhatHappened) {
  const intptr_t escrita = intptr_t("write"), arquivo = intptr_t("/dados/DBMOVRA.GDB");
  struct Caso {
    const char* nome;
    std::vector<intptr_t> status;  // empty: the program receives the signal instead
    const char* motor;             // the engine's text
    QString esperado;
  } casos[] = {
      {"disco cheio",
       {isc_arg_gds, isc_io_error, isc_arg_string, escrita, isc_arg_string, arquivo, isc_arg_gds, isc_io_write_err,
        isc_arg_unix, ENOSPC, isc_arg_end},
       "I/O error during \"write\" operation for file \"/dados/DBMOVRA.GDB\"\n-No space left on device",
       "está cheio"},
      {"erro de disco",
       {isc_arg_gds, isc_io_error, isc_arg_string, escrita, isc_arg_string, arquivo, isc_arg_gds, isc_io_write_err,
        isc_arg_unix, EIO, isc_arg_end},
       "I/O error during \"write\" operation", "erro de leitura ou gravação no arquivo do banco de dados"},
      {"conexão encerrada", {isc_arg_gds, isc_att_shutdown, isc_arg_end}, "connection shutdown", "foi encerrada"},
      {"banco desligado", {isc_arg_gds, isc_shutdown, isc_arg_string, arquivo, isc_arg_end},
       "database /dados/DBMOVRA.GDB shutdown", "foi encerrada"},
      {"rede", {isc_arg_gds, isc_network_error, isc_arg_string, intptr_t("srv"), isc_arg_gds, isc_net_read_err,
                isc_arg_end},
       "Unable to complete network request to host \"srv\"", "foi perdida"},
      {"conexão perdida", {isc_arg_gds, isc_lost_db_connection, isc_arg_end}, "Connection lost to database",
       "foi perdida"},
      {"SIGTERM", {}, "", "recebeu o sinal SIGTERM (pedido de término do programa"},
      {"SIGHUP", {}, "", "recebeu o sinal SIGHUP (o terminal que iniciou o programa foi fechado)"},
      {"recusa da linha", {isc_arg_gds, isc_not_valid, isc_arg_string, intptr_t("TXT"), isc_arg_end},
       "validation error for column TXT", "linha 4 do arquivo recusada pelo banco de dados"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Driver d;
    const bool daLinha = std::string(c.nome) == "recusa da linha";
    const QString erro = d.importa("|P|a|1|\n|F|b|\n|P|c|2|\n|F|d|\n|P|e|3|\n", 1, nullptr, [&](ImportadorArquivo& imp) {
      imp.linhasPorConfirmacao = 2;  // lines 1 and 2 are committed; line 3 waits with line 4
      imp.porLinha = [&](LinhaLida& l, GravadorLinhas&) {
        if (l.numero != 4) return;
        if (c.status.empty()) {
          SimulaSinal(std::string(c.nome) == "SIGHUP" ? SIGHUP : SIGTERM);
          return;
        }
        const fb::Error motor = fb::Error::fromStatus(QString::fromUtf8(c.motor), c.status.data());
        throw ErroLinha(motor, motor.text(), "T_FILHO", {"INSERT INTO T_FILHO"});
      };
    });
    SimulaSinal(0);
    EXPECT_TRUE(erro.contains(c.esperado)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motor))) << erro.toStdString();
    EXPECT_TRUE(erro.contains("Importação interrompida na linha 4")) << erro.toStdString();
    if (daLinha) continue;
    EXPECT_FALSE(erro.contains("recusada")) << erro.toStdString();
    // Line 3 went back with line 4: the message says so, and never that the lines before 4 stand.
    EXPECT_TRUE(erro.contains("Importação interrompida na linha 4; as linhas até a 2 foram gravadas (última linha "
                              "gravada: 2), e as linhas de 3 a 4 não foram gravadas."))
        << erro.toStdString();
    EXPECT_FALSE(erro.contains("as linhas anteriores foram gravadas")) << erro.toStdString();
    // As after a kill: line 3, sent but not committed, went back with line 4.
    EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG"), 1);
    EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO"), 1);
    ASSERT_EQ(d.b.dialogos.errosSql.size(), 1);
    // A consultation that meets the same failure names its routine on a line of its own, then
    // what happened, then the engine's text.
    if (c.status.empty()) continue;
    const QString consulta = d.b.dm.MensagemDeFalha(
        "erro rotina : TdmdbMovra::DmaCadImportacao",
        fb::Error("erro do comando", fb::Error::fromStatus(QString::fromUtf8(c.motor), c.status.data())));
    EXPECT_TRUE(consulta.startsWith("erro rotina : TdmdbMovra::DmaCadImportacao\n")) << consulta.toStdString();
    EXPECT_TRUE(consulta.contains(c.esperado)) << consulta.toStdString();
    EXPECT_TRUE(consulta.endsWith("\nerro do comando")) << consulta.toStdString();
  }
}

// A register whose layout changed between versions: a V line names the version, and each G line
// is built by the form of the version in force, with that form's fields and its own length check.
TEST(ImportadorArquivo, AFormPicksTheColumnsOfEachLine) {
  Driver d;
  RegistroImportado v{"V", "T_REG", {ColLinha(), ColTexto("REG", 1), ColTexto("TXT", 2)}, -1, {}, {}, 0};
  v.antes = [](LinhaLida& l) { l.vinculo(1) = l.campos.value(2); };
  RegistroImportado g{"G", "T_REG", {}, -1, {}, {}, 0};
  g.formas = {{"G", "T_REG", {ColLinha(), ColTexto("REG", 1), ColTexto("TXT", 2), ColNumero("VAL", 3)}, -1, {}, {}, 0},
              {"G", "T_REG", {ColLinha(), ColTexto("REG", 1), ColNumero("VAL", 2)}, -1, {}, {}, 0}};
  g.forma = [](LinhaLida& l) { return l.vinculo(1).toString() == "2" ? 1 : 0; };
  const QString caminho = d.b.dir.write("formas.txt", "|G|um|1,5|\n|V|2|\n|G|7|\n|V|1|\n|G|tres|\n|G|\n|G|nunca|9|\n");
  ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", {v, g}, 2);
  try {
    imp.Importa(caminho, 1);
    FAIL() << "linha curta aceita";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains("na linha 6")) << e.what();
    EXPECT_TRUE(e.text().contains("o registro G tem 3 campos")) << e.what();
  }
  EXPECT_EQ(d.b.dm.ConsultaValor("", {"SELECT LIST(LINHA_TXT || ':' || COALESCE(TXT, '-') || ':' || COALESCE(VAL, '-'), ' ') "
                                      "FROM (SELECT * FROM T_REG WHERE REG = 'G' ORDER BY LINHA_TXT)"})
                .toString(),
            "1:um:1.50 3:-:7.00 5:tres:-");
}

// What a module adds: a second row after a register's own, and the closing note of a failure.
TEST(ImportadorArquivo, ARegisterMayLeaveASecondRowAndAFailureEndsWithTheModulesNote) {
  Driver d;
  std::vector<RegistroImportado> regs = d.registros();
  regs[0].depois = [](LinhaLida& l, GravadorLinhas& g) {
    g.Insere(g.Tabela("T_FILHO", {"CODIMPORTA", "LINHA_TXT", "PAI", "TXT"}), {l.codImporta, l.numero, 0, "eco"}, l.numero);
  };
  const QString caminho = d.b.dir.file("eco.txt");
  QFile a(caminho);
  a.open(QIODevice::WriteOnly);
  a.write("|P|a|1|\n|F|b|\n|P|c|x|\n");
  a.close();
  ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", regs, 1);
  imp.notaFalha = "Exclua a importação parcial.";
  try {
    imp.Importa(caminho, 5);
    FAIL();
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains("na linha 3")) << e.what();
    EXPECT_TRUE(e.text().endsWith("\nExclua a importação parcial.")) << e.what();
  }
  // The second row follows its line's own and is kept with it; the refused line leaves neither.
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO WHERE TXT = 'eco' AND LINHA_TXT = 1 AND CODIMPORTA = 5"), 1);
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_FILHO"), 2);
  EXPECT_EQ(d.b.conta("SELECT COUNT(*) FROM T_REG"), 1);
}

TEST(ImportadorArquivo, AReadErrorStopsTheImportWithTheSystemsMessage) {
  Driver d;
  ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", d.registros(), 1);
  try {
    imp.Importa("/proc/self/mem", 1);  // reading address 0 fails with EIO
    FAIL() << "lido como se tivesse terminado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains("erro de leitura do arquivo")) << e.what();
    EXPECT_TRUE(e.text().contains("na linha 1")) << e.what();
  }
}

}  // namespace

namespace {

// The driver as a module uses it: a header row, a raw row for every register line and, for P
// lines, a second row after the register's own (three rows per line).
struct Modulo {
  Driver d;
  Modulo() {
    d.b.dm.EnviaComandoDb("CREATE TABLE T_CAB (CODIGO INTEGER NOT NULL PRIMARY KEY, ARQUIVO_DIR VARCHAR(500), "
                          "ARQUIVO_NOME VARCHAR(100), CONTROLE INTEGER)");
    d.b.dm.EnviaComandoDb("CREATE TABLE T_BRUTA (CODIGO INTEGER NOT NULL PRIMARY KEY, CODIMPORTA INTEGER NOT NULL, "
                          "LINHA_TXT INTEGER, TXT VARCHAR(60))");
    CriaGenerator_Procedure2(d.b.dm.tr, "T_CAB");
    CriaGenerator_Procedure2(d.b.dm.tr, "T_BRUTA");
  }
  struct Resultado {
    QString erro, relatorio, mensagem, nome;
    bool completa = false;
    int cod = 0;
  };
  Resultado importa(const QByteArray& bytes, int porConfirmacao = 5000) {
    static int n = 0;
    const QString caminho = d.b.dir.write(QString("mod%1.txt").arg(++n), bytes);
    Resultado r;
    r.nome = QFileInfo(caminho).fileName();
    std::vector<RegistroImportado> regs = d.registros();
    // The second row of a P line whose text is "dois" does not fit its table.
    regs[0].depois = [](LinhaLida& l, GravadorLinhas& g) {
      g.Insere(g.Tabela("T_FILHO", {"CODIMPORTA", "LINHA_TXT", "PAI", "TXT"}),
               {l.codImporta, l.numero, 0, l.campos.value(2) == "dois" ? "longo demais" : "eco"}, l.numero);
    };
    ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", regs, 1);
    imp.cabecalho = "T_CAB";
    imp.linhasPorConfirmacao = porConfirmacao;
    imp.tipoArquivo = tipoArquivo;
    imp.reconhece = reconhece;
    imp.notaFalha = "exclua a importação parcial";
    imp.porLinha = [this](LinhaLida& l, GravadorLinhas& g) {
      if (aCadaLinha) aCadaLinha(l);
      g.Insere(g.Tabela("T_BRUTA", {"CODIMPORTA", "LINHA_TXT", "TXT"}), {l.codImporta, l.numero, l.texto}, l.numero);
    };
    try {
      imp.Importa(caminho, [&]() -> QVariant {
        r.cod = GravaCabecalhoImportacao(d.b.dm, "T_CAB", caminho, false);
        return r.cod;
      });
      r.completa = imp.Completa();
      r.relatorio = imp.Relatorio();
      r.mensagem = MensagemFimImportacao(imp);
    } catch (const ErroImportacao& e) {
      r.erro = e.text();
    }
    return r;
  }
  // "linha:tabela" of every row of an import, raw rows first, in line order.
  QString linhas(int cod) {
    return d.b.dm
        .ConsultaValor("", {QString("SELECT LIST(X, ' ') FROM (SELECT LINHA_TXT || ':B' X, LINHA_TXT, 1 O FROM T_BRUTA "
                                    "WHERE CODIMPORTA = %1 UNION ALL SELECT LINHA_TXT || ':R', LINHA_TXT, 2 FROM T_REG "
                                    "WHERE CODIMPORTA = %1 UNION ALL SELECT LINHA_TXT || ':F', LINHA_TXT, 3 FROM "
                                    "T_FILHO WHERE CODIMPORTA = %1 ORDER BY 2, 3)")
                                .arg(cod)})
        .toString();
  }
  // Runs for every register line, before its rows are sent (another program at work meanwhile).
  std::function<void(LinhaLida&)> aCadaLinha;
  // The kind of file the module takes (none: any file), and how its 0000 line is recognised.
  QString tipoArquivo;
  std::function<bool(const LinhaLida&)> reconhece;
  int controle(int cod) { return int(d.b.conta(QString("SELECT COALESCE(CONTROLE, -1) FROM T_CAB WHERE CODIGO = %1").arg(cod))); }
};

// A refused line leaves no row of any kind, whatever it had sent; a commit due halfway through a
// line waits for its end, so a failed commit loses whole lines only and names the last one kept.
TEST(ImportadorArquivo, ALineIsStoredWholeOrNotAtAll) {
  struct Caso {
    QByteArray arquivo;
    int porConfirmacao;
    QString linhas;    // what stays
    QString naMensagem;
  } casos[] = {
      // The refused line's raw row was sent before its register row was refused.
      {"|P|a|1|\n|P|longo demais|2|\n|P|c|3|\n|9999|4|\n", 5000, "1:B 1:R 1:F", "última linha gravada: 1"},
      // Its second row refused: raw and register rows are taken back.
      {"|P|a|1|\n|F|f|\n|P|dois|1|\n|9999|4|\n", 5000, "1:B 1:R 1:F 2:B 2:F", "última linha gravada: 2"},
      // Two rows per commit: every commit falls at a line's end (three rows here).
      {"|P|a|1|\n|P|b|2|\n|P|xx|3|\n|P|yy|4|\n|P|cheio|5|\n|9999|6|\n", 2,
       "1:B 1:R 1:F 2:B 2:R 2:F 3:B 3:R 3:F 4:B 4:R 4:F", "última linha do arquivo gravada: 4"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo.toStdString());
    Modulo m;
    m.d.b.dm.EnviaComandoDb("CREATE EXCEPTION E_DISCO 'disco cheio'");
    m.d.b.dm.EnviaComandoDb("CREATE TRIGGER T_DISCO ON TRANSACTION COMMIT AS BEGIN "
                            "IF (EXISTS (SELECT 1 FROM T_REG WHERE TXT = 'cheio')) THEN EXCEPTION E_DISCO; END");
    const Modulo::Resultado r = m.importa(c.arquivo, c.porConfirmacao);
    EXPECT_TRUE(r.erro.contains(c.naMensagem)) << r.erro.toStdString();
    EXPECT_EQ(m.linhas(r.cod), c.linhas);
    EXPECT_EQ(m.controle(r.cod), 0);  // incomplete
  }
  // A commit every two rows, on lines of three: each commit falls after a whole line.
  Modulo m;
  const Modulo::Resultado r = m.importa("|P|a|1|\n|F|f|\n|P|b|2|\n|9999|4|\n", 2);
  EXPECT_TRUE(r.completa);
  EXPECT_EQ(m.linhas(r.cod), "1:B 1:R 1:F 2:B 2:F 3:B 3:R 3:F 4:B 4:R");
  EXPECT_EQ(m.controle(r.cod), 1);
}

// The header row deleted by another program while the import runs (a tool that takes no import
// lock): the import stops at its next commit, or at its end instead of being marked complete, never
// "ok", and the rows it had committed, which no import owns any more, go too.
TEST(ImportadorArquivo, AnImportWhoseHeaderRowAnotherProgramDeletedStopsAndLeavesNoRow) {
  // At line 3 a commit follows every line of three rows; at line 5 (|9999|, two rows) commits come
  // every three rows, so its rows wait for the end, where the import would be marked complete.
  const struct {
    int linhaDaExclusao, porConfirmacao;
    const char* onde;
  } casos[] = {{3, 2, "Importação interrompida na linha 3; nada deste arquivo foi gravado"},
               {5, 3, "Importação interrompida ao fim do arquivo (linha 5); nada deste arquivo foi gravado"}};
  for (const auto& [linhaDaExclusao, porConfirmacao, onde] : casos) {
    SCOPED_TRACE(linhaDaExclusao);
    Modulo m;
    fb::Database outro;
    fb::Transaction tr(outro);
    outro.attach(m.d.b.caminhoBanco(), m.d.b.dm.PegaUsuario(), m.d.b.dm.PegaSenha());
    m.aCadaLinha = [&](LinhaLida& l) {
      if (l.numero != linhaDaExclusao) return;
      tr.start();
      ExecutaComando(tr, "DELETE FROM T_CAB WHERE CODIGO = ?", {l.codImporta});
      tr.commit();
    };
    const Modulo::Resultado r = m.importa("|P|a|1|\n|P|b|2|\n|P|c|3|\n|P|d|4|\n|9999|5|\n", porConfirmacao);
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8("o registro de cabeçalho desta importação (código %1, na tabela T_CAB) "
                                                  "foi excluído por outro programa")
                                    .arg(r.cod)))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(onde))) << r.erro.toStdString();
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(m.linhas(r.cod), "");
    EXPECT_EQ(m.d.b.conta("SELECT COUNT(*) FROM T_CAB"), 0);
    outro.detach();
  }
  // Its deletion not yet committed when the import marks itself complete: the import stays
  // incomplete, its lines stored, and says why in Portuguese before the engine's text.
  Modulo m;
  fb::Database outro;
  fb::Transaction tr(outro);
  outro.attach(m.d.b.caminhoBanco(), m.d.b.dm.PegaUsuario(), m.d.b.dm.PegaSenha());
  m.aCadaLinha = [&](LinhaLida& l) {
    if (l.numero != 5) return;
    tr.start();
    ExecutaComando(tr, "DELETE FROM T_CAB WHERE CODIGO = ?", {l.codImporta});
  };
  const Modulo::Resultado r = m.importa("|P|a|1|\n|P|b|2|\n|P|c|3|\n|P|d|4|\n|9999|5|\n", 2);
  tr.rollback();
  EXPECT_TRUE(r.erro.contains(QString::fromUtf8("o registro de cabeçalho desta importação (código %1, na tabela T_CAB) "
                                                "está sendo excluído ou alterado por outro programa neste momento, e a "
                                                "importação não pôde ser marcada como completa: ela fica incompleta.\n")
                                  .arg(r.cod)))
      << r.erro.toStdString();
  EXPECT_TRUE(r.erro.contains("Importação interrompida ao fim do arquivo (linha 5); as linhas anteriores foram gravadas "
                              "(última linha gravada: 5)"))
      << r.erro.toStdString();
  EXPECT_EQ(m.controle(r.cod), 0);
  EXPECT_EQ(m.linhas(r.cod), "1:B 1:R 1:F 2:B 2:R 2:F 3:B 3:R 3:F 4:B 4:R 4:F 5:B 5:R");
}

// The file's end and its own counts: the rows stay, the user is told, and an import without its
// |9999| line is incomplete.
TEST(ImportadorArquivo, TheEndMessageNamesWhatTheFileLacksSkipsAndMiscounts) {
  struct Caso {
    QByteArray arquivo;
    bool completa;
    QStringList relatorio;  // each part in the remarks
  } casos[] = {
      {"|P|a|1|\n|9999|2|\n", true, {}},
      {"\xEF\xBB\xBF|P|\xC3\xA7|1|\n|9999|2|\n", true, {}},  // a byte-order mark: UTF-8, and no part of line 1
      {"|P|a|1|\n|F|b|\n", false, {"O arquivo terminou na linha 2 antes do seu registro |9999|"}},
      {"", false, {"O arquivo terminou na linha 0 antes do seu registro |9999|"}},
      {"|P|a|1|\n\n\n|9999|4|\n", true,
       {"O registro |9999| informa 4 linhas; o arquivo tem 2 até ele (sem contar 2 linha(s) em branco)."}},
      {"X|a|\nY|b|\nX|c|\nX|d|\nX|e|\n|9999|6|\n", true,
       {"(\"X\" (sem '|' no início): 4 (linhas 1, 3, 4…); \"Y\" (sem '|' no início): 1 (linha 2))"}},
      // Codes no table stores, a code in lower case, one with a blank, a line without its first bar,
      // and block 9 counts that differ from what was read.
      // Blanks before the first bar, and a blank line, which the |9999| total does not count.
      {"|P|a|1|\n|M510|x|\n|p|b|2|\n| P|c|3|\nP|d|4|\n|P|e|5|\n\n |P|f|6|\n|9900|P|3|\n|9900|Q|1|\n|9999|10|\n", true,
       {"Linhas não gravadas (registros que o sistema não guarda ou linhas que não são de registro): 7 ( P: 1; \"P\" "
        "(sem '|' no início): 1 (linha 5); \"|P|\" (com brancos antes do primeiro '|'): 1 (linha 8); 9900: 2; M510: 1; "
        "p: 1).",
        "O arquivo tem 1 linha(s) em branco até o registro |9999|; elas não contam como linhas do arquivo.",
        "Registros cuja contagem no bloco 9 (|9900|) difere das linhas lidas: P: informadas 3, lidas 2; Q: informadas "
        "1, lidas 0.",
        "Registros lidos que nenhuma linha |9900| conta:  P (1); 9900 (2); 9999 (1); M510 (1); p (1)."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo.toStdString());
    Modulo m;
    const Modulo::Resultado r = m.importa(c.arquivo);
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.completa, c.completa);
    EXPECT_EQ(m.controle(r.cod), c.completa ? 1 : 0);
    for (const QString& parte : c.relatorio) EXPECT_TRUE(r.relatorio.contains(parte)) << r.relatorio.toStdString();
    if (c.relatorio.isEmpty()) {
      EXPECT_EQ(r.relatorio, "");
    }
    EXPECT_EQ(r.mensagem.startsWith("ok. Arquivo lido."), c.completa) << r.mensagem.toStdString();
    if (!c.completa) {
      EXPECT_TRUE(r.mensagem.startsWith("Importação incompleta.")) << r.mensagem.toStdString();
    }
  }
  // What an imports list and the duplicate-name refusal say of each: an incomplete import that no
  // program writes (here a file that ends before its |9999|) is deleted first; one a running
  // program writes now (it holds the database's import lock, naming it) is waited for.
  Modulo m;
  const QString nome = m.importa("|P|a|1|\n").nome;
  EXPECT_EQ(AvisoImportacaoIncompleta(ProcuraImportacao(m.d.b.dm, "teste", "T_CAB", "ARQUIVO_NOME", nome)),
            QString::fromUtf8("\nA importação anterior (código 1) está incompleta, e nenhum programa a grava agora. "
                              "Exclua-a antes de importar o arquivo de novo."));
  const QString completo = m.importa("|P|a|1|\n|9999|2|\n").nome;
  EXPECT_EQ(AvisoImportacaoIncompleta(ProcuraImportacao(m.d.b.dm, "teste", "T_CAB", "ARQUIVO_NOME", completo)), "");
  EXPECT_FALSE(ProcuraImportacao(m.d.b.dm, "teste", "T_CAB", "ARQUIVO_NOME", "outro.txt").existe());
  const auto situacoes = [&m] {
    return m.d.b.dm
        .ConsultaValor("", {QString("SELECT LIST(SITUACAO, ' ') FROM (SELECT ") +
                                ColunaSituacao(m.d.b.dm, "A", "T_CAB") + " FROM T_CAB A ORDER BY CODIGO)"})
        .toString();
  };
  EXPECT_EQ(situacoes(), "INCOMPLETA COMPLETA");
  TravaImportacao outro(m.d.b.dm);
  TrabalhoNoBanco gravando;
  gravando.cabecalho = "T_CAB";
  gravando.caminho = m.d.b.dir.file(nome);
  gravando.codigo = "1";
  gravando.processo = 4242;
  ASSERT_TRUE(outro.Tenta(gravando));
  EXPECT_EQ(AvisoImportacaoIncompleta(ProcuraImportacao(m.d.b.dm, "teste", "T_CAB", "ARQUIVO_NOME", nome)),
            QString::fromUtf8("\nA importação anterior (código 1) ainda está sendo gravada: outro programa (processo "
                              "4242) está importando o arquivo %1 (importação código 1) neste momento. Espere que ela "
                              "termine; o arquivo então estará importado.")
                .arg(nome));
  EXPECT_EQ(situacoes(), "IMPORTANDO COMPLETA");
}

// A register line ends with '|': one that does not was cut (a line break inside a value, a file
// cut mid-line) and is refused, naming it; so is a line holding a NUL byte (a file zeroed by a
// crash) or a CR inside it, a byte no text line holds. The line end is the file's, never the line's,
// and so is the encoding, but for a line of UTF-8 in a file of Windows-1252 (see below).
TEST(ImportadorArquivo, ACutLineAndALineOutsideTheFilesEncodingAreRefused) {
  struct Caso {
    QByteArray arquivo;
    QString naMensagem;
    int ultimaGravada;
  } casos[] = {

      {"|P|a|1|\n|P|b|2", "a linha 2 do arquivo não termina com '|'", 1},
      // LF or CR LF end the lines: a lone CR is inside its line; NUL bytes, even a whole line of them.
      {"|P|a|1|\n|P|OB\rS|2|\n|9999|3|\n", "a linha 2 do arquivo tem um CR (retorno de carro, código 13) na coluna 6", 1},
      {"|P|a|1|\r\n|P|b|2|\r\n|P|OB\rS|2|\r\n|9999|4|\r\n", "a linha 3 do arquivo tem um CR", 2},
      {comNulos("|P|a|1|\n|P|b\0c|2|\n|9999|3|\n"), "a linha 2 do arquivo tem um byte nulo (código 0) na coluna 5", 1},
      {comNulos("|P|a|1|\n\0\0\0\0\0\0\0\n|9999|3|\n"), "a linha 2 do arquivo tem um byte nulo (código 0) na coluna 1", 1},
      {comNulos("|P|a|1|\n|P|b|2|\0\0\0"), "a linha 2 do arquivo tem um byte nulo (código 0) na coluna 8", 1},
      // UTF-8 throughout, one stray Windows-1252 byte.
      {"|P|\xC3\xA7\xC3\xA3o|1|\n|P|\xC3\xA9|1|\n|P|\xE7|1|\n|9999|4|\n", "a linha 3 do arquivo não pode ser lida em UTF-8", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo.toStdString());
    Modulo m;
    const Modulo::Resultado r = m.importa(c.arquivo);
    EXPECT_TRUE(r.erro.contains(c.naMensagem)) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QString("última linha gravada: %1)").arg(c.ultimaGravada)))
        << r.erro.toStdString();
  }
  // The refused line shows where the byte is.
  {
    Modulo m;
    m.importa(comNulos("|P|a|1|\n|P|O\0B\rS|2|\n|9999|3|\n"));
    ASSERT_FALSE(m.d.b.dialogos.linhasSql.isEmpty());
    EXPECT_EQ(m.d.b.dialogos.linhasSql.back(), QStringList{"|P|O[NUL]B[CR]S|2|"});
  }
  // Lines that all end in a lone CR are lines.
  {
    Modulo m;
    const Modulo::Resultado r = m.importa("|P|a|1|\r|P|b|2|\r\r|9999|4|\r");
    EXPECT_TRUE(r.completa) << r.erro.toStdString();
    EXPECT_EQ(m.linhas(r.cod), "1:B 1:R 1:F 2:B 2:R 2:F 4:B 4:R");
  }
}

// A line of UTF-8 in a file of Windows-1252 (a name pasted from another program), or a field of
// UTF-8 in a line whose other fields are Windows-1252, is read as it was written: its values are
// stored so, its raw row keeps it whole, a refusal quotes and counts the written text, a character
// Windows-1252 cannot hold refuses it by its field, and the end remarks name such lines.
TEST(ImportadorArquivo, ALineOfUtf8InAWindows1252FileIsReadAsWritten) {
  struct Caso {
    QByteArray linhas;    // after the first line, "|P|\xC9|1|" ("É" in Windows-1252)
    QByteArray gravado;   // TXT of every P line, in order (the lines stored)
    QByteArray mensagem;  // in the end remarks, or in the refusal
    QByteArray bruta = {};  // the raw row of line 2, when it is not "|P|<its TXT>|2|" in UTF-8
  } casos[] = {
      // A field of UTF-8 beside one of Windows-1252 ("ÁGUA"), and a whole line of UTF-8.
      {"|P|\xC3\x87\xC3\x83O|2|\xC1GUA|\n|P|\xC3\xA9|3|\n|9999|4|\n", "É ÇÃO é",
       "Linhas escritas em UTF-8 num arquivo em Windows-1252, inteiras ou em algum campo (texto colado de outro "
       "programa, por exemplo), lidas em UTF-8 e gravadas como foram escritas: 2 (linhas 2, 3).",
       "|P|ÇÃO|2|ÁGUA|"},
      {"|P|\xC3\x89\xC3\x87\xC3\x83OXY|2|\xC1GUA|\n", "É",
       "coluna TXT (campo 2): o texto tem 6 caracteres, mais do que os 5 caracteres que o campo guarda: "
       "\"ÉÇÃOXY\""},
      {"|P|a\xF0\x9F\x98\x80|2|\xC1GUA|\n", "É",
       "coluna TXT (campo 2): o texto contém o caractere \"😀\" (U+1F600), que não existe em Windows-1252 (na "
       "coluna 5 da linha): \"a😀\""},
      {"|P|\xC3\x87\xC3\x83O|2|\n|9999|3|\n", "É ÇÃO",
       "Linhas escritas em UTF-8 num arquivo em Windows-1252 (texto colado de outro programa, por exemplo), lidas em "
       "UTF-8 e gravadas como foram escritas: 1 (linha 2)."},
      // The file stays Windows-1252 (more of its lines are), and its other lines are read so.
      {"|P|\xC3\xA9|2|\n|P|\xE7|3|\n|P|\xE2\x82\xAC|4|\n|P|\xE3|5|\n|P|\xC3\xBC|6|\n|P|\xF5|7|\n|P|\xC3\x80|8|\n"
       "|P|\xCA|9|\n|9999|10|\n",
       "É é ç € ã ü õ À Ê", "gravadas como foram escritas: 4 (linhas 2, 4, 6…)."},
      // Refused, the text quoted and counted as written.
      {"|P|\xC3\x89\xC3\x87\xC3\x83OXY|2|\n", "É",
       "coluna TXT (campo 2): o texto tem 6 caracteres, mais do que os 5 caracteres que o campo guarda: "
       "\"ÉÇÃOXY\""},
      {"|P|a|A" + QByteArray("\xC3\x87").repeated(120) + "|\n", "É",
       "coluna VAL (campo 3): valor numérico inválido: \"A" + QByteArray("Ç").repeated(99) + "…\" (121 caracteres)"},
      // No Windows-1252 form: the raw row refuses it, named by its field and place.
      {"|P|a\xF0\x9F\x98\x80|2|\n", "É",
       "coluna TXT (campo 2): o texto contém o caractere \"😀\" (U+1F600), que não existe em Windows-1252 (na "
       "coluna 5 da linha): \"a😀\""},
      {"|P|a\xE2\x86\x92|2|\n", "É",
       "coluna TXT (campo 2): o texto contém o caractere \"→\" (U+2192), que não existe em Windows-1252 (na "
       "coluna 5 da linha): \"a→\""},
      {"|P|\xEF\xBF\xBD|2|\xC1GUA|\n", "É", "o texto contém o caractere \"\xEF\xBF\xBD\" (U+FFFD)"},
      // Beside Windows-1252 text whose two bytes read as a character Windows-1252 lacks (É® reads ɮ),
      // the character that cannot be stored is named, at its column in the line as it was read.
      {"|P|\xC9\xAE \xE2\x86\x92|2|\n", "É",
       "coluna TXT (campo 2): o texto contém o caractere \"→\" (U+2192), que não existe em Windows-1252 (na "
       "coluna 6 da linha): \"ɮ →\""},
      // Windows-1252 text whose two bytes read as a UTF-8 character Windows-1252 lacks (É® reads
      // ɮ) is the file's own text, beside another accent or alone on a line of valid UTF-8.
      {"|P|\xC9\xAE|2|\xC1GUA|\n|P|\xC9\xA0|3|\n|P|\xD8\xBE|4|\n|9999|5|\n", "É É® É\xC2\xA0 Ø¾", "",
       "|P|É®|2|ÁGUA|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas.toStdString());
    Modulo m;
    const Modulo::Resultado r = m.importa("|P|\xC9|1|\n" + c.linhas);
    EXPECT_TRUE((r.erro + r.relatorio).contains(QString::fromUtf8(c.mensagem))) << (r.erro + r.relatorio).toStdString();
    EXPECT_EQ(m.d.b.dm.ConsultaValor("", {QString("SELECT LIST(TXT, ' ') FROM (SELECT TXT FROM T_REG WHERE CODIMPORTA "
                                                  "= %1 AND REG = 'P' ORDER BY LINHA_TXT)").arg(r.cod)})
                  .toString(),
              QString::fromUtf8(c.gravado));
    if (r.erro.isEmpty()) {
      // The raw rows hold the lines as written.
      EXPECT_EQ(m.d.b.dm.ConsultaValor("", {QString("SELECT TXT FROM T_BRUTA WHERE CODIMPORTA = %1 AND LINHA_TXT = 2")
                                                 .arg(r.cod)})
                    .toString(),
                QString::fromUtf8(c.bruta.isEmpty() ? "|P|" + c.linhas.split('|')[2] + "|2|" : c.bruta));
    } else {
      EXPECT_TRUE(r.erro.contains("linha 2 do arquivo recusada")) << r.erro.toStdString();
    }
  }
}

// A character a message cannot show (a control byte, U+FEFF, a C1 control) in a refused value is
// quoted by its mark and named by its code and column, as a NUL byte and a CR are; a character
// without Windows-1252 form is named by what it is, and in a file of Windows-1252 it is the one that
// cannot be stored, not Windows-1252 text that reads as two bytes of UTF-8 beside it (É® reads ɮ).
TEST(ImportadorArquivo, ACharacterAMessageCannotShowIsNamedByItsCodeAndColumn) {
  struct Caso {
    QByteArray arquivo;  // "|P|\xC9|1|" first: Windows-1252; "|P|\xC3\x89|1|": UTF-8
    QByteArray mensagem;  // in the refusal of line 2, or in the end remarks
  } casos[] = {
      {"|P|\xC9|1|\n|P|\x1A" "ABCDE|2|\n",
       "linha 2 do arquivo recusada: coluna TXT (campo 2): o texto tem 6 caracteres, mais do que os 5 caracteres que o "
       "campo guarda: \"[código 26]ABCDE\", com um caractere de controle de código 26 (Ctrl-Z) na coluna 4 da linha"},
      {"|P|\xC9|1|\n|P|a|1\x1A" "2|\n",
       "linha 2 do arquivo recusada: coluna VAL (campo 3): valor numérico inválido: \"1[código 26]2\", com um "
       "caractere de controle de código 26 (Ctrl-Z) na coluna 7 da linha"},
      {"|P|\xC9|1|\n|P|\x1B\x01" "ABCD|2|\n",
       "\"[código 27][código 1]ABCD\", com um caractere de controle de código 27 (Esc) na coluna 4 e um caractere de "
       "controle de código 1 (Ctrl-A) na coluna 5 da linha"},
      {"|P|\xC9|1|\n|P|a\xEF\xBB\xBF|2|\n",
       "linha 2 do arquivo recusada: coluna TXT (campo 2): o texto contém um caractere invisível U+FEFF (marca de "
       "ordem de bytes), que não existe em Windows-1252 (na coluna 5 da linha): \"a[U+FEFF]\""},
      {"|P|\xC9|1|\n|P|a\xC2\x85\xE2\x86\x92|2|\n",
       "linha 2 do arquivo recusada: coluna TXT (campo 2): o texto contém o caractere \"→\" (U+2192), que não existe "
       "em Windows-1252 (na coluna 6 da linha): \"a[U+0085]→\", com um caractere de controle U+0085 na coluna 5 da "
       "linha"},
      // In a file of UTF-8, C9 AE is UTF-8 text: ɮ, the first character that cannot be stored.
      {"|P|\xC3\x89|1|\n|P|\xC9\xAE \xE2\x86\x92|2|\n",
       "linha 2 do arquivo recusada: coluna TXT (campo 2): o texto contém o caractere \"ɮ\" (U+026E), que não existe "
       "em Windows-1252 (na coluna 4 da linha): \"ɮ →\""},
      // A code the import does not keep, in the end remarks.
      {"|P|\xC9|1|\n|\x1AQ|a|\n|9999|3|\n", "[código 26]Q: 1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo.toStdString());
    Modulo m;
    const Modulo::Resultado r = m.importa(c.arquivo);
    EXPECT_TRUE((r.erro + r.relatorio).contains(QString::fromUtf8(c.mensagem))) << (r.erro + r.relatorio).toStdString();
  }
}

}  // namespace

namespace {

// A file that is not of the module's kind, or that a refusal stops before any line is stored,
// leaves no header row and no row; the message says why and quotes the start of the file.
TEST(ImportadorArquivo, AFileOfAnotherKindOrRefusedBeforeItsFirstLineLeavesNoHeaderRow) {
  struct Caso {
    QByteArray arquivo;
    const char* tipo;  // the module's kind ("" for any file)
    QStringList naMensagem;
  } casos[] = {
      {"|0000|LECD|01012024|\n|P|a|1|\n|9999|3|\n", "TESTE",
       {"o arquivo não parece ser um arquivo de TESTE: sua primeira linha (linha 1) não é um registro 0000 que esta "
        "importação aceite.\nInício da linha 1: \"|0000|LECD|01012024|\"",
        "Arquivo recusado; nada deste arquivo foi gravado, e a importação não fica registrada."}},
      {"\n|P|a|1|\n|9999|3|\n", "TESTE", {"Início da linha 2: \"|P|a|1|\""}},
      // Lines without '|' before it are skipped: the first line that begins with '|' is the one.
      {"Arquivo gerado pelo sistema X\n|P|a|1|\n|9999|3|\n", "TESTE",
       {"sua primeira linha que começa com '|' (linha 2) não é um registro 0000", "Início da linha 2: \"|P|a|1|\""}},
      {QByteArray("\x1F\x8B\x08\x00\x00\x00\r\n\x00\x00", 10), "TESTE", {"Início da linha 1: \".\xE2\x80\xB9."}},  // control characters as '.' 
      {QByteArray("\xFF\xFE|\x00" "0\x00", 6), "TESTE", {"não parece ser um arquivo de TESTE"}},
      {"", "TESTE", {"o arquivo não é um arquivo de TESTE: está vazio.", "Arquivo recusado"}},
      {"\n  \n", "TESTE", {"o arquivo não é um arquivo de TESTE: só tem linhas em branco."}},
      // Any kind: the first line refused, nothing stored.
      {"|P|a|x|\n|P|b|2|\n|9999|3|\n", "",
       {"valor numérico inválido", "Importação interrompida na linha 1; nada deste arquivo foi gravado, e a importação "
        "não fica registrada."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo.toStdString());
    Modulo m;
    m.tipoArquivo = QString::fromUtf8(c.tipo);
    m.reconhece = [](const LinhaLida& l) { return l.campos.value(2) == "T"; };
    const Modulo::Resultado r = m.importa(c.arquivo);
    for (const QString& parte : c.naMensagem) EXPECT_TRUE(r.erro.contains(parte)) << r.erro.toStdString();
    EXPECT_FALSE(r.erro.contains("exclua a importação parcial")) << r.erro.toStdString();
    EXPECT_EQ(m.d.b.conta("SELECT COUNT(*) FROM T_CAB"), 0);
    EXPECT_EQ(m.d.b.conta("SELECT COUNT(*) FROM T_BRUTA"), 0);
    EXPECT_EQ(m.d.b.conta("SELECT COUNT(*) FROM T_REG"), 0);
  }
  // Of its kind: the 0000 line that the module recognises opens it; blank lines before it do not count.
  Modulo m;
  m.tipoArquivo = "TESTE";
  m.reconhece = [](const LinhaLida& l) { return l.campos.value(2) == "T"; };
  Modulo::Resultado r = m.importa("\n|0000|T|\n|P|a|1|\n|9999|3|\n");
  EXPECT_TRUE(r.completa) << r.erro.toStdString();
  EXPECT_EQ(m.linhas(r.cod), "2:B 3:B 3:R 3:F 4:B 4:R");
  // A note on top of it is skipped and named.
  r = m.importa("Arquivo gerado pelo sistema X\n\n|0000|T|\n|P|a|1|\n|9999|4|\n");
  EXPECT_TRUE(r.completa) << r.erro.toStdString();
  EXPECT_TRUE(r.relatorio.contains("\"Arquivo gerado pelo \" (sem '|' no início): 1 (linha 1)")) << r.relatorio.toStdString();
  EXPECT_EQ(m.linhas(r.cod), "3:B 4:B 4:R 4:F 5:B 5:R");
  // Refused after lines were stored: the partial import stays, with the module's advice.
  r = m.importa("|0000|T|\n|P|a|1|\n|P|b|x|\n");
  EXPECT_TRUE(r.erro.contains("última linha gravada: 2).\nexclua a importação parcial")) << r.erro.toStdString();
  EXPECT_EQ(m.controle(r.cod), 0);
}

// A line whose code, or the code a |9900| line counts, is a long run of text (a line break lost
// in a long field) is named in the end remarks by the code's start and length: the remarks stay
// short, and the counts still meet.
TEST(ImportadorArquivo, TheEndRemarksNameALongCodeByItsStartAndLength) {
  Driver d;
  const QByteArray longo(300000, 'Q');
  const QString caminho = d.b.dir.write("codigo-longo.txt", "|P|a|1|\n|" + longo + "|x|\n" + longo + " sem barra\n|9900|" +
                                                               longo + "|2|\n|9999|5|\n");
  ImportadorArquivo imp(d.b.dm, "Teste::Importa", "CODIMPORTA", d.registros(), 1);
  imp.Importa(caminho, 1);
  EXPECT_TRUE(imp.Completa());
  const QString codigo = QString(20, QChar('Q')) + QString::fromUtf8("… (300.000 caracteres)");
  for (const QString& parte :
       {"Linhas não gravadas (registros que o sistema não guarda ou linhas que não são de registro): 3 (\"" +
            QString(20, QChar('Q')) + "\" (sem '|' no início): 1 (linha 3); 9900: 1; " + codigo + ": 1).",
        "Registros cuja contagem no bloco 9 (|9900|) difere das linhas lidas: " + codigo + ": informadas 2, lidas 1."})
    EXPECT_TRUE(imp.Relatorio().contains(parte)) << imp.Relatorio().toStdString();
  EXPECT_LT(imp.Relatorio().size(), 1000);
}

// A file named from the current folder (as a command line names it) is kept with its whole folder;
// the header row would otherwise have no folder, which its table refuses.
TEST(ImportadorArquivo, AFileNamedFromTheCurrentFolderKeepsItsWholeFolder) {
  Modulo m;
  m.d.b.dir.write("rel.txt", "|P|a|1|\n|9999|2|\n");
  ASSERT_TRUE(QDir::setCurrent(m.d.b.dir.path()));
  const int cod = GravaCabecalhoImportacao(m.d.b.dm, "T_CAB", "rel.txt", false);
  EXPECT_EQ(m.d.b.dm.ConsultaValor("", {QString("SELECT ARQUIVO_DIR || '|' || ARQUIVO_NOME FROM T_CAB WHERE CODIGO = %1")
                                            .arg(cod)})
                .toString(),
            QDir(m.d.b.dir.path()).absolutePath() + "/|rel.txt");
}

// A message shows the line that was refused, and of a very long line only its start and length.
TEST(ImportadorArquivo, AMessageShowsTheRefusedLineAndOfALongOneItsStart) {
  Modulo m;
  Modulo::Resultado r = m.importa("|P|\xC3\xA7\xC3\xA3o|1|\n|P|\xC3\xA9|1|\n|P|\xE7z|1|\n|9999|4|\n");
  EXPECT_TRUE(r.erro.contains("a linha 3 do arquivo não pode ser lida em UTF-8")) << r.erro.toStdString();
  ASSERT_FALSE(m.d.b.dialogos.linhasSql.isEmpty());
  EXPECT_EQ(m.d.b.dialogos.linhasSql.back(), QStringList{QString::fromUtf8("|P|çz|1|")});

  const QByteArray longa = "|P|" + QByteArray(300000, 'x') + "|1|\n|9999|2|\n";
  r = m.importa(longa);
  EXPECT_TRUE(r.erro.contains("linha 1 do arquivo recusada")) << r.erro.left(2000).toStdString();
  EXPECT_LT(r.erro.size(), 5000);
  for (const QString& l : m.d.b.dialogos.linhasSql.back()) EXPECT_LT(l.size(), 1200) << l.left(100).toStdString();
  EXPECT_TRUE(m.d.b.dialogos.linhasSql.back().join("\n").contains("caracteres"))
      << m.d.b.dialogos.linhasSql.back().join("\n").left(3000).toStdString() << r.erro.left(3000).toStdString();
}

}  // namespace
