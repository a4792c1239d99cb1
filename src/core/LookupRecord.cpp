/*
 * Carries out a lookup register's reads, checks and writes for any register a Lookup describes.
 * The list, one row and a choice box's rows are read with plain queries built from the
 * description's table and columns. save and remove hand a RowTable derived from the same
 * description to writeRow and removeRow. validate runs checkName before the blank check, and save
 * runs checkName again inside its transaction, so a name another workstation stored after the box
 * was left is still refused.
 */
#include "LookupRecord.h"

#include "core/RecordWriter.h"
#include "core/Relations.h"

namespace lumiro::records {

namespace {

// A register's names are unique in its table: its writers take turns.
RowTable lookupRowTable(const Lookup& lookup)
{
    // keyByProgram picks NewKey::Next (the highest code plus one) over the engine's own numbering.
    // Every register sets writersTakeTurns.
    return {.rightsKey = lookup.rightsKey,
            .table = lookup.table,
            .keyColumn = lookup.keyColumn,
            .missingText = lookup.missingText,
            .newKey = lookup.keyByProgram ? RowTable::NewKey::Next : RowTable::NewKey::Engine,
            .writersTakeTurns = true};
}

} // namespace

std::vector<QStringList> LookupRecord::rows(db::Database& db, const Lookup& lookup, bool filtered,
                                            lists::Condition condition, const QString& value)
{
    // Both columns are aliased to Chave and Nome, so the row callback reads every register the
    // same way, whatever its column names.
    lists::ListQuery q(QStringLiteral("%1 AS Chave, %2 AS Nome").arg(lookup.keyColumn, lookup.nameColumn),
                       lookup.table);
    // The filter's field pairs the window's field text with the name column. Unfiltered, every row
    // is listed.
    if (filtered)
        q.filter({lookup.fieldText, lookup.nameColumn, {}}, condition, value);
    // Ordering by key after name gives rows with the same name a fixed order.
    q.orderBy(lookup.nameColumn + QStringLiteral(", ") + lookup.keyColumn);
    std::vector<QStringList> out;
    db.forEach(q.sql(db.dialect()), q.params(), [&out](const db::Row& r) {
        out.push_back({QString::number(r.integer(u"Chave")), r.text(u"Nome")});
        return true;
    });
    return out;
}

std::optional<db::Row> LookupRecord::read(db::Database& db, const Lookup& lookup, std::int64_t key)
{
    return db.queryOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(lookup.table, lookup.keyColumn), {key});
}

std::vector<std::pair<std::int64_t, QString>> LookupRecord::choices(db::Database& db, const Lookup& lookup)
{
    return db.namedRows(
        QStringLiteral("SELECT %2, %3 FROM %1 ORDER BY %3, %2").arg(lookup.table, lookup.keyColumn, lookup.nameColumn));
}

Refusal LookupRecord::checkName(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key)
{
    return refuseHeld(db, lookup.table, lookup.keyColumn, lookup.nameColumn, name, key, lookup.duplicateText,
                      LookupField::Nome);
}

Refusal LookupRecord::validate(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key)
{
    // The duplicate is checked first. A blank name passes checkName, so only the second test
    // catches it.
    if (const Refusal r = checkName(db, lookup, name, key))
        return r;
    if (name.trimmed().isEmpty())
        return {lookup.requiredText, LookupField::Nome};
    return {};
}

Result LookupRecord::save(Session& session, const Lookup& lookup, Mode mode, std::int64_t key, const QString& name,
                          const db::Columns& more)
{
    return writeRow(
        session, lookupRowTable(lookup), mode, key,
        [&] {
            db::Columns values{{lookup.nameColumn, name.trimmed()}};
            values.insert(values.end(), more.begin(), more.end());
            return values;
        },
        // Checked again inside the transaction: another workstation may have
        // stored the name since the box was left.
        {.check = [&](db::Database& db) { return checkName(db, lookup, name, mode == Mode::Insert ? 0 : key); }});
}

QString LookupRecord::deletionText(const Lookup& lookup, int reasonText, int languageOffset)
{
    return deletionRefusalText(reasonText, languageOffset, lookup.deletionEnding) + lookup.deletionSuffix;
}

int LookupRecord::deletionRefusal(db::Database& db, const Lookup& lookup, std::int64_t key)
{
    // A table that namedTableOf does not know yields 0, which means no reason to refuse.
    const std::optional<NamedTable> named = namedTableOf(lookup.table);
    return named ? deletionReason(db, *named, key) : 0;
}

// The rows that keep it are checked by the deletion itself.
Result LookupRecord::remove(Session& session, const Lookup& lookup, std::int64_t key)
{
    return removeRow(session, lookupRowTable(lookup), key);
}

} // namespace lumiro::records
