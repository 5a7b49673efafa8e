#pragma once
// What the tests that check an import line by line share: the register lines of a file read
// apart from the import, numbers compared by value, and the rows of a table for one import with
// each column as text.

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>

#include "core/definicoestabelas.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "fb/database.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"

namespace conferencia {

// A number as a decimal text without what does not change its value: "0060" and "60.00" are "60".
inline QString canonico(QString t) {
  t = t.trimmed();
  const bool negativo = t.startsWith(QLatin1Char('-'));
  if (negativo) t.remove(0, 1);
  QString inteira = t.section(QLatin1Char('.'), 0, 0), fracao = t.section(QLatin1Char('.'), 1);
  while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0'))) inteira.remove(0, 1);
  while (fracao.endsWith(QLatin1Char('0'))) fracao.chop(1);
  if (inteira.isEmpty()) inteira = QStringLiteral("0");
  const QString r = fracao.isEmpty() ? inteira : inteira + QLatin1Char('.') + fracao;
  return negativo && r != QLatin1String("0") ? QLatin1Char('-') + r : r;
}
// A number as the files write it: thousands dots, a decimal comma.
inline QString numeroDoArquivo(QString t) {
  return canonico(t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
}

inline bool numerica(const QString& tipo) {
  return tipo == QLatin1String("INTEGER") || tipo == QLatin1String("BIGINT") || tipo.startsWith(QLatin1String("DECIMAL"));
}

// What a column should hold for a field of the file.
inline QString esperado(const QString& campo, const QString& tipo) {
  if (campo.trimmed().isEmpty()) return QStringLiteral("<NULL>");
  return numerica(tipo) ? numeroDoArquivo(campo) : campo;
}

struct LinhaArquivo {
  qint64 numero;
  QString texto;
  QStringList campos;
  QString codigo() const { return campos[1]; }
};

// The register lines of a file, read apart from the import: every line holding a '|' up to |9999|.
inline QList<LinhaArquivo> linhasDoArquivo(const QByteArray& bytes) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  LeitorLinhas leitor;
  leitor.abre(&buf);
  QList<LinhaArquivo> r;
  QByteArray b;
  qint64 n = 0;
  bool fim = false;
  while (leitor.proxima(b)) {
    ++n;
    if (fim) continue;
    LinhaArquivo l{n, fb::decodeLine(b), {}};
    Split(l.campos, l.texto, QLatin1Char('|'));
    if (l.campos.size() < 2) continue;
    fim = l.codigo() == QLatin1String("9999");
    r << l;
  }
  return r;
}

inline QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
  return f.readAll();
}

inline QHash<QString, QString> tiposDe(const QString& tabela) {
  QHash<QString, QString> tipos;
  for (const ColunaDefinida& c : ColunasDefinidas(*DefinicaoDaTabela(tabela))) tipos.insert(c.nome, c.tipo);
  return tipos;
}

// The rows of a table whose colunaImportacao is cod, in key order, each column as text (numbers
// as decimals by value, NULL as "<NULL>", CHAR without its trailing blanks).
inline QList<QStringList> linhasDaTabela(testing_support::BancoDeTeste& b, const QString& tabela,
                                         const QStringList& colunas, const QString& colunaImportacao, int cod) {
  const QHash<QString, QString> tipos = tiposDe(tabela);
  QStringList expressoes;
  for (const QString& c : colunas)
    expressoes << (numerica(tipos.value(c)) ? QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(c) : c);
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 ORDER BY CODIGO")
                .arg(expressoes.join(QStringLiteral(", ")), tabela, colunaImportacao)
                .arg(cod));
  s.open();
  QList<QStringList> r;
  while (s.fetch()) {
    QStringList l;
    for (int i = 0; i < colunas.size(); ++i) {
      const QVariant v = s.value(i);
      QString t = v.isNull() ? QStringLiteral("<NULL>") : v.toString();
      if (tipos.value(colunas[i]).startsWith(QLatin1String("CHAR"))) {
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
      } else if (!v.isNull() && numerica(tipos.value(colunas[i]))) {
        t = canonico(t);
      }
      l << t;
    }
    r << l;
  }
  return r;
}

// Fails, showing the first row that differs with the columns' names, when the rows stored are
// not those expected.
inline void confereLinhas(const QStringList& colunas, const QList<QStringList>& gravadas,
                          const QList<QStringList>& esperadas) {
  ASSERT_EQ(gravadas.size(), esperadas.size());
  for (int i = 0; i < gravadas.size(); ++i)
    if (gravadas[i] != esperadas[i]) {
      ADD_FAILURE() << colunas.join(' ').toStdString() << "\n  gravada:  " << gravadas[i].join('|').toStdString()
                    << "\n  esperada: " << esperadas[i].join('|').toStdString();
      return;
    }
}

}  // namespace conferencia
