#pragma once
// The schema as data: each module registers the definitions of its tables (name, column lines as
// sent, indexes) and the steps that run at every opening of the database (catalogue seeding).
// The schema engine creates, from these, every expected table that is missing.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

struct IndiceTabela {
  QString nome;     // index name
  QString colunas;  // column list, e.g. "CODIMPORTA"
};

struct DefinicaoTabela {
  QString nome;
  QStringList colunas;  // one line per column, as sent: "CODIGO INTEGER NOT NULL, ", ..., "CONTROLE INTEGER"
  QList<IndiceTabela> indices;
};

// A definition from a compact column list: "CODIGO INTEGER NOT NULL; REG VARCHAR(4) NOT NULL; ...;
// CONTROLE INTEGER". The lines are written as sent: types with inner blanks ("VARCHAR( 4 )",
// "DECIMAL( 18, 2 )"), ", " after every line but the last.
DefinicaoTabela Tabela(const QString& nome, const QString& colunas, const QList<IndiceTabela>& indices = {});
// The column lines of a compact list.
QStringList LinhasColunas(const QString& colunas);
// Name, type (without blanks, upper case) and NOT NULL of one column line.
struct ColunaDefinida {
  QString nome;
  QString tipo;
  bool naoNulo = false;
};
QList<ColunaDefinida> ColunasDefinidas(const DefinicaoTabela& d);

// Registers a definition. A table holding an import-code column (CODIMPORTA, COD_IMP_EFD,
// COD_DMAIMP) gets an index on it, named <table>_IMP, unless one of its indexes starts with it.
void RegistraDefinicaoTabela(const DefinicaoTabela& d);
// The definition of a table, or null when no module defines it (yet).
const DefinicaoTabela* DefinicaoDaTabela(const QString& nome);
// Every registered definition.
QList<const DefinicaoTabela*> DefinicoesRegistradas();

// The registered tables whose name starts with prefixo and that have the column, in name order
// (the tables of a module that carry its import code).
QStringList TabelasComColuna(const QString& prefixo, const QString& coluna);

// A step of the opening, run after the late columns (for example the seeding of a catalogue).
// Steps run in the order of their rank; a step throws fb::Error on failure.
void RegistraPassoAbertura(int ordem, std::function<void()> passo);
QList<std::function<void()>> PassosAbertura();

// The prefix joined to each of a blank-separated list of codes ("EFD_ICMS_", "0000 0001").
QStringList NomesComPrefixo(const QString& prefixo, const char* codigos);

// Registers definitions at static initialisation (modules are linked whole, so these run).
struct RegistroTabelas {
  RegistroTabelas(std::initializer_list<DefinicaoTabela> defs) {
    for (const auto& d : defs) RegistraDefinicaoTabela(d);
  }
};
