#include "core/errosarquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// The system's answer, by its number, to an opening of the path (0 when it opens now).
int erroAoAbrir(const QString& caminho, int modo) {
  const int fd = ::open(QFile::encodeName(caminho).constData(), modo | O_CLOEXEC);
  const int erro = fd < 0 ? errno : 0;
  if (fd >= 0) ::close(fd);
  return erro;
}

// A sentence followed by the system's text between parentheses, when there is one.
QString comTextoDoSistema(const QString& frase, int erro, const QString& sistema) {
  const QString texto = erro ? QString::fromLocal8Bit(std::strerror(erro)) : sistema;
  return frase + (texto.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(texto));
}

// The nearest folder of the path that exists, for a message that names where a path stops.
QString primeiraPastaQueFalta(const QString& pasta) {
  QString falta = QFileInfo(pasta).absoluteFilePath();
  for (QString acima = QFileInfo(falta).path(); acima != falta && !QFileInfo::exists(acima);
       acima = QFileInfo(acima).path())
    falta = acima;
  return falta;
}

}  // namespace

QString MotivoArquivoNaoLido(const QString& caminho, const QString& sistema) {
  const QFileInfo info(caminho);
  if (info.isDir()) return QStringLiteral("é uma pasta, e não um arquivo.");
  // The text that came with the failure is in the environment's language: the cause is asked of
  // the system once more, by its number.
  const int erro = erroAoAbrir(caminho, O_RDONLY);
  switch (erro) {
    case ENOENT:
      if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("ele não existe, nem a pasta %1.").arg(info.absolutePath());
      return QStringLiteral("ele não existe (confira o nome e a pasta).");
    case EACCES:
    case EPERM:
      return QStringLiteral("o usuário deste programa não tem permissão para lê-lo.");
    case ENOTDIR:
      return QStringLiteral("uma parte do caminho não é uma pasta.");
    default:
      return comTextoDoSistema(QStringLiteral("o sistema não deixou abri-lo"), erro, sistema);
  }
}

QString MensagemArquivoNaoAberto(const QString& caminho, const QString& sistema) {
  return QStringLiteral("arquivo %1 não pode ser aberto: ").arg(caminho) + MotivoArquivoNaoLido(caminho, sistema);
}

QString MotivoArquivoNaoGravado(const QString& caminho, const QString& sistema, bool criaPasta) {
  const QFileInfo info(caminho);
  if (info.isDir()) return QStringLiteral("é uma pasta, e não um arquivo.");
  const QString pasta = info.absolutePath();
  // The folder first: the file's own opening would create the file.
  if (!QFileInfo(pasta).isDir()) {
    const QString falta = primeiraPastaQueFalta(pasta);
    if (QFileInfo(falta).exists()) return QStringLiteral("uma parte do caminho não é uma pasta (%1).").arg(falta);
    if (!criaPasta) return QStringLiteral("a pasta %1 não existe.").arg(pasta);
    // The system's answer to the creation of the first folder missing (undone when it is made now).
    const QByteArray primeira = QFile::encodeName(falta);
    const int erro = ::mkdir(primeira.constData(), 0700) != 0 ? errno : (::rmdir(primeira.constData()), 0);
    const QString onde = QFileInfo(falta).path();
    const QString frase = QStringLiteral("a pasta %1 não existe e não pode ser criada").arg(pasta);
    if (erro == EROFS) return frase + QStringLiteral(": o disco de %1 só permite leitura.").arg(onde);
    if (erro == EACCES || erro == EPERM)
      return frase + QStringLiteral(": o usuário deste programa não pode criar pastas em %1.").arg(onde);
    if (erro == ENOSPC) return frase + QStringLiteral(": o disco de %1 está cheio.").arg(onde);
    return comTextoDoSistema(frase, erro, sistema);
  }
  // An existing file is opened for writing again; a new one's folder is asked whether it takes it.
  const int erro = info.exists() ? erroAoAbrir(caminho, O_WRONLY | O_APPEND)
                   : ::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) != 0 ? errno
                                                                                       : 0;
  switch (erro) {
    case EACCES:
    case EPERM:
      return info.exists() ? QStringLiteral("o usuário deste programa não tem permissão para gravá-lo.")
                           : QStringLiteral("o usuário deste programa não pode gravar na pasta %1.").arg(pasta);
    case EROFS:
      return QStringLiteral("o disco onde ele está só permite leitura.");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("o disco dele está cheio.");
    default:
      return comTextoDoSistema(QStringLiteral("o sistema não deixou gravá-lo"), erro, sistema);
  }
}
