#pragma once

#include "maintenance/ProblemList.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumiro {
struct Session;
}

namespace lumiro::db {
class Database;
}

namespace lumiro::maintenance {

// The checks of the consistency run, in the order they run: the four
// document checks, then the budgets, the budget headings and the charge runs.
// The values check last: the paid part of each notice of the chosen
// condominiums against its receipt lines.
enum class Check { Avisos, Recibos, Creditos, Despesas, Orcamentos, Rubricas, Processamentos, Valores };

// The date repairs some steps make, each on the rows its query found.
enum class Repair {
    None,
    // A notice without a readable due date takes its issue date as due date.
    DueDateMissing,
    // A notice due before it was issued takes its issue date as due date.
    DueBeforeIssue,
    // An expense paid before its date takes its date as payment date.
    PaidBeforeDate,
    // An expense whose payment date cannot be read takes its date.
    PaymentDateUnreadable,
    // A notice that no receipt line pays takes its value as debit again.
    DebitReset,
};
inline constexpr int kRepairKinds = 5;

// Where a finding's condominium comes from.
enum class CondominiumFrom {
    Column,     // the row's CodCondominio
    None,       // the record has none: empty
    CodeHead,   // the first four characters of the row's CodDespesa
};

// A step's query by its parts: SELECT `columns` FROM `from` WHERE `where`
// ORDER BY `order`. Steps reading the same source in the same order are read
// with one scan testing each step's condition.
struct StepQuery {
    QString columns; // separated by ", "
    QString from;
    QString where;
    QString order;
};

// One step of a check, written once as data. The query selects
// `numberColumn` (and CodCondominio when the condominium comes from it);
// NOT_A_DATE(Column) in it stands for the engine's test of a value that is
// not a date, and every "?" receives the future-date limit.
struct DocumentStep {
    Check box;
    char tipo;                 // the kind letter of its findings
    int step;                  // 1.. within its check (the steps made per column share one)
    StepQuery query;
    const char* numberColumn;  // null: the finding's number is 0
    CondominiumFrom condominium;
    int descricao;             // text id; 0 where the repair decides
    int accao;                 // text id; 0 for an empty action or where the repair decides
    bool futureDate = false;   // the description names the months: text, blank, N, blank, "meses"
    bool debitTolerance = false; // a notice's Debito above Valor by more than the tolerance only
    Repair repair = Repair::None;
    // Steps made from a table's columns: the column the description names
    // between its two texts ("Campo", the column, `descricaoFim`).
    QString coluna{};
    int descricaoFim = 0;
    // The row's column whose text goes before the description (a heading's name).
    const char* nameColumn = nullptr;
};

// Every step of the checks, in order.
const std::vector<DocumentStep>& documentSteps();
// The steps of one check.
std::vector<DocumentStep> stepsOf(Check box);

// The status text of a check ("A verificar avisos...").
int statusText(Check box);
// The progress bar's maximum for a check: its last step's number.
int stepCount(Check box);

// What the checks need to know of the run.
struct DocumentRun {
    QDate limite;              // today plus N calendar months: later dates are future-date findings
    QString meses;             // N as the months box shows it, for the descriptions
    // The user who asks for the repairs; none: findings only. Whether he
    // may make them is decided where they are written (repairsAllowed).
    Session* repairer = nullptr;
    int languageOffset = 0;
};

// Whether the run's repairs are made: its user is an administrator.
// Otherwise every repair is withheld and counted as such.
bool repairsAllowed(const DocumentRun& run);

// Rows each repair changed, and rows a repair would have changed had the
// user been allowed to repair.
struct RepairCounts {
    std::array<std::int64_t, kRepairKinds> changed{};
    std::int64_t withheld = 0;
    std::int64_t total() const
    {
        std::int64_t n = 0;
        for (std::int64_t c : changed)
            n += c;
        return n;
    }
};

// The largest excess of Debito over Valor a notice may show without being a
// finding.
inline constexpr std::int64_t kDebitToleranceCents = 5;

// Runs one step: its query, its findings added to `problems` (the query's
// group ended when it returned rows) and, with repairs, its repairs in one
// transaction whose every update tests its condition again. Throws
// db::DbError; repairs of earlier steps stay.
void runStep(db::Database& db, const DocumentStep& step, const DocumentRun& run, ProblemList& problems,
             RepairCounts& counts);

// Runs steps in their order, as runStep would one after the other, but with
// one scan for the steps that read the same rows in the same order: the
// steps of a stretch between two repair steps (a repair step closing its
// stretch, so that the steps after it read what it changed) whose queries
// share their source and order are read by one query testing each step's
// condition. `starting` is told before each step.
void runSteps(db::Database& db, const std::vector<DocumentStep>& steps, const DocumentRun& run, ProblemList& problems,
              RepairCounts& counts, const std::function<void(const DocumentStep&)>& starting = {});
// The scans of runSteps: the indexes of the steps each reads, in order.
std::vector<std::vector<std::size_t>> scanGroups(const std::vector<DocumentStep>& steps);

// The SQL of a step on `db`'s engine.
QString stepSql(const db::Database& db, const DocumentStep& step);

} // namespace lumiro::maintenance
