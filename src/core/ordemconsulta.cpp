/*
 * Builds an ORDER BY clause from a caller's sort text, writing only names found in the query's
 * column list.
 */
#include "core/ordemconsulta.h"

#include "core/dmdbmovra.h"
#include "fb/error.h"

QString LinhaOrdemVerificada(const QString& ordem, const QStringList& colunas, bool porPosicao) {
  ValidaOrdem(ordem);
  QStringList itens;
  for (const QString& parte : ordem.split(QLatin1Char(','))) {
    const QStringList palavras = parte.simplified().split(QLatin1Char(' '));
    const QString& nome = palavras.first();
    // Exact match of the upper-cased name: colunas must be upper case, and a repeated name takes
    // its first position.
    const qsizetype posicao = colunas.indexOf(nome.toUpper());
    if (posicao < 0)
      throw fb::Error(QStringLiteral("não é possível ordenar por \"%1\": a consulta não tem essa coluna").arg(nome));
    QString item = porPosicao ? QString::number(posicao + 1) : colunas[posicao];
    if (palavras.size() > 1) item += QLatin1Char(' ') + palavras[1].toUpper();
    itens << item;
  }
  return QStringLiteral("ORDER BY ") + itens.join(QStringLiteral(", "));
}
