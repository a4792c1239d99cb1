#pragma once

#include "core/CsvFile.h"
#include "core/startup/ProblemDocuments.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::startup {

// What the two problem windows show, without a screen.

// Notices, receipts and credits without a fraction or payer: three columns,
// and for each kind with findings a heading row ("Aviso", "Recibo",
// "Credito" in the first column) followed by one row per document with the
// condominium code and the document number.
QStringList problemasHeadings();
QString kindHeading(DocumentProblem::Kind kind);
std::vector<QStringList> problemasRows(const std::vector<DocumentProblem>& documents);

// Expense and revenue documents: seven columns with headings from the text
// table; "R" marks a revenue, "D" an expense.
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

} // namespace lumiro::startup
