/*
 * Reads the named rows behind the current-account window's lists. Each NamedList maps to a table,
 * its key column and an optional fixed condition. From these, one SELECT text is built, serving
 * both the full list and the lookup of a single name. namedRows keeps the rows whose name is not
 * blank, in name then key order. namedKey takes the first row of that order whose name equals the
 * trimmed text.
 */
#include "CurrentAccountsLists.h"

namespace lumiro::listings {

namespace {

struct ListSource {
    const char* table;
    const char* key;
    const char* condition;  // program text, never typed
};

ListSource sourceOf(NamedList list)
{
    switch (list) {
    case NamedList::Utilizadores: return {"TUtilizador", "CodUtilizador", ""};
    case NamedList::Fornecedores: return {"TFornecedor", "CodFornecedor", ""};
    case NamedList::Pagadores: return {"TPagador", "CodPagador", ""};
    case NamedList::Rubricas: return {"TRubrica", "CodRubrica", ""};
    case NamedList::RubricasDespesa: return {"TRubrica", "CodRubrica", "DESPESA <> 0"};
    case NamedList::RubricasReceita: return {"TRubrica", "CodRubrica", "RECEITA <> 0"};
    }
    // Reached only by a value outside the enum's enumerators, which then falls back to every
    // heading.
    return {"TRubrica", "CodRubrica", ""};
}

QString selectOf(const ListSource& s, const QString& extra)
{
    QStringList conditions;
    // An empty condition string means no fixed filter, so testing its first character is enough.
    if (*s.condition)
        conditions << QString::fromLatin1(s.condition);
    if (!extra.isEmpty())
        conditions << extra;
    QString sql = QStringLiteral("SELECT %1 AS Chave, Nome FROM %2").arg(QLatin1String(s.key), QLatin1String(s.table));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Ordering by the key after the name keeps equal names in a fixed order, so namedKey's limit
    // of one picks the same row each time.
    return sql + QStringLiteral(" ORDER BY Nome, %1").arg(QLatin1String(s.key));
}

// A key text that is not a number becomes 0, the same value namedKey returns for no match.
std::int64_t keyOf(const db::Row& r)
{
    // The user code is a text holding a number.
    return r.text(u"Chave").trimmed().toLongLong();
}

} // namespace

NamedRows namedRows(db::Database& db, NamedList list)
{
    NamedRows rows;
    db.forEach(selectOf(sourceOf(list), QString()), {}, [&rows](const db::Row& r) {
        if (!r.text(u"Nome").trimmed().isEmpty())
            rows.emplace_back(keyOf(r), r.text(u"Nome"));
        return true;
    });
    return rows;
}

std::int64_t namedKey(db::Database& db, NamedList list, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A blank name matches nothing and returns 0 without running a query.
    if (trimmed.isEmpty())
        return 0;
    const auto row = db.queryOne(selectOf(sourceOf(list), QStringLiteral("Nome = ?")) + db.dialect().limit(1), {trimmed});
    return row ? keyOf(*row) : 0;
}

std::optional<NamedList> headingsOfFilter(int filter)
{
    switch (filter) {
    case 0: return NamedList::Rubricas;
    case 1: return NamedList::RubricasDespesa;
    case 2: return NamedList::RubricasReceita;
    default: return std::nullopt;
    }
}

} // namespace lumiro::listings
