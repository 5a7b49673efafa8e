// sped-bench's EFD ICMS/IPI commands: a realistic synthetic file, and its import measured against
// the engine's prepared-insert ceiling in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "core/arquivoini.h"
#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "efd_icms/importaefdicms.h"
#include "fb/database.h"
#include "fb/error.h"

namespace {

QString argumento(const QStringList& args, const QString& nome, const QString& padrao = {}) {
  const int i = args.indexOf(nome);
  return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : padrao;
}

int erro(const QString& m) {
  std::fprintf(stderr, "sped-bench: %s\n", qPrintable(m));
  return 1;
}

// Money as the files write it: a decimal comma and two decimals.
QByteArray dinheiro(qint64 centavos) {
  QByteArray s = centavos < 0 ? "-" : "";
  centavos = std::llabs(centavos);
  return s + QByteArray::number(centavos / 100) + "," + QByteArray::number(100 + centavos % 100).right(2);
}

QByteArray zeros(qint64 n, int largura) { return QByteArray::number(n).rightJustified(largura, '0'); }

// Writes the lines of a file, counting them by register for the 9900 lines.
class Escritor {
 public:
  explicit Escritor(QFile& f) : f_(f) {}
  void operator()(const QByteArray& linha) {
    buf_ += linha;
    buf_ += "\r\n";
    ++total;
    ++porRegistro[linha.mid(1, 4)];
    if (buf_.size() > (1 << 20)) descarrega();
  }
  void descarrega() {
    f_.write(buf_);
    buf_.clear();
  }
  qint64 total = 0;
  QMap<QByteArray, qint64> porRegistro;

 private:
  QFile& f_;
  QByteArray buf_;
};

// A realistic EFD ICMS/IPI file of the layout the tables follow, in Windows-1252: block 0 with
// participants and items, notes (C100) with their items (C170) and totals (C190) making most of
// the lines, some transport documents (D100/D190), the ICMS and ICMS-ST apuração (E100 to E116,
// E200/E210), the inventory (H010) and the 9900 counts; amounts with decimal commas, some
// negative, names with accents and apostrophes.
int generateEfdIcms(const QStringList& args) {
  const qint64 alvo = argumento(args, "--lines", "100000").toLongLong();
  const QString saida = argumento(args, "--out");
  if (saida.isEmpty()) return erro("informe --out ARQUIVO");
  QFile f(saida);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return erro("não foi possível criar " + saida);
  Escritor l(f);
  const qint64 participantes = std::max<qint64>(50, alvo / 2000);
  const qint64 itens = std::max<qint64>(100, alvo / 1000);
  const qint64 inventario = std::min<qint64>(itens, std::max<qint64>(20, alvo / 200));

  l("|0000|017|0|01012023|31012023|COM\xC9RCIO D'OESTE DE ALIMENTOS LTDA|01234567000189||BA|012345678|2927408|||A|1|");
  l("|0001|0|");
  l("|0005|D'OESTE ALIMENTOS|40010000|AVENIDA DA FRAN\xC7" "A|100|GALP\xC3O 2|COM\xC9RCIO|7133334444|||");
  l("|0100|CONTADORA S\xC3O JO\xC3O|01234567890|BA012345O1||40010000|RUA DO CARMO|10||CENTRO|7133330000||"
    "contato@contadora.com.br|2927408|");
  for (qint64 p = 1; p <= participantes; ++p)
    l("|0150|P" + zeros(p, 5) + "|FORNECEDOR D'\xC1GUA N\xBA " + QByteArray::number(p) + " LTDA|01058|" +
      zeros(p * 7919 % 100000000, 8) + "0001" + zeros(p % 100, 2) + "||" + zeros(p * 31 % 1000000000, 9) +
      "|2927408||RUA DAS AC\xC1" "CIAS|" + QByteArray::number(p % 900 + 1) + "||CENTRO|");
  l("|0190|UN|UNIDADE|");
  l("|0190|KG|QUILOGRAMA|");
  l("|0190|CX|CAIXA COM 12|");
  for (qint64 i = 1; i <= itens; ++i)
    l("|0200|I" + zeros(i, 6) + "|A\xC7\xDA" "CAR CRISTAL D'OURO N\xBA " + QByteArray::number(i) + "|789" +
      zeros(i * 104729 % 10000000000LL, 10) + "||" + (i % 3 ? "UN" : "KG") + "|00|17019900||17||18,00|0302100|");
  l("|0990|" + QByteArray::number(l.total + 1) + "|");
  l("|B001|1|");
  l("|B990|2|");

  // The notes take what the other blocks leave of the lines asked for.
  const qint64 resto = 20 + inventario + 60;
  const qint64 inicioC = l.total;
  l("|C001|0|");
  qint64 nota = 0;
  while (l.total < alvo - resto) {
    ++nota;
    const int nItens = 1 + int(nota % 5);
    const bool saida = nota % 3 == 0;
    const QByteArray cfop = saida ? "5102" : "1102";
    qint64 totalNota = 0, bcNota = 0, icmsNota = 0;
    QList<QByteArray> linhasItens;
    for (int k = 1; k <= nItens; ++k) {
      const qint64 valor = 1000 + (nota * 37 + k * 101) % 500000;
      const qint64 icms = valor * 18 / 100;
      totalNota += valor;
      bcNota += valor;
      icmsNota += icms;
      linhasItens << "|C170|" + QByteArray::number(k) + "|I" + zeros(1 + (nota + k) % itens, 6) +
                         "|MERCADORIA D'\xC1GUA DOCE|" + QByteArray::number(k * 2) + ",00000|UN|" + dinheiro(valor) +
                         "|0,00|0|000|" + cfop + "|NAT01|" + dinheiro(valor) + "|18,00|" + dinheiro(icms) +
                         "|0,00|0,00|0,00|0|50||0,00|0,00|0,00|01|" + dinheiro(valor) + "|1,65|||" +
                         dinheiro(valor * 165 / 10000) + "|01|" + dinheiro(valor) + "|7,60|||" +
                         dinheiro(valor * 760 / 10000) + "|3.1.01.001|0,00|";
    }
    const QByteArray data = zeros(1 + nota % 28, 2) + "012023";
    l("|C100|" + QByteArray(saida ? "1" : "0") + "|" + (saida ? "0" : "1") + "|P" + zeros(1 + nota % participantes, 5) +
      "|55|00|1|" + QByteArray::number(nota) + "|29230101234567000189550010" + zeros(nota, 9) + "1" +
      zeros(nota % 100000000, 8) + "|" + data + "|" + data + "|" + dinheiro(totalNota) + "|1|0,00|0,00|" +
      dinheiro(totalNota) + "|9|0,00|0,00|0,00|" + dinheiro(bcNota) + "|" + dinheiro(icmsNota) +
      "|0,00|0,00|0,00|" + dinheiro(totalNota * 165 / 10000) + "|" + dinheiro(totalNota * 760 / 10000) + "|0,00|0,00|");
    for (const QByteArray& item : linhasItens) l(item);
    // A second total line, with a negative reduction, on one note in ten.
    if (nota % 10 == 0) {
      l("|C190|000|" + cfop + "|18,00|" + dinheiro(totalNota - 100) + "|" + dinheiro(bcNota - 100) + "|" +
        dinheiro(icmsNota - 18) + "|0,00|0,00|0,00|0,00||");
      l("|C190|040|" + cfop + "|0,00|100,00|0,00|0,00|0,00|0,00|-100,00|0,00||");
    } else {
      l("|C190|000|" + cfop + "|18,00|" + dinheiro(totalNota) + "|" + dinheiro(bcNota) + "|" + dinheiro(icmsNota) +
        "|0,00|0,00|0,00|0,00||");
    }
  }
  l("|C990|" + QByteArray::number(l.total - inicioC + 1) + "|");
  l("|D001|0|");
  for (int d = 1; d <= 5; ++d) {
    l("|D100|0|1|P00001|57|00|1||" + QByteArray::number(d) + "|2923010123456700018957001000000" + zeros(d, 3) +
      "1000000" + QByteArray::number(d) + "|05012023|05012023|0||150,00|0,00|0|150,00|150,00|18,00|0,00|||||");
    l("|D190|000|1352|12,00|150,00|150,00|18,00|0,00||");
  }
  l("|D990|12|");
  l("|E001|0|");
  l("|E100|01012023|31012023|");
  l("|E110|180000,00|0,00|-150,00|0,00|100000,00|0,00|0,00|0,00|0,00|79850,00|0,00|79850,00|0,00|0,00|");
  l("|E111|BA020001|AJUSTE DE D\xC9" "BITO D'ENERGIA|-150,00|");
  l("|E111|BA010001|ESTORNO|0,00|");
  l("|E116|000|79850,00|09022023|0759|||||012023|");
  l("|E200|SE|01012023|31012023|");
  l("|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  l("|E990|9|");
  l("|G001|1|");
  l("|G990|2|");
  l("|H001|0|");
  l("|H005|31122022|" + dinheiro(inventario * 12500) + "|01|");
  for (qint64 i = 1; i <= inventario; ++i)
    l("|H010|I" + zeros(i, 6) + "|UN|10,000|12,50|125,00|0|||1.1.03.001|125,00|");
  l("|H990|" + QByteArray::number(inventario + 3) + "|");
  l("|K001|1|");
  l("|K990|2|");
  l("|1001|0|");
  l("|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|");
  l("|1990|3|");
  l("|9001|0|");
  // One 9900 line per register, its own lines and those of 9990 and 9999 included.
  QMap<QByteArray, qint64> contagem = l.porRegistro;
  const qint64 linhas9900 = contagem.size() + 3;
  contagem["9900"] = linhas9900;
  contagem["9990"] = 1;
  contagem["9999"] = 1;
  for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
    l("|9900|" + it.key() + "|" + QByteArray::number(it.value()) + "|");
  l("|9990|" + QByteArray::number(linhas9900 + 3) + "|");
  l("|9999|" + QByteArray::number(l.total + 1) + "|");
  l.descarrega();
  std::printf("generate efd-icms lines=%lld notes=%lld bytes=%lld\n", static_cast<long long>(l.total),
              static_cast<long long>(nota), static_cast<long long>(f.size()));
  return 0;
}

// The processor time of the process so far (user and system), in seconds.
double tempoProcessador() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

long picoMemoria() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// The engine's ceiling, in the same database and run, for the two kinds of rows an import
// writes for each line: its raw row (EFD_ICMS_XTEXTO, a text of the file's mean line length) and
// a register row (EFD_ICMS_C190: keys, codes and amounts), both tables with their indexes. n rows,
// half of each, through one prepared INSERT per table with values already typed, in one
// transaction, one commit; then the rows (under import code -1) are deleted again.
double tetoInsercoes(TdmdbMovra& dm, qint64 n, int tamanhoLinha, double* taxaProcessador) {
  dm.ConfirmaTransacao();
  fb::Transaction tr(dm.db);
  tr.start();
  fb::Statement bruta(dm.db, tr), registro(dm.db, tr);
  bruta.prepare("INSERT INTO EFD_ICMS_XTEXTO (CODIGO, CODIMPORTA, REG, NUM_LINHA_TXT, LINHA_TXT) VALUES (?, ?, ?, ?, ?)");
  registro.prepare(
      "INSERT INTO EFD_ICMS_C190 (CODIGO, CODIMPORTA, CODNOTA, REG, NUM_LINHA_TXT, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, "
      "VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI, COD_OBS) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  QByteArray texto(std::max(tamanhoLinha, 8), 'x');
  QElapsedTimer t;
  t.start();
  const double cpu0 = tempoProcessador();
  for (qint64 i = 0; i < n / 2; ++i) {
    const double valor = double(1000 + (i * 37) % 500000) / 100.0;
    std::memcpy(texto.data(), "|C190|", 6);
    texto[6] = char('0' + i % 10);
    bruta.bind(0, -1 - int(i));
    bruta.bind(1, -1);
    bruta.bind(2, QByteArray("C190"));
    bruta.bind(3, int(i + 1));
    bruta.bind(4, texto);
    bruta.execute();
    registro.bind(0, -1 - int(i));
    registro.bind(1, -1);
    registro.bind(2, int(i / 2));
    registro.bind(3, QByteArray("C190"));
    registro.bind(4, int(i + 1));
    registro.bind(5, int(i % 3) * 20);
    registro.bind(6, (i % 3) ? 1102 : 5102);
    registro.bind(7, 18.0);
    registro.bind(8, valor);
    registro.bind(9, valor);
    registro.bind(10, valor * 0.18);
    registro.bind(11, 0.0);
    registro.bind(12, 0.0);
    registro.bind(13, (i % 10) ? 0.0 : -1.0);
    registro.bind(14, 0.0);
    registro.bind(15, (i % 50) ? QVariant() : QVariant(QByteArray("OBS1")));
    registro.execute();
  }
  tr.commit();
  const double taxa = (n / 2 * 2) / (t.nsecsElapsed() / 1e9);
  *taxaProcessador = (n / 2 * 2) / (tempoProcessador() - cpu0);
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM EFD_ICMS_XTEXTO WHERE CODIMPORTA = -1"));
  dm.EnviaComandoDb(QStringLiteral("DELETE FROM EFD_ICMS_C190 WHERE CODIMPORTA = -1"));
  return taxa;
}

int importEfdIcms(const QStringList& args) {
  const QString arquivo = argumento(args, "--file");
  const QString pasta = argumento(args, "--dir");
  if (arquivo.isEmpty() || pasta.isEmpty()) return erro("informe --file ARQUIVO --dir PASTA");
  const QString caminho = QFileInfo(arquivo).absoluteFilePath();
  try {
    // The program placed in the folder, with the configuration beside the benchmark.
    QDir().mkpath(pasta);
    const QString cfg = QCoreApplication::applicationDirPath() + "/sped.cfg";
    if (!QFile::exists(pasta + "/sped.cfg") && QFile::exists(cfg)) QFile::copy(cfg, pasta + "/sped.cfg");
    DefineCaminhoPrograma(QDir(pasta).absolutePath() + "/sped");
    CriaArquivoConfiguracao();
    TdmdbMovra dm;
    dm.PreencheVarMovra();
    if (!dm.AbreBancoDeDados()) return erro("o banco de dados não pôde ser aberto");
    ImportadorEfdIcms imp(dm);
    QElapsedTimer t;
    t.start();
    const double cpu0 = tempoProcessador();
    imp.Importa(caminho, false);
    const double s = t.nsecsElapsed() / 1e9;
    const double cpu = tempoProcessador() - cpu0;
    const long memoria = picoMemoria();
    const qint64 linhas = imp.RegistrosGravados;
    const double taxa = linhas / s;
    const int tamanhoLinha = imp.cc_linha > 0 ? int(QFileInfo(caminho).size() / imp.cc_linha) - 2 : 100;
    double tetoProcessador = 0;
    const double teto = tetoInsercoes(dm, std::min<qint64>(linhas, 1000000), tamanhoLinha, &tetoProcessador);
    std::printf(
        "import efd-icms lines=%lld rows=%lld seconds=%.2f lines_per_s=%.0f rows_per_s=%.0f ceiling_rows_per_s=%.0f "
        "peak_rss_kb=%ld ratio=%.2f cpu_ratio=%.2f\n",
        static_cast<long long>(imp.cc_linha), static_cast<long long>(linhas), s, imp.cc_linha / s, taxa, teto, memoria,
        taxa / teto, (linhas / cpu) / tetoProcessador);
    return 0;
  } catch (const std::exception& e) {
    return erro(fb::messageOf(e));
  }
}

}  // namespace

// "generate efd-icms ..." and "import efd-icms ...".
int BenchEfdIcms(const QStringList& args) {
  if (args.value(0) == "generate") return generateEfdIcms(args.mid(2));
  if (args.value(0) == "import") return importEfdIcms(args.mid(2));
  return 2;
}
