#pragma once
// The developer's source-text generators of the ECF module. From the layout catalogue: for each
// register a table-creation function, an importer and a grid-opening function with their
// declarations, the schema engine's calls and list entries, and the import driver's chain of
// register tests. From a field-definition CSV file: complete table-creation and importer texts,
// field by field. From the list of register tables: a query method or a grid-opening method per
// register. Nothing is compiled or run: the texts are lines for the user to read, copy or save.

#include <QList>
#include <QString>
#include <QStringList>

class TdmdbMovra;

// The thirteen texts made from the catalogue, by the memo that shows each.
struct TextosElaborados {
  QStringList Memo1cpp, Memo2cpp, Memo3cpp, Memo4cpp, Memo5cpp, Memo6cpp, Memo7cpp, Memo8cpp;
  QStringList Memo1h, Memo2h, Memo3h, Memo4h, Memo5h;
  // In the order they are saved: TextoCriado01.txt to TextoCriado13.txt.
  QList<QStringList*> EmOrdemDeGravacao();
};

// The texts of every register (TEXTO_REG) of the ECF catalogue, walked version by version, block
// by block, register by register, each in CODIGO order; prefixo names the tables ("ECF_REG").
TextosElaborados ElaboraTextos(TdmdbMovra& dm, const QString& prefixo);
// The same from the registers' texts already walked.
TextosElaborados ElaboraTextos(const QStringList& registros, const QString& prefixo);

// Saves the texts as TextoCriado01.txt ... TextoCriado13.txt in pasta (each replaced), one line of
// text per line, in Windows-1252 with CR LF. A file that cannot be written, or a text with a
// character that Windows-1252 lacks, stops the saving with fb::Error naming the file; the files
// saved before it stay.
void SalvaTextosCriados(const QString& pasta, const QList<QStringList>& textos);

// The texts made from a field-definition CSV file.
struct TextosCsv {
  QStringList Memo2, Memo3, Memo4, Memo5;  // table creators, their declarations, importers, theirs
};
// The field-definition file the CSV generator reads, in the layout-files folder.
QString ArquivoCamposEcfCsv();
// Reads the CSV (one field a line: register code or "0", name, type, size, decimals, obligation;
// separated by ';') into textos, which it clears first. A missing or unreadable file, and a line
// that cannot make a field (too few columns, a register without code, a field before the first
// register, a number without decimals), throw fb::Error with a message naming the line; what was
// written before stays in textos.
void ElaboraTextosCsv(const QString& caminho, const QString& prefixo, TextosCsv& textos);

// The register tables of the list on the register-opening page: "NomeTabECF::reg0000" and on,
// every ECF register up to Y600 (159 entries).
const QStringList& EntradasRegistrosEcf();
// How many entries the generators take: ten when the text reads exactly "10", else all.
int QuantasEntradas(const QString& texto, int total);
// One query method of the data module per entry (the first quantas entries).
QStringList ElaboraTextosConsultasDmdb(const QStringList& entradas, int quantas);
// One grid-opening method of the ECF window per entry, then three empty lines and their declarations.
QStringList ElaboraTextosAbreRegistros(const QStringList& entradas, int quantas);
