#include "LookupRecord.h"

#include "core/Rights.h"

namespace lumiro::records {

namespace {

bool rowExists(db::Database& db, const Lookup& lookup, std::int64_t key, bool lock)
{
    return db
        .queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(lookup.keyColumn, lookup.table)
                      + (lock ? db.dialect().forUpdate() : QString()),
                  {key})
        .has_value();
}

} // namespace

std::vector<QStringList> LookupRecord::rows(db::Database& db, const Lookup& lookup, bool filtered,
                                            lists::Condition condition, const QString& value)
{
    lists::ListQuery q(QStringLiteral("%1 AS Chave, %2 AS Nome").arg(lookup.keyColumn, lookup.nameColumn),
                       lookup.table);
    if (filtered)
        q.filter({lookup.fieldText, lookup.nameColumn, {}}, condition, value);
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

Refusal LookupRecord::checkName(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key)
{
    return refuseHeld(db, lookup.table, lookup.keyColumn, lookup.nameColumn, name, key, lookup.duplicateText,
                      LookupField::Nome);
}

Refusal LookupRecord::validate(db::Database& db, const Lookup& lookup, const QString& name, std::int64_t key)
{
    if (const Refusal r = checkName(db, lookup, name, key))
        return r;
    if (name.trimmed().isEmpty())
        return {lookup.requiredText, LookupField::Nome};
    return {};
}

Result LookupRecord::save(Session& session, const Lookup& lookup, Mode mode, std::int64_t key, const QString& name,
                          const db::Columns& more)
{
    if (const Refusal r = rights::refusalWithout(session, lookup.rightsKey, rights::rightOf(mode)))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    // Checked again inside the transaction: another workstation may have
    // stored the name since the box was left.
    if (const Refusal r = checkName(db, lookup, name, mode == Mode::Insert ? 0 : key))
        return Result::refused(r);
    db::Columns values{{lookup.nameColumn, name.trimmed()}};
    values.insert(values.end(), more.begin(), more.end());
    if (mode == Mode::Insert) {
        if (lookup.keyByProgram) {
            key = db.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(lookup.keyColumn, lookup.table))
                      .toInt();
            values.emplace(values.begin(), lookup.keyColumn, key);
            db::insertRow(db, lookup.table, values);
        } else {
            key = db::insertRow(db, lookup.table, values, lookup.keyColumn);
        }
    } else {
        if (!rowExists(db, lookup, key, true))
            return Result::missing(lookup.missingText);
        db::updateRow(db, lookup.table, values, {{lookup.keyColumn, key}});
    }
    tx.commit();
    return Result::done(QString::number(key));
}

QString LookupRecord::deletionText(const Lookup& lookup, int reasonText, int languageOffset)
{
    return deletionRefusalText(reasonText, languageOffset, lookup.deletionEnding) + lookup.deletionSuffix;
}

int LookupRecord::deletionRefusal(db::Database& db, const Lookup& lookup, std::int64_t key)
{
    for (const Reference& ref : lookup.references)
        if (db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(ref.column, ref.table)
                            + db.dialect().limit(1),
                        {key}))
            return ref.reasonText;
    return 0;
}

Result LookupRecord::remove(Session& session, const Lookup& lookup, std::int64_t key)
{
    if (const Refusal r = rights::refusalWithout(session, lookup.rightsKey, rights::Right::Eliminar))
        return Result::refused(r);
    db::Database& db = session.db();
    db::Transaction tx(db);
    if (!rowExists(db, lookup, key, true))
        return Result::missing(lookup.missingText);
    if (const int reason = deletionRefusal(db, lookup, key))
        return Result::refused(Refusal(reason));
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lookup.table, lookup.keyColumn), {key});
    tx.commit();
    return Result::done();
}

} // namespace lumiro::records
