#pragma once
// The writer of the generated files: lines gathered in blocks of about a megabyte, each ended by
// CR LF, counted in all and by register (the four characters after the first '|') for the
// closing lines of each block and the 9900 counts.

#include <QByteArray>
#include <QFile>
#include <QMap>

class EscritorLinhas {
 public:
  explicit EscritorLinhas(QFile& f) : f_(f) {}
  void operator()(const QByteArray& linha) {
    buf_ += linha;
    buf_ += "\r\n";
    ++total;
    ++porRegistro[linha.mid(1, 4)];
    if (buf_.size() > (1 << 20)) descarrega();
  }
  void descarrega() {
    f_.write(buf_);
    buf_.clear();
  }
  qint64 total = 0;
  QMap<QByteArray, qint64> porRegistro;

 private:
  QFile& f_;
  QByteArray buf_;
};
