// Two programs importing into one database: one file gives one import whatever the moment the
// second starts (before the first's first commit, in its middle, after its end), in every module;
// an import of another file waits, saying so; an import a running program writes cannot be
// deleted, and one a stopped program left is told as such and can; an import whose header row is
// deleted under it fails and leaves nothing. The programs are held at chosen moments (sped-importa
// --pausa), so that every moment is met whatever the machine's speed.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <functional>

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/importacoes.h"
#include "ecd/importaecd.h"
#include "ecf/importaecf.h"
#include "efd_contrib/importaefdcontrib.h"
#include "efd_icms/importaefdicms.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// A file of the kind, of about `linhas` lines, made by the benchmark's generator.
QString gera(const BancoDeTeste& b, const QString& tipo, int linhas, const QString& nome) {
  const QString caminho = b.dir.file(nome);
  QProcess g;
  g.start(QStringLiteral(SPED_BENCH_PROGRAMA), {"generate", tipo, "--lines", QString::number(linhas), "--out", caminho});
  if (!g.waitForFinished(120000) || g.exitCode() != 0) ADD_FAILURE() << g.readAllStandardError().toStdString();
  return caminho;
}

// sped-importa at work on the test's database, held at the line counts of pausas.
class Programa {
 public:
  Programa(const BancoDeTeste& b, const QString& tipo, const QString& arquivo, const QString& pausas = {}) {
    QStringList a = {b.dir.path(), tipo, arquivo};
    if (!pausas.isEmpty()) a << QStringLiteral("--pausa") << pausas;
    p_.start(QStringLiteral(IMPORTA_PROGRAMA), a);
    p_.waitForStarted();
  }
  ~Programa() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished();
    }
  }
  qint64 pid() const { return p_.processId(); }
  bool rodando() const { return p_.state() == QProcess::Running; }
  // Waits until it holds at its next pause (true), or ends without it (false).
  bool aguardaPausa() {
    ++pausas_;
    QElapsedTimer t;
    t.start();
    while (saida_.count("pausado") < pausas_) {
      if (p_.state() == QProcess::NotRunning || t.elapsed() > 300000) return false;
      p_.waitForReadyRead(50);
      saida_ += p_.readAllStandardOutput();
    }
    return true;
  }
  void continua() {
    p_.write("\n");
    p_.waitForBytesWritten();
  }
  // Waits for what it writes on its standard error to hold texto (false when it ends first).
  bool aguardaErro(const QString& texto) {
    while (!erro().contains(texto))
      if (p_.state() == QProcess::NotRunning || !p_.waitForReadyRead(100)) {
        if (p_.state() == QProcess::NotRunning) return erro().contains(texto);
      }
    return true;
  }
  int fim() {
    p_.waitForFinished(300000);
    return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
  }
  QString erro() {
    erro_ += p_.readAllStandardError();
    return QString::fromUtf8(erro_);
  }

 private:
  QProcess p_;
  int pausas_ = 0;
  QByteArray saida_, erro_;
};

struct Modulo {
  QString tipo;
  QString cabecalho;
  // A file of a name imported before is refused (EFD ICMS/IPI, DMA); the others import it again.
  bool umaVez;
  // The whole import is one transaction (DMA): nothing of it shows before its end.
  bool umaTransacao;
  std::function<void(TdmdbMovra&, int)> exclui;   // none for the DMA
  std::function<DataSource*(TdmdbMovra&)> lista;  // the imports list with SITUACAO
};

const std::vector<Modulo>& modulos() {
  static const std::vector<Modulo> m = {
      {"ecd", NomeTabECD::cadImporta, false, false, [](TdmdbMovra& dm, int c) { ExcluiImportacaoEcd(dm, c); },
       [](TdmdbMovra& dm) { return TabEcdImportados(dm, QString()); }},
      {"ecf", NomeTabECF::cadImporta, false, false, [](TdmdbMovra& dm, int c) { ExcluiImportacaoEcf(dm, c); },
       [](TdmdbMovra& dm) { return TabECFImportados(dm, QString()); }},
      {"efd-icms", NomeTabEfdIcms::cadImporta, true, false,
       [](TdmdbMovra& dm, int c) { ExcluiImportacaoEfdIcms(dm, c); },
       [](TdmdbMovra& dm) { return EFD_ICMS_CsImportacoes(dm, QString()); }},
      {"efd-contrib", NomeTabEfdContrib::cadImporta, false, false,
       [](TdmdbMovra& dm, int c) { ExcluiImportacaoEfdContrib(dm, c); },
       [](TdmdbMovra& dm) { return CadEfdContribImportadas(dm, QString()); }},
      {"dma", "DMA_111_IMPORTA", true, true, {}, {}},
  };
  return m;
}

// The SITUACAO the imports list shows for the import codigo.
QString situacao(TdmdbMovra& dm, const Modulo& m, qint64 codigo) {
  DataSource* ds = m.lista(dm);
  fb::Query& q = *ds->dataSet();
  q.fetchAll();
  QString r = QStringLiteral("<ausente>");
  for (int i = 0; i < q.rowCount(); ++i)
    if (q.value(i, q.fieldIndex("CODIGO")).toLongLong() == codigo) r = q.text(i, q.fieldIndex("SITUACAO"));
  dm.FechaQueryGenerico(ds);
  return r;
}

// A second program that imports the file while the first (primeiro) holds it: refused at once,
// saying that the first is importing it now; nothing waits.
void segundaRecusada(const BancoDeTeste& b, const Modulo& m, const QString& arquivo, Programa& primeiro) {
  Programa segundo(b, m.tipo, arquivo);
  EXPECT_EQ(segundo.fim(), 1);
  const QString nome = QFileInfo(arquivo).fileName();
  EXPECT_TRUE(segundo.erro().contains(
      QString::fromUtf8("o arquivo %1 não foi importado: outro programa (processo %2) está importando o arquivo %1")
          .arg(nome)
          .arg(primeiro.pid())))
      << segundo.erro().toStdString();
  EXPECT_FALSE(segundo.erro().contains("aguardando")) << segundo.erro().toStdString();
}

TEST(ImportacoesSimultaneas, OneFileIsOneImportWhateverTheMomentTheSecondStartsInEveryModule) {
  BancoDeTeste b;
  for (const Modulo& m : modulos()) {
    SCOPED_TRACE(m.tipo.toStdString());
    const QString arquivo = gera(b, m.tipo, 40000, m.tipo + ".txt");
    const QString cab = QStringLiteral("SELECT COUNT(*) FROM ") + m.cabecalho;
    Programa primeiro(b, m.tipo, arquivo, "1,25000");

    // Before its first commit: nothing of the first import shows yet.
    ASSERT_TRUE(primeiro.aguardaPausa()) << primeiro.erro().toStdString();
    ASSERT_EQ(b.contaAgora(cab), 0);
    segundaRecusada(b, m, arquivo, primeiro);
    if (m.umaVez) {
      // A file of the same name from another folder is the same file for these modules.
      QDir(b.dir.path()).mkdir("copia");
      const QString copia = b.dir.file("copia/" + m.tipo + ".txt");
      QFile::copy(arquivo, copia);
      segundaRecusada(b, m, copia, primeiro);
    }

    // In its middle: its header row and first lines are committed (not the DMA's, one transaction).
    primeiro.continua();
    ASSERT_TRUE(primeiro.aguardaPausa()) << primeiro.erro().toStdString();
    ASSERT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 0"), m.umaTransacao ? 0 : 1);
    segundaRecusada(b, m, arquivo, primeiro);
    if (m.exclui) {
      const qint64 codigo = b.contaAgora("SELECT MAX(CODIGO) FROM " + m.cabecalho);
      EXPECT_EQ(situacao(b.dm, m, codigo), "IMPORTANDO");
      try {
        m.exclui(b.dm, int(codigo));
        ADD_FAILURE() << "a importação em curso foi excluída";
      } catch (const ImportacaoRecusada& e) {
        EXPECT_TRUE(e.text().startsWith(
            QString::fromUtf8("a importação código %1 não pode ser excluída agora: outro programa (processo %2) está "
                              "importando o arquivo %3")
                .arg(codigo)
                .arg(primeiro.pid())
                .arg(QFileInfo(arquivo).fileName())))
            << e.text().toStdString();
      }
      EXPECT_EQ(b.contaAgora(cab), 1);
    }

    // After its end: the modules that know a file by its name refuse it as imported; the others
    // import it again beside it, as when the user does it one after the other.
    primeiro.continua();
    ASSERT_EQ(primeiro.fim(), 0) << primeiro.erro().toStdString();
    Programa depois(b, m.tipo, arquivo);
    EXPECT_EQ(depois.fim(), m.umaVez ? 1 : 0) << depois.erro().toStdString();
    if (m.umaVez) {
      EXPECT_TRUE(depois.erro().contains(QString::fromUtf8("já importado"))) << depois.erro().toStdString();
    }
    EXPECT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 1"), m.umaVez ? 1 : 2);
    EXPECT_EQ(b.contaAgora(cab), m.umaVez ? 1 : 2);
    if (m.exclui) {
      EXPECT_EQ(situacao(b.dm, m, b.contaAgora("SELECT MIN(CODIGO) FROM " + m.cabecalho)), "COMPLETA");
    }
  }
}

// An import of another file waits for the one in progress, saying so once, and starts at its end.
// A program stopped in the middle of an import leaves it incomplete: the next import of its file
// is told that no program writes it and that it must be deleted first, and its deletion goes.
TEST(ImportacoesSimultaneas, AnotherFileWaitsAndAStoppedProgramsImportIsToldApartAndDeletable) {
  BancoDeTeste b;
  const QString x = gera(b, "efd-icms", 20000, "x.txt");
  const QString y = gera(b, "efd-icms", 3000, "y.txt");
  const QString cab = QStringLiteral("SELECT COUNT(*) FROM ") + NomeTabEfdIcms::cadImporta;
  {
    Programa primeiro(b, "efd-icms", x, "1");
    ASSERT_TRUE(primeiro.aguardaPausa()) << primeiro.erro().toStdString();
    Programa segundo(b, "efd-icms", y);
    ASSERT_TRUE(segundo.aguardaErro(
        QString::fromUtf8("aguardando: outro programa (processo %1) está importando o arquivo x.txt (EFD ICMS/IPI, "
                          "importação código 1) neste banco de dados; a importação do arquivo y.txt começa quando "
                          "aquela terminar.")
            .arg(primeiro.pid())))
        << segundo.erro().toStdString();
    EXPECT_TRUE(segundo.rodando());
    primeiro.continua();
    EXPECT_EQ(primeiro.fim(), 0) << primeiro.erro().toStdString();
    EXPECT_EQ(segundo.fim(), 0) << segundo.erro().toStdString();
    EXPECT_EQ(segundo.erro().count("aguardando"), 1);
  }
  EXPECT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 1 AND ARQUIVO_NOME = 'x.txt' AND CODIGO = 1"), 1);
  EXPECT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 1 AND ARQUIVO_NOME = 'y.txt' AND CODIGO = 2"), 1);

  // Stopped mid-import (a signal, as at a session's end): the import stays incomplete.
  // Two rows a line: a commit every 10,000 lines.
  const QString z = gera(b, "efd-icms", 20000, "z.txt");
  {
    Programa parado(b, "efd-icms", z, "15000");
    ASSERT_TRUE(parado.aguardaPausa()) << parado.erro().toStdString();
    ::kill(pid_t(parado.pid()), SIGTERM);
    parado.continua();
    EXPECT_EQ(parado.fim(), 128 + SIGTERM) << parado.erro().toStdString();
  }
  ASSERT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 0 AND ARQUIVO_NOME = 'z.txt' AND CODIGO = 3"), 1);
  {
    Programa outra(b, "efd-icms", z);
    EXPECT_EQ(outra.fim(), 1);
    EXPECT_TRUE(outra.erro().contains(
        QString::fromUtf8("arquivo EFD-ICMS z.txt já importado\nA importação anterior (código 3) está incompleta, e "
                          "nenhum programa a grava agora. Exclua-a antes de importar o arquivo de novo.")))
        << outra.erro().toStdString();
  }
  ExcluiImportacaoEfdIcms(b.dm, 3);
  EXPECT_EQ(b.contaAgora("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = 3"), 0);
  Programa deNovo(b, "efd-icms", z);
  EXPECT_EQ(deNovo.fim(), 0) << deNovo.erro().toStdString();
  EXPECT_EQ(b.contaAgora(cab + " WHERE CONTROLE = 1"), 3);
}

// The header row of an import deleted by hand while the import runs (a tool that does not take
// the import lock): the import fails at its next commit, never "ok", and leaves no row behind.
TEST(ImportacoesSimultaneas, AnImportWhoseHeaderRowIsDeletedUnderItFailsAndLeavesNoRow) {
  BancoDeTeste b;
  const QString arquivo = gera(b, "efd-icms", 20000, "efd.txt");
  Programa p(b, "efd-icms", arquivo, "15000");  // two rows a line: past its first commit
  ASSERT_TRUE(p.aguardaPausa()) << p.erro().toStdString();
  ASSERT_GT(b.contaAgora("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = 1"), 0);
  b.dm.EnviaComandoDb(QStringLiteral("DELETE FROM EFD_I0_0128_IMPORTA WHERE CODIGO = 1"));
  p.continua();
  EXPECT_EQ(p.fim(), 1);
  const QString erro = p.erro();
  EXPECT_TRUE(erro.contains(QString::fromUtf8("o registro de cabeçalho desta importação (código 1, na tabela "
                                              "EFD_I0_0128_IMPORTA) foi excluído por outro programa")))
      << erro.toStdString();
  EXPECT_TRUE(erro.contains(QString::fromUtf8("nada deste arquivo foi gravado"))) << erro.toStdString();
  EXPECT_FALSE(erro.contains("ok.")) << erro.toStdString();
  for (const char* t : {"EFD_ICMS_XTEXTO", "EFD_ICMS_XNAODEFIN", "EFD_ICMS_0000", "EFD_ICMS_C100", "EFD_ICMS_C170"})
    EXPECT_EQ(b.contaAgora(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIMPORTA = 1").arg(t)), 0) << t;
}

}  // namespace
