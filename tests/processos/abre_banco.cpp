// A program that the tests start, and kill at chosen moments, while it opens the database of a
// folder as "Abre Banco de Dados" does (creating it, or adding what is missing). It takes the
// folder (holding sped.cfg), prints the messages it would show, and exits with 0 when the
// database opened.
#include <QCoreApplication>
#include <cstdio>

#include "core/arquivoini.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"

namespace {
struct DialogosNaSaida : Dialogos {
  void mostraMensagem(const QString& t) override { std::fprintf(stderr, "%s\n", qPrintable(t)); }
  bool perguntaSimNao(const QString&, const QString&) override { return true; }
  void mostraErroSql(const QString& m, const QStringList&) override { std::fprintf(stderr, "%s\n", qPrintable(m)); }
  void mostraExcecao(const QString& t) override { std::fprintf(stderr, "%s\n", qPrintable(t)); }
  void abreNoDesktop(const QString&) override {}
  QString arquivoParaAbrir(const QString&, const QString&, const QString&) override { return {}; }
  QString arquivoParaSalvar(const QString&, const QString&, const QString&) override { return {}; }
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (app.arguments().size() != 2) {
    std::fprintf(stderr, "uso: sped-abre-banco PASTA\n");
    return 2;
  }
  DialogosNaSaida dialogosNaSaida;
  defineDialogos(&dialogosNaSaida);
  DefineCaminhoPrograma(app.arguments()[1] + "/sped");
  CriaArquivoConfiguracao();
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  const bool aberto = dm.AbreBancoDeDados();
  dm.FechaBancoDeDados();
  return aberto ? 0 : 1;
}
