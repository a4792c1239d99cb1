#pragma once

#include "core/HeldRows.h"
#include "core/RecordWriter.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

// Every column that names a row outside its own record, stated once: the
// kind of row it names, what a write does when that row is gone, and what
// the deletion of the named row does to the rows naming it. The record
// writer (writeRow, removeRow), the document writers (holdNamedColumns) and
// the lookup registers read it; none keeps a list of its own, so a row never
// names one that no longer exists.
namespace lumiro::records {

struct Relation {
    // A write naming a row that is gone (deleted by another workstation
    // since the window listed it): refused with the writer's `missingText`,
    // the name stored as none, or, for a writer of many rows, the row that
    // would name it left out (a penalty row whose payer is gone posts
    // nothing).
    enum class WhenGone { Refused, StoredAsNone, LeftOut };
    // The deletion of a named row: refused while a row names it (with
    // `reasonText`), or the naming column cleared to none.
    enum class OnDeletion { Refused, Cleared };

    // One writer that stores the column, as the walking test names it, and
    // what it does with a name whose row is gone: writers that keep the
    // rules of different windows (a movement typed in the movements window
    // stores a gone heading as none; a transfer refuses it) each hold their
    // own.
    struct Writer {
        QString name;
        WhenGone whenGone = WhenGone::Refused;
        int missingText = 0;
    };

    QString table;    // the naming rows: "TFraccao"
    QString column;   // "CodProprietario"
    // The naming row's key: "CodFraccao" (with its scope, if any, not
    // needed: rows are held by it); empty for the settings row, which has
    // none.
    QString rowKey;
    NamedTable names;
    OnDeletion onDeletion = OnDeletion::Refused;
    int reasonText = 0;
    // Where the column names this kind only on some rows (an occurrence's
    // reporter is a payer where TipoContacto is "C", a contact otherwise):
    // the column of the kind and the value that means this kind; `kindIs`
    // false: every other value (none included) means it.
    QString kindColumn{};
    QString kindValue{};
    bool kindIs = true;
    // Every writer of the program that stores the column; empty where only
    // data imported from an older version holds it.
    std::vector<Writer> writers{};
    // What the column holds for none, where its writers store more than a
    // null, a 0 or a blank (a condominium without a manager holds "0").
    db::Value none{};

    // The rule of the writer `writer`; an empty name stands for any writer
    // of a column whose writers share one rule. A writer not declared, or an
    // unnamed one where the rules differ, is a programming fault
    // (std::logic_error).
    const Writer& ruleOf(const QString& writer) const;
};

// A value the program keeps unique in a table (a typed code, a name, a bank
// and account number): the record writer checks it under the table's turn,
// inside the save, against every other row (within the row's scope where
// the table has one), after the record's own checks, unless the row already
// holds it as stored (records::newlyHeldByAnother); the windows check it
// earlier for the early message.
struct UniqueValue {
    QString table;
    QStringList columns;   // the key column for a typed code
    int text = 0;          // the refusal of a value another row holds
    QStringList writers{}; // every writer that stores it, as the test names them
    // Writers that word the refusal in words of their own (the copy of a
    // condominium refuses a code held with its own text).
    std::vector<std::pair<QString, int>> ownTexts{};

    // The refusal `writer` gives.
    int textOf(const QString& writer) const;
};

const std::vector<UniqueValue>& uniqueValues();
std::vector<const UniqueValue*> uniqueValuesOf(const QString& table);

// Whether `key` is what a column naming rows of `named` stores for none (a
// condominium without a manager holds "0"): no row of the kind may take it
// as its key, or every row naming none would name it.
bool isNoneOf(const NamedTable& named, const db::Value& key);

// The value of `column` among `values`; none when absent.
const db::Value* columnValue(const db::Columns& values, const QString& column);

// Every relation, each kind's in the order its deletion checks them.
const std::vector<Relation>& relations();

// The relations of the naming table `table`.
std::vector<const Relation*> relationsOf(const QString& table);
// The relations naming rows of `table` (a named kind's table).
std::vector<const Relation*> relationsNaming(const QString& table);
// The named kind whose rows live in `table`; none when no relation names it.
std::optional<NamedTable> namedTableOf(const QString& table);

// Whether `relation` applies to a row holding `values` (its kind column).
bool appliesTo(const Relation& relation, const db::Columns& values);

// The named columns of `values`, a row of `table` about to be written, held
// in the one order (step 6, kinds in their order) and read again: a name
// whose row is gone refuses the write (missing, with the relation's text)
// or is stored as none, by its relation's rule; `goneColumn`, where given,
// is told the column of a refusal.
// `writer` names the writer where the rules of the column's writers differ.
FirstAnswer holdNamedColumns(db::Database& db, const QString& table, db::Columns& values,
                             QString* goneColumn = nullptr, const QString& writer = {});

// The rows `keys` named by `column` of many rows of `table` that `writer`
// is about to write (a batch: the authorisations of a condominium), held at
// once in code order: one gone refuses the write (missing, with the
// writer's text) or, where the writer stores it as none or leaves its row
// out, is handed back in `gone` for the caller to do so.
FirstAnswer holdNamedKeys(db::Database& db, const QString& table, const QString& column,
                          const std::vector<db::Value>& keys, const QString& writer,
                          std::vector<db::Value>* gone = nullptr);

// A naming column as codes are compared with `key` on every engine: a text
// code trimmed, under the engine's case-insensitive collation ("eq-1" and
// "EQ-1" are one code, as every other lookup of a code finds them); a
// numeric key as it is.
QString comparedCode(const db::Dialect& dialect, const QString& column, const db::Value& key);

// A row about to be written: its table, and its columns (where a name whose
// row is gone is stored as none, changed there).
struct RowToWrite {
    QString table;
    db::Columns* values;
};

// The same for many rows of several tables written in one transaction (a
// condominium's copy): the names of all of them held at once, kinds in
// their order and each kind's keys in code order, so that no row's names
// go back in the order after another's.
FirstAnswer holdNamedColumns(db::Database& db, const std::vector<RowToWrite>& rows, QString* goneColumn = nullptr,
                             const QString& writer = {});

// The first step of the deletion (or key change) of a row of a named kind:
// the rows that name it and will be changed (cleared, or given the new key)
// held before it, in the one order, so that their writers, which hold them
// before the named row, never wait on the deletion the other way round.
// Rows of the condominium step are held here; call it before the turn.
void holdNamingCondominiums(db::Database& db, const NamedTable& named, const db::Value& key);
// The same for the naming rows held as their writers' own rows; call it
// after the turn, before the named row.
void holdNamingRows(db::Database& db, const NamedTable& named, const db::Value& key);

// The reason the named row `key` cannot be deleted: the reason text of the
// first relation that refuses its deletion while a row names it; 0 when
// none does (the window's early check, and the deletion's own).
int deletionReason(db::Database& db, const NamedTable& named, const db::Value& key);

// The deletion of the named row `key`, under its hold: the reason of the
// first relation that refuses it while a row names it; none, once the rows
// of the relations that clear have been cleared.
Refusal deletionOfNamed(db::Database& db, const NamedTable& named, const db::Value& key);

// A key change of a named row carried to every column naming it.
void carryKey(db::Database& db, const NamedTable& named, const db::Value& from, const db::Value& to);

} // namespace lumiro::records
