#pragma once
// A small EFD ICMS/IPI file for the tests of the import and of the window.

#include <QByteArray>

// A file of the layout the tables follow with every register stored with its fields, some kept
// only by their code, lines no register takes (a code in lower case, an unknown one), the lines
// logged as unforeseen, apostrophes, a negative amount, thousands dots, identifiers with leading
// zeros, Windows-1252 and UTF-8 lines, CR, LF and CR LF, a blank line, a line without '|', and a
// signature after |9999| without a final line end.
inline QByteArray arquivoEfd() {
  QByteArray a;
  auto l = [&a](const QByteArray& linha, const char* fim = "\r\n") { a += linha + fim; };
  l("|0000|017|0|01012023|31012023|EMPRESA D'OESTE LTDA|01234567000189||SP|123456789012|3550308|||A|1|");
  l("|0001|0|");
  l("|0005|EXEMPLO|01310100|AVENIDA PAULISTA|1000|CONJ 1|BELA VISTA|1133334444||contato@exemplo.com.br|", "\n");
  l("|0015|RJ|12345678|");
  l("|0015|MG|0012345678901|", "\r");
  l("|0100|CONTADOR EXEMPLO|01234567890|1SP123456O1|01234567000270|01310100|RUA A|10||CENTRO|1133330000||"
    "contador@exemplo.com.br|3550308|");
  l("|0150|F001|FORNECEDOR D'\xC1GUA SA|01058|00987654000110||123456789|3304557||RUA B|20||CENTRO|");
  l("|0175|01012023|03|NOME ANTIGO|");
  l("|0190|UN|UNIDADE|");
  l("");
  l("|0200|P001|A\xC7\xDA" "CAR CRISTAL|7891234567895||UN|00|17019900||17||18,00|0302100|");
  l("|0220|CX|12,000000|");
  l("|0990|12|");
  l("linha sem barras");
  l("|C001|0|");
  l("|C100|0|1|F001|55|00|1|123456|35230100987654000110550010001234561000000010|05012023|06012023|1.000,00|1|0,00|"
    "0,00|1000,00|9|0,00|0,00|0,00|1000,00|180,00|0,00|0,00|0,00|16,50|76,00|0,00|0,00|");
  l("|C170|1|P001|A\xC7\xDA" "CAR D'OURO|10,00000|UN|1000,00|0,00|0|000|1102|NAT01|1000,00|18,00|180,00|0,00|0,00|"
    "0,00|0|50||0,00|0,00|0,00|50|1000,00|1,65|||16,50|50|1000,00|7,60|||76,00|112233|0,00|");
  l("|C190|000|1102|18,00|1000,00|1000,00|180,00|0,00|0,00|0,00|0,00||");
  l("|c100|min\xC3\xBA" "sculo|");  // UTF-8
  l("|C100|1|0|F001|55|02|1|123457||05012023|05012023|-50,00|1|0,00|0,00|0,00|9|0,00|0,00|0,00|0,00|0,00|0,00|"
    "0,00|0,00|0,00|0,00|0,00|0,00|");
  l("|C190|060|5102|0,00|-50,00|0,00|0,00|0,00|0,00|0,00|0,00|OBS|");
  l("|C990|8|");
  l("|D001|0|");
  l("|D100|0|1|F001|57|00|1||123|35230100987654000110570010000001231000000010|");
  l("|D990|3|");
  l("|E001|0|");
  l("|E100|01012023|31012023|");
  l("|E110|180,00|0,00|0,00|0,00|100,00|0,00|0,00|0,00|0,00|80,00|0,00|80,00|0,00|0,00|");
  l("|E111|SP020001||-10,00|");
  l("|E112|||||INFORMA\xC7\xC3O COMPLEMENTAR|");
  l("|E113||65|1||123|05012023||10,00|");
  l("|E115|SP000001|100,00||");
  l("|E116|000|80,00|09022023|046-2|||||012023|");
  l("|E200|RJ|01012023|31012023|");
  l("|E210|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
  l("|E990|12|");
  l("|H001|0|");
  l("|H005|31122022|15.000,00|01|");
  l("|H010|P001|UN|10,000|100,00|1000,00|0||||112233|1000,00|");
  l("|H020|000|1000,00|180,00|");
  l("|H030|10,000000|0,000000|0,000000|0,000000|");
  l("|H990|7|");
  l("|K001|1|");
  l("|K200|31012023|P001|10,000|0||");
  l("|K990|3|");
  l("|9900|0000|1|");
  l("|X999|n\xE3o previsto|");
  l("|9999|52|");
  a += "ASSINATURA|\x01\xFF|";
  return a;
}
