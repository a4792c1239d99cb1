/*
 * Builds report 102, the documents flagged by the expense check. Rows come either from the options
 * or from running expenseDocuments now and converting its results. Rows are made unique by key and
 * sorted, then tabulated in groups per condominium, each group with the condominium's code and
 * name as its header.
 */
#include "ExpenseProblemReport.h"

#include "core/TextCompare.h"
#include "core/report/Tabulation.h"
#include "expenses/ExpenseChecks.h"

#include <algorithm>
#include <set>

namespace lumiro::expenses {


report::Values expenseProblemValues(std::vector<ExpenseProblemRow> rows)
{
    // The report selects documents by key: a document found by two checks
    // prints once.
    std::set<std::int64_t> seen;
    // remove_if keeps the first row for each key, because set::insert reports false for a key
    // already seen.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const ExpenseProblemRow& r) { return !seen.insert(r.codDespesa).second; }),
               rows.end());
    // Within a condominium, expenses (receita false) come before revenues, then rows follow by
    // number. The stable sort keeps duplicate keys in their input order.
    std::stable_sort(rows.begin(), rows.end(), [](const ExpenseProblemRow& a, const ExpenseProblemRow& b) {
        const int c = text::compare(a.codCondominio, b.codCondominio);
        if (c != 0)
            return c < 0;
        if (a.receita != b.receita)
            return !a.receita;
        return a.numero < b.numero;
    });

    report::Tabulation table;
    for (const ExpenseProblemRow& r : rows) {
        report::Values row;
        row.set(QStringLiteral("Tipo"), r.receita ? QStringLiteral("R") : QStringLiteral("D"));
        row.set(QStringLiteral("Numero"), r.numero);
        row.set(QStringLiteral("Fornecedor"), r.fornecedor);
        row.set(QStringLiteral("Rubrica"), r.rubrica);
        report::Values header;
        header.set(QStringLiteral("CodCondominio"), r.codCondominio);
        header.set(QStringLiteral("NomeCondominio"), r.nomeCondominio);
        // Rows are grouped by condominium code and carry the code and name as the group header.
        table.add(row, {}, r.codCondominio, header);
    }

    report::Values v;
    table.writeTo(v);
    return v;
}

std::vector<ExpenseProblemRow> expenseProblemRows(const std::vector<ExpenseProblem>& problems)
{
    std::vector<ExpenseProblemRow> rows;
    rows.reserve(problems.size());
    for (const ExpenseProblem& p : problems)
        rows.push_back({p.codDespesa, p.receita, p.condominio, p.nomeCondominio, p.numero, p.fornecedor, p.rubrica});
    return rows;
}

report::BuiltReport expenseProblemReport(std::vector<ExpenseProblemRow> rows)
{
    report::BuiltReport built;
    built.title = QStringLiteral("Documentos com problemas");
    built.values = expenseProblemValues(std::move(rows));
    return built;
}

report::BuiltReport expenseProblemReport(db::Database& db, const ExpenseProblemOptions& options)
{
    // Given rows are used even when the vector is empty; the check runs only when rows is absent.
    return expenseProblemReport(options.rows ? *options.rows
                                             : expenseProblemRows(expenseDocuments(db)));
}

void registerExpenseProblemReport(report::ReportRegistry& registry)
{
    registry.add(kExpenseProblemReport,
                 [](db::Database& db, const ExpenseProblemOptions& options, const report::ReportContext&) {
                     return expenseProblemReport(db, options);
                 });
}

} // namespace lumiro::expenses
