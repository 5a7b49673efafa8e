// A program that the tests start to import a file of any kind into the database of a folder, as
// the windows do, under conditions a test process cannot make for itself (a read error injected
// by a tracer, a signal, another program at work on the database). It takes the folder (holding
// sped.cfg and the database), the kind (ecd, ecf, efd-icms, efd-contrib, dma) and the file;
// messages go to the standard error, and it exits with 0 when the import is complete, 1 when it
// was refused, stopped or ended incomplete, 128 + the signal when SIGTERM, SIGINT or SIGHUP ended
// it. A complete import says "importação completa" on its standard output before the program ends,
// whatever ends it: a signal after the exit code is decided ends it by the signal's default.
// With --pausa N,M,... it stops when its line counter first reaches each of those counts (1: the
// counter's first call, a tenth of a second into the lines), prints "pausado N" and goes on when a
// line comes on its standard input: a test holds it at a moment of its choice. "fim" among them
// stops it once the import has ended (its last commit made), before it says how, printing
// "pausado fim": the counter may reach the last line's count before that line is stored.
// With --colunas caracteres|bytes after a DMA file, a file of UTF-8 is read so (a line that does not
// fit is refused); without it, a file in which some line's two readings give values apart is refused
// (the window asks how it counts), and the refusal names the option.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <deque>
#include <optional>

#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/importador.h"
#include "core/sinais.h"
#include "dialogos_na_saida.h"
#include "dma/importadma.h"
#include "ecd/importaecd.h"
#include "ecf/importaecf.h"
#include "efd_contrib/importaefdcontrib.h"
#include "efd_icms/importaefdicms.h"
#include "fb/error.h"

namespace {

std::deque<qint64> pausas;
bool pausaNoFim = false;
std::optional<ContagemDma> colunas;

void pausa(const QByteArray& onde) {
  std::printf("pausado %s\n", onde.constData());
  std::fflush(stdout);
  // Goes on when a line comes, or when the input ends (the test gone).
  char linha[16];
  [[maybe_unused]] const char* lida = std::fgets(linha, sizeof linha, stdin);
}

void pausaSeChegou(qint64 linhas) {
  bool pausou = false;
  while (!pausas.empty() && linhas >= pausas.front()) {
    pausas.pop_front();
    pausou = true;
  }
  if (pausou) pausa(QByteArray::number(linhas));
}

template <class Importador>
bool importa(TdmdbMovra& dm, const QString& arquivo) {
  Importador importador(dm);
  importador.aoContar = pausaSeChegou;
  if constexpr (std::is_same_v<Importador, ImportadorDma>) {
    importador.ContagemEscolhida = colunas;
    importador.ComoEscolherContagem = QStringLiteral(
        "diga como ele conta as suas colunas com --colunas caracteres ou --colunas bytes depois do nome do arquivo");
    importador.Importa(arquivo);
    DizNaSaidaDeErro(importador.MensagemFinal);
  } else {
    importador.Importa(arquivo, false);
  }
  return importador.Completa;
}

}  // namespace

int main(int argc, char** argv) {
  InstalaSinais();
  QCoreApplication app(argc, argv);
  // The folder and the file are the current folder's when relative, as for any command-line tool:
  // made whole before the opening of the database changes the current folder.
  QStringList args = app.arguments();
  if (const qsizetype i = args.indexOf("--pausa"); i >= 0 && i + 1 < args.size()) {
    for (const QString& n : args[i + 1].split(','))
      if (n == QLatin1String("fim")) pausaNoFim = true;
      else pausas.push_back(n.toLongLong());
    args.remove(i, 2);
  }
  if (const qsizetype i = args.indexOf("--colunas"); i == 4 && i + 1 < args.size() && args[2] == "dma") {
    if (args[i + 1] == "caracteres") colunas = ContagemDma::Caracteres;
    else if (args[i + 1] == "bytes") colunas = ContagemDma::Bytes;
    else args << "?";  // the usage below
    args.remove(i, 2);
  }
  for (qsizetype i : {1, 3})
    if (i < args.size()) args[i] = QFileInfo(args[i]).absoluteFilePath();
  if (args.size() != 4) {
    std::fprintf(stderr, "uso: sped-importa PASTA ecd|ecf|efd-icms|efd-contrib|dma ARQUIVO [--colunas caracteres|bytes] "
                         "[--pausa N,M,...]\n");
    return 2;
  }
  DialogosNaSaida dialogosNaSaida;
  defineDialogos(&dialogosNaSaida);
  DefineCaminhoPrograma(args[1] + "/sped");
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  if (!dm.AbreBancoDeDados()) return CodigoDeSaida(1);
  bool completa = false;
  try {
    const QString& tipo = args[2];
    if (tipo == "ecd") completa = importa<ImportadorEcd>(dm, args[3]);
    else if (tipo == "ecf") completa = importa<ImportadorEcf>(dm, args[3]);
    else if (tipo == "efd-icms") completa = importa<ImportadorEfdIcms>(dm, args[3]);
    else if (tipo == "efd-contrib") completa = importa<ImportadorEfdContrib>(dm, args[3]);
    else if (tipo == "dma") completa = importa<ImportadorDma>(dm, args[3]);
    else return 2;
  } catch (const std::exception& e) {
    if (!FalhaJaMostrada(e)) DizNaSaidaDeErro(fb::messageOf(e));
    return CodigoDeSaida(1);
  }
  if (pausaNoFim) pausa("fim");
  // A signal that came as the import ended (its last commit under way) stopped nothing: the program
  // says so at once, before it lets the database go, and ends all the same (128 + the signal). Its
  // standard output says that the import is complete, for a test that counts them, before the exit
  // code is decided. One that comes while the database closes is said with the exit code decided
  // (CodigoDeSaida), and one after it ends the program by the signal's default.
  const auto dizQueCompletou = [completa] {
    if (!completa || !SinalRecebido() || SinalDito()) return;
    DizNaSaidaDeErro(ErroSinal(SinalRecebido(), QStringLiteral("O sinal chegou quando a importação terminava: o "
                                                               "arquivo foi todo gravado, e a importação está completa."))
                         .text());
  };
  dizQueCompletou();
  dm.FechaBancoDeDados();
  dizQueCompletou();
  if (completa) {
    std::printf("importação completa\n");
    std::fflush(stdout);
  }
  return CodigoDeSaida(completa ? 0 : 1);
}
