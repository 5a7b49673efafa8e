#pragma once
// The one import driver of every module. It reads the file as a stream of whole lines, decodes
// each in the file's encoding (Windows-1252, or UTF-8 when the file is written in it: decided once
// for the whole file; in a file of Windows-1252, a line, or a field of a '|'-delimited line, that
// is valid UTF-8 with characters of more than one byte is read as UTF-8, as it was written, and
// named in the end remarks), cuts it at '|', dispatches the register code through a hash table, builds
// the row of the register's table and sends it through the row path, with the counter, the |9999|
// stop, the line checks, commits between lines and the messages.
//
// A line is one unit: its rows (raw, register, unforeseen) are stored together or not at all. The
// file's end is checked: an import that reaches the end of the file without its |9999| line keeps
// its rows but is incomplete and says so. Lines that hold no register the module stores are
// skipped, and the end remarks name how many and which codes; they also compare the file's own
// counts (the |9999| total and each |9900| count) with the lines read. An import is marked complete
// in its header row only in the commit of its last line.
//
// A module supplies only its registers: for each, its code, its table and its columns, each
// column saying where its value comes from (a field of the line, the line number, a link kept
// between lines, or a value it computes) and how the field is converted. Links (the key of the
// last parent row, a running counter) start empty at every import, so a child line is never tied
// to another import's row.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "fb/error.h"

class TdmdbMovra;
class GravadorLinhas;
class LeitorLinhas;
class TravaImportacao;

// An import stopped: the message names the line and the last line stored, and was shown.
class ErroImportacao : public fb::Error {
 public:
  using fb::Error::Error;
};
// Whether a failure was already shown through the dialogs (an import's stop): a program that
// prints the failures it catches does not print it again.
bool FalhaJaMostrada(const std::exception& e);

// Where a column's value comes from.
enum class Origem {
  Texto,      // field `campo` as text (blank → NULL)
  Numero,     // field `campo` as a number in Brazilian notation (blank → NULL; not a number refuses the line)
  Linha,      // the line number in the file
  Vinculo,    // the value kept in link `vinculo` (NULL while the file has not set it)
  Calculado,  // what `calcula` gives for the line
};

struct LinhaLida;

struct ColunaImportada {
  QString coluna;
  Origem origem = Origem::Texto;
  int campo = 0;    // 1 is the register code: "|0000|A|" gives field 1 = "0000", field 2 = "A"
  int vinculo = -1;
  std::function<QVariant(LinhaLida&)> calcula;
};

// Shorthands for the columns of a register list.
ColunaImportada ColTexto(const QString& coluna, int campo);
ColunaImportada ColNumero(const QString& coluna, int campo);
ColunaImportada ColLinha(const QString& coluna = QStringLiteral("LINHA_TXT"));
ColunaImportada ColVinculo(const QString& coluna, int vinculo);
ColunaImportada ColCalculada(const QString& coluna, std::function<QVariant(LinhaLida&)> calcula);

struct RegistroImportado {
  QString codigo;  // "I250"
  QString tabela;  // "ECD_REG_I250"
  std::vector<ColunaImportada> colunas;
  // The link that keeps this row's key for the lines after it (a parent), or -1.
  int guardaChave = -1;
  // Links emptied when a line of this register comes (a new period ends the old one's children).
  std::vector<int> limpaVinculos;
  // Runs before the row is built (counters kept in links).
  std::function<void(LinhaLida&)> antes;
  // The fields the line must have: the highest field a column reads (computed when zero).
  int camposMinimos = 0;
  // A register whose layout changed between versions of the file: forma picks, for each line,
  // which of formas (each a whole register of the same code and table, with its own columns)
  // builds the row. Empty forma: this register itself.
  std::function<int(LinhaLida&)> forma = {};
  std::vector<RegistroImportado> formas = {};
  // Runs once the row is stored, for what else the line leaves (a row in another table).
  std::function<void(LinhaLida&, GravadorLinhas&)> depois = {};
};

// The line being imported, as the columns and the module's hooks see it.
struct LinhaLida {
  qint64 numero = 0;
  QString texto;          // decoded, without line end
  bool emUtf8 = false;    // read as UTF-8, with characters of more than one byte
  // Set by a module that splits its own lines when it read some of the line's text as UTF-8 (text
  // pasted into a line of Windows-1252): the line is named with the lines of UTF-8.
  bool utf8EmParte = false;
  QStringList campos;     // cut at '|': campos[1] is the register code
  // Where each field starts in texto (an index; -1 for none), set by a module that cuts its own
  // lines; fields cut at '|' start after the ones before them.
  QList<qsizetype> inicios;
  QVariant codImporta;    // the key of the import's header row
  std::vector<QVariant>* vinculos = nullptr;
  QVariant& vinculo(int i) { return (*vinculos)[size_t(i)]; }
};


// What an import tells while it runs, for a window or a command line to show.
struct AndamentoImportacao {
  // Called with the count of lines read, about ten times a second and with the final or failing line.
  std::function<void(qint64)> aoContar;
  // Called about five times a second while the import waits for another program that imports into
  // the database (or deletes an import of it), with why it waits and the seconds waited. When not
  // given, one line goes to the standard error, as a command-line program says it.
  std::function<void(const QString&, qint64)> aoAguardar;
  // Asked after every try while the import waits so, before anything of it is written: true when
  // the user gave up waiting (a window's "Cancelar", Esc, its closing). The import then ends with
  // EsperaCancelada (travaimportacao.h), its file not imported. Never asked once the import runs.
  std::function<bool()> aoDesistir;
};

// One import at a time runs in a database, whatever program runs it: an import holds the
// database's import lock (travaimportacao.h) from before the module's check of a file imported
// before (verifica) until it ends, committed or stopped, and waits for it while another program
// holds it. A file that another program is importing right now is refused at once.
class ImportadorArquivo : public AndamentoImportacao {
 public:
  // rotina names the import in messages ("TFrSpedECD::Importa"); colunaImportacao is the column
  // of every register table that holds the import's key (CODIMPORTA, COD_IMP_EFD, ...).
  ImportadorArquivo(TdmdbMovra& dm, QString rotina, QString colunaImportacao, std::vector<RegistroImportado> registros,
                    int vinculos = 0);
  ~ImportadorArquivo();

  // Runs once the import holds the database's import lock, before anything is written: the
  // module's refusal of a file imported before (it throws ImportacaoRecusada) and its removal of
  // what earlier imports left.
  std::function<void()> verifica;
  // Shows the file's folder and name (MostraArquivoImportado) once the file opens, before the
  // import waits for another program or checks anything: no box waits for the user while the
  // import holds the database.
  bool mostraArquivo = false;
  // A file is known by its name, whatever its folder (the module refuses a name imported before):
  // another program importing a file of this name now refuses this import at once.
  bool arquivoPeloNome = false;
  // Called for every line that holds a register (after the |9999| stop, none), registered or
  // not, before the line's own row is sent and after its values were read, so that a line refused
  // for its values leaves nothing: a module that keeps every raw line stores it here.
  std::function<void(LinhaLida&, GravadorLinhas&)> porLinha;
  // Called for a register code the list does not hold.
  std::function<void(LinhaLida&, GravadorLinhas&)> naoPrevisto;
  // Called once the file is read, or once a line has stopped the import (before the error is
  // shown), with the lines read and the links as the import left them.
  std::function<void(qint64, const std::vector<QVariant>&)> aoTerminar;
  // Closes the message of a stopped or incomplete import: what the user has to do next. When the
  // module gives none and the import writes its header row (criaCabecalho), it says what to do with
  // the partial import: delete it before the file comes again when recusaRepetido (the module
  // refuses a file already imported), otherwise delete it so as not to keep the file's data twice.
  QString notaFalha;
  bool recusaRepetido = false;
  // The import's header table: the import is marked complete there (CONTROLE = 1) in the commit
  // of its last line. GravaCabecalhoImportacao writes every header row incomplete (CONTROLE = 0).
  QString cabecalho;
  // For files that are not '|'-delimited: fills l.campos from the decoded l.texto so that
  // campos[1] is the record's type and campos[2..] its fields; false for a line that holds no
  // record (skipped). With it, the '|' checks, |9999| and the file's own counts do not apply, and
  // the import is complete once the file is read to its end.
  std::function<bool(LinhaLida&)> divide;
  // Called before anything is stored, once the first pass over the file has decided its encoding
  // (EmUtf8) and how its lines end, with the number and the bytes of every line, a byte-order mark
  // left out, ended and numbered as the import ends and numbers them: what a module must know of
  // the whole file before it cuts its first line (how a DMA file of UTF-8 counts its columns).
  // The file is read as a stream: the module keeps what it needs, not the lines.
  std::function<void(qint64, const QByteArray&)> preLeitura;
  // The whole import in one transaction: nothing is committed before its end, and a stop rolls
  // back every row the import sent.
  bool umaTransacao = false;
  // Rows per commit (commits fall only between lines).
  int linhasPorConfirmacao = 20000;
  // The kind of file the import takes, as its messages name it ("ECD", "EFD Contribuições"). With
  // it, a file that holds no line the import stores is refused as not being of this kind (as
  // empty, when it is), and so is one whose first line that begins with '|' is not a 0000 line
  // that reconhece (when given) accepts and the import stores (lines without '|' before it are
  // skipped, unless they hold a binary file's control bytes), or, with divide, one whose first
  // line holding a record is not one that reconhece accepts.
  QString tipoArquivo;
  std::function<bool(const LinhaLida&)> reconhece;
  // Called when a stop took back the header row that criaCabecalho wrote (nothing was stored):
  // the module forgets the code it kept.
  std::function<void()> aoDesfazerCabecalho;

  // Reads the file and stores its lines under the import codImporta. On a refused or short line
  // or a read error, the rows before it stay committed, the message window shows the error with
  // the statement, and ErroImportacao is thrown with a message naming the line and the last line stored.
  void Importa(const QString& caminho, const QVariant& codImporta);
  // The same, with the import's header row written by criaCabecalho (which returns its key) once
  // the file is known to be readable. The header row is committed with the first lines stored,
  // never alone: an import refused before it stores any line (or killed before its first commit)
  // leaves no header row.
  void Importa(const QString& caminho, const std::function<QVariant()>& criaCabecalho);

  qint64 LinhasLidas() const { return linha_; }
  // The links as the import left them.
  const std::vector<QVariant>& Vinculos() const { return vinculos_; }
  // The highest line number whose row is committed (0 when none).
  qint64 UltimaLinhaGravada() const;
  // The rows the import sent (register rows and the rows of the module's hooks).
  qint64 RegistrosGravados() const;
  const std::vector<RegistroImportado>& Registros() const { return registros_; }
  // After Importa returned: true when the file was read to its |9999| line (to its end, with
  // divide) and every line was stored.
  bool Completa() const { return completa_; }
  // The remarks of the end of the import: the file ended before its |9999| line, the lines
  // skipped or kept as unforeseen by code, the lines of UTF-8 (whole or in a field) in a file of Windows-1252, the registers whose |9900| count or the |9999| total
  // differ from the lines read. Empty when there is nothing to say.
  QString Relatorio() const { return relatorio_; }
  // The lines kept as unforeseen, by register code (a module that splits its own lines words
  // them itself: the remarks name them only for '|'-delimited files).
  const QHash<QString, qint64>& NaoPrevistas() const { return naoPrevistas_; }
  // The encoding the file was read in: "UTF-8" or "Windows-1252".
  QString Codificacao() const { return utf8_ ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"); }
  bool EmUtf8() const { return utf8_; }

 private:
  // Stops the import: shows and throws the message naming the line (or, when arquivoRecusado and
  // nothing is stored, saying the file was refused).
  [[noreturn]] void falha(const QString& registro, const QString& motivo, const QStringList& comando,
                          bool arquivoRecusado = false);
  void montaRelatorio(bool fimDoArquivo);
  void executa(const QString& caminho, const std::function<QVariant()>& criaCabecalho);
  void importa(LeitorLinhas& leitor, const QVariant& codImporta);
  // Stops an import whose header row another program deleted while it ran: its pending rows are
  // rolled back and those it committed, which no import owns any more, are deleted.
  [[noreturn]] void paraSemCabecalho(const QVariant& codImporta);
  bool completa_ = false;
  bool utf8_ = false;
  bool cabecalhoNaOperacao_ = false;  // the header row goes with the first commit of lines
  TravaImportacao* trava_ = nullptr;  // held while the import runs; let go before a failure is shown
  bool linhasExcluidas_ = false;      // what the import had committed was deleted with it
  bool todasLidas_ = false;           // every line was read and sent: a stop now is the end's
  QString relatorio_;
  // The file's own counts and what was read: the lines up to |9999| (its line number), lines by
  // code, lines that hold no register the module stores, by code.
  qint64 linhasAte9999_ = 0;
  qint64 brancasAte9999_ = 0;
  qint64 brancas_ = 0;
  // The first lines of each skipped code that has no '|' at the start, to name them.
  QHash<QString, QList<qint64>> linhasSemBarra_;
  // The lines of UTF-8 in a file of Windows-1252 (whole, or in some of their fields): how many,
  // whether any was so in its fields only, and the first ones.
  qint64 linhasUtf8_ = 0;
  bool utf8EmCampos_ = false;
  QList<qint64> primeirasUtf8_;
  static constexpr int kLinhasNomeadas = 3;  // the lines the remarks name of each kind
  QVariant totalInformado_;
  QHash<QString, qint64> contagemInformada_;
  QHash<QString, qint64> contagemLida_;
  QHash<QString, qint64> ignoradas_;
  QHash<QString, qint64> naoPrevistas_;
  TdmdbMovra& dm_;
  QString rotina_;
  QString colunaImportacao_;
  std::vector<RegistroImportado> registros_;
  int nVinculos_;
  // The most fields a register of the list reads; a line of far more than kCamposPorLinha fields
  // is refused before it is cut.
  int maisCampos_ = 0;
  static constexpr qsizetype kCamposPorLinha = 1000;
  qint64 linha_ = 0;
  std::vector<QVariant> vinculos_;
  std::unique_ptr<GravadorLinhas> gravador_;
};

// What a window shows when Importa returned: "ok. Arquivo lido." (with the remarks) when the
// import is complete, otherwise that it is incomplete, with the remarks and the module's note.
QString MensagemFimImportacao(const ImportadorArquivo& importador);

// Decides the encoding of a file once, from its lines up to |9999| (a validator's signature after it
// is binary): UTF-8 when more lines are valid UTF-8 with multi-byte sequences than lines that are
// not valid UTF-8, Windows-1252 otherwise. A file that cannot be opened is taken as Windows-1252;
// a read error throws fb::Error with the system's text and the line where it came.
bool ArquivoEmUtf8(const QString& caminho, bool ateRegistro9999 = true);

// The reading of a file before its import stores anything: its encoding and whether a lone CR
// ends its lines, decided once from the whole file (as ArquivoEmUtf8 decides it, to its end when
// not ateRegistro9999, and by finsCr against finsLf); then, when porLinha is given, every line with
// its number (a byte-order mark left out), ended and numbered as the import ends and numbers them.
struct LeituraPrevia {
  bool emUtf8 = false;
  bool crSozinho = false;
  std::function<void(qint64, const QByteArray&)> porLinha;
};
// Reads the file so; throws fb::Error when it cannot be opened or read.
void LePreviamente(const QString& caminho, bool ateRegistro9999, LeituraPrevia& p);

// True when field campo of the line is made of exactly tamanho digits (a date, a version code):
// how a module recognises the 0000 line of its own kind of file.
bool CampoDeAlgarismos(const LinhaLida& l, int campo, int tamanho);

// A line's text as a message shows it: at most its first 1,000 characters, and then its length.
QString TrechoDaLinha(const QString& texto);

// The folder (with its final separator) and the name of a file as its header row keeps them; a
// path relative to the current folder is taken whole from the root.
std::pair<QString, QString> PastaENomeDoArquivo(const QString& caminho);

// Shows the folder (with its final separator) and the name of a file being imported, on two lines.
void MostraArquivoImportado(const QString& caminho);

// Writes the header row of an imported file into tabela and returns its key (the import code),
// once the file is known to open (a file that cannot be read leaves no header row):
// CODIGO, the table's next key; ARQUIVO_DIR, the path's folder with its final separator;
// ARQUIVO_NOME, the file's name; CONTROLE 0, the import not yet complete; then the extra columns
// with their values. The folder and the
// name are shown first when mostraArquivo is true. A refused row is shown with its statement in
// the message window and thrown; nothing of it stays.
int GravaCabecalhoImportacao(TdmdbMovra& dm, const QString& tabela, const QString& caminho, bool mostraArquivo,
                             const QStringList& colunasExtras = {}, const QVariantList& valoresExtras = {});
// Why the header row of the file would be refused for its path, in the words of the refusal of
// EnviaCabecalhoImportacao: its folder (with its final separator) or its name longer than the
// column of tabela that keeps it (colunaPasta, colunaNome), as the database defines them. Empty
// when both fit: a window asks this before its question, so that no answer and no wait for
// another program's import come before the refusal.
QString RecusaCaminhoDoCabecalho(TdmdbMovra& dm, const QString& tabela, const QString& colunaPasta,
                                 const QString& colunaNome, const QString& caminho);
// Sends an import's header row (the statement sql with its values) and commits it as EnviaComandoDb
// does. A folder or a file name longer than its column (the values at parametroPasta and
// parametroNome) is refused with a message that says which and how long it may be; any refusal
// is shown with its statement in the message window and thrown.
void EnviaCabecalhoImportacao(TdmdbMovra& dm, const QString& sql, const QVariantList& valores, int parametroPasta,
                              int parametroNome);
