// The ECF import: the register list against the tables, every register from file to row with
// every field exact, the links between lines, the layout "004" forms, refused lines, a real file
// of another program, and the deletion of an import.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "core/definicoestabelas.h"
#include "core/dmdbmovra.h"
#include "core/importador.h"
#include "ecf/importaecf.h"
#include "ecf/registrosecf.h"
#include "fb/text1252.h"
#include "support/banco_teste.h"

using testing_support::BancoDeTeste;

namespace {

bool colunaTexto(const ColunaDefinida& c) { return c.tipo.startsWith("VARCHAR") || c.tipo.startsWith("CHAR"); }
bool colunaNumero(const ColunaDefinida& c) { return c.tipo.startsWith("INTEGER") || c.tipo.startsWith("DECIMAL"); }
int tamanho(const ColunaDefinida& c) { return c.tipo.section('(', 1).section(')', 0, 0).section(',', 0, 0).toInt(); }
int escala(const ColunaDefinida& c) { return c.tipo.startsWith("DECIMAL") ? c.tipo.section(',', 1).section(')', 0, 0).toInt() : 0; }

QHash<QString, ColunaDefinida> colunasPorNome(const QString& tabela) {
  QHash<QString, ColunaDefinida> h;
  if (const DefinicaoTabela* d = DefinicaoDaTabela(tabela))
    for (const ColunaDefinida& c : ColunasDefinidas(*d)) h.insert(c.nome, c);
  return h;
}

TEST(RegistrosEcf, EachRegistersFieldsAreItsTablesColumnsInOrderWithTheirKind) {
  // Every register table but W100, X357 and 9999, whose lines are not stored, in the same order.
  QStringList esperados;
  for (const QString& t : ImportadorEcf::Tabelas())
    if (t != "ECF_REG_W100" && t != "ECF_REG_X357" && t != "ECF_REG_9999") esperados << t.mid(8);
  EXPECT_EQ(ImportadorEcf::Tabelas().size(), 179);
  EXPECT_EQ(ImportadorEcf::Registros(), esperados);

  const QRegularExpression data("^(DT_|DAT|VIG_)");
  for (const RegistroEcf& r : RegistrosEcf()) {
    SCOPED_TRACE(r.codigo.toStdString());
    const DefinicaoTabela* def = DefinicaoDaTabela(r.tabela);
    ASSERT_NE(def, nullptr);
    QStringList colunas;
    for (const ColunaDefinida& c : ColunasDefinidas(*def))
      if (c.nome != "CODIGO" && c.nome != "CODIMPORTA" && (c.nome != "CONTROLE" || r.controle)) colunas << c.nome;
    EXPECT_EQ(r.Colunas(r.campos), colunas);
    // Texts go to text columns and numbers to number columns; a date kept as a number, and only
    // it or a code of fixed size, is written back with its width.
    const auto porNome = colunasPorNome(r.tabela);
    for (const QList<CampoEcf>* forma : {&r.campos, &r.campos004}) {
      qsizetype anterior = -1;
      for (const CampoEcf& f : *forma) {
        SCOPED_TRACE(f.nome.toStdString());
        ASSERT_TRUE(porNome.contains(f.nome));
        const ColunaDefinida& c = porNome[f.nome];
        EXPECT_EQ(f.tipo == CampoEcf::Tipo::Texto, colunaTexto(c));
        EXPECT_EQ(f.tipo != CampoEcf::Tipo::Texto, colunaNumero(c));
        if (f.largura > 0) {
          EXPECT_EQ(c.tipo, "INTEGER");
        }
        if (c.tipo == "INTEGER" && data.match(f.nome).hasMatch()) {
          EXPECT_EQ(f.largura, 8);
        }
        // A form names its columns in the table's order.
        EXPECT_GT(colunas.indexOf(f.nome), anterior);
        anterior = colunas.indexOf(f.nome);
      }
    }
  }
  // Only K156 and L100 read a file of layout "004" otherwise.
  QStringList comForma;
  for (const RegistroEcf& r : RegistrosEcf())
    if (!r.campos004.isEmpty()) comForma << r.codigo;
  EXPECT_EQ(comForma, QStringList({"K156", "L100"}));
}

// A line of a register with a distinct value in every field that fits its column (accents and an
// apostrophe in texts, leading zeros in numbers of fixed width, signs and thousands dots in
// amounts), and the value each column must hold after the import.
struct LinhaEsperada {
  QString texto;
  QHash<QString, QVariant> valores;
};

LinhaEsperada linhaCompleta(const RegistroEcf& r, int semente) {
  const auto colunas = colunasPorNome(r.tabela);
  LinhaEsperada l;
  QStringList campos = {QString(), r.codigo};
  int i = semente;
  for (const CampoEcf& f : r.campos) {
    const ColunaDefinida& c = colunas[f.nome];
    ++i;
    QString texto;
    QVariant valor;
    if (f.tipo == CampoEcf::Tipo::Texto) {
      const int n = tamanho(c);
      if (f.nome == "IND_CTA") texto = "A";
      else if (f.nome == "NOME_ESC") texto = "LECF";  // how the import knows an ECF file
      else if (n == 1) texto = QChar('A' + i % 26);
      else if (n == 2) texto = QString(QChar('A' + i % 26)) + QString::number(i % 10);
      else texto = (QString::fromUtf8("Ç'") + QString::number(i) + QString::fromUtf8("-ação d'água ") + r.codigo +
                    QString(200, QChar('x'))).left(n);
      valor = texto;
    } else if (c.tipo == "INTEGER") {
      if (f.largura > 0) {
        texto = "0" + QString::number(i).right(f.largura - 1).rightJustified(f.largura - 1, '7');
        valor = texto.toInt();
      } else {
        texto = "-" + QString::number(100 + i);
        valor = -(100 + i);
      }
    } else {
      const int s = escala(c);
      const QString frac = QString("5678").left(s);
      texto = QString("-%1.234,%2").arg(i % 900 + 1).arg(frac);
      qint64 bruto = qint64(i % 900 + 1) * 1000 + 234;
      for (int k = 0; k < s; ++k) bruto *= 10;
      valor = -(bruto + frac.toLongLong());
    }
    campos << texto;
    l.valores.insert(f.nome, valor);
  }
  l.texto = campos.join('|') + "|";
  return l;
}

QByteArray linhas(const QStringList& l) { return fb::toWin1252(l.join("\r\n") + "\r\n"); }

// The opening line of an ECF file, as every file the import takes starts.
const QString kZeroZero = "|0000|LECF|0005|01234567000189|EMPRESA|0|0|||01012022|31122022|N||0||";

// Every column of the one row of a table in the import, by name.
QHash<QString, QVariant> linhaGravada(BancoDeTeste& b, const QString& tabela, const QString& codImporta) {
  fb::Statement s(b.dm.db, b.dm.tr);
  s.prepare("SELECT * FROM " + tabela + " WHERE CODIMPORTA = " + codImporta);
  s.open();
  QHash<QString, QVariant> r;
  if (!s.fetch()) return r;
  for (int c = 0; c < int(s.columns().size()); ++c) r.insert(s.columns()[c].name, s.value(c));
  return r;
}

TEST(ImportaEcf, EveryRegisterLandsWithEveryFieldExact) {
  BancoDeTeste b;
  QStringList arquivo;
  QHash<QString, LinhaEsperada> esperadas;
  QHash<QString, int> numeroDaLinha;
  for (const RegistroEcf& r : RegistrosEcf()) {
    if (r.codigo == "W200") arquivo << "|W100|NAO E GUARDADO|";  // registers without a table of their own
    if (r.codigo == "X390") arquivo << "|X357|105|X|Y|1,00|";
    esperadas.insert(r.codigo, linhaCompleta(r, arquivo.size() * 40));
    arquivo << esperadas[r.codigo].texto;
    numeroDaLinha.insert(r.codigo, arquivo.size());
  }
  arquivo << "|9999|180|" << "ASSINATURA|0000|X|";  // after |9999|: counted, never stored
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("ecf.txt", linhas(arquivo)), false);
  EXPECT_EQ(imp.cc_linha, arquivo.size());
  const QString cod = imp.CodImporta;

  for (const RegistroEcf& r : RegistrosEcf()) {
    SCOPED_TRACE(r.codigo.toStdString());
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + r.tabela + " WHERE CODIMPORTA = " + cod), 1);
    const auto gravada = linhaGravada(b, r.tabela, cod);
    EXPECT_EQ(gravada.value("REG").toString(), r.codigo);
    for (auto it = esperadas[r.codigo].valores.cbegin(); it != esperadas[r.codigo].valores.cend(); ++it)
      EXPECT_EQ(gravada.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(gravada.value("LINHA_TXT"), r.linha ? QVariant(numeroDaLinha[r.codigo]) : QVariant());
    EXPECT_EQ(gravada.value("CODPERIODO"),
              r.periodo.isEmpty() ? QVariant() : linhaGravada(b, "ECF_REG_" + r.periodo, cod).value("CODIGO"));
    EXPECT_EQ(gravada.value("IX_CTA_ANALITICA"), r.conta.isEmpty() ? QVariant() : QVariant(1));
    EXPECT_EQ(gravada.value("CONTROLE"), r.controle ? QVariant(0) : QVariant());
  }
  for (const char* t : {"ECF_REG_W100", "ECF_REG_X357", "ECF_REG_9999"})
    EXPECT_EQ(b.conta(QString("SELECT COUNT(*) FROM ") + t), 0) << t;
  EXPECT_EQ(imp.CodVerArquivo, esperadas["0000"].valores["COD_VER"].toString());
}

// Every row of the import holds its line's fields as the file writes them: the rows of each
// table, in key order, against that register's lines in file order.
void confereComOArquivo(BancoDeTeste& b, const QStringList& arquivo, const QString& cod) {
  for (const RegistroEcf& r : RegistrosEcf()) {
    SCOPED_TRACE(r.codigo.toStdString());
    QList<QStringList> linhasDoRegistro;
    for (const QString& l : arquivo)
      if (l.section('|', 1, 1) == r.codigo) linhasDoRegistro << l.split('|');
    const auto colunas = colunasPorNome(r.tabela);
    fb::Statement s(b.dm.db, b.dm.tr);
    s.prepare("SELECT * FROM " + r.tabela + " WHERE CODIMPORTA = " + cod + " ORDER BY CODIGO");
    s.open();
    int n = 0;
    while (s.fetch()) {
      ASSERT_LT(n, linhasDoRegistro.size());
      const QStringList& campos = linhasDoRegistro[n++];
      QHash<QString, QVariant> gravada;
      for (int c = 0; c < int(s.columns().size()); ++c) gravada.insert(s.columns()[c].name, s.value(c));
      int k = 2;
      for (const CampoEcf& f : r.campos) {
        const QString t = campos.value(k++);
        QVariant esperado;
        if (t.trimmed().isEmpty()) esperado = QVariant();
        else if (f.tipo == CampoEcf::Tipo::Texto)  // a CHAR column fills its size with blanks
          esperado = colunas[f.nome].tipo.startsWith("CHAR") ? t.leftJustified(tamanho(colunas[f.nome])) : t;
        else {
          QString num = t.trimmed().remove('.').replace(',', '.');
          const int e = escala(colunas[f.nome]);
          if (e == 0) esperado = num.toInt();
          else {
            const QString inteira = num.section('.', 0, 0), frac = num.section('.', 1).leftJustified(e, '0');
            esperado = (inteira + frac).toLongLong();
          }
        }
        EXPECT_EQ(gravada.value(f.nome), esperado)
            << f.nome.toStdString() << " = " << t.toStdString() << " -> " << gravada.value(f.nome).toString().toStdString();
      }
    }
    EXPECT_EQ(n, linhasDoRegistro.size());
  }
}

QStringList linhasDoArquivo(const QString& caminho) {
  QFile f(caminho);
  f.open(QIODevice::ReadOnly);
  QStringList r;
  for (const QByteArray& l : f.readAll().split('\n')) r << fb::decodeLine(l.endsWith('\r') ? l.chopped(1) : l);
  if (r.last().isEmpty()) r.removeLast();
  return r;
}

// A file of layout 0008 written by another program. The tables follow an earlier layout: where
// its 0010, 0020 and E020 lines differ from them the import stops at that line, naming it, with
// the lines before it stored; every other line of a stored register lands field for field.
TEST(ImportaEcf, AFileOfLayout0008StopsWhereTheTablesRefuseItAndElseLandsExactly) {
  BancoDeTeste b;
  const QStringList amostra = linhasDoArquivo(QStringLiteral(SAMPLES_DIR) + "/ecf/tecnofisc-ecf-layout8-2020-RECON.txt");
  ASSERT_EQ(amostra.size(), 171);
  struct Caso {
    QList<int> semAsLinhas;  // original line numbers left out of the file
    qint64 paraNa;           // the line of the file imported where it stops
    const char* registro;
    const char* motivo;
  } casos[] = {
      // Layout 0008 has no OPT_PAES: its FORMA_APUR "01" reaches the one-character column.
      {{}, 3, "ImportaECF_REG_0010", "coluna FORMA_APUR (campo 6): o texto tem 2 caracteres, mais do que o 1 caractere que o campo guarda: \"01\""},
      {{3}, 3, "ImportaECF_REG_0020", "tem 30 campo(s); o registro 0020 tem 33 campos"},
      {{3, 4}, 21, "ImportaECF_REG_E020", "tem 9 campo(s); o registro E020 tem 11 campos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.registro);
    QStringList arquivo = amostra;
    for (int k = int(c.semAsLinhas.size()) - 1; k >= 0; --k) arquivo.removeAt(c.semAsLinhas[k] - 1);
    ImportadorEcf imp(b.dm);
    try {
      imp.Importa(b.dir.write("amostra.txt", linhas(arquivo)), false);
      ADD_FAILURE() << "importado inteiro";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains(c.registro)) << e.what();
      EXPECT_TRUE(e.text().contains(c.motivo)) << e.what();
      EXPECT_TRUE(e.text().contains(QString("linha %1 ").arg(c.paraNa))) << e.what();
      EXPECT_TRUE(e.text().contains(QString("última linha gravada: %1").arg(c.paraNa - 1))) << e.what();
    }
    EXPECT_EQ(imp.cc_linha, c.paraNa);
    EXPECT_EQ(b.dialogos.errosSql.size(), qsizetype(&c - casos + 1));
    confereComOArquivo(b, arquivo.mid(0, int(c.paraNa) - 1), imp.CodImporta);
  }

  // Without those three lines the other 168 import whole, and land exactly.
  QStringList arquivo = amostra;
  for (int k : {23, 4, 3}) arquivo.removeAt(k - 1);
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("amostra.txt", linhas(arquivo)), false);
  EXPECT_EQ(imp.cc_linha, 168);
  EXPECT_EQ(imp.CodVerArquivo, "0008");
  confereComOArquivo(b, arquivo, imp.CodImporta);
  // Among them: signs, zeros and accents as the file writes them, two N030 periods, M510 (a
  // register of a later layout) and 9999 not stored.
  const QString cod = imp.CodImporta;
  auto v = [&](const QString& sql) { return b.dm.ConsultaValor("", {sql + " AND CODIMPORTA = " + cod}); };
  EXPECT_EQ(v("SELECT VALOR FROM ECF_REG_N500 WHERE 1=1").toLongLong(), -922182249);
  EXPECT_EQ(v("SELECT IDENT_QUALIF FROM ECF_REG_0930 WHERE 1=1").toString(), "005");
  EXPECT_EQ(v("SELECT VL_SLD_INI FROM ECF_REG_C155 WHERE 1=1").toLongLong(), 1330452);
  EXPECT_EQ(v("SELECT DESC_CTA_LAL FROM ECF_REG_M010 WHERE 1=1").toString(), QString::fromUtf8("zpqhylqp bi nxvsgãspk"));
  EXPECT_EQ(v("SELECT NAT_LIVR FROM ECF_REG_C040 WHERE 1=1").toString(), QString::fromUtf8("Hmvkn Kiüjfb"));
  EXPECT_EQ(v("SELECT LIST(IX_CTA_ANALITICA) FROM ECF_REG_J050 WHERE 1=1").toString(), "0,1");
  EXPECT_EQ(v("SELECT COUNT(DISTINCT CODPERIODO) FROM ECF_REG_N660 WHERE CODPERIODO = "
              "(SELECT MAX(CODIGO) FROM ECF_REG_N030 WHERE CODIMPORTA = " + cod + ")").toInt(), 1);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_9999"), 0);
}

QString valor(BancoDeTeste& b, const QString& sql) { return b.dm.ConsultaValor("", {sql}).toString(); }

// Period lines give their key to the lines under them until the next period line; analytic
// accounts (IND_CTA exactly "A") are numbered from 1 in each import and the lines under an
// account carry its number.
TEST(ImportaEcf, PeriodsAndAnalyticAccountsLinkTheLinesUnderThem) {
  BancoDeTeste b;
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("ecf.txt",
                    linhas({kZeroZero, "|C051|10|CC|REF0|", "|C050|01012020|01|S|1|1||ATIVO|", "|C050|01012020|01|A|2|11|1|CAIXA|",
                            "|C051|10|CC|REF1|", "|C050|01012020|01|a|2|12|1|MINUSCULA|",
                            "|C050|01012020|01|A|2|13|1|BANCOS|", "|C051|10|CC|REF2|", "|C150|01012020|31012020|",
                            "|C155|11||100,00|D|1,00|2,00|99,00|D|7|", "|C155|13||5,00|D|||5,00|D|8|",
                            "|C150|01022020|29022020|", "|C157|11||3,00|C|9|", "|E030|01012020|31122020|A00|",
                            "|E155|11||1,00|D|||1,00|D|", "|E030|01012020|31122020|A01|", "|E355|11||2,00|C|",
                            "|J050|01012020|01|A|1|1||ATIVO|", "|J051||REF|", "|K030|01012020|31122020|",
                            "|K155|1||1,00|D|||1,00|D|", "|L030|01012020|31122020|A00|",
                            "|L100|1|ATIVO|S|1|01||10,00|D|1,00|2,00|9,00|D|", "|M030|01012020|31122020|A00|",
                            "|M300|1|ADICAO|A|1|5,00||", "|N030|01012020|31122020|A00|", "|N500|1|BASE|7,00|"})),
              false);
  const QString cod = imp.CodImporta;
  EXPECT_EQ(valor(b, "SELECT LIST(IX_CTA_ANALITICA, ' ') FROM (SELECT IX_CTA_ANALITICA FROM ECF_REG_C050 ORDER BY CODIGO)"),
            "0 1 0 2");
  EXPECT_EQ(valor(b, "SELECT LIST(IX_CTA_ANALITICA, ' ') FROM (SELECT IX_CTA_ANALITICA FROM ECF_REG_C051 ORDER BY CODIGO)"),
            "0 1 2");
  EXPECT_EQ(imp.IxCtaAnaliticaC050, 2);
  EXPECT_EQ(imp.IxCtaAnaliticaJ050, 1);
  EXPECT_EQ(valor(b, "SELECT IX_CTA_ANALITICA FROM ECF_REG_J051"), "1");
  // Each child carries the key of the nearest period line above it.
  EXPECT_EQ(valor(b, "SELECT LIST(P.DT_INI, ' ') FROM (SELECT C.DT_INI FROM ECF_REG_C155 F JOIN ECF_REG_C150 C "
                     "ON C.CODIGO = F.CODPERIODO ORDER BY F.CODIGO) P"),
            "1012020 1012020");
  EXPECT_EQ(valor(b, "SELECT C.DT_INI FROM ECF_REG_C157 F JOIN ECF_REG_C150 C ON C.CODIGO = F.CODPERIODO"), "1022020");
  EXPECT_EQ(valor(b, "SELECT P.PER_APUR FROM ECF_REG_E155 F JOIN ECF_REG_E030 P ON P.CODIGO = F.CODPERIODO"), "A00");
  EXPECT_EQ(valor(b, "SELECT P.PER_APUR FROM ECF_REG_E355 F JOIN ECF_REG_E030 P ON P.CODIGO = F.CODPERIODO"), "A01");
  for (const char* par : {"K155 K030", "L100 L030", "M300 M030", "N500 N030"}) {
    const QStringList t = QString(par).split(' ');
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_" + t[0] + " F JOIN ECF_REG_" + t[1] +
                      " P ON P.CODIGO = F.CODPERIODO AND P.CODIMPORTA = F.CODIMPORTA"),
              1)
        << par;
  }
  EXPECT_EQ(imp.CodPeriodoC150, valor(b, "SELECT MAX(CODIGO) FROM ECF_REG_C150"));
  EXPECT_EQ(imp.CodPeriodoN030, valor(b, "SELECT CODIGO FROM ECF_REG_N030"));

  // A second file starts with none of it: its first J051 carries 0, and a K155 without its K030
  // is refused with the line named, never tied to the first file's period.
  ImportadorEcf outra(b.dm);
  try {
    outra.Importa(b.dir.write("outra.txt", linhas({kZeroZero, "|J051||REF|", "|K155|1||1,00|D|||1,00|D|"})), false);
    FAIL() << "filho sem período aceito";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains("linha 3 ")) << e.what();
    EXPECT_TRUE(e.text().contains("o registro K155 precisa de um registro K030 (o período) antes dele")) << e.what();
  }
  EXPECT_EQ(valor(b, "SELECT IX_CTA_ANALITICA FROM ECF_REG_J051 WHERE CODIMPORTA = " + outra.CodImporta), "0");
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_K155 WHERE CODIMPORTA = " + outra.CodImporta), 0);
}

// A file whose 0000 writes COD_VER exactly "004" has K156 lines of three fields and L100 lines
// without the debits and credits (stored as 0); any other version, after such a file, reads the
// whole layout. A file without its 0000 line is no ECF file: refused, it leaves no import.
TEST(ImportaEcf, Layout004ReadsItsOwnK156AndL100) {
  BancoDeTeste b;
  const QString zero = "|0000|LECF|%1|00123456000191|EMPRESA|0|0|||01012016|31122016|N||0||";
  const QStringList corpo = {"|K030|01012016|31122016|", "|K156|1.01|10,00|D|", "|L030|01012016|31122016|A00|",
                             "|L100|1|ATIVO|S|1|01||10,00|D|9,00|C|"};
  ImportadorEcf v4(b.dm);
  v4.Importa(b.dir.write("v4.txt", linhas(QStringList{zero.arg("004")} + corpo)), false);
  EXPECT_EQ(v4.CodVerArquivo, "004");
  EXPECT_EQ(valor(b, "SELECT VL_SLD_INI || '|' || IND_VL_SLD_INI || '|' || COALESCE(VL_DEB, 'nulo') FROM ECF_REG_K156"),
            "10.00|D|nulo");
  EXPECT_EQ(valor(b, "SELECT VAL_CTA_REF_DEB || '|' || VAL_CTA_REF_CRED || '|' || VAL_CTA_REF_FIN || '|' || "
                     "IND_VAL_CTA_REF_FIN FROM ECF_REG_L100"),
            "0.00|0.00|9.00|C");

  const QStringList inteiro = {"|K030|01012016|31122016|", "|K156|1.01|10,00|D|1,00|2,00|9,00|D|",
                               "|L030|01012016|31122016|A00|", "|L100|1|ATIVO|S|1|01||10,00|D|1,00|2,00|9,00|C|"};
  for (const char* versao : {"0004", "0005"}) {
    ImportadorEcf imp(b.dm);
    imp.Importa(b.dir.write("outro.txt", linhas(QStringList{zero.arg(versao)} + inteiro)), false);
    const QString w = " WHERE CODIMPORTA = " + imp.CodImporta;
    EXPECT_EQ(valor(b, "SELECT VL_DEB || '|' || VL_CRED || '|' || VL_SLD_FIN || '|' || IND_VL_SLD_FIN FROM ECF_REG_K156" + w),
              "1.00|2.00|9.00|D");
    EXPECT_EQ(valor(b, "SELECT VAL_CTA_REF_DEB || '|' || VAL_CTA_REF_CRED || '|' || VAL_CTA_REF_FIN FROM ECF_REG_L100" + w),
              "1.00|2.00|9.00");
  }
  ImportadorEcf sem0000(b.dm);
  try {
    sem0000.Importa(b.dir.write("sem0000.txt", linhas(inteiro)), false);
    ADD_FAILURE() << "arquivo sem 0000 importado";
  } catch (const ErroImportacao& e) {
    EXPECT_TRUE(e.text().contains(QString::fromUtf8("não parece ser um arquivo de ECF"))) << e.what();
  }
  EXPECT_TRUE(sem0000.CodImporta.isEmpty());  // no import of that code exists
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_1010_CADIMPORTA"), 3);
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_K156"), 3);
}

// A line the tables cannot take stops the import there, naming the line and the last line stored,
// with the message window showing the error and the statement; the lines before it stay and
// nothing after it is read.
TEST(ImportaEcf, ALineTheTablesCannotTakeStopsTheImportThere) {
  struct Caso {
    const char* linha;
    const char* esperado;
  } casos[] = {
      {"|C155|1||1.000,00|D|1,00|2,0,0|9,00|D|7|", "\"2,0,0\""},        // more than one comma
      {"|C155|1||100|D|1,00|2.00|9,00|D|7|", "\"2.00\""},                // not a number in Brazilian notation
      {"|X280|AA|BB|ATO|", "o registro X280 tem 6 campos"},              // two fields short
      {"|X280|AA|BB|ATO|01012020|", "VIG_FIM"},                          // one short: blank, and required
      {"|C155|1||10,005|D|||1,00|D|7|", "VL_SLD_INI"},                   // more decimals than the column keeps
      {"|Y600|01012020||105|PF|123|NOME|02|10,00|10,00|0123456789012|||||||", "CPF_REP_LEG"},  // too long
      {"|P030|01012020|31122020||", "PER_APUR"},                         // a required field left blank
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    BancoDeTeste b;
    ImportadorEcf imp(b.dm);
    try {
      imp.Importa(b.dir.write("ecf.txt",
                        linhas({kZeroZero, "|C001|0|", "|C150|01012020|31012020|", c.linha, "|C990|4|", "|9999|6|"})),
                  false);
      ADD_FAILURE() << "importado inteiro";
    } catch (const ErroImportacao& e) {
      EXPECT_TRUE(e.text().contains(c.esperado)) << e.what();
      EXPECT_TRUE(e.text().contains("na linha 4;")) << e.what();
      EXPECT_TRUE(e.text().contains("última linha gravada: 3")) << e.what();
    }
    ASSERT_EQ(b.dialogos.errosSql.size(), 1);
    EXPECT_FALSE(b.dialogos.linhasSql.value(0).isEmpty());
    EXPECT_EQ(imp.cc_linha, 4);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_0000"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_1010_CADIMPORTA"), 1);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C001") + b.conta("SELECT COUNT(*) FROM ECF_REG_C150"), 2);
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_C990"), 0);
  }
}

// Blank lines and lines without '|' are counted and skipped; a line of any length is read whole.
TEST(ImportaEcf, LongLinesAreWholeAndEmptyOnesSkipped) {
  BancoDeTeste b;
  const QString rtf = "{\\rtf1 " + QString(19000, QChar('x')) + QString::fromUtf8(" ação}");
  ImportadorEcf imp(b.dm);
  imp.Importa(b.dir.write("ecf.txt",
                    linhas({kZeroZero, "|Y001|0|", "", "texto solto", "|Y800|1|NOTAS|ABC123|" + rtf + "|Y800FIM|", "|Y990|3|"})),
              false);
  EXPECT_EQ(imp.cc_linha, 6);
  EXPECT_EQ(valor(b, "SELECT ARQ_RTF FROM ECF_REG_Y800"), rtf);
  EXPECT_EQ(valor(b, "SELECT QTD_LIN FROM ECF_REG_Y990"), "3");
}

TEST(ImportaEcf, DeletingAnImportRemovesItFromEveryTableAndKeepsTheOthers) {
  BancoDeTeste b;
  QStringList arquivo;
  for (const RegistroEcf& r : RegistrosEcf()) arquivo << linhaCompleta(r, 0).texto;
  const QString caminho = b.dir.write("ecf.txt", linhas(arquivo));
  ImportadorEcf primeira(b.dm), segunda(b.dm);
  primeira.Importa(caminho, false);
  segunda.Importa(caminho, false);
  // Rows in the three tables that no line fills go too.
  b.dm.EnviaComandoDb("INSERT INTO ECF_REG_9999 (CODIGO, CODIMPORTA, REG, QTD_LIN) VALUES (1, ?, '9999', 1)",
                      {primeira.CodImporta});
  EXPECT_EQ(UltimoCodImportaECF(b.dm), segunda.CodImporta);
  ExcluiImportacaoEcf(b.dm, primeira.CodImporta.toInt());
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_1010_CADIMPORTA"), 1);
  for (const QString& t : ImportadorEcf::Tabelas()) {
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + t + " WHERE CODIMPORTA = " + primeira.CodImporta), 0) << t.toStdString();
    const bool semLinhas = t == "ECF_REG_W100" || t == "ECF_REG_X357" || t == "ECF_REG_9999";
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + t + " WHERE CODIMPORTA = " + segunda.CodImporta), semLinhas ? 0 : 1)
        << t.toStdString();
  }
  ExcluiImportacaoEcf(b.dm, segunda.CodImporta.toInt());
  EXPECT_EQ(UltimoCodImportaECF(b.dm), "");
}

// The benchmark's synthetic file (every block the generator writes, periods, accounts, signs,
// accents, apostrophes, a long Y800) imports whole: one row per register line.
TEST(ImportaEcf, AGeneratedFileImportsWhole) {
  BancoDeTeste b;
  const QString caminho = b.dir.file("gerado.txt");
  QProcess gerador;
  gerador.start(QStringLiteral(BUILD_DIR) + "/bin/sped-bench",
                {"generate", "ecf", "--lines", "3000", "--out", caminho});
  ASSERT_TRUE(gerador.waitForFinished(60000));
  ASSERT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
  QHash<QString, qint64> porRegistro;
  const QStringList arquivo = linhasDoArquivo(caminho);
  for (const QString& l : arquivo) ++porRegistro[l.section('|', 1, 1)];
  ImportadorEcf imp(b.dm);
  imp.Importa(caminho, false);
  EXPECT_EQ(imp.cc_linha, arquivo.size());
  EXPECT_GT(porRegistro.size(), 100);
  for (const RegistroEcf& r : RegistrosEcf())
    EXPECT_EQ(b.conta("SELECT COUNT(*) FROM " + r.tabela + " WHERE CODIMPORTA = " + imp.CodImporta),
              porRegistro.value(r.codigo))
        << r.codigo.toStdString();
  EXPECT_EQ(b.conta("SELECT COUNT(*) FROM ECF_REG_K155 F JOIN ECF_REG_K030 P ON P.CODIGO = F.CODPERIODO"),
            porRegistro["K155"]);
}

}  // namespace
