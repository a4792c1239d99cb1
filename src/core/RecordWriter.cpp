#include "RecordWriter.h"

#include "core/Rights.h"
#include "core/db/RowWrite.h"

namespace lumiro::records {

bool lockRow(db::Database& db, const RowTable& table, const db::Value& key)
{
    return db
        .queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(table.keyColumn, table.table)
                      + db.dialect().forUpdate(),
                  {key})
        .has_value();
}

Result writeRow(Session& session, const RowTable& table, Mode mode, const db::Value& key,
                const std::function<db::Columns()>& columns, const WriteSteps& steps)
{
    if (const Refusal r = rights::refusalWithout(session, table.rightsKey, rights::rightOf(mode)))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    if (mode != Mode::Insert && !lockRow(db, table, key))
        return Result::missing(table.missingText);
    if (steps.check)
        if (const Refusal r = steps.check(db))
            return Result::refused(r);
    db::Columns values = columns();
    if (steps.more)
        steps.more(db, values);
    db::Value written = key;
    if (mode == Mode::Insert) {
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
        db::updateRow(db, table.table, values, {{table.keyColumn, key}});
    }
    if (steps.after)
        steps.after(db, written);
    tx.commit();
    return Result::done(written.toText());
}

Result removeRow(Session& session, const RowTable& table, const db::Value& key, const RemoveSteps& steps)
{
    if (const Refusal r = rights::refusalWithout(session, table.rightsKey, rights::Right::Eliminar))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    if (!lockRow(db, table, key))
        return Result::missing(table.removeMissingText != 0 ? table.removeMissingText : table.missingText);
    if (steps.check)
        if (const Refusal r = steps.check(db))
            return Result::refused(r);
    if (steps.before)
        steps.before(db);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.table, table.keyColumn), {key});
    if (steps.after)
        steps.after(db);
    tx.commit();
    return Result::done(key.toText());
}

} // namespace lumiro::records
