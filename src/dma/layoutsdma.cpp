#include "dma/layoutsdma.h"

#include <QDate>

#include "fb/error.h"
#include "fb/text1252.h"

namespace {

constexpr ConversaoDma S = ConversaoDma::Texto;
constexpr ConversaoDma N = ConversaoDma::Numero;
constexpr ConversaoDma V = ConversaoDma::Valor;
constexpr ConversaoDma D = ConversaoDma::Data;

struct Largura {
  const char* coluna;
  int largura;
  ConversaoDma conversao;
};

// A layout from its fields in order: each starts where the one before it ends.
LayoutDma layout(const char* tipo, const std::vector<Largura>& campos) {
  LayoutDma l{QString::fromLatin1(tipo), QStringLiteral("DMA_REG") + QString::fromLatin1(tipo), {}};
  int inicio = 1;
  for (const Largura& c : campos) {
    l.campos.push_back({QString::fromLatin1(c.coluna), inicio, c.largura, c.conversao});
    inicio += c.largura;
  }
  return l;
}

// The period records (every type but 00 and 99) begin with their type, year, month and state
// registration; the rest follows from column 18.
LayoutDma periodo(const char* tipo, std::initializer_list<Largura> campos) {
  std::vector<Largura> todos = {{"TIPOREG", 2, S}, {"ANOREF", 4, N}, {"MESREF", 2, N}, {"INSCRICAOESTAD", 9, S}};
  todos.insert(todos.end(), campos.begin(), campos.end());
  return layout(tipo, todos);
}

// Types 10 and 11 (entries and exits by operation) share their layout.
LayoutDma porOperacao(const char* tipo) {
  return periodo(tipo, {{"STATUS_ENT_SAI", 1, S},
                        {"NUM_DETALHE", 1, N},
                        {"TIPO_DETALHE", 2, N},
                        {"VLR_CONTABIL", 12, V},
                        {"VLR_BASECALC", 12, V},
                        {"VLR_ISENTAS", 12, V},
                        {"VLR_OUTRAS", 12, V}});
}

const std::vector<LayoutDma> kLayouts = {
    layout("00", {{"TIPOREG", 2, S},
                  {"ID_ARQUIVO", 5, S},
                  {"PADRAO_FIXO", 1, S},
                  {"CPF_RESPONS", 11, S},
                  {"NOME_RESPONS", 35, S},
                  {"ANO_LEIAUTE", 4, N}}),
    periodo("01", {{"DMA_RETIFICADORA", 1, S},
                   {"DMA_BAIXA", 1, S},
                   {"INSCRICAO_UNICA", 1, S},
                   {"DMA_MUDA_CONDICAO", 1, S},
                   {"DATA_BALANCO", 8, D},
                   {"NOME_CONTRIBUINTE", 50, S},
                   {"COD_MUNICIPIO", 5, S},
                   {"COD_ATIV_ECONOMICA", 7, S},
                   {"COD_INSPETORIA", 2, S},
                   {"DMA_CONSOLIDADA", 1, S}}),
    periodo("08", {{"SIGLA_UF", 2, S},
                   {"VLR_CONTABIL", 12, V},
                   {"VLR_BASECALC", 12, V},
                   {"VLR_OUTRAS", 12, V},
                   {"VLR_ICMS_RETIDO_PETROLEO", 12, V},
                   {"VLR_ICMS_RETIDO_OUTROS", 12, V}}),
    periodo("09", {{"SIGLA_UF", 2, S},
                   {"VLR_CONTABIL_NCONTRIB", 12, V},
                   {"VLR_CONTABIL_CONTRIB", 12, V},
                   {"VLR_BASECALC_NCONTRIB", 12, V},
                   {"VLR_BASECALC_CONTRIB", 12, V},
                   {"VLR_OUTRAS", 12, V},
                   {"VLR_ICMS_RETIDO", 12, V}}),
    porOperacao("10"),
    porOperacao("11"),
    // The nature of the stock is a code: "01" stays "01".
    periodo("12", {{"STATUS_INI_FIM", 1, S},
                   {"TIPO_NAT_EST", 2, S},
                   {"VLR_CONTABIL", 12, V},
                   {"VLR_BASECALC", 12, V},
                   {"VLR_ISENTAS", 12, V},
                   {"VLR_OUTRAS", 12, V}}),
    periodo("13", {{"STATUS_ENT_SAI", 1, S},
                   {"VLR_AQUIS_ATIVOIMOB", 12, V},
                   {"VLR_AQUIS_USOCONSUMO", 12, V},
                   {"VLR_TRANSF_ATIVOIMOB", 12, V},
                   {"VLR_TRANSF_USOCONSUMO", 12, V},
                   {"VLR_REM_RET_USOCONSUMO", 12, V},
                   {"VLR_OUTRAS_ENT_SAI", 12, V},
                   {"VLR_TOTAL_ENT_SAI", 12, V}}),
    periodo("14", {{"VLR_DEB_SAI", 12, V},
                   {"VLR_OUTROS_DEB", 12, V},
                   {"VLR_ESTORNO_CRED", 12, V},
                   {"VLR_CRED_ENT", 12, V},
                   {"VLR_OUTROS_CRED", 12, V},
                   {"VLR_ESTORNO_DEB", 12, V},
                   {"VLR_SDO_CRED_ANT", 12, V}}),
    periodo("15", {{"VLR_DEDUCOES", 12, V},
                   {"VLR_A_RECOLHER", 12, V},
                   {"VLR_TOT_DEB", 12, V},
                   {"VLR_TOT_CRED", 12, V},
                   {"VLR_SDO_DEV", 12, V},
                   {"VLR_SDO_CRED", 12, V},
                   {"VLR_DIF_ALIQ", 12, V}}),
    periodo("16", {{"VLR_ST_ANTEC", 12, V},
                   {"VLR_ST_RETIDO", 12, V},
                   {"VLR_IMPORT_IND_COM", 12, V},
                   {"VLR_IMPORT_IMOB_CONSU", 12, V},
                   {"VLR_DIFERIMENTO", 12, V},
                   {"VLR_ICMS_RECOL_CC", 12, V}}),
    // The COFINS paid has eleven digits, the other amounts twelve.
    periodo("17", {{"QTE_EMPREG", 6, N},
                   {"QTE_KWH_ENERGIA", 7, N},
                   {"VLR_PG_COFINS", 11, V},
                   {"VLR_CRED_SU_SU", 12, V},
                   {"VLR_CRED_NO_NE_CE", 12, V},
                   {"VLR_CRED_INT_IMPORT", 12, V},
                   {"VLR_CR_OUTRASOP_SU_SU", 12, V},
                   {"VLR_CR_OUTRASOP_NO_NE_CE", 12, V}}),
    periodo("18", {{"VLR_CR_OP_INTERN_EXTER", 12, V},
                   {"VLR_SDO_ANT_CR_EXP", 12, V},
                   {"VLR_CR_EXP_DIRETA", 12, V},
                   {"VLR_CR_EXP_INDIRETA", 12, V},
                   {"VLR_DEVI_CR_UTIL_MES", 12, V},
                   {"VLR_CR_TRANSF_PROPRIO", 12, V},
                   {"VLR_CR_TRANSF_TERCEIR", 12, V}}),
    periodo("21", {{"NUM_CRC", 7, S},
                   {"UF_CRC", 2, S},
                   {"NOME_CONTABILISTA", 35, S},
                   {"END_TIPO_LOG", 3, S},
                   {"END_NOME_LOG", 30, S},
                   {"END_UF", 2, S}}),
    periodo("22", {{"END_BAIRRO", 16, S},
                   {"END_NUMERO", 9, S},
                   {"FONE_CONTABILISTA", 16, S},
                   {"END_CEP", 8, S},
                   {"END_COD_MUNICIP", 5, S},
                   {"END_NOME_MUNIC", 30, S}}),
    layout("99", {{"TIPOREG", 2, S}, {"QTE_DMA_NESTE_ARQ", 5, N}}),
};

bool branco(QStringView t) {
  for (QChar c : t)
    if (c.unicode() > 32) return false;
  return true;
}

// The text without the blanks around it.
QStringView semBrancos(QStringView t) {
  qsizetype i = 0, f = t.size();
  while (i < f && t[i].unicode() <= 32) ++i;
  while (f > i && t[f - 1].unicode() <= 32) --f;
  return t.mid(i, f - i);
}

// A whole number: an optional minus and digits only.
bool inteiro(QStringView t) {
  if (t.startsWith(QLatin1Char('-'))) t = t.mid(1);
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The field's text is quoted with the characters a message cannot show (a control byte) as marks,
// named by their codes and columns as a NUL byte and a CR are.
// named: the column of a character the reason names itself, left out of that list.
fb::Error recusa(const CampoDma& c, const QString& campo, const QString& motivo, qsizetype nomeado = -1) {
  return fb::Error(QStringLiteral("campo %1 (colunas %2 a %3 da linha, %4%5): %6")
                       .arg(c.coluna)
                       .arg(c.inicio)
                       .arg(c.fim())
                       .arg(fb::quoted(campo), fb::invisibleInLine(campo, c.inicio, nomeado), motivo));
}

// A control character (a TAB among them) in a number, amount or date field refuses it wherever it
// stands: taken as a blank at the field's edge, it would leave a value of fewer digits than the
// file's ("00000009502" and Ctrl-T read as 95.02).
void recusaControleNoNumero(const CampoDma& c, const QString& campo) {
  for (qsizetype i = 0; i < campo.size(); ++i) {
    const char16_t u = campo[i].unicode();
    if (u >= 0x20 && u != 0x7F && (u < 0x80 || u >= 0xA0)) continue;
    throw recusa(c, campo,
                 QStringLiteral("%1 na coluna %2 da linha, num campo de %3, que só tem algarismos e brancos: o valor "
                                "não é o do arquivo. Tire o caractere do campo.")
                     .arg(fb::invisibleName(u))
                     .arg(c.inicio + i)
                     .arg(NomeConversaoDma(c.conversao)),
                 c.inicio + i);
  }
}

}  // namespace

const std::vector<LayoutDma>& LayoutsDma() { return kLayouts; }

const LayoutDma* LayoutDoTipoDma(const QString& tipo) {
  for (const LayoutDma& l : kLayouts)
    if (l.tipo == tipo) return &l;
  return nullptr;
}

int FimRegistroDma(const LayoutDma& layout) {
  int fim = 0;
  for (const CampoDma& c : layout.campos) fim = std::max(fim, c.fim());
  return fim;
}

bool TextoAlemDoRegistroDma(const QString& linha, qsizetype fimDoRegistro) {
  for (qsizetype i = fimDoRegistro; i < linha.size(); ++i)
    if (linha[i].unicode() > 32 && linha[i] != QChar(0x1A)) return true;
  return false;
}

QString CorteCampoDma(const QString& linha, const CampoDma& campo) {
  if (campo.inicio > linha.size()) return QString();
  return linha.mid(campo.inicio - 1, campo.largura);
}

namespace {

fb::Error campoCortadoNoFim(const CampoDma& c, const QString& campo, qsizetype fimDaLinha) {
  return recusa(c, campo,
                QStringLiteral("a linha termina na coluna %1, dentro do campo: o valor foi cortado (uma quebra de linha "
                               "perdida ou um arquivo cortado no meio da linha).")
                    .arg(fimDaLinha));
}

bool cortadoNoFim(const CampoDma& c, qsizetype fimDaLinha) {
  return c.conversao != ConversaoDma::Texto && c.inicio <= fimDaLinha && c.fim() > fimDaLinha;
}

// A line's fields cut at its layout's positions, the positions counting either its characters or
// the bytes of its UTF-8 form. inicio holds, for each position up to the record's end, where it
// starts in the line's text (-1 for a byte inside a character); tamanho is the line's length in
// positions. Only the positions up to the record's end are kept: the line may be of any length.
struct Leitura {
  std::vector<qsizetype> inicio;
  qsizetype tamanho = 0;
  QStringList campos;
  QList<qsizetype> inicios;  // where each field starts in the line's text (-1: past its end)
  // The first field an edge of which falls inside a character (the line is not laid out so), and
  // the index in the text of that character; -1 when none.
  int partido = -1;
  qsizetype caracterePartido = -1;
  // The first number, amount or date field that the line's end cuts partway; -1 when none.
  int cortado = -1;
  // The first field whose conversion refuses the value this reading cuts for it, and the
  // conversion's message; -1 when none (see confereValores).
  int recusado = -1;
  QString motivo;

  Leitura(const QString& texto, const LayoutDma& layout, qsizetype fimDoRegistro, bool emBytes) {
    for (qsizetype i = 0; i < texto.size();) {
      const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
      const char32_t c = par ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
      const int largura = !emBytes ? 1 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      if (qsizetype(inicio.size()) <= fimDoRegistro) {
        inicio.push_back(i);
        inicio.insert(inicio.end(), size_t(largura - 1), -1);
      }
      tamanho += largura;
      i += par ? 2 : 1;
    }
    if (qsizetype(inicio.size()) == tamanho) inicio.push_back(texto.size());
    for (const CampoDma& c : layout.campos) {
      if (cortado < 0 && cortadoNoFim(c, tamanho)) cortado = int(campos.size());
      if (c.inicio > tamanho) {
        campos << QString();
        inicios << -1;
        continue;
      }
      const size_t de = size_t(c.inicio - 1), ate = size_t(std::min<qsizetype>(c.fim(), tamanho));
      for (size_t borda : {de, ate})
        if (inicio[borda] < 0 && partido < 0) {
          partido = int(campos.size());
          size_t k = borda;
          while (inicio[k] < 0) --k;
          caracterePartido = inicio[k];
        }
      campos << (partido >= 0 ? QString() : texto.mid(inicio[de], inicio[ate] - inicio[de]));
      inicios << (partido >= 0 ? -1 : inicio[de]);
    }
  }
  // Runs every field's conversion on this reading's cut, in a reading that parts no character
  // and cuts no field: the first that refuses its value is noted, with the conversion's message.
  void confereValores(const LayoutDma& layout) {
    if (partido >= 0 || cortado >= 0) return;
    for (size_t i = 0; i < layout.campos.size() && recusado < 0; ++i) {
      try {
        ConverteCampoDma(campos[qsizetype(i)], layout.campos[i]);
      } catch (const fb::Error& e) {
        recusado = int(i);
        motivo = e.text();
      }
    }
  }
  // The import can store the line read so: no character parted, no number, amount or date cut
  // partway, no value its field refuses (its length, text past its record and fields past its
  // end aside: the import stores such a line).
  bool grava() const { return partido < 0 && cortado < 0 && recusado < 0; }
  // Where the record ends in the line's text, in a reading that parts no character.
  qsizetype fimNoTexto(qsizetype fimDoRegistro, const QString& texto) const {
    return tamanho > fimDoRegistro ? inicio[size_t(fimDoRegistro)] : texto.size();
  }
};

QString nomeContagem(ContagemDma c) {
  return c == ContagemDma::Caracteres ? QStringLiteral("caracteres") : QStringLiteral("bytes");
}

// A length in positions of a count: "93 caracteres", "94 bytes".
QString medida(qsizetype n, ContagemDma c) {
  return c == ContagemDma::Caracteres ? fb::characters(n) : fb::thousands(n) + QStringLiteral(" bytes");
}

// A field's value without its trailing blanks: how two readings of a text field are set against
// each other.
QStringView semBrancosNoFim(QStringView campo) {
  qsizetype n = campo.size();
  while (n > 0 && campo[n - 1].unicode() <= 32) --n;
  return campo.left(n);
}

// Whether two cuts of a field store the same value: the same text; a text field's, its trailing
// blanks aside (a blank one is NULL either way); a number's, amount's or date's, the same value as
// its conversion gives it (blank or empty is NULL either way, "0012" and "12  " are 12).
bool mesmoValor(const QString& a, const QString& b, const CampoDma& c) {
  if (a == b) return true;
  if (c.conversao == ConversaoDma::Texto) return semBrancosNoFim(a) == semBrancosNoFim(b);
  try {
    return ConverteCampoDma(a, c) == ConverteCampoDma(b, c);
  } catch (const fb::Error&) {
    return false;
  }
}

// The two readings of a line of UTF-8 with characters of more than one byte. A count can store the
// line when it parts no character, cuts no number, amount or date partway, and every field's
// conversion takes the value it cuts for it: the line's length does not matter, since the import
// stores a line with text past its record (naming it at the end) and one that ends before its
// record (its later fields empty). Two readings that give every field the same value as stored are
// one (iguais). Where they are apart, nothing tells which count the line was written in, not even
// a count that cannot store it: a line of that very count with a year cut short or a typo in a
// number looks just the same.
struct DuasLeituras {
  const LayoutDma& layout;
  const QString& linha;
  const qsizetype fim;
  Leitura caracteres, bytes;
  bool iguais = false;  // the two store the same values
  bool grava[2] = {false, false};  // each count can store the line (known when the two are apart)

  DuasLeituras(const QString& texto, const LayoutDma& l)
      : layout(l),
        linha(texto),
        fim(FimRegistroDma(l)),
        caracteres(texto, l, fim, false),
        bytes(texto, l, fim, true) {
    // A field the line's end cuts partway stores nothing: a reading that cuts it is apart from one
    // that reads it whole, whatever their values.
    iguais = bytes.partido < 0 && caracteres.cortado == bytes.cortado;
    for (size_t i = 0; iguais && i < l.campos.size(); ++i)
      iguais = mesmoValor(caracteres.campos[qsizetype(i)], bytes.campos[qsizetype(i)], l.campos[i]);
    if (iguais) return;
    for (ContagemDma c : {ContagemDma::Caracteres, ContagemDma::Bytes}) {
      Leitura& r = c == ContagemDma::Caracteres ? caracteres : bytes;
      r.confereValores(l);
      grava[int(c)] = r.grava();
    }
  }
  const Leitura& de(ContagemDma c) const { return c == ContagemDma::Caracteres ? caracteres : bytes; }

  // The first field the two cut apart.
  size_t primeiroDiferente() const {
    size_t i = 0;
    while (i + 1 < layout.campos.size() && int(i) != bytes.partido &&
           bytes.campos[qsizetype(i)] == caracteres.campos[qsizetype(i)])
      ++i;
    return i;
  }
  // The field that keeps a count from storing the line: the one a character is parted at, the one
  // the line's end cuts, or the one whose conversion refuses its value.
  size_t campoQueImpede(ContagemDma c) const {
    const Leitura& r = de(c);
    return size_t(r.partido >= 0 ? r.partido : r.cortado >= 0 ? r.cortado : r.recusado);
  }

  // The text of field i as a count cuts it; where counting bytes parts a character at one of its
  // edges, with that character whole.
  QString texto(ContagemDma c, size_t i) const {
    const Leitura& r = de(c);
    if (r.partido < 0 || int(i) < r.partido) return r.campos[qsizetype(i)];
    const CampoDma& campo = layout.campos[i];
    const qsizetype ultimo = std::min<qsizetype>(campo.fim(), r.tamanho);
    if (campo.inicio > ultimo) return QString();
    const auto caractere = [&r](qsizetype posicao) {
      size_t k = size_t(posicao);
      while (k > 0 && r.inicio[k] < 0) --k;
      return r.inicio[k];
    };
    const qsizetype de = caractere(campo.inicio - 1), ate = caractere(ultimo - 1);
    return linha.mid(de, ate - de + (linha[ate].isHighSurrogate() ? 2 : 1));
  }

  // Where counting bytes parts a character: "o fim do campo cai no meio do caractere "É" (colunas
  // 61 e 62 em bytes)", the field named when nomeado.
  QString partidoEmBytes(bool nomeado = true) const {
    const qsizetype k = bytes.caracterePartido;
    const int unidades = linha[k].isHighSurrogate() && k + 1 < linha.size() ? 2 : 1;
    const QString caractere = linha.mid(k, unidades);
    qsizetype coluna = 1;  // of its first byte
    while (bytes.inicio[size_t(coluna - 1)] != k) ++coluna;
    const qsizetype largura = caractere.toUtf8().size();
    return QStringLiteral("o fim do campo%1 cai no meio do caractere %2 (colunas %3 %4 %5 em bytes), que ficaria "
                          "partido entre dois campos")
        .arg(nomeado ? QLatin1Char(' ') + layout.campos[size_t(bytes.partido)].coluna : QString(), fb::quoted(caractere))
        .arg(coluna)
        .arg(largura == 2 ? QStringLiteral("e") : QStringLiteral("a"))
        .arg(coluna + largura - 1);
  }

  // Why a count cannot store the line.
  QString porQueNaoGrava(ContagemDma c) const {
    const Leitura& r = de(c);
    if (r.partido >= 0) return partidoEmBytes();
    if (r.cortado >= 0) {
      const CampoDma& campo = layout.campos[size_t(r.cortado)];
      return QStringLiteral("o fim da linha corta no meio o campo %1 (%2)")
          .arg(campo.coluna, NomeConversaoDma(campo.conversao));
    }
    QString motivo = r.motivo;
    if (motivo.endsWith(QLatin1Char('.'))) motivo.chop(1);
    return QStringLiteral("o campo %1 recusaria o valor que lhe cabe (%2)")
        .arg(layout.campos[size_t(r.recusado)].coluna, motivo);
  }

  // The line as the user is shown it: the fields whose stored values the two counts set apart (a
  // text field's trailing blanks aside; a field the line's end cuts in either, whatever its value),
  // up to the one counting bytes parts a character at, and why a count cannot store it.
  LinhaEmDuasLeiturasDma mostrada(qint64 numero) const {
    LinhaEmDuasLeiturasDma l{numero, layout.tipo, caracteres.tamanho, bytes.tamanho, {}, {}};
    for (size_t i = 0; i < layout.campos.size(); ++i) {
      const bool partido = bytes.partido >= 0 && int(i) >= bytes.partido;
      const QString& c = caracteres.campos[qsizetype(i)];
      const QString& b = bytes.campos[qsizetype(i)];
      if (partido || int(i) == caracteres.cortado || int(i) == bytes.cortado || !mesmoValor(c, b, layout.campos[i]))
        l.campos.push_back({layout.campos[i].coluna, c, partido ? QString() : b});
      if (partido) break;
    }
    for (ContagemDma c : {ContagemDma::Caracteres, ContagemDma::Bytes})
      if (!grava[int(c)]) l.naoGrava[int(c)] = porQueNaoGrava(c);
    return l;
  }

  // How the two counts read the line: both can store it, only one, or neither (each reading, in
  // leituras(true), says why). A count that cannot store the line does not tell that the other is
  // the file's: the line may be damaged.
  QString comoLe() const {
    if (grava[0] && grava[1])
      return QStringLiteral("pode ser gravada contando as suas colunas em caracteres e em bytes, com campos diferentes");
    for (ContagemDma c : {ContagemDma::Caracteres, ContagemDma::Bytes})
      if (!grava[int(c)] && grava[1 - int(c)])
        return QStringLiteral("as suas duas leituras dão campos diferentes, e contando as suas colunas em %1 ela não "
                              "pode ser gravada (abaixo, essa leitura diz por quê): a linha pode estar danificada, e "
                              "isso não diz que as colunas contem %2")
            .arg(nomeContagem(c), nomeContagem(c == ContagemDma::Caracteres ? ContagemDma::Bytes : ContagemDma::Caracteres));
    return QStringLiteral("não pode ser gravada contando as suas colunas nem em caracteres nem em bytes (cada leitura, "
                          "abaixo, diz por quê): a linha pode estar danificada");
  }

  // The fields the two counts cut apart, as each reads them, a line for each: "Contando caracteres
  // (a linha tem 93 caracteres): COD_MUNICIPIO "03310", DMA_CONSOLIDADA vazio."; with motivos, a
  // count that cannot store the line says why. Each on a line of its own: a message shows its
  // lines up to a length.
  QString leituras(bool motivos) const {
    QStringList partes;
    for (ContagemDma c : {ContagemDma::Caracteres, ContagemDma::Bytes}) {
      const Leitura& r = de(c);
      QStringList campos;
      for (size_t i = 0; i < layout.campos.size(); ++i) {
        if (int(i) == r.partido) {
          campos << partidoEmBytes();
          break;
        }
        // A field both read alike, before any parted character, is left out.
        const QString& v = r.campos[qsizetype(i)];
        if ((bytes.partido < 0 || int(i) < bytes.partido) && bytes.campos[qsizetype(i)] == caracteres.campos[qsizetype(i)])
          continue;
        campos << layout.campos[i].coluna + QLatin1Char(' ') + (v.isEmpty() ? QStringLiteral("vazio") : fb::quoted(v));
      }
      if (motivos && r.partido < 0 && !grava[int(c)] && !campos.isEmpty())
        campos.last() += QStringLiteral("; assim ela não pode ser gravada: ") + porQueNaoGrava(c);
      partes << QStringLiteral("\nContando %1 (a linha tem %2): %3.")
                    .arg(nomeContagem(c), medida(r.tamanho, c), campos.join(QStringLiteral(", ")));
    }
    return partes.join(QString());
  }
};

QString emUtf8() { return QStringLiteral("a linha está em UTF-8, com caracteres de mais de um byte"); }
QString corrija() { return QStringLiteral("Corrija a linha para que os seus campos fiquem nas colunas do leiaute"); }
// Why nothing tells how the columns of a file of UTF-8 are counted: a line of its own in a refusal.
QString nadaDiz() {
  return QStringLiteral("\nNada num arquivo em UTF-8 diz como as suas colunas são contadas: nem o tamanho de uma "
                        "linha, nem o que as outras linhas têm, nem uma linha que uma das contagens não pode gravar "
                        "(um ano cortado, um erro de digitação ou um byte perdido numa linha dessa mesma contagem a "
                        "deixam igual).");
}
// The same of a line of UTF-8 pasted into a file of Windows-1252.
QString nadaDizDaLinhaColada() {
  return QStringLiteral("\nNada numa linha em UTF-8 dentro de um arquivo em Windows-1252 diz como as suas colunas são "
                        "contadas: nem o tamanho da linha, nem o resto do arquivo, nem uma contagem que não pode "
                        "gravá-la (um ano cortado, um erro de digitação ou um byte perdido numa linha dessa mesma "
                        "contagem a deixam igual).");
}

// What tells the user the file's count, in a refusal of a line read two ways for want of it: the
// line's own values side by side where both counts can store it; else its two readings, each saying
// why it cannot be stored so, and the values of the file's first line both counts can store, or that
// there is none (a line one count cannot store may be damaged, and points to neither).
QString oQueDizAContagem(const DuasLeituras& d, const ContagemArquivoDma& arquivo) {
  if (d.grava[0] && d.grava[1])
    return QStringLiteral("\nLidos das duas maneiras, os valores desta linha dizem qual contagem é a certa (a linha tem "
                          "%1 e %2):%3")
        .arg(medida(d.caracteres.tamanho, ContagemDma::Caracteres), medida(d.bytes.tamanho, ContagemDma::Bytes),
             CamposLadoALadoDma(d.mostrada(0)));
  const std::optional<LinhaEmDuasLeiturasDma>& outra = arquivo.PrimeiraGravavelDasDuasManeiras();
  if (!outra)
    return d.leituras(true) +
           QStringLiteral("\nNenhuma linha do arquivo pode ser gravada contando as suas colunas em caracteres e em "
                          "bytes com valores diferentes, que mostrariam qual contagem é a certa.");
  return d.leituras(true) +
         QStringLiteral("\nA linha %1 (registro do tipo %2) pode ser gravada contando as suas colunas em caracteres e "
                        "em bytes, e os seus valores, lidos das duas maneiras, dizem qual contagem é a certa:%3")
             .arg(outra->numero)
             .arg(outra->tipo, CamposLadoALadoDma(*outra));
}

// The reading of a line of a file of UTF-8 whose two readings give values apart: the count the user
// gave, and a line that count cannot store is refused, naming its field and why, never read the
// other way (the user may have answered wrong, or the line be damaged). With no count given, the
// line is refused, naming the two readings, and how to give the count.
const Leitura& leituraDoArquivo(const DuasLeituras& d, const ContagemArquivoDma& arquivo) {
  const std::optional<ContagemDma> contagem = arquivo.Contagem();
  if (!contagem) {
    const size_t i = d.primeiroDiferente();
    // Where some count can store the line, the file may be right: the user can say how it counts.
    const QString conselho = (d.grava[0] || d.grava[1]) && !arquivo.ComoEscolher().isEmpty()
                                 ? QStringLiteral("Se o arquivo está certo, %1. Se não, %2.")
                                       .arg(arquivo.ComoEscolher(), corrija().toLower())
                                 : corrija() + QLatin1Char('.');
    throw recusa(d.layout.campos[i], d.caracteres.campos[qsizetype(i)],
                 QStringLiteral("%1, e %2. Nada diz se as colunas do arquivo contam caracteres ou bytes, e ele não é "
                                "gravado por palpite. %3%4%5")
                     .arg(emUtf8(), d.comoLe(), conselho, nadaDiz(), oQueDizAContagem(d, arquivo)));
  }
  if (d.grava[int(*contagem)]) return d.de(*contagem);
  const size_t i = d.campoQueImpede(*contagem);
  const QString outra = nomeContagem(*contagem == ContagemDma::Caracteres ? ContagemDma::Bytes : ContagemDma::Caracteres);
  throw recusa(d.layout.campos[i], d.texto(*contagem, i),
               QStringLiteral("%1, e o arquivo conta as suas colunas em %2, como foi dito ao importá-lo. Contando %2, "
                              "%3. %4, contadas em %2, ou, se o arquivo as conta em %5, importe-o de novo dizendo "
                              "isso.%6")
                   .arg(emUtf8(), nomeContagem(*contagem), d.porQueNaoGrava(*contagem), corrija(), outra,
                        d.leituras(true)));
}

// The reading of a line whose two readings give the same values: the count the user gave where
// there is one (a text field keeps the trailing blanks that count gives it), else its characters.
const Leitura& leituraIgual(const DuasLeituras& d, const ContagemArquivoDma* arquivo) {
  const std::optional<ContagemDma> contagem = arquivo ? arquivo->Contagem() : std::nullopt;
  return d.de(contagem.value_or(ContagemDma::Caracteres));
}

// A line of UTF-8 in a file of Windows-1252 (pasted from another program) whose two readings give
// values apart: nothing in the file can tell how the line was written, not even a count that cannot
// store it, so it is refused, naming the two readings, rather than stored with its fields moved.
[[noreturn]] void recusaLinhaColada(const DuasLeituras& d) {
  const size_t i = d.primeiroDiferente();
  throw recusa(d.layout.campos[i], d.caracteres.campos[qsizetype(i)],
               QStringLiteral("%1, num arquivo em Windows-1252 (texto colado de outro programa), e %2: nada no arquivo "
                              "diz se as colunas desta linha contam caracteres ou bytes, e a linha não é gravada por "
                              "palpite. Grave a linha em Windows-1252, como o resto do arquivo, com os seus campos nas "
                              "colunas do leiaute.%3%4")
                   .arg(emUtf8(), d.comoLe(), nadaDizDaLinhaColada(), d.leituras(true)));
}

}  // namespace

namespace {

// The bytes of a line read as Windows-1252 that holds characters beyond ASCII; empty for a line of
// ASCII (or a text no byte of a file gave).
QByteArray bytesAlemDoAscii(const QString& linha) {
  bool alto = false;
  for (QChar c : linha) alto |= c.unicode() >= 0x80;
  QByteArray bytes;
  if (!alto || !fb::appendWin1252(bytes, linha)) return {};
  return bytes;
}

// A line read as Windows-1252 (one byte per character) that holds text pasted in UTF-8 into a field:
// its columns may count the characters of that text or the bytes of its UTF-8 form, and in a line
// of two encodings neither reading is the file's own. The first field in which multi-byte UTF-8
// sequences of the line's bytes start, and read as UTF-8 text, refuses the line, rather than a
// field stored moved or garbled; a field whose sequences are Windows-1252 text (É® = C9 AE) is read
// as the rest of the line.
void recusaUtf8NosCampos(const QString& linha, const LayoutDma& layout) {
  // Three bytes more: a sequence that starts in the record's last field.
  const QString registro = linha.left(FimRegistroDma(layout) + 3);
  const QByteArray bytes = bytesAlemDoAscii(registro);
  if (bytes.isEmpty()) return;
  for (const CampoDma& c : layout.campos) {
    const qsizetype de = c.inicio - 1;
    if (fb::utf8Reading(bytes.constData(), bytes.size(), de, c.fim()) == fb::Utf8Reading::Utf8)
      throw recusa(c, fb::decodeSequences(bytes.mid(de, c.largura)),
                   QStringLiteral("o campo tem texto em UTF-8, com caracteres de mais de um byte, e o resto da linha "
                                  "está em Windows-1252: não se pode saber se as colunas da linha contam caracteres "
                                  "ou bytes, e os campos seriam gravados fora do lugar. Grave a linha toda numa só "
                                  "codificação, com os seus campos nas colunas do leiaute."));
  }
}

}  // namespace

QString LinhaComTrechosUtf8(const QString& linha) {
  const QByteArray bytes = bytesAlemDoAscii(linha);
  return bytes.isEmpty() ? linha : fb::decodeSequences(bytes);
}

void ContagemArquivoDma::Anota(const QString& linha, qint64 numero) {
  // The count the user gave is the file's; once a line both counts can store is found, the user has
  // what tells the count, and nothing after it is looked at.
  if (escolhida_ || gravavel_) return;
  const LayoutDma* layout = LayoutDoTipoDma(TipoRegistroDma(linha));
  if (!layout) return;
  bool ascii = true;
  for (QChar c : linha) ascii &= c.unicode() < 0x80;
  if (ascii) return;  // the two counts read it alike
  const DuasLeituras d(linha, *layout);
  if (d.iguais) return;
  LinhaEmDuasLeiturasDma l = d.mostrada(numero);
  if (!primeiraDupla_) primeiraDupla_ = l;
  if (l.gravavelDasDuasManeiras()) gravavel_ = std::move(l);
}

QString CamposLadoALadoDma(const LinhaEmDuasLeiturasDma& linha) {
  const auto valor = [](const QString& v) { return v.isEmpty() ? QStringLiteral("vazio") : fb::quoted(v); };
  QString texto;
  for (const CampoEmDuasLeiturasDma& c : linha.campos)
    texto += QStringLiteral("\n%1: %2 contando caracteres, %3 contando bytes")
                 .arg(c.coluna, valor(c.emCaracteres), valor(c.emBytes));
  return texto;
}

QStringList CamposLinhaDma(const QString& linha, const LayoutDma& layout, bool emUtf8, QList<qsizetype>* inicios,
                           const ContagemArquivoDma* arquivo, qsizetype* fimDoRegistro) {
  // A line of one byte per character (every line but one of UTF-8 with characters of more than one
  // byte) is cut at its characters, unless UTF-8 text was pasted into a field.
  if (!emUtf8) {
    recusaUtf8NosCampos(linha, layout);
    QStringList campos;
    campos.reserve(qsizetype(layout.campos.size()));
    for (const CampoDma& c : layout.campos) {
      if (cortadoNoFim(c, linha.size())) throw campoCortadoNoFim(c, CorteCampoDma(linha, c), linha.size());
      campos << CorteCampoDma(linha, c);
      if (inicios) *inicios << (c.inicio > linha.size() ? -1 : c.inicio - 1);
    }
    if (fimDoRegistro) *fimDoRegistro = std::min<qsizetype>(FimRegistroDma(layout), linha.size());
    return campos;
  }
  // A line of UTF-8 was laid out by a program that counted characters or one that counted bytes:
  // where the two cuts store values apart, only the user can say which (in a file of Windows-1252,
  // nobody: the line is refused).
  const DuasLeituras d(linha, layout);
  if (!d.iguais && !arquivo) recusaLinhaColada(d);
  const Leitura& lida = d.iguais ? leituraIgual(d, arquivo) : leituraDoArquivo(d, *arquivo);
  if (lida.cortado >= 0) {
    const qsizetype i = lida.cortado;
    throw campoCortadoNoFim(layout.campos[size_t(i)], lida.campos[i], lida.tamanho);
  }
  if (inicios) *inicios += lida.inicios;
  if (fimDoRegistro) *fimDoRegistro = lida.fimNoTexto(d.fim, linha);
  return lida.campos;
}

QVariant ValorCampoDma(const QString& linha, const CampoDma& c) { return ConverteCampoDma(CorteCampoDma(linha, c), c); }

QVariant ConverteCampoDma(const QString& campo, const CampoDma& c) {
  if (c.conversao != ConversaoDma::Texto) recusaControleNoNumero(c, campo);
  if (branco(campo)) return QVariant();
  switch (c.conversao) {
    case ConversaoDma::Texto:
      return campo;
    case ConversaoDma::Numero: {
      const QStringView t = semBrancos(campo);
      if (!inteiro(t)) throw recusa(c, campo, QStringLiteral("não é um número inteiro"));
      return t.toInt();
    }
    case ConversaoDma::Valor: {
      // Two implied decimals: the digits with a point before the last two, exactly.
      const QStringView t = semBrancos(campo);
      if (!inteiro(t)) throw recusa(c, campo, QStringLiteral("não é um valor (algarismos com duas decimais implícitas)"));
      const bool negativo = t.startsWith(QLatin1Char('-'));
      QString digitos = (negativo ? t.mid(1) : t).toString();
      qsizetype zeros = 0;
      while (zeros < digitos.size() && digitos[zeros] == QLatin1Char('0')) ++zeros;
      digitos.remove(0, zeros);
      if (digitos.size() < 3) digitos = digitos.rightJustified(3, QLatin1Char('0'));
      digitos.insert(digitos.size() - 2, QLatin1Char('.'));
      return negativo ? QStringLiteral("-") + digitos : digitos;
    }
    case ConversaoDma::Data: {
      if (campo == QLatin1String("00000000")) return QVariant();
      const QDate d = inteiro(campo) && !campo.startsWith(QLatin1Char('-')) && campo.size() == 8
                          ? QDate(campo.mid(4, 4).toInt(), campo.mid(2, 2).toInt(), campo.left(2).toInt())
                          : QDate();
      if (!d.isValid()) throw recusa(c, campo, QStringLiteral("não é uma data válida (ddmmaaaa)"));
      return d;
    }
  }
  return QVariant();
}

QString NomeConversaoDma(ConversaoDma c) {
  switch (c) {
    case ConversaoDma::Texto:
      return QStringLiteral("texto");
    case ConversaoDma::Numero:
      return QStringLiteral("número inteiro");
    case ConversaoDma::Valor:
      return QStringLiteral("valor com duas decimais implícitas");
    case ConversaoDma::Data:
      return QStringLiteral("data ddmmaaaa");
  }
  return QString();
}

QStringList TiposRegistroTabelasDma() {
  return {"00", "01", "08", "09", "10", "11", "12", "13", "14", "15",
          "16", "17", "18", "19", "20", "21", "22", "30", "31", "99"};
}

QStringList TabelasImportacaoDma() {
  QStringList l{QStringLiteral("DMA_112_NAOPREVISTO")};
  for (const QString& t : TiposRegistroTabelasDma()) l << QStringLiteral("DMA_REG") + t;
  return l;
}
