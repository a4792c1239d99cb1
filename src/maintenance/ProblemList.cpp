/*
 * Collects the findings of a consistency run as display lines and moves them to and from the
 * Tabela1 work table. ProblemList starts with one blank line, and add() together with endQuery()
 * mark each query's group, so that the first finding of a later group gets one blank line before
 * it. writeProblems() stores every line, blanks included, and readProblems() rebuilds them in the
 * same field order.
 */
#include "ProblemList.h"

#include "core/db/Database.h"
#include "core/report/WorkTables.h"

namespace lumiro::maintenance {

// The single default Problem is the leading blank line; isSeparator() holds for it.
ProblemList::ProblemList()
    : entries_(1)
{
}

void ProblemList::add(Problem problem)
{
    // Example: add(a), add(b), endQuery(), endQuery(), add(c) gives blank, a, b, blank, c, with
    // findings() equal to 3.
    if (gapDue_) {
        entries_.emplace_back();
        gapDue_ = false;
    }
    entries_.push_back(std::move(problem));
    ++findings_;
    groupOpen_ = true;
}

void ProblemList::endQuery()
{
    // A query that added nothing leaves no gap due, so empty queries never stack blank lines.
    if (groupOpen_)
        gapDue_ = true;
    groupOpen_ = false;
}

void writeProblems(report::WorkTables& tables, const std::vector<Problem>& entries)
{
    using report::WorkTable;
    db::Transaction tx(tables.db());
    tables.clear(WorkTable::Tabela1);
    for (const Problem& p : entries)
        tables.insert(WorkTable::Tabela1, {{QStringLiteral("Campo1"), p.accao},
                                           {QStringLiteral("Campo13"), p.tipo},
                                           {QStringLiteral("Campo12"), p.condominio},
                                           {QStringLiteral("Campo17"), p.numero},
                                           {QStringLiteral("Campo2"), p.descricao}});
    tx.commit();
}

std::vector<Problem> readProblems(report::WorkTables& tables)
{
    std::vector<Problem> out;
    for (const db::Row& r : tables.rows(report::WorkTable::Tabela1))
        out.push_back({r.text(u"Campo13"), r.text(u"Campo12"), r.integer(u"Campo17"), r.text(u"Campo2"),
                       r.text(u"Campo1")});
    return out;
}

} // namespace lumiro::maintenance
