// A program that the tests start, and kill at chosen moments, while it opens the database of a
// folder as "Abre Banco de Dados" does (creating it, or adding what is missing). It takes the
// folder (holding sped.cfg), prints the messages it would show, and exits with 0 when the
// database opened.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "core/sinais.h"
#include "dialogos_na_saida.h"


int main(int argc, char** argv) {
  InstalaSinais();
  QCoreApplication app(argc, argv);
  if (app.arguments().size() != 2) {
    std::fprintf(stderr, "uso: sped-abre-banco PASTA\n");
    return 2;
  }
  DialogosNaSaida dialogosNaSaida;
  defineDialogos(&dialogosNaSaida);
  // A relative folder is the current folder's.
  DefineCaminhoPrograma(QFileInfo(app.arguments()[1]).absoluteFilePath() + "/sped");
  CriaArquivoConfiguracao();
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  const bool aberto = dm.AbreBancoDeDados();
  dm.FechaBancoDeDados();
  return CodigoDeSaida(aberto ? 0 : 1);
}
