// The apuração and totals reports against what the files' own lines give: real files and a
// generated one, two imports in the database each time, so that a report that misses its import
// condition (or sums one import twice) shows; then the faults a file can hold (two periods in one
// import, a model code that is not a number, notes without a date, no 0000 line).
#include "efd_icms/apuracaoefdicms.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "core/pastas.h"
#include "core/rotinasgerais.h"
#include "efd_icms/arquivo_efd.h"
#include "efd_icms/figuras_efd.h"
#include "efd_icms/importaefdicms.h"
#include "gerador_efd_icms.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

int consultasEmUso(BancoDeTeste& b) {
  int n = 0;
  for (fb::Query* q : b.dm.qr) n += q->active();
  return n;
}

int importa(BancoDeTeste& b, const QString& caminho) {
  ImportadorEfdIcms imp(b.dm);
  imp.Importa(caminho, false);
  return imp.CodImporta.toInt();
}

fb::Query& dados(DataSource* ds) {
  ds->dataSet()->fetchAll();
  return *ds->dataSet();
}

const QStringList kColunasE110 = {"VL_TOT_DEBITOS",
                                  "VL_AJ_DEBITOS",
                                  "VL_TOT_AJ_DEBITOS",
                                  "VL_ESTORNOS_CRED",
                                  "VL_TOT_CREDITOS",
                                  "VL_AJ_CREDITOS",
                                  "VL_TOT_AJ_CREDITOS",
                                  "VL_ESTORNOS_DEB",
                                  "VL_SLD_CREDOR_ANT",
                                  "VL_SLD_APURADO",
                                  "VL_TOT_DED",
                                  "VL_ICMS_RECOLHER",
                                  "VL_SLD_CREDOR_TRANSPORTAR",
                                  "DEB_ESP"};

// Every report checked against the figures of the two files, each imported once.
void confereRelatorios(BancoDeTeste& b, const QList<int>& codigos, const QList<FigurasEfd>& figuras) {
  FigurasEfd todas;
  for (const FigurasEfd& f : figuras) todas.mais(f);

  // Apuração of each import: its registers' rows only, and the summary of its E110.
  for (int i = 0; i < codigos.size(); ++i) {
    SCOPED_TRACE(codigos[i]);
    for (const QString& reg : RegistrosApuracaoIcms()) {
      DataSource* ds = AbreConsultaTabApuracao(b.dm, reg, QString::number(codigos[i]), QString());
      EXPECT_EQ(dados(ds).rowCount(), figuras[i].registros.value(reg)) << reg.toStdString();
      b.dm.FechaQueryGenerico(ds);
    }
    DataSource* e110 = AbreConsultaTabApuracao(b.dm, "E110", QString::number(codigos[i]), QString());
    DataSource* e100 = AbreConsultaTabApuracao(b.dm, "E100", QString::number(codigos[i]), QString());
    const QList<QStringList> saldo = SaldoIcms(dados(e110), 0, dados(e100));
    const FigurasEfd::Periodo& p = figuras[i].apuracao.at(0);
    ASSERT_EQ(saldo.size(), 15);
    EXPECT_EQ(saldo[0], (QStringList{"PERÍODO", FormataDataDDMMAAAA(p.dtIni) + " a " + FormataDataDDMMAAAA(p.dtFin)}));
    for (int k = 0; k < 14; ++k) {
      EXPECT_EQ(saldo[k + 1][1], Exato(p.e110[k]).Formatado()) << k;
      EXPECT_EQ(ValorDaCelula(*e110->dataSet(), 0, kColunasE110[k]), Exato(p.e110[k])) << k;
    }
    b.dm.FechaQueryGenerico(e110);
    b.dm.FechaQueryGenerico(e100);
  }

  // The group apuração: exactly the chosen imports, one row per E110.
  for (const QList<int>& escolha : {QList<int>{codigos[0]}, codigos}) {
    fb::Query& g = dados(CsApuraIcmsGrupImp(b.dm, escolha, QString()));
    qint64 esperadas = 0;
    for (int c : escolha) esperadas += figuras[codigos.indexOf(c)].apuracao.size();
    ASSERT_EQ(g.rowCount(), esperadas);
    for (int l = 0; l < g.rowCount(); ++l) {
      const int i = codigos.indexOf(g.value(l, g.fieldIndex("CODIMPORTA")).toInt());
      ASSERT_GE(i, 0);
      const FigurasEfd::Periodo& p = figuras[i].apuracao.at(0);
      EXPECT_EQ(g.text(l, g.fieldIndex("DT_INI")), p.dtIni);
      EXPECT_EQ(ValorDaCelula(g, l, "VL_ICMS_RECOLHER"), Exato(p.e110[11]));
      EXPECT_EQ(ValorDaCelula(g, l, "VL_SLD_CREDOR_TRANSPORTAR"), Exato(p.e110[12]));
      EXPECT_EQ(g.value(l, g.fieldIndex("CODIGO_IMP")).toInt(), codigos[i]);
    }
    b.dm.FechaQueryGenerico(&g);
  }

  // Notes of model 55 by month, of every import, and each month's notes.
  {
    DataSource* ds = EFD_ICMS_CsTotaisNotas(b.dm, QString());
    fb::Query& m = dados(ds);
    ASSERT_EQ(m.rowCount(), todas.notas55.size());
    FigurasEfd::Soma geral;
    for (int l = 0; l < m.rowCount(); ++l) {
      const std::pair<QString, QString> chave{m.text(l, 0), m.text(l, 1)};
      ASSERT_TRUE(todas.notas55.contains(chave)) << chave.first.toStdString() << "/" << chave.second.toStdString();
      const FigurasEfd::Soma& s = todas.notas55[chave];
      geral.mais(s);
      EXPECT_EQ(m.value(l, 2).toLongLong(), s.qte);
      for (int k = 0; k < 15; ++k) EXPECT_EQ(ValorDaCelula(m, l, m.column(3 + k).name), Exato(s.valores[k])) << k;
      fb::Query& notas = dados(EFD_ICMS_CsDetalhesNotas(b.dm, chave.first, chave.second, QString()));
      EXPECT_EQ(notas.rowCount(), s.qte);
      const QStringList textos = TextosDetalhesNotas(notas);
      EXPECT_EQ(textos[0], "QTE          : " + QString::number(s.qte));
      EXPECT_EQ(textos[1], "VL_DOC       : " + Exato(s.valores[0]).Formatado());
      EXPECT_EQ(textos[10], "VL_BC_ICMS_ST: " + Exato(s.valores[9]).Formatado());
      notas.close();
    }
    const QStringList textos = TextosTotaisNotas(m);
    ASSERT_EQ(textos.size(), 16);
    EXPECT_EQ(textos[0], "QTE: " + QString::number(geral.qte));
    EXPECT_EQ(textos[1], "TOT_DOC: " + Exato(geral.valores.value(0)).Formatado());
    EXPECT_EQ(textos[9], "TOT_ICMS: " + Exato(geral.valores.value(8)).Formatado());
    EXPECT_EQ(textos[15], "TOT_PIS_ST: " + Exato(geral.valores.value(14)).Formatado());
    b.dm.FechaQueryGenerico(ds);
  }

  // Items by month and side, and the grid of entries against exits.
  {
    DataSource* ds = EFD_ICMS_TotaisMensais_2(b.dm, QString());
    fb::Query& t = dados(ds);
    ASSERT_EQ(t.rowCount(), todas.itens.size());
    FigurasEfd::Soma ent, sai;
    for (int l = 0; l < t.rowCount(); ++l) {
      const std::tuple<QString, QString, QString> chave{t.text(l, 0), t.text(l, 1), t.text(l, 2)};
      ASSERT_TRUE(todas.itens.contains(chave)) << t.text(l, 0).toStdString() << t.text(l, 1).toStdString();
      const FigurasEfd::Soma& s = todas.itens[chave];
      const bool entrada = std::get<2>(chave) == "ENT";
      (entrada ? ent : sai).mais(s);
      EXPECT_EQ(ValorDaCelula(t, l, "TOT_VL_ITEM_ENT"), Exato(entrada ? s.valores[0] : 0));
      EXPECT_EQ(ValorDaCelula(t, l, "TOT_VL_ITEM_SAI"), Exato(entrada ? 0 : s.valores[0]));
      for (int k = 1; k < 15; ++k) EXPECT_EQ(ValorDaCelula(t, l, t.column(4 + k).name), Exato(s.valores[k])) << k;
    }
    const QList<QStringList> grade = GradeTotaisMensais(t);
    ASSERT_EQ(grade.size(), 4);
    EXPECT_EQ(grade[0].mid(0, 3), (QStringList{"", "TOT_VL_ITEM_ENT", "TOT_VL_ITEM_SAI"}));
    EXPECT_EQ(grade[0].last(), "TOT_VL_COFINS");
    EXPECT_EQ(grade[1][0], "ENTRADAS");
    EXPECT_EQ(grade[1][1], Exato(ent.valores.value(0)).Formatado());
    EXPECT_EQ(grade[2][2], Exato(sai.valores.value(0)).Formatado());
    EXPECT_EQ(grade[3][2], Exato(-sai.valores.value(0)).Formatado());
    EXPECT_EQ(grade[3][5], Exato(ent.valores.value(3) - sai.valores.value(3)).Formatado());  // VL_ICMS
    EXPECT_EQ(grade[1][11], Exato(ent.valores.value(9)).Formatado());                        // VALOR_PIS
    b.dm.FechaQueryGenerico(ds);
    EXPECT_TRUE(QFile::exists(DiretorioExportaTxt() + "/EFD_ICMS_TotaisMensais_2.txt"));
  }

  // Totals by CFOP, and the two sides.
  {
    DataSource* ds = EFD_ICMS_TotaisPorCfop(b.dm, QString());
    fb::Query& c = dados(ds);
    ASSERT_EQ(c.rowCount(), todas.cfop.size());
    qint64 entradas = 0, saidas = 0;
    for (int l = 0; l < c.rowCount(); ++l) {
      const QString cfop = c.text(l, c.fieldIndex("CFOP"));
      ASSERT_TRUE(todas.cfop.contains(cfop)) << cfop.toStdString();
      const FigurasEfd::Soma& s = todas.cfop[cfop];
      EXPECT_EQ(ValorDaCelula(c, l, "TOT_VL_ITEM"), Exato(s.valores[0])) << cfop.toStdString();
      EXPECT_EQ(ValorDaCelula(c, l, "TOT_VL_ICMS"), Exato(s.valores[2])) << cfop.toStdString();
      (QStringLiteral("123").contains(cfop.left(1)) && !cfop.isEmpty() ? entradas : saidas) += s.valores[0];
    }
    const TotaisPorCfop t = SeparaTotaisPorCfop(c);
    EXPECT_EQ(t.somaEntradas, Exato(entradas));
    EXPECT_EQ(t.somaSaidas, Exato(saidas));
    b.dm.FechaQueryGenerico(ds);
  }
  EXPECT_EQ(consultasEmUso(b), 0);
}

TEST(ApuracaoEfdIcms, ExactAmountsAddAndReadAsAnAccountantWritesThem) {
  const fb::Column centavos{"V", "", fb::FieldType::Numeric, 0, -2, 8};
  const fb::Column seis{"A", "", fb::FieldType::Numeric, 0, -6, 8};
  const fb::Column inteiro{"Q", "", fb::FieldType::BigInt, 0, 0, 8};
  const fb::Column flutuante{"D", "", fb::FieldType::Double, 0, 0, 8};
  struct Caso {
    std::vector<std::pair<QVariant, fb::Column>> parcelas;
    const char* formatado;
    const char* inteiro;
  } casos[] = {
      {{{qint64(123457), centavos}}, "1.234,57", "1234"},
      {{{qint64(-50), centavos}}, "-0,50", "0"},
      {{{qint64(5000), seis}}, "0,01", "0"},  // half a cent rounds away from zero
      {{{qint64(-5000), seis}}, "-0,01", "0"},
      {{{qint64(4999), seis}}, "0,00", "0"},  // and no "-0,00"
      {{{qint64(-4999), seis}}, "0,00", "0"},
      {{{qint64(1234567890123456), centavos}, {qint64(1234567890123456), centavos}},
       "24.691.357.802.469,12",
       "24691357802469"},
      {{{qint64(120), inteiro}, {QVariant(), centavos}}, "120,00", "120"},
      {{{0.1, flutuante}, {0.2, flutuante}}, "0,30", "0"},
  };
  for (const Caso& c : casos) {
    ValorExato v;
    for (const auto& [valor, coluna] : c.parcelas) v.soma(valor, coluna);
    EXPECT_EQ(v.Formatado(), c.formatado);
    EXPECT_EQ(v.Inteiro(), c.inteiro);
  }
  // Ten cents ten times is one real exactly, where floating point would not be.
  ValorExato dez;
  for (int i = 0; i < 10; ++i) dez.soma(qint64(10), centavos);
  EXPECT_EQ(dez, Exato(1000000));
  ValorExato texto;
  EXPECT_THROW(texto.soma(QString("abc"), fb::Column{"NOME", "", fb::FieldType::Text, 0, 0, 10}), fb::Error);
}

TEST(ApuracaoEfdIcms, RealFilesOfTwoImportsShowWhatTheirLinesGive) {
  BancoDeTeste b;
  QList<int> codigos;
  QList<FigurasEfd> figuras;
  for (const char* nome : {"eficaz-exemplo-2020-09-v014.txt", "parseefd-2012-01-v005-signed.txt"}) {
    const QString caminho = QStringLiteral(SAMPLES_DIR) + "/efd-icms-ipi/" + nome;
    codigos << importa(b, caminho);
    figuras << FigurasDoArquivo(testing_support::readFile(caminho));
  }
  ASSERT_FALSE(figuras[0].notas55.isEmpty());
  ASSERT_FALSE(figuras[1].itens.isEmpty());
  confereRelatorios(b, codigos, figuras);
}

TEST(ApuracaoEfdIcms, AGeneratedFileAndTheFixtureShowWhatTheirLinesGive) {
  BancoDeTeste b;
  const QString gerado = b.dir.file("gerado.txt");
  GeraArquivoEfdIcms(gerado, 3000);
  const QString fixo = b.dir.write("fixo.txt", arquivoEfd());
  QList<int> codigos{importa(b, gerado), importa(b, fixo)};
  QList<FigurasEfd> figuras{FigurasDoArquivo(testing_support::readFile(gerado)), FigurasDoArquivo(arquivoEfd())};
  // Both files are of January 2023: the month reports add the two imports together.
  ASSERT_TRUE(figuras[0].notas55.contains({"2023", "01"}));
  ASSERT_TRUE(figuras[1].notas55.contains({"2023", "01"}));
  confereRelatorios(b, codigos, figuras);
}

TEST(ApuracaoEfdIcms, AFileOfTwoPeriodsOddModelsAndUndatedNotesIsReportedAsItSaysAndOneWithout0000IsRefused) {
  BancoDeTeste b;
  QByteArray texto = arquivoEfd();
  // A second ICMS period in the same file, with values of its own.
  texto.replace("|E200|",
                "|E100|01022023|28022023|\r\n"
                "|E110|7,00|0,00|0,00|0,00|1,00|0,00|0,00|0,00|0,00|6,00|0,00|6,00|0,00|0,00|\r\n|E200|");
  // A note of a model that is no number, and one of model 55 without its entry date.
  texto.replace("|C990|",
                "|C100|0|1|F001|1B|00|1|9|||05012023||30,00|1|0,00|0,00|30,00|9|0,00|0,00|0,00|0,00|0,00|"
                "0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n"
                "|C100|0|1|F001|55|00|1|10||05012023||40,00|1|0,00|0,00|40,00|9|0,00|0,00|0,00|0,00|0,00|"
                "0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n|C990|");
  const int dois = importa(b, b.dir.write("dois.txt", texto));
  const int outra = importa(b, b.dir.write("outra.txt", arquivoEfd()));
  const FigurasEfd f = FigurasDoArquivo(texto);
  ASSERT_EQ(f.apuracao.size(), 2);

  // Each E110 beside its own period, never beside the other: two rows, not four.
  fb::Query& g = dados(CsApuraIcmsGrupImp(b.dm, {dois}, QString()));
  ASSERT_EQ(g.rowCount(), 2);
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(g.text(l, g.fieldIndex("DT_INI")), f.apuracao[l].dtIni);
    EXPECT_EQ(ValorDaCelula(g, l, "VL_TOT_DEBITOS"), Exato(f.apuracao[l].e110[0]));
  }
  g.close();

  // The summary of the second E110 takes the second period.
  DataSource* e110 = AbreConsultaTabApuracao(b.dm, "E110", QString::number(dois), "CODIGO");
  DataSource* e100 = AbreConsultaTabApuracao(b.dm, "E100", QString::number(dois), "CODIGO");
  const QList<QStringList> saldo = SaldoIcms(dados(e110), 1, dados(e100));
  EXPECT_EQ(saldo[0][1], "01/02/2023 a 28/02/2023");
  EXPECT_EQ(saldo[1][1], "7,00");
  EXPECT_EQ(saldo[12][1], "6,00");
  b.dm.FechaQueryGenerico(e110);
  b.dm.FechaQueryGenerico(e100);

  // The model "1B" is not counted and breaks nothing; the undated note has its own row, whose
  // notes are the one note it counts.
  fb::Query& m = dados(EFD_ICMS_CsTotaisNotas(b.dm, QString()));
  int semData = -1;
  qint64 total = 0;
  for (int l = 0; l < m.rowCount(); ++l) {
    total += m.value(l, 2).toLongLong();
    if (m.value(l, 0).isNull()) semData = l;
  }
  EXPECT_EQ(total, 2 + 2 + 1);  // two notes of each file, and the undated one
  ASSERT_GE(semData, 0);
  EXPECT_EQ(m.value(semData, 2).toLongLong(), 1);
  fb::Query& notas = dados(EFD_ICMS_CsDetalhesNotas(b.dm, m.text(semData, 0), m.text(semData, 1), QString()));
  ASSERT_EQ(notas.rowCount(), 1);
  EXPECT_EQ(ValorDaCelula(notas, 0, "VL_DOC"), Exato(40000000));
  notas.close();
  m.close();
  // Each note once, beside the participant of its own import (both files name F001).
  fb::Query& jan = dados(EFD_ICMS_CsDetalhesNotas(b.dm, "2023", "01", QString()));
  ASSERT_EQ(jan.rowCount(), 4);
  EXPECT_EQ(jan.text(0, jan.fieldIndex("NOME")), QString::fromUtf8("FORNECEDOR D'ÁGUA SA"));
  jan.close();

  // The two imports grouped: each its own period, beside its own 0000.
  fb::Query& grupo = dados(CsApuraIcmsGrupImp(b.dm, {outra, dois}, QString()));
  ASSERT_EQ(grupo.rowCount(), 3);
  for (int l = 0; l < 3; ++l) EXPECT_FALSE(grupo.value(l, grupo.fieldIndex("CODIGO_0000")).isNull()) << l;
  grupo.close();

  // A file without its 0000 line is no EFD ICMS/IPI file: refused, it leaves no import behind.
  try {
    importa(b, b.dir.write("sem0000.txt", arquivoEfd().mid(arquivoEfd().indexOf("|0001|"))));
    ADD_FAILURE() << "arquivo sem 0000 importado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("não parece ser um arquivo de EFD ICMS/IPI"))) << e.what();
  }
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 2);

  // A file without block E: empty grids, a summary of empty dates and zeros.
  QByteArray semE = arquivoEfd();
  semE.remove(semE.indexOf("|E001|"), semE.indexOf("|H001|") - semE.indexOf("|E001|"));
  const QString codSemE = QString::number(importa(b, b.dir.write("semE.txt", semE)));
  DataSource* vazio110 = AbreConsultaTabApuracao(b.dm, "E110", codSemE, QString());
  DataSource* vazio100 = AbreConsultaTabApuracao(b.dm, "E100", codSemE, QString());
  const QList<QStringList> zerado = SaldoIcms(dados(vazio110), 0, dados(vazio100));
  EXPECT_EQ(zerado[0][1], "// a //");
  for (int k = 1; k < 15; ++k) EXPECT_EQ(zerado[k][1], "0,00") << k;
  b.dm.FechaQueryGenerico(vazio110);
  b.dm.FechaQueryGenerico(vazio100);
  EXPECT_EQ(consultasEmUso(b), 0);
}

TEST(ApuracaoEfdIcms, RefusalsSayWhyAndGiveEveryQueryBack) {
  BancoDeTeste b;
  importa(b, b.dir.write("efd.txt", arquivoEfd()));
  auto falha = [&](const std::function<void()>& f, const QString& trecho) {
    try {
      f();
      ADD_FAILURE() << "sem erro: " << trecho.toStdString();
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().contains(trecho)) << e.text().toStdString();
    }
    EXPECT_EQ(consultasEmUso(b), 0) << trecho.toStdString();
  };
  falha([&] { AbreConsultaTabApuracao(b.dm, "E110", QString(), QString()); }, "código de importação inválido");
  falha([&] { AbreConsultaTabApuracao(b.dm, "E110", "1; DROP TABLE X", QString()); }, "código de importação inválido");
  falha([&] { AbreConsultaTabApuracao(b.dm, "C100", "1", QString()); }, "não é da apuração do ICMS");
  falha([&] { AbreConsultaTabApuracao(b.dm, "E110", "1", "CODIGO; DELETE"); }, "ordem inválida");
  falha([&] { CsApuraIcmsGrupImp(b.dm, {}, QString()); }, "nenhuma importação");
  falha([&] { CodigosDeImportacao({"1", "2 OR 1=1"}); }, "código de importação inválido: \"2 OR 1=1\"");
  falha([&] { EFD_ICMS_TotaisPorCfop(b.dm, "CFOP DESC, (SELECT 1)"); }, "ordem inválida");
  EXPECT_EQ(CodigosDeImportacao({"3", " 5", "7"}), (QList<int>{3, 5, 7}));

  // The SQL text cannot be written: the query goes back to the pool, the message window shows why.
  QDir(DiretorioExportaTxt()).mkpath("EFD_ICMS_TotaisMensais_2.txt");
  falha([&] { EFD_ICMS_TotaisMensais_2(b.dm, QString()); }, "erro rotina dmdbMovra::EFD_ICMS_TotaisMensais_2:");
  ASSERT_EQ(b.dialogos.errosSql.size(), 1);
  EXPECT_TRUE(b.dialogos.linhasSql[0].contains("GROUP BY ANO, MES, TIPO"));
}

}  // namespace
