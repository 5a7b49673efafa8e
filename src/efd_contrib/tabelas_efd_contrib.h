#pragma once
// The tables of the EFD Contribuições module are defined (and registered with the schema engine)
// in tabelas_efd_contrib.cpp; this is what else the module does with them.

namespace fb {
class Transaction;
}

// Brings the module's tables of an existing database to their definitions, committing each
// change: a column that the table lacks is added at its place, a text column that must hold longer
// codes takes the defined type (never a narrower one), and a parent key that may be empty loses its
// NOT NULL. (Number columns that need more decimals are widened by the schema engine before.) Runs
// at every opening of the database; returns the number of changes (0 once the tables are as
// defined).
int AjustaTabelasEfdContrib(fb::Transaction& tr);
