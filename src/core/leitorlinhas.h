#pragma once
// Reads an imported file as a stream of whole lines, of any length: LF and CR LF end a line, and so
// does a lone CR unless the reader is told that the file's lines do not end that way (then a lone
// CR stays inside its line, for the caller to refuse); the last line counts even without a line
// end. Memory stays flat whatever the file's size. A read error is never taken for the end of the
// file.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

class LeitorLinhas {
 public:
  // Opens the file; false (with erro() set to MensagemArquivoNaoAberto) when it cannot be opened.
  bool abre(const QString& caminho);
  // Reads from a device already open (not owned).
  void abre(QIODevice* dispositivo);
  // The next line's bytes (without line end) into linha; false at the end of the file. Throws
  // fb::Error with the system's text when the file cannot be read.
  bool proxima(QByteArray& linha);
  QString erro() const { return erro_; }
  // The lines read so far that ended in LF or CR LF, and those that ended in a lone CR.
  qint64 finsLf() const { return finsLf_; }
  qint64 finsCr() const { return finsCr_; }
  // Whether a lone CR ends a line (the default) or stays inside it: in a file whose lines end in
  // LF or CR LF, a lone CR is a byte of its line.
  void crSozinhoTerminaLinha(bool termina) { crTermina_ = termina; }
  qint64 tamanho() const { return dispositivo_ ? dispositivo_->size() : 0; }

 private:
  void reinicia();
  // Reads up to max bytes: their count, 0 at the end of the file, -1 (erro_ set) on an error.
  qint64 le(char* dados, qint64 max);
  QFile arquivo_;
  QIODevice* dispositivo_ = nullptr;
  QByteArray bloco_;
  qsizetype pos_ = 0;
  bool fim_ = false;
  bool pulaLf_ = false;  // the last line ended with CR: an LF right after it belongs to it
  bool crTermina_ = true;
  qint64 finsLf_ = 0;
  qint64 finsCr_ = 0;
  QString erro_;
};
