#include "RecordWriter.h"

#include "core/CondominiumChoice.h"
#include "core/HeldRows.h"
#include "core/Ownership.h"
#include "core/Relations.h"
#include "core/Rights.h"
#include "core/db/RowWrite.h"

namespace lumiro::records {

namespace {

// The row's key columns with their values: the WHERE of its lock, update and
// deletion.
db::Columns keyColumns(const RowTable& table, const RowKey& key)
{
    db::Columns out{{table.keyColumn, key.value}};
    if (!table.scopeColumn.isEmpty())
        out.emplace_back(table.scopeColumn, key.scope);
    return out;
}

QString whereOf(const db::Columns& key, db::Params& params)
{
    QStringList terms;
    for (const auto& [column, value] : key) {
        terms << column + QStringLiteral(" = ?");
        params.push_back(value);
    }
    return terms.join(QStringLiteral(" AND "));
}

// The user's permission to write the table's rows with `right`.
Refusal permission(Session& session, const RowTable& table, rights::Right right)
{
    if (table.permission)
        return table.permission(session);
    return rights::refusalWithout(session, table.rightsKey, table.right.value_or(right));
}

// The table's writers take their turn here, where they do.
void turnOf(db::Database& db, const RowTable& table)
{
    if (table.writersTakeTurns || !uniqueValuesOf(table.table).empty() || table.newKey == RowTable::NewKey::Next)
        takeTurn(db, table.table);
}

// The first of the table's unique values that another row holds and the
// row does not already hold as stored: its refusal. A row saved with the
// values it holds saves as it stands, even where older data gave another
// row the same; a new row, or a new or changed value, is checked. `newKey`
// is the key the row will have; a value with a blank column is never held.
Refusal uniqueTaken(db::Database& db, const RowTable& table, Mode mode, const RowKey& key, const db::Value& newKey,
                    const db::Columns& values)
{
    for (const UniqueValue* u : uniqueValuesOf(table.table)) {
        db::Columns taken;
        for (const QString& column : u->columns) {
            const db::Value* v = column.compare(table.keyColumn, Qt::CaseInsensitive) == 0 ? &newKey
                                                                                             : columnValue(values, column);
            taken.emplace_back(column, v ? *v : db::Value());
        }
        if (!table.scopeColumn.isEmpty())
            taken.emplace_back(table.scopeColumn, key.scope);
        if (newlyHeldByAnother(db, table.table, table.keyColumn, taken, mode == Mode::Insert ? db::Value() : key.value))
            return Refusal(u->text);
    }
    return {};
}

// The table's turn and the write's own row (none for an insert), in the
// one order: a row held before the turns (a condominium's own) before its
// table's turn, any other after it; where `named` is given, the rows naming
// the row that the write changes (cleared, or given its new key) held before
// it, as their own writers hold them. False when the row is gone.
bool holdTurnAndRow(db::Database& db, const RowTable& table, const RowKey& key, const std::optional<NamedTable>& named,
                    std::optional<NamedHold> how)
{
    if (named)
        holdNamingCondominiums(db, *named, key.value);
    const bool beforeTurn = table.heldAt < HoldStep::Turn;
    const auto ownRow = [&] { return !how || lockRow(db, table, key, table.heldAt, *how); };
    if (beforeTurn && !ownRow())
        return false;
    turnOf(db, table);
    if (named)
        holdNamingRows(db, *named, key.value);
    return beforeTurn || ownRow();
}

// The answer of a step that holds rows first; nothing when it lets the
// write go on.
std::optional<Result> answered(const std::function<FirstAnswer(db::Database&)>& first, db::Database& db)
{
    if (!first)
        return std::nullopt;
    const FirstAnswer answer = first(db);
    if (answer.gone)
        return Result::missing(answer.refusal.textId);
    if (answer.refusal)
        return Result::refused(answer.refusal);
    return std::nullopt;
}

} // namespace

bool lockRow(db::Database& db, const RowTable& table, const RowKey& key, HoldStep step, NamedHold how)
{
    return holdRow(db, step, table.table, table.keyColumn, key.value, table.keyColumn, table.scopeColumn, key.scope,
                   how)
        .has_value();
}

Result writeRow(Session& session, const RowTable& table, Mode mode, const RowKey& key,
                const std::function<db::Columns()>& columns, const WriteSteps& steps)
{
    if (const Refusal r = permission(session, table, rights::rightOf(mode)))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    if (auto answer = answered(steps.first, db))
        return *answer;
    // A key that may change: the rows naming it are held before the row and
    // given the new key with it. A save that keeps the key holds its row
    // only for a change: writes that name the row wait for nothing.
    const std::optional<NamedTable> named =
        mode == Mode::Alter && table.keyChanges ? namedTableOf(table.table) : std::nullopt;
    const std::optional<NamedHold> how = mode == Mode::Insert ? std::nullopt
                                         : std::optional(table.keyChanges ? NamedHold::Whole : NamedHold::Change);
    if (!holdTurnAndRow(db, table, key, named, how))
        return Result::missing(table.missingText);
    if (steps.check)
        if (const Refusal r = steps.check(db))
            return Result::refused(r);
    db::Columns values = columns();
    if (steps.more)
        steps.more(db, values);
    const db::Value* typedKey = columnValue(values, table.keyColumn);
    const db::Value newKey = typedKey && table.keyChanges ? *typedKey : key.value;
    if (const Refusal r = uniqueTaken(db, table, mode, key, newKey, values))
        return Result::refused(r);
    // A key that names a row of another kind (an authorisation is keyed by
    // its payer) is held with the row's other named columns.
    const bool keyAmongValues = columnValue(values, table.keyColumn) != nullptr;
    if (!keyAmongValues)
        values.emplace_back(table.keyColumn, newKey);
    QString goneColumn;
    const FirstAnswer answer = holdNamedColumns(db, table.table, values, &goneColumn, table.writer);
    if (!keyAmongValues)
        values.pop_back();
    if (answer.gone) {
        if (const int box = steps.boxOf ? steps.boxOf(goneColumn) : 0)
            return Result::refused(Refusal(answer.refusal.textId, box));
        return Result::missing(answer.refusal.textId);
    }
    db::Value written = key.value;
    if (mode == Mode::Insert) {
        if (!table.scopeColumn.isEmpty())
            values.emplace_back(table.scopeColumn, key.scope);
        switch (table.newKey) {
        case RowTable::NewKey::Engine:
            written = db::Value(db::insertRow(db, table.table, values, table.keyColumn));
            break;
        case RowTable::NewKey::Next:
            written = db::Value(
                db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(table.keyColumn, table.table))
                    .toInt());
            [[fallthrough]];
        case RowTable::NewKey::Typed:
            values.emplace(values.begin(), table.keyColumn, written);
            db::insertRow(db, table.table, values);
            break;
        }
    } else {
        db::updateRow(db, table.table, values, keyColumns(table, key));
        if (named)
            carryKey(db, *named, key.value, newKey);
        if (table.keyChanges)
            carryOwnedKey(db, table.table, key.value, newKey);
    }
    if (steps.after)
        steps.after(db, written);
    tx.commit();
    return Result::done(written.toText());
}

Result writeUnder(Session& session, const RowTable& table, rights::Right right, const RowKey& key,
                  const WriteSteps& steps)
{
    RowTable held = table;
    held.right = right;
    return writeRow(session, held, Mode::Alter, key, [] { return db::Columns{}; }, steps);
}

Result removeRow(Session& session, const RowTable& table, const RowKey& key, const RemoveSteps& steps)
{
    if (const Refusal r = permission(session, table, rights::Right::Eliminar))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    if (auto answer = answered(steps.first, db))
        return *answer;
    // A row that others name: the rows its deletion clears are held first.
    // A deletion takes its turn too: it would otherwise hold its row and
    // wait for the turn of a writer waiting for that row.
    const std::optional<NamedTable> named = namedTableOf(table.table);
    if (!holdTurnAndRow(db, table, key, named, NamedHold::Whole))
        return Result::missing(table.removeMissingText != 0 ? table.removeMissingText : table.missingText);
    if (steps.check)
        if (const Refusal r = steps.check(db))
            return Result::refused(r);
    // The rows it owns: refused while one it keeps exists.
    if (const int reason = ownedRefusal(db, table.table, key))
        return Result::refused(Refusal(reason));
    // The rows naming it: refused while one keeps it, cleared otherwise.
    if (named)
        if (const Refusal r = deletionOfNamed(db, *named, key.value))
            return Result::refused(r);
    // Its other rows deleted or cleared with it.
    removeOwnedRows(db, table.table, key);
    if (steps.before)
        steps.before(db);
    db::Params params;
    const QString where = whereOf(keyColumns(table, key), params);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.table, where), params);
    if (steps.after)
        steps.after(db);
    tx.commit();
    return Result::done(key.value.toText());
}

Result setActive(Session& session, const RowTable& table, const ActiveGroup& group, const RowKey& key, bool on)
{
    RowTable altered = table;
    altered.right = rights::Right::Alterar;
    const auto flag = [&] { return db::Columns{{group.flagColumn, on}}; };
    const QString groupOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(group.groupColumn, table.table, table.keyColumn);
    WriteSteps steps{.first = [&](db::Database& db) {
        // A row without an owner (or gone) cannot be the active one; made
        // inactive, it holds no owner.
        const db::Value owner = db.scalar(groupOf, {key.value});
        if (owner.isNull())
            return on ? FirstAnswer::missing(table.missingText) : FirstAnswer();
        if (group.ownerTable == QLatin1String("TCondominio")) {
            holdCondominium(db, owner.toText());
            return FirstAnswer();
        }
        if (group.ownerCondominium.isEmpty()) {
            holdRow(db, HoldStep::OwnRow, group.ownerTable, group.ownerKey, owner, group.ownerKey);
            return FirstAnswer();
        }
        // The owner's condominium as it is now, then the owner: one moved
        // to another condominium in between is not the row the window showed.
        const QString condominiumOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(group.ownerCondominium, group.ownerTable, group.ownerKey);
        const QString condominium = db.scalar(condominiumOf, {owner}).toText().trimmed();
        if (!condominium.isEmpty())
            holdCondominium(db, condominium);
        const auto held = holdRow(db, HoldStep::OwnRow, group.ownerTable, group.ownerKey, owner, group.ownerCondominium);
        if (!held || held->text(group.ownerCondominium).trimmed() != condominium)
            return FirstAnswer::missing(table.missingText);
        return FirstAnswer();
    }};
    if (on)
        steps.after = [&](db::Database& db, const db::Value&) {
            // The group as the held row names it now.
            db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 <> ?")
                        .arg(table.table, group.flagColumn, group.groupColumn, table.keyColumn),
                    {false, db.scalar(groupOf, {key.value}), key.value});
        };
    return writeRow(session, altered, Mode::Alter, key, flag, steps);
}

std::function<FirstAnswer(db::Database&)> holdingChosenCondominium(const QString& boxText)
{
    return [code = condominiumCode(boxText)](db::Database& db) {
        if (!code.isEmpty())
            holdCondominium(db, code);
        return FirstAnswer();
    };
}

} // namespace lumiro::records
