#pragma once
// A private Firebird 3 server for one test: Debian's server binary with a configuration, security
// database and lock folder of its own in a temporary folder, listening on 127.0.0.2 only, on a
// free port. It is killed when the object goes, and dies with the test process if that dies first.

#include <QProcess>
#include <QString>

#include "support/test_support.h"

namespace testing_support {

class ServidorFirebird {
 public:
  // Throws std::runtime_error, saying what is missing, when the server cannot start.
  // intlPorLink builds the server's root with its character-set module reached through a symbolic
  // link, which the engine refuses: the server then knows none of those character sets.
  explicit ServidorFirebird(const QString& senha, bool intlPorLink = false);
  ~ServidorFirebird();
  ServidorFirebird(const ServidorFirebird&) = delete;
  ServidorFirebird& operator=(const ServidorFirebird&) = delete;

  int porta() const { return porta_; }
  QString nome() const { return QStringLiteral("127.0.0.2/%1").arg(porta_); }  // the program's SERVIDOR

 private:
  TempDir raiz_;
  QProcess processo_;
  int porta_ = 0;
};

}  // namespace testing_support
