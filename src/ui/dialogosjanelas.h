#pragma once
// The program's dialog seam: message boxes, the message window for SQL failures, file dialogs.

#include "core/dialogos.h"

// The title of a window or dialog made from a caption: a caption's mnemonic marks ("&Salvar")
// mean nothing in a title bar and would show there, so each '&' goes and "&&" stays one '&'.
QString TituloDeJanela(const QString& legenda);

// Once a signal came no box is shown: every text goes to the standard error, and the signal is
// named there once (core/sinais.h); a question then has no answer (ErroSinal). Work whose stop by the signal ends in a message that names it
// (an import, or any long work of a window; the opening of the database) runs while an object of
// this class lives: while one does, DizSinal leaves the saying to that message.
class TrabalhoQueDizOSinal {
 public:
  TrabalhoQueDizOSinal() { ++emCurso_; }
  ~TrabalhoQueDizOSinal() { --emCurso_; }
  TrabalhoQueDizOSinal(const TrabalhoQueDizOSinal&) = delete;
  TrabalhoQueDizOSinal& operator=(const TrabalhoQueDizOSinal&) = delete;
  static bool EmCurso() { return emCurso_ > 0; }

 private:
  static inline int emCurso_ = 0;
};
// When the signal comes: its sentence ("o programa recebeu o sinal … e está terminando."), at
// once, unless work that names it in its own message runs or something printed named it already.
void DizSinal();
// At the program's end: the sentence, if nothing printed named the signal (the work that was to
// name it ended without a word of it).
void DizSinalAoFim();

class DialogosJanelas : public Dialogos {
 public:
  void mostraMensagem(const QString& texto) override;
  bool perguntaSimNao(const QString& texto, const QString& titulo) override;
  int escolhe(const QString& texto, const QString& titulo, const QStringList& botoes,
              const QList<QStringList>& tabela) override;
  void mostraErro(const QString& texto) override;
  void mostraErroSql(const QString& mensagem, const QStringList& linhas) override;
  void mostraExcecao(const QString& texto) override;
  bool abreNoDesktop(const QString& caminho) override;
  QString arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) override;
  QString arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) override;
};
