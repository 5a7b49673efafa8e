#pragma once
// The application object: an exception that escapes an event handler is shown in the exception
// box and the program goes on.

#include <QApplication>

class AplicacaoSped : public QApplication {
 public:
  AplicacaoSped(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
