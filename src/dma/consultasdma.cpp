#include "dma/consultasdma.h"

#include "core/dmdbmovra.h"
#include "core/literais.h"
#include "core/ordemconsulta.h"
#include "core/rotinasgerais.h"
#include "dma/layoutsdma.h"
#include "fb/error.h"

namespace {

// A consultation: the items of its select list, each "expression" or "expression alias", and the
// name the grid shows for each (what a caller's sort may name); the rest of the statement; its
// own order.
struct Consulta {
  QStringList itens;
  QStringList resto;
  QString ordemPadrao;
};

// The name a select item shows: its alias, or its column without the table.
QString nomeDoItem(const QString& item) { return item.section(QLatin1Char(' '), -1).section(QLatin1Char('.'), -1); }

QStringList linhas(const Consulta& c, const QString& ordem) {
  QStringList l{QStringLiteral("SELECT ")};
  QStringList nomes;
  for (qsizetype i = 0; i < c.itens.size(); ++i) {
    l << c.itens[i] + (i + 1 < c.itens.size() ? QStringLiteral(",") : QString());
    nomes << nomeDoItem(c.itens[i]).toUpper();
  }
  l << c.resto;
  // A caller's sort names shown columns, written as their places: a name that two joined
  // tables share sorts by the column the grid shows.
  l << (Apara(ordem).isEmpty() ? QStringLiteral("ORDER BY ") + c.ordemPadrao : LinhaOrdemVerificada(ordem, nomes, true));
  return l;
}

DataSource* abre(TdmdbMovra& dm, const QString& prefixo, const Consulta& c, const QString& ordem,
                 const QVariantList& valores = {}) {
  QStringList l;
  try {
    l = linhas(c, ordem);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo + fb::messageOf(e));
  }
  return dm.AbreConsultaPadrao(prefixo, l, valores);
}

const QString kPrefixoComparacao = QStringLiteral("erro rotina dmdbMovra::DMA_CsComparEntSai:");

const char* const kValoresComparacao[] = {"CONTABIL", "BASECALC", "ISENTAS", "OUTRAS"};

// One side of the comparison: a table's amounts summed per import, year and month, beside the
// other side's columns left empty (their types come from the first side's casts), so that the two
// sides stack into one list that is grouped once. Each table is read once, in one pass: joining
// the two summed sides made the engine read one side again for every row of the other.
QString somasDoLado(const QString& tabela, bool entradas) {
  // The other side's column: typed in the first branch, whose types the stacked list takes.
  const auto vazia = [entradas](const char* tipo) {
    return entradas ? QStringLiteral("CAST( NULL AS %1 )").arg(QLatin1String(tipo)) : QStringLiteral("NULL");
  };
  const QString tipo = QStringLiteral("MAX( TIPOREG )");
  QStringList colunas = {QStringLiteral("COD_DMAIMP"), QStringLiteral("ANOREF"), QStringLiteral("MESREF")};
  colunas << (entradas ? tipo : vazia("VARCHAR(2)")) + QStringLiteral(" TIPOREG_E")
          << (entradas ? vazia("VARCHAR(2)") : tipo) + QStringLiteral(" TIPOREG_S");
  for (const char* lado : {"E", "S"})
    for (const char* c : kValoresComparacao)
      colunas << (entradas == (lado[0] == 'E') ? QStringLiteral("SUM( VLR_%1 )").arg(QLatin1String(c))
                                                : vazia("NUMERIC(18,2)")) +
                     QStringLiteral(" TOT_VLR_%1_%2").arg(QLatin1String(c), QLatin1String(lado));
  return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela +
         QStringLiteral(" GROUP BY COD_DMAIMP, ANOREF, MESREF");
}

// A month with exits only has no entries row: its side's columns stay empty (a NULL sum, as a
// month whose amounts are all empty) and its TIPOREG is the exits' one.
const Consulta& comparacao() {
  static const Consulta c = [] {
    Consulta r;
    r.itens << QStringLiteral("COD_DMAIMP") << QStringLiteral("ANOREF") << QStringLiteral("MESREF")
            << QStringLiteral("COALESCE( MAX( TIPOREG_E ), MAX( TIPOREG_S ) ) TIPOREG");
    for (const char* lado : {"E", "S"})
      for (const char* c : kValoresComparacao)
        r.itens << QStringLiteral("SUM( TOT_VLR_%1_%2 ) TOT_VLR_%1_%2").arg(QLatin1String(c), QLatin1String(lado));
    r.resto << QStringLiteral("FROM ( ") + somasDoLado(QStringLiteral("DMA_REG10"), true)
            << QStringLiteral("    UNION ALL ") + somasDoLado(QStringLiteral("DMA_REG11"), false)
            << QStringLiteral("    ) U") << QStringLiteral("GROUP BY COD_DMAIMP, ANOREF, MESREF");
    r.ordemPadrao = QStringLiteral("1, 2, 3");
    return r;
  }();
  return c;
}

}  // namespace

DataSource* DmaCadImportacao(TdmdbMovra& dm, const QString& ordem) {
  static const Consulta c{
      {"A.CODIGO", ColunaSituacao(QStringLiteral("A")), "A.DATA_IMP", "A.HORA_IMP", "B.INSCRICAOESTAD", "B.NOME_CONTRIBUINTE",
       "B.INSCRICAOESTAD INSCRICAOESTAD_1", "B.ANOREF", "B.MESREF", "A.DESCRICAO", "A.DIR_ARQUIVO", "A.NOME_ARQUIVO"},
      {"FROM DMA_111_IMPORTA A", "LEFT OUTER JOIN DMA_REG01 B", "ON( B.COD_DMAIMP = A.CODIGO )"},
      "A.CODIGO, B.CODIGO"};
  return abre(dm, QStringLiteral("erro rotina : TdmdbMovra::DmaCadImportacao"), c, ordem);
}

ImportacaoAnterior ImportacaoDmaAnterior(TdmdbMovra& dm, const QString& nomeArquivo) {
  return ProcuraImportacao(dm, QStringLiteral("dmdbMovra::DMA_CsComparEntSaiDet"), QStringLiteral("DMA_111_IMPORTA"),
                           QStringLiteral("NOME_ARQUIVO"), nomeArquivo);
}

int DMA_CsComparEntSaiDet(TdmdbMovra& dm, const QString& nomeArquivo) {
  return ImportacaoDmaAnterior(dm, nomeArquivo).codigo.toInt();
}

void RemoveImportacaoIncompletaDma(TdmdbMovra& dm, const ImportacaoAnterior& anterior) {
  if (!anterior.existe() || !anterior.incompleta) return;
  ExcluiImportacaoSobATrava(dm, TabelasImportacaoDma(), QStringLiteral("COD_DMAIMP"), QStringLiteral("DMA_111_IMPORTA"),
                            anterior.codigo.toInt());
}

QString RecusaDmaJaImportada(const ImportacaoAnterior& anterior, const QString& nomeArquivo) {
  if (!anterior.existe() || anterior.incompleta) return QString();
  return QStringLiteral("arquivo já importado (") + nomeArquivo + QStringLiteral("), Vide registro codigo ") +
         InteiroParaTexto(anterior.codigo.toInt());
}

DataSource* DMACsSaldosApura(TdmdbMovra& dm, const QString& ordem) {
  static const Consulta c{
      {"A.COD_DMAIMP", "A.CODIGO", "A.ANOREF", "A.MESREF", "A.VLR_DEB_SAI", "A.VLR_OUTROS_DEB", "A.VLR_ESTORNO_CRED",
       "A.VLR_CRED_ENT", "A.VLR_OUTROS_CRED", "A.VLR_ESTORNO_DEB", "A.VLR_SDO_CRED_ANT", "B.VLR_DEDUCOES",
       "B.VLR_A_RECOLHER", "B.VLR_TOT_DEB", "B.VLR_TOT_CRED", "B.VLR_SDO_DEV", "B.VLR_SDO_CRED", "B.VLR_DIF_ALIQ",
       "A.TIPOREG TIPOREG_14", "A.INSCRICAOESTAD", "B.TIPOREG TIPOREG_15"},
      // A type-15 record pairs only with the type-14 records of its own import: the same month
      // imported twice lists each import's records once. The record is found by its
      // registration, year and month (the index DMA_REG15_P1); "+ 0" keeps the engine from also
      // walking the import's index, which holds every record of the import, for each type-14 row.
      {"FROM DMA_REG14 A", "LEFT OUTER JOIN DMA_REG15 B", "    ON ( B.COD_DMAIMP + 0 = A.COD_DMAIMP",
       "    AND B.INSCRICAOESTAD = A.INSCRICAOESTAD", "    AND B.ANOREF = A.ANOREF", "    AND B.MESREF = A.MESREF )"},
      "A.INSCRICAOESTAD, A.ANOREF, A.MESREF, A.COD_DMAIMP, A.CODIGO, B.CODIGO"};
  return abre(dm, QStringLiteral("erro rotina dmdbMovra::DMACsSaldosApura:"), c, ordem);
}

DataSource* DMA_CsComparEntSai(TdmdbMovra& dm, const QString& ordem) {
  return abre(dm, kPrefixoComparacao, comparacao(), ordem);
}

DataSource* DMA_CsComparEntSai_2(TdmdbMovra& dm, const QString& ordem) {
  return abre(dm, kPrefixoComparacao, comparacao(), ordem);
}

DataSource* CadDmaReg(TdmdbMovra& dm, const QString& tipo, const QString& codigo) {
  const QString prefixo = QStringLiteral("erro rotina: TdmdbMovra::CadDmaReg") + tipo;
  if (!TiposRegistroTabelasDma().contains(tipo))
    throw fb::Error(prefixo + QStringLiteral("tipo de registro DMA não previsto: \"%1\"").arg(tipo));
  bool numero = false;
  Apara(codigo).toInt(&numero);
  if (!numero) throw fb::Error(prefixo + QStringLiteral("código de importação inválido: \"%1\"").arg(codigo));
  return dm.AbreConsultaPadrao(prefixo,
                               {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM DMA_REG") + tipo,
                                QStringLiteral("WHERE COD_DMAIMP = ?"), QStringLiteral("ORDER BY CODIGO")},
                               {ValorChave(codigo)});
}

const QStringList& ColunasTotaisSaldosDma() {
  static const QStringList l = {"VLR_DEB_SAI",     "VLR_OUTROS_DEB",  "VLR_ESTORNO_CRED", "VLR_CRED_ENT",
                                "VLR_OUTROS_CRED", "VLR_ESTORNO_DEB", "VLR_SDO_CRED_ANT"};
  return l;
}

const QStringList& ColunasTotaisComparacaoDma() {
  static const QStringList l = {"TOT_VLR_CONTABIL_E", "TOT_VLR_BASECALC_E", "TOT_VLR_ISENTAS_E", "TOT_VLR_OUTRAS_E",
                                "TOT_VLR_CONTABIL_S", "TOT_VLR_BASECALC_S", "TOT_VLR_ISENTAS_S", "TOT_VLR_OUTRAS_S"};
  return l;
}

std::vector<ValorExato> SomasDasColunas(fb::Query& dados, const QStringList& colunas) {
  std::vector<ValorExato> r;
  for (const QString& c : colunas) r.push_back(SomaDaColuna(dados, c));
  return r;
}
