#pragma once
// One import at a time in a database, across every program that shares it (two windows, the
// command-line tools), and no deletion of an import under the program that writes it.
//
// The lock is an open-file-description lock (fcntl F_OFD_SETLK) on a small file beside a local
// database, its path with ".importacao" added (DADOS/DBMOVRA.GDB.importacao). Such a lock belongs
// to one opening of the file, not to the process: a second import in the same process is kept out
// as one in another process is, and the lock goes with the program that holds it, whatever ends
// it (a kill, a crash), so it is never left behind. The file stays beside the database; while the
// lock is held its text says what holds it (an import: its kind, its file, its code once known,
// and the program's process; or a deletion), for the messages of the programs kept waiting.
// A database on a server has no such file: there nothing is locked, as before.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/importacoes.h"
#include "fb/motor.h"
#include "fb/trava.h"

class TdmdbMovra;

// An import whose wait for another program the user gave up (the window's "Cancelar", Esc, its
// closing) before it began: nothing of its file was written. A refusal, told as a plain message.
class EsperaCancelada : public ImportacaoRecusada {
 public:
  explicit EsperaCancelada(const QString& arquivo);
};

// What holds the lock, as its file says.
struct TrabalhoNoBanco {
  enum class Operacao { Importacao, Exclusao };
  Operacao operacao = Operacao::Importacao;
  QString tipo;       // the kind of file, as the messages name it ("EFD ICMS/IPI")
  QString cabecalho;  // the header table of the module's imports ("EFD_I0_0128_IMPORTA")
  QString caminho;    // the file's whole path (an import)
  QString codigo;     // the import's code (its header row's CODIGO): once known, or the one deleted
  qint64 processo = 0;
  // The lock is held, but not by an import or a deletion of this program: by another process (of
  // another user, most often, who took it through the file while the file gave others access; the
  // system may not say which). Then nothing else is set.
  std::optional<fb::LockHolder> alheio;

  // The file's name, without its folder.
  QString Arquivo() const;
  // Whether this is the import of the code `codigo` of the header table `tabela`.
  bool Grava(const QString& tabela, const QString& cod) const;
  // What a message says of it: "outro programa (processo 4242) está importando o arquivo efd.txt
  // (EFD ICMS/IPI, importação código 3)".
  QString Descricao() const;
  // What a message says of a lock that is not the program's (alheio), the lock file `caminho`:
  // "o arquivo …, que reserva o banco de dados para uma importação por vez, está travado por um
  // programa do usuário nobody (python3, processo 4242), e não por uma importação deste programa".
  QString DescricaoAlheia(const QString& caminho) const;
};

class TravaImportacao {
 public:
  // The lock of the database dm has open (or is set to open).
  explicit TravaImportacao(const TdmdbMovra& dm);
  ~TravaImportacao();  // lets go of the lock
  TravaImportacao(const TravaImportacao&) = delete;
  TravaImportacao& operator=(const TravaImportacao&) = delete;

  // A local database, which has the lock file; false for a database on a server, where every
  // Tenta succeeds and nothing is locked.
  bool Ativa() const { return !caminho_.isEmpty(); }
  const QString& Caminho() const { return caminho_; }
  // The database's file beside which the lock lies (a resolved path); empty for a server's database.
  QString Banco() const;
  // Takes the lock when no other opening holds it, and writes what holds it; false when another
  // program of the user's (or another opening in this one) holds it. A lock that no process of the
  // user's holds is another user's: left to them on a file put aside (see fb::LockFile). A lock
  // file that cannot be made or locked throws, in Portuguese, with the system's text.
  bool Tenta(const TrabalhoNoBanco& trabalho);
  // Writes again what holds the lock (the import's code, once its header row exists).
  void Atualiza(const TrabalhoNoBanco& trabalho);
  // Lets go of the lock (nothing when it is not held).
  void Libera();
  bool Tomada() const { return tomada_; }

  // Who holds the lock of dm's database now, without taking it: none when nobody does (or the
  // database is on a server). The file's text is believed of a lock that its process, or another of
  // this user's, holds; a lock of another user's program (or a process's own record lock, never the
  // program's) is alheio, whatever the text says. A holder of this user's whose text cannot be read
  // (a program of an earlier version) has processo 0 and no other field.
  static std::optional<TrabalhoNoBanco> Ocupante(const TdmdbMovra& dm);
  // The same, of the lock file at caminho.
  static std::optional<TrabalhoNoBanco> OcupanteDe(const QString& caminho);

 private:
  QString caminho_;
  std::unique_ptr<fb::LockFile> trava_;  // the lock file (see fb::LockFile); none for a server's database
  bool tomada_ = false;
};

// How long an import waits between two tries of the lock (ms).
inline int PassoEsperaImportacaoMs = 200;

// Takes the lock for the import `eu`, waiting while another program imports into the database or
// deletes an import of it, and then while another program that has the database open is stopped
// (Ctrl-Z, SIGSTOP, a debugger: the engine would hold the import for it, beyond the user's reach): aguardando gets, at every try, why it waits and the seconds waited
// (when not given, the one line of a command-line program goes to the standard error). A signal
// that ends the program stops the wait (ErroSinal), and so does desiste when it answers true,
// asked after every try (the user gave up waiting: EsperaCancelada); either way nothing is
// written. The import of a file that another program is importing into the same tables right now
// (the same path, or the same name when porNome) is refused at once (ImportacaoRecusada), so that a
// file never becomes two imports.
void TomaParaImportar(TravaImportacao& trava, const TrabalhoNoBanco& eu, bool porNome,
                      const std::function<void(const QString&, qint64)>& aguardando,
                      const std::function<bool()>& desiste = {});

// Takes the lock, without waiting, for the deletion of the import codigo of the header table
// cabecalho: refused (ImportacaoRecusada) while a running program writes that import. While
// another program imports something else the deletion goes on without the lock.
void TomaParaExcluir(TravaImportacao& trava, const QString& cabecalho, int codigo);
