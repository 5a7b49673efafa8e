#pragma once
// The schema engine: connects to the database or creates it, and creates every expected table
// that is missing, with its primary key, generator, key procedure and indexes.

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "fb/database.h"
#include "fb/motor.h"
#include "fb/trava.h"

class QElapsedTimer;

// The lock that lets one program at a time create a database: its file (the database's name and
// ".trava", a lock file of the user's alone: see fb::LockFile) locked by flock, which the system lets
// go when the program ends, whatever ends it, so a creation that lasts long is never taken over
// while its program runs. Letting it go removes the file.
class TravaDeCriacao {
 public:
  explicit TravaDeCriacao(const QString& caminho);
  ~TravaDeCriacao();
  TravaDeCriacao(const TravaDeCriacao&) = delete;
  TravaDeCriacao& operator=(const TravaDeCriacao&) = delete;
  // Takes the lock when no program of the user's holds it (another user's lock is left on a file put
  // aside); false when one does, or when the file cannot be made in its folder (falhou). Throws
  // fb::Error, in Portuguese, when what stands at the name is not the user's file (a link, another
  // user's file, a folder).
  bool toma();
  bool falhou() const { return trava_.error() != 0; }
  const QString& caminho() const { return trava_.path(); }
  // Who holds the lock now (while toma() fails): none when it cannot be seen.
  std::optional<fb::LockHolder> quemTrava() const;

 private:
  fb::LockFile trava_;
};

// An opening that the user left while it waited for another program: nothing was opened.
class AberturaCancelada : public fb::Error {
 public:
  explicit AberturaCancelada(const QString& banco);
};

class TIbTabMovra {
 public:
  TIbTabMovra();
  TIbTabMovra(const TIbTabMovra&) = delete;
  TIbTabMovra& operator=(const TIbTabMovra&) = delete;

  void SetaDb(fb::Database* d) { db = d; }
  void SetaTr(fb::Transaction* t) { tr = t; }
  void SetaServidor(const QString& s) { servidor = s; }
  void SetaUsuario(const QString& s) { usuario = s; }
  void SetaSenha(const QString& s) { senha = s; }
  void SetaDiretorio(const QString& s) { diretorio = s; }
  void SetaArquivo(const QString& s) { arquivo = s; }

  static bool ServidorEhLocal(const QString& s);
  QString PegaDiretorio();  // creates the folder when missing
  QString PegaArquivo();
  QString PegaCaminhoArquivo();
  QString PegaDatabaseName();  // the connection string

  void ExecutaSql(const QString& sql);  // runs and commits retaining
  bool ExisteDominio(const QString& nome);
  void CriaDominios();       // the missing ones
  void CriaDominiosNovos();  // both, on a new database

  // Connects, or creates the database when it does not exist; then creates what is missing. Any
  // other failure to connect reaches the caller with a Portuguese text and the server's.
  // A new local database is built in a temporary file beside the final one, with forced writes
  // off, and takes its name only when every table and key, and what completaNovo writes (the
  // opening's own steps: catalogue rows), are committed and forced writes are on: an interrupted
  // creation leaves no database, and the next opening starts afresh. On a server, where no file
  // can be renamed, a creation that fails drops what it made. Returns true when it created.
  bool ConectaOuCriaBanco(const std::function<void()>& completaNovo = {});
  void CriaTabelasFaltantes();
  void CriaTodasTabelas();
  // Creates the expected table at position ix (its definition must be registered) with its key,
  // generator, key procedure and indexes, in one transaction: all of it or none.
  void CriaTabela(int ix);
  // Gives every expected table that exists its generator, key procedure and indexes when missing,
  // and its number columns the decimals of their definitions (AlargaColunasNumericas).
  void CompletaTabelasExistentes();
  // Every exact-number column of an existing table that keeps fewer decimals than its definition
  // now gives it (a database made by an earlier version of the program) takes the defined type,
  // its values kept. Where the engine refuses the change of type in place (it would leave fewer
  // digits before the point), the values go to a new column of the defined type that then takes
  // the old one's name and place, the old dropped in the same commit. A column that cannot be
  // widened (it holds a value the defined type cannot take, a view of the user's reads it) stays
  // as it is, with its values, and the user is told with the engine's text.
  // Returns the columns widened ("TABELA.COLUNA").
  QStringList AlargaColunasNumericas();

  // Called after each table created (tables done, tables to create): the window keeps painting.
  std::function<void(int, int)> progresso;
  // While the opening waits for another program (one that creates the database, that is attaching
  // to it at that moment, see fb::OpeningGate, or that holds it open): called again and again, a
  // few times a second, with what it waits for and the seconds waited, so that the window shows it
  // and keeps painting; without it, aguardando gets the whole sentence ("… aguarde… (3 s)"), and
  // without either the reason goes once to the standard error. desiste, asked at every call,
  // answers true when the user left the wait (AberturaCancelada): nothing was made, opened or
  // locked. A signal leaves it too (ErroSinal).
  std::function<void(const QString&, qint64)> aguardandoAbertura;
  std::function<void(const QString&)> aguardando;
  std::function<bool()> desiste;
  // Called once the database is attached: a wait shown meanwhile is over.
  std::function<void()> esperaTerminada;

  fb::Database* db = nullptr;
  fb::Transaction* tr = nullptr;
  QStringList TabEncontradas;
  // Every table the modules define, in name order.
  const QStringList& TabEsperadas() const;
  QString servidor;
  QString usuario = QStringLiteral("SYSDBA");
  QString senha;
  QString arquivo;
  QString diretorio;
  // DDL statements sent since the counter was last reset (the tests read it).
  int ComandosDdl = 0;
  // Commits made by table creation since the counter was last reset.
  int Commits = 0;
  // How long an opening waits for another program that is creating the same database (ms), and
  // then for it to let the new database go (ms).
  int EsperaCriacaoMs = 180000;
  int EsperaAberturaMs = 15000;
  // How often a waiting opening tries again and says that it waits (ms).
  int PassoEsperaMs = 200;
  // Tables that the last completion of an existing database created.
  int TabelasCriadas = 0;

 private:
  mutable QStringList tabEsperadas_;
  QString avisoDito_;  // the wait's reason last said on the standard error
  void ddl(const QString& sql);
  // Attaches, explaining a refusal; a database held by another program is tried again for up to
  // esperaOutroMs.
  void conecta(const QString& nome, int esperaOutroMs = 0);
  // Waits up to EsperaCriacaoMs for the creation lock of the database dado, saying so and naming a
  // holder that is stopped or another user's; refuses (fb::Error) when it stayed taken. The user
  // may leave the wait (AberturaCancelada), the lock not taken.
  void aguardaTrava(TravaDeCriacao& trava, const QString& dado);
  // Refuses, before any file is made, a creation in a data folder that this program's user
  // cannot write in (or make): what it is, what to do, then the system's text. With falhou (the
  // creation lock could not be made) it refuses whatever the system says of the folder.
  void exigePastaGravavel(const QString& pasta, bool falhou = false);
  // What the opening does at every moment of a wait for another program (primeira: the reason is
  // new, said on the standard error when nothing else shows it).
  void esperaAbertura(const QString& motivo, qint64 segundos, bool primeira);
  // A signal that came stops a wait of the opening (ErroSinal): nothing was made yet.
  void paraNoSinal();
  // Hands what the opening waits for, with the seconds waited since desde, on as esperaAbertura
  // does (a reason said on the standard error again when it changes). A signal stops the wait
  // (paraNoSinal), and so does the user (AberturaCancelada).
  void avisaEspera(const QString& motivo, const QElapsedTimer& desde);
  // Sleeps ms between two tries of a wait, saying it (avisaEspera) every few hundredths of a
  // second: the window keeps painting, and Esc or "Cancelar" leaves the wait at once.
  void pausa(qint64 ms, const QString& motivo, const QElapsedTimer& desde);
  // The failure to connect to the database nome with what the user can do before the engine's
  // text, when known.
  fb::Error explica(const fb::Error& e, const QString& nome) const;
  // The database is held by another program (the embedded engine lets one program at a time open it).
  static bool abertoPorOutro(const fb::Error& e);
  // Creates the local database at the resolved path final: built in a file beside it that takes
  // its name only when whole.
  void criaBancoLocal(const QString& final, const std::function<void()>& completa);
  void criaBancoRemoto(const std::function<void()>& completa);
  void criaConteudo(const std::function<void()>& completa);
  void avisaCriado(const QString& nome);
  void reinicia();  // commits and starts the next transaction
  void desfaz();    // rolls back what is uncommitted and starts the next transaction
  bool alargaColuna(const QString& tabela, const QString& coluna, const QString& tipo, int posicao, bool naoNulo);
  // Generators and procedures that exist, for a table created in an existing database (a leftover
  // generator is reused); both empty on a new database.
  QSet<QString> generatorsExistentes_, proceduresExistentes_;
};

extern TIbTabMovra IbTabMovra;

struct DefinicaoTabela;
// The statements that create a table as defined: the table, its primary key, its indexes.
QStringList ComandosTabela(const DefinicaoTabela& def);

// What the user can do when a database that holds data could not be completed: its data are
// untouched, and a backup and restore with Firebird's own tools makes it sound again.
QString TextoReparo(const QString& arquivo);
