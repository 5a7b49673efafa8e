#pragma once
// Long work run from a window (an import, a deletion, a consultation): while an object of this
// class lives the program shows the wait cursor (not over a message box that the work opens) and
// the window cannot be closed; the work calls Anda (or MostraContagem, for a line counter) every
// so often so that the windows keep painting. No click or key is handled while the work runs, and
// those made meanwhile are dropped when it ends, so that none acts on what the work put on screen
// (a message box that the work opens takes its input as usual).

#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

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
  // and for how long, then Anda.
  void MostraEspera(QLabel* rotulo, const QString& motivo, qint64 segundos);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Drops the input waiting in the queue: clicks, keys and shortcuts made while the work ran.
  void descartaEntrada();

  QPointer<QWidget> janela_;
  int dialogosAbertos_ = 0;  // message boxes opened by the work: the normal cursor over them
};

// An import run as long work of a page: its counter label shows the lines read, or, while the
// import waits for another program, why it waits.
template <class Importador>
void AcompanhaImportacao(TrabalhoLongo& trabalho, QLabel* contagem, Importador& importador) {
  importador.aoContar = [&trabalho, contagem](qint64 n) { trabalho.MostraContagem(contagem, n); };
  importador.aoAguardar = [&trabalho, contagem](const QString& motivo, qint64 segundos) {
    trabalho.MostraEspera(contagem, motivo, segundos);
  };
}
