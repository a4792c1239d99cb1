/*
 * Resolves the record a choice box names and holds it. The chosen key is used if its row still
 * exists. Otherwise the lowest-keyed row whose name equals the trimmed text is used. The result is
 * 0 when nothing matches or the hold fails.
 */
#include "HeldChoice.h"

namespace lumiro::entities {

std::int64_t heldChoice(db::Database& db, const records::NamedTable& kind, const QString& nameColumn,
                        std::int64_t chosen, const QString& text)
{
    std::int64_t key = 0;
    // The chosen key wins only if its row is still there; a vanished key falls back to the box's
    // text.
    if (chosen != 0
        && db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(kind.keyColumn, kind.table), {chosen}))
        key = chosen;
    else if (!text.trimmed().isEmpty())
        if (const auto row = db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                                 .arg(kind.keyColumn, kind.table, nameColumn)
                                             + db.dialect().limit(1),
                                         {text.trimmed()}))
            key = row->integer(kind.keyColumn);
    // Key 0 is never held. A key is returned only if records::holdNamed succeeds.
    return key != 0 && records::holdNamed(db, kind, key) ? key : 0;
}

} // namespace lumiro::entities
