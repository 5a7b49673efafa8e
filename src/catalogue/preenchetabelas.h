#pragma once
// The seeding of the layout catalogues at every opening of the database: the version, block and
// register tables of ECF, ECD and EFD ICMS/IPI start with the rows of sementes_catalogo.h.
//
// A table is filled when it is empty, and completed when an earlier seeding of it did not finish:
// each table is written in one transaction of its own, committed only after its last row, so a
// failure leaves nothing of that attempt behind; a table that a failure left part-filled before
// (committed rows, generator not yet set) is recognised by its generator standing below the
// seed's last code, and gets the rows it lacks. The EFD ICMS/IPI tables, which nothing but the
// seeding writes and whose generators stay at 0, get whatever seeded code they lack.
// Tables the user edits (ECD, ECF) are otherwise left as they are: a row the user deleted from a
// finished catalogue does not come back.

#include "fb/database.h"

// Runs the whole seeding on the database (in its own transactions). Throws fb::Error with the
// text "ERRO ROTINA TdmdbMovra::PreencheTabelas: " and the failing routine's text; the tables
// before the failing one stay complete, nothing further is seeded.
void PreencheTabelas(fb::Database& db);
