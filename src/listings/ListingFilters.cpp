#include "ListingFilters.h"

namespace lumiro::listings {

std::optional<QString> managerCode(db::Database& db, const QString& name)
{
    const std::optional<db::Row> found = db.queryOne(
        QStringLiteral("SELECT CodUtilizador FROM TUtilizador WHERE Nome = ? ORDER BY CodUtilizador"), {name.trimmed()});
    if (!found)
        return std::nullopt;
    return found->text(u"CodUtilizador");
}

} // namespace lumiro::listings
