/*
 * Resolves a name box to a row key: it keeps the chosen key while its row still exists, falls back
 * to the first row whose name matches the trimmed text, and otherwise gives 0.
 */
#include "ChosenKey.h"

namespace lumiro::entities {

std::int64_t chosenKey(db::Database& db, const records::NamedTable& kind, const QString& nameColumn,
                        std::int64_t chosen, const QString& text)
{
    // A chosen key of 0 means nothing was picked, so it skips the existence query. A key whose row
    // has since gone falls through to the text lookup.
    if (chosen != 0
        && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(kind.keyColumn, kind.table), {chosen}))
        return chosen;
    // Several rows can share one name. Ordering by key with a limit of 1 makes the lowest key win;
    // for keys 12 and 5 under one name, 5 is returned.
    if (!text.trimmed().isEmpty())
        if (const auto row = db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                                 .arg(kind.keyColumn, kind.table, nameColumn)
                                             + db.dialect().limit(1),
                                         {text.trimmed()}))
            return row->integer(kind.keyColumn);
    return 0;
}

} // namespace lumiro::entities
