#pragma once
// Reads an imported file as a stream of whole lines, of any length: LF ends a line, the CRs
// before it are dropped, and the last line counts even without a line end. Memory stays flat
// whatever the file's size.

#include <QByteArray>
#include <QFile>
#include <QString>

class LeitorLinhas {
 public:
  // Opens the file; false (with erro() set) when it cannot be opened.
  bool abre(const QString& caminho);
  // The next line's bytes (without line end) into linha; false at the end of the file.
  bool proxima(QByteArray& linha);
  QString erro() const { return erro_; }
  qint64 tamanho() const { return arquivo_.size(); }

 private:
  QFile arquivo_;
  QByteArray bloco_;
  qsizetype pos_ = 0;
  bool fim_ = false;
  QString erro_;
};
