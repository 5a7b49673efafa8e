#include "core/arquivoini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/programa.h"
#include "fb/error.h"
#include "support/test_support.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

void escreve(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The permission bits of a file (0777 mask).
unsigned modo(const QString& caminho) {
  struct stat s {};
  if (::stat(QFile::encodeName(caminho).constData(), &s) != 0) return 0xFFFF;
  return s.st_mode & 0777;
}

// The program placed in a temporary folder as "sped.exe", its configuration object bound to it.
class Configuracao : public ::testing::Test {
 protected:
  void SetUp() override { usaPrograma(dir.file("sped.exe")); }
  void TearDown() override {
    DefineCaminhoPrograma(QString());
    CriaArquivoConfiguracao();
  }
  static void usaPrograma(const QString& caminho) {
    DefineCaminhoPrograma(caminho);
    CriaArquivoConfiguracao();
  }
  QString cfg() const { return dir.file("sped.cfg"); }
  TempDir dir;
};

TEST_F(Configuracao, FirstRunReadsDefaultsAndTheFirstWriteCreatesTheFile) {
  EXPECT_EQ(ArquivoConfiguracao->caminho(), cfg());
  EXPECT_EQ(ObtemNomeArqImportaECD(""), "");
  EXPECT_EQ(ObtemNomeArqImportaECF("padrao"), "padrao");
  EXPECT_EQ(ObtemNomeArqImportaEfdIcms("x"), "x");
  EXPECT_EQ(ObtemNomeArqImportaEfdContrib("/pasta/ExportaTxt"), "/pasta/ExportaTxt");
  EXPECT_FALSE(QFile::exists(cfg()));  // reading never creates it

  GravaNomeArqImportaECD("/dados/ecd 2020.txt");
  EXPECT_EQ(readFile(cfg()), QByteArray("[ARQUIVOS]\nIMPORTA_ECD=/dados/ecd 2020.txt\n"));
  EXPECT_EQ(ObtemNomeArqImportaECD(""), "/dados/ecd 2020.txt");
  EXPECT_EQ(ObtemNomeArqImportaECF("padrao"), "padrao");
}

TEST_F(Configuracao, EachAccessorKeepsItsOwnKeyAndAWriteReplacesOnlyIt) {
  GravaNomeArqImportaECD("a1");
  GravaNomeArqImportaECF("b1");
  GravaNomeArqImportaEfdIcms("c1");
  GravaNomeArqImportaEfdContrib("d1");
  GravaNomeArqImportaECF(QString::fromUtf8("/importações/São Paulo=SP; \"x\" "));
  EXPECT_EQ(readFile(cfg()), QString::fromUtf8("[ARQUIVOS]\nIMPORTA_ECD=a1\n"
                                               "IMPORTA_ECF=/importações/São Paulo=SP; \"x\" \n"
                                               "IMPORTA_EFD_ICMS=c1\nIMPORTA_EFD_CONTRIB=d1\n")
                                 .toUtf8());
  EXPECT_EQ(ObtemNomeArqImportaECD(""), "a1");
  EXPECT_EQ(ObtemNomeArqImportaECF(""), QString::fromUtf8("/importações/São Paulo=SP; \"x\" "));
  EXPECT_EQ(ObtemNomeArqImportaEfdIcms(""), "c1");
  EXPECT_EQ(ObtemNomeArqImportaEfdContrib(""), "d1");
}

TEST_F(Configuracao, WritesLeaveEveryOtherLineAsItWas) {
  // Written by hand: CR LF ends, a comment, other sections before and after, a key of the same
  // name in another section, a last line without its end, and a file saved in Windows-1252.
  const QByteArray antes =
      "; configura\xE7\xE3o\r\n"
      "[CONEXAO]\r\nSERVIDOR=LOCALHOST\r\nUSUARIO=SYSDBA\r\nSENHA= senha com = e espa\xE7o \r\nIMPORTA_ECD=nao\r\n"
      "\r\n"
      "[ arquivos ]\r\nimporta_ecf =velho\r\nIMPORTA_EFD_ICMS=\r\n\r\n"
      "[OUTRA]\r\nK=v";
  escreve(cfg(), antes);
  EXPECT_EQ(ObtemNomeArqImportaECD("padrao"), "padrao");  // only its own section counts
  EXPECT_EQ(ObtemNomeArqImportaECF(""), "velho");         // names are compared loosely; values kept as they are
  EXPECT_EQ(ObtemNomeArqImportaEfdIcms("padrao"), "");    // present but empty
  EXPECT_EQ(ArquivoConfiguracao->LeTexto("CONEXAO", "SENHA", ""), QString::fromUtf8(" senha com = e espaço "));
  EXPECT_EQ(ArquivoConfiguracao->LeTexto("CONEXAO", "SERVIDOR", ""), "LOCALHOST");
  EXPECT_EQ(ArquivoConfiguracao->LeTexto("OUTRA", "K", ""), "v");

  GravaNomeArqImportaECF("novo");
  GravaNomeArqImportaECD("e");
  ArquivoConfiguracao->GravaTexto("OUTRA", "L", "w");
  ArquivoConfiguracao->GravaTexto("NOVA", "M", QString::fromUtf8("ç"));
  EXPECT_EQ(readFile(cfg()),
            QByteArray("; configura\xE7\xE3o\r\n"
                       "[CONEXAO]\r\nSERVIDOR=LOCALHOST\r\nUSUARIO=SYSDBA\r\nSENHA= senha com = e espa\xE7o \r\n"
                       "IMPORTA_ECD=nao\r\n"
                       "\r\n"
                       "[ arquivos ]\r\nIMPORTA_ECF=novo\r\nIMPORTA_EFD_ICMS=\r\nIMPORTA_ECD=e\r\n\r\n"
                       "[OUTRA]\r\nK=v\r\nL=w\r\n"
                       "[NOVA]\r\nM=\xC3\xA7\r\n"));
  EXPECT_EQ(ObtemNomeArqImportaECD(""), "e");
  EXPECT_EQ(ArquivoConfiguracao->LeTexto("NOVA", "M", ""), QString::fromUtf8("ç"));
}

TEST_F(Configuracao, FileIsNamedAfterTheProgram) {
  const struct {
    const char* programa;
    const char* arquivo;
  } casos[] = {
      {"/opt/sped/sped.exe", "/opt/sped/sped.cfg"},
      {"/opt/sped/sped", "/opt/sped/sped.cfg"},
      {"/opt/v1.2/sped", "/opt/v1.2/sped.cfg"},
      {"/opt/sped/Sped.Copia.exe", "/opt/sped/Sped.Copia.cfg"},
  };
  for (const auto& c : casos) {
    usaPrograma(c.programa);
    EXPECT_EQ(ArquivoConfiguracao->caminho(), c.arquivo);
  }

  // A copy of the program under another name in the same folder keeps its own values.
  usaPrograma(dir.file("sped.exe"));
  GravaNomeArqImportaECD("original");
  usaPrograma(dir.file("copia.exe"));
  EXPECT_EQ(ObtemNomeArqImportaECD("nada"), "nada");
  GravaNomeArqImportaECD("copia");
  EXPECT_EQ(readFile(dir.file("copia.cfg")), QByteArray("[ARQUIVOS]\nIMPORTA_ECD=copia\n"));
  usaPrograma(dir.file("sped.exe"));
  EXPECT_EQ(ObtemNomeArqImportaECD(""), "original");
}

TEST_F(Configuracao, UnreachableFileRaisesAnErrorNamingItAndLosesNothing) {
  escreve(dir.file("comum"), "x");
  usaPrograma(dir.file("comum/sped.exe"));  // its folder is a file
  try {
    GravaNomeArqImportaEfdContrib("/a");
    FAIL() << "no error";
  } catch (const fb::Error& e) {
    EXPECT_EQ(e.text(), QString::fromUtf8("arquivo de configuração ") + dir.file("comum/sped.cfg") +
                            QString::fromUtf8(" não pode ser gravado: uma parte do caminho não é uma pasta (") +
                            dir.file("comum") + ").");
  }
  EXPECT_EQ(ObtemNomeArqImportaEfdContrib("padrao"), "padrao");

  // A value that would break the file's lines is refused before the file is touched.
  usaPrograma(dir.file("sped.exe"));
  GravaNomeArqImportaECD("bom");
  EXPECT_THROW(GravaNomeArqImportaECD("linha1\nlinha2"), fb::Error);
  EXPECT_THROW(ArquivoConfiguracao->GravaTexto("ARQUIVOS", "A=B", "x"), fb::Error);
  EXPECT_EQ(readFile(cfg()), QByteArray("[ARQUIVOS]\nIMPORTA_ECD=bom\n"));

  // A read-only folder (only where permissions bind: not for the superuser).
  if (geteuid() != 0) {
    const QString pasta = dir.file("somente_leitura");
    ASSERT_TRUE(QDir().mkdir(pasta));
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner);
    usaPrograma(pasta + "/sped.exe");
    try {
      GravaNomeArqImportaECD("/a");
      ADD_FAILURE() << "no error";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().endsWith(QString::fromUtf8("não pode ser gravado: o usuário deste programa não pode gravar "
                                                      "na pasta ") + pasta + "."))
          << e.what();
    }
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

// The file holds the connection's password: owner only, whether the program creates it, rewrites
// one left readable by everyone, or the build's copy step puts the default one in place.
TEST_F(Configuracao, TheFileIsReadableByItsOwnerOnly) {
  GravaNomeArqImportaECD("a");
  EXPECT_EQ(modo(cfg()), 0600u);

  escreve(cfg(), "[CONEXAO]\nSENHA=segredo\n");
  ASSERT_TRUE(QFile::setPermissions(cfg(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_EQ(modo(cfg()), 0644u);
  GravaNomeArqImportaECD("b");
  EXPECT_EQ(modo(cfg()), 0600u);
  EXPECT_EQ(readFile(cfg()), QByteArray("[CONEXAO]\nSENHA=segredo\n[ARQUIVOS]\nIMPORTA_ECD=b\n"));

  // The build's step: copies the default when missing, never overwrites, leaves either owner-only.
  const QString origem = dir.file("padrao.cfg");
  escreve(origem, "[CONEXAO]\nSENHA=padrao\n");
  QFile::setPermissions(origem, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  auto copia = [&](const QString& destino) {
    QProcess p;
    p.start(CMAKE_COMMAND_PATH,
            {"-DSRC=" + origem, "-DDST=" + destino, "-P", SOURCE_DIR "/scripts/copy-if-missing.cmake"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  };
  const QString nova = dir.file("nova/sped.cfg");
  ASSERT_TRUE(QDir().mkpath(dir.file("nova")));
  copia(nova);
  EXPECT_EQ(readFile(nova), QByteArray("[CONEXAO]\nSENHA=padrao\n"));
  EXPECT_EQ(modo(nova), 0600u);
  ASSERT_TRUE(QFile::setPermissions(cfg(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  copia(cfg());
  EXPECT_EQ(readFile(cfg()), QByteArray("[CONEXAO]\nSENHA=segredo\n[ARQUIVOS]\nIMPORTA_ECD=b\n"));
  EXPECT_EQ(modo(cfg()), 0600u);
}

}  // namespace
