/*
 * Builds each consultation of an import as a list of statement lines plus its bound values, and
 * hands both to the data module's AbreConsultaPadrao, which returns the grid's data source. A
 * Juncao carries the column expressions, the FROM, join and WHERE lines with their values, and a
 * default order. Its abre puts these together and checks a caller's order against the names the
 * select list yields. Keys pass through chave, which refuses blank text before any statement is
 * built. A table name reaches a statement only after it matches the list of import tables.
 */
#include "efd_contrib/consultasefdcontrib.h"

#include <QSet>

#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/ordemconsulta.h"
#include "core/rotinasgerais.h"
#include "core/somacoluna.h"
#include "fb/error.h"

namespace {

// Starts every message of these routines and is also the first argument to AbreConsultaPadrao; for
// "AbreCs_A100" it gives "erro rotina dmdbMovra::AbreCs_A100:".
QString prefixo(const char* metodo) {
  return QStringLiteral("erro rotina dmdbMovra::") + QString::fromLatin1(metodo) + QStringLiteral(":");
}

// A consultation of joined tables: its columns ("A.CODIGO", or with an alias "C.DESCR DESCR_UNID"),
// the lines after the select list with the values they bind, and its default order line.
struct Juncao {
  // The routine's name for the message prefix; a string literal, so it outlives the Juncao.
  const char* metodo;
  // Select expressions in output order; an alias, when present, follows the last blank.
  QStringList colunas;
  // The lines after the select list (FROM, joins, WHERE); callers may append to it after
  // construction, as long as they do so before abre.
  QStringList resto;
  // Bound in the order in which their '?' marks appear in resto.
  QVariantList valores;
  // Used only when the caller passes no order; when both are empty the statement has no ORDER BY.
  QString ordemPadrao;

  // The select lines: a column whose name an earlier one already took is shown as NAME_1, so the
  // first of each name is the main table's and both can be read.
  QStringList selecao(QStringList& nomes) const {
    QStringList linhas;
    QSet<QString> vistos;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
      QString expr = colunas[i];
      // The shown name is the word after the last blank when there is an alias, otherwise the part
      // after the last dot: "C.DESCR DESCR_UNID" gives DESCR_UNID and "A.CODIGO" gives CODIGO, so
      // a later "B.CODIGO" is written as "B.CODIGO CODIGO_1".
      QString nome = expr.contains(QLatin1Char(' ')) ? expr.section(QLatin1Char(' '), -1)
                                                     : expr.section(QLatin1Char('.'), -1);
      if (vistos.contains(nome)) {
        nome += QStringLiteral("_1");
        expr += QLatin1Char(' ') + nome;
      }
      vistos.insert(nome);
      // nomes receives the shown names in select order, and these are the names abre checks a
      // caller's order against.
      nomes << nome;
      // A comma ends every line but the last, so the first line of resto follows a complete list.
      linhas << expr + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
    }
    return linhas;
  }

  DataSource* abre(TdmdbMovra& dm, const QString& ordem) const {
    const QString pre = prefixo(metodo);
    QStringList nomes;
    // The statement runs SELECT, the select list, resto, then at most one order line, in that
    // order.
    QStringList linhas{QStringLiteral("SELECT ")};
    linhas << selecao(nomes) << resto;
    // A failed order check becomes an fb::Error with this routine's prefix, thrown before any
    // query is borrowed.
    try {
      // The caller's order is checked by LinhaOrdemVerificada against the shown names, the
      // suffixed ones included.
      if (!ordem.isEmpty()) linhas << LinhaOrdemVerificada(ordem, nomes, true);
      else if (!ordemPadrao.isEmpty()) linhas << ordemPadrao;
    } catch (const std::exception& e) {
      throw fb::Error(pre + fb::messageOf(e));
    }
    // By this point resto holds all its joins and its WHERE, so valores must match their '?' marks
    // one for one.
    return dm.AbreConsultaPadrao(pre, linhas, valores);
  }
};

// The import or parent key a consultation works on: always given, bound as a number.
QVariant chave(const char* metodo, const QString& valor, const QString& oque) {
  // Blank or whitespace-only text is refused here, before any statement is built, with a message
  // naming what is missing (oque).
  if (valor.trimmed().isEmpty())
    throw fb::Error(prefixo(metodo) + QStringLiteral(" nenhum(a) ") + oque +
                    QStringLiteral(" escolhido(a): escolha uma importação na lista e um registro da consulta"));
  // Otherwise ValorChave turns the text into the value that is bound.
  return ValorChave(valor);
}
QVariant importacao(const char* metodo, const QString& codimp) {
  return chave(metodo, codimp, QStringLiteral("importação"));
}

QStringList prefixa(const char* letra, std::initializer_list<const char*> nomes) {
  QStringList r;
  // Qualifies each name with the table letter: prefixa("A", {"CODIGO", "REG"}) gives "A.CODIGO"
  // and "A.REG".
  for (const char* n : nomes) r << QString::fromLatin1(letra) + QLatin1Char('.') + QString::fromLatin1(n);
  return r;
}

// "LEFT OUTER JOIN <tabela> <letra>" on the same import and equal values of a column of each side.
QStringList junta(const QString& tabela, const char* letra, const char* colunaDela, const char* colunaDeA) {
  const QString l = QString::fromLatin1(letra);
  // For the 0150 table with letter B and COD_PART on both sides this gives three lines: the join,
  // "    ON ( B.COD_IMP_EFD = A.COD_IMP_EFD" and "    AND B.COD_PART = A.COD_PART )". Because it
  // is an outer join, an A row with no match still comes out, with B's columns NULL.
  return {QStringLiteral("LEFT OUTER JOIN ") + tabela + QLatin1Char(' ') + l,
          QStringLiteral("    ON ( ") + l + QStringLiteral(".COD_IMP_EFD = A.COD_IMP_EFD"),
          QStringLiteral("    AND ") + l + QLatin1Char('.') + QString::fromLatin1(colunaDela) + QStringLiteral(" = A.") +
              QString::fromLatin1(colunaDeA) + QStringLiteral(" )")};
}

// Default order of most consultations: the main table's key, that is, file order.
const QString kOrdemCodigo = QStringLiteral("ORDER BY A.CODIGO");

// The documents of one import (table A) with their participant (B, of the same import).
DataSource* documentosDaImportacao(TdmdbMovra& dm, Juncao& j, const QString& codimp, const QString& ordem) {
  // The join and WHERE go after the FROM line the caller put in resto; the single '?' is the
  // import code appended on the next line.
  j.resto << junta(NomeTabEfdContrib::reg0150, "B", "COD_PART", "COD_PART") << QStringLiteral("WHERE A.COD_IMP_EFD = ?");
  j.valores << importacao(j.metodo, codimp);
  return j.abre(dm, ordem);
}

}  // namespace

DataSource* AbreCs_A100(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  Juncao j{"AbreCs_A100",
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "IND_OPER", "IND_EMIT", "COD_PART"}) +
               prefixa("B", {"NOME"}) +
               prefixa("A", {"COD_SIT", "SER", "SUB", "NUM_DOC", "CHV_NFSE", "DT_DOC", "DT_EXE_SERV", "VL_DOC",
                             "IND_PGTO", "VL_DESC", "VL_BC_PIS", "VL_PIS", "VL_BC_COFINS", "VL_COFINS",
                             "VL_PIS_RET", "VL_COFINS_RET", "VL_ISS"}) +
               prefixa("B", {"NUM_LINHA_TXT", "CNPJ"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regA100 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  return documentosDaImportacao(dm, j, codimp, ordem);
}

DataSource* AbreCs_A170(TdmdbMovra& dm, const QString& chaveA100, const QString& ordem) {
  // The document's key is aliased COD_NOTA and comes first, so A.CODIGO still gets the plain name
  // CODIGO.
  Juncao j{"AbreCs_A170",
           QStringList{QStringLiteral("B.CODIGO COD_NOTA")} +
               prefixa("A", {"CODIGO", "CHAVE_A100", "COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "NUM_ITEM", "COD_ITEM"}) +
               prefixa("C", {"DESCR_ITEM"}) +
               prefixa("A", {"DESCR_COMPL", "VL_ITEM", "VL_DESC", "NAT_BC_CRED", "IND_ORIG_CRED", "CST_PIS",
                             "VL_BC_PIS", "ALIQ_PIS", "VL_PIS", "CST_COFINS", "VL_BC_COFINS", "ALIQ_COFINS",
                             "VL_COFINS", "COD_CTA", "COD_CCUS"}) +
               prefixa("B", {"IND_OPER", "IND_EMIT", "COD_PART", "SER", "SUB", "NUM_DOC", "CHV_NFSE", "DT_DOC"}) +
               prefixa("A", {"CONTROLE"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regA170 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  // B is the A100 document matched by its key and C the 0200 item matched by item code, both
  // within A's import.
  j.resto << junta(NomeTabEfdContrib::regA100, "B", "CODIGO", "CHAVE_A100")
          << junta(NomeTabEfdContrib::reg0200, "C", "COD_ITEM", "COD_ITEM") << QStringLiteral("WHERE A.CHAVE_A100 = ?");
  // The WHERE holds the document key alone, so only that one value is bound.
  j.valores << chave(j.metodo, chaveA100, QStringLiteral("documento"));
  return j.abre(dm, ordem);
}

// The participant's columns follow the document's, and the ones that repeat a name of A come out
// as CODIGO_1, COD_IMP_EFD_1, REG_1, NUM_LINHA_TXT_1, COD_PART_1 and CONTROLE_1, which a caller's
// order may also name.
DataSource* CsNotasEfdContrib_C100(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  Juncao j{"CsNotasEfdContrib_C100",
           prefixa("A", {"CODIGO",     "COD_IMP_EFD", "REG",       "NUM_LINHA_TXT", "IND_OPER",  "IND_EMIT",
                         "COD_PART",   "COD_MOD",     "COD_SIT",   "SER",           "NUM_DOC",   "CHV_NFE",
                         "DT_DOC",     "DT_E_S",      "VL_DOC",    "IND_PGTO",      "VL_DESC",   "VL_ABAT_NT",
                         "VL_MERC",    "IND_FRT",     "VL_FRT",    "VL_SEG",        "VL_OUT_DA", "VL_BC_ICMS",
                         "VL_ICMS",    "VL_BC_ICMS_ST", "VL_ICMS_ST", "VL_IPI",     "VL_PIS",    "VL_COFINS",
                         "VL_PIS_ST",  "VL_COFINS_ST", "CONTROLE"}) +
               prefixa("B", {"CODIGO", "COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "COD_PART", "NOME", "COD_PAIS", "CNPJ",
                             "CPF", "IE", "COD_MUN", "SUFRAMA", "ENDER", "NUM", "COMPL", "CONTROLE"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regC100 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  return documentosDaImportacao(dm, j, codimp, ordem);
}

// C.DESCR is aliased DESCR_UNID, so the unit's description is shown under that name.
DataSource* CsItensNotaC100(TdmdbMovra& dm, const QString& chaveC100, const QString& ordem) {
  Juncao j{"CsItensNotaC100",
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "CHAVE_C100", "REG", "NUM_LINHA_TXT", "NUM_ITEM", "COD_ITEM"}) +
               prefixa("D", {"DESCR_ITEM", "COD_NCM"}) + prefixa("A", {"DESCR_COMPL", "QTD", "UNID"}) +
               QStringList{QStringLiteral("C.DESCR DESCR_UNID")} +
               prefixa("A", {"VL_ITEM",      "VL_DESC",      "IND_MOV",        "CST_ICMS",    "CFOP",
                             "COD_NAT",      "VL_BC_ICMS",   "ALIQ_ICMS",      "VL_ICMS",     "VL_BC_ICMS_ST",
                             "ALIQ_ST",      "VL_ICMS_ST",   "IND_APUR",       "CST_IPI",     "COD_ENQ",
                             "VL_BC_IPI",    "ALIQ_IPI",     "VL_IPI",         "CST_PIS",     "VL_BC_PIS",
                             "ALIQ_PIS",     "QUANT_BC_PIS", "ALIQ_PIS_QUANT", "VL_PIS",      "CST_COFINS",
                             "VL_BC_COFINS", "ALIQ_COFINS",  "QUANT_BC_COFINS", "ALIQ_COFINS_QUANT", "VL_COFINS",
                             "COD_CTA"}) +
               prefixa("B", {"REG", "NUM_LINHA_TXT", "IND_OPER", "IND_EMIT", "COD_PART", "COD_MOD", "COD_SIT", "SER",
                             "NUM_DOC", "CHV_NFE", "DT_DOC", "DT_E_S"}) +
               prefixa("C", {"REG", "NUM_LINHA_TXT", "UNID"}) + prefixa("A", {"CONTROLE"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regC170 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  // B is the C100 note by its key, C the 0190 unit by code and D the 0200 item by code, each
  // within A's import; the note's key is the only bound value.
  j.resto << junta(NomeTabEfdContrib::regC100, "B", "CODIGO", "CHAVE_C100")
          << junta(NomeTabEfdContrib::reg0190, "C", "UNID", "UNID")
          << junta(NomeTabEfdContrib::reg0200, "D", "COD_ITEM", "COD_ITEM") << QStringLiteral("WHERE A.CHAVE_C100 = ?");
  j.valores << chave(j.metodo, chaveC100, QStringLiteral("nota"));
  return j.abre(dm, ordem);
}

// The participant columns that repeat a name of A come out as REG_1, NUM_LINHA_TXT_1 and
// COD_PART_1.
DataSource* CsDocNFC_e_C395(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  Juncao j{"CsDocNFC_e_C395",
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "COD_MOD", "COD_PART", "SER", "SUB_SER",
                         "NUM_DOC", "DT_DOC", "VL_DOC", "CONTROLE"}) +
               prefixa("B", {"REG", "NUM_LINHA_TXT", "COD_PART", "NOME", "CNPJ", "CPF", "IE", "COD_MUN"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regC395 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  return documentosDaImportacao(dm, j, codimp, ordem);
}

DataSource* CsDocNFC_e_C396_itens(TdmdbMovra& dm, const QString& chaveC395, const QString& ordem) {
  Juncao j{"CsDocNFC_e_C396_itens",
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "CHAVE_C395", "REG", "NUM_LINHA_TXT", "COD_ITEM"}) +
               prefixa("C", {"DESCR_ITEM", "UNID_INV", "COD_NCM"}) +
               prefixa("A", {"VL_ITEM", "VL_DESC", "NAT_BC_CRED", "CST_PIS", "VL_BC_PIS", "ALIQ_PIS", "VL_PIS",
                             "CST_COFINS", "VL_BC_COFINS", "ALIQ_COFINS", "VL_COFINS", "COD_CTA"}) +
               prefixa("C", {"REG", "NUM_LINHA_TXT"}) +
               prefixa("B", {"COD_PART", "SER", "SUB_SER", "NUM_DOC", "DT_DOC", "REG", "NUM_LINHA_TXT"}) +
               prefixa("A", {"CONTROLE"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regC396 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  // B is the C395 summary by its key and C the 0200 item by code, each within A's import.
  j.resto << junta(NomeTabEfdContrib::regC395, "B", "CODIGO", "CHAVE_C395")
          << junta(NomeTabEfdContrib::reg0200, "C", "COD_ITEM", "COD_ITEM") << QStringLiteral("WHERE A.CHAVE_C395 = ?");
  j.valores << chave(j.metodo, chaveC395, QStringLiteral("documento"));
  return j.abre(dm, ordem);
}

// None of the participant's columns repeats a name of A, so no column here gets the _1 suffix.
DataSource* CsConhecTranspD100(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  Juncao j{"CsConhecTranspD100",
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "REG", "NUM_LINHA_TXT", "SER", "SUB", "NUM_DOC", "COD_PART"}) +
               prefixa("B", {"NOME", "CNPJ", "CPF", "IE", "ENDER", "NUM", "COMPL", "COD_MUN", "COD_PAIS"}) +
               prefixa("A", {"IND_OPER", "IND_EMIT", "COD_MOD", "COD_SIT", "CHV_CTE", "DT_DOC", "DT_A_P", "TP_CT_E",
                             "CHV_CTE_REF", "VL_DOC", "VL_DESC", "IND_FRT", "VL_SERV", "VL_BC_ICMS", "VL_ICMS",
                             "VL_NT", "COD_INF", "COD_CTA", "CONTROLE"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regD100 + QStringLiteral(" A")},
           {},
           kOrdemCodigo};
  return documentosDaImportacao(dm, j, codimp, ordem);
}

namespace {
// The PIS (D101) or COFINS (D105) lines of one transport document of an import, in key order.
DataSource* linhasDeFrete(TdmdbMovra& dm, const char* metodo, const QString& tabela, const char* tributo,
                          const QString& codimp, const QString& chaveD100, const QString& ordem) {
  // With "PIS" the columns are A.CST_PIS, A.VL_BC_PIS, A.ALIQ_PIS and A.VL_PIS; with "COFINS" they
  // are the same with COFINS.
  const QString t = QString::fromLatin1(tributo);
  Juncao j{metodo,
           prefixa("A", {"CODIGO", "COD_IMP_EFD", "CHAVE_D100", "REG", "NUM_LINHA_TXT", "IND_NAT_FRT", "VL_ITEM"}) +
               QStringList{QStringLiteral("A.CST_") + t, QStringLiteral("A.NAT_BC_CRED"), QStringLiteral("A.VL_BC_") + t,
                           QStringLiteral("A.ALIQ_") + t, QStringLiteral("A.VL_") + t} +
               prefixa("A", {"COD_CTA", "CONTROLE"}),
           {QStringLiteral("FROM ") + tabela + QStringLiteral(" A"),
            QStringLiteral("WHERE A.COD_IMP_EFD = ? AND A.CHAVE_D100 = ?")},
           {},
           kOrdemCodigo};
  // The two values follow the two '?' marks, the import first and then the document's key; a blank
  // in either is refused.
  j.valores << importacao(metodo, codimp) << chave(metodo, chaveD100, QStringLiteral("conhecimento"));
  return j.abre(dm, ordem);
}
}  // namespace

DataSource* CsItensFrete_D101(TdmdbMovra& dm, const QString& codimp, const QString& chaveD100, const QString& ordem) {
  return linhasDeFrete(dm, "CsItensFrete_D101", NomeTabEfdContrib::regD101, "PIS", codimp, chaveD100, ordem);
}

DataSource* CsItensFrete_D105(TdmdbMovra& dm, const QString& codimp, const QString& chaveD100, const QString& ordem) {
  return linhasDeFrete(dm, "CsItensFrete_D105", NomeTabEfdContrib::regD105, "COFINS", codimp, chaveD100, ordem);
}

DataSource* VerNatBcCredA170(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  // Reads A170 alone, without joins, so every column keeps its own name.
  Juncao j{"VerNatBcCredA170",
           prefixa("A", {"CHAVE_A100", "NUM_ITEM", "NAT_BC_CRED", "IND_ORIG_CRED", "CST_PIS", "CST_COFINS", "CODIGO",
                         "COD_IMP_EFD"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regA170 + QStringLiteral(" A"),
            QStringLiteral("WHERE A.COD_IMP_EFD = ?")},
           {},
           // Equal natures together, and within them file order, so the listing reads the same each time.
           QStringLiteral("ORDER BY A.NAT_BC_CRED, A.CODIGO")};
  j.valores << importacao(j.metodo, codimp);
  return j.abre(dm, ordem);
}

DataSource* VerNatBcCredC170(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  // Rows are grouped by CFOP, and in file order within each CFOP.
  Juncao j{"VerNatBcCredC170",
           prefixa("A", {"CST_ICMS", "CFOP", "COD_NAT", "IND_APUR", "IND_MOV", "NUM_ITEM", "COD_ITEM", "CODIGO",
                         "COD_IMP_EFD", "CHAVE_C100"}),
           {QStringLiteral("FROM ") + NomeTabEfdContrib::regC170 + QStringLiteral(" A"),
            QStringLiteral("WHERE A.COD_IMP_EFD = ?")},
           {},
           QStringLiteral("ORDER BY A.CFOP, A.CODIGO")};
  j.valores << importacao(j.metodo, codimp);
  return j.abre(dm, ordem);
}

DataSource* VerNatBcCredFretes(TdmdbMovra& dm, const QString& codimp, const QString& ordem) {
  // The select list names plain columns of the derived table F. resto builds F as a UNION ALL of a
  // D101 branch and a D105 branch, each tagging its rows with TIPO, REG and ORDEM_REG. ORDEM_REG
  // feeds only the default order: it is not in the select list, so a caller's order cannot use it.
  Juncao j{"VerNatBcCredFretes",
           {QStringLiteral("TIPO"), QStringLiteral("REG"), QStringLiteral("NAT_BC_CRED"), QStringLiteral("CST"),
            QStringLiteral("CHAVE_D100"), QStringLiteral("COD_IMP_EFD"), QStringLiteral("CODIGO")},
           {QStringLiteral("FROM"), QStringLiteral("("), QString(), QStringLiteral("SELECT "),
            QStringLiteral("CAST( 'PIS' AS VARCHAR(6) ) TIPO,"), QStringLiteral("1 ORDEM_REG,"),
            QStringLiteral("CAST( 'D101' AS CHAR(4) ) REG,"), QStringLiteral("NAT_BC_CRED,"),
            QStringLiteral("CST_PIS CST,"), QStringLiteral("CHAVE_D100,"), QStringLiteral("COD_IMP_EFD,"),
            QStringLiteral("CODIGO"), QStringLiteral("FROM ") + NomeTabEfdContrib::regD101,
            QStringLiteral("WHERE COD_IMP_EFD = ?"), QString(), QStringLiteral("UNION ALL "), QString(),
            QStringLiteral("SELECT "), QStringLiteral("CAST( 'COFINS' AS VARCHAR(6) ) TIPO,"),
            QStringLiteral("2 ORDEM_REG,"), QStringLiteral("CAST( 'D105' AS CHAR(4) ) REG,"),
            QStringLiteral("NAT_BC_CRED,"), QStringLiteral("CST_COFINS CST,"), QStringLiteral("CHAVE_D100,"),
            QStringLiteral("COD_IMP_EFD,"), QStringLiteral("CODIGO"), QStringLiteral("FROM ") + NomeTabEfdContrib::regD105,
            QStringLiteral("WHERE COD_IMP_EFD = ?"), QStringLiteral(") F")},
           {},
           // The D101 lines, then the D105 ones, each in file order (never the server's whim).
           QStringLiteral("ORDER BY F.ORDEM_REG, F.CODIGO")};
  // Each branch has its own WHERE COD_IMP_EFD = ?, so the same import code is bound twice.
  const QVariant cod = importacao(j.metodo, codimp);
  j.valores << cod << cod;
  return j.abre(dm, ordem);
}

QStringList TabelasDeImportacaoEfdContrib() {
  QStringList r = TabelasComColuna(QStringLiteral("EFD_CTRIB_"), QStringLiteral("COD_IMP_EFD"));
  // Sorted so the list comes out in name order, whatever order TabelasComColuna returns.
  r.sort();
  return r;
}

DataSource* ListaTabelaEfdContrib(TdmdbMovra& dm, const QString& tabela, const QString& codimp,
                                  const QString& ordem) {
  const char* metodo = "ListaTabelaEfdContrib";
  // Only a name the program made is ever written into the statement.
  if (!TabelasDeImportacaoEfdContrib().contains(tabela.trimmed(), Qt::CaseInsensitive))
    throw fb::Error(prefixo(metodo) + QStringLiteral(" a tabela ") + tabela +
                    QStringLiteral(" não é uma tabela de registros da EFD-Contribuições"));
  // The table is checked first and the import second, so an unknown table is reported even when no
  // import is chosen.
  const QVariant cod = importacao(metodo, codimp);
  QStringList nomes;
  // The column names for checking a caller's order come from the table's definition, upper-cased;
  // without a definition the list stays empty.
  if (const DefinicaoTabela* d = DefinicaoDaTabela(tabela.trimmed()))
    for (const ColunaDefinida& c : ColunasDefinidas(*d)) nomes << c.nome.toUpper();
  // The trimmed name, the same text that passed the check, is what goes into FROM.
  QStringList linhas{QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM ") + tabela.trimmed(),
                     QStringLiteral("WHERE COD_IMP_EFD = ?")};
  try {
    // Without an order, the rows come in key order.
    linhas << (ordem.isEmpty() ? QStringLiteral("ORDER BY CODIGO") : LinhaOrdemVerificada(ordem, nomes, false));
  } catch (const std::exception& e) {
    throw fb::Error(prefixo(metodo) + fb::messageOf(e));
  }
  return dm.AbreConsultaPadrao(prefixo(metodo), linhas, {cod});
}

QStringList RegistrosEfdContribTodos() {
  return QStringLiteral(
             "0000|0001|0110|0100|0111|0140|0150|0190|0200|0400|0450|0500|0990|A001|A010|A100|A110|A170|A990|C001|"
             "C010|C100|C110|C170|C395|C396|C500|C501|C505|C990|D001|D010|D100|D101|D105|D990|F001|F010|F100|F150|"
             "F600|F990|D100|I001|I010|I100|I990|M001|M100|M105|M200|M205|M210|M500|M505|M600|M605|M610|M990|P001|"
             "P990|1001|1300|1700|1990|9001|9900|9990|9999")
      .split(QLatin1Char('|'));
}

QStringList RegistrosEfdContribExibidos() {
  return QStringLiteral(
             "0001|0110|0100|0140|0400|0450|0500|0990|A001|A010|A110|A990|C001|C010|C110|C500|C501|C505|C990|D001|"
             "D010|D990|F001|F010|F100|F150|F600|F990|D100|I001|I010|I100|I990|M001|M200|M205|M210|M500|M505|M600|"
             "M605|M610|M990|P001|P990|1001|1300|1700|1990|9001|9900|9990|9999")
      .split(QLatin1Char('|'));
}

// Keeps each item of a that b lacks, ignoring case and keeping a's order and repeats. With the two
// lists above, the result is 0000, 0111, 0150, 0190, 0200, A100, A170, C100, C170, C395, C396,
// D101, D105, M100 and M105; both D100 entries drop out because the second list holds D100.
QStringList SubtraiListas(const QStringList& a, const QStringList& b) {
  QStringList c;
  for (const QString& s : a)
    if (!b.contains(s, Qt::CaseInsensitive)) c << s;
  return c;
}

namespace {
// The fields of the first row of a statement, as name and text (dates and CNPJ in their usual
// shape); the pooled query is given back before it returns.
CamposRegistro primeiraLinha(TdmdbMovra& dm, const char* metodo, const QStringList& linhas, const QVariantList& valores) {
  DataSource* ds = dm.AbreConsultaPadrao(prefixo(metodo), linhas, valores);
  CamposRegistro r;
  fb::Query& q = *ds->dataSet();
  q.first();
  // On an empty result the loop is skipped and r stays empty.
  if (!q.eof()) {
    for (int c = 0; c < q.fieldCount(); ++c) {
      const QString nome = q.column(c).name;
      // Each value is the current record's text, trimmed.
      QString valor = q.text(q.recNo(), c).trimmed();
      const bool digitos =
          !valor.isEmpty() && std::all_of(valor.begin(), valor.end(), [](QChar ch) { return ch.isDigit(); });
      // Only a value of exactly eight digits in a DT_ column is reshaped, so a date already
      // holding separators stays as read; a CNPJ column likewise needs exactly fourteen digits.
      if (nome.startsWith(QStringLiteral("DT_")) && valor.size() == 8 && digitos) valor = FormataDataDDMMAAAA(valor);
      else if (nome.startsWith(QStringLiteral("CNPJ")) && valor.size() == 14 && digitos) valor = FormataCnpj(valor);
      r << qMakePair(nome, valor);
    }
  }
  dm.FechaQueryGenerico(ds);
  return r;
}
}  // namespace

CamposRegistro CamposDoRegistro(TdmdbMovra& dm, const QString& tabela, const QString& codimp) {
  const char* metodo = "CamposDoRegistro";
  // Checked case-insensitively against the import tables before the name is written into FROM;
  // here the name is not trimmed.
  if (!TabelasDeImportacaoEfdContrib().contains(tabela, Qt::CaseInsensitive))
    throw fb::Error(prefixo(metodo) + QStringLiteral(" tabela desconhecida: ") + tabela);
  // ORDER BY CODIGO makes the first row the one with the lowest key.
  return primeiraLinha(dm, metodo,
                       {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM ") + tabela,
                        QStringLiteral("WHERE COD_IMP_EFD = ?"), QStringLiteral("ORDER BY CODIGO")},
                       {importacao(metodo, codimp)});
}

CamposRegistro ObtemClasseTabLayEfdContr(TdmdbMovra& dm, const QString& reg) {
  // TRIM on TEXTO_REG lets a stored code with padding match the bare code; when several rows
  // match, the lowest key wins.
  return primeiraLinha(dm, "ObtemClasseTabLayEfdContr",
                       {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM EFD_CTRIB_0122_TABS"),
                        QStringLiteral("WHERE TRIM(TEXTO_REG) = ?"), QStringLiteral("ORDER BY CODIGO")},
                       {ValorTexto(reg)});
}

// The sum itself comes from SomaDaColuna; this only renders it as text.
QString SomaFormatada(fb::Query& dados, const QString& campo) { return SomaDaColuna(dados, campo).Formatado(); }
