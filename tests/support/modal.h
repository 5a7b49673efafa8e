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

// The same for the modal window of the given object name: one opened from inside another modal
// window may be looked for while the other one is still the active one.
inline void NaJanelaModal(const QString& nome, std::function<void(QDialog*)> f, int voltas = 50) {
  QTimer::singleShot(0, [nome, f, voltas] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d && d->objectName() == nome) {
      f(d);
      d->reject();
    } else if (voltas > 0) {
      NaJanelaModal(nome, f, voltas - 1);
    }
  });
}

}  // namespace testing_support
