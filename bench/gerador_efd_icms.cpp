// A realistic synthetic EFD ICMS/IPI file, for the benchmark and the tests.
#include "gerador_efd_icms.h"

#include <QFile>
#include <QMap>

#include "escritor_linhas.h"
#include "fb/error.h"

// The file is built through EscritorLinhas the same way, with block C sized so the whole comes
// near alvo lines; the result is the line total, 9900 to 9999 included, and the number of C100
// notes.
ArquivoEfdGerado GeraArquivoEfdIcms(const QString& saida, qint64 alvo) {
  QFile f(saida);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fb::Error(QStringLiteral("não foi possível criar %1: %2").arg(saida, f.errorString()));
  EscritorLinhas l(f);
  // Floors keep small files complete: alvo 10000 still gives 50 participants and 100 items.
  const qint64 participantes = std::max<qint64>(50, alvo / 2000);
  const qint64 itens = std::max<qint64>(100, alvo / 1000);
  // Inventory lines stay within the declared items: alvo 4000 gives 20, and from alvo 20000 on
  // alvo / 200 reaches itens, so every item is inventoried (alvo 100000: min(100, 500) = 100).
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
  // One 0200 line per item, every third with KG.
  for (qint64 i = 1; i <= itens; ++i) {
    l("|0200|I" + zeros(i, 6) + "|A\xC7\xDA" "CAR CRISTAL D'OURO N\xBA " + QByteArray::number(i) + "|789" +
      zeros(i * 104729 % 10000000000LL, 10) + "||" + (i % 3 ? "UN" : "KG") + "|00|17019900||17||18,00|0302100|");
    // Every fourth item is also sold by the box: a conversion line, kept among the unforeseen ones too.
    if (i % 4 == 0) l("|0220|CX|12,000000|");
  }
  // Counts block 0 with itself, as total is read before this line is added.
  l("|0990|" + QByteArray::number(l.total + 1) + "|");
  l("|B001|1|");
  l("|B990|2|");

  // The notes take what the other blocks leave of the lines asked for.
  const qint64 resto = 20 + inventario + 60;
  // resto reserves room for the blocks after the notes, whose H010 lines grow with inventario;
  // inicioC lets C990 count its block by difference.
  const qint64 inicioC = l.total;
  l("|C001|0|");
  qint64 nota = 0;
  // Notes stop once the total reaches alvo - resto; a note adds three to seven lines: C100, its
  // C170 lines and one or two C190.
  while (l.total < alvo - resto) {
    ++nota;
    // nota % 5 gives one to five items; notes that are multiples of ten always have one item,
    // since nota % 5 is then zero.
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
      // Item codes wrap over the declared items, as the participant code of C100 wraps over the
      // participants.
      linhasItens << "|C170|" + QByteArray::number(k) + "|I" + zeros(1 + (nota + k) % itens, 6) +
                         "|MERCADORIA D'\xC1GUA DOCE|" + QByteArray::number(k * 2) + ",00000|UN|" + dinheiro(valor) +
                         "|0,00|0|000|" + cfop + "|NAT01|" + dinheiro(valor) + "|18,00|" + dinheiro(icms) +
                         "|0,00|0,00|0,00|0|50||0,00|0,00|0,00|01|" + dinheiro(valor) + "|1,65|||" +
                         dinheiro(valor * 165 / 10000) + "|01|" + dinheiro(valor) + "|7,60|||" +
                         dinheiro(valor * 760 / 10000) + "|3.1.01.001|0,00|";
    }
    const QByteArray data = zeros(1 + nota % 28, 2) + "012023";
    // C100 repeats the sums of its items: totalNota and bcNota are equal, and icmsNota sums 18% of
    // each item, rounded down item by item.
    l("|C100|" + QByteArray(saida ? "1" : "0") + "|" + (saida ? "0" : "1") + "|P" + zeros(1 + nota % participantes, 5) +
      "|55|00|1|" + QByteArray::number(nota) + "|29230101234567000189550010" + zeros(nota, 9) + "1" +
      zeros(nota % 100000000, 8) + "|" + data + "|" + data + "|" + dinheiro(totalNota) + "|1|0,00|0,00|" +
      dinheiro(totalNota) + "|9|0,00|0,00|0,00|" + dinheiro(bcNota) + "|" + dinheiro(icmsNota) +
      "|0,00|0,00|0,00|" + dinheiro(totalNota * 165 / 10000) + "|" + dinheiro(totalNota * 760 / 10000) + "|0,00|0,00|");
    // Items follow their C100, and the C190 lines follow the items.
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
  // C990 counts from C001 through itself.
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
  // 180000,00 with the -150,00 adjustment, less 100000,00, leaves 79850,00, the amount E116
  // carries.
  l("|E110|180000,00|0,00|-150,00|0,00|100000,00|0,00|0,00|0,00|0,00|79850,00|0,00|79850,00|0,00|0,00|");
  l("|E111|BA020001|AJUSTE DE D\xC9" "BITO D'ENERGIA|-150,00|");
  l("|E111|BA010001|ESTORNO|0,00|");
  l("|E112||0001234|1|AUTO D'INFRA\xC7\xC3O||");
  l("|E113|P00001|55|1||123|05012023|I000001|-150,00|29230101234567000189550010000001231000000123|");
  l("|E115|BA000001|1500,00|FATURAMENTO DO M\xCAS|");
  l("|E116|000|79850,00|09022023|0759|||||012023|");
  l("|E200|SE|01012023|31012023|");
  l("|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  l("|E990|12|");
  l("|G001|1|");
  l("|G990|2|");
  l("|H001|0|");
  // The H005 total is inventario × 125,00, the amount of each H010 line (10 × 12,50): inventario
  // 100 gives 12500,00.
  l("|H005|31122022|" + dinheiro(inventario * 12500) + "|01|");
  for (qint64 i = 1; i <= inventario; ++i)
    l("|H010|I" + zeros(i, 6) + "|UN|10,000|12,50|125,00|0|||1.1.03.001|125,00|");
  // H001, H005 and H990 add three to the H010 lines.
  l("|H990|" + QByteArray::number(inventario + 3) + "|");
  l("|K001|1|");
  l("|K990|2|");
  l("|1001|0|");
  l("|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|");
  l("|1990|3|");
  // Last before the counts, so the 9900 lines cover every register written.
  l("|9001|0|");
  l.encerraComContagens();
  // nota counts C100 lines only.
  return {l.total, nota};
}
