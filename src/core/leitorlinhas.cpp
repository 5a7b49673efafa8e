#include "core/leitorlinhas.h"

#include <cstring>

bool LeitorLinhas::abre(const QString& caminho) {
  arquivo_.setFileName(caminho);
  bloco_.clear();
  pos_ = 0;
  fim_ = false;
  if (!arquivo_.open(QIODevice::ReadOnly)) {
    erro_ = arquivo_.errorString();
    return false;
  }
  return true;
}

bool LeitorLinhas::proxima(QByteArray& linha) {
  linha.clear();
  for (;;) {
    if (pos_ < bloco_.size()) {
      const char* ini = bloco_.constData() + pos_;
      const void* lf = std::memchr(ini, '\n', size_t(bloco_.size() - pos_));
      if (lf) {
        qsizetype n = static_cast<const char*>(lf) - ini;
        linha.append(ini, n);
        pos_ += n + 1;
        while (linha.endsWith('\r')) linha.chop(1);
        return true;
      }
      linha.append(ini, bloco_.size() - pos_);
      pos_ = bloco_.size();
    }
    if (fim_) break;
    bloco_ = arquivo_.read(1 << 20);
    pos_ = 0;
    if (bloco_.isEmpty()) fim_ = true;
  }
  if (linha.isEmpty()) return false;
  while (linha.endsWith('\r')) linha.chop(1);
  return true;
}
