#pragma once
// Small text, number, date and dialog routines shared by every window and module. Numbers and
// dates are written the Brazilian way (decimal comma, point between thousands, dd/mm/yyyy)
// whatever the machine's locale.

#include <QString>

// The text without the leading and trailing characters of code 32 or less (blanks, tabs, line
// ends and other control characters); other characters, a no-break space included, stay.
QString Apara(const QString& texto);

// Text.
QString SomenteDigitos(const QString& texto);                      // only '0' to '9', in order
QString CompletaEsquerda(const QString& texto, int tamanho, QChar caractere);
bool SemMinusculas(const QString& texto);                          // nothing changes when upper-cased
QString FormataDataDDMMAAAA(const QString& ddmmaaaa);              // "25122019" -> "25/12/2019"
QString FormataCnpj(const QString& cnpj);                          // NN.NNN.NNN/NNNN-NN

// Numbers.
QString InteiroParaTexto(qint64 valor);
// Zeros in front of the whole text, a minus sign included: (-5, 4) -> "00-5".
QString NumeroComZerosEsquerda(qint64 valor, int largura);
// Rounded to n decimals, half away from zero, as the value reads with 15 significant digits
// (so 1.005 rounds to 1.01 although its binary value lies just below).
double ArredondaDecimais(double valor, int decimais);
// Point between thousands, two decimals after a comma: "12.345,68", "-1.234,50", "0,00".
QString FormataValorDecimal(double valor);

// Today's date (dd/mm/yyyy) and the time of day (hh:mm:ss).
QString DataAtualTexto();
QString HoraAtualTexto();

// Dialogs, through the program's dialog seam.
bool PerguntaSimNao(const QString& pergunta);  // appends the "?" itself; true on Yes
void RotinaEmImplementacao();
