#pragma once
// The fast row path of the importers: one prepared INSERT per target table, reused for the whole
// import, the key drawn from the table's generator inside the statement, and the rows committed
// every few thousand, at the end, and before a failure is reported.
//
// A line of a file is one unit: the rows it makes are committed together or not at all. Commits
// fall only between lines (FimDaLinha), and a line refused halfway takes back the rows it had
// already sent (DesfazLinha), so that after a refusal, a failed commit or a killed process every
// line up to the last one stored has all its rows and no later line has any. A commit that fails
// is reported with the last line really stored; rows never committed are rolled back, never
// committed later by someone else.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "fb/database.h"

class TdmdbMovra;

// A row the database refused: the server's text and the statement rendered with its values.
class ErroLinha : public fb::Error {
 public:
  // causa is the engine's failure, whose codes the error keeps (see fb::causeOf).
  ErroLinha(const fb::Error& causa, const QString& mensagem, const QString& tabela, const QStringList& comando,
            const QString& coluna = {}, const QString& motivo = {}, bool citaValor = false, const QString& valor = {})
      : fb::Error(mensagem, causa), tabela_(tabela), comando_(comando), coluna_(coluna), motivo_(motivo),
        citaValor_(citaValor), valor_(valor) {}
  const QString& tabela() const { return tabela_; }
  const QStringList& comando() const { return comando_; }
  // When one column's value was refused (required and empty, a text too long, a number with more
  // digits or decimals than fit): its name, and why in Portuguese, naming neither the column nor
  // the value, which the message (text()) gives as "coluna UF: <motivo>: "BAX"" when citaValor.
  const QString& coluna() const { return coluna_; }
  const QString& motivo() const { return motivo_; }
  bool citaValor() const { return citaValor_; }
  // The refused value as text, when one column's value was refused.
  const QString& valor() const { return valor_; }

 private:
  QString tabela_;
  QStringList comando_;
  QString coluna_;
  QString motivo_;
  bool citaValor_;
  QString valor_;
};

// A commit that failed: the rows since the commit before it are lost.
class ErroConfirmacao : public fb::Error {
 public:
  using fb::Error::Error;
};

// The column whose NOT NULL the engine's refusal names, when the value sent for it was empty
// (NULL); empty for any other failure.
QString ColunaObrigatoriaVazia(const fb::Error& e);

class GravadorLinhas {
 public:
  explicit GravadorLinhas(TdmdbMovra& dm, int linhasPorConfirmacao = 5000);
  ~GravadorLinhas();  // rolls back what was never committed
  GravadorLinhas(const GravadorLinhas&) = delete;
  GravadorLinhas& operator=(const GravadorLinhas&) = delete;

  // Prepares, once, the INSERT of a table: CODIGO from GEN_<table>, then the given columns.
  // Returns the handle that Insere takes.
  int Tabela(const QString& nome, const QStringList& colunas);
  // Sends one row (exactly one value per column of the handle) and returns its key; linha is the
  // file's line the row belongs to, whose unit FimDaLinha closes (0: a row that is a unit of its
  // own). A refused row had no effect and throws ErroLinha; nothing is committed then. Once the
  // program received a signal that ends it, no row goes: ErroSinal is thrown instead.
  int Insere(int tabela, const QVariantList& valores, qint64 linha = 0);
  // Closes the unit of a line: its rows may now be committed, and are, once enough are pending.
  // Throws ErroConfirmacao when that commit fails.
  void FimDaLinha(qint64 linha);
  // Takes back the rows the current line has sent (its unit was not closed). When they cannot be
  // taken back, every pending row is rolled back and the engine's text is returned (else empty).
  QString DesfazLinha();
  // Commits the pending rows of closed lines (commit retaining: the grids' queries stay open). On
  // failure the pending rows are rolled back and ErroConfirmacao says so, with the last line stored.
  void Confirma();
  // Rolls back every pending row, as a failed import kept in one transaction does.
  void Descarta();
  // Sends a statement of the import's own inside the current unit (the header's completion mark).
  void Executa(const QString& sql, const QVariantList& valores);
  // Tables that rows went to through this writer whose columns include coluna.
  QStringList TabelasComColuna(const QString& coluna) const;
  // Runs before every commit of pending rows; what it throws stops the commit, the rows still
  // pending (a check that the rows still belong somewhere).
  std::function<void()> antesDeConfirmar;
  int Pendentes() const { return pendentes_; }
  qint64 Total() const { return total_; }
  qint64 UltimaLinhaGravada() const { return ultimaGravada_; }
  // The statement of a table with its values written as literals, one line per part.
  QStringList ComandoComValores(int tabela, const QVariantList& valores) const;

 private:
  struct Destino {
    QString nome;
    QStringList colunas;
    QString sql;
    std::unique_ptr<fb::Statement> stmt;
    std::unique_ptr<fb::Statement> apaga;  // DELETE by key, prepared when a line is first taken back
  };
  struct Enviada {
    int destino;
    int chave;
  };
  TdmdbMovra& dm_;
  int porConfirmacao_;
  int pendentes_ = 0;
  qint64 total_ = 0;
  qint64 ultimaPendente_ = 0;
  qint64 ultimaGravada_ = 0;
  std::vector<Destino> destinos_;
  std::vector<Enviada> daLinha_;  // the rows of the line whose unit is open
  int daLinhaPendentes_ = 0;
};
