#pragma once
// The writer of the generated files: lines gathered in blocks of about a megabyte, each ended by
// CR LF, counted in all and by register (the four characters after the first '|') for the
// closing lines of each block and the 9900 counts.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <cstdlib>

// Money as the files write it: a decimal comma and two decimals.
inline QByteArray dinheiro(qint64 centavos) {
  QByteArray s = centavos < 0 ? "-" : "";
  centavos = std::llabs(centavos);
  return s + QByteArray::number(centavos / 100) + "," + QByteArray::number(100 + centavos % 100).right(2);
}

// A number with leading zeros up to largura digits.
inline QByteArray zeros(qint64 n, int largura) { return QByteArray::number(n).rightJustified(largura, '0'); }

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
  // Closes a SPED file after its 9001 line: one 9900 line per register (its own lines and those
  // of 9990 and 9999 included), 9990 and 9999 with their counts; then writes what is left.
  void encerraComContagens() {
    QMap<QByteArray, qint64> contagem = porRegistro;
    const qint64 linhas9900 = contagem.size() + 3;
    contagem["9900"] = linhas9900;
    contagem["9990"] = 1;
    contagem["9999"] = 1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
      (*this)("|9900|" + it.key() + "|" + QByteArray::number(it.value()) + "|");
    (*this)("|9990|" + QByteArray::number(linhas9900 + 3) + "|");
    (*this)("|9999|" + QByteArray::number(total + 1) + "|");
    descarrega();
  }
  qint64 total = 0;
  QMap<QByteArray, qint64> porRegistro;

 private:
  QFile& f_;
  QByteArray buf_;
};
