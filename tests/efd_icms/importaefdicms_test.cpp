// The EFD ICMS/IPI import from file to rows: real files of three layouts checked line by line
// against what they say, the failures of a line and of a file, and the deletion of an import.
#include "efd_icms/importaefdicms.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QSet>
#include <csignal>

#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "core/leitorlinhas.h"
#include "core/literais.h"
#include "efd_icms/arquivo_efd.h"
#include "gerador_efd_icms.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"
#include "support/conferencia_linhas.h"

using testing_support::BancoDeTeste;

namespace {

// The fields of the registers stored with their fields, after the register code, in the order of
// the layout; every other register keeps only its code (and, in blocks H and K, its line number).
struct Layout {
  const char* codigo;
  const char* campos;
  const char* pai;  // the column of the parent's key, if any
};

const Layout kLayouts[] = {
    {"0000", "COD_VER COD_FIN DT_INI DT_FIN NOME CNPJ CPF UF IE COD_MUN IM SUFRAMA IND_PERFIL IND_ATIV", ""},
    {"0001", "IND_MOV", ""},
    {"0005", "FANTASIA CEP ENDER NUM COMPL BAIRRO FONE FAX EMAIL", ""},
    {"0015", "UF_ST IE_ST", ""},
    {"0100", "NOME CPF CRC CNPJ CEP ENDER NUM COMPL BAIRRO FONE FAX EMAIL COD_MUN", ""},
    {"0150", "COD_PART NOME COD_PAIS CNPJ CPF IE COD_MUN SUFRAMA ENDER NUM COMPL BAIRRO", ""},
    {"0190", "UNID DESCR", ""},
    {"0200", "COD_ITEM DESCR_ITEM COD_BARRA COD_ANT_ITEM UNID_INV TIPO_ITEM COD_NCM EX_IPI COD_GEN COD_LST ALIQ_ICMS CEST",
     ""},
    {"C100",
     "IND_OPER IND_EMIT COD_PART COD_MOD COD_SIT SER NUM_DOC CHV_NFE DT_DOC DT_E_S VL_DOC IND_PGTO VL_DESC VL_ABAT_NT "
     "VL_MERC IND_FRT VL_FRT VL_SEG VL_OUT_DA VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_IPI VL_PIS VL_COFINS "
     "VL_PIS_ST",
     ""},
    {"C170",
     "NUM_ITEM COD_ITEM DESCR_COMPL QTD UNID VL_ITEM VL_DESC IND_MOV CST_ICMS CFOP COD_NAT VL_BC_ICMS ALIQ_ICMS VL_ICMS "
     "VL_BC_ICMS_ST ALIQ_ST VL_ICMS_ST IND_APUR CST_IPI COD_ENQ VL_BC_IPI ALIQ_IPI VL_IPI CST_PIS VL_BC_PIS ALIQ_PIS "
     "QUANT_BC_PIS VALOR_PIS VL_PIS CST_COFINS VL_BC_COFINS ALIQ_COFINS QUANT_BC_COFINS VALOR_COFINS VL_COFINS COD_CTA "
     "VL_ABAT_NT",
     "CODNOTA"},
    {"C190", "CST_ICMS CFOP ALIQ_ICMS VL_OPR VL_BC_ICMS VL_ICMS VL_BC_ICMS_ST VL_ICMS_ST VL_RED_BC VL_IPI COD_OBS",
     "CODNOTA"},
    {"E001", "IND_MOV", ""},
    {"E100", "DT_INI DT_FIN", ""},
    {"E110",
     "VL_TOT_DEBITOS VL_AJ_DEBITOS VL_TOT_AJ_DEBITOS VL_ESTORNOS_CRED VL_TOT_CREDITOS VL_AJ_CREDITOS VL_TOT_AJ_CREDITOS "
     "VL_ESTORNOS_DEB VL_SLD_CREDOR_ANT VL_SLD_APURADO VL_TOT_DED VL_ICMS_RECOLHER VL_SLD_CREDOR_TRANSPORTAR DEB_ESP",
     "COD_E100"},
    {"E111", "COD_AJ_APUR DESCR_COMPL_AJ VL_AJ_APUR", "COD_E100"},
    {"E112", "NUM_DA NUM_PROC IND_PROC PROC TXT_COMPL", "COD_E100"},
    {"E113", "COD_PART COD_MOD SER SUB NUM_DOC DT_DOC COD_ITEM VL_AJ_ITEM CHV_DOCE", "COD_E100"},
    {"E115", "COD_INF_ADIC VL_INF_ADIC DESCR_COMPL_AJ", "COD_E100"},
    {"E116", "COD_OR VL_OR DT_VCTO COD_REC NUM_PROC IND_PROC PROC TXT_COMPL MES_REF", "COD_E100"},
    {"E200", "UF DT_INI DT_FIN", ""},
    {"E210",
     "IND_MOV_ST VL_SLD_CRED_ANT_ST VL_DEVOL_ST VL_RESSARC_ST VL_OUT_CRED_ST VL_AJ_CREDITOS_ST VL_RETENCAO_ST "
     "VL_OUT_DEB_ST VL_AJ_DEBITOS_ST VL_SLD_DEV_ANT_ST VL_DEDUCOES_ST VL_ICMS_RECOL_ST VL_SLD_CRED_ST_TRANSPORTAR "
     "DEB_ESP_ST",
     "COD_E200"},
    {"H001", "IND_MOV", ""},
    {"H005", "DT_INV VL_INV MOT_INV", ""},
    {"H010", "COD_ITEM UNID QTD VL_UNIT VL_ITEM IND_PROP COD_PART TXT_COMPL COD_CTA VL_ITEM_IR", ""},
    {"H020", "CST_ICMS BC_ICMS VL_ICMS", ""},
    {"H030", "VL_ICMS_OP VL_BC_ICMS_ST VL_ICMS_ST VL_FCP", ""},
};

const Layout* layoutDe(const QString& codigo) {
  for (const Layout& l : kLayouts)
    if (codigo == QLatin1String(l.codigo)) return &l;
  return nullptr;
}
QStringList campos(const char* t) { return QString::fromLatin1(t).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

const QStringList kTambemNaoPrevistos = {"0175", "0205", "0206", "0210", "0220", "0300", "0305"};

using namespace conferencia;

qint64 centavos(const QString& t) {
  const QString c = numeroDoArquivo(t);
  const QString fracao = (c.section(QLatin1Char('.'), 1) + QStringLiteral("00")).left(2);
  const qint64 inteira = c.section(QLatin1Char('.'), 0, 0).toLongLong();
  return inteira * 100 + (c.startsWith(QLatin1Char('-')) ? -fracao.toLongLong() : fracao.toLongLong());
}

QString grava(const testing_support::TempDir& d, const QString& nome, const QByteArray& bytes) {
  QFile f(d.file(nome));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return f.fileName();
}

// Checks an import against its file: one raw row per register line up to |9999| with its text;
// each line of a stored register in its table, in order, with its line number, its fields as
// the file has them and the key of its parent (the last parent line before it); every other line,
// and those of the registers logged as unforeseen, in EFD_ICMS_XNAODEFIN.
void confereImportacao(BancoDeTeste& b, int cod, const QList<LinhaArquivo>& linhas) {
  const QStringList& registros = ImportadorEfdIcms::Registros();
  const QSet<QString> despachados(registros.begin(), registros.end());

  QList<QStringList> brutas, naoPrevistas;
  QHash<QString, QList<const LinhaArquivo*>> porRegistro;
  for (const LinhaArquivo& l : linhas) {
    const QStringList bruta = {QString::number(l.numero), l.codigo(), l.texto};
    brutas << bruta;
    if (!despachados.contains(l.codigo()) || kTambemNaoPrevistos.contains(l.codigo())) naoPrevistas << bruta;
    porRegistro[l.codigo()] << &l;
  }
  const QStringList colunasBrutas = {"NUM_LINHA_TXT", "REG", "LINHA_TXT"};
  EXPECT_EQ(linhasDaTabela(b, "EFD_ICMS_XTEXTO", colunasBrutas, "CODIMPORTA", cod), brutas);
  EXPECT_EQ(linhasDaTabela(b, "EFD_ICMS_XNAODEFIN", colunasBrutas, "CODIMPORTA", cod), naoPrevistas);

  // The keys of the parent rows by their line, then each child's parent line.
  QHash<qint64, QString> chaveDaLinha;
  for (const char* pai : {"C100", "E100", "E200"}) {
    const QList<QStringList> rows = linhasDaTabela(b, QStringLiteral("EFD_ICMS_") + pai, {"NUM_LINHA_TXT", "CODIGO"}, "CODIMPORTA", cod);
    for (const QStringList& r : rows) chaveDaLinha.insert(r[0].toLongLong(), r[1]);
  }
  QHash<qint64, qint64> linhaDoPai;
  QHash<QString, qint64> ultimoPai;
  for (const LinhaArquivo& l : linhas) {
    if (l.codigo() == QLatin1String("C100") || l.codigo() == QLatin1String("E100") || l.codigo() == QLatin1String("E200"))
      ultimoPai[l.codigo()] = l.numero;
    const Layout* lay = layoutDe(l.codigo());
    if (!lay || !*lay->pai) continue;
    const QString pai = QString::fromLatin1(lay->pai) == QLatin1String("CODNOTA") ? QStringLiteral("C100")
                                                                                    : QString::fromLatin1(lay->pai).mid(4);
    linhaDoPai.insert(l.numero, ultimoPai.value(pai, -1));
  }

  for (const QString& codigo : registros) {
    SCOPED_TRACE(codigo.toStdString());
    const QString tabela = QStringLiteral("EFD_ICMS_") + codigo;
    QHash<QString, QString> tipos;
    for (const ColunaDefinida& c : ColunasDefinidas(*DefinicaoDaTabela(tabela))) tipos.insert(c.nome, c.tipo);
    const Layout* lay = layoutDe(codigo);
    const QStringList nomesCampos = lay ? campos(lay->campos) : QStringList();
    const QString colunaPai = lay ? QString::fromLatin1(lay->pai) : QString();
    QStringList colunas = {"REG"};
    if (tipos.contains("NUM_LINHA_TXT")) colunas << "NUM_LINHA_TXT";
    if (!colunaPai.isEmpty()) colunas << colunaPai;
    colunas << nomesCampos;

    QList<QStringList> esperadas;
    for (const LinhaArquivo* l : porRegistro.value(codigo)) {
      QStringList e = {codigo};
      if (tipos.contains("NUM_LINHA_TXT")) e << QString::number(l->numero);
      if (!colunaPai.isEmpty()) e << chaveDaLinha.value(linhaDoPai.value(l->numero), "<sem pai>");
      for (int i = 0; i < nomesCampos.size(); ++i) e << esperado(l->campos.value(i + 2), tipos.value(nomesCampos[i]));
      esperadas << e;
    }
    confereLinhas(colunas, linhasDaTabela(b, tabela, colunas, "CODIMPORTA", cod), esperadas);
  }

  // The totals of the notes and of their analytic records are the file's.
  qint64 vlDoc = 0, vlOpr = 0;
  for (const LinhaArquivo* l : porRegistro.value("C100")) vlDoc += centavos(l->campos.value(12));
  for (const LinhaArquivo* l : porRegistro.value("C190")) vlOpr += centavos(l->campos.value(5));
  EXPECT_EQ(b.conta(QStringLiteral("SELECT CAST(SUM(VL_DOC) * 100 AS BIGINT) FROM EFD_ICMS_C100 WHERE CODIMPORTA = %1").arg(cod)),
            vlDoc);
  EXPECT_EQ(b.conta(QStringLiteral("SELECT CAST(SUM(VL_OPR) * 100 AS BIGINT) FROM EFD_ICMS_C190 WHERE CODIMPORTA = %1").arg(cod)),
            vlOpr);
}

TEST(ImportaEfdIcms, EachStoredRegisterFillsItsLayoutsFieldsInOrder) {
  const QStringList& registros = ImportadorEfdIcms::Registros();
  ASSERT_EQ(registros.size(), 237);
  EXPECT_EQ(QSet<QString>(registros.begin(), registros.end()).size(), 237);
  EXPECT_EQ(registros.first(), "0000");
  EXPECT_EQ(registros.indexOf("H030"), registros.indexOf("H020") + 1);
  EXPECT_EQ(registros.last(), "9999");
  for (const QString& codigo : registros) {
    SCOPED_TRACE(codigo.toStdString());
    QStringList colunas = ImportadorEfdIcms::ColunasDoRegistro(codigo);
    EXPECT_EQ(colunas.removeAll("REG"), 1);
    colunas.removeAll("NUM_LINHA_TXT");
    const Layout* lay = layoutDe(codigo);
    if (lay && *lay->pai) {
      EXPECT_EQ(colunas.removeAll(lay->pai), 1);
    }
    EXPECT_EQ(colunas, lay ? campos(lay->campos) : QStringList());
  }
}

// Real files of the layouts 005 (2012), 014 (2020) and 016 (2022), with the bytes they were found
// with: validators' signatures after |9999| (lines counted, not stored: in a file whose lines end in
// CR LF, the signature's stray CRs end none), CR LF, Windows-1252 and UTF-8.
TEST(ImportaEfdIcms, RealFilesOfThreeLayoutsLandLineByLine) {
  struct Caso {
    const char* arquivo;
    qint64 linhasLidas;
  } casos[] = {
      {"eficaz-exemplo-2020-09-v014.txt", 10278},
      {"parseefd-2012-01-v005-signed.txt", 15562},
  };
  BancoDeTeste b;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const QString caminho = QStringLiteral(SAMPLES_DIR) + "/efd-icms-ipi/" + c.arquivo;
    ImportadorEfdIcms imp(b.dm);
    imp.Importa(caminho, false);
    EXPECT_EQ(imp.cc_linha, c.linhasLidas);
    confereImportacao(b, imp.CodImporta.toInt(), linhasDoArquivo(conteudo(caminho)));
  }
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 2);
  // Identifiers keep their zeros, and texts their accents and apostrophes.
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT CPF FROM EFD_ICMS_0100 WHERE CODIMPORTA = 1"}).toString(), "00088866634");
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT FANTASIA FROM EFD_ICMS_0005 WHERE CODIMPORTA = 1"}).toString(),
            QString::fromUtf8("Posto Santo Antônio"));
}

// The benchmark's file: every line of it lands as it says, and its notes are all there.
TEST(ImportaEfdIcms, AGeneratedFileLandsLineByLine) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  const ArquivoEfdGerado gerado = GeraArquivoEfdIcms(caminho, 20000);
  ImportadorEfdIcms imp(b.dm);
  imp.Importa(caminho, false);
  EXPECT_EQ(imp.cc_linha, gerado.linhas);
  confereImportacao(b, imp.CodImporta.toInt(), linhasDoArquivo(conteudo(caminho)));
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_C100"), gerado.notas);
}

// Starts the program that imports the file into the folder's database, and waits until its counter
// passes limiar lines (0: until the import begins). False when it ended before.
bool importaAte(QProcess& p, const testing_support::TempDir& travas, const QString& pasta, const QString& caminho,
                qint64 limiar) {
  testing_support::TravasProprias(p, travas);
  p.start(QStringLiteral(IMPORTA_EFD_PROGRAMA), {pasta, caminho});
  if (!p.waitForStarted()) return false;
  bool comecou = false;
  for (;;) {
    while (!p.canReadLine() && p.state() == QProcess::Running) p.waitForReadyRead(100);
    if (!p.canReadLine()) return false;
    const QByteArray linha = p.readLine().trimmed();
    if (linha == "importando") comecou = true;
    else if (!comecou || linha.toLongLong() < limiar) continue;
    if (limiar == 0 || linha.toLongLong() >= limiar) return true;
  }
}

// A killed import leaves whole lines: each register's rows are its raw rows, line for line, up to
// the last line stored, with the lines that make three rows (0220) among them; the import shows
// as incomplete. The import runs in a program of its own, killed at moments spread over it.
TEST(ImportaEfdIcms, AKillAtAnyMomentLeavesEveryLineWholeAndTheImportIncomplete) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  GeraArquivoEfdIcms(caminho, 40000);
  const QList<LinhaArquivo> linhas = linhasDoArquivo(conteudo(caminho));
  ASSERT_GT(std::count_if(linhas.begin(), linhas.end(), [](const LinhaArquivo& l) { return l.codigo() == "0220"; }), 10);
  b.dm.FechaBancoDeDados();
  // Each kill comes once the counter has passed a number of lines (0: as the import begins).
  const qint64 limiares[] = {0, 5000, 15000, 30000};
  for (qint64 limiar : limiares) {
    testing_support::TempDir travas;
    QProcess p;
    // A file of a name imported before is refused: each kill has a copy of its own.
    const QString copia = b.dir.file(QString("gerado-%1.txt").arg(limiar));
    ASSERT_TRUE(QFile::copy(caminho, copia));
    ASSERT_TRUE(importaAte(p, travas, b.dir.path(), copia, limiar)) << limiar;
    p.kill();  // SIGKILL: nothing of the import runs after it
    p.waitForFinished(60000);
  }
  ASSERT_TRUE(b.abre());
  QList<QStringList> importacoes;
  {
    fb::Statement s(b.dm.db, b.dm.tr);
    s.prepare("SELECT CODIGO, CONTROLE FROM EFD_I0_0128_IMPORTA ORDER BY CODIGO");
    s.open();
    while (s.fetch()) importacoes << QStringList{s.value(0).toString(), s.value(1).toString()};
  }
  // The header row is committed with the first lines stored: a kill before that commit (at once, or
  // after 5,000 lines) may leave no import at all; the kills after 15,000 and 30,000 lines leave theirs.
  ASSERT_GE(importacoes.size(), 2);
  ASSERT_LE(importacoes.size(), int(std::size(limiares)));
  QList<qint64> ultimas;
  for (const QStringList& imp : importacoes) {
    const int cod = imp[0].toInt();
    SCOPED_TRACE(cod);
    const qint64 ultima = b.conta(QString("SELECT COALESCE(MAX(NUM_LINHA_TXT), 0) FROM EFD_ICMS_XTEXTO WHERE "
                                          "CODIMPORTA = %1").arg(cod));
    QList<LinhaArquivo> gravadas;
    for (const LinhaArquivo& l : linhas)
      if (l.numero <= ultima) gravadas << l;
    ultimas << ultima;
    EXPECT_GT(ultima, 0);  // never a header row without its lines
    confereImportacao(b, cod, gravadas);
    // Complete only if its last line was stored.
    EXPECT_EQ(imp[1], ultima == linhas.last().numero ? "1" : "0") << ultima;
  }
  // The kills fell at different moments of the import.
  EXPECT_GT(QSet<qint64>(ultimas.begin(), ultimas.end()).size(), 1) << ultimas.size();
}

// SIGTERM (a session's logout), SIGINT (Ctrl-C) and SIGHUP (its terminal closed) stop an import
// under way as a kill does, with the connection kept to the end: the program says once that the
// import was interrupted, by which signal, the last line stored and that the lines after it were
// not, calls no line refused, and exits with 128 + the signal. The lines committed stand, whole,
// and the import shows as incomplete.
TEST(ImportaEfdIcms, ASignalStopsTheImportSayingSoAndLeavesItAsAKillWould) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  GeraArquivoEfdIcms(caminho, 60000);
  const QList<LinhaArquivo> linhas = linhasDoArquivo(conteudo(caminho));
  b.dm.FechaBancoDeDados();
  struct Caso {
    int sinal;
    const char* nome;
  } casos[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  QList<qint64> informadas;  // the last line stored, as each message says it
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testing_support::TempDir travas;
    QProcess p;
    const QString copia = b.dir.file(QString("gerado-%1.txt").arg(c.nome));  // a name of its own
    ASSERT_TRUE(QFile::copy(caminho, copia));
    // The signal comes once the import has committed some lines (the counter passed 25,000).
    ASSERT_TRUE(importaAte(p, travas, b.dir.path(), copia, 25000));
    ::kill(pid_t(p.processId()), c.sinal);
    ASSERT_TRUE(p.waitForFinished(10000));  // promptly, not at the end of the file
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + c.sinal);
    const QString saida = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(saida.contains(QStringLiteral("recebeu o sinal %1").arg(c.nome))) << saida.toStdString();
    // It stops at the rows that follow the signal, far from the file's end.
    const QRegularExpressionMatch onde = QRegularExpression("Importação interrompida na linha (\\d+)").match(saida);
    ASSERT_TRUE(onde.hasMatch()) << saida.toStdString();
    EXPECT_LT(onde.captured(1).toLongLong(), 35000) << saida.toStdString();
    const QRegularExpressionMatch m = QRegularExpression("última linha gravada: (\\d+)").match(saida);
    ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
    informadas << m.captured(1).toLongLong();
    EXPECT_EQ(saida.count(QStringLiteral("Importação interrompida")), 1) << saida.toStdString();
    // The lines since the last commit went back: the message names them as not stored.
    const qint64 interrompida = onde.captured(1).toLongLong(), ultima = informadas.last();
    if (ultima + 1 < interrompida) {
      EXPECT_TRUE(saida.contains(QStringLiteral("as linhas até a %1 foram gravadas (última linha gravada: %1), e as "
                                                "linhas de %2 a %3 não foram gravadas.")
                                     .arg(ultima)
                                     .arg(ultima + 1)
                                     .arg(interrompida)))
          << saida.toStdString();
      EXPECT_FALSE(saida.contains("as linhas anteriores foram gravadas")) << saida.toStdString();
    }
    EXPECT_FALSE(saida.contains("recusada")) << saida.toStdString();
    EXPECT_FALSE(saida.contains("shutdown")) << saida.toStdString();
  }
  ASSERT_TRUE(b.abre());
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT CODIGO, CONTROLE FROM EFD_I0_0128_IMPORTA ORDER BY CODIGO");
  s.open();
  int importacoes = 0;
  while (s.fetch()) {
    ++importacoes;
    const int cod = s.value(0).toInt();
    EXPECT_EQ(s.value(1).toInt(), 0) << cod;  // incomplete
    const qint64 ultima = b.conta(
        QString("SELECT COALESCE(MAX(NUM_LINHA_TXT), 0) FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = %1").arg(cod));
    EXPECT_EQ(ultima, informadas.value(importacoes - 1)) << cod;
    EXPECT_GT(ultima, 0) << cod;
    EXPECT_LT(ultima, linhas.last().numero) << cod;
    QList<LinhaArquivo> gravadas;
    for (const LinhaArquivo& l : linhas)
      if (l.numero <= ultima) gravadas << l;
    confereImportacao(b, cod, gravadas);
  }
  EXPECT_EQ(importacoes, int(std::size(casos)));
}

// The hand-made 016 file holds U+FFFD (a character lost before it was written) where "í" was
// meant: a text the database cannot hold stops the import at its line. With the "í" it was meant
// to have, in UTF-8, the file lands whole.
TEST(ImportaEfdIcms, AFileWithACharacterTheDatabaseCannotHoldStopsAtItsLine) {
  BancoDeTeste b;
  const QString caminho = QStringLiteral(SAMPLES_DIR) + "/efd-icms-ipi/pyspedfiscal-teste-2022-07-v016.txt";
  ImportadorEfdIcms imp(b.dm);
  try {
    imp.Importa(caminho, false);
    FAIL() << "importado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains("U+FFFD")) << e.what();
    EXPECT_TRUE(e.text().contains("linha 69 ")) << e.what();
    EXPECT_TRUE(e.text().contains("última linha gravada: 68")) << e.what();
    EXPECT_TRUE(e.text().contains("exclua-a antes de importar de novo o arquivo pyspedfiscal-teste-2022-07-v016.txt"))
        << e.what();
  }
  EXPECT_EQ(imp.cc_linha, 69);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 68);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_C195"), 0);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_C191"), 1);  // line 68
  EXPECT_EQ(b.conta("SELECT MAX(NUM_LINHA_TXT) FROM EFD_ICMS_C190"), 67);

  const QByteArray corrigido = conteudo(caminho).replace("\xEF\xBF\xBD", "\xC3\xAD");
  ImportadorEfdIcms outra(b.dm);
  outra.Importa(grava(b.dir, "v016.txt", corrigido), false);
  confereImportacao(b, outra.CodImporta.toInt(), linhasDoArquivo(corrigido));
  EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT FIRST 1 LINHA_TXT FROM EFD_ICMS_XTEXTO WHERE REG = 'C195' AND CODIMPORTA = 2"})
                .toString(),
            QString::fromUtf8("|C195|1|FECP referente ao diferencial de alíquotas|"));
}

TEST(ImportaEfdIcms, EveryLineOfANormalFileLandsAsItsFileSays) {
  BancoDeTeste b;
  ImportadorEfdIcms imp(b.dm);
  qint64 contado = 0;
  imp.aoContar = [&](qint64 n) { contado = n; };
  const QString caminho = grava(b.dir, "efd_01.txt", arquivoEfd());
  imp.Importa(caminho);
  EXPECT_EQ(contado, 49);  // every line read, the blank one and the signature too
  EXPECT_EQ(imp.cc_linha, 49);
  EXPECT_EQ(b.dialogos.mensagens.value(0), b.dir.path() + "/\nefd_01.txt");
  confereImportacao(b, imp.CodImporta.toInt(), linhasDoArquivo(arquivoEfd()));
  EXPECT_EQ(imp.RegistrosGravados, 46 + 44 + 4);  // raw rows, register rows, and four unforeseen
  // The links the import left: the last note and periods of this file.
  EXPECT_EQ(imp.CodNota, b.dm.ConsultaValor("", {"SELECT MAX(CODIGO) FROM EFD_ICMS_C100"}).toString());
  EXPECT_GT(imp.CodE100, 0);
  EXPECT_GT(imp.CodE200, 0);

  // The header row: folder with its final separator, name, today's date, the time as text.
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT ARQUIVO_DIR, ARQUIVO_NOME, DATA_IMPORTA, HORA_IMPORTA, EMPRESA_CNPJ FROM EFD_I0_0128_IMPORTA");
  s.open();
  ASSERT_TRUE(s.fetch());
  EXPECT_EQ(s.value(0).toString(), b.dir.path() + "/");
  EXPECT_EQ(s.value(1).toString(), "efd_01.txt");
  EXPECT_EQ(s.value(2).toDate(), QDate::currentDate());
  EXPECT_EQ(s.value(3).toString().count(QLatin1Char(':')), 2);
  EXPECT_TRUE(s.value(4).isNull());
}

// A participant's name pasted in UTF-8 into a file of Windows-1252 is stored as written, in its
// table and in the raw line, whether the whole line is UTF-8 or its street stays Windows-1252, and
// the end message names its line; a character Windows-1252 cannot hold refuses the line by its field.
TEST(ImportaEfdIcms, AParticipantWrittenInUtf8IsStoredAsWritten) {
  const QByteArray original = "|0150|F001|FORNECEDOR D'\xC1GUA SA|01058|00987654000110||123456789|3304557||RUA B|";
  const QByteArray acacias = "RUA DAS AC\xC1" "CIAS";  // Windows-1252
  const QString recusa = QString::fromUtf8(
      "linha 7 do arquivo recusada: coluna NOME (campo 3): o texto contém o caractere \"☃\" (U+2603), que não existe "
      "em Windows-1252 (na coluna 17 da linha): \"AÇÃO ☃\"");
  struct Caso {
    QByteArray nome;  // as the file has it, in UTF-8
    QByteArray rua;   // ENDER as the file has it
    QString gravado;  // NOME of the 0150 row; empty when the line is refused
    QString naMensagem;
  } casos[] = {
      {"A\xC3\x87\xC3\x83O \xC3\x89 COM\xC3\x89RCIO LTDA", "RUA B", QString::fromUtf8("AÇÃO É COMÉRCIO LTDA"),
       QString::fromUtf8("\nLinhas escritas em UTF-8 num arquivo em Windows-1252 (texto colado de outro programa, por "
                         "exemplo), lidas em UTF-8 e gravadas como foram escritas: 1 (linha 7).\n")},
      {"P\xC3\x83O DE A\xC3\x87\xC3\x9A" "CAR \xC3\x93TICA", acacias, QString::fromUtf8("PÃO DE AÇÚCAR ÓTICA"),
       QString::fromUtf8("\nLinhas escritas em UTF-8 num arquivo em Windows-1252, inteiras ou em algum campo (texto "
                         "colado de outro programa, por exemplo), lidas em UTF-8 e gravadas como foram escritas: 1 "
                         "(linha 7).\n")},
      {"A\xC3\x87\xC3\x83O \xE2\x98\x83", "RUA B", {}, recusa},
      {"A\xC3\x87\xC3\x83O \xE2\x98\x83", acacias, {}, recusa},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome.toStdString() + " / " + c.rua.toStdString());
    BancoDeTeste b;
    QByteArray participante = original;
    participante.replace("FORNECEDOR D'\xC1GUA SA", c.nome).replace("RUA B", c.rua);
    const QByteArray arquivo = arquivoEfd().replace(original, participante);
    ASSERT_NE(arquivo, arquivoEfd());
    ImportadorEfdIcms imp(b.dm);
    QString mensagem;
    try {
      imp.Importa(grava(b.dir, "efd.txt", arquivo), false);
      mensagem = imp.MensagemFinal;
    } catch (const ErroImportacao& e) {
      mensagem = e.text();
    }
    EXPECT_TRUE(mensagem.contains(c.naMensagem)) << mensagem.toStdString();
    EXPECT_EQ(mensagem.startsWith("ok. Arquivo lido."), !c.gravado.isEmpty()) << mensagem.toStdString();
    if (c.gravado.isEmpty()) {
      EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_0150"), 0);
      EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO"), 6);
      continue;
    }
    const QString rua = c.rua == acacias ? QString::fromUtf8("RUA DAS ACÁCIAS") : QString("RUA B");
    EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT NOME FROM EFD_ICMS_0150"}).toString(), c.gravado);
    EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT ENDER FROM EFD_ICMS_0150"}).toString(), rua);
    EXPECT_EQ(b.dm.ConsultaValor("", {"SELECT LINHA_TXT FROM EFD_ICMS_XTEXTO WHERE NUM_LINHA_TXT = 7"}).toString(),
              QString::fromUtf8("|0150|F001|" + c.nome + "|01058|00987654000110||123456789|3304557||") + rua +
                  "|20||CENTRO|");
  }
}

// A line that cannot be stored as the file has it stops the import there: the lines before it
// stay, nothing of it stays, and the message names it and says what to do.
TEST(ImportaEfdIcms, ALineThatCannotBeStoredStopsTheImportNamingIt) {
  const QByteArray c170 = "|C170|1|P001||10,00000|UN|1000,00|0,00|0|000|1102|NAT01|1000,00|18,00|180,00|0,00|0,00|"
                         "0,00|0|50||0,00|0,00|0,00|50|1000,00|1,65|||16,50|50|1000,00|7,60|||76,00|112233|0,00|";
  struct Caso {
    QByteArray linha;
    QString esperado;
  } casos[] = {
      // Children whose parent is not before them in the file.
      {c170, "o registro C170 não tem antes dele, neste arquivo, o registro C100 a que pertence"},
      {"|C190|000|1102|18,00|1,00|1,00|0,18|0|0|0|0||", "registro C100"},
      {"|E110|1|1|1|1|1|1|1|1|1|1|1|1|1|1|", "o registro E110 não tem antes dele, neste arquivo, o registro E100"},
      {"|E116|000|1,00|09022023|046-2|||||012023|", "registro E100"},
      {"|E210|0|0|0|0|0|0|0|0|0|0|0|0|0|0|", "o registro E210 não tem antes dele, neste arquivo, o registro E200"},
      // Values that are not what their column holds, or that do not fit it.
      {"|0200|P002|ITEM|||UN|00|||||18.00||", "\"18.00\""},
      {"|0150|" + QByteArray(101, 'X') + "|NOME|01058||||||||||",
       "coluna COD_PART (campo 2): o texto tem 101 caracteres, mais do que os 100 caracteres que o campo guarda: \"" +
           QString(100, 'X') + "…\" (101 caracteres)"},
      {"|C100|0|1|F001|55|00|1|", "o registro C100 tem 28 campos"},  // too short
      // Required by its table: a file of 2008 leaves it empty.
      {"|H005|31122022|15000,00||", "coluna MOT_INV (campo 4): o campo é obrigatório, e a linha o deixa vazio.\n"
                                     "validation error for column \"EFD_ICMS_H005\".\"MOT_INV\""},
      // An item value of three decimals in a column of two: never rounded.
      {"|H010|P001|UN|10,000|12,345678|123,456|0||||112233|123,46|", "coluna VL_ITEM (campo 6): o número tem mais casas decimais do que as 2 que cabem no campo: \"123,456\""},
      // More digits than any number holds, leading zeros or not: never rounded either.
      {"|H010|P001|UN|10,000|0000000000000000001,2345678|1,00|0||||112233|1,00|", "tem mais casas decimais"},
      {"|H010|P001|UN|10,000|1,00|1234567890123456789012,00|0||||112233|1,00|", "tem mais dígitos"},
      // Raw lines that do not fit the raw-line table.
      {"|0460|" + QByteArray(5000, 'o') + "|",
       "coluna LINHA_TXT: o texto tem 5.007 caracteres, mais do que os 5.000 caracteres que o campo guarda: \"|0460|ooo"},
      {"|C1000|longo|", "coluna REG: o texto tem 5 caracteres, mais do que os 4 caracteres que o campo guarda: \"C1000\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado.toStdString());
    BancoDeTeste b;
    // A first import leaves its note and periods: the second file's children must not use them.
    ImportadorEfdIcms anterior(b.dm);
    anterior.Importa(grava(b.dir, "anterior.txt", arquivoEfd()), false);
    ASSERT_FALSE(anterior.CodNota.isEmpty());

    ImportadorEfdIcms imp(b.dm);
    try {
      imp.Importa(grava(b.dir, "efd.txt", "|0000|017|0|01012023|31012023|X|01234567000189||SP|1|3550308|||A|1|\r\n"
                                             "|0001|0|\r\n" + c.linha + "\r\n|0990|4|\r\n"),
                  false);
      FAIL() << "importado";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.what();
      EXPECT_TRUE(e.text().contains("na linha 3;")) << e.what();
      EXPECT_TRUE(e.text().contains("última linha gravada: 2")) << e.what();
      EXPECT_TRUE(e.text().contains("A importação parcial (código 2) fica gravada: exclua-a antes de importar de novo o "
                                    "arquivo efd.txt."))
          << e.what();
    }
    ASSERT_EQ(b.dialogos.errosSql.size(), 1);
    // What came before the line stays; of the line, nothing: not even its raw row.
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = 2"), 2);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_0001 WHERE CODIMPORTA = 2"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_ICMS_0990 WHERE CODIMPORTA = 2"), 0);
    EXPECT_TRUE(EFD_ICMS_ArqJaImportado(b.dm, "efd.txt"));
  }
}

// The inventory's unit value keeps the six decimals its field may have: stored as the file has it.
TEST(ImportaEfdIcms, AnInventoryUnitValueKeepsItsSixDecimals) {
  BancoDeTeste b;
  ImportadorEfdIcms imp(b.dm);
  imp.Importa(grava(b.dir, "h010.txt",
                    "|0000|017|0|01012023|31012023|X|01234567000189||SP|1|3550308|||A|1|\r\n"
                    "|H001|0|\r\n"
                    "|H005|31122022|146,02|01|\r\n"
                    "|H010|P001|UN|10,000|14,6015|146,02|0||||112233|146,02|\r\n"
                    "|H010|P002|UN|1,000|-0,000001|0,00|0||||112233||\r\n"
                    "|H010|P003|UN|1,000|123.456.789.012,123456|123456789012,12|0||||112233||\r\n"
                    "|H990|6|\r\n"
                    "|9999|7|\r\n"),
              false);
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT CAST(VL_UNIT AS VARCHAR(30)) FROM EFD_ICMS_H010 ORDER BY CODIGO");
  s.open();
  QStringList valores;
  while (s.fetch()) valores << s.value(0).toString();
  EXPECT_EQ(valores, (QStringList{"14.601500", "-0.000001", "123456789012.123456"}));
}

// A file name is imported once, from whatever folder, until its import is deleted.
TEST(ImportaEfdIcms, AFileNameIsImportedOnceAndAFolderIsNoFile) {
  BancoDeTeste b;
  ImportadorEfdIcms imp(b.dm);
  imp.Importa(grava(b.dir, "efd_01.txt", arquivoEfd()), false);
  struct Caso {
    const char* nome;
    bool importado;
  } casos[] = {{"efd_01.txt", true}, {"EFD_01.txt", false}, {"efd_01", false}, {"d'agua.txt", false}, {"", false}};
  for (const Caso& c : casos) EXPECT_EQ(EFD_ICMS_ArqJaImportado(b.dm, c.nome), c.importado) << c.nome;
  // A folder cannot be read: nothing is written.
  QDir().mkpath(b.dir.file("outra"));
  EXPECT_THROW(imp.Importa(b.dir.file("outra"), false), fb::Error);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM EFD_I0_0128_IMPORTA"), 1);
}

TEST(ImportaEfdIcms, DeletingAnImportEmptiesEveryTableOfItAndFreesItsName) {
  BancoDeTeste b;
  ImportadorEfdIcms primeira(b.dm), segunda(b.dm);
  const QString caminho = grava(b.dir, "efd_01.txt", arquivoEfd());
  primeira.Importa(caminho, false);
  segunda.Importa(grava(b.dir, "efd_02.txt", arquivoEfd()), false);
  QStringList tabelas;
  b.dm.PegaTabelasEfdIcms(tabelas);
  auto linhasDe = [&](int cod) {
    qint64 n = 0;
    for (const QString& t : tabelas)
      if (t.startsWith("EFD_ICMS")) n += b.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIMPORTA = %2").arg(t).arg(cod));
    return n;
  };
  ASSERT_EQ(linhasDe(1), primeira.RegistrosGravados);
  int ultima = 0, total = 0;
  ExcluiImportacaoEfdIcms(b.dm, 1, [&](int feitas, int n) {
    ultima = feitas;
    total = n;
  });
  EXPECT_EQ(ultima, 240);  // every register table, raw and unforeseen lines, EFD_ICMS_YYYY
  EXPECT_EQ(total, 240);
  EXPECT_EQ(linhasDe(1), 0);
  EXPECT_EQ(linhasDe(2), segunda.RegistrosGravados);
  EXPECT_EQ(b.conta("SELECT LIST(CODIGO) FROM EFD_I0_0128_IMPORTA"), 2);
  EXPECT_GT(b.conta("SELECT COUNT(*) FROM EFD_I0_0122_TABS"), 0);  // the catalogue is not touched
  EXPECT_FALSE(EFD_ICMS_ArqJaImportado(b.dm, "efd_01.txt"));
}

TEST(ImportaEfdIcms, TheImportsListShowsEachFileWithItsPeriodAndEntity) {
  BancoDeTeste b;
  ImportadorEfdIcms imp(b.dm);
  // A file without its 0000 line is refused and is not in the list.
  try {
    imp.Importa(grava(b.dir, "sem0000.txt", "|0001|0|\n"), false);
    ADD_FAILURE() << "arquivo sem 0000 importado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("não parece ser um arquivo de EFD ICMS/IPI"))) << e.what();
  }
  QByteArray fevereiro = arquivoEfd().replace("|01012023|31012023|EMPRESA", "|01022023|28022023|EMPRESA");
  imp.Importa(grava(b.dir, "fev.txt", fevereiro), false);
  const QString fev = imp.CodImporta;
  imp.Importa(grava(b.dir, "jan.txt", arquivoEfd()), false);
  const QString jan = imp.CodImporta;
  DataSource* ds = EFD_ICMS_CsImportacoes(b.dm, "");
  fb::Query* q = ds->dataSet();
  QStringList linhas;
  for (q->first(); !q->eof(); q->next())
    linhas << QStringList{q->fieldValue("ANO").toString(), q->fieldValue("MES").toString(), q->fieldValue("CODIGO").toString(),
                          q->fieldValue("ARQUIVO_NOME").toString(), q->fieldValue("CNPJ").toString(), q->fieldValue("COD_VER").toString(),
                          q->fieldValue("NOME").toString()}
                  .join('|');
  b.dm.FechaQueryGenerico(ds);
  EXPECT_EQ(linhas, (QStringList{"2023|01|" + jan + "|jan.txt|01234567000189|17|EMPRESA D'OESTE LTDA",
                                 "2023|02|" + fev + "|fev.txt|01234567000189|17|EMPRESA D'OESTE LTDA"}));
}

}  // namespace
