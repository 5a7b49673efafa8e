// A program that the tests start, and kill at chosen moments, while it imports an EFD ICMS/IPI
// file into the database of a folder as the window does. It takes the folder (holding sped.cfg
// and the database) and the file, prints "importando" when the import begins and the line counter
// as it runs, and exits with 0 when the import is complete, with 128 + the signal's number when
// SIGTERM, SIGINT or SIGHUP stopped it (its message on the standard error), with 1 on any other stop.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/importador.h"
#include "core/sinais.h"
#include "dialogos_na_saida.h"
#include "efd_icms/importaefdicms.h"
#include "fb/error.h"


int main(int argc, char** argv) {
  InstalaSinais();
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "uso: sped-importa-efd PASTA ARQUIVO\n");
    return 2;
  }
  DialogosNaSaida dialogosNaSaida;
  defineDialogos(&dialogosNaSaida);
  // The folder and the file are the current folder's when relative, as for any command-line tool:
  // made whole before the opening of the database changes the current folder.
  for (qsizetype i : {1, 2}) args[i] = QFileInfo(args[i]).absoluteFilePath();
  DefineCaminhoPrograma(args[1] + "/sped");
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  if (!dm.AbreBancoDeDados()) return CodigoDeSaida(1);
  ImportadorEfdIcms importador(dm);
  importador.aoContar = [](qint64 n) {
    std::printf("%lld\n", static_cast<long long>(n));
    std::fflush(stdout);
  };
  std::printf("importando\n");
  std::fflush(stdout);
  try {
    importador.Importa(args[2], false);
  } catch (const std::exception& e) {
    if (!FalhaJaMostrada(e)) DizNaSaidaDeErro(fb::messageOf(e));
    return CodigoDeSaida(1);
  }
  dm.FechaBancoDeDados();
  return CodigoDeSaida(importador.Completa ? 0 : 1);
}
