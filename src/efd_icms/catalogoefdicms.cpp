/*
 * Builds the read-only EFD ICMS/IPI layout catalogue as a four-level chain: versions, blocks,
 * registers and fields, each filtered by the key of the level above. The first three levels open
 * through AbreNivelCatalogo by their index in that chain. Field rows load from a ';' file through
 * the shared layout loader. The module's table names come from the data module and can be narrowed
 * to those that begin with EFD_ICMS.
 */
#include "efd_icms/catalogoefdicms.h"

#include <QRegularExpression>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"

const CatalogoLayout& CatalogoEfdIcms() {
  // The default order of the three upper levels; the field level orders by NUM_ORDEM instead.
  const QString porCodigo = QStringLiteral("ORDER BY CODIGO");
  // Browsed only: no editor, so no columns, filling routines or guards.
  static const CatalogoLayout catalogo{
      QStringLiteral("FrSpedEfdIcmsIpi"),
      QStringLiteral("TFrSpedEfdIcmsIpi"),
      {{NomeTabEfdIcms::versao, QStringLiteral("CadVersoesLayoutEfdIcmsIpi"), QString(), porCodigo, {}, {}, {}, {}, {}},
       {NomeTabEfdIcms::layBlocos, QStringLiteral("CadLayoutEfdIcmsIpi_Blocos"), QStringLiteral("CODVERSAO"), porCodigo,
        {}, {}, {}, {}, {}},
       {NomeTabEfdIcms::layTabs, QStringLiteral("CadLayoutEfdIcmsIpi_Tabelas"), QStringLiteral("CODBLOCO"), porCodigo,
        {}, {}, {}, {}, {}},
       {NomeTabEfdIcms::layCpos, QString(), QStringLiteral("CODTABELA"), QStringLiteral("ORDER BY NUM_ORDEM"), {}, {},
        {}, {}, {}}}};
  return catalogo;
}

DataSource* CadVersoesLayoutEfdIcmsIpi(TdmdbMovra& dm, const QString& ordem) {
  // Index 0 is the versions level, which has no parent column, so the parent key passed is empty.
  return AbreNivelCatalogo(dm, CatalogoEfdIcms(), 0, QString(), ordem);
}

DataSource* CadLayoutEfdIcmsIpi_Blocos(TdmdbMovra& dm, const QString& codversao, const QString& ordem) {
  // Index 1 is the blocks level, filtered on its CODVERSAO column by codversao.
  return AbreNivelCatalogo(dm, CatalogoEfdIcms(), 1, codversao, ordem);
}

DataSource* CadLayoutEfdIcmsIpi_Tabelas(TdmdbMovra& dm, const QString& codbloco, const QString& ordem) {
  // Index 2 is the registers level, filtered on CODBLOCO by codbloco.
  return AbreNivelCatalogo(dm, CatalogoEfdIcms(), 2, codbloco, ordem);
}

bool CarregaCamposEfdIcms(TdmdbMovra& dm, const QString& caminho) {
  const FonteLinhas fonte = LinhasDoArquivo(caminho);
  if (!fonte) {
    dialogos().mostraMensagem(QStringLiteral("arquivo [") + caminho + QStringLiteral("] não pode ser aberto"));
    return false;
  }
  // Each integer column gets its own parser, so ValorInteiroLayout is told which column the text
  // belongs to.
  auto inteiro = [](const char* coluna) {
    return [c = QString::fromLatin1(coluna)](const QString& t) { return ValorInteiroLayout(t, c); };
  };
  auto texto = [](const QString& t) { return ValorTexto(t); };
  CargaLayout carga;
  carga.tabela = NomeTabEfdIcms::layCpos;
  // Eight is the count of mapped fields, at positions 0 to 7; a line with fewer fields ends the
  // loading.
  carga.minimo = 8;
  carga.colunas = {{QStringLiteral("CODTABELA"), 0, inteiro("CODTABELA")},
                   {QStringLiteral("NUM_ORDEM"), 1, inteiro("NUM_ORDEM")},
                   {QStringLiteral("NOME_CAMPO"), 2, texto},
                   {QStringLiteral("DESCRICAO"), 3, texto},
                   {QStringLiteral("TIPO"), 4, texto},
                   {QStringLiteral("TAM"), 5, inteiro("TAM")},
                   {QStringLiteral("DECIMAIS"), 6, inteiro("DECIMAIS")},
                   {QStringLiteral("OBRIGA"), 7, texto}};
  // Formats a line's fields one per line inside brackets for the question; for example, fields A
  // and B give "[A\nB\n]".
  carga.perguntaCampos = [](const QStringList& f) {
    QString t;
    for (const QString& c : f) t += c + QLatin1Char('\n');
    return QLatin1Char('[') + t + QLatin1Char(']');
  };
  return CarregaLinhasLayout(dm, fonte, QStringLiteral("do arquivo ") + caminho, carga);
}

QStringList TabelasEfdIcms(TdmdbMovra& dm) {
  QStringList tabelas;
  dm.PegaTabelasEfdIcms(tabelas);
  return tabelas;
}

QStringList TabelasDaImportacaoEfdIcms(TdmdbMovra& dm) {
  // Keeps only names that start with EFD_ICMS, so EFD_ICMS_C100 stays while EFD_I0_0123_CAMPOS is
  // dropped.
  return TabelasEfdIcms(dm).filter(QRegularExpression(QStringLiteral("^EFD_ICMS")));
}
