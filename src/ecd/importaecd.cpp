/*
 * Declares the 19 stored ECD registers as one static table. For each register code it gives the
 * target table ECD_REG_<code> and which split field feeds which column, and that table is handed
 * to the shared ImportadorArquivo. Importa resets the public counters, copies this object's
 * progress callbacks into the importer, and supplies callbacks that recognise the file, create the
 * header row, keep the final counts and clear CodImporta if the header is undone. A running
 * analytic-account number is kept in the importer's link slot 0, written by I050 lines and read by
 * the I051 lines below them. Deletion and the window's register check read the same register list.
 */
#include "ecd/importaecd.h"

#include <vector>

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/importacoes.h"
#include "core/importador.h"

namespace {

// Shared by import and deletion so both use the same names: I050 gives ECD_REG_I050.
QString tabelaDoRegistro(const QString& codigo) { return QStringLiteral("ECD_REG_") + codigo; }

// The running number of the analytic accounts: each I050 of an analytic account ('A') takes the
// next one; the lines under it (I051) carry the current one. It starts at 0 at every import.
constexpr int kContaAnalitica = 0;

// A null slot, before any analytic I050 was read, counts as 0.
int contaAtual(LinhaLida& l) { return l.vinculo(kContaAnalitica).isNull() ? 0 : l.vinculo(kContaAnalitica).toInt(); }

// Positions are indexes of the split line; field 1 is the register code, since the 0000 line is
// recognised by LECD in field 2.
ColunaImportada T(const char* c, int p) { return ColTexto(QString::fromLatin1(c), p); }
ColunaImportada N(const char* c, int p) { return ColNumero(QString::fromLatin1(c), p); }
ColunaImportada L() { return ColLinha(); }
// In an I050 line: the account's number when it is analytic, else 0.
ColunaImportada ContaDoI050() {
  return ColCalculada(QStringLiteral("IX_CTA_ANALITICA"), [](LinhaLida& l) {
    // Field 4 is IND_CTA; any value but A stores 0 and leaves the counter as it was.
    if (l.campos.value(4) != QLatin1String("A")) return QVariant(0);
    const int n = contaAtual(l) + 1;
    l.vinculo(kContaAnalitica) = n;
    return QVariant(n);
  });
}
ColunaImportada ContaAtual() {
  return ColCalculada(QStringLiteral("IX_CTA_ANALITICA"), [](LinhaLida& l) { return QVariant(contaAtual(l)); });
}

RegistroImportado R(const char* codigo, std::vector<ColunaImportada> colunas) {
  RegistroImportado r;
  r.codigo = QString::fromLatin1(codigo);
  r.tabela = tabelaDoRegistro(r.codigo);
  r.colunas = std::move(colunas);
  return r;
}

const std::vector<RegistroImportado>& registros() {
  // The order of the entries is the dispatch order that Registros reports.
  static const std::vector<RegistroImportado> r = {
      R("0000", {T("REG", 1), T("LECD", 2), N("DT_INI", 3), N("DT_FIN", 4), T("NOME", 5), T("CNPJ", 6), T("UF", 7),
                 T("IE", 8), N("COD_MUN", 9), T("IM", 10), T("IND_SIT_ESP", 11), T("IND_SIT_INI_PER", 12),
                 T("IND_NIRE", 13), T("IND_FIN_ESC", 14), T("COD_HASH_SUB", 15), T("IND_GRANDE_PORTE", 16),
                 T("TIP_ECD", 17), T("COD_SCP", 18), T("IDENT_MF", 19), T("IND_ESC_CONS", 20)}),
      R("0007", {T("REG", 1), T("COD_ENT_REF", 2), T("COD_INSCR", 3)}),
      R("I050", {T("REG", 1), L(), N("DT_ALT", 2), N("COD_NAT", 3), T("IND_CTA", 4), ContaDoI050(), N("NIVEL", 5),
                 T("COD_CTA", 6), T("COD_CTA_SUP", 7), T("CTA", 8)}),
      R("I051", {ContaAtual(), T("REG", 1), L(), T("COD_PLAN_REF", 2), T("COD_CCUS", 3), T("COD_CTA_REF", 4)}),
      R("I052", {T("REG", 1), L(), T("COD_CCUS", 2), T("COD_AGL", 3)}),
      R("I053", {T("REG", 1), L(), T("COD_IDT", 2), T("COD_CNT_CORR", 3), T("NAT_SUB_CNT", 4)}),
      R("I075", {T("REG", 1), L(), T("COD_HIST", 2), T("DESCR_HIST", 3)}),
      R("I100", {T("REG", 1), L(), N("DT_ALT", 2), T("COD_CCUS", 3), T("CCUS", 4)}),
      R("I150", {T("REG", 1), L(), N("DT_INI", 2), N("DT_FIN", 3)}),
      R("I151", {T("REG", 1), L(), T("ASSIN_DIG", 2)}),
      R("I155", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_SLD_INI", 4), T("IND_DC_INI", 5),
                 N("VL_DEB", 6), N("VL_CRED", 7), N("VL_SLD_FIN", 8), T("IND_DC_FIN", 9)}),
      R("I157", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_SLD_INI", 4), T("IND_DC_INI", 5)}),
      R("I200", {T("REG", 1), L(), T("NUM_LCTO", 2), N("DT_LCTO", 3), N("VL_LCTO", 4), T("IND_LCTO", 5),
                 N("DT_LCTO_EXT", 6)}),
      R("I250", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_DC", 4), T("IND_DC", 5), T("NUM_ARQ", 6),
                 T("COD_HIST_PAD", 7), T("HIST", 8), T("COD_PART", 9)}),
      R("I350", {T("REG", 1), L(), N("DT_RES", 2)}),
      R("I355", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_CTA", 4), T("IND_DC", 5)}),
      R("J005", {T("REG", 1), L(), N("DT_INI", 2), N("DT_FIN", 3), N("ID_DEM", 4), T("CAB_DEM", 5)}),
      R("J100", {T("REG", 1), L(), T("COD_AGL", 2), T("IND_COD_AGL", 3), N("NIVEL_AGL", 4), T("COD_AGL_SUP", 5),
                 T("IND_GRP_BAL", 6), T("DESCR_COD_AGL", 7), N("VL_CTA_INI", 8), T("IND_DC_CTA_INI", 9),
                 N("VL_CTA_FIN", 10), T("IND_DC_CTA_FIN", 11), T("NOTA_EXP_REF", 12)}),
      R("J150", {T("REG", 1), L(), T("COD_AGL", 2), T("IND_COD_AGL", 3), N("NIVEL_AGL", 4), T("COD_AGL_SUP", 5),
                 T("DESCR_COD_AGL", 6), N("VL_CTA", 7), T("IND_DC_CTA", 8)}),
  };
  return r;
}

}  // namespace

const QStringList& ImportadorEcd::Registros() {
  static const QStringList l = [] {
    QStringList r;
    for (const RegistroImportado& reg : registros()) r << reg.codigo;
    return r;
  }();
  return l;
}

QString ImportadorEcd::CriaRegistroImportaECD(const QString& caminho, bool mostraArquivo) {
  return QString::number(GravaCabecalhoImportacao(dm_, NomeTabECD::cadImporta, caminho, mostraArquivo));
}

void ImportadorEcd::Importa(const QString& caminho, bool mostraArquivo) {
  cc_linha = 0;
  Completa = false;
  MensagemFinal.clear();
  cc_cta_analitica = 0;
  CodImporta.clear();
  ImportadorArquivo importador(dm_, QStringLiteral("TFrSpedECD::Importa"), QStringLiteral("CODIMPORTA"), registros(), 1);
  // Copies only the AndamentoImportacao part of this object, its progress callbacks, into the
  // importer.
  static_cast<AndamentoImportacao&>(importador) = *this;
  importador.mostraArquivo = mostraArquivo;  // before the import waits for the database
  importador.cabecalho = NomeTabECD::cadImporta;
  importador.tipoArquivo = QStringLiteral("ECD");
  // The file is taken as ECD when a line's field 2 reads LECD, as in the 0000 line.
  importador.reconhece = [](const LinhaLida& l) { return l.campos.value(2) == QLatin1String("LECD"); };
  // Receives the count of lines read and the final link slots; slot 0 holds the last
  // analytic-account number.
  importador.aoTerminar = [this](qint64 lidas, const std::vector<QVariant>& v) {
    cc_linha = lidas;
    cc_cta_analitica = v[kContaAnalitica].toInt();
  };
  importador.aoDesfazerCabecalho = [this] { CodImporta.clear(); };
  // Called by the importer to create the header row. It passes false since the importer already
  // holds mostraArquivo, and the returned key goes to the importer along with the CODIMPORTA
  // column name.
  importador.Importa(caminho, [&]() -> QVariant {
    CodImporta = CriaRegistroImportaECD(caminho, false);
    return CodImporta.toInt();
  });
  Completa = importador.Completa();
  MensagemFinal = MensagemFimImportacao(importador);
}

void ExcluiImportacaoEcd(TdmdbMovra& dm, int codImporta, const std::function<void()>& aCadaTabela) {
  QStringList tabelas;
  // Built from the same register list as the import, so every table an import writes is emptied.
  for (const QString& r : ImportadorEcd::Registros()) tabelas << tabelaDoRegistro(r);
  ExcluiImportacao(dm, tabelas, QStringLiteral("CODIMPORTA"), NomeTabECD::cadImporta, codImporta, aCadaTabela);
}

DataSource* TabEcdImportados(TdmdbMovra& dm, const QString& ordem) {
  return ListaImportacoes(dm, QStringLiteral("TdmdbMovra::TabEcdImportados"), NomeTabECD::cadImporta, ordem);
}

DataSource* CsLayOutsEcd(TdmdbMovra& dm, const QString& ordem) {
  return ListaRegistrosCatalogo(dm, QStringLiteral("TdmdbMovra::CsLayOutsEcd"), NomeTabECD::versao,
                                NomeTabECD::layBlocos, NomeTabECD::layTabs, ordem);
}
