/*
 * Loads records of the ECF layout catalogue from the current row of a query, and looks up one row
 * by its CODIGO. Each record type has a constant column table, and its LimpaDados and CarregaDados
 * walk that table with the shared templates limpa and carrega. obtem borrows a pooled query from
 * the data module, loads the first row if there is one, and hands the query back whether the read
 * succeeds or fails. Each Existe function is the Carregado flag of the matching look-up's record.
 */
#include "catalogue/infecflay.h"

#include <variant>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"

namespace {

// The columns of a record, in the order they are read (constant data, ready before any record is
// made): each names its member, an integer (NULL reads 0) or a text (NULL reads empty).
template <class Registro>
struct Coluna {
  const char* nome;
  // The alternative held here decides how the column is read: an int member takes
  // fieldValue().toInt(), and a QString member takes fieldText.
  std::variant<int Registro::*, QString Registro::*> membro;
};

template <class Registro, std::size_t N>
void limpa(Registro& r, const Coluna<Registro> (&colunas)[N]) {
  for (const Coluna<Registro>& c : colunas)
    std::visit([&r](auto m) { r.*m = {}; }, c.membro);
}

template <class Registro, std::size_t N>
void carrega(Registro& r, const fb::Query& ds, const Coluna<Registro> (&colunas)[N]) {
  for (const Coluna<Registro>& c : colunas) {
    const QString nome = QLatin1String(c.nome);
    // get_if yields a pointer to the member pointer, hence the double dereference r.**m. Otherwise
    // the variant can only hold the QString alternative, so std::get cannot throw.
    if (auto m = std::get_if<int Registro::*>(&c.membro)) r.**m = ds.fieldValue(nome).toInt();
    else r.*std::get<QString Registro::*>(c.membro) = ds.fieldText(nome);
  }
}

using V = TInfEcfLayVersao;
// Columns are read in this order, so a column the query lacks throws at its entry; members listed
// before it already hold the new row's values.
constexpr Coluna<V> colunasVersao[] = {{"CODIGO", &V::CODIGO}, {"DESCRICAO", &V::DESCRICAO},
                                   {"INICIO_VIGENCIA", &V::INICIO_VIGENCIA}, {"FIM_VIGENCIA", &V::FIM_VIGENCIA},
                                   {"CONTROLE", &V::CONTROLE}};

using B = TInfEcfLayBloco;
constexpr Coluna<B> colunasBloco[] = {{"CODIGO", &B::CODIGO}, {"CODVERSAO", &B::CODVERSAO}, {"BLOCO", &B::BLOCO},
                                  {"DESCRICAO", &B::DESCRICAO}, {"OBS", &B::OBS}, {"CONTROLE", &B::CONTROLE}};

using T = TInfEcfLayTab;
constexpr Coluna<T> colunasTab[] = {{"CODIGO", &T::CODIGO}, {"CODBLOCO", &T::CODBLOCO}, {"NOME", &T::NOME},
                                {"DESCRICAO", &T::DESCRICAO}, {"OCORRENCIAS", &T::OCORRENCIAS}, {"OBS", &T::OBS},
                                {"CONTROLE", &T::CONTROLE}};

using C = TInfTInfEcfLayCampo;
constexpr Coluna<C> colunasCampo[] = {
    {"CODIGO", &C::CODIGO},       {"CODTABELA", &C::CODTABELA},
    {"REGISTRO", &C::REGISTRO},   {"ORDEM", &C::ORDEM},
    {"TIPO", &C::TIPO},           {"TAM", &C::TAM},
    {"DECIMAIS", &C::DECIMAIS},   {"NOME", &C::NOME},
    {"DESCRICAO", &C::DESCRICAO}, {"VALORES_VALIDOS", &C::VALORES_VALIDOS},
    {"OBRIGATORIO", &C::OBRIGATORIO}, {"REGRAS_VALIDACAO", &C::REGRAS_VALIDACAO},
    {"CONTROLE", &C::CONTROLE}};

// Selects the row of the table whose CODIGO is codigo and loads it into a new record when there is one.
template <class Registro>
Registro obtem(TdmdbMovra& dm, const QString& tabela, const QString& prefixo, const QString& codigo) {
  Registro r;
  // The statement is kept as separate lines so that, on failure, they can be joined with '\n' and
  // shown with the bound key in the message window.
  const QStringList linhas{QStringLiteral("SELECT * FROM"), tabela, QStringLiteral("WHERE CODIGO = ?")};
  const QVariantList valores{ValorChave(codigo)};
  DataSource* s = dm.AbreConsultaPadrao(prefixo, linhas, valores);
  try {
    fb::Query* q = s->dataSet();
    // Only the first row is read. A code that matches no row leaves r unloaded, exactly as its
    // constructor made it.
    q->first();
    if (!q->eof()) r.CarregaDados(*q);
  } catch (const std::exception& e) {
    // The query is handed back before the dialog and the rethrow, so a failing read does not keep
    // it from the pool.
    dm.FechaQueryGenerico(s);
    const QString mens = prefixo + fb::messageOf(e);
    dialogos().mostraErroSql(mens, ComandoComLiterais(linhas.join(QLatin1Char('\n')), valores).split(QLatin1Char('\n')));
    // The thrown text is the routine prefix followed by the server's message; the statement itself
    // appears only in the window.
    throw fb::Error(mens);
  }
  dm.FechaQueryGenerico(s);
  return r;
}

}  // namespace

void TInfEcfLayVersao::LimpaDados() {
  carregado = false;
  limpa(*this, colunasVersao);
}

bool TInfEcfLayVersao::CarregaDados(const fb::Query& ds) {
  // carregado is set before reading, so a throw partway through leaves the record marked loaded
  // with part of the row. Without a throw the return is always true.
  carregado = true;
  carrega(*this, ds, colunasVersao);
  return carregado;
}

void TInfEcfLayBloco::LimpaDados() {
  carregado = false;
  limpa(*this, colunasBloco);
}

bool TInfEcfLayBloco::CarregaDados(const fb::Query& ds) {
  carregado = true;
  carrega(*this, ds, colunasBloco);
  return carregado;
}

void TInfEcfLayTab::LimpaDados() {
  carregado = false;
  limpa(*this, colunasTab);
}

bool TInfEcfLayTab::CarregaDados(const fb::Query& ds) {
  carregado = true;
  carrega(*this, ds, colunasTab);
  return carregado;
}

void TInfTInfEcfLayCampo::LimpaDados() {
  carregado = false;
  limpa(*this, colunasCampo);
}

bool TInfTInfEcfLayCampo::CarregaDados(const fb::Query& ds) {
  carregado = true;
  carrega(*this, ds, colunasCampo);
  return carregado;
}

TInfEcfLayBloco ObtemEcfLayBloco(TdmdbMovra& dm, const QString& codigo) {
  // The prefix names the reporting routine; it begins both the window's message and the thrown
  // text.
  return obtem<TInfEcfLayBloco>(dm, NomeTabECF::layBlocos, QStringLiteral("erro rotina TdmdbMovra::ObtemEcfLayBloco: \n"),
                                codigo);
}

TInfEcfLayTab ObtemEcfLayTab(TdmdbMovra& dm, const QString& codigo) {
  return obtem<TInfEcfLayTab>(dm, NomeTabECF::layTabs, QStringLiteral("erro rotina TdmdbMovra::ObtemEcfLayTab: \n"),
                              codigo);
}

TInfTInfEcfLayCampo ObtemEcfLayCampo(TdmdbMovra& dm, const QString& codigo) {
  return obtem<TInfTInfEcfLayCampo>(dm, NomeTabECF::layCpos,
                                    QStringLiteral("erro rotina TdmdbMovra::ObtemEcfLayCampo: \n"), codigo);
}

// Each performs a full look-up and keeps only its flag; a failing read throws just as the look-ups
// do.
bool ExisteEcfLayBloco(TdmdbMovra& dm, const QString& codigo) { return ObtemEcfLayBloco(dm, codigo).Carregado(); }
bool ExisteEcfLayTab(TdmdbMovra& dm, const QString& codigo) { return ObtemEcfLayTab(dm, codigo).Carregado(); }
bool ExisteEcfLayCampo(TdmdbMovra& dm, const QString& codigo) { return ObtemEcfLayCampo(dm, codigo).Carregado(); }
