// The DMA consultations on two imports of the same month: the figures are the sums that the
// fixture files' own lines give, cut at the columns of the DMA layout; and the layout catalogue
// as the opening of the database fills it.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "arquivo_dma.h"
#include "core/dmdbmovra.h"
#include "dma/catalogodma.h"
#include "dma/consultasdma.h"
#include "dma/importadma.h"
#include "support/banco_teste.h"
#include "support/consultas_teste.h"

using namespace dma_teste;
using testing_support::BancoDeTeste;

namespace {

// An amount of a line (columns counted from 1), in cents.
qlonglong valor(const QString& linha, int inicio, int largura = 12) { return linha.mid(inicio - 1, largura).toLongLong(); }

struct DuasImportacoes {
  BancoDeTeste b;
  QString codA, codB;
  std::vector<std::pair<QString, QStringList>> arquivos;  // import code, lines
  DuasImportacoes() {
    for (const auto& [nome, regs] : {std::pair{"DMA_A.txt", RegistrosArquivoA()}, std::pair{"DMA_B.txt", RegistrosArquivoB()}}) {
      ImportadorDma imp(b.dm);
      imp.Importa(b.dir.write(nome, ArquivoDma(regs)));
      QStringList l;
      for (const Registro& r : regs) l << r.linha();
      arquivos.push_back({imp.CodImporta, l});
    }
    codA = arquivos[0].first;
    codB = arquivos[1].first;
  }
};

// A query method's rows: the raw values of the columns asked for.
std::vector<std::vector<QVariant>> linhas(BancoDeTeste& b, DataSource* ds, const QStringList& colunas) {
  fb::Query& q = *ds->dataSet();
  q.fetchAll();
  std::vector<std::vector<QVariant>> r;
  for (int i = 0; i < q.rowCount(); ++i) {
    r.emplace_back();
    for (const QString& c : colunas) r.back().push_back(q.value(i, q.fieldIndex(c)));
  }
  b.dm.FechaQueryGenerico(ds);
  return r;
}

TEST(ConsultasDma, EntriesAgainstExitsSumEachSidePerImportYearAndMonth) {
  DuasImportacoes d;
  // From the files: the four amounts (columns 22, 34, 46, 58) of each type-10 and type-11 line.
  using Chave = std::tuple<int, int, int>;
  std::map<Chave, std::array<std::optional<qlonglong>, 8>> esperado;
  for (const auto& [cod, linhasArquivo] : d.arquivos)
    for (const QString& l : linhasArquivo) {
      const QString tipo = l.left(2);
      if (tipo != "10" && tipo != "11") continue;
      auto& s = esperado[{cod.toInt(), l.mid(2, 4).toInt(), l.mid(6, 2).toInt()}];
      const int lado = tipo == "10" ? 0 : 4;
      for (int i = 0; i < 4; ++i) s[size_t(lado + i)] = s[size_t(lado + i)].value_or(0) + valor(l, 22 + 12 * i);
    }
  QStringList colunas = {"COD_DMAIMP", "ANOREF", "MESREF"};
  colunas << ColunasTotaisComparacaoDma();
  for (auto* metodo : {&DMA_CsComparEntSai, &DMA_CsComparEntSai_2}) {
    const auto rows = linhas(d.b, metodo(d.b.dm, QString()), colunas);
    ASSERT_EQ(rows.size(), esperado.size());
    auto it = esperado.begin();
    for (const auto& row : rows) {
      const Chave chave{row[0].toInt(), row[1].toInt(), row[2].toInt()};
      EXPECT_EQ(chave, it->first);
      for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(row[3 + i].isNull(), !it->second[i].has_value()) << colunas[3 + int(i)].toStdString();
        if (it->second[i]) { EXPECT_EQ(row[3 + i].toLongLong(), *it->second[i]) << colunas[3 + int(i)].toStdString(); }
      }
      ++it;
    }
  }
  // A month of exits only (April of B) and one of entries only (May of B) are listed.
  EXPECT_TRUE(esperado.count({d.codB.toInt(), 2023, 4}));
  EXPECT_TRUE(esperado.count({d.codB.toInt(), 2023, 5}));

  // The page's totals: every row's sums; the empty side adds nothing.
  DataSource* ds = DMA_CsComparEntSai(d.b.dm, QString());
  const std::vector<ValorExato> somas = SomasDasColunas(*ds->dataSet(), ColunasTotaisComparacaoDma());
  d.b.dm.FechaQueryGenerico(ds);
  for (size_t i = 0; i < 8; ++i) {
    qlonglong t = 0;
    for (const auto& [k, s] : esperado) t += s[i].value_or(0);
    EXPECT_EQ(somas[i], ValorExato::DeMilionesimos(t * 10000)) << i;
  }
}

// The comparison as it was written before it took one pass: each side summed on its own, the two
// joined by import, year and month. The rows and columns must stay those of this statement.
QStringList comparacaoPorJuncao(const QString& ordem) {
  auto lado = [](const char* tabela, const char* l) {
    return QString("SELECT COD_DMAIMP, ANOREF, MESREF, MAX( TIPOREG ) TIPOREG, SUM( VLR_CONTABIL ) TOT_VLR_CONTABIL_%2, "
                   "SUM( VLR_BASECALC ) TOT_VLR_BASECALC_%2, SUM( VLR_ISENTAS ) TOT_VLR_ISENTAS_%2, "
                   "SUM( VLR_OUTRAS ) TOT_VLR_OUTRAS_%2 FROM %1 GROUP BY COD_DMAIMP, ANOREF, MESREF")
        .arg(tabela, l);
  };
  return {"SELECT COALESCE( E.COD_DMAIMP, S.COD_DMAIMP ) COD_DMAIMP, COALESCE( E.ANOREF, S.ANOREF ) ANOREF,",
          "COALESCE( E.MESREF, S.MESREF ) MESREF, COALESCE( E.TIPOREG, S.TIPOREG ) TIPOREG,",
          "E.TOT_VLR_CONTABIL_E, E.TOT_VLR_BASECALC_E, E.TOT_VLR_ISENTAS_E, E.TOT_VLR_OUTRAS_E,",
          "S.TOT_VLR_CONTABIL_S, S.TOT_VLR_BASECALC_S, S.TOT_VLR_ISENTAS_S, S.TOT_VLR_OUTRAS_S",
          "FROM ( " + lado("DMA_REG10", "E") + " ) E FULL OUTER JOIN ( " + lado("DMA_REG11", "S") + " ) S",
          "ON ( S.COD_DMAIMP = E.COD_DMAIMP AND S.ANOREF = E.ANOREF AND S.MESREF = E.MESREF )",
          "ORDER BY " + ordem};
}

// A query's columns (name, type, scale) and rows, read to the end and given back to the pool.
struct Resultado {
  std::vector<std::tuple<QString, int, int>> colunas;
  std::vector<std::vector<QVariant>> linhas;
  bool operator==(const Resultado&) const = default;
};
Resultado resultado(BancoDeTeste& b, DataSource* ds) {
  fb::Query& q = *ds->dataSet();
  q.fetchAll();
  Resultado r;
  for (const fb::Column& c : q.columns()) r.colunas.emplace_back(c.name, c.sqlType, c.scale);
  for (int i = 0; i < q.rowCount(); ++i) {
    r.linhas.emplace_back();
    for (int c = 0; c < q.fieldCount(); ++c) r.linhas.back().push_back(q.value(i, c));
  }
  b.dm.FechaQueryGenerico(ds);
  return r;
}

TEST(ConsultasDma, EntriesAgainstExitsGiveTheRowsOfTheSidesJoined) {
  BancoDeTeste b;
  // Two imports with the same month; in import 1 a month of entries only and one of exits only;
  // in import 2 a month of exits only with two records. Empty amounts: a column whose records are
  // all empty sums to NULL, one with some empty sums the others.
  struct Linha {
    const char* tabela;
    int cod, ano, mes;
    QVariant valores[4];
  };
  const QVariant n;
  const Linha fixture[] = {
      {"DMA_REG10", 1, 2023, 1, {100.25, n, 5, n}},  {"DMA_REG10", 1, 2023, 1, {200, n, n, n}},
      {"DMA_REG11", 1, 2023, 1, {50, 50, n, 1}},     {"DMA_REG10", 1, 2023, 2, {10, 10, 10, 10}},
      {"DMA_REG11", 1, 2023, 3, {n, 7, 0, -3.5}},    {"DMA_REG10", 2, 2023, 1, {1, 2, 3, 4}},
      {"DMA_REG11", 2, 2023, 1, {n, n, n, n}},       {"DMA_REG11", 2, 2022, 12, {8, 8, 8, 8}},
      {"DMA_REG11", 2, 2022, 12, {0.01, n, 1, 1}},
  };
  int codigo = 0;
  for (const Linha& l : fixture) {
    QVariantList v{++codigo, l.cod, QString(l.tabela).right(2), l.ano, l.mes, "012345678"};
    for (const QVariant& x : l.valores) v << x;
    b.dm.EnviaComandoDb(QString("INSERT INTO ") + l.tabela +
                            " (CODIGO, COD_DMAIMP, TIPOREG, ANOREF, MESREF, INSCRICAOESTAD, VLR_CONTABIL, VLR_BASECALC, "
                            "VLR_ISENTAS, VLR_OUTRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        v);
  }
  // The caller's sort names shown columns; the reference sorts by their places.
  const std::pair<QString, QString> ordens[] = {
      {"", "1, 2, 3"},
      {"MESREF DESC, ANOREF, COD_DMAIMP", "3 DESC, 2, 1"},
      {"tipoReg, COD_DMAIMP DESC, ANOREF, MESREF", "4, 1 DESC, 2, 3"}};
  for (const auto& [ordem, posicoes] : ordens)
    for (auto* metodo : {&DMA_CsComparEntSai, &DMA_CsComparEntSai_2}) {
      const Resultado antes = resultado(b, b.dm.AbreConsultaPadrao("teste: ", comparacaoPorJuncao(posicoes)));
      const Resultado agora = resultado(b, metodo(b.dm, ordem));
      ASSERT_EQ(antes.linhas.size(), 5u);
      EXPECT_TRUE(agora == antes) << ordem.toStdString();
    }
  // The month of exits only is there, its entries empty and its TIPOREG the exits'.
  const Resultado r = resultado(b, DMA_CsComparEntSai(b.dm, QString()));
  const std::vector<QVariant> marco = r.linhas[2];
  EXPECT_EQ(marco[2].toInt(), 3);
  EXPECT_EQ(marco[3].toString(), "11");
  EXPECT_TRUE(marco[4].isNull());
  EXPECT_FALSE(marco[11].isNull());
}

TEST(ConsultasDma, BalancesPairEachApuracaoWithTheType15OfItsOwnImport) {
  DuasImportacoes d;
  // From the files: each type-14 line with the type-15 lines of its file, registration, year and month.
  struct Par {
    int cod;
    qlonglong debitos;
    std::optional<qlonglong> deducoes;
  };
  std::vector<Par> esperado;
  qlonglong totalDebitos = 0, totalSaldoAnterior = 0;
  for (const auto& [cod, linhasArquivo] : d.arquivos)
    for (const QString& l : linhasArquivo) {
      if (!l.startsWith("14")) continue;
      bool algum = false;
      for (const QString& m : linhasArquivo)
        if (m.startsWith("15") && m.mid(2, 15) == l.mid(2, 15)) {
          esperado.push_back({cod.toInt(), valor(l, 18), valor(m, 18)});
          algum = true;
        }
      if (!algum) esperado.push_back({cod.toInt(), valor(l, 18), std::nullopt});
      totalDebitos += valor(l, 18);
      totalSaldoAnterior += valor(l, 90);
    }
  ASSERT_EQ(esperado.size(), 3u);  // the month imported twice is listed once for each import

  DataSource* ds = DMACsSaldosApura(d.b.dm, QStringLiteral("COD_DMAIMP, MESREF"));
  const std::vector<ValorExato> somas = SomasDasColunas(*ds->dataSet(), ColunasTotaisSaldosDma());
  EXPECT_EQ(somas[0], ValorExato::DeMilionesimos(totalDebitos * 10000));
  EXPECT_EQ(somas[6], ValorExato::DeMilionesimos(totalSaldoAnterior * 10000));
  const auto rows = linhas(d.b, ds, {"COD_DMAIMP", "VLR_DEB_SAI", "VLR_DEDUCOES", "TIPOREG_14", "TIPOREG_15"});
  ASSERT_EQ(rows.size(), esperado.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0].toInt(), esperado[i].cod);
    EXPECT_EQ(rows[i][1].toLongLong(), esperado[i].debitos);
    EXPECT_EQ(rows[i][2].isNull(), !esperado[i].deducoes.has_value());
    if (esperado[i].deducoes) { EXPECT_EQ(rows[i][2].toLongLong(), *esperado[i].deducoes); }
    EXPECT_EQ(rows[i][3].toString(), "14");
  }
  // A sort that names no column of the consultation is refused before the database sees it.
  EXPECT_TRUE(testing_support::erroDe([&] { DMACsSaldosApura(d.b.dm, "1; DROP TABLE X"); })
                  .startsWith("erro rotina dmdbMovra::DMACsSaldosApura:"));
}

TEST(ConsultasDma, ImportsListNameTestAndRegisterRowsKeepToTheirImport) {
  DuasImportacoes d;
  const auto lista = linhas(d.b, DmaCadImportacao(d.b.dm, QString()),
                            {"CODIGO", "NOME_ARQUIVO", "INSCRICAOESTAD", "INSCRICAOESTAD_1", "NOME_CONTRIBUINTE"});
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0][0].toString(), d.codA);
  EXPECT_EQ(lista[0][1].toString(), "DMA_A.txt");
  EXPECT_EQ(lista[0][3].toString(), "012345678");
  EXPECT_EQ(lista[1][4].toString().trimmed(), "RETIFICADORA");

  EXPECT_EQ(DMA_CsComparEntSaiDet(d.b.dm, "DMA_B.txt"), d.codB.toInt());
  EXPECT_EQ(DMA_CsComparEntSaiDet(d.b.dm, "dma_b.txt"), 0);  // compared exactly
  EXPECT_EQ(DMA_CsComparEntSaiDet(d.b.dm, "D'OUTRO.txt"), 0);

  EXPECT_EQ(testing_support::coluna(d.b, CadDmaReg(d.b.dm, "11", d.codB), "TIPOREG").size(), 4);
  EXPECT_EQ(testing_support::coluna(d.b, CadDmaReg(d.b.dm, "11", d.codA), "TIPOREG").size(), 3);
  EXPECT_EQ(testing_support::coluna(d.b, CadDmaReg(d.b.dm, "30", d.codA), "TIPOREG").size(), 0);
  EXPECT_FALSE(testing_support::erroDe([&] { CadDmaReg(d.b.dm, "11", ""); }).isEmpty());
  EXPECT_EQ(d.b.dm.OperacoesAbertas(), 0);
  int emUso = 0;
  for (fb::Query* q : d.b.dm.qr) emUso += q->active();
  EXPECT_EQ(emUso, 0);
}

TEST(CatalogoDma, TheOpeningFillsTheCatalogueWithTheLayoutsOfTheImport) {
  BancoDeTeste b;
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_102_LAYOUT_TAB"), 16);
  const TInfDmaCadLayoutTab t17 = ObtemDmaTabPeloTipoReg(b.dm, "17");
  ASSERT_TRUE(t17.Carregado);
  EXPECT_EQ(t17.NOME_TABELA, "DMA_REG17");
  EXPECT_EQ(t17.DESCRICAO, "TIPO 17 - Informações Complementares");
  EXPECT_EQ(ObtemDmaTabPeloTipoReg(b.dm, "99").DESCRICAO,
            "TIPO 99 - registro de encerramento (quantidade de DMAs no arquivo)");
  const TDmaReg reg = ObtemDmaReg(b.dm, QString::number(t17.CODIGO));
  EXPECT_TRUE(reg.Preenchido);
  ASSERT_EQ(reg.Campos.size(), 12u);
  const QStringList texto = TextoDmaReg(reg).split('\n');
  EXPECT_EQ(texto[0], "DADOS DA TABELA:");
  EXPECT_EQ(texto[1], QString::number(t17.CODIGO) + " - 17 - TIPO 17 - Informações Complementares");
  EXPECT_EQ(texto[3], "Dados dos campos:");
  EXPECT_EQ(texto[4 + 6],
            "031 - 011 - 041 - " + QString("VLR_PG_COFINS").rightJustified(30) + " - " +
                QString("DECIMAL(16,2)").rightJustified(15) + " - VLR_PG_COFINS");
  // A code of no record type gives an empty record and an empty text.
  EXPECT_FALSE(ObtemDmaTab(b.dm, "999").Carregado);
  EXPECT_TRUE(TextoDmaReg(ObtemDmaReg(b.dm, "999")).isEmpty());
  // Filled once: a later opening adds nothing.
  b.dm.FechaBancoDeDados();
  ASSERT_TRUE(b.abre());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM DMA_102_LAYOUT_TAB"), 16);
  EXPECT_EQ(testing_support::coluna(b, DmaLayoutCpos(b.dm, QString::number(t17.CODIGO), QString()), "CODIGO").size(), 12);
}

}  // namespace
