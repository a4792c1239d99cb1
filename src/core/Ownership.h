#pragma once

#include "core/RecordWriter.h"
#include "core/db/Database.h"

#include <QString>

#include <vector>

// The rows that belong to another row, stated once: a condominium's (its
// documents, zones, fractions, accounts, equipment, occurrences ...), a
// zone's, a fraction's and a user's. The deletion of the owner (removeRow)
// reads them: it is refused while a row it keeps exists, and deletes or
// clears the others with it; a user's new code is carried to his. With the
// relations (core/Relations.h) and the columns that name nothing (below),
// every column of the schema that holds a code is accounted for, so no row
// is left naming an owner that is gone.
namespace lumiro::records {

struct OwnedRows {
    // What the owner's deletion does to the rows: refused while one exists,
    // the rows deleted with it, or their column cleared to `none`.
    enum class Fate { Refused, Deleted, Cleared };

    QString owner;  // the owner's table: "TCondominio"
    QString table;  // the owned rows: "TAssembleia"
    QString column; // the column holding the owner's key: "CodCondominio"
    Fate fate = Fate::Refused;
    int reasonText = 0; // Refused: the reason named
    // What the column holds for no owner, where its writer stores more
    // than a null, a 0 or a blank (an item of no condominium holds "0");
    // Cleared: what the column then holds.
    db::Value none{};
    // Where the owner's key is unique only within its condominium (a
    // fraction's code): the column naming that condominium, or naming a row
    // of `scopeVia` (a budget of the condominium, by its key).
    QString scopeColumn{};
    QString scopeVia{};
    // Only the rows whose `onlyColumn` is not `onlyNot` (a zone's budget
    // rows of a budget, not those left by none).
    QString onlyColumn{};
    db::Value onlyNot{};
};

// Every owned table, each owner's in the order its deletion reads them:
// the refusals in the order their reasons are checked, then the rows
// deleted or cleared, in the order they go.
const std::vector<OwnedRows>& ownedRows();
std::vector<const OwnedRows*> ownedRowsOf(const QString& owner);

// The reason of the first owned table that refuses the deletion of the
// owner's row `key` while a row of it names the owner; 0 when none does.
int ownedRefusal(db::Database& db, const QString& owner, const RowKey& key);

// The owner's rows that go with its deletion deleted, and those that stay
// cleared. Also the rows left under a key that no owner has (a new user
// given the code of one deleted by an older version).
void removeOwnedRows(db::Database& db, const QString& owner, const RowKey& key);

// A new key of the owner carried to the rows it owns: rows left under the
// new key by no owner are removed first, so that they never meet its own.
void carryOwnedKey(db::Database& db, const QString& owner, const db::Value& from, const db::Value& to);

// A column that holds a code but names no row the program keeps it with,
// and why.
struct NamingNothing {
    enum class Why {
        // Part of the table's own key.
        OwnKey,
        // A number the program gives within its condominium or document.
        Number,
        // Who wrote a document: kept as written, whatever becomes of the
        // user since.
        AuditCode,
        // A line of its document (or run), written and deleted with it by
        // the document's own writer.
        PartOfDocument,
        // A code of the program's fixed reference data, which no window
        // deletes.
        ReferenceData,
        // A value typed or kept for another program, or of older versions:
        // it points at no row.
        NoRow,
    };
    QString table;
    QString column;
    Why why;
};

// The columns holding a code that name nothing the program follows, each
// with its reason; a table's key of one column is its own and is not
// listed.
const std::vector<NamingNothing>& columnsNamingNothing();

} // namespace lumiro::records
