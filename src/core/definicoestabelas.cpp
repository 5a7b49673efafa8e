/*
 * Keeps the schema in two registries built on first use inside functions, so modules can fill them
 * from static initialisers whatever their order: table definitions keyed by trimmed upper-case
 * name, and opening steps ranked in a multimap. Tabela normalises a compact column list into
 * sendable lines through LinhasColunas; ColunasDefinidas parses those lines back into name, type
 * and NOT NULL. RegistraDefinicaoTabela adds the import-code index before storing, and
 * TabelasComColuna searches the stored definitions.
 */
#include "core/definicoestabelas.h"

#include <QHash>
#include <QRegularExpression>
#include <map>

namespace {
QHash<QString, DefinicaoTabela>& definicoes() {
  static QHash<QString, DefinicaoTabela> d;
  return d;
}
std::multimap<int, std::function<void()>>& passos() {
  static std::multimap<int, std::function<void()>> p;
  return p;
}
}  // namespace

QStringList LinhasColunas(const QString& colunas) {
  // Matches the first "(n)" or "(n,m)" of a line with any blanks, e.g. "VARCHAR(4)" becomes
  // "VARCHAR( 4 )" and "DECIMAL (18,2)" becomes "DECIMAL( 18, 2 )".
  static const QRegularExpression parenteses(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
  QStringList linhas;
  const QStringList partes = colunas.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (int i = 0; i < partes.size(); ++i) {
    QString l = partes[i].simplified();
    // Parts of blanks only, such as "; ;", are dropped.
    if (l.isEmpty()) continue;
    QRegularExpressionMatch m = parenteses.match(l);
    if (m.hasMatch()) {
      QString t = m.captured(2).isEmpty() ? QStringLiteral("( %1 )").arg(m.captured(1))
                                          : QStringLiteral("( %1, %2 )").arg(m.captured(1), m.captured(2));
      l.replace(m.capturedStart(), m.capturedLength(), t);
      int antes = m.capturedStart();
      // simplified() left at most one blank before the parenthesis, so removing one joins type and
      // size.
      if (antes > 0 && l[antes - 1] == QLatin1Char(' ')) l.remove(antes - 1, 1);
    }
    linhas << l;
  }
  for (int i = 0; i + 1 < linhas.size(); ++i) linhas[i] += QStringLiteral(", ");
  return linhas;
}

DefinicaoTabela Tabela(const QString& nome, const QString& colunas, const QList<IndiceTabela>& indices) {
  return DefinicaoTabela{nome, LinhasColunas(colunas), indices};
}

QList<ColunaDefinida> ColunasDefinidas(const DefinicaoTabela& d) {
  QList<ColunaDefinida> r;
  for (QString l : d.colunas) {
    l = l.trimmed();
    // After trimming, the ", " separator is a trailing ',' to drop.
    if (l.endsWith(QLatin1Char(','))) l.chop(1);
    ColunaDefinida c;
    int esp = l.indexOf(QLatin1Char(' '));
    c.nome = l.left(esp).toUpper();
    QString resto = l.mid(esp + 1).toUpper();
    // NOT NULL is recognised only at the end; e.g. "CODIGO INTEGER NOT NULL" gives INTEGER, true.
    if (resto.endsWith(QStringLiteral("NOT NULL"))) {
      c.naoNulo = true;
      resto.chop(8);
    }
    // Removing blanks turns "VARCHAR( 4 )" back into "VARCHAR(4)".
    resto.remove(QLatin1Char(' '));
    c.tipo = resto;
    r << c;
  }
  return r;
}

void RegistraDefinicaoTabela(const DefinicaoTabela& original) {
  DefinicaoTabela d = original;
  for (const ColunaDefinida& c : ColunasDefinidas(d)) {
    if (c.nome != QStringLiteral("CODIMPORTA") && c.nome != QStringLiteral("COD_IMP_EFD") &&
        c.nome != QStringLiteral("COD_DMAIMP"))
      continue;
    bool coberta = false;
    for (const IndiceTabela& i : d.indices)
      if (i.colunas.split(QLatin1Char(',')).first().trimmed().toUpper() == c.nome) coberta = true;
    if (!coberta) d.indices.prepend({d.nome.trimmed() + QStringLiteral("_IMP"), c.nome});
    // Only the first import column found gets an index.
    break;
  }
  // A later definition of the same name replaces the earlier one.
  definicoes().insert(d.nome.trimmed().toUpper(), d);
}

const DefinicaoTabela* DefinicaoDaTabela(const QString& nome) {
  auto it = definicoes().constFind(nome.trimmed().toUpper());
  return it == definicoes().constEnd() ? nullptr : &it.value();
}

QList<const DefinicaoTabela*> DefinicoesRegistradas() {
  QList<const DefinicaoTabela*> l;
  for (auto it = definicoes().cbegin(); it != definicoes().cend(); ++it) l << &it.value();
  return l;
}

QStringList TabelasComColuna(const QString& prefixo, const QString& coluna) {
  QStringList r;
  for (const DefinicaoTabela* d : DefinicoesRegistradas()) {
    // The prefix is compared case-sensitively with the stored name.
    if (!d->nome.startsWith(prefixo)) continue;
    for (const ColunaDefinida& c : ColunasDefinidas(*d))
      if (c.nome == coluna) {
        r << d->nome;
        break;
      }
  }
  r.sort();
  return r;
}

// Equal ranks keep the order of registration, since a multimap inserts after equal keys.
void RegistraPassoAbertura(int ordem, std::function<void()> passo) { passos().emplace(ordem, std::move(passo)); }

QList<std::function<void()>> PassosAbertura() {
  QList<std::function<void()>> l;
  for (auto& [k, f] : passos()) l << f;
  return l;
}

QStringList NomesComPrefixo(const QString& prefixo, const char* codigos) {
  QStringList l;
  for (const QString& c : QString::fromLatin1(codigos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) l << prefixo + c;
  return l;
}
