/*
 * Copies a file line by line, ending every line with CRLF, and swaps one field of the first line
 * that starts with a given register code for a long generated part. The part is written as
 * repeated one-megabyte blocks from blocoDe, with a signal check between blocks.
 */
#include "linha_longa.h"

#include <QFile>
#include <QList>

#include "core/sinais.h"
#include "fb/error.h"

namespace {

void escreve(QFile& f, const QByteArray& bytes) {
  // A short write throws, so a full disk stops the copy instead of leaving a cut line.
  if (f.write(bytes) != bytes.size())
    throw fb::Error(QStringLiteral("não foi possível gravar %1: %2").arg(f.fileName(), f.errorString()));
}

// A megabyte of the long part: words and blanks (no '|', no line end, not a number, not blank),
// digits, '|' or blanks.
QByteArray blocoDe(Preenchimento p) {
  switch (p) {
    case Preenchimento::Algarismos: {
      // 104858 repeats of ten digits give 1048580 bytes, and truncate trims them to exactly
      // 1048576.
      QByteArray b = QByteArray("1234567890").repeated((1 << 20) / 10 + 1);
      b.truncate(1 << 20);
      return b;
    }
    case Preenchimento::Barras:
      return QByteArray(1 << 20, '|');
    case Preenchimento::Brancos:
      return QByteArray(1 << 20, ' ');
    case Preenchimento::Texto:
      break;
  }
  const QByteArray palavra = "LINHA LONGA ";
  QByteArray b;
  b.reserve(1 << 20);
  while (b.size() + palavra.size() <= (1 << 20)) b += palavra;
  return b;
}

}  // namespace

LinhaLongaGerada EscreveComLinhaLonga(const QString& origem, const QString& destino, const QByteArray& codigo,
                                      int campo, qint64 bytes, Preenchimento preenchimento) {
  QFile entrada(origem), saida(destino);
  if (!entrada.open(QIODevice::ReadOnly))
    throw fb::Error(QStringLiteral("não foi possível ler %1: %2").arg(origem, entrada.errorString()));
  if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fb::Error(QStringLiteral("não foi possível criar %1: %2").arg(destino, saida.errorString()));
  const bool barras = preenchimento == Preenchimento::Barras;
  // For '|'-delimited lines the code is matched between bars, so "|C100|" does not match
  // "|C1001|".
  const QByteArray inicio = campo > 0 || barras ? "|" + codigo + "|" : codigo;
  const QByteArray bloco = blocoDe(preenchimento);
  LinhaLongaGerada gerada;
  qint64 numero = 0;
  while (!entrada.atEnd()) {
    QByteArray linha = entrada.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
    ++numero;
    // Only the first matching line gets the long part, and later matches are copied unchanged.
    if (gerada.linha > 0 || !linha.startsWith(inicio)) {
      escreve(saida, linha + "\r\n");
      continue;
    }
    // The line up to the long field, the field, and the rest of the line after it.
    QByteArray antes = linha, depois;
    if (barras) {
      antes = "|" + codigo;
    } else if (campo > 0) {
      QList<QByteArray> campos = linha.split('|');
      // "|C100|A|" splits into "", "C100", "A", "", so campo can be at most 2.
      if (campo >= campos.size() - 1)
        throw fb::Error(QStringLiteral("a linha %1 de %2 não tem o campo %3").arg(numero).arg(origem).arg(campo));
      // With campo 2, antes is "|C100|" and depois is "|".
      antes = campos.mid(0, campo).join('|') + '|';
      depois = '|' + campos.mid(campo + 1).join('|');
    }
    escreve(saida, antes);
    // A last partial block is cut to what remains, so exactly bytes bytes are written.
    for (qint64 resta = bytes; resta > 0; resta -= bloco.size()) {
      VerificaSinal();  // a line of gigabytes takes a while: a signal stops it at its next block
      escreve(saida, resta >= bloco.size() ? bloco : bloco.left(resta));
    }
    escreve(saida, depois + "\r\n");
    gerada.linha = numero;
    gerada.tamanho = antes.size() + bytes + depois.size();
  }
  if (gerada.linha == 0)
    throw fb::Error(QStringLiteral("%1 não tem linha do registro %2").arg(origem, QString::fromLatin1(codigo)));
  return gerada;
}
