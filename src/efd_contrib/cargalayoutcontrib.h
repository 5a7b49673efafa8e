#pragma once
// The bulk work on the EFD Contribuições layout catalogue: the blocks of a version and the
// registers of the blocks loaded from fixed-position text files, and the export of a version's
// blocks, registers and fields as "N001;", "N002;" and "N003;" lines (Windows-1252, CR LF), which
// loads back into an empty version as the same catalogue.
//
// Every loader reads each line whole, draws each row's key from the table's generator (so later
// insertions go on after the loaded keys) and binds every value. A file that cannot be opened
// throws fb::Error "arquivo [<file>] não pode ser aberto" before anything is written; a line a
// loader cannot take ends it with fb::Error naming the line, the rows before it kept.

#include <QString>

class TdmdbMovra;

// Block lines: "Bloco", a blank, the code (position 7), " -" and the description (position 10 on);
// other lines (titles, blank lines) are passed over. Returns the number of blocks written.
int CarregaBlocosEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho);
// Register lines: the block's key in positions 1-2, the register code in 6-9, the description from
// 13 on (the name is "Registro " and the code); lines beginning "BLOCO" are headings and blank
// lines are passed over. Returns the number of registers written.
int CarregaTabsEfdContrib(TdmdbMovra& dm, const QString& caminho);
// Writes the version's blocks, each followed by its registers, each followed by its fields, in
// key order, one row a line: the tag, then its columns separated by ';' (NULL as nothing).
// Returns the number of lines written.
int ExportaVersaoEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho);
// Loads an exported file into the version codversao, with new keys, its blocks, registers and
// fields hanging as they hung in the file. Returns the number of rows written.
int CarregaVersaoExportadaEfdContrib(TdmdbMovra& dm, const QString& codversao, const QString& caminho);
