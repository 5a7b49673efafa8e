#pragma once
// The import of a DMA file of Bahia through the one import driver: the header row in
// DMA_111_IMPORTA, then every line cut by the layout of its record type (layoutsdma.h) into the
// table of that type; a line of any other type is kept whole in DMA_112_NAOPREVISTO, and blank
// lines and the end-of-file mark (Ctrl-Z) are skipped. The whole import, its header row with it,
// is one transaction: a line that cannot be stored (a number, amount or date cut by the line's
// end among them) stops it with a message naming the line, and nothing of the file stays, so that
// the file, once mended, is imported again. A file with no line of a stored type is not a DMA
// file and is refused the same way. Text past a record's last field and a file that does not end
// with its closing record (type 99) are named in the remarks of the end.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/importador.h"
#include "dma/layoutsdma.h"

class TdmdbMovra;
struct LinhaLida;
struct RegistroImportado;

// aoContar and aoAguardar (AndamentoImportacao) tell what the import does while it runs.
class ImportadorDma : public AndamentoImportacao {
 public:
  explicit ImportadorDma(TdmdbMovra& dm) : dm_(dm) {}

  // Reads the file and stores its lines under a new header row. Throws ErroImportacao (shown
  // already) when a line stops the import, fb::Error when the file cannot be opened, and
  // ImportacaoRecusada (not shown) for a name a complete import has. What an earlier import of
  // the name left incomplete, and header rows without rows, are removed first.
  void Importa(const QString& caminho);

  // What the last import left: its code (empty when it stopped), the lines read, the rows
  // written (the header row not counted), and the message the window shows at its end.
  QString CodImporta;
  qint64 cc_linha = 0;
  qint64 RegistrosGravados = 0;
  bool Completa = false;
  QString MensagemFinal;
  QString Relatorio;  // the remarks of its end (the lines kept whole, by type); empty when none

  // How the columns of a file of UTF-8 are counted (the user's answer): a line whose two readings
  // give values apart is read so, and refused when this count cannot store it; none: such a file is
  // refused at its first such line.
  std::optional<ContagemDma> ContagemEscolhida;
  // The advice of that refusal for a file right either way: how the user gives the answer where
  // the import runs (by default, the window's question).
  QString ComoEscolherContagem;

 private:
  TdmdbMovra& dm_;
};

// Writes the header row of a file (today's date and time, the fixed description, the path's
// folder with its final separator and the file's name) and returns its CODIGO. A file that cannot
// be opened writes nothing; a refused row is shown with its statement and thrown.
int CriaRegistroImportaDma2(TdmdbMovra& dm, const QString& caminho);

// The split of a DMA line for the driver: campos[1] is the record type and campos[2..] the
// fields of its layout after the type (empty for a type without layout). False for a line that
// holds no record: blank, or only the end-of-file mark. A line of UTF-8 with characters of more
// than one byte is cut as its file counts columns (arquivo, in a file of UTF-8: CamposLinhaDma).
// fimDoRegistro, when given, gets where the record ends in the line's text (its end for a line of
// a type without layout).
bool DivideLinhaDma(LinhaLida& l, const ContagemArquivoDma* arquivo = nullptr, qsizetype* fimDoRegistro = nullptr);
// Notes what a line of the file (its bytes, as the first pass over the file reads them) tells of
// how the file counts its columns, when it is UTF-8 with characters of more than one byte.
void AnotaLinhaDma(ContagemArquivoDma& arquivo, qint64 numero, const QByteArray& bytes);
// How a DMA file of UTF-8 counts its columns, read as its import reads it before storing anything;
// none for a file of Windows-1252 (a line of UTF-8 pasted into it is read on its own). Throws
// fb::Error when the file cannot be opened or read. A window asks the user when Contagem() is none
// and PrimeiraEmDuasLeituras() is given.
std::optional<ContagemArquivoDma> ContagemDoArquivoDma(const QString& caminho);
// Removes the header rows of imports that never completed and hold no row of any DMA table.
void RemoveImportacoesSemLinhasDma(TdmdbMovra& dm);
// The register list of the driver: one per stored record type.
const std::vector<RegistroImportado>& RegistrosDma();
