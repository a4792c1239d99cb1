#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace lumiro::report {
class WorkTables;
}

namespace lumiro::maintenance {

// One finding of the consistency check: what kind of record, which one, what
// is wrong and what the user is to do (or what the check did).
struct Problem {
    QString tipo;              // "A" notice, "R" receipt, "C" credit, "D" expense or revenue
    QString condominio;        // the record's condominium; empty when it has none
    std::int64_t numero = 0;   // document number or internal code; 0 when the record has none
    QString descricao;
    QString accao;

    // A blank line between the findings of two queries.
    bool isSeparator() const { return tipo.isEmpty() && condominio.isEmpty() && numero == 0 && descricao.isEmpty() && accao.isEmpty(); }
    bool operator==(const Problem&) const = default;
};

// The findings of a run in the order found: a blank first line, then the
// findings of each query, the groups of two queries apart by one blank line.
// A query whose rows all became repairs without an entry, or fell under a
// tolerance, leaves no blank line and no finding.
class ProblemList {
public:
    ProblemList();

    void add(Problem problem);
    // Ends the group of the query that just ran; the next finding starts a
    // new group.
    void endQuery();

    // Every line, the blank ones included.
    const std::vector<Problem>& entries() const { return entries_; }
    // Findings only (blank lines are not findings).
    std::int64_t findings() const { return findings_; }
    bool hasFindings() const { return findings_ > 0; }

private:
    std::vector<Problem> entries_;
    std::int64_t findings_ = 0;
    bool groupOpen_ = false;   // findings added since the last query ended
    bool gapDue_ = false;      // a blank line goes before the next finding
};

// Writes the lines into Tabela1 of the open work tables, in one transaction,
// after emptying it: Campo1 the action, Campo13 the kind, Campo12 the
// condominium, Campo17 the number, Campo2 the description.
void writeProblems(report::WorkTables& tables, const std::vector<Problem>& entries);
// The lines that Tabela1 holds, in the order written.
std::vector<Problem> readProblems(report::WorkTables& tables);

} // namespace lumiro::maintenance
