/*
 * Reads and writes the program's small text files whole: reading decodes every byte with
 * fb::decodeLine, and writing encodes with fb::appendWin1252, falling back to UTF-8 when it
 * reports failure, except in the Windows-1252-only variant, which refuses instead. Every write
 * goes through gravaBytes only after the whole text is encoded.
 */
#include "ui/textoarquivo.h"

#include <QFile>

#include "core/errosarquivo.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

void gravaBytes(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  // Truncate drops an old file's longer tail, and a short write counts as a failure, just as a
  // failed open does.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw fb::Error(QStringLiteral("arquivo %1 não pode ser gravado: %2").arg(caminho, f.errorString()));
}

QString comFimDeLinha(const QStringList& linhas) {
  QString t;
  // Each line, the last included, gets CR LF; an empty list gives an empty text, which empties the
  // file.
  for (const QString& l : linhas) t += l + QStringLiteral("\r\n");
  return t;
}

}  // namespace

QString LeTextoArquivo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw fb::Error(MensagemArquivoNaoAberto(caminho, f.errorString()));
  return fb::decodeLine(f.readAll());
}

void GravaTextoArquivo(const QString& caminho, const QString& texto) {
  QByteArray bytes;
  // Assignment, not append, so nothing the failed attempt left in bytes stays.
  if (!fb::appendWin1252(bytes, texto)) bytes = texto.toUtf8();
  gravaBytes(caminho, bytes);
}

void GravaLinhasArquivo(const QString& caminho, const QStringList& linhas) { GravaTextoArquivo(caminho, comFimDeLinha(linhas)); }

void GravaLinhasArquivoWindows1252(const QString& caminho, const QStringList& linhas) {
  QByteArray bytes;
  for (int i = 0; i < linhas.size(); ++i)
    if (!fb::appendWin1252(bytes, linhas[i] + QStringLiteral("\r\n"))) {
      QString sem;
      for (char32_t c : linhas[i].toUcs4()) {
        const QString caractere = QString::fromUcs4(&c, 1);
        if (!fb::appendWin1252(bytes, caractere)) {
          sem = caractere;
          break;
        }
      }
      throw fb::Error(QStringLiteral("arquivo %1 não gravado: a linha %2 tem o caractere \"%3\", que não existe em Windows-1252, "
                                     "o conjunto de caracteres do arquivo; troque-o e grave de novo")
                          .arg(caminho)
                          .arg(i + 1)
                          .arg(sem));
    }
  gravaBytes(caminho, bytes);
}
