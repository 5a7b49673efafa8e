/*
 * Builds the SQL of the EFD ICMS/IPI apuração and totals reports, opens it through the data module
 * with every value bound, and turns fetched rows into caption/value texts and grids. Query
 * builders check a caller's ORDER BY with confereOrdem and fall back to a default order through
 * linhaOrdem. The text builders (SaldoIcms, SomaColunas and its callers, GradeTotaisMensais,
 * SeparaTotaisPorCfop) fetch every row of an already opened fb::Query before reading it and add
 * values with ValorExato. Dates are read as ddmmaaaa texts, so year and month are the substrings
 * at positions 5 and 3.
 */
#include "efd_icms/apuracaoefdicms.h"

#include <cmath>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/pastas.h"
#include "core/rotinasgerais.h"
#include "core/somacoluna.h"
#include "ui/textoarquivo.h"

namespace {

// The order given by a caller, checked, for the methods whose prefix names them.
void confereOrdem(const QString& prefixo, const QString& ordem) {
  // An empty order means the default is wanted, so only a given order is checked; any failure of
  // ValidaOrdem is rethrown as fb::Error with the calling method's prefix in front of its message.
  try {
    if (!ordem.isEmpty()) ValidaOrdem(ordem);
  } catch (const std::exception& e) {
    throw fb::Error(prefixo + fb::messageOf(e));
  }
}

// The caller's order wins over the default; with both empty the result is an empty line, which
// adds nothing to the SQL.
QString linhaOrdem(const QString& ordem, const QString& padrao) {
  if (!ordem.isEmpty()) return QStringLiteral("ORDER BY ") + ordem;
  return padrao.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + padrao;
}

// The model the month reports count: a text compared with text, so that any code of the column
// ("1B", "") is simply another model.
const QString kModelo55 = QStringLiteral("55");

// The fourteen E110 columns SaldoIcms reads, in the order of its captions: entry i of this list
// pairs with rotulos[i].
const QStringList kCamposE110 = {QStringLiteral("VL_TOT_DEBITOS"),
                                 QStringLiteral("VL_AJ_DEBITOS"),
                                 QStringLiteral("VL_TOT_AJ_DEBITOS"),
                                 QStringLiteral("VL_ESTORNOS_CRED"),
                                 QStringLiteral("VL_TOT_CREDITOS"),
                                 QStringLiteral("VL_AJ_CREDITOS"),
                                 QStringLiteral("VL_TOT_AJ_CREDITOS"),
                                 QStringLiteral("VL_ESTORNOS_DEB"),
                                 QStringLiteral("VL_SLD_CREDOR_ANT"),
                                 QStringLiteral("VL_SLD_APURADO"),
                                 QStringLiteral("VL_TOT_DED"),
                                 QStringLiteral("VL_ICMS_RECOLHER"),
                                 QStringLiteral("VL_SLD_CREDOR_TRANSPORTAR"),
                                 QStringLiteral("DEB_ESP")};

}  // namespace

// ---- ICMS apuração of one import ----

const QStringList& RegistrosApuracaoIcms() {
  // Only these registers are accepted by AbreConsultaTabApuracao, which turns each into the table
  // name EFD_ICMS_ followed by the register.
  static const QStringList r = {QStringLiteral("E001"), QStringLiteral("E100"), QStringLiteral("E110"),
                                QStringLiteral("E111"), QStringLiteral("E112"), QStringLiteral("E113"),
                                QStringLiteral("E115"), QStringLiteral("E116")};
  return r;
}

DataSource* AbreConsultaTabApuracao(TdmdbMovra& dm, const QString& registro, const QString& codImporta,
                                    const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::AbreConsultaTab: ");
  // The register becomes part of a table name, so it is checked against the fixed list before any
  // SQL is built.
  if (!RegistrosApuracaoIcms().contains(registro))
    throw fb::Error(prefixo + QStringLiteral("o registro %1 não é da apuração do ICMS").arg(registro));
  // A code that ValorChave leaves as text is not taken as a key, so the query is refused before it
  // reaches the data module.
  if (ValorChave(codImporta).typeId() == QMetaType::QString)
    throw fb::Error(prefixo + QStringLiteral("código de importação inválido: \"%1\"").arg(codImporta));
  return dm.AbreConsultaTab(codImporta, QStringLiteral("EFD_ICMS_") + registro, ordem);
}

QList<QStringList> SaldoIcms(fb::Query& e110, int linhaE110, fb::Query& e100) {
  static const QStringList rotulos = {
      QStringLiteral("TOTAL DE DÉBITOS"),           QStringLiteral("AJUSTE DE DÉBITOS"),
      QStringLiteral("TOTAL DE AJUSTE DE DÉBIBOS"), QStringLiteral("EXTORNO DE CRÉDITOS"),
      QStringLiteral("TOTAL DE CRÉDITOS"),          QStringLiteral("AJUSTE DE CRÉDITOS"),
      QStringLiteral("TOTAL AJUSTE DE CRÉDITOS"),   QStringLiteral("EXTORNOS DE DÉBITOS"),
      QStringLiteral("SALDO CREDOR ANTERIOR"),      QStringLiteral("VALOR SDO DEVEDOR APURADO"),
      QStringLiteral("VALOR TOTAL DE DEDUÇÃO"),     QStringLiteral("VALOR ICMS A RECOLHER"),
      QStringLiteral("SALDO CREDOR A TRANSPORTAR"), QStringLiteral("VALOR DEBITO ESPECIAL")};
  // Both data sets are fetched completely so that rowCount and value can reach any row, including
  // the E110 row the caller points at.
  e110.fetchAll();
  e100.fetchAll();
  // A linhaE110 out of range (for instance -1 from an empty grid) counts as no E110 row: each
  // value stays an untouched ValorExato and the period falls back to the first E100.
  const bool temE110 = linhaE110 >= 0 && linhaE110 < e110.rowCount();
  // The period: the E100 this E110 row belongs to, so that a file of several periods never pairs
  // one period's values with another's dates.
  int linhaE100 = e100.rowCount() > 0 ? 0 : -1;
  if (temE110) {
    // Once an E110 row exists the first-E100 default is dropped: if no E100 has a CODIGO equal to
    // its COD_E100, linhaE100 stays -1 and both dates come out empty.
    linhaE100 = -1;
    const QVariant chave = e110.value(linhaE110, e110.fieldIndex(QStringLiteral("COD_E100")));
    const int colCodigo = e100.fieldIndex(QStringLiteral("CODIGO"));
    for (int i = 0; i < e100.rowCount() && linhaE100 < 0; ++i)
      if (e100.value(i, colCodigo) == chave) linhaE100 = i;
  }
  // A linhaE100 of -1 gives empty texts, so a missing period still yields a PERÍODO row.
  auto dataE100 = [&](const char* campo) {
    return linhaE100 < 0 ? QString() : e100.text(linhaE100, e100.fieldIndex(QString::fromLatin1(campo)));
  };
  QList<QStringList> r;
  r << QStringList{QStringLiteral("PERÍODO"), FormataDataDDMMAAAA(dataE100("DT_INI")) + QStringLiteral(" a ") +
                                                  FormataDataDDMMAAAA(dataE100("DT_FIN"))};
  for (int i = 0; i < kCamposE110.size(); ++i) {
    ValorExato v;
    if (temE110) {
      const int col = e110.fieldIndex(kCamposE110[i]);
      v.soma(e110.value(linhaE110, col), e110.column(col));
    }
    r << QStringList{rotulos[i], v.Formatado()};
  }
  return r;
}

// ---- ICMS apuração of a group of imports ----

QList<int> CodigosDeImportacao(const QStringList& textos) {
  // An empty list gives an empty result; the first text that ValorChave does not turn into an Int
  // stops the whole conversion with an error naming it.
  QList<int> r;
  for (const QString& t : textos) {
    const QVariant v = ValorChave(t);
    if (v.typeId() != QMetaType::Int) throw fb::Error(QStringLiteral("código de importação inválido: \"%1\"").arg(t));
    r << v.toInt();
  }
  return r;
}

DataSource* CsApuraIcmsGrupImp(TdmdbMovra& dm, const QList<int>& importacoes, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina dmdbMovra::CsApuraIcmsGrupImp:");
  // An empty list is refused because it would leave the IN list below without any placeholder.
  if (importacoes.isEmpty()) throw fb::Error(prefixo + QStringLiteral(" nenhuma importação informada"));
  confereOrdem(prefixo, ordem);
  QStringList linhas{QStringLiteral("SELECT ")};
  for (const char* c : {"A.CODIGO,",
                        "A.CODIMPORTA,",
                        "B.DT_INI,",
                        "B.DT_FIN,",
                        "A.COD_E100,",
                        "A.VL_TOT_DEBITOS,",
                        "A.VL_AJ_DEBITOS,",
                        "A.VL_TOT_AJ_DEBITOS,",
                        "A.VL_ESTORNOS_CRED,",
                        "A.VL_TOT_CREDITOS,",
                        "A.VL_AJ_CREDITOS,",
                        "A.VL_TOT_AJ_CREDITOS,",
                        "A.VL_ESTORNOS_DEB,",
                        "A.VL_SLD_CREDOR_ANT,",
                        "A.VL_SLD_APURADO,",
                        "A.VL_TOT_DED,",
                        "A.VL_ICMS_RECOLHER,",
                        "A.VL_SLD_CREDOR_TRANSPORTAR,",
                        "A.DEB_ESP,",
                        "A.CONTROLE,",
                        "B.CODIGO CODIGO_E100,",
                        "B.CODIMPORTA CODIMPORTA_E100,",
                        "B.REG REG_E100,",
                        "B.NUM_LINHA_TXT NUM_LINHA_TXT_E100,",
                        "B.CONTROLE CONTROLE_E100,",
                        "C.CODIGO CODIGO_0000,",
                        "C.CODIMPORTA CODIMPORTA_0000,",
                        "C.REG REG_0000,",
                        "C.COD_VER,",
                        "C.COD_FIN,",
                        "C.DT_INI DT_INI_0000,",
                        "C.DT_FIN DT_FIN_0000,",
                        "C.NOME,",
                        "C.CNPJ,",
                        "C.CPF,",
                        "C.UF,",
                        "C.IE,",
                        "C.COD_MUN,",
                        "C.IM,",
                        "C.SUFRAMA,",
                        "C.IND_PERFIL,",
                        "C.IND_ATIV,",
                        "C.CONTROLE CONTROLE_0000,",
                        "D.CODIGO CODIGO_IMP,",
                        "D.ARQUIVO_DIR,",
                        "D.DATA_IMPORTA,",
                        "D.HORA_IMPORTA,",
                        "D.ARQUIVO_NOME,",
                        "A.REG,",
                        "A.NUM_LINHA_TXT,",
                        "D.EMPRESA_CNPJ,",
                        "D.EMPRESA_NOME,",
                        "D.ANO,",
                        "D.CONTROLE CONTROLE_IMP"})
    linhas << QString::fromLatin1(c);
  // Each E110 beside its own period (COD_E100): two periods in one import never double a row.
  linhas << QStringLiteral("FROM ") + NomeTabEfdIcms::regE110 + QStringLiteral(" A")
         << QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdIcms::regE100 + QStringLiteral(" B")
         << QStringLiteral("    ON ( B.CODIGO = A.COD_E100 AND B.CODIMPORTA = A.CODIMPORTA )")
         << QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdIcms::reg0000 + QStringLiteral(" C")
         << QStringLiteral("    ON ( C.CODIMPORTA = A.CODIMPORTA )")
         << QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdIcms::cadImporta + QStringLiteral(" D")
         << QStringLiteral("    ON ( D.CODIGO = A.CODIMPORTA )");
  // One placeholder per import, bound in the same order: for three imports the filter reads IN (?,
  // ?, ?) and valores holds their three codes.
  QStringList marcas;
  QVariantList valores;
  for (int c : importacoes) {
    marcas << QStringLiteral("?");
    valores << c;
  }
  linhas << QStringLiteral("WHERE A.CODIMPORTA IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(" )");
  // Dates are ddmmaaaa texts: the periods follow the calendar by year, month and day.
  linhas << linhaOrdem(ordem, QStringLiteral("SUBSTRING( B.DT_INI FROM 5 FOR 4 ), SUBSTRING( B.DT_INI FROM 3 FOR 2 ), "
                                             "SUBSTRING( B.DT_INI FROM 1 FOR 2 ), A.CODIMPORTA, A.CODIGO"));
  return dm.AbreConsultaPadrao(prefixo, linhas, valores);
}

// ---- Monthly totals of the notes of model 55 ----

const QStringList& ColunasValoresNota() {
  // These fifteen names drive both note queries and TextosDetalhesNotas, so a change here changes
  // the SQL columns and the label texts together.
  static const QStringList c = {
      QStringLiteral("VL_DOC"),        QStringLiteral("VL_DESC"),    QStringLiteral("VL_ABAT_NT"),
      QStringLiteral("VL_MERC"),       QStringLiteral("VL_FRT"),     QStringLiteral("VL_SEG"),
      QStringLiteral("VL_OUT_DA"),     QStringLiteral("VL_BC_ICMS"), QStringLiteral("VL_ICMS"),
      QStringLiteral("VL_BC_ICMS_ST"), QStringLiteral("VL_ICMS_ST"), QStringLiteral("VL_IPI"),
      QStringLiteral("VL_PIS"),        QStringLiteral("VL_COFINS"),  QStringLiteral("VL_PIS_ST")};
  return c;
}

DataSource* EFD_ICMS_CsTotaisNotas(TdmdbMovra& dm, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_CsTotaisNotas:");
  confereOrdem(prefixo, ordem);
  // Year and month are characters 5 to 8 and 3 to 4 of the ddmmaaaa DT_E_S; notes without a date
  // fall into one group of null year and month.
  QStringList linhas{QStringLiteral("SELECT"), QStringLiteral("SUBSTRING( DT_E_S FROM 5 FOR 4 ) ANO,"),
                     QStringLiteral("SUBSTRING( DT_E_S FROM 3 FOR 2 ) MES,"),
                     QStringLiteral("COUNT(*) QTE                ,")};
  const QStringList& colunas = ColunasValoresNota();
  for (int i = 0; i < colunas.size(); ++i) {
    const QString& c = colunas[i];
    // The total's name drops the VL_ prefix: VL_DOC becomes TOT_DOC, VL_BC_ICMS becomes
    // TOT_BC_ICMS.
    const QString tot = QStringLiteral("TOT_") + c.mid(3);
    // COALESCE makes a month whose notes all lack a value sum to 0 rather than null; the padding
    // only aligns the text, and the last column gets no trailing comma.
    linhas << QStringLiteral("SUM( COALESCE( %1, 0 ) ) %2%3")
                  .arg(c.leftJustified(13), i + 1 < colunas.size() ? tot.leftJustified(14) : tot,
                       i + 1 < colunas.size() ? QStringLiteral(",") : QString());
  }
  linhas << QStringLiteral("FROM ") + NomeTabEfdIcms::regC100 << QStringLiteral("WHERE COD_MOD = ?")
         << QStringLiteral("GROUP BY") << QStringLiteral("SUBSTRING( DT_E_S FROM 5 FOR 4 ),")
         << QStringLiteral("SUBSTRING( DT_E_S FROM 3 FOR 2 )");
  // The months query has no default order, so the ORDER BY line is added only when a caller gives
  // one.
  if (!ordem.isEmpty()) linhas << linhaOrdem(ordem, QString());
  // The model is bound as a parameter rather than written into the SQL.
  return dm.AbreConsultaPadrao(prefixo, linhas, {kModelo55});
}

DataSource* EFD_ICMS_CsDetalhesNotas(TdmdbMovra& dm, const QString& ano, const QString& mes, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_CsDetalhesNotas:");
  confereOrdem(prefixo, ordem);
  QStringList linhas{QStringLiteral("SELECT ")};
  for (const char* c :
       {"A.CODIGO,", "A.CODIMPORTA,", "A.REG,", "A.NUM_LINHA_TXT,", "A.IND_OPER,", "A.IND_EMIT,", "A.COD_PART,",
        "B.NOME,", "A.COD_MOD,", "A.COD_SIT,", "A.SER,", "A.NUM_DOC,", "A.CHV_NFE,", "A.DT_DOC,", "A.DT_E_S,"})
    linhas << QString::fromLatin1(c);
  // Each value column comes out under its own name with null read as 0, e.g. COALESCE( A.VL_DOC, 0
  // ) VL_DOC, so the sums of TextosDetalhesNotas work on numbers only.
  for (const QString& c : ColunasValoresNota())
    linhas
        << QStringLiteral("COALESCE( A.%1 0 ) %2,").arg((c + QLatin1Char(',')).leftJustified(15), c.leftJustified(12));
  for (const char* c :
       {"A.IND_PGTO,", "A.IND_FRT,", "A.CONTROLE,", "B.REG REG_0150,", "B.NUM_LINHA_TXT NUM_LINHA_TXT_0150,",
        "B.COD_PART COD_PART_0150,", "B.CNPJ,", "B.CPF,", "B.IE"})
    linhas << QString::fromLatin1(c);
  // The month of the months query's row, the notes without a date (a row of empty year and
  // month) included: the count of a month and the notes it opens are the same notes.
  linhas << QStringLiteral("FROM ") + NomeTabEfdIcms::regC100 + QStringLiteral(" A")
         << QStringLiteral("LEFT OUTER JOIN ") + NomeTabEfdIcms::reg0150 + QStringLiteral(" B")
         << QStringLiteral("    ON ( B.CODIMPORTA = A.CODIMPORTA")
         << QStringLiteral("    AND B.COD_PART = A.COD_PART )") << QStringLiteral("WHERE A.COD_MOD = ?")
         << QStringLiteral(
                "AND COALESCE( SUBSTRING( A.DT_E_S FROM 5 FOR 4 ), '' ) = COALESCE( CAST( ? AS VARCHAR(10) ), '' )")
         << QStringLiteral(
                "AND COALESCE( SUBSTRING( A.DT_E_S FROM 3 FOR 2 ), '' ) = COALESCE( CAST( ? AS VARCHAR(10) ), '' )")
         << linhaOrdem(ordem, QStringLiteral("A.CODIGO"));
  // The three values bind in the order of the placeholders: model, year, month.
  return dm.AbreConsultaPadrao(prefixo, linhas, {kModelo55, ano, mes});
}

QStringList ColunasAPartirDe(const fb::Query& dados, int primeira) {
  QStringList r;
  // A first index at or past fieldCount gives an empty list.
  for (int i = primeira; i < dados.fieldCount(); ++i) r << dados.column(i).name;
  return r;
}

TotaisColunas SomaColunas(fb::Query& dados, const QStringList& colunas,
                          const std::function<bool(fb::Query&, int)>& filtro) {
  TotaisColunas t;
  t.nomes = colunas;
  QList<int> indices;
  for (const QString& c : colunas) {
    // Every column is resolved before any row is fetched, so a missing name throws without reading
    // data.
    const int i = dados.fieldIndex(c);
    if (i < 0) throw fb::Error(QStringLiteral("a consulta não tem a coluna %1").arg(c));
    indices << i;
    t.somas << ValorExato();
  }
  dados.fetchAll();
  for (int linha = 0; linha < dados.rowCount(); ++linha) {
    // An empty filter keeps every row; t.linhas counts only the rows kept, so it is the row count
    // of the filtered set.
    if (filtro && !filtro(dados, linha)) continue;
    ++t.linhas;
    for (int k = 0; k < indices.size(); ++k) t.somas[k].soma(dados.value(linha, indices[k]), dados.column(indices[k]));
  }
  return t;
}

QStringList TextosTotaisNotas(fb::Query& meses) {
  // Starting at index 2 skips ANO and MES, so the first column summed is QTE, written as a whole
  // number; the others are written as formatted amounts.
  const TotaisColunas t = SomaColunas(meses, ColunasAPartirDe(meses, 2));
  QStringList r;
  for (int i = 0; i < t.nomes.size(); ++i)
    r << t.nomes[i] + QStringLiteral(": ") + (i == 0 ? t.somas[i].Inteiro() : t.somas[i].Formatado());
  return r;
}

QStringList TextosDetalhesNotas(fb::Query& notas) {
  const TotaisColunas t = SomaColunas(notas, ColunasValoresNota());
  // Here QTE is the number of note rows, not a column of the query, and comes before the fifteen
  // sums.
  QStringList r{QStringLiteral("QTE          : ") + InteiroParaTexto(t.linhas)};
  for (int i = 0; i < t.nomes.size(); ++i)
    r << t.nomes[i].leftJustified(13) + QStringLiteral(": ") + t.somas[i].Formatado();
  return r;
}

// ---- Monthly totals of entries and exits ----

DataSource* EFD_ICMS_TotaisMensais_2(TdmdbMovra& dm, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_TotaisMensais_2:");
  confereOrdem(prefixo, ordem);
  // Each item once: its note's month and the side of its CFOP (other first digits, or none, count
  // on neither side), then one group per month and side.
  QStringList linhas{QStringLiteral("with AAITENS AS "),
                     QStringLiteral("("),
                     QStringLiteral("SELECT "),
                     QStringLiteral("SUBSTRING( B.DT_E_S FROM 5 FOR 4 ) ANO,"),
                     QStringLiteral("SUBSTRING( B.DT_E_S FROM 3 FOR 2 ) MES,"),
                     QStringLiteral("CASE SUBSTRING( CAST( A.CFOP AS VARCHAR(11) ) FROM 1 FOR 1 )"),
                     QStringLiteral("  WHEN '1' THEN 'ENT' WHEN '2' THEN 'ENT' WHEN '3' THEN 'ENT'"),
                     QStringLiteral("  WHEN '5' THEN 'SAI' WHEN '6' THEN 'SAI' WHEN '7' THEN 'SAI' END TIPO,")};
  // VL_ITEM is split below into an entry and an exit column; the other fourteen are summed per
  // group as they are, each group holding a single side.
  const QStringList somadas = {
      QStringLiteral("VL_ITEM"),      QStringLiteral("VL_DESC"),       QStringLiteral("VL_BC_ICMS"),
      QStringLiteral("VL_ICMS"),      QStringLiteral("VL_BC_ICMS_ST"), QStringLiteral("VL_ICMS_ST"),
      QStringLiteral("VL_BC_IPI"),    QStringLiteral("VL_IPI"),        QStringLiteral("VL_BC_PIS"),
      QStringLiteral("VALOR_PIS"),    QStringLiteral("VL_PIS"),        QStringLiteral("VL_BC_COFINS"),
      QStringLiteral("VALOR_COFINS"), QStringLiteral("VL_COFINS"),     QStringLiteral("VL_ABAT_NT")};
  for (int i = 0; i < somadas.size(); ++i)
    linhas << QStringLiteral("A.") + somadas[i] + (i + 1 < somadas.size() ? QStringLiteral(",") : QString());
  linhas << QStringLiteral("FROM ") + NomeTabEfdIcms::regC170 + QStringLiteral(" A")
         << QStringLiteral("left outer join ") + NomeTabEfdIcms::regC100 + QStringLiteral(" B")
         << QStringLiteral("ON( B.CODIGO =  A.CODNOTA )") << QStringLiteral(")") << QStringLiteral("SELECT ")
         << QStringLiteral("ANO,") << QStringLiteral("MES,")
         << QStringLiteral("TIPO,")
         // The item's value goes to its side's column; the other side's is 0.
         << QStringLiteral("SUM( CASE WHEN TIPO = 'ENT' THEN VL_ITEM ELSE 0 END ) TOT_VL_ITEM_ENT,")
         << QStringLiteral("SUM( CASE WHEN TIPO = 'SAI' THEN VL_ITEM ELSE 0 END ) TOT_VL_ITEM_SAI,");
  // Starting at 1 skips VL_ITEM, which has already been split by side.
  for (int i = 1; i < somadas.size(); ++i)
    linhas << QStringLiteral("SUM( %1 ) TOT_%1").arg(somadas[i]) +
                  (i + 1 < somadas.size() ? QStringLiteral(",") : QString());
  // Items whose CFOP starts with another digit, or whose CFOP is null, have a null TIPO and are
  // dropped here.
  linhas << QStringLiteral("FROM AAITENS") << QStringLiteral("WHERE TIPO IS NOT NULL")
         << QStringLiteral("GROUP BY ANO, MES, TIPO");
  // The default 1,2,3 orders by position: ANO, MES, TIPO.
  linhas << linhaOrdem(ordem, QStringLiteral("1,2,3"));
  DataSource* ds = dm.AbreConsultaPadrao(prefixo, linhas);
  try {
    // The SQL is written only after the query has opened, its lines joined with CRLF and ended by
    // one.
    GravaTextoArquivo(DiretorioExportaTxt() + QStringLiteral("/EFD_ICMS_TotaisMensais_2.txt"),
                      linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  } catch (const std::exception& e) {
    // The query goes back to the pool: no grid will ever release it.
    dm.FechaQueryGenerico(ds);
    // The error is shown together with the SQL lines and then rethrown, so the caller gets no data
    // source.
    const QString mens = prefixo + fb::messageOf(e);
    dialogos().mostraErroSql(mens, linhas);
    throw fb::Error(mens);
  }
  return ds;
}

QList<QStringList> GradeTotaisMensais(fb::Query& totais) {
  // Three key columns (ANO, MES, TIPO) plus fifteen sums are the least the grid reads.
  if (totais.fieldCount() < 18)
    throw fb::Error(QStringLiteral("a consulta dos totais mensais não tem as colunas esperadas"));
  // The fifteen names after ANO, MES and TIPO; any later column stays out of the grid.
  const QStringList colunas = ColunasAPartirDe(totais, 3).mid(0, 15);
  const int colTipo = totais.fieldIndex(QStringLiteral("TIPO"));
  const TotaisColunas ent = SomaColunas(
      totais, colunas, [colTipo](fb::Query& q, int l) { return q.text(l, colTipo) == QLatin1String("ENT"); });
  const TotaisColunas sai = SomaColunas(
      totais, colunas, [colTipo](fb::Query& q, int l) { return q.text(l, colTipo) != QLatin1String("ENT"); });
  // Row 0 starts with an empty corner cell before the names; rows 1 to 3 start with their caption
  // and then get one text per column.
  QList<QStringList> r{QStringList{QString()} + colunas,
                       {QStringLiteral("ENTRADAS")},
                       {QStringLiteral("SAIDAS")},
                       {QStringLiteral("DIFERENÇA")}};
  for (int i = 0; i < colunas.size(); ++i) {
    r[1] << ent.somas[i].Formatado();
    r[2] << sai.somas[i].Formatado();
    // DIFERENÇA is entries minus exits, column by column.
    r[3] << (ent.somas[i] - sai.somas[i]).Formatado();
  }
  return r;
}

// ---- Totals by CFOP ----

DataSource* EFD_ICMS_TotaisPorCfop(TdmdbMovra& dm, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_TotaisPorCfop:");
  confereOrdem(prefixo, ordem);
  // TOT_VL_ITEM is the sum of VL_OPR, under the name SeparaTotaisPorCfop looks for.
  return dm.AbreConsultaPadrao(
      prefixo,
      {QStringLiteral("SELECT "), QStringLiteral("CFOP,"), QStringLiteral("COUNT(*) QTE,"),
       QStringLiteral("SUM( VL_OPR ) TOT_VL_ITEM,"), QStringLiteral("SUM( VL_BC_ICMS ) TOT_VL_BC_ICMS,"),
       QStringLiteral("SUM( VL_ICMS ) TOT_VL_ICMS,"), QStringLiteral("SUM( VL_BC_ICMS_ST ) TOT_VL_BC_ICMS_ST,"),
       QStringLiteral("SUM( VL_ICMS_ST ) TOT_VL_ICMS_ST,"), QStringLiteral("SUM( VL_RED_BC ) TOT_VL_RED_BC,"),
       QStringLiteral("SUM( VL_IPI ) TOT_VL_IPI"), QStringLiteral("FROM ") + NomeTabEfdIcms::regC190,
       QStringLiteral("GROUP BY CFOP"), linhaOrdem(ordem, QStringLiteral("CFOP"))});
}

TotaisPorCfop SeparaTotaisPorCfop(fb::Query& dados) {
  TotaisPorCfop t;
  const int colCfop = dados.fieldIndex(QStringLiteral("CFOP"));
  const int colItem = dados.fieldIndex(QStringLiteral("TOT_VL_ITEM"));
  // Both columns are needed: CFOP chooses the side and TOT_VL_ITEM feeds that side's sum.
  if (colCfop < 0 || colItem < 0)
    throw fb::Error(QStringLiteral("a consulta dos totais por CFOP não tem CFOP e TOT_VL_ITEM"));
  dados.fetchAll();
  for (int linha = 0; linha < dados.rowCount(); ++linha) {
    const QString cfop = dados.text(linha, colCfop);
    // The side is chosen on the CFOP's text: a first character of 1, 2 or 3 is an entry and every
    // other text, an empty one included, is an exit; 5102, for example, goes to saidas.
    const bool entrada =
        cfop.startsWith(QLatin1Char('1')) || cfop.startsWith(QLatin1Char('2')) || cfop.startsWith(QLatin1Char('3'));
    QList<QStringList>& lado = entrada ? t.entradas : t.saidas;
    for (int c = 0; c < dados.fieldCount(); ++c) {
      if (c == colCfop) continue;
      ValorExato v;
      v.soma(dados.value(linha, c), dados.column(c));
      // One row per column except CFOP; TOT_VL_ITEM and columns of negative scale are written with
      // decimals, the others (such as QTE) as whole numbers.
      lado << QStringList{cfop, dados.column(c).name,
                          c == colItem || dados.column(c).scale < 0 ? v.Formatado() : v.Inteiro()};
    }
    (entrada ? t.somaEntradas : t.somaSaidas).soma(dados.value(linha, colItem), dados.column(colItem));
  }
  return t;
}
