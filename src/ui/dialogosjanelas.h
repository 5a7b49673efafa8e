#pragma once
// The program's dialog seam: message boxes, the message window for SQL failures, file dialogs.

#include "core/dialogos.h"

// The title of a window or dialog made from a caption: a caption's mnemonic marks ("&Salvar")
// mean nothing in a title bar and would show there, so each '&' goes and "&&" stays one '&'.
QString TituloDeJanela(const QString& legenda);

class DialogosJanelas : public Dialogos {
 public:
  void mostraMensagem(const QString& texto) override;
  bool perguntaSimNao(const QString& texto, const QString& titulo) override;
  void mostraErro(const QString& texto) override;
  void mostraErroSql(const QString& mensagem, const QStringList& linhas) override;
  void mostraExcecao(const QString& texto) override;
  bool abreNoDesktop(const QString& caminho) override;
  QString arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) override;
  QString arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) override;
};
