#include "ecd/importaecd.h"

#include <QElapsedTimer>
#include <QHash>
#include <vector>

#include "core/dialogos.h"
#include "core/dmdbmovra.h"
#include "core/geralmovra.h"
#include "core/gravadorlinhas.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "fb/text1252.h"

namespace {

// Where each column's value comes from: a text piece, a number piece, the line number, or the
// running number of the analytic account.
enum class Fonte { Texto, Numero, Linha, ContaAnalitica };

struct Campo {
  const char* coluna;
  Fonte fonte;
  int peca = 0;
};

struct Registro {
  QString codigo;
  std::vector<Campo> campos;
  int ultimaPeca = 0;
};

Campo T(const char* c, int p) { return {c, Fonte::Texto, p}; }
Campo N(const char* c, int p) { return {c, Fonte::Numero, p}; }
Campo L() { return {"LINHA_TXT", Fonte::Linha, 0}; }
Campo X() { return {"IX_CTA_ANALITICA", Fonte::ContaAnalitica, 0}; }

const std::vector<Registro>& registros() {
  static const std::vector<Registro> r = [] {
    std::vector<Registro> v = {
        {"0000", {T("REG", 1), T("LECD", 2), N("DT_INI", 3), N("DT_FIN", 4), T("NOME", 5), T("CNPJ", 6), T("UF", 7),
                  T("IE", 8), N("COD_MUN", 9), T("IM", 10), T("IND_SIT_ESP", 11), T("IND_SIT_INI_PER", 12),
                  T("IND_NIRE", 13), T("IND_FIN_ESC", 14), T("COD_HASH_SUB", 15), T("IND_GRANDE_PORTE", 16),
                  T("TIP_ECD", 17), T("COD_SCP", 18), T("IDENT_MF", 19), T("IND_ESC_CONS", 20)}},
        {"0007", {T("REG", 1), T("COD_ENT_REF", 2), T("COD_INSCR", 3)}},
        {"I050", {T("REG", 1), L(), N("DT_ALT", 2), N("COD_NAT", 3), T("IND_CTA", 4), X(), N("NIVEL", 5),
                  T("COD_CTA", 6), T("COD_CTA_SUP", 7), T("CTA", 8)}},
        {"I051", {X(), T("REG", 1), L(), T("COD_PLAN_REF", 2), T("COD_CCUS", 3), T("COD_CTA_REF", 4)}},
        {"I052", {T("REG", 1), L(), T("COD_CCUS", 2), T("COD_AGL", 3)}},
        {"I053", {T("REG", 1), L(), T("COD_IDT", 2), T("COD_CNT_CORR", 3), T("NAT_SUB_CNT", 4)}},
        {"I075", {T("REG", 1), L(), T("COD_HIST", 2), T("DESCR_HIST", 3)}},
        {"I100", {T("REG", 1), L(), N("DT_ALT", 2), T("COD_CCUS", 3), T("CCUS", 4)}},
        {"I150", {T("REG", 1), L(), N("DT_INI", 2), N("DT_FIN", 3)}},
        {"I151", {T("REG", 1), L(), T("ASSIN_DIG", 2)}},
        {"I155", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_SLD_INI", 4), T("IND_DC_INI", 5),
                  N("VL_DEB", 6), N("VL_CRED", 7), N("VL_SLD_FIN", 8), T("IND_DC_FIN", 9)}},
        {"I157", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_SLD_INI", 4), T("IND_DC_INI", 5)}},
        {"I200", {T("REG", 1), L(), T("NUM_LCTO", 2), N("DT_LCTO", 3), N("VL_LCTO", 4), T("IND_LCTO", 5),
                  N("DT_LCTO_EXT", 6)}},
        {"I250", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_DC", 4), T("IND_DC", 5),
                  T("NUM_ARQ", 6), T("COD_HIST_PAD", 7), T("HIST", 8), T("COD_PART", 9)}},
        {"I350", {T("REG", 1), L(), N("DT_RES", 2)}},
        {"I355", {T("REG", 1), L(), T("COD_CTA", 2), T("COD_CCUS", 3), N("VL_CTA", 4), T("IND_DC", 5)}},
        {"J005", {T("REG", 1), L(), N("DT_INI", 2), N("DT_FIN", 3), N("ID_DEM", 4), T("CAB_DEM", 5)}},
        {"J100", {T("REG", 1), L(), T("COD_AGL", 2), T("IND_COD_AGL", 3), N("NIVEL_AGL", 4), T("COD_AGL_SUP", 5),
                  T("IND_GRP_BAL", 6), T("DESCR_COD_AGL", 7), N("VL_CTA_INI", 8), T("IND_DC_CTA_INI", 9),
                  N("VL_CTA_FIN", 10), T("IND_DC_CTA_FIN", 11), T("NOTA_EXP_REF", 12)}},
        {"J150", {T("REG", 1), L(), T("COD_AGL", 2), T("IND_COD_AGL", 3), N("NIVEL_AGL", 4), T("COD_AGL_SUP", 5),
                  T("DESCR_COD_AGL", 6), N("VL_CTA", 7), T("IND_DC_CTA", 8)}},
    };
    for (Registro& r : v)
      for (const Campo& c : r.campos) r.ultimaPeca = std::max(r.ultimaPeca, c.peca);
    return v;
  }();
  return r;
}

QString tabelaDoRegistro(const QString& codigo) { return QStringLiteral("ECD_REG_") + codigo; }

}  // namespace

const QStringList& ImportadorEcd::Registros() {
  static const QStringList l = [] {
    QStringList r;
    for (const Registro& reg : registros()) r << reg.codigo;
    return r;
  }();
  return l;
}

QString ImportadorEcd::CriaRegistroImportaECD(const QString& caminho, bool mostraArquivo) {
  int corte = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char(':')));
  const QString pasta = caminho.left(corte + 1);
  const QString nome = caminho.mid(corte + 1);
  if (mostraArquivo) dialogos().mostraMensagem(pasta + QLatin1Char('\n') + nome);
  const QString sql = QStringLiteral("INSERT INTO %1 ( CODIGO, ARQUIVO_DIR, ARQUIVO_NOME ) VALUES ( ?, ?, ? )")
                          .arg(NomeTabECD::cadImporta);
  const int chave = dm_.PegaGenProcedure(NomeTabECD::cadImporta);
  const QVariantList valores = {chave, ValorTexto(pasta), ValorTexto(nome)};
  try {
    dm_.EnviaComandoDb(sql, valores);
  } catch (const std::exception& e) {
    QString mens = QStringLiteral("ERRO ROTINA TdmdbMovra::EnviaComandoDb( TStringList* ): \n") + fb::messageOf(e);
    dialogos().mostraErroSql(mens, ComandoComLiterais(sql, valores).split(QLatin1Char('\n')));
    throw fb::Error(mens);
  }
  return QString::number(chave);
}

void ImportadorEcd::Importa(const QString& caminho, bool mostraArquivo) {
  cc_cta_analitica = 0;
  cc_linha = 0;
  LeitorLinhas leitor;
  if (!leitor.abre(caminho)) throw fb::Error(QStringLiteral("arquivo %1 não pode ser aberto: %2").arg(caminho, leitor.erro()));
  CodImporta = CriaRegistroImportaECD(caminho, mostraArquivo);
  const QVariant codigo = CodImporta.toInt();

  // One prepared INSERT per register table, made when its first line comes.
  GravadorLinhas gravador(dm_);
  QHash<QString, std::pair<const Registro*, int>> despacho;
  for (const Registro& r : registros()) despacho.insert(r.codigo, {&r, -1});

  QElapsedTimer relogio;
  relogio.start();
  QByteArray bytes;
  QStringList pecas;
  QVariantList valores;
  bool fimDoArquivo = false;
  while (leitor.proxima(bytes)) {
    ++cc_linha;
    if (aoContar && relogio.elapsed() >= 100) {
      aoContar(cc_linha);
      relogio.restart();
    }
    // |9999| closes the file: what follows (a validator's signature) is counted, never stored.
    if (fimDoArquivo) continue;
    const QString linha = fb::decodeLine(bytes);
    Split(pecas, linha, QLatin1Char('|'));
    if (pecas.size() < 2) continue;
    if (pecas[1] == QLatin1String("9999")) fimDoArquivo = true;
    auto it = despacho.find(pecas[1]);
    if (it == despacho.end()) continue;
    const Registro& reg = *it->first;
    // A refused line: what came before stays committed, the message window shows the line.
    auto recusaLinha = [&](const QString& mens) {
      if (aoContar) aoContar(cc_linha);
      gravador.Confirma();
      dialogos().mostraErroSql(mens, {linha});
      return fb::Error(mens);
    };
    // A line may lack its last field (it is then NULL); lacking more, it cannot be stored.
    if (pecas.size() < reg.ultimaPeca)
      throw recusaLinha(QStringLiteral("erro rotina TFrSpedECD::Importa%1: a linha %2 do arquivo tem %3 campo(s); "
                                       "o registro %1 tem %4 campos. Importação interrompida; as linhas anteriores "
                                       "foram gravadas.")
                            .arg(reg.codigo)
                            .arg(cc_linha)
                            .arg(pecas.size() - 1)
                            .arg(reg.ultimaPeca));
    if (it->second < 0) {
      QStringList colunas = {QStringLiteral("CODIMPORTA")};
      for (const Campo& c : reg.campos) colunas << QString::fromLatin1(c.coluna);
      it->second = gravador.Tabela(tabelaDoRegistro(reg.codigo), colunas);
    }
    valores.clear();
    valores << codigo;
    for (const Campo& c : reg.campos) {
      switch (c.fonte) {
        case Fonte::Texto:
          valores << ValorTexto(pecas.value(c.peca));
          break;
        case Fonte::Numero:
          if (!NumeroValido(pecas.value(c.peca)))
            throw recusaLinha(QStringLiteral("erro rotina TFrSpedECD::Importa%1: linha %2 do arquivo recusada: o campo %3 "
                                             "traz \"%4\", que não é um número como o leiaute o escreve (vírgula "
                                             "decimal, pontos só entre milhares: 1.234,56). Importação interrompida; as "
                                             "linhas anteriores foram gravadas.")
                                  .arg(reg.codigo)
                                  .arg(cc_linha)
                                  .arg(QString::fromLatin1(c.coluna), pecas.value(c.peca)));
          valores << ValorNumero(pecas.value(c.peca));
          break;
        case Fonte::Linha:
          valores << QVariant(cc_linha);
          break;
        case Fonte::ContaAnalitica:
          if (reg.codigo == QLatin1String("I050")) {
            if (pecas.value(4) == QLatin1String("A")) ++cc_cta_analitica;
            valores << QVariant(pecas.value(4) == QLatin1String("A") ? cc_cta_analitica : 0);
          } else {
            valores << QVariant(cc_cta_analitica);
          }
          break;
      }
    }
    try {
      gravador.Insere(it->second, valores);
    } catch (const ErroLinha& e) {
      if (aoContar) aoContar(cc_linha);
      const QString mens = QStringLiteral("erro rotina TFrSpedECD::Importa%1: linha %2 do arquivo recusada pelo banco "
                                          "de dados. Importação interrompida; as linhas anteriores foram gravadas.\n")
                               .arg(reg.codigo)
                               .arg(cc_linha) +
                           e.text();
      dialogos().mostraErroSql(mens, e.comando());
      throw fb::Error(mens);
    }
  }
  gravador.Confirma();
  if (aoContar) aoContar(cc_linha);
}

void ExcluiImportacaoEcd(TdmdbMovra& dm, const QString& codImporta, const std::function<void()>& aCadaTabela) {
  for (const QString& r : ImportadorEcd::Registros()) {
    dm.EnviaComandoDb(QStringLiteral("DELETE FROM ") + tabelaDoRegistro(r) + QStringLiteral(" WHERE CODIMPORTA = ?"),
                      {codImporta});
    if (aCadaTabela) aCadaTabela();
  }
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM ") + NomeTabECD::cadImporta + QStringLiteral(" WHERE CODIGO = ?"),
                    {codImporta});
}

DataSource* TabEcdImportados(TdmdbMovra& dm, const QString& ordem) {
  if (!ordem.isEmpty()) ValidaOrdem(ordem);
  return dm.AbreConsultaPadrao(QStringLiteral("erro rotina TdmdbMovra::TabEcdImportados: "),
                               {QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral("FROM ") + NomeTabECD::cadImporta,
                                ordem.isEmpty() ? QStringLiteral("ORDER BY CODIGO") : QStringLiteral("ORDER BY ") + ordem});
}

DataSource* CsLayOutsEcd(TdmdbMovra& dm, const QString& ordem) {
  if (!ordem.isEmpty()) ValidaOrdem(ordem);
  return dm.AbreConsultaPadrao(
      QStringLiteral("erro rotina TdmdbMovra::CsLayOutsEcd: "),
      {QStringLiteral("SELECT "), QStringLiteral("A.CODIGO,"), QStringLiteral("C.DESCRICAO VERSAO,"),
       QStringLiteral("B.DESCRICAO BLOCO,"), QStringLiteral("A.DESCRICAO TABELA,"), QStringLiteral("A.TEXTO_REG,"),
       QStringLiteral("A.CODBLOCO,"), QStringLiteral("A.NOME,"), QStringLiteral("C.CODIGO,"),
       QStringLiteral("C.INICIO_VIGENCIA,"), QStringLiteral("C.FIM_VIGENCIA"),
       QStringLiteral("FROM ") + NomeTabECD::layTabs + QStringLiteral(" A"),
       QStringLiteral("LEFT OUTER JOIN ") + NomeTabECD::layBlocos + QStringLiteral(" B"),
       QStringLiteral("    ON ( B.CODIGO = A.CODBLOCO )"),
       QStringLiteral("LEFT OUTER JOIN ") + NomeTabECD::versao + QStringLiteral(" C"),
       QStringLiteral("    ON ( C.CODIGO = B.CODVERSAO )"),
       ordem.isEmpty() ? QStringLiteral("ORDER BY C.CODIGO,B.CODIGO,A.TEXTO_REG") : QStringLiteral("ORDER BY ") + ordem});
}
