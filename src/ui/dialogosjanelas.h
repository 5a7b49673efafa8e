#pragma once
// The program's dialog seam: message boxes, the message window for SQL failures, file dialogs.

#include "core/dialogos.h"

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
