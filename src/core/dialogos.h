#pragma once
// The one seam through which the program talks to the user outside its windows: message boxes,
// yes/no questions, the SQL error window, the exception box, file dialogs and opening a file on
// the desktop. The program installs the windows' one (ui/dialogosjanelas.h) at start; tests install
// one that records and answers.

#include <QString>
#include <QStringList>

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  // A plain message box with an OK button (ShowMessage).
  virtual void mostraMensagem(const QString& texto) = 0;
  // A yes/no box with the given caption and question icon; true on Yes. The windows' seam gives
  // no answer once a signal ends the program (before the question, or while its box is open): it
  // throws ErroSinal, and the handler stops at the question.
  virtual bool perguntaSimNao(const QString& texto, const QString& titulo) = 0;
  // A question answered by one of its buttons (botoes: the last one cancels, as Esc and the box's
  // closing do), with a table under the text when given (its first row the headings, every row of
  // its length): the index of the button chosen. A seam without boxes shows the text and the table
  // as a message and answers the last button, so that nothing is done that a user did not choose.
  virtual int escolhe(const QString& texto, const QString& titulo, const QStringList& botoes,
                      const QList<QStringList>& tabela = {});
  // A failure the user must act on: a box with the error icon and an OK button (a seam without
  // boxes shows it as a message).
  virtual void mostraErro(const QString& texto) { mostraMensagem(texto); }
  // The message window: a failure and, numbered, the lines of the SQL that failed.
  virtual void mostraErroSql(const QString& mensagem, const QStringList& linhas) = 0;
  // The application's exception box.
  virtual void mostraExcecao(const QString& texto) = 0;
  // Opens a file with the desktop's program for it (never through a shell); false when the
  // desktop did not take it (no such file, or no program to open files of its kind).
  virtual bool abreNoDesktop(const QString& caminho) = 0;
  // File dialogs; an empty result means the user cancelled.
  virtual QString arquivoParaAbrir(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
  virtual QString arquivoParaSalvar(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
};

// The seam in use. Until one is installed: messages on the standard error stream, every question
// answered No, file dialogs cancelled, nothing opened.
Dialogos& dialogos();
// Opens a file on the desktop (a file just exported, when the user asked to see it); when it
// cannot be opened, says so and where the file is, so that the user can open it another way.
void AbreArquivoNoDesktop(const QString& caminho);
// Installs d (not owned); null restores the default. Returns the one installed before.
Dialogos* defineDialogos(Dialogos* d);
