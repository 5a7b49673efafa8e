#pragma once
// The record layouts of the DMA of Bahia as data: a DMA file is made of fixed-width lines whose
// first two characters give the record type; each stored type has its table (DMA_REG<NN>) and
// an ordered list of fields, each with its column, start, width and conversion. One routine cuts
// a line by its layout and turns every field into the value stored. Lines of any other type
// (those without a layout of their own, 19, 20, 30 and 31, among them) are kept whole in
// DMA_112_NAOPREVISTO.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// How a field becomes the stored value; a blank field is NULL in every one of them.
enum class ConversaoDma {
  Texto,   // the field as it stands, its blanks kept
  Numero,  // a whole number ("0012" is 12); anything else refuses the line
  Valor,   // an amount: a whole number with two implied decimals ("000000012345" is 123.45)
  Data,    // a date written ddmmaaaa; "00000000" is NULL, a day that does not exist refuses the line
};

struct CampoDma {
  QString coluna;
  int inicio = 1;  // column of the line where the field starts, counted from 1
  int largura = 0;
  ConversaoDma conversao = ConversaoDma::Texto;
  int fim() const { return inicio + largura - 1; }
};

struct LayoutDma {
  QString tipo;    // "00", "01", "08" ...
  QString tabela;  // "DMA_REG00" ...
  std::vector<CampoDma> campos;
};

// The sixteen stored record types, in the order of their types.
const std::vector<LayoutDma>& LayoutsDma();
// The layout of a record type; null for a type without one.
const LayoutDma* LayoutDoTipoDma(const QString& tipo);
// The record type of a line: its first two characters (fewer when the line is shorter).
inline QString TipoRegistroDma(const QString& linha) { return linha.left(2); }
// A line read as Windows-1252 with each valid UTF-8 sequence of more than one byte of its bytes
// read as UTF-8 (text pasted into it from another program); the line itself when it has none, or
// when they are Windows-1252 text (fb::utf8Reading).
QString LinhaComTrechosUtf8(const QString& linha);
// The last column of a record of the layout (its last field's end).
int FimRegistroDma(const LayoutDma& layout);
// True when the line holds non-blank text after index fimDoRegistro, where its record ends: blanks
// past a record are padding.
bool TextoAlemDoRegistroDma(const QString& linha, qsizetype fimDoRegistro);
// The characters of the line from the field's start, as many as its width: shortened where the
// line ends within it, empty where it ends before it.
QString CorteCampoDma(const QString& linha, const CampoDma& campo);
// How the columns of a line of UTF-8 with characters of more than one byte are counted: by its
// characters (a file re-encoded from Windows-1252) or by the bytes of its UTF-8 form (a program that
// pads its fields in bytes).
enum class ContagemDma { Caracteres, Bytes };

// A field of a line of UTF-8 that the two counts cut apart, as each cuts it.
struct CampoEmDuasLeiturasDma {
  QString coluna, emCaracteres, emBytes;
};
// A line of UTF-8 whose two readings give values apart, as the user is shown it, since nothing in
// the file tells which count holds: the fields whose stored values differ (a text field's trailing
// blanks aside), each as both counts cut it. naoGrava says, for each count (ContagemDma's order),
// why the import could not store the line read so; empty where it could.
struct LinhaEmDuasLeiturasDma {
  qint64 numero = 0;
  QString tipo;
  qsizetype caracteres = 0, bytes = 0;  // the line's length counted each way
  QList<CampoEmDuasLeiturasDma> campos;
  QString naoGrava[2];
  // Both counts can store the line: its values, set side by side, tell the user which is right.
  bool gravavelDasDuasManeiras() const { return naoGrava[0].isEmpty() && naoGrava[1].isEmpty(); }
};

// How a file of UTF-8 counts its columns. Nothing in the file tells it: not a line's length, not
// what the other lines hold, not a line that one count cannot store (a line of that very count with
// a year cut short, a typo or a byte lost looks the same). So a file in which some line's two
// readings give values apart is read only by a count the user gives (Escolhe: an option, or the
// answer to the window's question), and a line that does not fit that count is refused, never read
// the other way. Two readings that store the same values (a number, amount or date blank or empty
// is NULL either way; a text field's trailing blanks aside) are one, and ask nothing.
// What the user is shown to answer is a line that both counts can store with values apart: its
// values side by side tell which count is right (a code of five digits read as "   27"). A line
// only one count can store may be damaged, and is never shown as pointing to the other. What is
// kept is bounded: the first line read two ways, and the first both counts can store; once that
// one is found, the lines after it are not looked at.
class ContagemArquivoDma {
 public:
  // Notes a line read as UTF-8 (with characters of more than one byte, or of ASCII) when it is the
  // first whose two readings give values apart, or the first both counts store with values apart;
  // nothing once the user gave the count.
  void Anota(const QString& linha, qint64 numero);
  // The count the user gives: the file is read so.
  void Escolhe(ContagemDma c) { escolhida_ = c; }
  // The advice that a refusal gives for a line read two ways, when no count was given: how the
  // user says the count where this import runs ("importe-o de novo e responda …").
  void ComoEscolher(const QString& frase) { comoEscolher_ = frase; }
  const QString& ComoEscolher() const { return comoEscolher_; }
  // The count the user gave; none when none was.
  std::optional<ContagemDma> Contagem() const { return escolhida_; }
  // The first line whose two readings give values apart, when there is one: the one the import
  // refuses without a count.
  const std::optional<LinhaEmDuasLeiturasDma>& PrimeiraEmDuasLeituras() const { return primeiraDupla_; }
  // The first line that both counts can store with values apart, when there is one: the one the
  // user is shown (it may be PrimeiraEmDuasLeituras() itself).
  const std::optional<LinhaEmDuasLeiturasDma>& PrimeiraGravavelDasDuasManeiras() const { return gravavel_; }

 private:
  std::optional<LinhaEmDuasLeiturasDma> primeiraDupla_, gravavel_;
  std::optional<ContagemDma> escolhida_;
  QString comoEscolher_;
};

// The fields of a line of UTF-8 whose two readings give values apart, set side by side, a line of
// text for each: "\nCOD_MUNICIPIO: "27408" contando caracteres, "   27" contando bytes".
QString CamposLadoALadoDma(const LinhaEmDuasLeiturasDma& linha);

// The fields of a line whose type has this layout (its type first), cut at the layout's columns.
// The columns count the line's characters, as in a file of one byte per character. A line read as
// UTF-8 with characters of more than one byte (emUtf8) may have been laid out by a program that
// counted its characters or by one that counted the bytes of its UTF-8 form. A line whose two
// readings store the same values is read by the count the user gave (arquivo), else by its
// characters. Otherwise, in a file of UTF-8 (arquivo), the line is cut by the count the user gave,
// and refused, naming its field and why, when that count cannot store it; with no count given it
// is refused, naming the two readings and how to give one. A line of UTF-8 in a file of
// Windows-1252 (no arquivo: pasted from another program) whose two readings give values apart is
// refused, naming both. inicios, when given, gets appended where each field starts in the line's
// text (-1 past its end); fimDoRegistro, where the record ends in it (the text after it is past the
// record's last field). Throws fb::Error naming the column, its columns of the line and the text
// for that, and for a number, amount or date field that the line's end cuts partway: its value is
// not the file's (a text field cut short keeps what the line has, and a field that starts past the
// line's end is empty).
QStringList CamposLinhaDma(const QString& linha, const LayoutDma& layout, bool emUtf8,
                           QList<qsizetype>* inicios = nullptr, const ContagemArquivoDma* arquivo = nullptr,
                           qsizetype* fimDoRegistro = nullptr);
// The stored value of a field already cut from its line (the one conversion of every field).
// Throws fb::Error naming the column, its columns of the line and the text found when the field
// cannot be read by its conversion.
QVariant ConverteCampoDma(const QString& campo, const CampoDma& c);
// The stored value of one field of the line: ConverteCampoDma of its cut.
QVariant ValorCampoDma(const QString& linha, const CampoDma& campo);
// The conversion's name as the catalogue and the messages give it.
QString NomeConversaoDma(ConversaoDma c);

// The DMA tables (import header, unforeseen lines, the twenty record tables) in the order the
// schema lists them, and the record types of the register tables in tab order (00, 01, 08 to 22,
// 30, 31, 99).
QStringList TiposRegistroTabelasDma();
// The tables of the module that hold rows of an import (every one with COD_DMAIMP).
QStringList TabelasImportacaoDma();
