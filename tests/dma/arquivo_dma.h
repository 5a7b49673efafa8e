#pragma once
// DMA files for the tests, written field by field from the record layouts of the DMA of Bahia:
// each field is its column, its width and the text the file holds there, with the value the
// table must keep. The layouts are written out here on their own (not taken from the program),
// so that a wrong start, width or conversion in the program shows.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

#include "fb/text1252.h"

namespace dma_teste {

struct Campo {
  QString coluna;
  QString texto;      // the field as the file holds it, of its width
  QVariant esperado;  // QString (text as stored), qlonglong (number; amounts in cents), QDate, or null
  bool valor = false; // an amount: esperado counts cents
};

struct Registro {
  QString tabela;  // empty: a line of a type without layout, stored whole
  std::vector<Campo> campos;
  QString resto;  // text after the fields (ignored by the import)
  QString linha() const {
    QString l;
    for (const Campo& c : campos) l += c.texto;
    return l + resto;
  }
};

inline Campo S(const char* coluna, int largura, const QString& v) {
  const QString t = v.leftJustified(largura, QLatin1Char(' '), true);
  return {coluna, t, t.trimmed().isEmpty() ? QVariant() : QVariant(t)};
}
inline Campo N(const char* coluna, int largura, qlonglong v) {
  return {coluna, QString::number(v).rightJustified(largura, QLatin1Char('0')), v};
}
inline Campo V(const char* coluna, int largura, qlonglong centavos) {
  const QString t = centavos < 0 ? QLatin1Char('-') + QString::number(-centavos).rightJustified(largura - 1, QLatin1Char('0'))
                                 : QString::number(centavos).rightJustified(largura, QLatin1Char('0'));
  return {coluna, t, centavos, true};
}
inline Campo D(const char* coluna, const QDate& d) {
  return {coluna, d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("        "),
          d.isValid() ? QVariant(d) : QVariant()};
}

// The head of the period records: type, year, month and state registration.
inline std::vector<Campo> periodo(const char* tipo, int ano, int mes, const char* ie) {
  return {S("TIPOREG", 2, tipo), N("ANOREF", 4, ano), N("MESREF", 2, mes), S("INSCRICAOESTAD", 9, ie)};
}
inline Registro reg(const char* tipo, int ano, int mes, const char* ie, std::vector<Campo> resto) {
  Registro r{QStringLiteral("DMA_REG") + tipo, periodo(tipo, ano, mes, ie), {}};
  r.campos.insert(r.campos.end(), resto.begin(), resto.end());
  return r;
}
// A line kept whole in DMA_112_NAOPREVISTO.
inline Registro inteira(const QString& linha) { return {QString(), {{QString(), linha, {}}}, {}}; }

// A period's entries and exits by operation (types 10 and 11), from its four amounts.
inline Registro operacao(const char* tipo, int ano, int mes, const char* ie, int detalhe, qlonglong contabil,
                         qlonglong base, qlonglong isentas, qlonglong outras) {
  return reg(tipo, ano, mes, ie,
             {S("STATUS_ENT_SAI", 1, tipo[1] == '0' ? "E" : "S"), N("NUM_DETALHE", 1, 1),
              N("TIPO_DETALHE", 2, detalhe), V("VLR_CONTABIL", 12, contabil), V("VLR_BASECALC", 12, base),
              V("VLR_ISENTAS", 12, isentas), V("VLR_OUTRAS", 12, outras)});
}
// The apuração of a period (types 14 and 15): seven amounts from a base.
inline Registro apuracao(const char* tipo, int ano, int mes, const char* ie, qlonglong base) {
  static const char* c14[] = {"VLR_DEB_SAI",     "VLR_OUTROS_DEB",  "VLR_ESTORNO_CRED", "VLR_CRED_ENT",
                              "VLR_OUTROS_CRED", "VLR_ESTORNO_DEB", "VLR_SDO_CRED_ANT"};
  static const char* c15[] = {"VLR_DEDUCOES", "VLR_A_RECOLHER", "VLR_TOT_DEB", "VLR_TOT_CRED",
                              "VLR_SDO_DEV",  "VLR_SDO_CRED",   "VLR_DIF_ALIQ"};
  std::vector<Campo> v;
  for (int i = 0; i < 7; ++i) v.push_back(V((tipo[1] == '4' ? c14 : c15)[i], 12, base * (i + 1) + i));
  return reg(tipo, ano, mes, ie, v);
}

// One declaration of every record type: 00, 01, two of 08 and 09, two of 10, three of 11, 12
// to 18, the types without layout (19, 20, 30, 31), 21, 22 and 99, and lines of no type.
inline std::vector<Registro> RegistrosArquivoA() {
  const char* ie = "012345678";
  std::vector<Registro> r;
  r.push_back({"DMA_REG00",
               {S("TIPOREG", 2, "00"), S("ID_ARQUIVO", 5, "DMABA"), S("PADRAO_FIXO", 1, "1"),
                S("CPF_RESPONS", 11, "01234567890"), S("NOME_RESPONS", 35, QString::fromUtf8("JOSÉ D'ÁVILA")),
                N("ANO_LEIAUTE", 4, 2023)},
               QStringLiteral("RESTO IGNORADO")});
  r.push_back(reg("01", 2023, 3, ie,
                  {S("DMA_RETIFICADORA", 1, "N"), S("DMA_BAIXA", 1, "N"), S("INSCRICAO_UNICA", 1, "S"),
                   S("DMA_MUDA_CONDICAO", 1, " "), D("DATA_BALANCO", QDate(2009, 12, 31)),
                   S("NOME_CONTRIBUINTE", 50, QString::fromUtf8("COMÉRCIO D'OESTE LTDA")),
                   S("COD_MUNICIPIO", 5, "02740"), S("COD_ATIV_ECONOMICA", 7, "4711302"), S("COD_INSPETORIA", 2, "07"),
                   S("DMA_CONSOLIDADA", 1, "N")}));
  for (const auto& [uf, base] : {std::pair{"BA", 1000000LL}, std::pair{"SP", 2345LL}})
    r.push_back(reg("08", 2023, 3, ie,
                    {S("SIGLA_UF", 2, uf), V("VLR_CONTABIL", 12, base), V("VLR_BASECALC", 12, base / 2),
                     V("VLR_OUTRAS", 12, 0), V("VLR_ICMS_RETIDO_PETROLEO", 12, 5), V("VLR_ICMS_RETIDO_OUTROS", 12, 123456789012LL)}));
  for (const auto& [uf, base] : {std::pair{"BA", 700000LL}, std::pair{"PE", 99LL}})
    r.push_back(reg("09", 2023, 3, ie,
                    {S("SIGLA_UF", 2, uf), V("VLR_CONTABIL_NCONTRIB", 12, base), V("VLR_CONTABIL_CONTRIB", 12, base + 1),
                     V("VLR_BASECALC_NCONTRIB", 12, base + 2), V("VLR_BASECALC_CONTRIB", 12, base + 3),
                     V("VLR_OUTRAS", 12, base + 4), V("VLR_ICMS_RETIDO", 12, base + 5)}));
  r.push_back(operacao("10", 2023, 3, ie, 12, 1000000, 800000, 150000, 50000));
  r.push_back(operacao("10", 2023, 3, ie, 3, 12345, 0, 12345, 0));
  r.push_back(operacao("11", 2023, 3, ie, 12, 900000, 900000, 0, 0));
  r.push_back(operacao("11", 2023, 3, ie, 1, 250, 0, 200, 50));
  r.push_back(operacao("11", 2023, 3, ie, 2, 7, 7, 0, 0));
  r.push_back(reg("12", 2023, 3, ie,
                  {S("STATUS_INI_FIM", 1, "I"), S("TIPO_NAT_EST", 2, "01"), V("VLR_CONTABIL", 12, 4000000),
                   V("VLR_BASECALC", 12, 3000000), V("VLR_ISENTAS", 12, 1), V("VLR_OUTRAS", 12, 0)}));
  r.push_back(reg("13", 2023, 3, ie,
                  {S("STATUS_ENT_SAI", 1, "E"), V("VLR_AQUIS_ATIVOIMOB", 12, 1), V("VLR_AQUIS_USOCONSUMO", 12, 2),
                   V("VLR_TRANSF_ATIVOIMOB", 12, 3), V("VLR_TRANSF_USOCONSUMO", 12, 4),
                   V("VLR_REM_RET_USOCONSUMO", 12, 5), V("VLR_OUTRAS_ENT_SAI", 12, 6), V("VLR_TOTAL_ENT_SAI", 12, 21)}));
  r.push_back(apuracao("14", 2023, 3, ie, 180000));
  Registro r15 = apuracao("15", 2023, 3, ie, 90000);
  r15.campos[8] = V("VLR_SDO_DEV", 12, -12345);  // a sign is kept
  r.push_back(r15);
  r.push_back(reg("16", 2023, 3, ie,
                  {V("VLR_ST_ANTEC", 12, 11), V("VLR_ST_RETIDO", 12, 22), V("VLR_IMPORT_IND_COM", 12, 33),
                   V("VLR_IMPORT_IMOB_CONSU", 12, 44), V("VLR_DIFERIMENTO", 12, 55), V("VLR_ICMS_RECOL_CC", 12, 66)}));
  r.push_back(reg("17", 2023, 3, ie,
                  {N("QTE_EMPREG", 6, 42), N("QTE_KWH_ENERGIA", 7, 1234567), V("VLR_PG_COFINS", 11, 98765432101LL),
                   V("VLR_CRED_SU_SU", 12, 1), V("VLR_CRED_NO_NE_CE", 12, 2), V("VLR_CRED_INT_IMPORT", 12, 3),
                   V("VLR_CR_OUTRASOP_SU_SU", 12, 4), V("VLR_CR_OUTRASOP_NO_NE_CE", 12, 5)}));
  r.push_back(reg("18", 2023, 3, ie,
                  {V("VLR_CR_OP_INTERN_EXTER", 12, 10), V("VLR_SDO_ANT_CR_EXP", 12, 20), V("VLR_CR_EXP_DIRETA", 12, 30),
                   V("VLR_CR_EXP_INDIRETA", 12, 40), V("VLR_DEVI_CR_UTIL_MES", 12, 50),
                   V("VLR_CR_TRANSF_PROPRIO", 12, 60), V("VLR_CR_TRANSF_TERCEIR", 12, 70)}));
  r.push_back(inteira(QStringLiteral("19202303012345678") + QString(84, QLatin1Char('1'))));
  r.push_back(inteira(QStringLiteral("20202303012345678") + QString(72, QLatin1Char('2'))));
  r.push_back(reg("21", 2023, 3, ie,
                  {S("NUM_CRC", 7, "0012345"), S("UF_CRC", 2, "BA"), S("NOME_CONTABILISTA", 35, "MARIA CONTADORA"),
                   S("END_TIPO_LOG", 3, "RUA"), S("END_NOME_LOG", 30, "DAS FLORES"), S("END_UF", 2, "BA")}));
  r.push_back(reg("22", 2023, 3, ie,
                  {S("END_BAIRRO", 16, "CENTRO"), S("END_NUMERO", 9, "00100"), S("FONE_CONTABILISTA", 16, "07133334444"),
                   S("END_CEP", 8, "40000000"), S("END_COD_MUNICIP", 5, "02740"), S("END_NOME_MUNIC", 30, "SALVADOR")}));
  r.push_back(inteira(QStringLiteral("30202303012345678S02740000000001000000000000200000000000030")));
  r.push_back(inteira(QStringLiteral("31202303012345678S02740000000004000000000000500000000000060")));
  r.push_back(inteira(QStringLiteral("07 uma linha de tipo desconhecido")));
  r.push_back(inteira(QStringLiteral("X")));
  r.push_back({"DMA_REG99", {S("TIPOREG", 2, "99"), N("QTE_DMA_NESTE_ARQ", 5, 1)}, {}});
  return r;
}

// A second file of the same month and registration (a rectifying declaration) with a month of
// exits only and one whose apuração has no type 15, for the consultations.
inline std::vector<Registro> RegistrosArquivoB() {
  const char* ie = "012345678";
  std::vector<Registro> r;
  r.push_back(reg("01", 2023, 3, ie,
                  {S("DMA_RETIFICADORA", 1, "S"), S("DMA_BAIXA", 1, "N"), S("INSCRICAO_UNICA", 1, "S"),
                   S("DMA_MUDA_CONDICAO", 1, "N"), D("DATA_BALANCO", QDate()), S("NOME_CONTRIBUINTE", 50, "RETIFICADORA"),
                   S("COD_MUNICIPIO", 5, "02740"), S("COD_ATIV_ECONOMICA", 7, "4711302"), S("COD_INSPETORIA", 2, "07"),
                   S("DMA_CONSOLIDADA", 1, "N")}));
  r.push_back(operacao("10", 2023, 3, ie, 12, 1100000, 900000, 150000, 50000));
  r.push_back(operacao("11", 2023, 3, ie, 12, 950000, 950000, 0, 0));
  r.push_back(operacao("11", 2023, 3, ie, 1, 300, 0, 300, 0));
  r.push_back(apuracao("14", 2023, 3, ie, 200000));
  r.push_back(apuracao("15", 2023, 3, ie, 95000));
  r.push_back(operacao("11", 2023, 4, ie, 12, 40000, 40000, 0, 0));
  r.push_back(operacao("11", 2023, 4, ie, 5, 600, 0, 0, 600));
  r.push_back(apuracao("14", 2023, 4, ie, 7000));
  r.push_back(operacao("10", 2023, 5, ie, 1, 5000, 5000, 0, 0));
  r.push_back({"DMA_REG99", {S("TIPOREG", 2, "99"), N("QTE_DMA_NESTE_ARQ", 5, 1)}, {}});
  return r;
}

// The file's bytes (Windows-1252, CR LF); extra lines go at the end, before the end-of-file mark
// (Ctrl-Z) when fimDeArquivo.
inline QByteArray ArquivoDma(const std::vector<Registro>& registros, bool linhaEmBranco = true,
                             bool fimDeArquivo = true) {
  QByteArray a;
  for (size_t i = 0; i < registros.size(); ++i) {
    a += fb::toWin1252(registros[i].linha()) + "\r\n";
    if (linhaEmBranco && i == 1) a += "   \r\n";
  }
  if (fimDeArquivo) a += "\x1A";
  return a;
}

}  // namespace dma_teste
