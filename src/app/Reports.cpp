/*
 * Gathers the report builders of every subsystem into one report::ReportRegistry, so that any
 * report can be looked up by its number in a single place. registerReports hands the same registry
 * to each subsystem's register function in turn, and each adds the builders of its own reports
 * with the option names they read. Both the window program and the command-line report writer fill
 * a registry this way before any lookup. The writer then asks it whether a number is known (has),
 * for that report's option names (optionNames) and to build the report (buildFromArguments).
 */
#include "Reports.h"

#include "banking/MovementsReport.h"
#include "budgets/CondominiumSheets.h"
#include "budgets/InsuranceReport.h"
#include "condominiums/CondominiumListReport.h"
#include "correspondence/AssemblyReports.h"
#include "correspondence/Circulars.h"
#include "correspondence/RegisteredMail.h"
#include "correspondence/ReserveFundDeclaration.h"
#include "correspondence/CollectionLetterReport.h"
#include "entities/Payers.h"
#include "expenses/ExpenseProblemReport.h"
#include "expenses/PaymentLetter.h"
#include "expenses/TransferOrders.h"
#include "listings/AccountStatement.h"
#include "listings/CashMap.h"
#include "listings/BudgetedHeadings.h"
#include "listings/ChequeDeposit.h"
#include "listings/DirectDebitList.h"
#include "listings/Litigation.h"
#include "listings/TaxDeclaration.h"
#include "listings/CondominiumsAccount.h"
#include "listings/DebtAgeing.h"
#include "listings/FractionAccount.h"
#include "listings/FractionAccountAtDate.h"
#include "listings/OutstandingValues.h"
#include "listings/PayerAccount.h"
#include "listings/SummaryTables.h"
#include "listings/ThirdPartyAccount.h"
#include "listings/ProcessingAccount.h"
#include "maintenance/ConsistencyReport.h"
#include "occurrences/AgendaPrinting.h"
#include "processing/NoticeReport.h"
#include "processing/SimulationReports.h"
#include "receivables/DocumentListReport.h"
#include "receivables/ReceiptReports.h"
#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"
#include "yearend/ExerciseAnalysis.h"
#include "yearend/FractionBalance.h"
#include "yearend/ThirdPartyBalance.h"
#include "yearend/TrialBalance.h"

namespace lumiro::app {

// Takes only the registry, with no session, settings or database, so it can run before anything is
// loaded. The report writer fills the registry before it checks its arguments, so that its help
// text can list a known report's option names.
void registerReports(report::ReportRegistry& registry)
{
    // Each call adds only its own report numbers. If a call is dropped, has no longer finds its
    // numbers, and the report writer then fills those reports from the workstation's work tables
    // instead of building them from the databases.
    condominiums::registerReports(registry);
    entities::registerReports(registry);
    budgets::registerReports(registry);
    // Budgets registers in two calls, one for its general reports and one for the condominium
    // sheets, so each of them can be dropped on its own.
    budgets::registerCondominiumSheets(registry);
    banking::registerReports(registry);
    processing::registerReports(registry);
    processing::registerSimulationReports(registry);
    receivables::registerReports(registry);
    receivables::registerDocumentList(registry);
    listings::registerFractionAccountReports(registry);
    listings::registerFractionAccountAtDateReports(registry);
    listings::registerAccountStatementReport(registry);
    listings::registerPayerAccountReports(registry);
    listings::registerProcessingAccountReports(registry);
    listings::registerOutstandingReport(registry);
    listings::registerAgeingReports(registry);
    listings::registerChequeDepositReport(registry);
    listings::registerCashMapReport(registry);
    listings::registerLitigationReport(registry);
    listings::registerBudgetedHeadingsReport(registry);
    listings::registerDirectDebitReport(registry);
    listings::registerTaxDeclarationReport(registry);
    listings::registerSummaryTablesReport(registry);
    listings::registerCondominiumsAccountReport(registry);
    listings::registerThirdPartyAccountReports(registry);
    maintenance::registerReports(registry);
    correspondence::registerReports(registry);
    correspondence::registerAssemblyReports(registry);
    correspondence::registerCircularReport(registry);
    correspondence::registerDeclarationReport(registry);
    correspondence::registerRegisteredMailReports(registry);
    occurrences::registerReports(registry);
    expenses::registerReports(registry);
    expenses::registerPaymentReports(registry);
    expenses::registerExpenseProblemReport(registry);
    // The year-end reports come last, one call per report family (balance sheet, justification,
    // analysis, trial balance, fraction and third-party balances).
    yearend::registerBalanceSheetReport(registry);
    yearend::registerJustificationReports(registry);
    yearend::registerAnalysisReports(registry);
    yearend::registerTrialBalanceReports(registry);
    yearend::registerFractionBalanceReports(registry);
    yearend::registerThirdPartyBalanceReports(registry);
}

} // namespace lumiro::app
