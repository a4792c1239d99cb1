/*
 * Turns the expense-check findings into the values of the "Documentos com problemas" report. Rows
 * come either from the options or from running the expense check on the database, and are
 * converted from the start-up problem records. Duplicates of a document key are dropped, and the
 * rest are sorted by condominium code, then expenses before revenues, then by number. They are
 * then laid out through a Tabulation with one group per condominium, whose header carries its code
 * and name.
 */
#include "ExpenseProblemReport.h"

#include "core/TextCompare.h"
#include "core/report/Tabulation.h"
#include "core/startup/StartupChecks.h"

#include <algorithm>
#include <set>

namespace lumiro::report {

Values expenseProblemValues(std::vector<ExpenseProblemRow> rows)
{
    // The report selects documents by key: a document found by two checks
    // prints once.
    std::set<std::int64_t> seen;
    // The set's insert fails for a key already seen, so the first row of each codDespesa stays and
    // later ones go; remove_if keeps the survivors in their order.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const ExpenseProblemRow& r) { return !seen.insert(r.codDespesa).second; }),
               rows.end());
    // Within one condominium an expense (receita false) sorts before a revenue. For example D 5, R
    // 2 and D 3 give D 3, D 5, R 2; stable_sort keeps equal rows as they came.
    std::stable_sort(rows.begin(), rows.end(), [](const ExpenseProblemRow& a, const ExpenseProblemRow& b) {
        const int c = text::compare(a.codCondominio, b.codCondominio);
        if (c != 0)
            return c < 0;
        if (a.receita != b.receita)
            return !a.receita;
        return a.numero < b.numero;
    });

    Tabulation table;
    for (const ExpenseProblemRow& r : rows) {
        Values row;
        row.set(QStringLiteral("Tipo"), r.receita ? QStringLiteral("R") : QStringLiteral("D"));
        row.set(QStringLiteral("Numero"), r.numero);
        row.set(QStringLiteral("Fornecedor"), r.fornecedor);
        row.set(QStringLiteral("Rubrica"), r.rubrica);
        Values header;
        header.set(QStringLiteral("CodCondominio"), r.codCondominio);
        header.set(QStringLiteral("NomeCondominio"), r.nomeCondominio);
        // The condominium code is the group key, so rows of one condominium share the header built
        // just above.
        table.add(row, {}, r.codCondominio, header);
    }

    Values v;
    table.writeTo(v);
    return v;
}

std::vector<ExpenseProblemRow> expenseProblemRows(const std::vector<startup::ExpenseProblem>& problems)
{
    std::vector<ExpenseProblemRow> rows;
    rows.reserve(problems.size());
    for (const startup::ExpenseProblem& p : problems)
        rows.push_back({p.codDespesa, p.receita, p.condominio, p.nomeCondominio, p.numero, p.fornecedor, p.rubrica});
    return rows;
}

BuiltReport expenseProblemReport(std::vector<ExpenseProblemRow> rows)
{
    BuiltReport built;
    built.title = QStringLiteral("Documentos com problemas");
    built.values = expenseProblemValues(std::move(rows));
    return built;
}

BuiltReport expenseProblemReport(db::Database& db, const ExpenseProblemOptions& options)
{
    // Rows given in the options are copied and used as they are; otherwise the expense check runs
    // now on `db`.
    return expenseProblemReport(options.rows ? *options.rows
                                             : expenseProblemRows(startup::StartupChecks::expenseDocuments(db)));
}

} // namespace lumiro::report
