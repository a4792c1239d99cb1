#pragma once

#include "core/RecordWriter.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

// The one order in which every writer holds the rows its checks read, so
// that two workstations writing at once wait for each other instead of
// deadlocking, and each finds under its locks what the other committed:
//
//   1. the condominium's row (TCondominio), several in code order
//      (codeOrder), before anything else of theirs;
//   2. the condominium's counters row (TContador), when the write numbers
//      a document or sets a counter;
//   3. the document's or record's own row;
//   4. the rows it names, in this order: fraction, budget, notice, credit
//      note.
//
// A writer that needs no row of a step skips it, never goes back to an
// earlier step. On the embedded engine the transaction's write lock already
// lets one writer in at a time, and the holds below lock nothing more; they
// still tell whether the row exists.
namespace lumiro::records {

// Condominium codes in the order their rows are held: trimmed, each once,
// in code order.
QStringList codeOrder(const QStringList& codes);

// The condominium's row held until the transaction ends; false when there is
// no such condominium.
bool holdCondominium(db::Database& db, const QString& codCondominio);

// The condominiums' rows held in code order; the codes not found, in that
// order (empty when all exist).
QStringList holdCondominiums(db::Database& db, const QStringList& codes);

// The condominium's counters row held (after its condominium's); false when
// the condominium has none.
bool holdCounters(db::Database& db, const QString& codCondominio);

// The condominiums' rows held in code order, then their counters rows, as a
// run over several condominiums that numbers documents takes them; the
// codes not found, in that order.
QStringList holdCondominiumsAndCounters(db::Database& db, const QStringList& codes);

// A fraction's row held (after its condominium's and counters'); false when
// there is no such fraction, such as one deleted by another workstation
// since a window listed it.
bool holdFraction(db::Database& db, const QString& codCondominio, const QString& codFraccao);

// What a write of part of a condominium (a zone, a fraction, a link) does
// to its structure.
enum class Structure { Kept, InsertsOrDeletes };

// The condominium's row held as the first step of a write of one of its
// rows (WriteSteps::first, RemoveSteps::first): gone, the condominium's
// "does not exist" warning; a write that inserts or deletes part of its
// structure refused while it is active (estados::structureLocked), whatever
// the window read when it opened.
FirstAnswer holdCondominiumFirst(db::Database& db, const QString& codCondominio, Structure structure = Structure::Kept);

} // namespace lumiro::records
