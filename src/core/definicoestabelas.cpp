#include "core/definicoestabelas.h"

#include <QHash>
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

void RegistraDefinicaoTabela(const DefinicaoTabela& d) { definicoes().insert(d.nome.trimmed().toUpper(), d); }

const DefinicaoTabela* DefinicaoDaTabela(const QString& nome) {
  auto it = definicoes().constFind(nome.trimmed().toUpper());
  return it == definicoes().constEnd() ? nullptr : &it.value();
}

QList<const DefinicaoTabela*> DefinicoesRegistradas() {
  QList<const DefinicaoTabela*> l;
  for (auto it = definicoes().cbegin(); it != definicoes().cend(); ++it) l << &it.value();
  return l;
}

void RegistraPassoAbertura(int ordem, std::function<void()> passo) { passos().emplace(ordem, std::move(passo)); }

QList<std::function<void()>> PassosAbertura() {
  QList<std::function<void()>> l;
  for (auto& [k, f] : passos()) l << f;
  return l;
}
