#pragma once
// Closing the modal windows that a click opens, from inside their event loop.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace testing_support {

// Runs f on the next modal window that opens (then closes it); returns nothing, records through f.
inline void NaProximaJanelaModal(std::function<void(QDialog*)> f) {
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d) {
      f(d);
      d->reject();
    }
  });
}

}  // namespace testing_support
