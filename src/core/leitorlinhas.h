#pragma once
// Reads an imported file as a stream of whole lines, of any length: CR, LF and CR LF each end a
// line, and the last line counts even without a line end. Memory stays flat whatever the file's
// size. A read error is never taken for the end of the file.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

class LeitorLinhas {
 public:
  // Opens the file; false (with erro() set) when it cannot be opened.
  bool abre(const QString& caminho);
  // Reads from a device already open (not owned).
  void abre(QIODevice* dispositivo);
  // The next line's bytes (without line end) into linha; false at the end of the file. Throws
  // fb::Error with the system's text when the file cannot be read.
  bool proxima(QByteArray& linha);
  QString erro() const { return erro_; }
  qint64 tamanho() const { return dispositivo_ ? dispositivo_->size() : 0; }

 private:
  void reinicia();
  QFile arquivo_;
  QIODevice* dispositivo_ = nullptr;
  QByteArray bloco_;
  qsizetype pos_ = 0;
  bool fim_ = false;
  bool pulaLf_ = false;  // the last line ended with CR: an LF right after it belongs to it
  QString erro_;
};
