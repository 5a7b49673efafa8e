/*
 * Builds the lists of table names that the header's register macros declare, and gives the small
 * conversions, column types and legends used when reading layout files and generating table
 * commands. The functions share no state and may be called in any order. Text that cannot be read
 * as the expected number or type throws fb::Error. The legends either return a text, with "não
 * previsto" for an unknown code, or show a message through dialogos().
 */
#include "core/geralmovra.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/dialogos.h"
#include "core/literais.h"
#include "core/rotinasgerais.h"
#include "fb/error.h"

// Each block opens its group's namespace with a using directive. That makes reg##codigo in the
// shared macro resolve to that group's constants, so one macro fills all four lists in block
// order.
QList<GrupoNomesTabelas> NomesTabelasPorGrupo() {
  QList<GrupoNomesTabelas> grupos;
  {
    using namespace NomeTabECD;
    QStringList n{versao, layBlocos, layTabs, layCpos, cadImporta};
// Defined once, used by all four groups and undefined after the last one, so the name does not
// leak into the rest of the unit.
#define SPED_ACRESCENTA(codigo) n << reg##codigo;
    SPED_REGISTROS_ECD(SPED_ACRESCENTA)
    grupos.append({QStringLiteral("NomeTabECD"), n});
  }
  {
    using namespace NomeTabECF;
    QStringList n{versao, layBlocos, layTabs, layCpos, cadImporta};
    SPED_REGISTROS_ECF(SPED_ACRESCENTA)
    grupos.append({QStringLiteral("NomeTabECF"), n});
  }
  {
    using namespace NomeTabEfdContrib;
    // This group's list starts with only its import and text tables; it has no version or
    // layout-catalogue names.
    QStringList n{cadImporta, texto};
    SPED_REGISTROS_EFD_CONTRIB(SPED_ACRESCENTA)
    n << reg9990 << reg9999 << regYYYY;
    grupos.append({QStringLiteral("NomeTabEfdContrib"), n});
  }
  {
    using namespace NomeTabEfdIcms;
    QStringList n{versao, layBlocos, layTabs, layCpos, cadImporta};
    SPED_REGISTROS_EFD_ICMS(SPED_ACRESCENTA)
#undef SPED_ACRESCENTA
    n << regXNAODEFIN << regXTEXTO;
    grupos.append({QStringLiteral("NomeTabEfdIcms"), n});
  }
  return grupos;
}

QString ConverteDataDDMMAAAA(const QString& ddmmaaaa) { return FormataDataDDMMAAAA(ddmmaaaa); }

QString ValorComDuasDecimais(const QString& texto) {
  // A number with a decimal comma (no point, no thousands separator), blanks around it allowed.
  QString t = Apara(texto);
  // A point anywhere makes the text invalid before conversion, so "1.234" is refused instead of
  // being read as one and a fraction.
  bool ok = !t.contains(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  // The amount is scaled by 0.01: "12345" gives 123.45, which is written as "123,45"; "0,001"
  // gives 1e-05, which is written as "1E-5".
  const double valor = ok ? t.toDouble(&ok) : 0;
  if (!ok || !std::isfinite(valor))
    throw fb::Error(QStringLiteral("valor numérico inválido: %1").arg(ValorCitado(texto)));
  // The shortest form with up to 15 significant digits, a comma before the decimals, an
  // exponent as 1E-5 or 1E20.
  double centesimos = valor * 0.01;
  // -0 compares equal to 0, so assigning 0 drops the sign that "-0" would otherwise carry into the
  // text.
  if (centesimos == 0) centesimos = 0;  // no "-0"
  QString r = QString::number(centesimos, 'g', 15);
  r.replace(QLatin1Char('.'), QLatin1Char(','));
  const qsizetype e = r.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // The exponent text such as "-05" or "+20" is read back as an integer, which drops its sign
    // and leading zeros where they are redundant: "1e+20" becomes "1E20".
    const int expoente = r.mid(e + 1).toInt();
    r = r.left(e) + QLatin1Char('E') + QString::number(expoente);
  }
  return r;
}

QString DireitaTexto(const QString& texto, int n) {
  if (n <= 0) return QString();
  // The start is clamped to 0, so an n larger than the text gives the whole text. The 999 cap
  // applies even when n is larger: "abcdef" with 2 starts at 4 and gives "ef".
  return texto.mid(std::max<qsizetype>(0, texto.size() - n), 999);
}

QString TipoCampoLayoutEcf(const QString& tipo, const QString& tamanho, const QString& decimais,
                           const QString& obrigatoriedade) {
  QString r;
  // Only an exact "C" is text; any other type is numeric. A size of "-" means the length is taken
  // as 100.
  if (tipo == QLatin1String("C")) {
    r = QStringLiteral("VARCHAR(") + (tamanho == QLatin1String("-") ? QStringLiteral("100") : tamanho) +
        QLatin1Char(')');
  } else if (decimais.isEmpty()) {
    throw fb::Error(QStringLiteral("campo numérico sem a quantidade de decimais (tipo \"%1\", tamanho \"%2\")")
                        .arg(tipo, tamanho));
  } else if (decimais.front() == QLatin1Char('-')) {
    r = QStringLiteral("INTEGER");
  } else {
    r = QStringLiteral("DECIMAL( 18, ") + decimais + QStringLiteral(" )");
  }
  // The obligation is matched as an upper-cased substring, so "sim" or "Sim (condicional)" also
  // add NOT NULL.
  if (obrigatoriedade.toUpper().contains(QLatin1String("SIM"))) r += QStringLiteral(" NOT NULL");
  return r;
}

QString TipoCampoFirebird(int tipo, int tamanho, int decimais) {
  switch (tipo) {
    case 0:
      return QStringLiteral("VARCHAR( ") + InteiroParaTexto(tamanho) + QStringLiteral(" )");
    case 1:
      return QStringLiteral("DATE");
    case 2:
      // With no decimals the size is ignored and the column is INTEGER; otherwise the size is the
      // DECIMAL precision.
      if (decimais == 0) return QStringLiteral("INTEGER");
      return QStringLiteral("DECIMAL( ") + InteiroParaTexto(tamanho) + QStringLiteral(", ") +
             InteiroParaTexto(decimais) + QStringLiteral(" )");
    case 3:
      return QStringLiteral("TIME");
    default:
      // An unknown type gives this text instead of a column type, so a command built from it will
      // be refused by the server.
      return QStringLiteral("não previsto");
  }
}

int TipoLayoutEcd(const QString& texto) { return Apara(texto) == QLatin1String("C") ? 0 : 1; }

int TextoParaInteiro(const QString& texto) {
  const QString aparado = Apara(texto);
  if (aparado.isEmpty() || aparado == QLatin1String("-")) return 0;
  // Leading blanks are accepted, anything after the digits is not.
  qsizetype inicio = 0;
  while (texto[inicio].unicode() <= 32) ++inicio;
  const QString numero = texto.mid(inicio);
  // The last character must be an ASCII digit, which also rules out a trailing sign or letter;
  // toInt then rejects anything inside, and also a value too large for int.
  bool ok = !numero.isEmpty() && numero.back().isDigit() && numero.back().unicode() < 128;
  const int valor = ok ? numero.toInt(&ok, 10) : 0;
  if (!ok) throw fb::Error(QStringLiteral("número inteiro inválido: \"%1\"").arg(texto));
  return valor;
}

QString LegendaTipoCampo(int codigo) {
  static const char* const legendas[] = {
      "CARACTER",
      "NÚMERO",
      "NUMÉRICO DATA (ddmmaaaa)",
      "NUMÉRICO PERIODO (mmaaaa)",
      "CODIGO DE IDENTIFICAÇÃO NUMÉRICO TAMANHO EXATO",
      "CODIGO DE IDENTIFICAÇÃO ALFANUMÉRICO",
      "CODIGO DE IDENTIFICAÇÃO ALFANUMÉRICO CONFORME ORIGINAL",
      "CODIGO EM TABELA EXTERNA (JOIN DE TABELA)",
      "CODIGO DE TABELA INTERNA ",
      "CODIGO DE TABELA INTRÍSECA DO CAMPO",
  };
  // A code outside the table's ten entries gives "não previsto" instead of reading past the array.
  if (codigo < 0 || codigo >= int(std::size(legendas))) return QStringLiteral("não previsto");
  return QString::fromUtf8(legendas[codigo]);
}

QString LegendaTiposCampoEcf() {
  QString r;
  // Only the first five legends are listed, the field types that the ECF layout uses.
  for (int codigo = 0; codigo <= 4; ++codigo)
    r += InteiroParaTexto(codigo) + QStringLiteral(" - ") + LegendaTipoCampo(codigo) + QStringLiteral("\r\n");
  return r;
}

namespace {
void MostraLinhas(const QStringList& linhas) {
  QString texto;
  // Every line, the last included, ends in CR LF, and all the lines go into one message.
  for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
  dialogos().mostraMensagem(texto);
}
}  // namespace

void MostraLegendaTiposLinha() {
  MostraLinhas({
      QStringLiteral("As linhas das tabelas dinâmicas podem ser dos seguintes tipos:"),
      QStringLiteral("R– Rótulo: Utilizado como um label separador na tela"),
      QStringLiteral("E – Editável"),
      QStringLiteral("CA – Cálculo alterável"),
      QStringLiteral("CNA – Cálculo não alterável"),
  });
}

void MostraLegendaObrigatoriedade() {
  MostraLinhas({
      QStringLiteral("O = Obrigatório"),
      QStringLiteral("F = Facultativo"),
      QStringLiteral("OC = Obrigatório Condicional"),
      QStringLiteral("FC = Facultativo Condicional"),
      QStringLiteral("N = Não Deve Existir"),
  });
}

QString LegendaTipoRegistroDma(const QString& tipo) {
  static const struct {
    const char* tipo;
    const char* legenda;
  } legendas[] = {
      {"00", "TIPO 00 - Registro mestre da DMA"},
      {"01", "TIPO 01 - Identificação da empresa do DMA"},
      {"08", "TIPO 08 - Entradas por UF"},
      {"09", "TIPO 09 - Saídas por UF"},
      {"10", "TIPO 10 - Entradas por Operação"},
      {"11", "TIPO 11 - Saídas por operação"},
      {"12", "TIPO 12 - Estoque"},
      {"13", "TIPO 13 - Valores Fiscais dedutíveis"},
      {"14", "TIPO 14 - Apuração de Imposto"},
      {"15", "TIPO 15 - Apuração de Imposto"},
      {"16", "TIPO 16 - dados de ICMS Substituição Tributária, Importação, Diferimento, Imposto Recolhido"},
      {"17", "TIPO 17 - Informações Complementares"},
      {"18",
       "TIPO 18 - Dados do Valor de compra aliquota 17%,  dados do Crédito fiscal acumulado na exportação de "
       "mercadorias."},
      {"19",
       "TIPO 19 - Dados do  crédito fiscal acumulado na exportação de mercadorias e do crédito fiscal acumulado em "
       "virtude de diferimento, isenção, redução base de cálculo e outros motivos"},
      {"20",
       "TIPO 20 - Dados do crédito fiscal acumulado em virtude de diferimento, isenção, redução base de cálculo e "
       "outros motivos"},
      {"21", "TIPO 21 - Identificação do Responsável pela declaração"},
      {"22", "TIPO 22 - Identificação do Responsável pela declaração"},
      {"31", "TIPO 31 CS-DMA  - Saídas"},
  };
  // The search is linear with an exact match, so "8" does not find "08"; codes 14 and 15 share the
  // same legend.
  for (const auto& l : legendas)
    if (tipo == QLatin1String(l.tipo)) return QString::fromUtf8(l.legenda);
  return QStringLiteral("não previsto");
}
