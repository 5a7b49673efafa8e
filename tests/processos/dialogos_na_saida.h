#pragma once
// The dialog seam of the programs the tests start: messages go to the standard error, questions
// are answered yes, and no file is ever chosen. A text that names the signal received is noted as said.
#include "core/dialogos.h"
#include "core/sinais.h"

struct DialogosNaSaida : Dialogos {
  void mostraMensagem(const QString& t) override { DizNaSaidaDeErro(t); }
  bool perguntaSimNao(const QString&, const QString&) override { return true; }
  void mostraErroSql(const QString& m, const QStringList&) override { DizNaSaidaDeErro(m); }
  void mostraExcecao(const QString& t) override { DizNaSaidaDeErro(t); }
  bool abreNoDesktop(const QString&) override { return true; }
  QString arquivoParaAbrir(const QString&, const QString&, const QString&) override { return {}; }
  QString arquivoParaSalvar(const QString&, const QString&, const QString&) override { return {}; }
};
