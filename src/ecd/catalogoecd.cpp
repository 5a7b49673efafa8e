/*
 * Describes the ECD layout catalogue once, as a static CatalogoLayout of four levels in the order
 * versions, blocks, registers and fields. Each level gives its table, a query name, a column
 * shared with the level above (none for versions), an ORDER BY clause, further names and its typed
 * columns. The query functions and editor steps are thin wrappers that pass a level index into the
 * shared catalogue routines, so those indexes, the entry order and the NivelEcd values must stay
 * in step. The three loaders read a layout file line by line, ask the user to confirm each line
 * and send an insert statement into the catalogue's tables.
 */
#include "ecd/catalogoecd.h"

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "fb/error.h"

const CatalogoLayout& CatalogoEcd() {
  using T = TipoColunaCatalogo;
  // Shorthand for one typed column; the names are Latin-1 literals.
  auto c = [](const char* nome, T tipo) { return ColunaCatalogo{QString::fromLatin1(nome), tipo}; };
  const QString porCodigo = QStringLiteral("ORDER BY CODIGO");
  // Built on the first call only; every later call returns the same object, so each level keeps
  // its niveis index while the program runs.
  static const CatalogoLayout catalogo{
      QStringLiteral("FrSpedECD"),
      QStringLiteral("TFrSpedECD"),
      {{NomeTabECD::versao, QStringLiteral("LayOutVersoesEcd"), QString(), porCodigo,
        QStringLiteral("EditaDados_OpVersoes"), QStringLiteral("BitBtn4"), QString(), QString(),
        {c("CODIGO", T::Chave), c("DESCRICAO", T::Texto), c("INICIO_VIGENCIA", T::Data), c("FIM_VIGENCIA", T::Data),
         c("CONTROLE", T::Numero)}},
       {NomeTabECD::layBlocos, QStringLiteral("LayoutBlocosEcd"), QStringLiteral("CODVERSAO"), porCodigo,
        QStringLiteral("EditaDados_OpBlocos"), QStringLiteral("BitBtn6"), QString(), QString(),
        {c("CODIGO", T::Chave), c("CODVERSAO", T::Chave), c("BLOCO", T::Texto), c("DESCRICAO", T::Texto),
         c("OBS", T::Texto), c("CONTROLE", T::Numero)}},
       {NomeTabECD::layTabs, QStringLiteral("LayoutTabsDoBlocoEcd"), QStringLiteral("CODBLOCO"), porCodigo,
        QStringLiteral("EditaDados_OpTabelas"), QStringLiteral("BitBtn8"), QString(), QString(),
        {c("CODIGO", T::Chave), c("CODBLOCO", T::Chave), c("TEXTO_REG", T::Texto), c("NOME", T::Texto),
         c("DESCRICAO", T::Texto), c("OCORRENCIAS", T::Texto), c("OBS", T::Texto), c("CONTROLE", T::Numero)}},
       {NomeTabECD::layCpos, QStringLiteral("LayoutCamposDaTabelaEcd"), QStringLiteral("CODTABELA"),
        QStringLiteral("ORDER BY ORDEM"), QStringLiteral("EditaDados_OpCampos"), QStringLiteral("BitBtn11"), QString(),
        QString(),
        {c("CODIGO", T::Chave), c("CODTABELA", T::Chave), c("NOME", T::Texto), c("REGISTRO", T::Numero),
         c("ORDEM", T::Numero), c("TIPO", T::Numero), c("TAM", T::Numero), c("DECIMAIS", T::Numero),
         c("DESCRICAO", T::Texto), c("VALORES_VALIDOS", T::Texto), c("OBRIGATORIO", T::Texto),
         c("REGRAS_VALIDACAO", T::Texto), c("CONTROLE", T::Numero)}}}};
  return catalogo;
}

DataSource* LayOutVersoesEcd(TdmdbMovra& dm, const QString& ordem) {
  // Level 0, the versions, has no level above it, hence the empty filter key.
  return AbreNivelCatalogo(dm, CatalogoEcd(), 0, QString(), ordem);
}

DataSource* LayoutBlocosEcd(TdmdbMovra& dm, const QString& codVersao, const QString& ordem) {
  // Level 1: only the blocks whose CODVERSAO matches codVersao.
  return AbreNivelCatalogo(dm, CatalogoEcd(), 1, codVersao, ordem);
}

DataSource* LayoutTabsDoBlocoEcd(TdmdbMovra& dm, const QString& codBloco, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcd(), 2, codBloco, ordem);
}

DataSource* LayoutCamposDaTabelaEcd(TdmdbMovra& dm, const QString& codTabela, const QString& ordem) {
  return AbreNivelCatalogo(dm, CatalogoEcd(), 3, codTabela, ordem);
}

// int(nivel) indexes niveis directly; NivelEcd runs 0 to 3 in the order the levels are listed
// above.
const NivelLayout& NivelCatalogo(NivelEcd nivel) { return CatalogoEcd().niveis[int(nivel)]; }

void ValidaOperacaoEdicao(NivelEcd nivel, int operacao) { ValidaOperacaoEdicao(CatalogoEcd(), int(nivel), operacao); }

ComandoCatalogo ComandoOperacaoCatalogo(NivelEcd nivel, int operacao, const QString& chave, const QStringList& textos) {
  return ComandoOperacaoCatalogo(CatalogoEcd(), int(nivel), operacao, chave, textos);
}

void ConfirmaOperacaoCatalogo(TdmdbMovra& dm, NivelEcd nivel, int operacao, const QString& chaveCarregada,
                              const QStringList& textos) {
  ConfirmaOperacaoCatalogo(dm, CatalogoEcd(), int(nivel), operacao, chaveCarregada, textos);
}

// ---------------------------------------------------------------------------------------------
// The loaders.

namespace {

void avisaArquivoNaoAberto(const QString& caminho) {
  dialogos().mostraMensagem(QStringLiteral("arquivo ") + caminho + QStringLiteral(" não pode ser aberto"));
}

// The registers loader's walk; false when the file cannot be opened.
bool carregaTabelas(TdmdbMovra& dm, const QString& caminho) {
  const FonteLinhas fonte = LinhasDoArquivo(caminho);
  if (!fonte) return false;
  // Each line split on ';' reaches the callback as f; its return value decides whether the walk
  // goes on, so false ends the loading.
  PercorreLinhasLayout(fonte, QStringLiteral("do arquivo ") + caminho, QLatin1Char(';'), 6, 0, true,
                       [&](const QStringList& f) {
    // The register code is left-padded with zeros to four characters: a field 10 becomes 0010,
    // stored as TEXTO_REG 0010 and NOME Registro0010.
    const QString codigo = CompletaEsquerda(f[3], 4, QLatin1Char('0'));
    // The row keeps the file's own keys for CODIGO and CODBLOCO, and the level field goes into OBS
    // as text, so 2 becomes "nivel 2".
    const ComandoCatalogo c = ComandoInsercao(
        NomeTabECD::layTabs,
        {QStringLiteral("CODIGO"), QStringLiteral("CODBLOCO"), QStringLiteral("TEXTO_REG"), QStringLiteral("NOME"),
         QStringLiteral("DESCRICAO"), QStringLiteral("OCORRENCIAS"), QStringLiteral("OBS")},
        {ValorChave(f[0]), ValorChave(f[1]), ValorTexto(codigo), ValorTexto(QStringLiteral("Registro") + codigo),
         ValorTexto(f[2]), ValorTexto(f[5]), ValorTexto(QStringLiteral("nivel ") + f[4])});
    // The user sees the statement with its values written in; a No ends the whole walk here, not
    // just this line.
    if (!PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')))) return false;
    EnviaComandoCarga(dm, c);
    return true;
  });
  // True even when the user stopped early: false means only that the file could not be opened.
  return true;
}

}  // namespace

void CarregaTabelasEcd(TdmdbMovra& dm, const QString& caminho) {
  // The rows carry the file's keys: whatever way the loading ends, the table's generator is then
  // raised to the highest key, so the editor's next "Novo" draws a free one.
  bool aberto = false;
  try {
    aberto = carregaTabelas(dm, caminho);
  } catch (...) {
    // Rows sent before the failure stay, so the generator must still catch up with their keys
    // before the error goes on up.
    AlcancaMaiorCodigo(dm.tr, NomeTabECD::layTabs);
    throw;
  }
  AlcancaMaiorCodigo(dm.tr, NomeTabECD::layTabs);
  // The file message comes after the generator step, which also runs when the file was not opened.
  if (!aberto) avisaArquivoNaoAberto(caminho);
}

void CarregaCamposEcd(TdmdbMovra& dm, const QString& caminho, const QString& codTabela) {
  const FonteLinhas fonte = LinhasDoArquivo(caminho);
  if (!fonte) {
    avisaArquivoNaoAberto(caminho);
    return;
  }
  auto texto = [](const QString& t) { return ValorTexto(t); };
  CargaLayout carga;
  carga.tabela = NomeTabECD::layCpos;
  // Eight fields at least, since fields 0 to 7 are all read below.
  carga.minimo = 8;
  // Column index -1 takes no field, so every row gets codTabela. Field 0 feeds both ORDEM and
  // REGISTRO, so a line beginning with 3; stores 3 in each.
  carga.colunas = {{QStringLiteral("CODTABELA"), -1, [&](const QString&) { return ValorChave(codTabela); }},
                   {QStringLiteral("ORDEM"), 0, ValorNumero},
                   {QStringLiteral("REGISTRO"), 0, ValorNumero},
                   {QStringLiteral("NOME"), 1, texto},
                   {QStringLiteral("DESCRICAO"), 2, texto},
                   {QStringLiteral("TIPO"), 3, [](const QString& t) { return QVariant(TipoLayoutEcd(t)); }},
                   {QStringLiteral("TAM"), 4, [](const QString& t) { return QVariant(TextoParaInteiro(t)); }},
                   {QStringLiteral("DECIMAIS"), 5, [](const QString& t) { return QVariant(TextoParaInteiro(t)); }},
                   {QStringLiteral("VALORES_VALIDOS"), 6, texto},
                   {QStringLiteral("OBRIGATORIO"), 7, texto}};
  carga.perguntaCampos = [](const QStringList& f) { return f.mid(0, 8).join(QLatin1Char('\n')); };
  carga.perguntaComando = true;
  carga.rotina = QStringLiteral("ERRO ROTINA TFrSpedECD::Button17Click:\n");
  CarregaLinhasLayout(dm, fonte, QStringLiteral("do arquivo ") + caminho, carga);
}

void CarregaBlocosEcd(TdmdbMovra& dm, const QString& caminho, const QString& codVersao) {
  const FonteLinhas fonte = LinhasDoArquivo(caminho);
  if (!fonte) {
    avisaArquivoNaoAberto(caminho);
    return;
  }
  PercorreLinhasLayout(fonte, QStringLiteral("do arquivo ") + caminho, QLatin1Char('\t'), 2, 1, true,
                       [&](const QStringList& f) {
    // Unlike the registers loader, a No here skips just this line and the walk goes on with the
    // next.
    if (!PerguntaSimNao(f.join(QLatin1Char('\n')))) return true;
    // A new CODIGO is drawn from the blocks generator for every confirmed line before the
    // statement is shown, so a No at the second question leaves that drawn key unused.
    const ComandoCatalogo c = ComandoInsercao(
        NomeTabECD::layBlocos,
        {QStringLiteral("CODIGO"), QStringLiteral("CODVERSAO"), QStringLiteral("BLOCO"), QStringLiteral("DESCRICAO")},
        {dm.PegaGenProcedure(NomeTabECD::layBlocos), ValorChave(codVersao), ValorTexto(f[0]), ValorTexto(f[1])});
    if (PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')))) EnviaComandoCarga(dm, c);
    return true;
  });
}

QStringList TextoCreateTableEcd(const QString& nome, fb::Query* campos) {
  return TextoCreateTable(QStringLiteral("ECD_"), nome, campos);
}

QStringList TabelasEcd(TdmdbMovra& dm) { return TabelasComPrefixo(dm, {QStringLiteral("ECD")}); }
