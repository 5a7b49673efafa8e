#pragma once
// The fast row path of the importers: one prepared INSERT per target table, reused for the whole
// import, the key drawn from the table's generator inside the statement, and the rows committed
// every few thousand, at the end, and before a failure is reported, so that every row before a
// failing one stays. A commit that fails is reported with the last line really stored; rows
// never committed are rolled back, never committed later by someone else.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "fb/database.h"

class TdmdbMovra;

// A row the database refused: the server's text and the statement rendered with its values.
class ErroLinha : public fb::Error {
 public:
  ErroLinha(const QString& mensagem, const QString& tabela, const QStringList& comando)
      : fb::Error(mensagem), tabela_(tabela), comando_(comando) {}
  const QString& tabela() const { return tabela_; }
  const QStringList& comando() const { return comando_; }

 private:
  QString tabela_;
  QStringList comando_;
};

// A commit that failed: the rows since the commit before it are lost.
class ErroConfirmacao : public fb::Error {
 public:
  using fb::Error::Error;
};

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
  // file's line the row comes from. On a refusal the rows before it are committed and ErroLinha
  // is thrown (ErroConfirmacao when that commit failed too).
  int Insere(int tabela, const QVariantList& valores, qint64 linha = 0);
  // Commits the pending rows (commit retaining: the grids' queries stay open). On failure the
  // pending rows are rolled back and ErroConfirmacao says so, with the last line stored.
  void Confirma();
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
  };
  TdmdbMovra& dm_;
  int porConfirmacao_;
  int pendentes_ = 0;
  qint64 total_ = 0;
  qint64 ultimaPendente_ = 0;
  qint64 ultimaGravada_ = 0;
  std::vector<Destino> destinos_;
};
