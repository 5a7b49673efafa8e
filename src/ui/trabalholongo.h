#pragma once
// Long work run from a window (an import, a deletion, a consultation): while an object of this
// class lives the program shows the wait cursor (not over a message box that the work opens) and
// the window cannot be closed; the work calls Anda (or MostraContagem, for a line counter) every
// so often so that the windows keep painting. No click or key is handled while the work runs, and
// those made meanwhile are dropped when it ends, so that none acts on what the work put on screen
// (a message box that the work opens takes its input as usual).
//
// Work that waits for another program (MostraEspera: an import, the opening of the database) has
// not begun: while it only waits, the user may leave it. A "Cancelar" button stands beside the
// sentence, and it, Esc and the window's closing (its close button, Alt+F4) end the wait
// (Desistiu); the sentence may be scrolled; every other input is still dropped. The window closes
// at once when the user closes it. Once the work runs, input is dropped again.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizePolicy>

#include "ui/dialogosjanelas.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class RolagemDaEspera;

class TrabalhoLongo : public QObject {
 public:
  explicit TrabalhoLongo(QWidget* janela);
  ~TrabalhoLongo() override;
  TrabalhoLongo(const TrabalhoLongo&) = delete;
  TrabalhoLongo& operator=(const TrabalhoLongo&) = delete;

  // Lets the windows repaint and lay themselves out, without handling user input.
  void Anda();
  // Shows the running count in a counter label, whole whatever its number of digits, then Anda.
  void MostraContagem(QLabel* rotulo, qint64 contagem);
  // Shows in the counter label why the work waits (another program imports into the database)
  // and for how long, the whole sentence whatever the label showed before, with the "Cancelar"
  // button beside it; then lets the windows repaint and takes the user's way out of the wait
  // (Desistiu). The sentence takes the width of its row (a name too long for a line, without
  // spaces, breaks anywhere, so the window never widens for it) and as many lines as it needs, as
  // far as the window has room beyond the minimum of its other content; past that it scrolls, so
  // it is read whole at any size the window allows, and the window never grows taller than the
  // screen for it. The next count (or the end of the work) puts the label back as a counter,
  // empty, in its place, takes the button away and gives the window back the size it had before,
  // where the wait made it grow.
  void MostraEspera(QLabel* rotulo, const QString& motivo, qint64 segundos);
  // Whether the user left the wait: "Cancelar", Esc, or the window closed.
  bool Desistiu() const { return desistiu_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Drops the input waiting in the queue: clicks, keys and shortcuts made while the work ran.
  void descartaEntrada();
  // Ends what MostraEspera set up: the label a counter again (empty) in its row, no button, the
  // window's size given back.
  void terminaEspera();
  // The sentence's height as the window's room allows now (RolagemDaEspera).
  void ajustaAltura();

  QPointer<QWidget> janela_;
  int dialogosAbertos_ = 0;  // message boxes opened by the work: the normal cursor over them
  // The wait shown (MostraEspera): its label as it was, the row it lies in, the area that holds
  // it meanwhile, the button, and the window's size before it (invalid: maximized).
  QPointer<QLabel> rotuloEspera_;
  QPointer<QBoxLayout> linhaEspera_;
  QPointer<RolagemDaEspera> rolagem_;
  QPointer<QPushButton> cancelar_;
  int larguraAntes_ = 0;
  int estiramentoAntes_ = 0;
  bool quebraAntes_ = false;
  bool fundoAntes_ = false;
  bool visivelAntes_ = true;
  QSizePolicy politicaAntes_;
  QSize tamanhoAntes_;
  QSize minimoNaEspera_;
  int alturaMinimaAntes_ = -1;
  int linhaMinimaAntes_ = 0;
  bool desistiu_ = false;
  // A signal that stops the work is named by the work's own message.
  TrabalhoQueDizOSinal dizOSinal_;
};

// An import run as long work of a page: its counter label shows the lines read, or, while the
// import waits for another program, why it waits, and the user may leave that wait.
template <class Importador>
void AcompanhaImportacao(TrabalhoLongo& trabalho, QLabel* contagem, Importador& importador) {
  importador.aoContar = [&trabalho, contagem](qint64 n) { trabalho.MostraContagem(contagem, n); };
  importador.aoAguardar = [&trabalho, contagem](const QString& motivo, qint64 segundos) {
    trabalho.MostraEspera(contagem, motivo, segundos);
  };
  importador.aoDesistir = [&trabalho] { return trabalho.Desistiu(); };
}
