/*
 * Reads the change marks of one kind in Id order, merging consecutive Ids into runs and noting a
 * null key as "every row marked". It then builds the filter that keeps the marked rows, and later
 * deletes exactly the runs read and marks the kept keys again.
 */
#include "ChangeMarks.h"

#include "core/db/Schema.h"

#include <QSet>

namespace lumiro::startup {

MarkedRows::MarkedRows(db::Database& db, QString kind)
    : kind_(std::move(kind))
{
    QSet<std::int64_t> keys;
    db.forEach(QStringLiteral("SELECT Id, Chave FROM %1 WHERE Tabela = ? ORDER BY Id").arg(db::schema::changeMarkTable),
               {kind_}, [&](const db::Row& r) {
                   const std::int64_t id = r.integer(u"Id");
                   // Ids 4, 5, 6 and 9 give the runs (4, 6) and (9, 9).
                   if (!runs_.empty() && runs_.back().second == id - 1)
                       runs_.back().second = id;
                   else
                       runs_.emplace_back(id, id);
                   // A null key marks every row of the kind, and rows() then filters nothing.
                   if (r.isNull(u"Chave"))
                       all_ = true;
                   else
                       keys.insert(r.integer(u"Chave"));
                   ++marks_;
                   return true;
               });
    // keys_ counts distinct keys and marks_ counts marks, so a key marked twice makes marks_
    // exceed keys_.
    keys_ = keys.size();
}

QString MarkedRows::rows(const QString& key, db::Params& params) const
{
    if (all_)
        return QStringLiteral("1 = 1");
    params.emplace_back(kind_);
    // The highest Id read bounds the subquery, so a mark committed after the constructor ran is
    // not among the rows returned.
    params.emplace_back(runs_.back().second);
    return QStringLiteral("%1 IN (SELECT Chave FROM %2 WHERE Tabela = ? AND Id <= ?)")
        .arg(key, db::schema::changeMarkTable);
}

bool MarkedRows::unchanged(const std::vector<std::int64_t>& keep) const
{
    // Compares counts only: no null mark, no key marked twice, and as many distinct keys as rows
    // to keep.
    return !all_ && marks_ == keys_ && keys_ == qsizetype(keep.size());
}

void MarkedRows::clear(db::Database& db, const std::vector<std::int64_t>& keep) const
{
    // Only the Ids read are deleted; a mark with an Id outside every run stays for the next start.
    for (const auto& [from, to] : runs_)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Tabela = ? AND Id BETWEEN ? AND ?")
                    .arg(db::schema::changeMarkTable),
                {kind_, from, to});
    // Each kept key gets a fresh mark, with a new Id.
    for (const std::int64_t key : keep)
        db.exec(QStringLiteral("INSERT INTO %1 (Tabela, Chave) VALUES (?, ?)").arg(db::schema::changeMarkTable),
                {kind_, key});
}

} // namespace lumiro::startup
