#pragma once

#include "core/RecordColumns.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TextIds.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// One way a record's row is written. Every record register saves the same
// way: the user's right for the mode, one transaction, the row to alter or
// delete held until the commit (gone: the record's "does not exist"
// warning), the record's checks repeated under that lock (another
// workstation may have written since the window checked), the row inserted
// or updated from the record's columns, rows that go with it written in the
// same transaction, commit. A failed statement throws db::DbError and
// nothing is kept.
//
//     const records::RecordWriter<ProxyForm> writer({rightsKey(), "TProcurador", "CodProcurador",
//                                                   txt::ProcuradorInexistente}, proxyColumns());
//     return writer.save(session, mode, form, form.codProcurador, {.check = [&](db::Database& db) {...}});
namespace lumiro::records {

// How strongly a row is held: for its key only (a write names it), for a
// change of its other columns (a receipt storing its payer's bank details, a
// record saved with its key kept: another such change waits, the holders
// for the key do not), or whole (its deletion or a change of its key: every
// other hold waits). A row held once is never held more strongly later in
// the same transaction: two writers doing so would each wait for the other's
// weaker hold (core/HeldRows.h reports it).
enum class NamedHold { Key = 1, Change, Whole };

// The steps of the one order in which writers hold rows (core/HeldRows.h).
enum class HoldStep {
    Condominium = 1,
    Counters,
    Turn,
    OwnRow,
    Fraction,
    Budget,
    Notice,
    CreditNote,
    Named,
};

// Where a record's rows live and which right writes them.
struct RowTable {
    QString rightsKey;
    QString table;     // "TFornecedor", or an accounts table "contas.TConta"
    QString keyColumn; // "CodFornecedor"
    int missingText = txt::RegistoInexistente;
    // The deletion's warning for a row gone, where the record words it
    // otherwise than its save (0: missingText).
    int removeMissingText = 0;
    // How a new row gets its key: numbered by the engine, the form's typed
    // code, or the highest code plus one (taken while the table's writers
    // take turns, so two new rows never get one code).
    enum class NewKey { Engine, Typed, Next };
    NewKey newKey = NewKey::Engine;
    // The column that names the row with keyColumn where a key is unique
    // only within it (a fraction's code within its condominium); empty: the
    // key alone.
    QString scopeColumn{};
    // The right every write of these rows takes, whatever the mode: rows
    // that belong to another record are written with its right (a payer's
    // debit authorisations with the payer's alter right); none: the mode's.
    std::optional<rights::Right> right{};
    // Whether the table's writers take turns: where a write's check reads
    // other rows of the table (a name or a typed code unique in it), two
    // workstations writing at once meet there and the second finds the
    // first's row. Taken after WriteSteps::first, before the row; a table
    // numbered by the program (NewKey::Next), or with values it keeps
    // unique (core/Relations.h), always takes turns.
    bool writersTakeTurns = false;
    // Who may write the rows where a right on rightsKey does not say it
    // (users and their rights: administrators only): the refusal, none to
    // go on. Empty: the right.
    std::function<Refusal(const Session&)> permission{};
    // Where the row stands in the one order when it is held as the write's
    // own row: a condominium's own record holds it as the condominium.
    HoldStep heldAt = HoldStep::OwnRow;
    // Whether an alteration may give the row a new key (a user's code): the
    // row is then held whole, and the new key is carried to every column
    // that names it (core/Relations.h) and to the rows it owns
    // (core/Ownership.h).
    bool keyChanges = false;
    // The writer's name as the declared relations name it (core/Relations.h),
    // where a column it stores is declared with rules that differ between
    // its writers (a movement's heading); empty: the column's one rule.
    QString writer{};
};

// The key of one row: the key column's value, and the scope column's where
// the table has one.
struct RowKey {
    db::Value value;
    db::Value scope{};

    RowKey(db::Value key = {}, db::Value within = {}) : value(std::move(key)), scope(std::move(within)) {}
    // Any value a key column holds (a code, a number).
    template <typename T>
        requires(std::constructible_from<db::Value, T> && !std::same_as<std::remove_cvref_t<T>, db::Value>)
    RowKey(T&& key) : value(std::forward<T>(key))
    {
    }
};

// What the step before the record's row answers: nothing (go on), a
// refusal, or that a row the write needs is gone (a policy deleted by
// another workstation): the write then ends as missing with that row's
// "does not exist" warning, as it does for the record's own row.
struct FirstAnswer {
    Refusal refusal{};
    bool gone = false;

    FirstAnswer(Refusal r = {}) : refusal(std::move(r)) {}
    static FirstAnswer missing(int textId)
    {
        FirstAnswer answer{Refusal(textId)};
        answer.gone = true;
        return answer;
    }
};

// A first step holding the condominium chosen in a box (its code before its
// name) before the row naming it is saved: the condominium's deletion waits
// for the save and then finds the row, or went first and the row names a
// condominium gone. A box with none chosen holds nothing.
std::function<FirstAnswer(db::Database&)> holdingChosenCondominium(const QString& boxText);

// The record's own steps around the writing of its row.
struct WriteSteps {
    // Rows of other tables the write holds, taken before the record's own
    // row, and the checks on them: every writer that also holds such a row
    // (a policy's condominium) takes it first, so two writers never wait on
    // each other in opposite orders.
    std::function<FirstAnswer(db::Database&)> first{};
    // The checks, run inside the transaction once the row to alter is held.
    std::function<Refusal(db::Database&)> check{};
    // The columns the record computes from the database (a type's code from
    // its name), added to the column table's.
    std::function<void(db::Database&, db::Columns&)> more{};
    // Rows written with the record's, in the same transaction; `key` is the
    // row's (the new one's after an insert).
    std::function<void(db::Database&, const db::Value& key)> after{};
    // The box (a field of the record) of a column naming a row outside it,
    // where the record refuses a row found gone by the writer on that box
    // (refused, the box focused) rather than as missing; 0: as missing.
    std::function<int(const QString& column)> boxOf{};
};

// Whether the row of `key` exists; inside a transaction that writes, its row
// is held until the transaction ends, at `step` of the one order, as
// strongly as `how` (core/HeldRows.h).
bool lockRow(db::Database& db, const RowTable& table, const RowKey& key, HoldStep step = HoldStep::OwnRow,
             NamedHold how = NamedHold::Whole);

// The save of a row whose columns are already known: see RecordWriter.
Result writeRow(Session& session, const RowTable& table, Mode mode, const RowKey& key,
                const std::function<db::Columns()>& columns, const WriteSteps& steps = {});

// Rows that belong to the row of `key` (an assembly's attendance, a
// budget's headings) written while that row is held: `right` on the table's
// rights key, one transaction, the row held (gone: missing), the steps, with
// no column of the row itself changed; done with the row's key.
Result writeUnder(Session& session, const RowTable& table, rights::Right right, const RowKey& key,
                  const WriteSteps& steps);

// The record's own steps around the deletion of its row.
struct RemoveSteps {
    // Rows of other tables held before the row (its condominium), and the
    // checks on them, as WriteSteps::first.
    std::function<FirstAnswer(db::Database&)> first{};
    // The checks once the row is held: a refusal keeps the row (the rows
    // that name it).
    std::function<Refusal(db::Database&)> check{};
    // Rows that go with it, deleted before it.
    std::function<void(db::Database&)> before{};
    // What follows from its going (totals recomputed), once it is deleted.
    std::function<void(db::Database&)> after{};
};

// The deletion of a row: the delete right, one transaction, the rows held
// first, the row held (gone: missing), the record's checks, the rows it owns
// (core/Ownership.h) and those naming it (core/Relations.h) refusing it or
// going with it, the steps, the row deleted, commit. Done with the key.
Result removeRow(Session& session, const RowTable& table, const RowKey& key, const RemoveSteps& steps = {});

// Rows of which one at most is the active one within its group (a
// condominium's policies, a policy's updates), and the row that owns the
// group: every writer of the group holds the owner's row first, so two
// workstations activating rows of one group leave one active.
struct ActiveGroup {
    QString flagColumn;  // "Activa"
    QString groupColumn; // "CodCondominio"
    QString ownerTable;  // "TCondominio"
    QString ownerKey;    // "CodCondominio"
    // The owner's column naming the condominium it belongs to, where the
    // owner is not the condominium itself (a policy's "CodCondominio"): that
    // condominium's row is held before the owner's, as every writer of the
    // owner holds it. Empty: none.
    QString ownerCondominium{};
};

// Makes the row of `key` the active one of its group (`on`), the group's
// other rows inactive, or only itself inactive: the alter right on the
// table's rights key, one transaction, the owner's condominium and the
// owner's row held first (the owner gone, or moved to another condominium
// meanwhile: missing), then the row (gone: missing). Done with the key.
Result setActive(Session& session, const RowTable& table, const ActiveGroup& group, const RowKey& key, bool on);

template <typename Form>
class RecordWriter {
public:
    RecordWriter(RowTable table, const ColumnTable<Form>& columns) : table_(std::move(table)), columns_(&columns) {}

    // Saves `form` as the row of `key` (a new row for Insert: `key` is the
    // typed code, or ignored when the engine numbers rows). Done with the
    // row's key as text.
    Result save(Session& session, Mode mode, const Form& form, const RowKey& key, const WriteSteps& steps = {}) const
    {
        return writeRow(session, table_, mode, key, [&] { return columns_->values(form); }, steps);
    }
    Result remove(Session& session, const RowKey& key, const RemoveSteps& steps = {}) const
    {
        return removeRow(session, table_, key, steps);
    }
    const RowTable& table() const { return table_; }

private:
    RowTable table_;
    const ColumnTable<Form>* columns_;
};

} // namespace lumiro::records
