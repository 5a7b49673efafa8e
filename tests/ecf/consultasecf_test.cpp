// The ECF consultations on imported files, with two imports in the database whose charts share
// their account codes: each consultation keeps to its import, orders account codes that are not
// whole numbers (or pass 2^31) as text, filters by period, sorts only by its own columns, and on
// the benchmark's generated file shows the balances that the file's own lines give.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "core/dmdbmovra.h"
#include "ecf/consultasecf.h"
#include "ecf/importaecf.h"
#include "fb/error.h"
#include "fb/text1252.h"
#include "ecf/arquivo_consultas.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

// Every row of a consultation as column name -> display text (the first column of a name).
QList<QHash<QString, QString>> linhas(TdmdbMovra& dm, DataSource* s) {
  fb::Query* q = s->dataSet();
  q->fetchAll();
  QList<QHash<QString, QString>> r;
  for (int i = 0; i < q->rowCount(); ++i) {
    QHash<QString, QString> l;
    for (int c = 0; c < q->fieldCount(); ++c)
      if (!l.contains(q->column(c).name)) l.insert(q->column(c).name, q->text(i, c));
    r << l;
  }
  dm.FechaQueryGenerico(s);
  return r;
}

QStringList coluna(const QList<QHash<QString, QString>>& l, const QString& nome) {
  QStringList r;
  for (const auto& h : l) r << h.value(nome, QStringLiteral("<sem coluna>"));
  return r;
}

struct DuasImportacoes {
  BancoDeTeste b;
  QString primeira, segunda;
  DuasImportacoes() { std::tie(primeira, segunda) = ImportaDuasVezes(b.dm, b.dir); }
};

TEST(ConsultasEcf, ComparisonKeepsToItsImportAndOrdersCodesThatAreNoIntegersAsText) {
  DuasImportacoes d;
  const auto l = linhas(d.b.dm, Compara_C155_E155_K155(d.b.dm, d.segunda, QString()));
  // Four C155, one E155 and three K155 lines, each once, named from the same import's C050.
  EXPECT_EQ(coluna(l, "COD_CTA"),
            QStringList({"2", "2", "11", "11", "11", "11", "1.01", "3000000000"}));
  EXPECT_EQ(coluna(l, "REG"), QStringList({"C155", "K155", "C155", "E155", "K155", "K155", "C155", "C155"}));
  EXPECT_EQ(coluna(l, "COD_CTA_INT"), QStringList({"2", "2", "11", "11", "11", "11", "", ""}));
  for (const auto& h : l) {
    EXPECT_EQ(h["CODIMPORTA"], d.segunda);
    EXPECT_TRUE(h["CTA"].endsWith(" DOIS")) << h["CTA"].toStdString();
  }
  // The second import's amounts (three times the first's); an account's K155 lines by period.
  EXPECT_EQ(coluna(l, "VL_SLD_FIN"), QStringList({"300", "315", "315", "150", "300", "345", "30", "15"}));

  // A sort by a column of the consultation, descending.
  EXPECT_EQ(coluna(linhas(d.b.dm, Compara_C155_E155_K155(d.b.dm, d.segunda, "REG DESC, COD_CTA")), "REG").first(),
            "K155");
}

TEST(ConsultasEcf, PlanPairsEachAnalyticAccountWithTheReferentialLinesOfItsOwnImport) {
  DuasImportacoes d;
  const auto l = linhas(d.b.dm, VinculaPlanoReferencialECF(d.b.dm, d.primeira, QString()));
  // ATIVO (synthetic) alone: the J051 before the first analytic account belongs to no account.
  EXPECT_EQ(coluna(l, "CTA"), QStringList({"ATIVO UM", "CAIXA UM", "CAIXA UM", "BANCOS UM", "ESTOQUES UM"}));
  EXPECT_EQ(coluna(l, "COD_CTA_REF"), QStringList({"", "1.01.01", "1.01.02", "", "1.02.01"}));
  EXPECT_EQ(coluna(l, "COD_CCUS"), QStringList({"", "", "CC1", "", ""}));
  EXPECT_EQ(coluna(l, "COD_CTA_INT"), QStringList({"1", "11", "11", "2", ""}));
  for (const auto& h : l) {
    if (!h["COD_J051"].isEmpty()) {
      EXPECT_EQ(h["CODIMPORTA_J051"], d.primeira);
    }
  }
  // The plan sorted by an alias of the consultation.
  EXPECT_EQ(coluna(linhas(d.b.dm, VinculaPlanoReferencialECF(d.b.dm, d.primeira, "COD_CTA_REF DESC")), "COD_CTA_REF")
                .first(),
            "1.02.01");
}

TEST(ConsultasEcf, BalancesByPeriodWithTheNamesOfTheirAccountsOfTheSameImport) {
  DuasImportacoes d;
  TdmdbMovra& dm = d.b.dm;
  QStringList periodos{"lixo"};
  CsPeriodosEcf_K010(dm, d.primeira, periodos);
  ASSERT_EQ(periodos.size(), 2);
  EXPECT_TRUE(periodos[0].endsWith("|  01012022 | 31032022")) << periodos[0].toStdString();
  const QString segundoPeriodo = CodigoDoPeriodo(periodos[1]);

  auto k155 = linhas(dm, CsECF_K155(dm, d.primeira, QString(), QString()));
  EXPECT_EQ(coluna(k155, "COD_CTA"), QStringList({"2", "11", "11"}));
  EXPECT_EQ(coluna(k155, "CTA_ANALITICA"), QStringList({"BANCOS UM", "CAIXA UM", "CAIXA UM"}));
  EXPECT_EQ(coluna(k155, "CTA_SINTETICA"), QStringList({"ATIVO UM", "ATIVO UM", "ATIVO UM"}));
  k155 = linhas(dm, CsECF_K155(dm, d.primeira, segundoPeriodo, QString()));
  ASSERT_EQ(k155.size(), 1);
  EXPECT_EQ(k155[0]["VL_SLD_FIN"], "115");
  EXPECT_EQ(k155[0]["CODPERIODO"], segundoPeriodo);

  // K355: by period, then in the order of the chart (CAIXA before BANCOS).
  const auto k355 = linhas(dm, CsECF_K355(dm, d.segunda, QString(), QString()));
  EXPECT_EQ(coluna(k355, "COD_CTA"), QStringList({"11", "11", "2"}));
  EXPECT_EQ(coluna(k355, "VL_SLD_FIN"), QStringList({"30", "300", "15"}));
  EXPECT_EQ(coluna(k355, "CTA_ANALITICA"), QStringList({"CAIXA DOIS", "CAIXA DOIS", "BANCOS DOIS"}));
  // A title click on an alias, for one period.
  EXPECT_EQ(coluna(linhas(dm, CsECF_K155(dm, d.primeira, CodigoDoPeriodo(periodos[0]), "CTA_ANALITICA")), "COD_CTA"),
            QStringList({"2", "11"}));
}

TEST(ConsultasEcf, EachBalanceVariantReadsItsRegisterWithItsChartAndPeriods) {
  DuasImportacoes d;
  TdmdbMovra& dm = d.b.dm;
  struct Caso {
    BalancoEcf qual;
    QStringList contas, nomes, sinteticas, periodos;
  };
  const Caso casos[] = {
      {BalancoEcf::K155, {"2", "11", "11"}, {"BANCOS UM", "CAIXA UM", "CAIXA UM"}, {"ATIVO UM", "ATIVO UM", "ATIVO UM"},
       {"01012022 | 31032022", "01042022 | 30062022"}},
      {BalancoEcf::C155,
       {"11", "2", "1.01", "3000000000"},
       {"CAIXA UM", "BANCOS UM", "ESTOQUES UM", "CLIENTES UM"},
       {"ATIVO UM", "ATIVO UM", "ATIVO UM", "ATIVO UM"},
       {"01012022 | 31032022"}},
      // E015 names the account with its cost centre.
      {BalancoEcf::E155, {"11"}, {"CAIXA MAPEADA UM"}, {""}, {"01012021 | 31122021"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.qual));
    const auto l = linhas(dm, CsECF_Balanco(dm, d.primeira, int(c.qual), QString(), QString()));
    EXPECT_EQ(coluna(l, "COD_CTA"), c.contas);
    EXPECT_EQ(coluna(l, "CTA_ANALITICA"), c.nomes);
    EXPECT_EQ(coluna(l, "CTA_SINTETICA"), c.sinteticas);
    QStringList periodos;
    CsPeriodosEcf_Balanco(dm, d.primeira, int(c.qual), periodos);
    ASSERT_EQ(periodos.size(), c.periodos.size());
    for (qsizetype i = 0; i < periodos.size(); ++i) {
      EXPECT_TRUE(periodos[i].endsWith(c.periodos[i])) << periodos[i].toStdString();
      // The period's key filters the register's lines.
      for (const auto& h :
           linhas(dm, CsECF_Balanco(dm, d.primeira, int(c.qual), CodigoDoPeriodo(periodos[i]), "COD_CTA")))
        EXPECT_EQ(h["CODPERIODO"], CodigoDoPeriodo(periodos[i]));
    }
  }
}

// A file that recovers two ECDs (two C040 lines) carries one chart C050 for each, with the same
// account codes: each balance line shows once, named from the chart that precedes it.
TEST(ConsultasEcf, TwoRecoveredChartsOfOneFileNeitherRepeatNorMixTheBalanceLines) {
  BancoDeTeste b;
  const QString t = QStringLiteral(
      "|0000|LECF|0005|01234567000189|EMPRESA|0|0|||01012022|31122022|N||0||\r\n"
      "|C001|0|\r\n"
      "|C040|HASH1|01012022|30062022|0|01234567000189|1||||G|\r\n"
      "|C050|01012022|01|S|1|1||ATIVO ANTIGO|\r\n"
      "|C050|01012022|01|A|2|11|1|CAIXA ANTIGA|\r\n"
      "|C150|01012022|30062022|\r\n"
      "|C155|11||100,00|D|10,00|5,00|105,00|D|7|\r\n"
      "|C040|HASH2|01072022|31122022|0|01234567000189|2||||G|\r\n"
      "|C050|01072022|01|S|1|1||ATIVO NOVO|\r\n"
      "|C050|01072022|01|A|2|11|1|CAIXA NOVA|\r\n"
      "|C150|01072022|31122022|\r\n"
      "|C155|11||105,00|D|1,00|2,00|104,00|D|8|\r\n"
      "|K001|0|\r\n"
      "|K030|01012022|31122022|\r\n"
      "|K155|11||100,00|D|11,00|7,00|104,00|D|\r\n"
      "|9999|16|\r\n");
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("duas_ecd.txt", fb::toWin1252(t)), false);
  const QString cod = imp.CodImporta;

  const auto c155 = linhas(b.dm, CsECF_Balanco(b.dm, cod, int(BalancoEcf::C155), QString(), QString()));
  EXPECT_EQ(coluna(c155, "VL_SLD_FIN"), QStringList({"105", "104"}));
  EXPECT_EQ(coluna(c155, "CTA_ANALITICA"), QStringList({"CAIXA ANTIGA", "CAIXA NOVA"}));
  EXPECT_EQ(coluna(c155, "CTA_SINTETICA"), QStringList({"ATIVO ANTIGO", "ATIVO NOVO"}));

  const auto comparacao = linhas(b.dm, Compara_C155_E155_K155(b.dm, cod, QString()));
  EXPECT_EQ(coluna(comparacao, "REG"), QStringList({"C155", "C155", "K155"}));
  EXPECT_EQ(coluna(comparacao, "CTA"), QStringList({"CAIXA ANTIGA", "CAIXA NOVA", "CAIXA NOVA"}));
}

TEST(ConsultasEcf, RefusesWhatIsNoImportPeriodVariantOrColumnOfItsOwn) {
  DuasImportacoes d;
  TdmdbMovra& dm = d.b.dm;
  auto erro = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const fb::Error& e) {
      return e.text().toStdString();
    }
    return "nenhum erro";
  };
  EXPECT_EQ(erro([&] { CsECF_Balanco(dm, d.primeira, 4, QString(), QString()); }),
            "erro rotina TdmdbMovra::CsECF_Balanco: parametro qual tabela não previsto ( 4 )");
  EXPECT_EQ(erro([&] { CsECF_K155(dm, d.primeira, QString(), "CODIGO; DELETE FROM ECF_REG_K155"); }),
            "erro rotina TdmdbMovra::CsECF_K155: ordem inválida: \"CODIGO; DELETE FROM ECF_REG_K155\" (informe nomes "
            "de colunas, cada um com DESC opcional)");
  EXPECT_EQ(erro([&] { VinculaPlanoReferencialECF(dm, d.primeira, "RDB$RELATION_NAME"); }),
            "erro rotina TdmdbMovra::VinculaPlanoReferencialECF: não é possível ordenar por \"RDB$RELATION_NAME\": "
            "a consulta não tem essa coluna");
  EXPECT_EQ(erro([&] { CsECF_K355(dm, d.primeira, "1 OR 1=1", QString()); }),
            "erro rotina TdmdbMovra::CsECF_K355: código de período inválido: \"1 OR 1=1\"");
  QStringList periodos{"fica"};
  EXPECT_EQ(erro([&] { CsPeriodosEcf_K010(dm, QString(), periodos); }),
            "erro rotina TdmdbMovra::CsPeriodosEcf_K010: nenhuma importação escolhida: escolha um arquivo em \"VER "
            "TABELAS IMPORTADAS\" ou importe um arquivo ECF.");
  EXPECT_EQ(periodos, QStringList{"fica"});
  EXPECT_EQ(erro([&] { Compara_C155_E155_K155(dm, "1,2", QString()); }),
            "erro rotina TdmdbMovra::Compara_C155_E155_K155: \ncódigo de importação inválido: \"1,2\"");
  for (fb::Query* q : dm.qr) EXPECT_FALSE(q->active());
}

// The generated file, imported twice: each consultation shows, for one import, the balances that
// the file's lines give, period by period.
TEST(ConsultasEcf, GeneratedFileShowsTheBalancesOfItsLines) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  QProcess gerador;
  gerador.start(QStringLiteral(BUILD_DIR) + "/bin/sped-bench", {"generate", "ecf", "--lines", "1500", "--out", caminho});
  ASSERT_TRUE(gerador.waitForFinished(60000));
  ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();

  // From the file: per K030 period (in order) the K155 lines' count and sums in cents; per
  // account, the count of C155, E155 and K155 lines; the J051 lines.
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  auto centavos = [](const QString& v) { return v.isEmpty() ? 0 : qint64(std::llround(QString(v).replace(',', '.').toDouble() * 100)); };
  struct Soma {
    qint64 linhas = 0, debitos = 0, creditos = 0, finais = 0;
  };
  QList<Soma> porPeriodo;
  QHash<QString, int> saldosPorConta;
  qint64 j050 = 0, j051 = 0, k355 = 0;
  while (!f.atEnd()) {
    const QStringList c = fb::decodeLine(f.readLine()).trimmed().split('|');
    const QString reg = c.value(1);
    if (reg == "K030") porPeriodo << Soma{};
    if (reg == "K155") {
      Soma& s = porPeriodo.last();
      ++s.linhas;
      s.debitos += centavos(c[6]);
      s.creditos += centavos(c[7]);
      s.finais += (c[9] == "C" ? -1 : 1) * centavos(c[8]);
    }
    if (reg == "C155" || reg == "E155" || reg == "K155") ++saldosPorConta[c[2]];
    j050 += reg == "J050";
    j051 += reg == "J051";
    k355 += reg == "K355";
  }
  ASSERT_EQ(porPeriodo.size(), 4);

  QString importacoes[2];
  for (QString& imp : importacoes) {
    ImportadorEcf i(b.dm);
    i.Importa(caminho, false);
    imp = i.CodImporta;
  }
  TdmdbMovra& dm = b.dm;
  const QString cod = importacoes[1];
  QStringList periodos;
  CsPeriodosEcf_K010(dm, cod, periodos);
  ASSERT_EQ(periodos.size(), porPeriodo.size());
  for (qsizetype p = 0; p < periodos.size(); ++p) {
    SCOPED_TRACE(periodos[p].toStdString());
    fb::Query* q = nullptr;
    DataSource* s = CsECF_K155(dm, cod, CodigoDoPeriodo(periodos[p]), QString());
    q = s->dataSet();
    q->fetchAll();
    Soma soma;
    for (q->first(); !q->eof(); q->next()) {
      ++soma.linhas;
      soma.debitos += q->fieldValue("VL_DEB").toLongLong();
      soma.creditos += q->fieldValue("VL_CRED").toLongLong();
      soma.finais += (q->fieldText("IND_VL_SLD_FIN") == "C" ? -1 : 1) * q->fieldValue("VL_SLD_FIN").toLongLong();
      EXPECT_FALSE(q->fieldText("CTA_ANALITICA").isEmpty());
    }
    dm.FechaQueryGenerico(s);
    EXPECT_EQ(soma.linhas, porPeriodo[p].linhas);
    EXPECT_EQ(soma.debitos, porPeriodo[p].debitos);
    EXPECT_EQ(soma.creditos, porPeriodo[p].creditos);
    EXPECT_EQ(soma.finais, porPeriodo[p].finais);
  }
  EXPECT_EQ(linhas(dm, CsECF_K355(dm, cod, QString(), QString())).size(), k355);

  // The comparison: every balance line of the import once, its account's lines together.
  const auto comparacao = linhas(dm, Compara_C155_E155_K155(dm, cod, QString()));
  QHash<QString, int> porConta;
  for (const auto& h : comparacao) ++porConta[h["COD_CTA"]];
  EXPECT_EQ(porConta, saldosPorConta);
  // The plan: each analytic account with its one J051 line, the synthetic one alone.
  EXPECT_EQ(linhas(dm, VinculaPlanoReferencialECF(dm, cod, QString())).size(), j050);
  EXPECT_EQ(j051, j050 - 1);
}

}  // namespace
