/*
 * Builds and opens SQL consultations over imported EFD ICMS rows. They cover notes with their C190
 * tax lines, notes with their 0150 participant, C170 items with their 0200 item, and the inventory
 * registers H001 to H030, with H010 also joined to its item and unit. A Consulta gathers the
 * column expressions, the FROM/JOIN/WHERE lines, the bound values and a default order, then
 * renders the statement and checks any requested order against the names its data set shows. Two
 * consultations also write the statement, with its values inlined, to a text file in the export
 * folder. A failure there is shown in the message window and rethrown as fb::Error under the
 * method's prefix.
 */
#include "efd_icms/notasinventario.h"

#include "core/definicoestabelas.h"
#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/ordemconsulta.h"
#include "core/pastas.h"
#include "core/somacoluna.h"
#include "fb/error.h"
#include "ui/textoarquivo.h"

namespace {

// For example, prefixo("EFD_ICMS_CsItensNotas") gives "erro rotina
// TdmdbMovra::EFD_ICMS_CsItensNotas: ".
QString prefixo(const char* metodo) {
  return QStringLiteral("erro rotina TdmdbMovra::") + QString::fromLatin1(metodo) + QStringLiteral(": ");
}

// A consultation over joined tables: its column expressions (one select line each; a '\n' splits
// an expression over several lines), the lines after the select list, the bound values and the
// default order line.
struct Consulta {
  // Put before every error message this consultation raises, so the message names the method.
  QString prefixo;
  QStringList colunas;
  // Appended after the select list in order, so joins must come before any WHERE lines.
  QStringList resto;
  // Bound in the order of the '?' placeholders in resto, so each filter line added must push
  // exactly one value.
  QVariantList valores;
  // Used when the caller gives no order; when it is empty, no ORDER BY line is written.
  QString ordemPadrao;

  // The name under which the data set shows an expression: its alias, else the column after the
  // table's letter.
  static QString nomeDaColuna(const QString& expressao) {
    // Only the last line of a multi-line expression carries the alias; the CASE expression's last
    // line "END TIPO_OPER" yields TIPO_OPER.
    const QString ultima = expressao.section(QLatin1Char('\n'), -1).trimmed();
    // A space marks an alias: "B.CODIGO COD_EM_NOTA" gives COD_EM_NOTA, while "A.CFOP" falls
    // through to the part after the dot, CFOP.
    if (ultima.contains(QLatin1Char(' '))) return ultima.section(QLatin1Char(' '), -1);
    return ultima.section(QLatin1Char('.'), -1);
  }
  QStringList nomes() const {
    QStringList r;
    for (const QString& c : colunas) r << nomeDaColuna(c);
    return r;
  }
  // "SELECT ", the column lines (a comma after all but the last), the rest, the order line.
  QStringList linhas(const QString& ordem) const {
    QStringList r{QStringLiteral("SELECT ")};
    for (qsizetype i = 0; i < colunas.size(); ++i)
      r << (colunas[i] + (i + 1 < colunas.size() ? QStringLiteral(",") : QString())).split(QLatin1Char('\n'));
    r << resto;
    // A requested order is checked against the shown column names; a refusal surfaces as an
    // exception that linhasOuErro turns into fb::Error.
    const QString linhaOrdem = ordem.isEmpty() ? ordemPadrao : LinhaOrdemVerificada(ordem, nomes(), true);
    if (!linhaOrdem.isEmpty()) r << linhaOrdem;
    return r;
  }
};

// The statement as the message window shows it, for the text file of a consultation.
QString textoComValores(const QStringList& linhas, const QVariantList& valores) {
  // Lines are joined with CRLF and the text ends with CRLF; ComandoComLiterais puts the bound
  // values into the statement text.
  return ComandoComLiterais(linhas.join(QStringLiteral("\r\n")), valores) + QStringLiteral("\r\n");
}

void gravaSql(const QString& arquivo, const QStringList& linhas, const QVariantList& valores) {
  // Each consultation writes under its own fixed file name in the export folder.
  GravaTextoArquivo(DiretorioExportaTxt() + QLatin1Char('/') + arquivo, textoComValores(linhas, valores));
}

// Builds the lines (an order the consultation does not have is refused under its prefix).
QStringList linhasOuErro(const Consulta& c, const QString& ordem) {
  // Any std::exception from building the lines, such as a refused order, is rethrown as fb::Error
  // carrying the method's prefix.
  try {
    return c.linhas(ordem);
  } catch (const std::exception& e) {
    throw fb::Error(c.prefixo + fb::messageOf(e));
  }
}

// A file that could not be written is reported as a failed query is: the message window, then the
// exception under the method's prefix.
[[noreturn]] void falhaArquivo(const Consulta& c, const QStringList& linhas, const std::exception& e) {
  const QString mens = c.prefixo + fb::messageOf(e);
  // The window gets the statement with its values inlined, split back into lines.
  dialogos().mostraErroSql(mens,
                           ComandoComLiterais(linhas.join(QLatin1Char('\n')), c.valores).split(QLatin1Char('\n')));
  // This function always throws after showing the error, so callers never continue past it.
  throw fb::Error(mens);
}

// The import whose rows a consultation of one import reads: a chosen import is always a number.
QVariant codigoDaImportacao(const QString& prefixo, const QString& codImporta) {
  // A blank or whitespace-only code stops the consultation before any query is opened.
  if (codImporta.trimmed().isEmpty())
    throw fb::Error(prefixo + QStringLiteral("nenhuma importação escolhida: escolha uma importação na lista"));
  return ValorChave(codImporta);
}

// The tax-line columns of C190, then those of its note: all of them or only up to the note's REG.
QStringList colunasItensNotas(bool todasDaNota) {
  QStringList c{QStringLiteral("A.CODIGO"),
                QStringLiteral("A.CODIMPORTA"),
                QStringLiteral("A.CODNOTA"),
                QStringLiteral("A.REG"),
                QStringLiteral("A.NUM_LINHA_TXT"),
                QStringLiteral("A.CST_ICMS"),
                QStringLiteral("A.CFOP"),
                QStringLiteral("A.ALIQ_ICMS"),
                QStringLiteral("A.VL_OPR"),
                QStringLiteral("A.VL_BC_ICMS"),
                QStringLiteral("A.VL_ICMS"),
                QStringLiteral("A.VL_BC_ICMS_ST"),
                QStringLiteral("A.VL_ICMS_ST"),
                QStringLiteral("A.VL_RED_BC"),
                QStringLiteral("A.VL_IPI"),
                QStringLiteral("A.COD_OBS"),
                QStringLiteral("B.CODIGO COD_EM_NOTA"),
                QStringLiteral("B.CODIMPORTA CODIMP_EM_NOTA"),
                QStringLiteral("B.REG REG_EM_NOTA")};
  // With false, only the 19 columns of C190 and of the note's key are kept; with true, the note's
  // fields follow them.
  if (!todasDaNota) return c;
  // Note columns that share a name with C190 columns are aliased with _1, so that every name the
  // data set shows stays distinct for the order check.
  for (const char* n : {"IND_OPER",
                        "IND_EMIT",
                        "COD_PART",
                        "COD_MOD",
                        "COD_SIT",
                        "SER",
                        "NUM_DOC",
                        "CHV_NFE",
                        "DT_DOC",
                        "DT_E_S",
                        "VL_DOC",
                        "IND_PGTO",
                        "VL_DESC",
                        "VL_MERC",
                        "IND_FRT",
                        "VL_FRT",
                        "VL_SEG",
                        "VL_OUT_DA",
                        "VL_BC_ICMS VL_BC_ICMS_1",
                        "VL_ICMS VL_ICMS_1",
                        "VL_BC_ICMS_ST VL_BC_ICMS_ST_1",
                        "VL_ICMS_ST VL_ICMS_ST_1",
                        "VL_IPI VL_IPI_1",
                        "VL_PIS",
                        "VL_COFINS",
                        "VL_PIS_ST",
                        "CONTROLE"})
    c << QStringLiteral("B.") + QString::fromLatin1(n);
  return c;
}

// The item (0200) of the same import as the line that names it.
const QStringList kJuncaoItem{QStringLiteral("LEFT OUTER JOIN EFD_ICMS_0200 B"),
                              QStringLiteral("    ON ( B.CODIMPORTA = A.CODIMPORTA"),
                              QStringLiteral("    AND B.COD_ITEM = A.COD_ITEM )")};

// The condition on one column of the main table, with its value bound.
QStringList filtro(const char* coluna) {
  // Yields three lines with exactly one placeholder: "WHERE ( ", "    ( A.<coluna> = ? )" and " )
  // ". The caller must append one value.
  return {QStringLiteral("WHERE ( "),
          QStringLiteral("    ( A.") + QString::fromLatin1(coluna) + QStringLiteral(" = ? )"), QStringLiteral(" ) ")};
}

// The left join keeps a C190 line even when no C100 row has the CODIGO held in its CODNOTA; the
// note columns then read null.
const QStringList kJuncaoNota{QStringLiteral("FROM EFD_ICMS_C190 A"), QStringLiteral("LEFT OUTER JOIN EFD_ICMS_C100 B"),
                              QStringLiteral("    ON ( B.CODIGO = A.CODNOTA )")};

// SELECT * of one inventory register table of an import; a sort names the table's columns.
DataSource* registroInventario(TdmdbMovra& dm, const char* metodo, const QString& tabela, const QString& codImporta,
                               const QString& ordem) {
  const QString pre = prefixo(metodo);
  // The query reads every column of the table, so the order cannot be checked against a select
  // list; the table's definition supplies the names instead.
  QStringList linhas{QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM ") + tabela,
                     QStringLiteral("WHERE CODIMPORTA = ?")};
  // The import code is required here; a blank code throws before the statement is built.
  const QVariantList valores{codigoDaImportacao(pre, codImporta)};
  if (!ordem.isEmpty()) {
    QStringList nomes;
    // A table without a definition leaves the name list empty, and the order is then checked
    // against that empty list.
    if (const DefinicaoTabela* d = DefinicaoDaTabela(tabela))
      for (const ColunaDefinida& c : ColunasDefinidas(*d)) nomes << c.nome.toUpper();
    try {
      linhas << LinhaOrdemVerificada(ordem, nomes, false);
    } catch (const std::exception& e) {
      // A refused order is reported under the method's prefix, like the other consultation errors.
      throw fb::Error(pre + fb::messageOf(e));
    }
  }
  return dm.AbreConsultaPadrao(pre, linhas, valores);
}

}  // namespace

DataSource* EFD_ICMS_CsItensNotas(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  // With an empty codImporta, no WHERE line is added, so the lines of every import are listed.
  Consulta c{
      prefixo("EFD_ICMS_CsItensNotas"), colunasItensNotas(true), kJuncaoNota, {}, QStringLiteral("ORDER BY A.CODIGO")};
  if (!codImporta.isEmpty()) {
    c.resto << filtro("CODIMPORTA");
    // The one value for the single placeholder that filtro adds.
    c.valores << ValorChave(codImporta);
  }
  return dm.AbreConsultaPadrao(c.prefixo, linhasOuErro(c, ordem), c.valores);
}

DataSource* EFD_ICMS_CsNotasComParticip(TdmdbMovra& dm, const QString& codPart, const QString& ordem) {
  Consulta c;
  c.prefixo = prefixo("EFD_ICMS_CsNotasComParticip");
  // IND_OPER is kept as the file's text: it is compared with text, so any code the file holds
  // reads as an exit rather than breaking the list.
  c.colunas =
      QStringList{QStringLiteral("A.CODIGO"), QStringLiteral("A.CODIMPORTA"), QStringLiteral("A.REG"),
                  QStringLiteral("A.NUM_LINHA_TXT"),
                  QStringLiteral("CASE A.IND_OPER\n    WHEN '0' THEN 'ENTRADAS'\n    ELSE 'SAIDAS'\nEND TIPO_OPER")};
  for (const char* n : {"A.COD_MOD",
                        "A.COD_SIT",
                        "A.SER",
                        "A.NUM_DOC",
                        "B.NOME",
                        "A.DT_DOC",
                        "A.DT_E_S",
                        "A.VL_DOC",
                        "A.IND_PGTO",
                        "A.VL_DESC",
                        "A.VL_ABAT_NT",
                        "A.VL_MERC",
                        "A.IND_FRT",
                        "A.VL_FRT",
                        "A.VL_SEG",
                        "A.VL_OUT_DA",
                        "A.VL_BC_ICMS",
                        "A.VL_ICMS",
                        "A.VL_BC_ICMS_ST",
                        "A.VL_ICMS_ST",
                        "A.VL_IPI",
                        "A.VL_PIS",
                        "A.VL_COFINS",
                        "A.VL_PIS_ST",
                        "A.CHV_NFE",
                        "A.IND_OPER",
                        "A.IND_EMIT",
                        "A.COD_PART",
                        "B.CODIGO COD_EM_0150",
                        "B.CODIMPORTA COD_IMP_EM_0150",
                        "B.REG REG_EM_0150",
                        "B.COD_PART COD_PART_1",
                        "B.COD_PAIS",
                        "B.CNPJ",
                        "B.CPF",
                        "B.IE",
                        "B.COD_MUN",
                        "B.SUFRAMA",
                        "B.ENDER",
                        "B.NUM",
                        "B.COMPL",
                        "B.BAIRRO",
                        "B.CONTROLE"})
    c.colunas << QString::fromLatin1(n);
  // The participant is matched on both the import and COD_PART, so a participant with the same
  // code in another import is not joined.
  c.resto = QStringList{QStringLiteral("FROM EFD_ICMS_C100 A"), QStringLiteral("LEFT OUTER JOIN EFD_ICMS_0150 B"),
                        QStringLiteral("    ON ( B.CODIMPORTA = A.CODIMPORTA"),
                        QStringLiteral("    AND B.COD_PART = A.COD_PART )")};
  // The filter is on COD_PART alone, so notes with that participant code from every import are
  // listed.
  if (!codPart.isEmpty()) {
    c.resto << QStringLiteral("WHERE A.COD_PART = ?");
    c.valores << ValorTexto(codPart);
  }
  c.ordemPadrao = QStringLiteral("ORDER BY A.CODIGO");
  // The lines are built once and used for both the query and the file, so the file holds exactly
  // the statement that ran.
  const QStringList linhas = linhasOuErro(c, ordem);
  // The query opens before the file is written; if writing fails, the data set is closed before
  // falhaArquivo throws, so none is left open.
  DataSource* ds = dm.AbreConsultaPadrao(c.prefixo, linhas, c.valores);
  try {
    gravaSql(QStringLiteral("EFD_ICMS_CsNotasComParticip.txt"), linhas, c.valores);
  } catch (const std::exception& e) {
    dm.FechaQueryGenerico(ds);
    falhaArquivo(c, linhas, e);
  }
  return ds;
}

DataSource* EFD_ICMS_AbreItensDaNota(TdmdbMovra& dm, const QString& chaveNota, const QString& ordem) {
  Consulta c{prefixo("EFD_ICMS_AbreItensDaNota"),
             colunasItensNotas(false),
             kJuncaoNota,
             {},
             QStringLiteral("ORDER BY A.CODIGO")};
  // An empty key adds no filter and lists the C190 lines of every note.
  if (!chaveNota.isEmpty()) {
    c.resto << QStringLiteral("WHERE A.CODNOTA = ?");
    c.valores << ValorChave(chaveNota);
  }
  return dm.AbreConsultaPadrao(c.prefixo, linhasOuErro(c, ordem), c.valores);
}

DataSource* EFD_ICMS_AbreItensDaNota_2(TdmdbMovra& dm, const QString& chaveNota, const QString& ordem) {
  Consulta c;
  c.prefixo = prefixo("EFD_ICMS_AbreItensDaNota_2");
  for (const char* n :
       {"A.CODIGO",       "A.CODIMPORTA",  "A.CODNOTA",         "A.REG",          "A.NUM_LINHA_TXT", "A.NUM_ITEM",
        "A.COD_ITEM",     "B.DESCR_ITEM",  "A.DESCR_COMPL",     "A.QTD",          "A.UNID",          "A.VL_ITEM",
        "A.VL_DESC",      "A.IND_MOV",     "A.CST_ICMS",        "A.CFOP",         "A.COD_NAT",       "A.VL_BC_ICMS",
        "A.ALIQ_ICMS",    "A.VL_ICMS",     "A.VL_BC_ICMS_ST",   "A.ALIQ_ST",      "A.VL_ICMS_ST",    "A.IND_APUR",
        "A.CST_IPI",      "A.COD_ENQ",     "A.VL_BC_IPI",       "A.ALIQ_IPI",     "A.VL_IPI",        "A.CST_PIS",
        "A.VL_BC_PIS",    "A.ALIQ_PIS",    "A.QUANT_BC_PIS",    "A.VALOR_PIS",    "A.VL_PIS",        "A.CST_COFINS",
        "A.VL_BC_COFINS", "A.ALIQ_COFINS", "A.QUANT_BC_COFINS", "A.VALOR_COFINS", "A.VL_COFINS",     "A.COD_CTA",
        "A.VL_ABAT_NT",   "A.CONTROLE"})
    c.colunas << QString::fromLatin1(n);
  // Each C170 line is joined to the 0200 item of its own import and filtered by the note key.
  c.resto = QStringList{QStringLiteral("FROM EFD_ICMS_C170 A")} + kJuncaoItem + filtro("CODNOTA");
  // The key is bound even when chaveNota is empty, because the filter line is always present.
  c.valores << ValorChave(chaveNota);
  // By default, items appear in their order within the note.
  c.ordemPadrao = QStringLiteral("ORDER BY A.NUM_ITEM");
  return dm.AbreConsultaPadrao(c.prefixo, linhasOuErro(c, ordem), c.valores);
}

DataSource* EFD_ICMS_InventH001(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  return registroInventario(dm, "EFD_ICMS_InventH001", NomeTabEfdIcms::regH001, codImporta, ordem);
}
DataSource* EFD_ICMS_InventH005(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  return registroInventario(dm, "EFD_ICMS_InventH005", NomeTabEfdIcms::regH005, codImporta, ordem);
}
DataSource* EFD_ICMS_InventH010(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  return registroInventario(dm, "EFD_ICMS_InventH010", NomeTabEfdIcms::regH010, codImporta, ordem);
}
DataSource* EFD_ICMS_InventH020(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  return registroInventario(dm, "EFD_ICMS_InventH020", NomeTabEfdIcms::regH020, codImporta, ordem);
}
DataSource* EFD_ICMS_InventH030(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  // This table is named by a literal string rather than a NomeTabEfdIcms constant.
  return registroInventario(dm, "EFD_ICMS_InventH030", QStringLiteral("EFD_ICMS_H030"), codImporta, ordem);
}

DataSource* EFD_ICMS_CsInventH010(TdmdbMovra& dm, const QString& codImporta, const QString& ordem) {
  Consulta c;
  c.prefixo = QStringLiteral("erro rotina dmdbMovra::EFD_ICMS_CsInventH010:");
  for (const char* n : {"A.CODIGO",
                        "A.CODIMPORTA",
                        "A.REG",
                        "A.NUM_LINHA_TXT",
                        "A.COD_ITEM",
                        "B.DESCR_ITEM",
                        "A.UNID COD_UNID",
                        "C.DESCR DESCR_UNID",
                        "A.QTD",
                        "A.VL_UNIT",
                        "A.VL_ITEM",
                        "A.IND_PROP",
                        "A.COD_PART",
                        "A.TXT_COMPL",
                        "A.COD_CTA",
                        "A.VL_ITEM_IR",
                        "B.CODIGO CODIGO_1",
                        "B.CODIMPORTA CODIMPORTA_1",
                        "B.REG REG_1",
                        "B.NUM_LINHA_TXT NUM_LINHA_TXT_1",
                        "B.COD_ITEM COD_ITEM_1",
                        "B.COD_BARRA",
                        "B.COD_ANT_ITEM",
                        "B.UNID_INV",
                        "B.TIPO_ITEM",
                        "B.COD_NCM",
                        "B.EX_IPI",
                        "B.COD_GEN",
                        "B.COD_LST",
                        "B.ALIQ_ICMS",
                        "B.CEST"})
    c.colunas << QString::fromLatin1(n);
  // The item (0200) and the unit (0190) are both matched within the same import as the H010 line,
  // and then the lines are filtered by that import.
  c.resto =
      QStringList{QStringLiteral("FROM EFD_ICMS_H010 A")} + kJuncaoItem +
      QStringList{QStringLiteral("LEFT OUTER JOIN EFD_ICMS_0190 C"),
                  QStringLiteral("    ON ( C.CODIMPORTA = A.CODIMPORTA"), QStringLiteral("    AND C.UNID = A.UNID )")} +
      filtro("CODIMPORTA");
  // The import code is required; a blank one throws before any file or query.
  c.valores << codigoDaImportacao(c.prefixo, codImporta);
  c.ordemPadrao = QStringLiteral("ORDER BY A.CODIGO");
  const QStringList linhas = linhasOuErro(c, ordem);
  // Here the file is written before the query opens, so a write failure stops the call with no
  // data set to close.
  try {
    gravaSql(QStringLiteral("EFD_ICMS_CsInventH010.txt"), linhas, c.valores);
  } catch (const std::exception& e) {
    falhaArquivo(c, linhas, e);
  }
  return dm.AbreConsultaPadrao(c.prefixo, linhas, c.valores);
}

// Sums VL_DOC over the rows of an already open query, split by IND_OPER into entries and exits.
TotaisNotas TotalizaNotas(fb::Query& notas) {
  const int operacao = notas.fieldIndex(QStringLiteral("IND_OPER"));
  // IND_OPER is required, as in the rows that EFD_ICMS_CsNotasComParticip returns.
  if (operacao < 0) throw fb::Error(QStringLiteral("a consulta não tem a coluna IND_OPER"));
  // Only the text "0" counts as an entry; any other value, empty included, counts as an exit,
  // matching the TIPO_OPER column.
  auto entrada = [&](int linha) { return notas.text(linha, operacao) == QLatin1String("0"); };
  TotaisNotas t;
  t.entradas = SomaDaColuna(notas, QStringLiteral("VL_DOC"), entrada).Formatado();
  t.saidas = SomaDaColuna(notas, QStringLiteral("VL_DOC"), [&](int linha) { return !entrada(linha); }).Formatado();
  return t;
}
