#include "core/leitorlinhas.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/errosarquivo.h"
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
  if (!arquivo_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    erro_ = MensagemArquivoNaoAberto(caminho, arquivo_.errorString());
    return false;
  }
  dispositivo_ = &arquivo_;
  return true;
}

void LeitorLinhas::abre(QIODevice* dispositivo) {
  reinicia();
  dispositivo_ = dispositivo;
}

qint64 LeitorLinhas::le(char* dados, qint64 max) {
  if (dispositivo_ != &arquivo_) {
    const qint64 n = dispositivo_->read(dados, max);
    if (n < 0) erro_ = dispositivo_->errorString();
    return n;
  }
  // A file is read with the system's own read, one call at a time, so that every call's error is
  // seen: a buffered read that fills its buffer with several calls keeps the bytes of the first
  // ones and drops the error of the next (the one that would meet the end of the file), which
  // would then pass for the end.
  for (;;) {
    const ssize_t n = ::read(arquivo_.handle(), dados, size_t(max));
    if (n >= 0) return qint64(n);
    if (errno == EINTR) continue;
    erro_ = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
  }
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
    const qint64 lidos = le(bloco_.data(), kBloco);
    if (lidos < 0) {
      bloco_.clear();
      pos_ = 0;
      fim_ = true;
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
