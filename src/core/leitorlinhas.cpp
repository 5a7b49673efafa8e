#include "core/leitorlinhas.h"

#include <cstring>

#include "fb/error.h"

namespace {
constexpr qint64 kBloco = 1 << 20;
}

void LeitorLinhas::reinicia() {
  bloco_.clear();
  pos_ = 0;
  fim_ = false;
  pulaLf_ = false;
  finsLf_ = finsCr_ = 0;
  erro_.clear();
}

bool LeitorLinhas::abre(const QString& caminho) {
  reinicia();
  dispositivo_ = nullptr;
  if (arquivo_.isOpen()) arquivo_.close();
  arquivo_.setFileName(caminho);
  if (!arquivo_.open(QIODevice::ReadOnly)) {
    erro_ = arquivo_.errorString();
    return false;
  }
  dispositivo_ = &arquivo_;
  return true;
}

void LeitorLinhas::abre(QIODevice* dispositivo) {
  reinicia();
  dispositivo_ = dispositivo;
}

bool LeitorLinhas::proxima(QByteArray& linha) {
  linha.clear();
  bool temBytes = false;
  for (;;) {
    if (pos_ < bloco_.size()) {
      if (pulaLf_) {
        pulaLf_ = false;
        if (bloco_.at(pos_) == '\n') {
          // The last line ended in CR LF, not in a lone CR.
          --finsCr_;
          ++finsLf_;
          ++pos_;
          continue;
        }
      }
      const char* ini = bloco_.constData() + pos_;
      const size_t resta = size_t(bloco_.size() - pos_);
      const auto* lf = static_cast<const char*>(std::memchr(ini, '\n', resta));
      const size_t ate = lf ? size_t(lf - ini) : resta;
      if (crTermina_) {
        if (const auto* cr = static_cast<const char*>(std::memchr(ini, '\r', ate))) {
          const qsizetype n = cr - ini;
          linha.append(ini, n);
          pos_ += n + 1;
          pulaLf_ = true;
          ++finsCr_;  // CR LF when the next byte, maybe in the next block, is an LF
          return true;
        }
      }
      linha.append(ini, qsizetype(ate));
      if (lf) {
        pos_ += qsizetype(ate) + 1;
        // A CR right before the LF (maybe at the end of the last block) is part of the line end.
        if (!crTermina_ && linha.endsWith('\r')) linha.chop(1);
        ++finsLf_;
        return true;
      }
      pos_ = bloco_.size();
      temBytes = true;
    }
    if (fim_ || !dispositivo_) break;
    bloco_.resize(kBloco);
    const qint64 lidos = dispositivo_->read(bloco_.data(), kBloco);
    if (lidos < 0) {
      bloco_.clear();
      pos_ = 0;
      fim_ = true;
      erro_ = dispositivo_->errorString();
      throw fb::Error(QStringLiteral("erro de leitura do arquivo: %1").arg(erro_));
    }
    bloco_.resize(lidos);
    pos_ = 0;
    if (lidos == 0) fim_ = true;
  }
  // The last line, without a line end; a CR at the very end of the file ends it.
  if (!crTermina_ && linha.endsWith('\r')) {
    linha.chop(1);
    ++finsCr_;
    return true;
  }
  return temBytes && !linha.isEmpty();
}
