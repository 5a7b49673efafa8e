/*
 * Serves the imports pages: lists of header rows and of catalogue registers, the newest import,
 * the earlier import of a file name, the deletion of an import, and the Portuguese sentences about
 * incomplete or partial imports. ProcuraImportacao and the second ColunaSituacao both check the
 * header row's CONTROLE against the import lock's current holder, to tell an import being written
 * now from one left incomplete. ExcluiImportacao first takes that lock, then deletes under it
 * through ExcluiImportacaoSobATrava, whose DELETEs are confirmed together only after the header
 * row goes.
 */
#include "core/importacoes.h"

#include "core/dmdbmovra.h"
#include "core/rotinasfirebird.h"
#include "core/travaimportacao.h"

namespace {
// An empty ordem falls back to the default columns. Any other ordem is pasted into the SQL text
// rather than bound, so ValidaOrdem checks it first.
QString linhaOrdem(const QString& ordem, const QString& padrao) {
  if (ordem.isEmpty()) return QStringLiteral("ORDER BY ") + padrao;
  ValidaOrdem(ordem);
  return QStringLiteral("ORDER BY ") + ordem;
}
}  // namespace

DataSource* ListaImportacoes(TdmdbMovra& dm, const QString& rotina, const QString& tabela, const QString& ordem) {
  return dm.AbreConsultaPadrao(QStringLiteral("erro rotina ") + rotina + QStringLiteral(": "),
                               {QStringLiteral("SELECT "), ColunaSituacao(dm, QStringLiteral("A"), tabela) + QStringLiteral(","),
                                QStringLiteral("A.*"), QStringLiteral("FROM ") + tabela + QStringLiteral(" A"),
                                linhaOrdem(ordem, QStringLiteral("CODIGO"))});
}

QString UltimoCodigoImportacao(TdmdbMovra& dm, const QString& rotina, const QString& tabela) {
  const QVariant v = dm.ConsultaValor(QStringLiteral("erro rotina ") + rotina + QStringLiteral(": "),
                                      {QStringLiteral("SELECT "), QStringLiteral("CODIGO"),
                                       QStringLiteral("FROM ") + tabela, QStringLiteral("ORDER BY CODIGO DESC")});
  return v.isNull() ? QString() : v.toString();
}

DataSource* ListaRegistrosCatalogo(TdmdbMovra& dm, const QString& rotina, const QString& versoes,
                                   const QString& blocos, const QString& registros, const QString& ordem) {
  return dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina ") + rotina + QStringLiteral(": "),
      {QStringLiteral("SELECT "), QStringLiteral("A.CODIGO,"), QStringLiteral("C.DESCRICAO VERSAO,"),
       QStringLiteral("B.DESCRICAO BLOCO,"), QStringLiteral("A.DESCRICAO TABELA,"), QStringLiteral("A.TEXTO_REG,"),
       QStringLiteral("A.CODBLOCO,"), QStringLiteral("A.NOME,"), QStringLiteral("C.CODIGO,"),
       QStringLiteral("C.INICIO_VIGENCIA,"), QStringLiteral("C.FIM_VIGENCIA"),
       QStringLiteral("FROM ") + registros + QStringLiteral(" A"),
       QStringLiteral("LEFT OUTER JOIN ") + blocos + QStringLiteral(" B"), QStringLiteral("    ON ( B.CODIGO = A.CODBLOCO )"),
       QStringLiteral("LEFT OUTER JOIN ") + versoes + QStringLiteral(" C"),
       QStringLiteral("    ON ( C.CODIGO = B.CODVERSAO )"),
       linhaOrdem(ordem, QStringLiteral("C.CODIGO,B.CODIGO,A.TEXTO_REG"))});
}

void ExcluiImportacao(TdmdbMovra& dm, const QStringList& tabelas, const QString& colunaImportacao,
                      const QString& cabecalho, int codImporta, const std::function<void()>& aCadaTabela) {
  // The lock lives until the function returns, so the whole deletion runs under it.
  // TomaParaExcluir runs before any DELETE, so an import being written is refused with nothing
  // removed.
  TravaImportacao trava(dm);
  TomaParaExcluir(trava, cabecalho, codImporta);
  ExcluiImportacaoSobATrava(dm, tabelas, colunaImportacao, cabecalho, codImporta, aCadaTabela);
}

void ExcluiImportacaoSobATrava(TdmdbMovra& dm, const QStringList& tabelas, const QString& colunaImportacao,
                               const QString& cabecalho, int codImporta, const std::function<void()>& aCadaTabela) {
  OperacaoBanco operacao(dm);
  // Each table's rows go before the header row. Nothing is confirmed until operacao.Confirma after
  // the last DELETE, and aCadaTabela runs between tables while that work is still pending.
  for (const QString& t : tabelas) {
    dm.EnviaComandoDb(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + colunaImportacao +
                          QStringLiteral(" = ?"),
                      {codImporta});
    if (aCadaTabela) aCadaTabela();
  }
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM ") + cabecalho + QStringLiteral(" WHERE CODIGO = ?"), {codImporta});
  operacao.Confirma();
}

ImportacaoAnterior ProcuraImportacao(TdmdbMovra& dm, const QString& rotina, const QString& tabela,
                                     const QString& colunaNome, const QString& nomeArquivo) {
  ValidaNomeSql(tabela);
  ValidaNomeSql(colunaNome);
  ImportacaoAnterior r;
  // CODIGO and CONTROLE come back as one text joined by ':', and a null CONTROLE counts as 1
  // (complete). For example, "42:0" gives codigo 42 and incompleta true.
  const QVariant v = dm.ConsultaValor(
      QStringLiteral("erro rotina ") + rotina + QStringLiteral(": "),
      {QStringLiteral("SELECT FIRST 1 CODIGO || ':' || COALESCE(CONTROLE, 1) FROM ") + tabela,
       // A name longer than the column cannot have been imported: it is compared, not refused.
       QStringLiteral("WHERE ") + colunaNome + QStringLiteral(" = CAST(? AS VARCHAR(1024))"),
       QStringLiteral("ORDER BY CODIGO DESC")},
      {nomeArquivo});
  if (v.isNull()) return r;
  const QStringList partes = v.toString().split(QLatin1Char(':'));
  r.codigo = partes.value(0).toInt();
  // Only a CONTROLE of exactly "0" marks the import incomplete.
  r.incompleta = partes.value(1) == QLatin1String("0");
  // An incomplete import is being written now only by the program that holds the import lock of
  // the database, whose lock file names it.
  if (r.incompleta && TravaImportacao(dm).Ativa()) {
    // Grava is asked whether the holder writes this table's row with this code; if so, the import
    // is EmCurso and the holder's description is kept. With no holder, or a holder naming a
    // process, it is Parada. A holder whose processo is 0 leaves Desconhecida.
    const std::optional<TrabalhoNoBanco> quem = TravaImportacao::Ocupante(dm);
    if (quem && quem->Grava(tabela, r.codigo.toString())) {
      r.gravacao = ImportacaoAnterior::Gravacao::EmCurso;
      r.gravadaPor = quem->Descricao();
    } else if (!quem || quem->processo != 0) {
      r.gravacao = ImportacaoAnterior::Gravacao::Parada;
    }
  }
  return r;
}

QString AvisoImportacaoIncompleta(const ImportacaoAnterior& anterior) {
  if (!anterior.existe() || !anterior.incompleta) return QString();
  const QString codigo = anterior.codigo.toString();
  // Desconhecida breaks out to the generic sentence after the switch, which neither waits for a
  // writer nor says none exists.
  switch (anterior.gravacao) {
    case ImportacaoAnterior::Gravacao::EmCurso:
      return QStringLiteral("\nA importação anterior (código %1) ainda está sendo gravada: %2 neste momento. Espere "
                            "que ela termine; o arquivo então estará importado.")
          .arg(codigo, anterior.gravadaPor);
    case ImportacaoAnterior::Gravacao::Parada:
      return QStringLiteral("\nA importação anterior (código %1) está incompleta, e nenhum programa a grava agora. "
                            "Exclua-a antes de importar o arquivo de novo.")
          .arg(codigo);
    case ImportacaoAnterior::Gravacao::Desconhecida:
      break;
  }
  return QStringLiteral("\nA importação anterior (código %1) está incompleta: exclua-a antes de importar o arquivo "
                        "de novo.")
      .arg(codigo);
}

QString NotaImportacaoParcial(const QString& codigo, bool recusaRepetido, const QString& nomeArquivo) {
  // A module that refuses repeated files must see the partial import deleted first. Otherwise the
  // note warns that a new import would sit beside it and double the data.
  if (recusaRepetido)
    return QStringLiteral("A importação parcial (código %1) fica gravada: exclua-a antes de importar de novo o arquivo "
                          "%2.")
        .arg(codigo, nomeArquivo);
  return QStringLiteral("A importação parcial (código %1) fica gravada, e a lista de importações a mostra como "
                        "INCOMPLETA. Importar o arquivo %2 de novo cria outra importação ao lado dela: exclua a parcial "
                        "na lista de importações para não ter os dados do arquivo em dobro.")
      .arg(codigo, nomeArquivo);
}

QString ColunaSituacao(const QString& alias) {
  return QStringLiteral("TRIM(CASE WHEN %1.CONTROLE = 0 THEN 'INCOMPLETA' ELSE 'COMPLETA' END) SITUACAO")
      .arg(alias);
}

QString ColunaSituacao(const TdmdbMovra& dm, const QString& alias, const QString& cabecalho) {
  // The holder's code is put into the SQL as a number, so it is used only when toInt accepts it
  // and the holder writes this header table. For example, code "17" gives IMPORTANDO for the
  // CONTROLE 0 row with CODIGO 17 and INCOMPLETA for other CONTROLE 0 rows. Otherwise the plain
  // two-state column is used.
  const std::optional<TrabalhoNoBanco> quem = TravaImportacao::Ocupante(dm);
  bool numero = false;
  const int codigo = quem ? quem->codigo.toInt(&numero) : 0;
  if (!numero || !quem->Grava(cabecalho, quem->codigo)) return ColunaSituacao(alias);
  return QStringLiteral("TRIM(CASE WHEN %1.CONTROLE = 0 AND %1.CODIGO = %2 THEN 'IMPORTANDO' WHEN %1.CONTROLE = 0 "
                        "THEN 'INCOMPLETA' ELSE 'COMPLETA' END) SITUACAO")
      .arg(alias)
      .arg(codigo);
}
