// sped-bench's ECF commands: a realistic synthetic ECF file, and its import measured against the
// engine's prepared-insert ceiling in the same run.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "core/dmdbmovra.h"
#include "ecf/importaecf.h"
#include "ecf/registrosecf.h"
#include "escritor_linhas.h"
#include "ferramentas_bench.h"
#include "fb/error.h"

namespace {

using bench::argumento;
using bench::erro;

// Money as ECF files write it: a decimal comma, two decimals, a minus sign when negative.
QByteArray valor(qint64 centavos) {
  QByteArray s = centavos < 0 ? "-" : "";
  if (centavos < 0) centavos = -centavos;
  // Splits the sign from the magnitude, then pads the cents by adding 100 and keeping the last two
  // digits: -12305 gives "-", then "123", then 105 → "05", so "-123,05".
  return s + QByteArray::number(centavos / 100) + "," + QByteArray::number(100 + centavos % 100).right(2);
}

// A date ddmmaaaa.
QByteArray data(int dia, int mes, int ano) {
  // Day and month are zero-padded to two digits and the year is written as is: data(1, 4, 2022)
  // gives "01042022".
  return QByteArray::number(dia).rightJustified(2, '0') + QByteArray::number(mes).rightJustified(2, '0') +
         QByteArray::number(ano);
}

// Writes the file's lines, checking each against its register's field count, and counts them by
// register for the 9900 lines.
class Escritor : public EscritorLinhas {
 public:
  using EscritorLinhas::EscritorLinhas;
  // Builds and writes one register line from its code and its fields; a code with no known
  // register is written without the field-count check.
  void operator()(const QByteArray& reg, const QList<QByteArray>& campos) {
    // The check compares against the register layout's field count, so a generator line with too
    // many or too few fields is caught here rather than by the importer.
    if (const RegistroEcf* r = RegistroEcfDoCodigo(QString::fromLatin1(reg)); r && r->campos.size() != campos.size()) {
      std::fprintf(stderr, "sped-bench: o gerador escreve %lld campos em %s, que tem %lld\n",
                   static_cast<long long>(campos.size()), reg.constData(), static_cast<long long>(r->campos.size()));
      // Exits the whole process at once, leaving whatever was already written, so no file with a
      // wrong line is reported as generated.
      std::exit(1);
    }
    // The line is pipe-delimited with a pipe after every field, e.g. "0001" with {"0"} gives
    // "|0001|0|"; an empty field gives two adjacent pipes.
    linha_ = '|' + reg + '|';
    for (const QByteArray& c : campos) linha_ += c + '|';
    // The base writer's running totals, l.total and l.porRegistro, are what every block count and
    // the 9900 lines below are built from.
    EscritorLinhas::operator()(linha_);
  }

 private:
  QByteArray linha_;
};

// A file of about `alvo` lines: a company of real profit with its chart of accounts (J050/J051,
// C050/C051), quarterly balances of every account (C150/C155, K030/K155/K156, K355/K356 for the
// result accounts), E030/E155, and the other blocks with a few lines each; amounts with signs,
// names with accents and apostrophes (Windows-1252).
int geraEcf(const QStringList& args) {
  // The target is a line count, 100000 when --lines is absent; the file only approximates it.
  const qint64 alvo = argumento(args, "--lines", "100000").toLongLong();
  const QString saida = argumento(args, "--out");
  if (saida.isEmpty()) return erro("informe --out ARQUIVO");
  QFile f(saida);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return erro("não foi possível criar " + saida);
  Escritor l(f);
  const int ano = 2022;
  // The fiscal year's bounds, reused as the period of 0000, C040, E030 and the chart's start
  // dates.
  const QByteArray ini = data(1, 1, ano), fim = data(31, 12, ano);
  const QByteArray cnpj = "01234567000189";
  // Quarter start and end dates, used by every per-quarter register (C150, K030, L030, M030, N030,
  // P/T/U 030).
  const QByteArray trimestres[4][2] = {{data(1, 1, ano), data(31, 3, ano)},
                                       {data(1, 4, ano), data(30, 6, ano)},
                                       {data(1, 7, ano), data(30, 9, ano)},
                                       {data(1, 10, ano), data(31, 12, ano)}};
  // Lines per analytic account (C050, C051, J050, J051, four C155, four K155 and K156, E155) and the
  // lines of every other register, about 1050.
  const qint64 porConta = 4 + 4 + 4 * 2 + 1;
  // With the default 100000: (100000 − 1050) / 17 = 5820 accounts. Below about 1220 lines the
  // floor of 10 accounts applies, so the file exceeds a small target.
  const int contas = int(std::max<qint64>(10, (alvo - 1050) / porConta));
  // Account code from the index: c = 5 gives "1.6.000005"; the middle digit cycles through 1..9.
  auto conta = [](int c) { return "1." + QByteArray::number(1 + c % 9) + "." + QByteArray::number(c).rightJustified(6, '0'); };
  // Referential code cycles through 40 values: c = 45 gives 1 + 5 = 6, so "1.01.01.06.01".
  auto referencial = [](int c) { return "1.01.01." + QByteArray::number(1 + c % 40).rightJustified(2, '0') + ".01"; };
  auto nome = [](int c) { return "CONTA ANAL\xCDTICA D'\xC1GUA N\xBA " + QByteArray::number(c); };
  // Every seventh account (c % 7 == 0) is shifted down by 50,000,000 cents and goes negative, so
  // C/D indicators vary; c = 7, q = 0 gives 8659 − 50000000 = −49991341. saldo(c, q + 1) is the
  // next quarter's opening, keeping closing and opening balances continuous.
  auto saldo = [](int c, int q) { return qint64(c) * 1237 % 90000000 - (c % 7 == 0 ? 50000000 : 0) + q * 101; };
  const QByteArray blocoN = "N";

  // Block 0.
  l("0000", {"LECF", "0005", cnpj, "COM\xC9RCIO D'OESTE DE ALIMENTOS LTDA", "0", "0", "", "", ini, fim, "N", "", "0", ""});
  l("0001", {"0"});
  l("0010", {"", "N", "N", "1", "T", "01", "RRRR", "", "", "", "", "", ""});
  QList<QByteArray> indicadores = {"1", ""};
  for (int i = 0; i < 30; ++i) indicadores << (i % 5 == 0 ? "S" : blocoN);
  // 0020 carries two fixed fields and then 30 indicators, every fifth one "S" and the rest "N".
  l("0020", indicadores);
  l("0030", {"2062", "4711302", "AVENIDA SETE DE SETEMBRO, CONCEI\xC7\xC3O", "1000", "SALA 2", "CENTRO", "BA", "2927408",
             "40060001", "7133334444", "fiscal@comercio.com.br"});
  l("0930", {"JOS\xC9 D'\xC1VILA SANTOS", "01234567890", "900", "BA012345O", "contador@escritorio.com.br", "7133335555"});
  // The block count includes this line: the six lines before it give total 6, so 0990 holds "7".
  l("0990", {QByteArray::number(l.total + 1)});

  // Block C: the accounting books (ECD) recovered.
  qint64 inicioBloco = l.total;
  l("C001", {"0"});
  l("C040", {"A1B2C3D4E5F60718293A4B5C6D7E8F9012345678", ini, fim, "", cnpj, "1", "29200012345", "LIVRO DI\xC1RIO",
             "5.00", "G"});
  // Each account gets one C050 and one C051, both counted in porConta.
  for (int c = 0; c < contas; ++c) {
    l("C050", {ini, "01", "A", "4", conta(c), "1.01", nome(c)});
    l("C051", {"10", "", referencial(c)});
  }
  for (int q = 0; q < 4; ++q) {
    l("C150", {trimestres[q][0], trimestres[q][1]});
    // Opening balance is saldo(c, q) and closing is saldo(c, q + 1); the indicator is "C" exactly
    // when the amount is negative.
    for (int c = 0; c < contas; ++c)
      l("C155", {conta(c), "", valor(saldo(c, q)), saldo(c, q) < 0 ? "C" : "D", valor(c * 13 % 100000),
                 valor(-(c * 11 % 100000)), valor(saldo(c, q + 1)), saldo(c, q + 1) < 0 ? "C" : "D",
                 QByteArray::number(100 + c)});
  }
  // Lines written since C001 plus this closing line itself.
  l("C990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block E: balances brought from the previous ECF.
  inicioBloco = l.total;
  l("E001", {"0"});
  l("E010", {"01", "1.01.01.01.01", "CAIXA E EQUIVALENTES", "150000,00", "D"});
  l("E015", {"1.1.000001", "", "CAIXA GERAL", "150000,00", "D"});
  l("E020", {"100", "PREJU\xCDZO A COMPENSAR", "31122021", "", "", "", "I", "-2500,00", "D", ""});
  l("E030", {ini, fim, "A00"});
  // One E155 per account, for the first quarter's opening balance only.
  for (int c = 0; c < contas; ++c)
    l("E155", {conta(c), "", valor(saldo(c, 0)), "D", valor(c * 3), valor(c * 2), valor(saldo(c, 0) + c), "D"});
  l("E355", {"3.1.000001", "", "-8000,00", "C"});
  l("E990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block J: the chart of accounts and its referential mapping.
  inicioBloco = l.total;
  l("J001", {"0"});
  // A synthetic "S" root line precedes the analytic accounts, so J050 has one line more than the
  // accounts.
  l("J050", {ini, "01", "S", "1", "1", "", "ATIVO"});
  for (int c = 0; c < contas; ++c) {
    l("J050", {ini, "01", "A", "4", conta(c), "1", nome(c)});
    l("J051", {"", referencial(c)});
  }
  l("J100", {ini, "10", "CENTRO DE CUSTO ADMINISTRA\xC7\xC3O"});
  l("J990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block K: the accounts' balances per quarter, with the referential balances.
  inicioBloco = l.total;
  l("K001", {"0"});
  for (int q = 0; q < 4; ++q) {
    l("K030", {trimestres[q][0], trimestres[q][1]});
    for (int c = 0; c < contas; ++c) {
      // s0 and s1 are shared by K155 and K156 so the account and its referential line carry
      // identical balances.
      const qint64 s0 = saldo(c, q), s1 = saldo(c, q + 1);
      l("K155", {conta(c), "", valor(s0), s0 < 0 ? "C" : "D", valor(c * 17 % 1000000), valor(c * 19 % 1000000),
                 valor(s1), s1 < 0 ? "C" : "D"});
      l("K156", {referencial(c), valor(s0), s0 < 0 ? "C" : "D", valor(c * 17 % 1000000), valor(c * 19 % 1000000),
                 valor(s1), s1 < 0 ? "C" : "D"});
    }
  }
  // K355/K356 are capped at 200 accounts and write the negated year-end balance with "C".
  for (int c = 0; c < std::min(contas, 200); ++c) {
    l("K355", {conta(c), "", valor(-saldo(c, 4)), "C"});
    l("K356", {referencial(c), valor(-saldo(c, 4)), "C"});
  }
  l("K990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block L: balance sheet and income statement per quarter.
  inicioBloco = l.total;
  l("L001", {"0"});
  for (int q = 0; q < 4; ++q) {
    // The period label runs "T01" to "T04".
    l("L030", {trimestres[q][0], trimestres[q][1], "T0" + QByteArray::number(q + 1)});
    for (int i = 0; i < 20; ++i)
      l("L100", {referencial(i), "ATIVO CIRCULANTE " + QByteArray::number(i), i % 4 ? "A" : "S", "5", "01", "1.01",
                 valor(100000 * i), "D", valor(3000 * i), valor(2000 * i), valor(101000 * i), "D"});
    l("L210", {"01", "CUSTO DAS MERCADORIAS", valor(-450000)});
    for (int i = 0; i < 10; ++i)
      l("L300", {"3.01.01.01." + QByteArray::number(i), "RECEITA DE VENDAS D'\xC1GUA", "A", "5", "04", "3.01",
                 valor(-12345 * i), "C"});
  }
  // L200 is written once, after all four quarters.
  l("L200", {"1"});
  l("L990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block M: the e-Lalur and e-Lacs.
  inicioBloco = l.total;
  l("M001", {"0"});
  l("M010", {"100", "PREJU\xCDZO FISCAL A COMPENSAR", "31122021", "", "", "I", "2500,00", "D", ""});
  for (int q = 0; q < 4; ++q) {
    l("M030", {trimestres[q][0], trimestres[q][1], "T0" + QByteArray::number(q + 1)});
    for (int i = 0; i < 5; ++i) {
      l("M300", {"2." + QByteArray::number(i), "ADI\xC7\xC3O: MULTAS INDEDUT\xCDVEIS", "A", "1", valor(1000 * (i + 1)),
                 "HIST\xD3RICO D'ADI\xC7\xC3O"});
      l("M305", {"100", valor(1000 * (i + 1)), "D"});
      l("M310", {conta(i), "", valor(1000 * (i + 1)), "D"});
      l("M350", {"2." + QByteArray::number(i), "ADI\xC7\xC3O CSLL", "A", "1", valor(900 * (i + 1)), ""});
    }
    l("M500", {"100", "I", "2500,00", "D", "100,00", "C", "0,00", "D", "2400,00", "D"});
  }
  l("M990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block N: IRPJ and CSLL.
  inicioBloco = l.total;
  l("N001", {"0"});
  for (int q = 0; q < 4; ++q) {
    l("N030", {trimestres[q][0], trimestres[q][1], "T0" + QByteArray::number(q + 1)});
    for (int i = 1; i <= 5; ++i) {
      l("N500", {QByteArray::number(i), "BASE DE C\xC1LCULO " + QByteArray::number(i), valor(250000 * i)});
      l("N620", {QByteArray::number(i), "IRPJ DEVIDO", valor(37500 * i)});
      l("N650", {QByteArray::number(i), "BASE CSLL", valor(250000 * i)});
      l("N660", {QByteArray::number(i), "CSLL DEVIDA", valor(-22500 * i)});
    }
  }
  l("N990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Blocks P, T and U: presumed and arbitrated profit, immune entities.
  for (const char* bloco : {"P", "T", "U"}) {
    const QByteArray b(bloco);
    inicioBloco = l.total;
    l(b + "001", {"0"});
    for (int q = 0; q < 4; ++q) {
      l(b + "030", {trimestres[q][0], trimestres[q][1], "T0" + QByteArray::number(q + 1)});
      // Block T gets no 100/150 lines; P and U do.
      if (b != "T") {
        l(b + "100", {"1.01", "ATIVO", "S", "1", "01", "", "1000,00", "D", "10,00", "20,00", "990,00", "D"});
        l(b + "150", {"3.01", "RECEITA L\xCDQUIDA", "A", "2", "04", "3", "-5000,00", "C"});
      }
      // The register suffixes differ per block, and each suffix gets three numbered lines.
      for (const char* r : b == "P" ? std::vector<const char*>{"200", "300", "400", "500"}
                           : b == "T" ? std::vector<const char*>{"120", "150", "170", "181"}
                                      : std::vector<const char*>{"180", "182"})
        for (int i = 1; i <= 3; ++i) l(b + r, {QByteArray::number(i), "LINHA D'APURA\xC7\xC3O", valor(12345 * i)});
    }
    l(b + "990", {QByteArray::number(l.total - inicioBloco + 1)});
  }

  // Block X: economic information.
  inicioBloco = l.total;
  l("X001", {"0"});
  l("X280", {"01", "01", "ATO 123/2020", data(1, 1, 2020), data(31, 12, 2029)});
  // The literal is split after the hex escapes because a following "E" is itself a hex digit and
  // would be read into the escape.
  l("X291", {"1", "OPERA\xC7\xD5" "ES COM O EXTERIOR", "15000,00"});
  l("X300", {"1", "1", "SOJA EM GR\xC3OS", "100000,00", "12019000", "1000,00", "KG", "S", "PVEX", "100,00", "95,00",
             "5,00", "", "", "", "", "USD"});
  l("X310", {"ACME INC.", "249", "100000,00", "1"});
  l("X320", {"1", "1", "M\xC1QUINAS", "50000,00", "84713012", "10,00"});
  l("X330", {"MAQ GMBH", "023", "50000,00", "1"});
  l("X340", {"SUBSIDI\xC1RIA S.A.", "12-3456789", "1", "249", "N", "S", "", "", "USD"});
  l("X350", {"100,00", "-50,00", "50,00", "", "", "", "", "", "", "", "", "", "", ""});
  l("X390", {"1", "RECURSOS", "10,00"});
  l("X400", {"1", "VENDAS PELA INTERNET", "5000,00"});
  l("X410", {"105", "S", "S"});
  l("X420", {"R", "249", "1,00", "", "", "", "", "", ""});
  l("X430", {"249", "1,00", "", "", "", "", ""});
  l("X450", {"249", "1,00", "", "", "", "", "", "", ""});
  for (const char* r : {"X460", "X470", "X480", "X490", "X500", "X510"}) l(r, {"1", "INCENTIVO", "100,00"});
  l("X990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block Y: general information.
  inicioBloco = l.total;
  l("Y001", {"0"});
  l("Y520", {"R", "249", "1", "1", "1000,00"});
  l("Y540", {cnpj, "1500000,00", "4711302"});
  l("Y570", {"00394460005887", "UNI\xC3O FEDERAL", "S", "1708", "1000,00", "15,00", "10,00"});
  l("Y600", {data(1, 1, 2010), "", "105", "PF", "01234567890", "MARIA D'\xC1VILA", "05", "50,00", "50,00", "", "", "",
             "120000,00", "", "", ""});
  l("Y612", {"01234567890", "MARIA D'\xC1VILA", "5", "36000,00", "", "540,00"});
  l("Y671", {"", "", "", "", "", "", "", "", "", "", "", "0", "0"});
  l("Y672", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "1"});
  // Split for the same hex-escape reason as the X291 line.
  l("Y681", {"1", "OUTRAS INFORMA\xC7\xD5" "ES", "1,00"});
  // An 8000-byte body makes one very long line, exercising large text fields.
  l("Y800", {"1", "NOTAS EXPLICATIVAS", "0123456789ABCDEF0123456789ABCDEF01234567",
             "{\\rtf1\\ansi " + QByteArray(8000, 'x') + " NOTAS D'EXPLICA\xC7\xC3O}", "Y800FIM"});
  l("Y990", {QByteArray::number(l.total - inicioBloco + 1)});

  // Block 9: the count of every register.
  inicioBloco = l.total;
  l("9001", {"0"});
  // The map is a copy, so adding the block-9 keys does not change the writer's own per-register
  // counts.
  QMap<QByteArray, qint64> contagem = l.porRegistro;
  // In C++17 the right side is evaluated first, so size() counts the existing keys; the three
  // added are the 9900, 9990 and 9999 keys that each get their own 9900 line.
  contagem["9900"] = contagem.size() + 3;
  contagem["9990"] = 1;
  contagem["9999"] = 1;
  // QMap iterates in key order, so the 9900 lines come out sorted by register code.
  for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
    l("9900", {it.key(), QByteArray::number(it.value()), "", ""});
  // The +2 covers this 9990 line and the 9999 line that follows.
  l("9990", {QByteArray::number(l.total - inicioBloco + 2)});
  // The file's total line count, including this last line.
  l("9999", {QByteArray::number(l.total + 1)});
  // Remaining buffered lines are written before the file's size is read below.
  l.descarrega();
  std::printf("generate ecf lines=%lld bytes=%lld accounts=%d\n", static_cast<long long>(l.total),
              static_cast<long long>(f.size()), contas);
  return 0;
}

int importaEcf(const QStringList& args, const std::function<void(const QString&)>& programaEm,
               const std::function<double(int)>& teto) {
  // The path as given, before the program's folder (created now, and made current) changes its meaning.
  const QString arquivo = argumento(args, "--file");
  if (arquivo.isEmpty()) return erro("informe --file ARQUIVO");
  const QString caminho = QFileInfo(arquivo).absoluteFilePath();
  // An absent --dir passes an empty string to programaEm.
  programaEm(argumento(args, "--dir"));
  TdmdbMovra dm;
  dm.PreencheVarMovra();
  if (!dm.AbreBancoDeDados()) return erro("o banco de dados não pôde ser aberto");
  ImportadorEcf imp(dm);
  QElapsedTimer t;
  t.start();
  imp.Importa(caminho, false);
  // The timer covers only the import, not opening the database or the counts below.
  const double s = t.nsecsElapsed() / 1e9;
  // Taken right after the import so the counting queries and the ceiling run do not raise the
  // peak.
  const long memoria = bench::picoMemoria();
  // Every register line is a row: the rows stored, counted table by table.
  qint64 linhas = 0;
  // The stored rows are counted per table, restricted to this import by its CodImporta, which is
  // spliced into the SQL text.
  for (const QString& tabela : ImportadorEcf::Tabelas())
    linhas += dm.ConsultaValor(QString(), {"SELECT COUNT(*) FROM " + tabela + " WHERE CODIMPORTA = " + imp.CodImporta})
                  .toLongLong();
  // The program's database is closed before the ceiling is measured.
  dm.FechaBancoDeDados();
  const double taxa = imp.cc_linha / s;
  // The ceiling is measured on at most 2,000,000 rows, however long the file.
  const double tetoLinhas = teto(int(std::min<qint64>(imp.cc_linha, 2000000)));
  std::printf(
      "import ecf lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f ceiling_rows_per_s=%.0f peak_rss_kb=%ld "
      "ratio=%.2f\n",
      static_cast<long long>(imp.cc_linha), static_cast<long long>(linhas), s, taxa, tetoLinhas, memoria,
      taxa / tetoLinhas);
  std::printf("%s\n", qPrintable(imp.MensagemFinal));
  // An incomplete import makes the command fail, after its final message is printed.
  return imp.Completa ? 0 : 1;
}

}  // namespace

// "generate ecf" and "import ecf"; programaEm places the program in a folder, teto measures the
// engine's prepared-insert ceiling for n rows.
int BenchEcf(const QStringList& args, const std::function<void(const QString&)>& programaEm,
             const std::function<double(int)>& teto) {
  try {
    // Any subcommand other than "generate" is treated as import.
    if (args.value(0) == "generate") return geraEcf(args.mid(2));
    return importaEcf(args.mid(2), programaEm, teto);
  } catch (const std::exception& e) {
    return erro(e);
  }
}
