#include "ui/textoarquivo.h"

#include <QFile>

#include "fb/error.h"
#include "fb/text1252.h"

QString LeTextoArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser aberto: %2").arg(caminho, f.errorString()));
  return fb::decodeLine(f.readAll());
}

void GravaTextoArquivo(const QString& caminho, const QString& texto) {
  QByteArray bytes;
  if (!fb::appendWin1252(bytes, texto)) bytes = texto.toUtf8();
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser gravado: %2").arg(caminho, f.errorString()));
}
