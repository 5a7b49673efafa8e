/*
 * Reads and fills the DMA layout catalogue: DMA_102_LAYOUT_TAB has one row per record type, and
 * DMA_101_LAYOUT_CPOS has one row per field, whose COD_TABELA is its record type's CODIGO. The
 * CarregaDados loaders copy a query's current row into the catalogue's structs, and each query
 * routine opens a data source through dm, reads it and closes it. ObtemDmaReg gathers a record
 * type's fields and its table row into one TDmaReg, which ListaDadosDmaReg turns into text.
 * PreencheCatalogoDma writes the catalogue from LayoutsDma() only while both tables are empty, and
 * it is registered with RegistraPassoAbertura so that it runs when the database opens.
 */
#include "dma/catalogodma.h"

#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "core/tibtabmovra.h"
#include "dma/layoutsdma.h"
#include "fb/database.h"
#include "fb/error.h"

namespace {

// A column of the query's current row; a NULL or a missing column reads as 0 or as empty.
int inteiro(const fb::Query& q, const char* campo) {
  const int c = q.fieldIndex(QString::fromLatin1(campo));
  // Reads the value at recNo(), so the caller positions the query first; past the end (eof) it
  // gives 0 without reading.
  return c < 0 || q.eof() ? 0 : q.value(q.recNo(), c).toInt();
}
QString texto(const fb::Query& q, const char* campo) {
  const int c = q.fieldIndex(QString::fromLatin1(campo));
  return c < 0 || q.eof() ? QString() : q.value(q.recNo(), c).toString();
}

// A code typed or read from a grid, bound as the number it holds.
QVariant codigoDe(const QString& codigo) { return ValorChave(codigo); }

// Loads only the first row, by CODIGO, whose column equals valor; with no match r keeps its
// defaults, since CarregaDados is never called. The column name is concatenated into the SQL, and
// the two callers pass only the fixed names CODIGO and TIPOREG.
TInfDmaCadLayoutTab obtemTab(TdmdbMovra& dm, const QString& prefixo, const QString& coluna, const QVariant& valor) {
  TInfDmaCadLayoutTab r;
  DataSource* ds = dm.AbreConsultaPadrao(prefixo, {QStringLiteral("SELECT "), QStringLiteral("*"),
                                                   QStringLiteral("FROM DMA_102_LAYOUT_TAB"),
                                                   QStringLiteral("WHERE ") + coluna + QStringLiteral(" = ?"),
                                                   QStringLiteral("ORDER BY CODIGO")},
                                         {valor});
  fb::Query& q = *ds->dataSet();
  q.first();
  if (!q.eof()) r.CarregaDados(q);
  // The query is closed before returning; r already holds what was read from it.
  dm.FechaQueryGenerico(ds);
  return r;
}

// What a record type holds, as the catalogue describes it.
QString conteudoDoTipo(const QString& tipo) {
  // A type not listed here gives an empty QString from value().
  static const QHash<QString, QString> conteudos = {
      {"00", "registro mestre do arquivo"},
      {"01", "identificação do contribuinte e do período"},
      {"08", "entradas por UF"},
      {"09", "saídas por UF"},
      {"10", "entradas por operação"},
      {"11", "saídas por operação"},
      {"12", "estoque"},
      {"13", "valores fiscais dedutíveis"},
      {"14", "apuração do imposto (débitos e créditos)"},
      {"15", "apuração do imposto (deduções, totais e saldos)"},
      {"16", "ICMS substituição tributária, importação, diferimento, imposto recolhido"},
      {"17", "informações complementares"},
      {"18", "compras à alíquota de 17% e crédito fiscal acumulado na exportação"},
      {"21", "responsável pela declaração (registro e logradouro)"},
      {"22", "responsável pela declaração (endereço e telefone)"},
      {"99", "registro de encerramento (quantidade de DMAs no arquivo)"},
  };
  return conteudos.value(tipo);
}

}  // namespace

// Always returns true; a column the query lacks leaves its member at 0 or empty rather than
// failing.
bool TInfDmaCadLayoutTab::CarregaDados(const fb::Query& q) {
  Carregado = true;
  CODIGO = inteiro(q, "CODIGO");
  TIPOREG = texto(q, "TIPOREG");
  DESCRICAO = texto(q, "DESCRICAO");
  CONTEUDO = texto(q, "CONTEUDO");
  NOME_TABELA = texto(q, "NOME_TABELA");
  CONTROLE = inteiro(q, "CONTROLE");
  return true;
}

bool TInfDmaCadLayoutCpo::CarregaDados(const fb::Query& q) {
  Carregado = true;
  CODIGO = inteiro(q, "CODIGO");
  COD_TABELA = inteiro(q, "COD_TABELA");
  TIPOREG = texto(q, "TIPOREG");
  CONTEUDO = texto(q, "CONTEUDO");
  TAMANHO = inteiro(q, "TAMANHO");
  QTE_DECIMAIS = inteiro(q, "QTE_DECIMAIS");
  POS_INICIAL = inteiro(q, "POS_INICIAL");
  POS_FINAL = inteiro(q, "POS_FINAL");
  OBS = texto(q, "OBS");
  DOCUMENTACAO = texto(q, "DOCUMENTACAO");
  FIREBIRD_NOME = texto(q, "FIREBIRD_NOME");
  FIREBIRD_TIPO = texto(q, "FIREBIRD_TIPO");
  CONTROLE = inteiro(q, "CONTROLE");
  return true;
}

// Reads the row through a TInfDmaCadLayoutCpo, then assigns by position, so the braces follow the
// order of TDmaCampo's members; CODIGO, COD_TABELA and CONTROLE are dropped.
bool TDmaCampo::CarregaDados(const fb::Query& q) {
  TInfDmaCadLayoutCpo c;
  c.CarregaDados(q);
  *this = {true,        c.CONTEUDO, c.TAMANHO,      c.POS_INICIAL,   c.POS_FINAL,    c.OBS,
           c.DOCUMENTACAO, c.TIPOREG, c.QTE_DECIMAIS, c.FIREBIRD_NOME, c.FIREBIRD_TIPO};
  return true;
}

void TDmaReg::Limpa() {
  Preenchido = false;
  LayoutTab.Limpa();
  Campos.clear();
  LayoutCpos.clear();
}

bool TDmaReg::AdicionaCampo(const fb::Query& q) {
  Preenchido = true;
  // Loads the current row into a new element; the caller moves the query between calls.
  Campos.emplace_back().CarregaDados(q);
  return true;
}

bool TDmaReg::AdicionaLayoutCpo(fb::Query& q) {
  Preenchido = true;
  // Rewinds with first() and reads every row, so it still works on a query already walked to its
  // end.
  for (q.first(); !q.eof(); q.next()) LayoutCpos.emplace_back().CarregaDados(q);
  return true;
}

// Returns false with an empty list when reg was never filled. Each field gives one line with
// position, width and end in three digits, then the name and type padded to 30 and 15 characters;
// POS_INICIAL 5, TAMANHO 2 and POS_FINAL 6 begin "005 - 002 - 006 - ".
bool ListaDadosDmaReg(const TDmaReg& reg, QStringList& lista) {
  lista.clear();
  if (!reg.Preenchido) return false;
  lista << QStringLiteral("DADOS DA TABELA:")
        << InteiroParaTexto(reg.LayoutTab.CODIGO) + QStringLiteral(" - ") + reg.LayoutTab.TIPOREG +
               QStringLiteral(" - ") + reg.LayoutTab.DESCRICAO
        << QString() << QStringLiteral("Dados dos campos:");
  for (const TInfDmaCadLayoutCpo& c : reg.LayoutCpos)
    lista << NumeroComZerosEsquerda(c.POS_INICIAL, 3) + QStringLiteral(" - ") + NumeroComZerosEsquerda(c.TAMANHO, 3) +
                 QStringLiteral(" - ") + NumeroComZerosEsquerda(c.POS_FINAL, 3) + QStringLiteral(" - ") +
                 CompletaEsquerda(c.FIREBIRD_NOME, 30, QLatin1Char(' ')) + QStringLiteral(" - ") +
                 CompletaEsquerda(c.FIREBIRD_TIPO, 15, QLatin1Char(' ')) + QStringLiteral(" - ") + c.CONTEUDO;
  // Always true here, since the heading lines were added above.
  return !lista.isEmpty();
}

QString TextoDmaReg(const TDmaReg& reg) {
  QStringList l;
  // The result is ignored: an unfilled reg gives an empty string.
  ListaDadosDmaReg(reg, l);
  return l.join(QLatin1Char('\n'));
}

void ExibeDmaReg(const TDmaReg& reg) { dialogos().mostraMensagem(TextoDmaReg(reg)); }

DataSource* DmaLayoutTab(TdmdbMovra& dm, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::DmaLayoutTab: ");
  try {
    // ordem goes into ORDER BY as text, so it is checked by ValidaOrdem first; its failure is
    // thrown again as fb::Error with the routine's prefix.
    if (!ordem.isEmpty()) ValidaOrdem(ordem);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo + fb::messageOf(e));
  }
  return dm.AbreConsultaPadrao(
      prefixo, {QStringLiteral("SELECT "), QStringLiteral("A.CODIGO,"), QStringLiteral("A.TIPOREG,"),
                QStringLiteral("A.DESCRICAO,"), QStringLiteral("A.CONTEUDO,"), QStringLiteral("A.NOME_TABELA,"),
                QStringLiteral("A.CONTROLE"), QStringLiteral("FROM DMA_102_LAYOUT_TAB A"),
                QStringLiteral("ORDER BY ") + (ordem.isEmpty() ? QStringLiteral("A.CODIGO") : ordem)});
}

DataSource* DmaLayoutCpos(TdmdbMovra& dm, const QString& codTabela, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina : TdmdbMovra::DmaLayoutCpos");
  try {
    if (!ordem.isEmpty()) ValidaOrdem(ordem);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo + fb::messageOf(e));
  }
  // The LEFT OUTER JOIN keeps fields whose COD_TABELA matches no table row; their *_EM_TAB columns
  // are then NULL.
  QStringList l = {QStringLiteral("SELECT "),
                   QStringLiteral("A.CODIGO,"),
                   QStringLiteral("A.COD_TABELA,"),
                   QStringLiteral("A.TIPOREG,"),
                   QStringLiteral("A.CONTEUDO,"),
                   QStringLiteral("A.TAMANHO,"),
                   QStringLiteral("A.QTE_DECIMAIS,"),
                   QStringLiteral("A.POS_INICIAL,"),
                   QStringLiteral("A.POS_FINAL,"),
                   QStringLiteral("A.OBS,"),
                   QStringLiteral("A.DOCUMENTACAO,"),
                   QStringLiteral("A.FIREBIRD_NOME,"),
                   QStringLiteral("A.FIREBIRD_TIPO,"),
                   QStringLiteral("A.CONTROLE,"),
                   QStringLiteral("B.TIPOREG TIPOREG_EM_TAB,"),
                   QStringLiteral("B.DESCRICAO DESCRICAO_EM_TAB,"),
                   QStringLiteral("B.CONTEUDO CONTEUDO_EM_TAB"),
                   QStringLiteral("FROM DMA_101_LAYOUT_CPOS A"),
                   QStringLiteral("LEFT OUTER JOIN DMA_102_LAYOUT_TAB B"),
                   QStringLiteral("    ON ( B.CODIGO = A.COD_TABELA )")};
  QVariantList valores;
  // A blank or all-space codTabela lists the fields of every table; otherwise it is bound as the
  // number ValorChave gives.
  if (!Apara(codTabela).isEmpty()) {
    l << QStringLiteral("WHERE ( ") << QStringLiteral("    ( A.COD_TABELA = ? )") << QStringLiteral(" ) ");
    valores << codigoDe(codTabela);
  }
  l << QStringLiteral("ORDER BY ") + (ordem.isEmpty() ? QStringLiteral("A.CODIGO") : ordem);
  return dm.AbreConsultaPadrao(prefixo, l, valores);
}

TInfDmaCadLayoutTab ObtemDmaTab(TdmdbMovra& dm, const QString& codigo) {
  return obtemTab(dm, QStringLiteral("erro rotina : TdmdbMovra::ObtemDmaTab"), QStringLiteral("CODIGO"),
                  codigoDe(codigo));
}

TInfDmaCadLayoutTab ObtemDmaTabPeloTipoReg(TdmdbMovra& dm, const QString& tipo) {
  return obtemTab(dm, QStringLiteral("erro rotina : TdmdbMovra::ObtemDmaTabPeloTipoReg"), QStringLiteral("TIPOREG"),
                  ValorTexto(tipo));
}

TDmaReg ObtemDmaReg(TdmdbMovra& dm, const QString& codigo) {
  TDmaReg r;
  DataSource* ds = dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina : TdmdbMovra::ObtemDmaTabPeloTipoReg"),
      {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM DMA_101_LAYOUT_CPOS"),
       QStringLiteral("WHERE COD_TABELA = ?"), QStringLiteral("ORDER BY POS_INICIAL, CODIGO")},
      {codigoDe(codigo)});
  fb::Query& q = *ds->dataSet();
  // Each row becomes a TDmaCampo; when there was at least one, AdicionaLayoutCpo rewinds and reads
  // the same rows again, so Campos and LayoutCpos hold the same fields in the same order
  // (POS_INICIAL, then CODIGO).
  for (q.first(); !q.eof(); q.next()) r.AdicionaCampo(q);
  if (r.Preenchido) r.AdicionaLayoutCpo(q);
  dm.FechaQueryGenerico(ds);
  // The table row is read by a second query, opened only after the first is closed.
  r.LayoutTab = ObtemDmaTab(dm, codigo);
  return r;
}

void PreencheCatalogoDma(fb::Database& db) {
  try {
    fb::Transaction t(db);
    t.start();
    fb::Statement conta(db, t);
    conta.prepare(QStringLiteral(
        "SELECT ( SELECT COUNT(*) FROM DMA_102_LAYOUT_TAB ) + ( SELECT COUNT(*) FROM DMA_101_LAYOUT_CPOS ) "
        "FROM RDB$DATABASE"));
    conta.open();
    // The two tables are counted together: a row in either, or no row fetched, rolls back with
    // nothing written, so a partial catalogue is never added to and a filled one is never filled
    // again.
    if (!conta.fetch() || conta.value(0).toLongLong() > 0) {
      conta.closeCursor();
      t.rollback();
      return;
    }
    conta.closeCursor();
    fb::Statement tab(db, t), cpo(db, t);
    tab.prepare(QStringLiteral(
        "INSERT INTO DMA_102_LAYOUT_TAB ( CODIGO, TIPOREG, DESCRICAO, CONTEUDO, NOME_TABELA ) VALUES ( ?, ?, ?, ?, ? )"));
    cpo.prepare(QStringLiteral(
        "INSERT INTO DMA_101_LAYOUT_CPOS ( CODIGO, COD_TABELA, TIPOREG, CONTEUDO, TAMANHO, QTE_DECIMAIS, "
        "POS_INICIAL, POS_FINAL, OBS, DOCUMENTACAO, FIREBIRD_NOME, FIREBIRD_TIPO ) "
        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"));
    // Codes run from 1 in the order of LayoutsDma(); codCpo runs across all record types and does
    // not restart for each.
    int codTab = 0, codCpo = 0;
    for (const LayoutDma& l : LayoutsDma()) {
      ++codTab;
      const QString legenda = LegendaTipoRegistroDma(l.tipo);
      // DESCRICAO is the legend, except for a type whose legend is "não previsto", which gets
      // "TIPO 12 - estoque" for type 12.
      tab.bindAll({codTab, l.tipo,
                   legenda == QStringLiteral("não previsto") ? QStringLiteral("TIPO ") + l.tipo + QStringLiteral(" - ") +
                                                                   conteudoDoTipo(l.tipo)
                                                             : legenda,
                   conteudoDoTipo(l.tipo), l.tabela});
      tab.execute();
      QHash<QString, QString> tipos;
      // Types come from the table's definition; a table without one, or a column it lacks, leaves
      // FIREBIRD_TIPO empty.
      if (const DefinicaoTabela* d = DefinicaoDaTabela(l.tabela))
        for (const ColunaDefinida& c : ColunasDefinidas(*d)) tipos.insert(c.nome, c.tipo);
      for (const CampoDma& c : l.campos) {
        // QTE_DECIMAIS is 2 only for a Valor conversion, and 0 otherwise; OBS gets the
        // conversion's name, DOCUMENTACAO is empty, and the column's name fills both CONTEUDO and
        // FIREBIRD_NOME.
        cpo.bindAll({++codCpo, codTab, l.tipo, c.coluna, c.largura, c.conversao == ConversaoDma::Valor ? 2 : 0,
                     c.inicio, c.fim(), NomeConversaoDma(c.conversao), QStringLiteral(""), c.coluna, tipos.value(c.coluna)});
        cpo.execute();
      }
    }
    // Given the last codes used, so that the generators go on from the catalogue's rows.
    AjustaGenerator(t, QStringLiteral("DMA_102_LAYOUT_TAB"), codTab);
    AjustaGenerator(t, QStringLiteral("DMA_101_LAYOUT_CPOS"), codCpo);
    // Every insert and both generator adjustments are committed together, or nothing is.
    t.commit();
  } catch (const std::exception& e) {
    // Any failure, of the count or of an insert, is thrown again with the routine's prefix, and
    // the commit is never reached.
    throw fb::Error(QStringLiteral("erro rotina PreencheCatalogoDma: ") + fb::messageOf(e));
  }
}

namespace {
// After the catalogues of the SPED kinds.
const bool registrado = (RegistraPassoAbertura(30,
                                               [] {
                                                 // Without a connected database the opening step
                                                 // throws instead of filling anything.
                                                 if (!IbTabMovra.db) throw fb::Error(QStringLiteral("banco de dados não conectado"));
                                                 PreencheCatalogoDma(*IbTabMovra.db);
                                               }),
                         true);
}  // namespace
