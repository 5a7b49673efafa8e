// A realistic synthetic EFD Contribuições file, for the benchmark and the tests.
#include "gerador_efd_contrib.h"

#include <QFile>
#include <QMap>

#include "escritor_linhas.h"
#include "fb/error.h"

namespace {


// The PIS (1,65%) and Cofins (7,6%) of an amount in cents.
qint64 pis(qint64 v) { return v * 165 / 10000; }
// Both round down by integer division: 10000 cents give 165 and 760 (1,65 and 7,60), while 1001
// cents give 16 and 76.
qint64 cofins(qint64 v) { return v * 760 / 10000; }

}  // namespace

// Every line goes through one EscritorLinhas, whose running total both decides how many documents
// fit and fills the block closing counts; the result is that total, 9900 to 9999 lines included,
// and the number of A100 and C100 lines.
ArquivoEfdContribGerado GeraArquivoEfdContrib(const QString& saida, qint64 alvo) {
  QFile f(saida);
  // Truncate empties a file already at saida; when it cannot be opened the throw comes before any
  // line is written.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fb::Error(QStringLiteral("não foi possível criar %1: %2").arg(saida, f.errorString()));
  EscritorLinhas l(f);
  // Participants and items grow with the size asked for, with floors: alvo 100000 gives 50
  // participants and 100 items, alvo 1000000 gives 500 and 1000.
  const qint64 participantes = std::max<qint64>(50, alvo / 2000);
  const qint64 itens = std::max<qint64>(100, alvo / 1000);
  // Codes wrap around the declared count, so each document names a participant of a 0150 line:
  // with 50 participants, n = 50 gives P00001.
  auto part = [&](qint64 n) { return "P" + zeros(1 + n % participantes, 5); };
  // Items wrap the same way over the 0200 lines: with 100 items, n = 101 gives I000002.
  auto item = [&](qint64 n) { return "I" + zeros(1 + n % itens, 6); };

  l("|0000|006|0|||01012023|31012023|COM\xC9RCIO D'OESTE DE ALIMENTOS LTDA|01234567000189|BA|2927408||00|9|");
  l("|0001|0|");
  l("|0100|CONTADORA S\xC3O JO\xC3O|01234567890|BA012345O1||40010000|RUA DO CARMO|10||CENTRO|7133330000||"
    "contato@contadora.com.br|2927408|");
  l("|0110|1|1|1||");
  l("|0111|150000,00|1000,00|0,00|0,00|151000,00|");
  l("|0140|01|COM\xC9RCIO D'OESTE MATRIZ|01234567000189|BA|012345678|2927408|||");
  for (qint64 p = 1; p <= participantes; ++p)
    l("|0150|P" + zeros(p, 5) + "|FORNECEDOR D'\xC1GUA N\xBA " + QByteArray::number(p) + " LTDA|01058|" +
      zeros(p * 7919 % 100000000, 8) + "0001" + zeros(p % 100, 2) + "||" + zeros(p * 31 % 1000000000, 9) +
      "|2927408||RUA DAS AC\xC1" "CIAS|" + QByteArray::number(p % 900 + 1) + "||CENTRO|");
  l("|0190|UN|UNIDADE|");
  l("|0190|KG|QUILOGRAMA|");
  // Every third item (i % 3 == 0) uses KG and the others UN, both declared by the 0190 lines
  // above.
  for (qint64 i = 1; i <= itens; ++i)
    l("|0200|I" + zeros(i, 6) + "|A\xC7\xDA" "CAR CRISTAL D'OURO N\xBA " + QByteArray::number(i) + "|789" +
      zeros(i * 104729 % 10000000000LL, 10) + "||" + (i % 3 ? "UN" : "KG") + "|00|17019900||17||18,00|");
  l("|0400|NAT01|VENDA DE PRODU\xC7\xC3O|");
  l("|0450|1|INFORMA\xC7\xC3O D'INTERESSE DO FISCO|");
  l("|0500|01012023|01|A|5|3.1.01.001|RECEITA DE VENDAS|3.01.01.01.01.01||");
  // total is read before this line is counted, so the + 1 takes in the 0990 line itself; block 0
  // starts the file, so total is exactly its lines so far.
  l("|0990|" + QByteArray::number(l.total + 1) + "|");

  // The documents take what the other blocks leave of the lines asked for: a service document
  // for every four goods documents.
  const qint64 resto = 120;
  // The A block gets three tenths of a fifth of what block 0 and resto leave, at three lines per
  // document: with alvo 100000 block 0 has 162 lines, so (100000 - 162 - 120) / 5 * 3 / 10 gives
  // 5982 lines, that is 1994 documents.
  const qint64 servicos = (alvo - l.total - resto) / 5 * 3 / 10;
  qint64 documentos = 0;
  // inicio holds the total before A001, so A990 can count its block by difference.
  qint64 inicio = l.total;
  l("|A001|0|");
  l("|A010|01234567000189|");
  for (qint64 d = 1; d <= servicos / 3; ++d) {
    ++documentos;
    const qint64 v1 = 5000 + d * 37 % 300000, v2 = 1000 + d * 101 % 90000, total = v1 + v2;
    // Days run 01 to 28 from d % 28 + 1, so every date stays valid in January: d = 28 gives
    // 01012023.
    const QByteArray data = zeros(1 + d % 28, 2) + "012023";
    l("|A100|1|0|" + part(d) + "|00|1||" + QByteArray::number(d) + "||" + data + "|" + data + "|" + dinheiro(total) + "|1|0,00|" +
      dinheiro(total) + "|" + dinheiro(pis(total)) + "|" + dinheiro(total) + "|" + dinheiro(cofins(total)) +
      "|0,00|0,00|" + dinheiro(total * 5 / 100) + "|");
    int k = 0;
    // Two A170 lines per document, numbered 1 and 2, carrying v1 and v2, whose sum is the A100
    // total.
    for (qint64 v : {v1, v2}) {
      ++k;
      // The literal is split after the escape because a hex escape takes every hex digit that
      // follows, so a C right after it would be read into the escape.
      l("|A170|" + QByteArray::number(k) + "|" + item(d + k) + "|SERVI\xC7O D'ASSIST\xCANCIA T\xC9" "CNICA|" +
        dinheiro(v) + "|0,00|03|0|01|" + dinheiro(v) + "|1,6500|" + dinheiro(pis(v)) + "|01|" + dinheiro(v) +
        "|7,6000|" + dinheiro(cofins(v)) + "|3.1.01.001||");
    }
  }
  l("|A990|" + QByteArray::number(l.total - inicio + 1) + "|");

  inicio = l.total;
  l("|C001|0|");
  l("|C010|01234567000189|2|");
  qint64 nota = 0;
  // Notes go on until the total reaches alvo - 100 (resto less 20); the last note can pass that by
  // its own lines, at most six: C100, four C170 and a C120.
  while (l.total < alvo - resto + 20) {
    ++nota;
    ++documentos;
    // nota % 4 gives one to four items: nota = 3 gives four.
    const int nItens = 1 + int(nota % 4);
    // One note in three is an exit, which switches the CFOP and the first two fields of C100.
    const bool saida = nota % 3 == 0;
    const QByteArray cfop = saida ? "5102" : "1102";
    qint64 totalNota = 0;
    // Item lines are gathered first because C100 carries the note total and must come before them
    // in the file.
    QList<QByteArray> linhasItens;
    for (int k = 1; k <= nItens; ++k) {
      const qint64 valor = 1000 + (nota * 37 + k * 101) % 500000;
      totalNota += valor;
      linhasItens << "|C170|" + QByteArray::number(k) + "|" + item(nota + k) + "|MERCADORIA D'\xC1GUA DOCE|" +
                         QByteArray::number(k * 2) + ",00000|UN|" + dinheiro(valor) + "|0,00|0|000|" + cfop +
                         "|NAT01|" + dinheiro(valor) + "|18,00|" + dinheiro(valor * 18 / 100) +
                         "|0,00|0,00|0,00|0|50||0,00|0,00|0,00|01|" + dinheiro(valor) + "|1,6500|||" +
                         dinheiro(pis(valor)) + "|01|" + dinheiro(valor) + "|7,6000|||" + dinheiro(cofins(valor)) +
                         "|3.1.01.001|";
    }
    const QByteArray data = zeros(1 + nota % 28, 2) + "012023";
    // The access key has 44 digits while nota fits in nine: 26 fixed, nine from nota, one, then
    // eight from nota % 100000000.
    l("|C100|" + QByteArray(saida ? "1" : "0") + "|" + (saida ? "0" : "1") + "|" + part(nota) + "|55|00|1|" +
      QByteArray::number(nota) + "|29230101234567000189550010" + zeros(nota, 9) + "1" + zeros(nota % 100000000, 8) +
      "|" + data + "|" + data + "|" + dinheiro(totalNota) + "|1|0,00|0,00|" + dinheiro(totalNota) +
      "|9|0,00|0,00|0,00|" + dinheiro(totalNota) + "|" + dinheiro(totalNota * 18 / 100) + "|0,00|0,00|0,00|" +
      dinheiro(pis(totalNota)) + "|" + dinheiro(cofins(totalNota)) + "|0,00|0,00|");
    // A line of a register without a table of its own, on one note in twenty.
    if (nota % 20 == 0) l("|C120|0|" + zeros(nota, 9) + "|" + dinheiro(pis(totalNota)) + "|0,00||");
    for (const QByteArray& linha : linhasItens) l(linha);
  }
  // Five fixed NFC-e pairs naming participants and items 1 to 5; 150,00 at 1,65% is 2,475, written
  // 2,48, and at 7,60% it is 11,40.
  for (int d = 1; d <= 5; ++d) {
    l("|C395|65|" + part(d) + "|001||" + zeros(d, 6) + "|10012023|150,00|");
    l("|C396|" + item(d) + "|150,00|0,00|04|01|150,00|1,6500|2,48|01|150,00|7,6000|11,40|3.1.01.001|");
  }
  // C990 counts from C001, so the C395 and C396 lines after the notes are in it.
  l("|C990|" + QByteArray::number(l.total - inicio + 1) + "|");

  l("|D001|0|");
  l("|D010|01234567000189|");
  for (int d = 1; d <= 5; ++d) {
    l("|D100|0|1|" + part(d) + "|57|00|1||" + QByteArray::number(d) + "|2923010123456700018957001000000" + zeros(d, 3) +
      "1000000" + QByteArray::number(d) + "|05012023|05012023|0||150,00|0,00|0|150,00|150,00|18,00|0,00||3.1.01.001|");
    l("|D101|0|150,00|50|07|150,00|1,6500|2,48|3.1.01.001|");
    l("|D105|0|150,00|50|07|150,00|7,6000|11,40|3.1.01.001|");
  }
  l("|D990|17|");

  l("|F001|0|");
  l("|F010|01234567000189|");
  l("|F100|0|P00001|I000001|15012023|1000,00|50|1000,0000|1,6500|16,50|50|1000,0000|7,6000|76,00|13|0|3.1.01.001||"
    "ALUGU\xC9L D'IM\xD3VEL|");
  l("|F150|18|12000,00|0,00|12000,00|1000,00|50|1,6500|16,50|50|7,6000|76,00|ESTOQUE DE ABERTURA|3.1.01.001|");
  l("|F990|6|");
  l("|I001|1|");
  l("|I990|2|");

  l("|M001|0|");
  // 150000,00 at 1,65% is 2475,00, less the 10,00 adjustment gives 2465,00; M210 has 160000,00 at
  // 1,65% as 2640,00, and M200's 175,00 is 2640,00 less 2465,00.
  l("|M100|101|0|150000,00|1,6500|||2475,00|0,00|-10,00|0,00|2465,00|0|2465,00|0,00|");
  l("|M105|01|50|100000,00||100000,00|100000,00||||");
  l("|M105|13|50|50000,00||50000,00|50000,00||||");
  l("|M200|2640,00|2465,00|0,00|175,00|0,00|0,00|175,00|0,00|0,00|0,00|0,00|175,00|");
  l("|M210|01|160000,00|160000,00|0,00|0,00|160000,00|1,6500|||2640,00|0,00|0,00|0,00|0,00|2640,00|");
  // Cofins follows the same scheme at 7,60%: 11400,00 less 50,00 is 11350,00, and M610's 12160,00
  // less that is M600's 810,00.
  l("|M500|101|0|150000,00|7,6000|||11400,00|0,00|-50,00|0,00|11350,00|0|11350,00|0,00|");
  l("|M505|01|50|100000,00||100000,00|100000,00||||");
  l("|M505|13|50|50000,00||50000,00|50000,00||||");
  l("|M600|12160,00|11350,00|0,00|810,00|0,00|0,00|810,00|0,00|0,00|0,00|0,00|810,00|");
  l("|M610|01|160000,00|160000,00|0,00|0,00|160000,00|7,6000|||12160,00|0,00|0,00|0,00|0,00|12160,00|");
  l("|M990|12|");
  l("|P001|1|");
  l("|P990|2|");
  l("|1001|0|");
  // 125,12 less 114,29 leaves the 10,83 carried on.
  l("|1100|122022|01||101|125,12|0,00|125,12|114,29|0,00|0,00|10,83|0,00|0,00|0,00|0,00|0,00|10,83|");
  l("|1990|3|");
  // 9001 must be the last line before the counts: encerraComContagens counts every register
  // written so far, then adds the 9900, 9990 and 9999 lines and flushes the buffer.
  l("|9001|0|");
  l.encerraComContagens();
  // documentos counts only A100 and C100 lines; the C395 and D100 documents are not in it.
  return {l.total, documentos};
}
