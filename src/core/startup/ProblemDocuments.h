#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace lumiro::startup {

// A notice, receipt or credit that names no fraction or no payer.
struct DocumentProblem {
    enum class Kind { Aviso, Recibo, Credito };
    Kind kind = Kind::Aviso;
    QString condominio;        // condominium code
    std::int64_t numero = 0;   // the document's number within its condominium
};

// An expense or extraordinary revenue whose zone lines do not add up to its
// total, that has no zone line, or an expense without a charge run.
struct ExpenseProblem {
    std::int64_t codDespesa = 0;
    bool receita = false;      // TDespesa.E: a revenue
    QString condominio;
    QString nomeCondominio;
    std::int64_t numero = 0;   // NReceita of a revenue, NDespesa of an expense
    QString fornecedor;        // third party's name (empty when none)
    QString rubrica;           // heading's name (empty when none)
    QString problema;          // the problem, as the user reads it
};

// The checks of one opening, each run on its own.
enum class Check {
    OccurrenceRights,   // rights rows of the occurrence windows
    NoticesWithoutOwner,
    ReceiptsWithoutPayer,
    CreditsWithoutPayer,
    ExpenseDocuments,
    PayerBankNumbers,
};
QString checkName(Check check);

// A check that could not run; the other checks ran regardless.
struct CheckFailure {
    Check check = Check::OccurrenceRights;
    int legacyNumber = 0;      // the error number the error reporter shows
    QString message;           // the engine's description
    // Only the expense check's failure is shown to the user (through the
    // error reporter, with the error number as location); the others are
    // for the log.
    bool shownToUser() const { return check == Check::ExpenseDocuments; }
};

// What the start-up checks found: the rows of the two problem windows and
// the checks that failed.
struct ProblemDocuments {
    std::vector<DocumentProblem> documents;   // notices, receipts, credits
    std::vector<ExpenseProblem> expenses;     // expense and revenue documents
    std::vector<CheckFailure> failures;
    std::int64_t repairedReceipts = 0;        // receipts given the payer of the notices they paid
    std::int64_t occurrenceRightsAdded = 0;   // TAcessos rows added
    std::int64_t payersCleaned = 0;           // payers whose bank numbers lost their "_"

    bool hasProblems() const { return !documents.empty() || !expenses.empty(); }
};

// Raised by a printer of the problem list that could not print; the window
// then offers the CSV export instead.
class PrintFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lumiro::startup
