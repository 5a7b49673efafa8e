/*
 * Runs every event delivery inside a try: an exception escaping a handler goes to the exception
 * box through dialogos(), with an empty text when it is not a std::exception, and the event is
 * then reported as not handled.
 */
#include "app/aplicacao.h"

#include "core/dialogos.h"
#include "fb/error.h"

AplicacaoSped::AplicacaoSped(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoSped::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    dialogos().mostraExcecao(fb::messageOf(e));
  } catch (...) {
    dialogos().mostraExcecao(QString());
  }
  return false;
}
