/*
 * Derives a register's import description from its table's column definitions, in their order, and
 * writes whole lines into tables of lines.
 */
#include "core/registrosdefinidos.h"

#include "core/definicoestabelas.h"
#include "core/gravadorlinhas.h"
#include "core/literais.h"
#include "fb/error.h"

namespace {

// A prefix test, so a type such as NUMERIC(18,4) counts as numeric.
bool numerica(const QString& tipo) {
  static const QStringList tipos = {"INTEGER", "BIGINT", "SMALLINT", "DECIMAL", "NUMERIC", "DOUBLE", "FLOAT"};
  for (const QString& t : tipos)
    if (tipo.startsWith(t)) return true;
  return false;
}

}  // namespace

RegistroImportado RegistroDaDefinicao(const QString& codigo, const QString& tabela, const QString& colunaImportacao,
                                      const QList<VinculoDefinido>& vinculos, const QStringList& sem) {
  RegistroImportado r;
  r.codigo = codigo;
  r.tabela = tabela;
  const DefinicaoTabela* def = DefinicaoDaTabela(tabela);
  if (!def) throw fb::Error(QStringLiteral("a tabela %1 não está definida").arg(tabela));
  // Field 0 is the empty text before the line's first separator and field 1 the register code, so
  // data start at field 2; only plain columns advance it.
  int campo = 2;
  for (const ColunaDefinida& c : ColunasDefinidas(*def)) {
    if (c.nome == QLatin1String("CODIGO") || c.nome == colunaImportacao || c.nome == QLatin1String("CONTROLE") ||
        sem.contains(c.nome))
      continue;
    if (c.nome == QLatin1String("REG")) {
      r.colunas.push_back(ColTexto(c.nome, 1));
      continue;
    }
    if (c.nome == QLatin1String("NUM_LINHA_TXT")) {
      r.colunas.push_back(ColLinha(c.nome));
      continue;
    }
    int vinculo = -1;
    for (int v = 0; v < vinculos.size(); ++v)
      if (c.nome == vinculos[v].coluna) vinculo = v;
    if (vinculo >= 0) {
      r.colunas.push_back(ColVinculo(c.nome, vinculo));
      if (c.naoNulo)
        r.antes = [vinculo, pai = vinculos[vinculo].pai](LinhaLida& l) {
          if (l.vinculo(vinculo).isNull())
            throw fb::Error(
                QStringLiteral("o registro %1 não tem antes dele, neste arquivo, o registro %2 a que pertence.")
                    .arg(l.campos[1], pai));
        };
      continue;
    }
    r.colunas.push_back(numerica(c.tipo) ? ColNumero(c.nome, campo) : ColTexto(c.nome, campo));
    ++campo;
  }
  for (int v = 0; v < vinculos.size(); ++v)
    if (codigo == vinculos[v].pai) r.guardaChave = v;
  return r;
}

void GravaLinhaInteira::operator()(LinhaLida& l, GravadorLinhas& g) {
  valores.resize(0);
  valores << l.codImporta;
  // Four columns add the register code, taken from field 1, after the import's key.
  if (colunas.size() == 4) valores << ValorTexto(l.campos[1]);
  valores << l.numero << ValorTexto(l.texto);
  g.Insere(g.Tabela(tabela, colunas), valores, l.numero);
}
