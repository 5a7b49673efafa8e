// A read error while a file is read, in the pass that decides its encoding or in the pass that
// stores its lines, at its first read or at the one that would meet the end of the file, stops the
// import of every kind with the system's message: never a crash, never "ok", nothing stored when it
// comes before the first line, and the import incomplete when it comes after. The error is real:
// a tracer makes the system's read of that file fail in a program that imports it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "dma/arquivo_dma.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

struct Leitura {
  int descritor;
  bool fim;  // the read returned 0: the end of the file
};

// The reads of a file by a program run under the tracer, in order; the descriptor the file was
// opened with first (the pass that stores the lines: the pass that decides the encoding opens the
// file after it) is the second element.
struct Leituras {
  QList<Leitura> leituras;
  int primeiro = -1;
  QString saida;  // what the import said: why it read nothing, when so
};
Leituras leiturasDoArquivo(const QString& strace, const QString& pasta, const QString& tipo,
                                             const QString& arquivo) {
  const QString registro = pasta + "/leituras.log";
  QProcess p;
  p.start(strace, {"-f", "-o", registro, "-e", "trace=openat,read", "-P", arquivo, IMPORTA_PROGRAMA, pasta, tipo,
                   arquivo});
  p.waitForFinished(120000);
  const QString saida = QString::fromUtf8(p.readAllStandardError());
  QList<Leitura> leituras;
  int primeiro = -1;
  const QRegularExpression abertura(R"(openat\(.*\) = (\d+))"), leitura(R"(read\((\d+),.*\)\s+=\s+(-?\d+))");
  for (const QString& l : QString::fromUtf8(testing_support::readFile(registro)).split('\n')) {
    if (const auto m = abertura.match(l); m.hasMatch() && primeiro < 0) primeiro = m.captured(1).toInt();
    if (const auto m = leitura.match(l); m.hasMatch()) leituras << Leitura{m.captured(1).toInt(), m.captured(2) == "0"};
  }
  QFile::remove(registro);
  return {leituras, primeiro, saida};
}

TEST(ErroDeLeitura, StopsTheImportOfEveryKindInEitherPassWithTheSystemsMessage) {
  const QString strace = QStandardPaths::findExecutable("strace");
  ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/setup.sh installs it)";
  BancoDeTeste b;
  b.dm.FechaBancoDeDados();
  const QString dma = b.dir.write("dma.txt", dma_teste::ArquivoDma(dma_teste::RegistrosArquivoA()));
  const QString ecd = b.dir.write("ecd.txt",
                                  "|0000|LECD|01012021|31122021|EMPRESA|00123456000191|SP|123456789|3550308||0|0|1|0||N|"
                                  "0||0|N|\r\n|9999|2|");
  struct Caso {
    const char* tipo;
    QString arquivo;
    const char* cabecalho;  // the import's header table: no row stays
  } casos[] = {
      {"ecd", ecd, "ECD_CADIMPORTA"},
      {"ecf", SAMPLES_DIR "/ecf/tecnofisc-ecf-layout8-2020-RECON.txt", "ECF_1010_CADIMPORTA"},
      {"efd-icms", SAMPLES_DIR "/efd-icms-ipi/eficaz-exemplo-2020-09-v014.txt", "EFD_I0_0128_IMPORTA"},
      {"efd-contrib", SAMPLES_DIR "/efd-contribuicoes/rustsped-efd-data-random-2020-11-v006.txt",
       "EFD_CTRIB_0128_IMPORTA"},
      {"dma", dma, "DMA_111_IMPORTA"},
  };
  int comFimNaPrimeira = 0, comFimNaSegunda = 0;
  QMap<QString, int> incompletas;  // by header table
  for (const Caso& c : casos) {
    // The first read of the file is the first pass's; the first read by the descriptor the file was
    // opened with first is the second pass's. Each pass ends at a read that returns 0.
    const auto [leituras, segunda, saidaDaLeitura] = leiturasDoArquivo(strace, b.dir.path(), c.tipo, c.arquivo);
    int primeiraDaSegunda = 0, fimDaPrimeira = 0, fimDaSegunda = 0;  // 1-based, as the tracer counts
    for (int i = 0; i < leituras.size(); ++i) {
      const bool daSegunda = leituras[i].descritor == segunda;
      if (daSegunda && !primeiraDaSegunda) primeiraDaSegunda = i + 1;
      if (leituras[i].fim && !daSegunda && !fimDaPrimeira) fimDaPrimeira = i + 1;
      if (leituras[i].fim && daSegunda && !fimDaSegunda) fimDaSegunda = i + 1;
    }
    ASSERT_TRUE(primeiraDaSegunda) << c.tipo << ": " << saidaDaLeitura.toStdString();
    struct Falta {
      QString quando;
      const char* diz;  // where the import says it stopped
    };
    QList<Falta> faltas = {{"1", "Importação interrompida na linha 1;"},
                           {QString("%1+").arg(primeiraDaSegunda), "Importação interrompida na linha 1;"}};
    // A pass meets the end of the file unless it stopped at |9999| before: the first pass when
    // that line is the file's last and has no line end, the second when nothing follows it.
    if (fimDaPrimeira) {
      faltas << Falta{QString::number(fimDaPrimeira), "nada deste arquivo foi gravado"};
      ++comFimNaPrimeira;
    }
    if (fimDaSegunda) {
      faltas << Falta{QString::number(fimDaSegunda), "Importação interrompida na linha"};
      ++comFimNaSegunda;
      if (QString(c.tipo) != "dma") ++incompletas[c.cabecalho];
    }
    for (const Falta& falta : faltas) {
      SCOPED_TRACE(std::string(c.tipo) + " read " + falta.quando.toStdString());
      // A copy of a name of its own: the EFD ICMS/IPI and the DMA refuse a name imported before.
      const QString copia = b.dir.file(QString("%1-%2-%3").arg(c.tipo, falta.quando, QFileInfo(c.arquivo).fileName()));
      ASSERT_TRUE(QFile::copy(c.arquivo, copia));
      QProcess p;
      p.start(strace, {"-f", "-o", "/dev/null", "-e", "trace=read", "-e",
                       QString("inject=read:error=EIO:when=%1").arg(falta.quando), "-P", copia, IMPORTA_PROGRAMA,
                       b.dir.path(), c.tipo, copia});
      ASSERT_TRUE(p.waitForFinished(120000));
      const QString saida = QString::fromUtf8(p.readAllStandardError());
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << saida.toStdString();
      EXPECT_EQ(p.exitCode(), 1) << saida.toStdString();
      EXPECT_TRUE(saida.contains("erro de leitura do arquivo: Input/output error")) << saida.toStdString();
      EXPECT_TRUE(saida.contains(falta.diz)) << saida.toStdString();
      EXPECT_FALSE(saida.contains("ok. Arquivo lido.")) << saida.toStdString();
    }
  }
  EXPECT_GT(comFimNaPrimeira, 0);
  EXPECT_GT(comFimNaSegunda, 0);
  ASSERT_TRUE(b.abre());
  // The imports without the tracer's fault went through; those with it before the first line left
  // nothing; the one stopped at the end of its second pass stays, incomplete (a DMA import is one
  // transaction: nothing of it stays).
  for (const Caso& c : casos)
    EXPECT_EQ(b.conta(QString("SELECT COUNT(*) FROM %1").arg(c.cabecalho)), 1 + incompletas.value(c.cabecalho)) << c.tipo;
}

}  // namespace
