/*
 * Builds the rows of the plain chooser. Each ChooserSource factory names a fixed table, its key
 * and name columns, and a caption text. chooserRows turns one source and the typed text into a
 * ListQuery, runs it and gathers one three-column row per record.
 */
#include "Chooser.h"

#include "core/ListQuery.h"
#include "core/TextIds.h"

namespace lumiro::lists {

ChooserSource ChooserSource::pagadores()
{
    return {QStringLiteral("TPagador"), QStringLiteral("CodPagador"), QStringLiteral("Nome"), txt::Condominos_10457};
}

ChooserSource ChooserSource::companhias()
{
    return {QStringLiteral("TCompanhia"), QStringLiteral("CodCompanhia"), QStringLiteral("Nome"),
            txt::CompanhiasDeSeguro_10425};
}

ChooserSource ChooserSource::estadosContencioso()
{
    return {QStringLiteral("TEstadoContenc"), QStringLiteral("CodEstadoContenc"), QStringLiteral("Nome"),
            txt::EstadosDeContencioso_10902};
}

std::vector<QStringList> chooserRows(db::Database& db, const ChooserSource& source, const QString& typed)
{
    ListQuery q(QStringLiteral("%1 AS Chave, %2 AS Nome").arg(source.keyColumn, source.nameColumn), source.table);
    // A blank or all-space text adds no filter, so every row of the table comes back; otherwise
    // the trimmed text is the bound filter value.
    if (!typed.trimmed().isEmpty())
        q.filter(FilterField{0, source.nameColumn, {}}, Condition::Parte, typed.trimmed());
    // The key after the name keeps rows that share a name in key order.
    q.orderBy(source.nameColumn + QStringLiteral(", ") + source.keyColumn);
    std::vector<QStringList> rows;
    db.forEach(q.sql(db.dialect()), q.params(), [&rows](const db::Row& r) {
        // The integer key is turned into decimal text and used twice, once for the hidden column
        // and once for the shown one.
        const QString key = QString::number(r.integer(u"Chave"));
        rows.push_back({key, key, r.text(u"Nome")});
        return true;
    });
    return rows;
}

} // namespace lumiro::lists
