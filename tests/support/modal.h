#pragma once
// Closing the modal windows that a click opens, from inside their event loop.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace testing_support {

// Runs f on the next modal window that opens (then closes it); returns nothing, records through f.
// The click may turn the event loop before its window opens (long work lets the windows paint):
// the look is made again on the following turns, a few dozen at most.
inline void NaProximaJanelaModal(std::function<void(QDialog*)> f, int voltas = 50) {
  QTimer::singleShot(0, [f, voltas] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d) {
      f(d);
      d->reject();
    } else if (voltas > 0) {
      NaProximaJanelaModal(f, voltas - 1);
    }
  });
}

}  // namespace testing_support
