// sped-bench's EFD Contribuições commands: a realistic synthetic file, and its import measured
// against the engine's prepared-insert ceiling in the same run.
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstring>

#include "efd_contrib/importaefdcontrib.h"
#include "fb/database.h"
#include "ferramentas_bench.h"
#include "gerador_efd_contrib.h"

namespace {

using namespace bench;

int generateEfdContrib(const QStringList& args) {
  const qint64 alvo = argumento(args, "--lines", "100000").toLongLong();
  const QString saida = argumento(args, "--out");
  if (saida.isEmpty()) return erro("informe --out ARQUIVO");
  try {
    const ArquivoEfdContribGerado g = GeraArquivoEfdContrib(saida, alvo);
    std::printf("generate efd-contrib lines=%lld documents=%lld bytes=%lld\n", static_cast<long long>(g.linhas),
                static_cast<long long>(g.documentos), static_cast<long long>(QFileInfo(saida).size()));
    return 0;
  } catch (const std::exception& e) {
    return erro(e);
  }
}

// The engine's ceiling in the same run for the two kinds of rows an import writes for each line:
// its raw row (EFD_CTRIB_0132_TEXTO, a text of the file's mean line length) and a register row
// (EFD_CTRIB_C170: keys, codes and amounts), both tables made as the program makes them, with
// their indexes, in the run's scratch database. n rows, half of each, through one prepared INSERT
// per table with values already typed, in one transaction, one commit.
double tetoInsercoes(qint64 n, int tamanhoLinha) {
  BancoRascunho rascunho;
  for (const char* tabela : {"EFD_CTRIB_0132_TEXTO", "EFD_CTRIB_C170"})
    rascunho.criaTabelaDoPrograma(QString::fromLatin1(tabela));
  TdmdbMovra& dm = rascunho.dm;
  fb::Transaction tr(dm.db);
  tr.start();
  fb::Statement bruta(dm.db, tr), registro(dm.db, tr);
  bruta.prepare("INSERT INTO EFD_CTRIB_0132_TEXTO (CODIGO, COD_IMP_EFD, NUM_LINHA_TXT, LINHA_TEXTO) VALUES (?, ?, ?, ?)");
  registro.prepare(
      "INSERT INTO EFD_CTRIB_C170 (CODIGO, COD_IMP_EFD, CHAVE_C100, REG, NUM_LINHA_TXT, NUM_ITEM, COD_ITEM, "
      "DESCR_COMPL, QTD, UNID, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, COD_NAT, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, "
      "CST_PIS, VL_BC_PIS, ALIQ_PIS, VL_PIS, CST_COFINS, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS, COD_CTA) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  QByteArray texto(std::max(tamanhoLinha, 8), 'x');
  QElapsedTimer t;
  t.start();
  for (qint64 i = 0; i < n / 2; ++i) {
    VerificaSinal();  // a signal stops the measure at its next row
    const double valor = double(1000 + (i * 37) % 500000) / 100.0;
    std::memcpy(texto.data(), "|C170|", 6);
    texto[6] = char('0' + i % 10);
    bruta.bind(0, kChaveTeto + int(i));
    bruta.bind(1, kChaveTeto);
    bruta.bind(2, int(i + 1));
    bruta.bind(3, texto);
    bruta.execute();
    const QVariantList valores = {kChaveTeto + int(i), kChaveTeto, int(i / 3), QByteArray("C170"), int(i + 1), int(i % 4 + 1),
                                  QByteArray("I000001"), QByteArray("MERCADORIA D AGUA DOCE"), 2.0, QByteArray("UN"),
                                  valor, 0.0, QByteArray("0"), 0, (i % 3) ? 1102 : 5102, QByteArray("NAT01"), valor,
                                  18.0, valor * 0.18, 1, valor, 1.65, valor * 0.0165, 1, valor, 7.6, valor * 0.076,
                                  QByteArray("3.1.01.001")};
    registro.bindAll(valores);
    registro.execute();
  }
  tr.commit();
  const double taxa = (n / 2 * 2) / (t.nsecsElapsed() / 1e9);
  return taxa;
}

int importEfdContrib(const QStringList& args) {
  return comProgramaNaPasta(args, [](TdmdbMovra& dm, const QString& caminho) {
    ImportadorEfdContrib imp(dm);
    QElapsedTimer t;
    t.start();
    imp.Importa(caminho, false);
    const double s = t.nsecsElapsed() / 1e9;
    const long memoria = picoMemoria();
    const qint64 linhas = imp.RegistrosGravados;
    const double taxa = linhas / s;
    const int tamanhoLinha = imp.NumLinhaTxt > 0 ? int(QFileInfo(caminho).size() / imp.NumLinhaTxt) - 2 : 100;
    const double teto = tetoInsercoes(std::min<qint64>(linhas, 1000000), tamanhoLinha);
    std::printf(
        "import efd-contrib lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f rows_per_s=%.0f "
        "ceiling_rows_per_s=%.0f peak_rss_kb=%ld ratio=%.2f\n",
        static_cast<long long>(imp.NumLinhaTxt), static_cast<long long>(linhas), s, imp.NumLinhaTxt / s, taxa, teto,
        memoria, taxa / teto);
    // How the import ended, as the window says it: an incomplete one fails the command.
    std::printf("%s\n", qPrintable(imp.MensagemFinal));
    return imp.Completa ? 0 : 1;
  });
}

}  // namespace

// "generate efd-contrib ..." and "import efd-contrib ...".
int BenchEfdContrib(const QStringList& args) {
  if (args.value(0) == "generate") return generateEfdContrib(args.mid(2));
  if (args.value(0) == "import") return importEfdContrib(args.mid(2));
  return 2;
}
