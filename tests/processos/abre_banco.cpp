// A program that the tests start, and kill at chosen moments, while it opens the database of a
// folder as "Abre Banco de Dados" does (creating it, or adding what is missing). It takes the
// folder (holding sped.cfg), prints the messages it would show, and exits with 0 when the
// database opened. With "--de-novo" after the folder it prints "aberto" once the database opened
// and closed, waits for a line on its standard input (meanwhile the test may change the folder),
// and opens it again in the same process, as "Abre Banco de Dados" pressed again does: it exits
// with 0 when both openings opened.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/sinais.h"
#include "dialogos_na_saida.h"


int main(int argc, char** argv) {
  InstalaSinais();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool deNovo = args.size() == 3 && args[2] == QLatin1String("--de-novo");
  if (args.size() != 2 && !deNovo) {
    std::fprintf(stderr, "uso: sped-abre-banco PASTA [--de-novo]\n");
    return 2;
  }
  DialogosNaSaida dialogosNaSaida;
  defineDialogos(&dialogosNaSaida);
  // A relative folder is the current folder's.
  DefineCaminhoPrograma(QFileInfo(args[1]).absoluteFilePath() + "/sped");
  CriaArquivoConfiguracao();
  TdmdbMovra dm;
  const auto abre = [&dm] {
    dm.PreencheVarMovra();
    const bool aberto = dm.AbreBancoDeDados();
    dm.FechaBancoDeDados();
    return aberto;
  };
  bool aberto = abre();
  if (aberto && deNovo) {
    std::printf("aberto\n");
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
    aberto = abre();
  }
  return CodigoDeSaida(aberto ? 0 : 1);
}
