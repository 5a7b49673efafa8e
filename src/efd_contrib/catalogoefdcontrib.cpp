/*
 * Describes two layout catalogues for the shared catalogue routines. Each is a function-local
 * static, built on the first call and returned by reference. The main catalogue has four levels in
 * a chain: versions, blocks, registers and fields. Each level's entry gives its table, the column
 * that ties it to the level above (empty at the top), its order line, the next level's table with
 * the column by which that level points back, and its columns with their types. The auxiliary
 * catalogue fills one level and leaves the other three empty.
 */
#include "efd_contrib/catalogoefdcontrib.h"

const CatalogoLayout& CatalogoEfdContrib() {
  using T = TipoColunaCatalogo;
  // Turns a Latin-1 literal and a type into a column description.
  auto c = [](const char* nome, T tipo) { return ColunaCatalogo{QString::fromLatin1(nome), tipo}; };
  // Built on every call, but only the first call reads it, when the static below is initialized.
  const QString porCodigo = QStringLiteral("ORDER BY CODIGO");
  // Initialized once, on the first call, under the language's thread-safe rule for local statics,
  // so the returned reference stays valid for the rest of the program.
  static const CatalogoLayout catalogo{
      QStringLiteral("FrEfdContribuicoes"),
      QStringLiteral("TFrEfdContribuicoes"),
      {{QStringLiteral("EFD_CTRIB_0120_VER"), QStringLiteral("CadEfdContriVersoes"), QString(), porCodigo,
        QStringLiteral("EditaDados_OpVersoes"), QStringLiteral("BitBtn7"), QStringLiteral("EFD_CTRIB_0121_BLOCOS"),
        QStringLiteral("CODVERSAO"),
        {c("CODIGO", T::Chave), c("DESCRICAO", T::Texto), c("INICIO_VIGENCIA", T::Data), c("FIM_VIGENCIA", T::Data),
         c("CONTROLE", T::Inteiro)}},
       {QStringLiteral("EFD_CTRIB_0121_BLOCOS"), QStringLiteral("CadEfdContriBlocos"), QStringLiteral("CODVERSAO"),
        porCodigo, QStringLiteral("EditaDados_OpBlocos"), QStringLiteral("BitBtn9"),
        QStringLiteral("EFD_CTRIB_0122_TABS"), QStringLiteral("CODBLOCO"),
        {c("CODIGO", T::Chave), c("CODVERSAO", T::Chave), c("BLOCO", T::Texto), c("DESCRICAO", T::Texto),
         c("OBS", T::Texto), c("CONTROLE", T::Inteiro)}},
       {QStringLiteral("EFD_CTRIB_0122_TABS"), QStringLiteral("CadEfdContriTabs"), QStringLiteral("CODBLOCO"),
        porCodigo, QStringLiteral("EditaDados_OpTabelas"), QStringLiteral("BitBtn11"),
        QStringLiteral("EFD_CTRIB_0123_CAMPOS"), QStringLiteral("CODTABELA"),
        {c("CODIGO", T::Chave), c("CODBLOCO", T::Chave), c("TEXTO_REG", T::Texto), c("NOME", T::Texto),
         c("DESCRICAO", T::Texto), c("NIVEL", T::Texto), c("OCORRENCIAS", T::Texto), c("OBS", T::Texto),
         c("CONTROLE", T::Inteiro)}},
       {QStringLiteral("EFD_CTRIB_0123_CAMPOS"), QStringLiteral("CadEfdContriCampos"), QStringLiteral("CODTABELA"),
        QStringLiteral("ORDER BY NUM_ORDEM, CODIGO"), QStringLiteral("EditaDados_OpCampos"),
        QStringLiteral("BitBtn13"), QString(), QString(),
        {c("CODIGO", T::Chave), c("CODTABELA", T::Chave), c("NUM_ORDEM", T::Inteiro), c("NOME_CAMPO", T::Texto),
         c("DESCRICAO", T::Texto), c("TIPO", T::Texto), c("TAM", T::Inteiro), c("DECIMAIS", T::Inteiro),
         c("OBRIGA", T::Texto), c("CONTROLE", T::Inteiro)}}}};
  return catalogo;
}

const CatalogoLayout& CatalogoTabsAuxEfdContrib() {
  using T = TipoColunaCatalogo;
  auto c = [](const char* nome, T tipo) { return ColunaCatalogo{QString::fromLatin1(nome), tipo}; };
  // The single level points on to EFDCT_TAB_4_3_18 through COD_CATALOG, and the three {} entries
  // are left default-constructed.
  static const CatalogoLayout catalogo{
      QStringLiteral("FrEfdContribuicoes"),
      QStringLiteral("TFrEfdContribuicoes"),
      {{QStringLiteral("EFDCT_TAB_0_CATALOGO"), QStringLiteral("EfdCtTabsAuxCatal"), QString(),
        QStringLiteral("ORDER BY CODIGO"), QStringLiteral("EditaDados_OpTabCatal"), QStringLiteral("BitBtn19"),
        QStringLiteral("EFDCT_TAB_4_3_18"), QStringLiteral("COD_CATALOG"),
        {c("CODIGO", T::Chave), c("NORDEM", T::Inteiro), c("SIGLA", T::Texto), c("NOME", T::Texto),
         c("FINALIDADE", T::Texto), c("CONTROLE", T::Inteiro)}},
       {},
       {},
       {}}};
  return catalogo;
}
