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

// A field of a line of UTF-8 that the two counts of its columns cut apart, as each cuts it.
struct CampoEmDuasLeiturasDma {
  QString coluna, emCaracteres, emBytes;
};
// A line of UTF-8 that both counts can store, with values apart: what the user is shown when
// nothing in the file tells which count holds.
struct LinhaEmDuasLeiturasDma {
  qint64 numero = 0;
  QString tipo;
  qsizetype caracteres = 0, bytes = 0;  // the line's length counted each way
  QList<CampoEmDuasLeiturasDma> campos;
};

// How a file of UTF-8 counts its columns, told before any of its lines is stored. A count the user
// gives (Escolhe: an option, or the answer to the window's question) is how the file is read, and a
// line that does not fit it is refused, never read the other way. Otherwise by the lines that tell
// it by themselves: a line tells a count when that count can store it and the other cannot (it
// would part a character between two fields, cut a number, amount or date partway, or give a
// field a value its conversion refuses). The line's length tells nothing: the import stores a line
// with text past its record and one that ends before it, so a line both counts can store, with
// values apart, tells nothing whatever its length, and a line whose two readings give every field
// the same value (a text field's trailing blanks aside) is read alike. The file counts as most of
// the telling lines do (as the first of them, on a tie). What the other lines hold never tells: a
// line's field matches another line's by chance too often (codes of one or two characters). Where
// no line tells and some line both counts can store with values apart, the user does, never a
// guess. What is kept is bounded: counts, a few line numbers and the first line read two ways.
class ContagemArquivoDma {
 public:
  // Notes what a line read as UTF-8 (with characters of more than one byte, or of ASCII) tells;
  // nothing once the user gave the count.
  void Anota(const QString& linha, qint64 numero);
  // The count the user gives: the file is read so, whatever its lines tell.
  void Escolhe(ContagemDma c) { escolhida_ = c; }
  // The advice that a refusal gives for a line both counts can store, the file right either way:
  // how the user says the count where this import runs ("importe-o de novo e responda …").
  void ComoEscolher(const QString& frase) { comoEscolher_ = frase; }
  const QString& ComoEscolher() const { return comoEscolher_; }
  // The file's count; none when nothing tells it.
  std::optional<ContagemDma> Contagem() const;
  // What told the count (Contagem() given): the lines themselves or the user.
  enum class Origem { Linhas, Usuario };
  Origem DeOnde() const { return escolhida_ ? Origem::Usuario : Origem::Linhas; }
  // The lines that tell each count by themselves: how many, and the first ones.
  qint64 Linhas(ContagemDma c) const { return linhas_[int(c)]; }
  const QList<qint64>& Primeiras(ContagemDma c) const { return primeiras_[int(c)]; }
  // The first line that both counts can store with values apart, when there is one.
  const std::optional<LinhaEmDuasLeiturasDma>& PrimeiraEmDuasLeituras() const { return primeiraDupla_; }

 private:
  qint64 linhas_[2] = {0, 0};
  QList<qint64> primeiras_[2];
  std::optional<LinhaEmDuasLeiturasDma> primeiraDupla_;
  std::optional<ContagemDma> escolhida_;
  QString comoEscolher_;
};

// The fields of a line whose type has this layout (its type first), cut at the layout's columns.
// The columns count the line's characters, as in a file of one byte per character. A line read as
// UTF-8 with characters of more than one byte (emUtf8) may have been laid out by a program that
// counted its characters or by one that counted the bytes of its UTF-8 form. In a file of UTF-8
// (arquivo: how it counts), the line is cut the file's way; one that tells the other way, one
// that the file's way parts a character of, and, in a file that tells no way, one whose two
// readings give values apart are refused, naming the two readings. A line whose two readings give
// the same values (a text field's trailing blanks aside) is read the file's way, or by its
// characters where the file tells none. A line of UTF-8 in a file of Windows-1252 (no arquivo:
// pasted from another program) is read as in a file of UTF-8 that tells no way: by the count that
// alone can store it (the line tells it by itself), and refused, naming the two readings, where
// both or neither can; never by its length. inicios, when given, gets appended where each
// field starts in the line's text (-1 past its end); fimDoRegistro, where the record ends in it
// (the text after it is past the record's last field). Throws fb::Error naming the column, its
// columns of the line and the text for that, and for a number, amount or date field that the
// line's end cuts partway: its value is not the file's (a text field cut short keeps what the line
// has, and a field that starts past the line's end is empty).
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
