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

void RegistraDefinicaoTabela(const DefinicaoTabela& d);
// The definition of a table, or null when no module defines it (yet).
const DefinicaoTabela* DefinicaoDaTabela(const QString& nome);
// Every registered definition.
QList<const DefinicaoTabela*> DefinicoesRegistradas();

// A step of the opening, run after the late columns (for example the seeding of a catalogue).
// Steps run in the order of their rank; a step throws fb::Error on failure.
void RegistraPassoAbertura(int ordem, std::function<void()> passo);
QList<std::function<void()>> PassosAbertura();

// Registers definitions at static initialisation (modules are linked whole, so these run).
struct RegistroTabelas {
  RegistroTabelas(std::initializer_list<DefinicaoTabela> defs) {
    for (const auto& d : defs) RegistraDefinicaoTabela(d);
  }
};
