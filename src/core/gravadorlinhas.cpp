#include "core/gravadorlinhas.h"

#include "core/dmdbmovra.h"
#include "core/rotinasfirebird.h"

GravadorLinhas::GravadorLinhas(TdmdbMovra& dm, int linhasPorConfirmacao)
    : dm_(dm), porConfirmacao_(linhasPorConfirmacao > 0 ? linhasPorConfirmacao : 1) {}

GravadorLinhas::~GravadorLinhas() {
  try {
    Confirma();
  } catch (...) {
  }
}

int GravadorLinhas::Tabela(const QString& nome, const QStringList& colunas) {
  for (size_t i = 0; i < destinos_.size(); ++i)
    if (destinos_[i].nome == nome && destinos_[i].colunas == colunas) return int(i);
  ValidaNomeSql(nome);
  for (const QString& c : colunas) ValidaNomeSql(c);
  Destino d;
  d.nome = nome;
  d.colunas = colunas;
  const QString t = nome.trimmed();
  QStringList marcas;
  for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
  d.sql = QStringLiteral("INSERT INTO %1\n( CODIGO%2%3 )\nVALUES (\nGEN_ID( %4, 1 )%5%6\n)\nRETURNING CODIGO")
              .arg(t, colunas.isEmpty() ? QString() : QStringLiteral(", "), colunas.join(QStringLiteral(", ")),
                   NomeGenerator(t), colunas.isEmpty() ? QString() : QStringLiteral(", "), marcas.join(QStringLiteral(", ")));
  d.stmt = std::make_unique<fb::Statement>(dm_.db, dm_.tr);
  d.stmt->prepare(d.sql);
  destinos_.push_back(std::move(d));
  return int(destinos_.size()) - 1;
}

int GravadorLinhas::Insere(int tabela, const QVariantList& valores) {
  Destino& d = destinos_.at(size_t(tabela));
  try {
    for (int i = 0; i < valores.size(); ++i) d.stmt->bind(i, valores[i]);
    d.stmt->execute();
  } catch (const fb::Error& e) {
    // The refused row had no effect; what came before it is committed before the failure is reported.
    QString msg = e.text();
    try {
      Confirma();
    } catch (const std::exception& c) {
      msg += QStringLiteral("\n") + fb::messageOf(c);
    }
    throw ErroLinha(msg, d.nome, ComandoComValores(tabela, valores));
  }
  ++total_;
  if (++pendentes_ >= porConfirmacao_) Confirma();
  return d.stmt->value(0).toInt();
}

void GravadorLinhas::Confirma() {
  if (pendentes_ == 0) return;
  pendentes_ = 0;
  dm_.ConfirmaTransacao();
}

QStringList GravadorLinhas::ComandoComValores(int tabela, const QVariantList& valores) const {
  const Destino& d = destinos_.at(size_t(tabela));
  return ComandoComLiterais(d.sql, valores).split(QLatin1Char('\n'));
}
