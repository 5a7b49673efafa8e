#include "ecd/catalogoecd.h"

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "core/rotinasfirebird.h"
#include "core/rotinasgerais.h"
#include "fb/error.h"
#include "fb/text1252.h"

namespace {

// The steps the four query methods share: the table's rows, optionally those of one parent,
// in the caller's order or the level's default one.
DataSource* consultaNivel(TdmdbMovra& dm, const QString& rotina, const QStringList& linhas, const QString& filtro,
                          const QString& valorFiltro, const QString& ordemPadrao, const QString& ordem) {
  const QString prefixo = QStringLiteral("erro rotina TdmdbMovra::") + rotina + QStringLiteral(": \n");
  if (!ordem.isEmpty()) {
    try {
      ValidaOrdem(ordem);
    } catch (const std::exception& e) {
      throw fb::Error(prefixo + fb::messageOf(e));
    }
  }
  QStringList sql = linhas;
  QVariantList valores;
  if (!filtro.isEmpty()) {
    sql << QStringLiteral("WHERE ") + filtro + QStringLiteral(" = ?");
    valores << ValorChave(valorFiltro);
  }
  sql << (ordem.isEmpty() ? ordemPadrao : QStringLiteral("ORDER BY ") + ordem);
  return dm.AbreConsultaPadrao(prefixo, sql, valores);
}

const QString kOrdemCodigo = QStringLiteral("ORDER BY CODIGO");

}  // namespace

DataSource* LayOutVersoesEcd(TdmdbMovra& dm, const QString& ordem) {
  return consultaNivel(dm, QStringLiteral("LayOutVersoesEcd"), {QStringLiteral("SELECT * FROM"), NomeTabECD::versao},
                       QString(), QString(), kOrdemCodigo, ordem);
}

DataSource* LayoutBlocosEcd(TdmdbMovra& dm, const QString& codVersao, const QString& ordem) {
  return consultaNivel(dm, QStringLiteral("LayoutBlocosEcd"), {QStringLiteral("SELECT * FROM"), NomeTabECD::layBlocos},
                       QStringLiteral("CODVERSAO"), codVersao, kOrdemCodigo, ordem);
}

DataSource* LayoutTabsDoBlocoEcd(TdmdbMovra& dm, const QString& codBloco, const QString& ordem) {
  return consultaNivel(dm, QStringLiteral("LayoutTabsDoBlocoEcd"), {QStringLiteral("SELECT * FROM ") + NomeTabECD::layTabs},
                       QStringLiteral("CODBLOCO"), codBloco, kOrdemCodigo, ordem);
}

DataSource* LayoutCamposDaTabelaEcd(TdmdbMovra& dm, const QString& codTabela, const QString& ordem) {
  return consultaNivel(dm, QStringLiteral("LayoutCamposDaTabelaEcd"), {QStringLiteral("SELECT * FROM"), NomeTabECD::layCpos},
                       QStringLiteral("CODTABELA"), codTabela, QStringLiteral("ORDER BY ORDEM"), ordem);
}

// ---------------------------------------------------------------------------------------------
// The editor.

const NivelCatalogoEcd& NivelCatalogo(NivelEcd nivel) {
  using T = TipoColunaEcd;
  auto c = [](const char* nome, T tipo) { return ColunaCatalogoEcd{QString::fromLatin1(nome), tipo}; };
  static const NivelCatalogoEcd niveis[] = {
      {NomeTabECD::versao,
       QStringLiteral("EditaDados_OpVersoes"),
       QStringLiteral("BitBtn4"),
       {c("CODIGO", T::Chave), c("DESCRICAO", T::Texto), c("INICIO_VIGENCIA", T::Data), c("FIM_VIGENCIA", T::Data),
        c("CONTROLE", T::Numero)}},
      {NomeTabECD::layBlocos,
       QStringLiteral("EditaDados_OpBlocos"),
       QStringLiteral("BitBtn6"),
       {c("CODIGO", T::Chave), c("CODVERSAO", T::Chave), c("BLOCO", T::Texto), c("DESCRICAO", T::Texto),
        c("OBS", T::Texto), c("CONTROLE", T::Numero)}},
      {NomeTabECD::layTabs,
       QStringLiteral("EditaDados_OpTabelas"),
       QStringLiteral("BitBtn8"),
       {c("CODIGO", T::Chave), c("CODBLOCO", T::Chave), c("TEXTO_REG", T::Texto), c("NOME", T::Texto),
        c("DESCRICAO", T::Texto), c("OCORRENCIAS", T::Texto), c("OBS", T::Texto), c("CONTROLE", T::Numero)}},
      {NomeTabECD::layCpos,
       QStringLiteral("EditaDados_OpCampos"),
       QStringLiteral("BitBtn11"),
       {c("CODIGO", T::Chave), c("CODTABELA", T::Chave), c("NOME", T::Texto), c("REGISTRO", T::Numero),
        c("ORDEM", T::Numero), c("TIPO", T::Numero), c("TAM", T::Numero), c("DECIMAIS", T::Numero),
        c("DESCRICAO", T::Texto), c("VALORES_VALIDOS", T::Texto), c("OBRIGATORIO", T::Texto),
        c("REGRAS_VALIDACAO", T::Texto), c("CONTROLE", T::Numero)}},
  };
  return niveis[int(nivel)];
}

TextosOperacaoEcd TextosOperacao(int operacao) {
  switch (operacao) {
    case 1:
      return {QStringLiteral("ADICIONA"), QStringLiteral("ADICIONA DADOS")};
    case 2:
      return {QStringLiteral("ALTERA"), QStringLiteral("ALTERA DADOS")};
    case 3:
      return {QStringLiteral("EXCLUI"), QStringLiteral("EXCLUI DADOS")};
    case 4:
      return {QStringLiteral("CONSULTA"), QStringLiteral("CONSULTA DADOS")};
    default:
      throw fb::Error(QStringLiteral("código de operação não previsto: %1").arg(operacao));
  }
}

void ValidaOperacaoEdicao(NivelEcd nivel, int operacao) {
  if (operacao < 1 || operacao > 4)
    throw fb::Error(QStringLiteral("ERRO void __fastcall TFrSpedECD::") + NivelCatalogo(nivel).editaDados +
                    QStringLiteral("( void ): valor do parâmetro operação (%1) não previsto").arg(operacao));
}

QString ComandoCatalogoEcd::texto() const {
  QString t;
  for (const QString& l : linhas) t += l + QLatin1Char('\n');
  return t;
}

QStringList ComandoCatalogoEcd::comLiterais() const {
  return ComandoComLiterais(linhas.join(QLatin1Char('\n')), valores).split(QLatin1Char('\n'));
}

namespace {

QVariant valorDaColuna(const ColunaCatalogoEcd& c, const QString& texto) {
  switch (c.tipo) {
    case TipoColunaEcd::Numero:
      return ValorNumero(texto);
    case TipoColunaEcd::Data:
      return ValorData(texto);
    case TipoColunaEcd::Chave:
      return ValorChave(texto);
    default:
      return ValorTexto(texto);
  }
}

void validaCodigoConfirma(const NivelCatalogoEcd& n, int operacao) {
  if (operacao < 1 || operacao > 3)
    throw fb::Error(QStringLiteral("ERRO ROTINA FrSpedECD::") + n.botaoConfirma +
                    QStringLiteral("Click: conteúdo da variável da operação inválida: (%1)").arg(operacao));
}

}  // namespace

ComandoCatalogoEcd ComandoOperacaoCatalogo(NivelEcd nivel, int operacao, const QString& chave,
                                           const QStringList& textos) {
  const NivelCatalogoEcd& n = NivelCatalogo(nivel);
  validaCodigoConfirma(n, operacao);
  if (chave.trimmed().isEmpty())
    throw fb::Error(QStringLiteral("nenhum registro foi carregado no painel: não há chave para esta operação"));
  const auto& cols = n.colunas;
  ComandoCatalogoEcd c;
  if (operacao == 3) {
    c.linhas << QStringLiteral("DELETE FROM  ") + n.tabela << QStringLiteral("WHERE CODIGO = ?");
    c.valores << ValorChave(chave);
    return c;
  }
  if (operacao == 1) {
    c.linhas << QStringLiteral("INSERT INTO ") + n.tabela + QStringLiteral(" ( ");
    for (size_t i = 0; i < cols.size(); ++i) c.linhas << cols[i].nome + (i + 1 < cols.size() ? QStringLiteral(",") : QString());
    c.linhas << QStringLiteral(") VALUES (");
    c.valores << ValorChave(chave);
    for (size_t i = 0; i < cols.size(); ++i) {
      c.linhas << QStringLiteral("?") + (i + 1 < cols.size() ? QStringLiteral(",") : QString());
      if (i > 0) c.valores << valorDaColuna(cols[i], textos.value(int(i)));
    }
    c.linhas << QStringLiteral(")");
    return c;
  }
  c.linhas << QStringLiteral("UPDATE ") + n.tabela << QStringLiteral("SET");
  for (size_t i = 1; i < cols.size(); ++i) {
    c.linhas << cols[i].nome.leftJustified(33) + QStringLiteral("= ?") + (i + 1 < cols.size() ? QStringLiteral(",") : QString());
    c.valores << valorDaColuna(cols[i], textos.value(int(i)));
  }
  c.linhas << QString() << QStringLiteral("WHERE CODIGO = ?");
  c.valores << ValorChave(chave);
  return c;
}

void ConfirmaOperacaoCatalogo(TdmdbMovra& dm, NivelEcd nivel, int operacao, const QString& chaveCarregada,
                              const QStringList& textos) {
  const NivelCatalogoEcd& n = NivelCatalogo(nivel);
  try {
    validaCodigoConfirma(n, operacao);
    const QString chave = operacao == 1 ? QString::number(dm.PegaGenProcedure(n.tabela)) : chaveCarregada;
    const ComandoCatalogoEcd c = ComandoOperacaoCatalogo(nivel, operacao, chave, textos);
    dm.EnviaComandoDb(c.texto(), c.valores);
  } catch (const std::exception& e) {
    throw fb::Error(QStringLiteral("ERRO ROTINA FrSpedECD::") + n.botaoConfirma + QStringLiteral(": ") +
                    fb::messageOf(e));
  }
}

// ---------------------------------------------------------------------------------------------
// The loaders.

namespace {

// Sends a loader's statement as the list form of the command routine does: a refusal shows the
// message window with the statement and ends the loading.
void enviaLinhas(TdmdbMovra& dm, const ComandoCatalogoEcd& c) {
  try {
    dm.EnviaComandoDb(c.texto(), c.valores);
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, c.comLiterais());
    throw fb::Error(mens);
  }
}

// Walks the lines of a layout file: blank lines are passed over, the others cut at the separator
// into at least minimo fields (a line ended by the separator keeps its empty last field).
// trata returns false to end the loading. False when the file cannot be opened.
template <class Funcao>
bool percorreArquivo(const QString& caminho, QChar separador, int minimo, int pular, Funcao trata) {
  LeitorLinhas leitor;
  if (!leitor.abre(caminho)) return false;
  QByteArray bytes;
  QStringList campos;
  for (qint64 numero = 1; leitor.proxima(bytes); ++numero) {
    if (numero <= pular) continue;
    const QString linha = fb::decodeLine(bytes);
    if (Apara(linha).isEmpty()) continue;
    Split(campos, linha, separador);
    if (linha.endsWith(separador)) campos << QString();
    if (campos.size() < minimo)
      throw fb::Error(QStringLiteral("linha %1 do arquivo %2 tem %3 campo(s); são necessários %4. "
                                     "Carga interrompida; as linhas anteriores foram gravadas.")
                          .arg(numero)
                          .arg(caminho)
                          .arg(campos.size())
                          .arg(minimo));
    if (!trata(campos)) break;
  }
  return true;
}

void avisaArquivoNaoAberto(const QString& caminho) {
  dialogos().mostraMensagem(QStringLiteral("arquivo ") + caminho + QStringLiteral(" não pode ser aberto"));
}

// The registers loader's walk; false when the file cannot be opened.
bool carregaTabelas(TdmdbMovra& dm, const QString& caminho) {
  return percorreArquivo(caminho, QLatin1Char(';'), 6, 0, [&](const QStringList& f) {
    const QString codigo = CompletaEsquerda(f[3], 4, QLatin1Char('0'));
    ComandoCatalogoEcd c;
    c.linhas << QStringLiteral("INSERT INTO ") + NomeTabECD::layTabs << QStringLiteral("(") << QStringLiteral("CODIGO,")
             << QStringLiteral("CODBLOCO,") << QStringLiteral("TEXTO_REG,") << QStringLiteral("NOME,")
             << QStringLiteral("DESCRICAO,") << QStringLiteral("OCORRENCIAS,") << QStringLiteral("OBS")
             << QStringLiteral(" )") << QStringLiteral("VALUES (");
    for (int i = 0; i < 6; ++i) c.linhas << QStringLiteral("?, ");
    c.linhas << QStringLiteral("?") << QStringLiteral(")");
    c.valores << ValorChave(f[0]) << ValorChave(f[1]) << ValorTexto(codigo)
              << ValorTexto(QStringLiteral("Registro") + codigo) << ValorTexto(f[2]) << ValorTexto(f[5])
              << ValorTexto(QStringLiteral("nivel ") + f[4]);
    if (!PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')))) return false;
    enviaLinhas(dm, c);
    return true;
  });
}

}  // namespace

void CarregaTabelasEcd(TdmdbMovra& dm, const QString& caminho) {
  // The rows carry the file's keys: whatever way the loading ends, the table's generator is then
  // raised to the highest key, so the editor's next "Novo" draws a free one.
  bool aberto = false;
  try {
    aberto = carregaTabelas(dm, caminho);
  } catch (...) {
    AlcancaMaiorCodigo(dm.tr, NomeTabECD::layTabs);
    throw;
  }
  AlcancaMaiorCodigo(dm.tr, NomeTabECD::layTabs);
  if (!aberto) avisaArquivoNaoAberto(caminho);
}

void CarregaCamposEcd(TdmdbMovra& dm, const QString& caminho, const QString& codTabela) {
  ComandoCatalogoEcd c;
  try {
    const bool aberto = percorreArquivo(caminho, QLatin1Char(';'), 8, 0, [&](const QStringList& f) {
      c = {};
      if (!PerguntaSimNao(f.mid(0, 8).join(QLatin1Char('\n')))) return false;
      const int chave = dm.PegaGenProcedure(NomeTabECD::layCpos);
      c.linhas << QStringLiteral("INSERT INTO ") + NomeTabECD::layCpos << QStringLiteral("(");
      for (const char* col : {"CODIGO", "CODTABELA", "ORDEM", "REGISTRO", "NOME", "DESCRICAO", "TIPO", "TAM",
                              "DECIMAIS", "VALORES_VALIDOS"})
        c.linhas << QString::fromLatin1(col) + QStringLiteral(", ");
      c.linhas << QStringLiteral("OBRIGATORIO ") << QStringLiteral(" )") << QStringLiteral("VALUES (");
      for (int i = 0; i < 10; ++i) c.linhas << QStringLiteral("?,");
      c.linhas << QStringLiteral("?") << QStringLiteral(")");
      c.valores << chave << ValorChave(codTabela) << ValorNumero(f[0]) << ValorNumero(f[0]) << ValorTexto(f[1])
                << ValorTexto(f[2]) << TipoLayoutEcd(f[3]) << TextoParaInteiro(f[4]) << TextoParaInteiro(f[5])
                << ValorTexto(f[6]) << ValorTexto(f[7]);
      if (!PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')))) return false;
      enviaLinhas(dm, c);
      return true;
    });
    if (!aberto) avisaArquivoNaoAberto(caminho);
  } catch (const std::exception& e) {
    const QString mens = QStringLiteral("ERRO ROTINA TFrSpedECD::Button17Click:\n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, c.comLiterais());
    throw fb::Error(mens);
  }
}

void CarregaBlocosEcd(TdmdbMovra& dm, const QString& caminho, const QString& codVersao) {
  const bool aberto = percorreArquivo(caminho, QLatin1Char('\t'), 2, 1, [&](const QStringList& f) {
    if (!PerguntaSimNao(f.join(QLatin1Char('\n')))) return true;
    ComandoCatalogoEcd c;
    c.linhas << QStringLiteral("INSERT INTO ") + NomeTabECD::layBlocos +
                    QStringLiteral(" ( CODIGO, CODVERSAO, BLOCO, DESCRICAO ) VALUES ( ")
             << QStringLiteral("?, ?, ?, ") << QStringLiteral("?") << QStringLiteral(")");
    c.valores << dm.PegaGenProcedure(NomeTabECD::layBlocos) << ValorChave(codVersao) << ValorTexto(f[0])
              << ValorTexto(f[1]);
    if (PerguntaSimNao(c.comLiterais().join(QLatin1Char('\n')))) enviaLinhas(dm, c);
    return true;
  });
  if (!aberto) avisaArquivoNaoAberto(caminho);
}

// ---------------------------------------------------------------------------------------------
// The CREATE TABLE text and the table list.

QStringList TextoCreateTableEcd(const QString& nome, fb::Query* campos) {
  QStringList linhas{QStringLiteral("CREATE TABLE ECD_") + nome, QStringLiteral("(")};
  if (campos && campos->active()) {
    campos->fetchAll();
    const int cNome = campos->fieldIndex(QStringLiteral("NOME")), cTipo = campos->fieldIndex(QStringLiteral("TIPO")),
              cTam = campos->fieldIndex(QStringLiteral("TAM")), cDec = campos->fieldIndex(QStringLiteral("DECIMAIS"));
    if (cNome < 0 || cTipo < 0 || cTam < 0 || cDec < 0)
      throw fb::Error(QStringLiteral("a consulta dos campos não traz NOME, TIPO, TAM e DECIMAIS"));
    const int n = campos->rowCount();
    for (int r = 0; r < n; ++r) {
      QString l = campos->text(r, cNome) + QLatin1Char(' ') +
                  TipoCampoFirebird(campos->value(r, cTipo).toInt(), campos->value(r, cTam).toInt(),
                                    campos->value(r, cDec).toInt());
      if (r + 1 < n) l += QLatin1Char(',');
      linhas << l;
    }
    campos->first();
  }
  linhas << QStringLiteral(")");
  return linhas;
}

QStringList TabelasEcd(TdmdbMovra& dm) {
  QStringList todas, ecd;
  dm.PegaNomesTabelas(todas);
  for (const QString& t : todas)
    if (t.left(3) == QStringLiteral("ECD")) ecd << t;
  return ecd;
}
