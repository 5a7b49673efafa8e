/*
 * Describes the four-level ECF layout catalogue (versions, blocks, registers, fields) as one
 * static table, and routes opening a level and checking for subordinate rows through generic
 * catalogue routines by level index. Each level entry gives its table, a routine name, its parent
 * link column, its default order, further names, its child table with the child's link column, and
 * its typed columns. On top of that, the file builds a joined listing of one version's fields and
 * an indented outline of a version. It also produces CREATE TABLE text and the list of ECF tables,
 * and turns text lines into field insert commands.
 */
#include "ecf/catalogoecf.h"

#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"

// The catalogue is a function-local static, built on the first call and returned by reference
// afterwards. c and porCodigo are only used during that first construction.
const CatalogoLayout& CatalogoEcf() {
  using T = TipoColunaCatalogo;
  auto c = [](const char* nome, T tipo) { return ColunaCatalogo{QString::fromLatin1(nome), tipo}; };
  const QString porCodigo = QStringLiteral("ORDER BY CODIGO");
  static const CatalogoLayout catalogo{
      QStringLiteral("FrSpedEcf"),
      QStringLiteral("TFrSpedEcf"),
      {{NomeTabECF::versao, QStringLiteral("LayOutVersoesECF"), QString(), porCodigo,
        QStringLiteral("EditaDados_OpLayEcfVersao"), QStringLiteral("BitBtn5"), NomeTabECF::layBlocos,
        QStringLiteral("CODVERSAO"),
        {c("CODIGO", T::Chave), c("DESCRICAO", T::Texto), c("INICIO_VIGENCIA", T::Data), c("FIM_VIGENCIA", T::Data),
         c("CONTROLE", T::Inteiro)}},
       {NomeTabECF::layBlocos, QStringLiteral("AbreTabBlocosECF"), QStringLiteral("CODVERSAO"), porCodigo,
        QStringLiteral("EditaDados_OpCadLayEcfBlocos"), QStringLiteral("BitBtn9"), NomeTabECF::layTabs,
        QStringLiteral("CODBLOCO"),
        {c("CODIGO", T::Chave), c("CODVERSAO", T::Chave), c("BLOCO", T::Texto), c("DESCRICAO", T::Texto),
         c("OBS", T::Texto), c("CONTROLE", T::Inteiro)}},
       {NomeTabECF::layTabs, QStringLiteral("AbreLayTabelasECF"), QStringLiteral("CODBLOCO"), porCodigo,
        QStringLiteral("EditaDados_OpCadLayEcfTabs"), QStringLiteral("BitBtn7"), NomeTabECF::layCpos,
        QStringLiteral("CODTABELA"),
        {c("CODIGO", T::Chave), c("CODBLOCO", T::Chave), c("TEXTO_REG", T::Texto), c("NOME", T::Texto),
         c("DESCRICAO", T::Texto), c("OCORRENCIAS", T::Texto), c("OBS", T::Texto), c("CONTROLE", T::Inteiro)}},
       {NomeTabECF::layCpos, QStringLiteral("AbreLayCamposECF"), QStringLiteral("CODTABELA"),
        QStringLiteral("ORDER BY ORDEM"), QStringLiteral("EditaDados_OpLayEcfCampos"), QStringLiteral("BitBtn11"),
        QString(), QString(),
        {c("CODIGO", T::Chave), c("CODTABELA", T::Chave), c("REGISTRO", T::Inteiro), c("ORDEM", T::Inteiro),
         c("TIPO", T::Inteiro), c("TAM", T::Inteiro), c("DECIMAIS", T::Inteiro), c("NOME", T::Texto),
         c("DESCRICAO", T::Texto), c("VALORES_VALIDOS", T::Texto), c("OBRIGATORIO", T::Texto),
         c("REGRAS_VALIDACAO", T::Texto), c("CONTROLE", T::Inteiro)}}}};
  return catalogo;
}

// The wrappers pass level 0 to 3 in order; versions have no parent, so level 0 gets an empty code.
DataSource* LayOutVersoesECF(TdmdbMovra& dm, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcf(), 0, QString(), ordem);
}

DataSource* AbreTabBlocosECF(TdmdbMovra& dm, const QString& codversao, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcf(), 1, codversao, ordem);
}

DataSource* AbreLayTabelasECF(TdmdbMovra& dm, const QString& codbloco, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcf(), 2, codbloco, ordem);
}

DataSource* AbreLayCamposECF(TdmdbMovra& dm, const QString& codtabela, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcf(), 3, codtabela, ordem);
}

// A caller's order is checked by ValidaOrdem before it is pasted into the SQL, and any failure is
// rethrown as fb::Error carrying this routine's prefix. An empty order falls back to the default
// sort.
DataSource* AbreLayOutsVersao(TdmdbMovra& dm, const QString& codversao, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::AbreLayOutsVersao: ");
  if (!ordem.isEmpty()) {
    try {
      ValidaOrdem(ordem);
    } catch (const std::exception& e) {
      throw fb::Error(prefixo + fb::messageOf(e));
    }
  }
  QStringList sql{QStringLiteral("SELECT ")};
  // Every column gets a trailing comma, and D.CONTROLE is appended after the loop without one,
  // which closes the list. The aliases name the joined descriptions VERSAO, BLOCO and TABELA, and
  // the field name CAMPO.
  for (const char* col :
       {"A.CODIGO", "D.DESCRICAO VERSAO", "C.DESCRICAO BLOCO", "B.DESCRICAO TABELA", "A.NOME CAMPO", "A.ORDEM",
        "A.TIPO", "A.TAM", "A.DECIMAIS", "A.DESCRICAO", "A.VALORES_VALIDOS", "A.OBRIGATORIO", "A.REGRAS_VALIDACAO",
        "A.CODTABELA", "A.REGISTRO", "A.CONTROLE", "B.CODIGO", "B.CODBLOCO", "B.NOME", "B.OCORRENCIAS", "B.OBS",
        "B.CONTROLE", "C.CODIGO", "C.CODVERSAO", "C.BLOCO", "C.OBS", "C.CONTROLE", "D.CODIGO", "D.INICIO_VIGENCIA",
        "D.FIM_VIGENCIA"})
    sql << QString::fromLatin1(col) + QLatin1Char(',');
  sql << QStringLiteral("D.CONTROLE") << QStringLiteral("FROM ") + NomeTabECF::layCpos + QStringLiteral(" A")
      << QStringLiteral("LEFT OUTER JOIN ") + NomeTabECF::layTabs + QStringLiteral(" B")
      << QStringLiteral("    ON ( B.CODIGO = A.CODTABELA )")
      << QStringLiteral("LEFT OUTER JOIN ") + NomeTabECF::layBlocos + QStringLiteral(" C")
      << QStringLiteral("    ON ( C.CODIGO = B.CODBLOCO )")
      << QStringLiteral("LEFT OUTER JOIN ") + NomeTabECF::versao + QStringLiteral(" D")
      << QStringLiteral("    ON ( D.CODIGO = C.CODVERSAO )")
      // The chosen version's fields only: the view is titled with that version.
      << QStringLiteral("WHERE D.CODIGO = ?")
      << (ordem.isEmpty() ? QStringLiteral("ORDER BY D.CODIGO, C.CODIGO, B.CODIGO, A.ORDEM")
                          : QStringLiteral("ORDER BY ") + ordem);
  // The single ? is bound to codversao through ValorChave.
  return dm.AbreConsultaPadrao(prefixo, sql, {ValorChave(codversao)});
}

// Any nonzero result of TemRegSubord counts as having subordinate rows.
bool ECF_0101_VERSAO_TemRegSubord(TdmdbMovra& dm, const QString& codigo) {
  return TemRegSubord(dm, CatalogoEcf(), 0, codigo) != 0;
}
bool ECF_0105_LAYBLOCOS_TemRegSubord(TdmdbMovra& dm, const QString& codigo) {
  return TemRegSubord(dm, CatalogoEcf(), 1, codigo) != 0;
}
bool ECF_0108_LAYTABS_TemRegSubord(TdmdbMovra& dm, const QString& codigo) {
  return TemRegSubord(dm, CatalogoEcf(), 2, codigo) != 0;
}
bool ECF_0112_LAYCPOS_TemRegSubord(TdmdbMovra& dm, const QString& codigo) {
  return TemRegSubord(dm, CatalogoEcf(), 3, codigo) != 0;
}

namespace {

// The rows of a listing as (CODIGO, DESCRICAO) pairs; the query is given back before returning.
QList<std::pair<QString, QString>> codigosEDescricoes(TdmdbMovra& dm, DataSource* ds) {
  fb::Query* q = ds->dataSet();
  QList<std::pair<QString, QString>> r;
  try {
    // All rows are fetched first, so rowCount covers the whole result before the copy loop.
    q->fetchAll();
    const int cCodigo = q->fieldIndex(QStringLiteral("CODIGO")), cDesc = q->fieldIndex(QStringLiteral("DESCRICAO"));
    for (int i = 0; i < q->rowCount(); ++i) r.append({q->text(i, cCodigo), q->text(i, cDesc)});
  } catch (...) {
    // The query is closed on any exception before rethrowing, so a failure deep in the outline
    // still gives back this level's query.
    dm.FechaQueryGenerico(ds);
    throw;
  }
  dm.FechaQueryGenerico(ds);
  return r;
}

}  // namespace

// The outline puts each block description at the margin, each register under it with "       ** ",
// and each field with "           *** ". For example, one block holding one register with two
// fields yields four lines. Each list is copied out and its query closed before the nested level
// is opened.
QStringList EsbocoVersaoEcf(TdmdbMovra& dm, const QString& codversao) {
  QStringList linhas;
  for (const auto& [bloco, descBloco] : codigosEDescricoes(dm, AbreTabBlocosECF(dm, codversao, QString()))) {
    linhas << descBloco;
    for (const auto& [tabela, descTabela] : codigosEDescricoes(dm, AbreLayTabelasECF(dm, bloco, QString()))) {
      linhas << QStringLiteral("       ** ") + descTabela;
      for (const auto& campo : codigosEDescricoes(dm, AbreLayCamposECF(dm, tabela, QString())))
        linhas << QStringLiteral("           *** ") + campo.second;
    }
  }
  return linhas;
}

QStringList TextoCreateTableEcf(const QString& nome, fb::Query* campos) {
  // Passes "ECF_" as the prefix along with the register name and the field rows.
  return TextoCreateTable(QStringLiteral("ECF_"), nome, campos);
}

QStringList TabelasEcf(TdmdbMovra& dm) { return TabelasComPrefixo(dm, {QStringLiteral("ECF")}); }

void MontaComandosCamposEcf(TdmdbMovra& dm, const QStringList& texto, QStringList& linhas, QStringList& comandos) {
  auto inteiro = [](const char* coluna) {
    return [c = QString::fromLatin1(coluna)](const QString& t) { return ValorInteiroLayout(t, c); };
  };
  auto textoDe = [](const QString& t) { return ValorTexto(t); };
  CargaLayout carga;
  carga.tabela = NomeTabECF::layCpos;
  // The colunas below read source positions 0 through 8, nine in all, the same count as minimo.
  carga.minimo = 9;
  // Source position 1 feeds both ORDEM and REGISTRO. REGRAS_VALIDACAO reads no position (-1) and
  // is always set to "0".
  carga.colunas = {{QStringLiteral("CODTABELA"), 0, inteiro("CODTABELA")},
                   {QStringLiteral("ORDEM"), 1, inteiro("ORDEM")},
                   {QStringLiteral("REGISTRO"), 1, inteiro("REGISTRO")},
                   {QStringLiteral("NOME"), 2, textoDe},
                   {QStringLiteral("DESCRICAO"), 3, textoDe},
                   {QStringLiteral("TIPO"), 4, inteiro("TIPO")},
                   {QStringLiteral("TAM"), 5, inteiro("TAM")},
                   {QStringLiteral("DECIMAIS"), 6, inteiro("DECIMAIS")},
                   {QStringLiteral("VALORES_VALIDOS"), 7, textoDe},
                   {QStringLiteral("OBRIGATORIO"), 8, textoDe},
                   {QStringLiteral("REGRAS_VALIDACAO"), -1, [](const QString&) { return QVariant(QStringLiteral("0")); }}};
  carga.perguntaCampos = [](const QStringList& f) { return f.join(QLatin1Char('\n')) + QLatin1Char('\n'); };
  carga.perguntaComando = true;
  carga.naoEncerra = true;
  carga.rotina = QStringLiteral("erro rotina TFrSpedEcf::Button53Click: ");
  // For each accepted line, comandos gets the command with its literals, joined by newlines.
  // linhas gets a readable INSERT: the key followed by each field text. For example, key "5" with
  // fields "1" and "2" ends in "VALUES ( 5, 1, 2 );".
  carga.registra = [&](const QString& chave, const QStringList& f, const ComandoCatalogo& c, bool) {
    comandos << c.comLiterais().join(QLatin1Char('\n'));
    QString l = QStringLiteral("INSERT INTO ") + NomeTabECF::layCpos +
                QStringLiteral(" ( CODIGO,CODTABELA,NOME,REGISTRO,ORDEM,TIPO,TAMANHO,DECIMAIS,DESCRICAO,VALORES_VALIDOS,"
                               "OBRIGATORIO,REGRAS_VALIDACAO ) VALUES ( ") +
                chave;
    for (const QString& p : f) l += QStringLiteral(", ") + p;
    linhas << l + QStringLiteral(" );");
  };
  // The source lines come from LinhasDoTexto(texto), with "do texto de origem" passed along to
  // name the source.
  CarregaLinhasLayout(dm, LinhasDoTexto(texto), QStringLiteral("do texto de origem"), carga);
}
