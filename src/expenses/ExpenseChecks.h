#pragma once

#include "core/CsvFile.h"
#include "core/db/Database.h"
#include "core/startup/StartupChecks.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// The start-up check of the expense and revenue documents, and what its
// window shows of them.
namespace lumiro::expenses {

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

// Documents of active condominiums whose zone lines do not add up to their
// total (or that have none), and expenses of any condominium without a charge
// run; by condominium, expenses before revenues, by number.
std::vector<ExpenseProblem> expenseDocuments(db::Database& db);

// The problem texts of the check.
QString problemaTotalDiferente();
QString problemaSemProcessamento();

// Adds the check to the start-up checks ("expense and revenue documents",
// whose failure the user is shown); it keeps what it finds in the result,
// which a failure leaves empty.
std::shared_ptr<const std::vector<ExpenseProblem>> addStartupChecks(startup::StartupChecks& checks);

// What the window of these documents shows: seven columns with headings from
// the text table; "R" marks a revenue, "D" an expense.
constexpr int kProblemasRecibosColumns = 7;
std::vector<int> problemasRecibosHeadingIds();
QStringList problemasRecibosCells(const ExpenseProblem& problem);

// Title of the printed list and of the exported file.
QString tituloProblemas();
// The header line of the exported file; it names all seven columns.
QString problemasRecibosCsvHeader();
// What each of the seven columns holds: the document's number is a value,
// the others texts (names and descriptions as typed).
csv::Kinds problemasRecibosCsvKinds();

// Raised by a printer of the problem list that could not print; the window
// then offers the CSV export instead.
class PrintFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lumiro::expenses
