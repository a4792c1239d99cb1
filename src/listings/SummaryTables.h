#pragma once

#include "listings/Listing.h"

#include "core/Money.h"
#include "core/report/ReportRegistry.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The summary tables of one condominium over the months of an exercise
// (report 88): the quotas paid or outstanding per fraction, the expenses,
// the extraordinary revenues or the expenses paid per heading, each month a
// column, plainly or separated by processing type.
namespace lumiro::listings {

// The tables, in the order of the window's choices.
enum class SummaryTable { QuotasLiquidadas = 0, Despesas, ReceitasExtraordinarias, QuotasPorLiquidar, DespesasPagas };

struct SummaryTableRequest {
    QString condominio;                 // the condominium box's text ("code - name" or a code)
    QString exercicio;                  // the exercise box's text
    QString inicio;                     // the budget's first and last day as the boxes hold them (dd-mm-yyyy)
    QString fim;
    std::optional<std::int64_t> zona;   // the quota tables' zone; none: every fraction
    SummaryTable tabela = SummaryTable::QuotasLiquidadas;
    bool porTipo = false;               // "Separar por tipo de processamento"
};

// The boxes a refusal focuses.
enum class SummaryTableField { None = 0, Condominio, Exercicio, Inicio, Fim };

// The twelve month columns of a period: column k is the calendar month k
// months after the start's month; amounts go in the columns up to the
// number of month boundaries of the period (a period longer than twelve
// months shows its first twelve).
struct MonthColumns {
    std::array<QDate, 12> months{};   // the first day of each column's month
    int filled = 0;                   // columns 0 .. filled - 1 hold amounts
    // The column of a day; none outside the twelve months.
    std::optional<int> columnOf(const QDate& day) const;
};
MonthColumns monthColumns(const QDate& inicio, const QDate& fim);

// The processing types of the tables by type, in their order.
inline constexpr std::array<const char*, 7> kProcessingTypes{"O", "F", "S", "E", "P", "J", "C"};

// The check of the window's criteria, in its order: a blank condominium
// (11761), an exercise that is not a number (10927), a start (10645) or an
// end (10644) that is not a date; 0 when they pass.
Refusal checkSummaryCriteria(const SummaryTableRequest& request);

// The exercise box ("####") as it is left: blank, or a year typed whole;
// a year partly typed or any other text is refused with 10927.
bool exerciseBoxLeaves(const QString& maskedText);

// The budget dates of a condominium's exercise (the box's text, read as a
// year); none when the exercise is not a number or has no budget.
struct BudgetDates {
    QDate inicio;
    QDate fim;
};
std::optional<BudgetDates> summaryBudgetDates(db::Database& db, const QString& codCondominio, const QString& exercicio);

// The listing: the "MESES" row, one row per fraction (or heading), or per
// fraction (heading) and type, and the total rows, in Tabela1. Refuses what
// checkSummaryCriteria refuses and a condominium that is unknown or not
// active.
ListingOutcome listaQuadroResumo(db::Database& db, const SummaryTableRequest& request, const ListingContext& context);

// The preview's caption of a table (text id).
int summaryCaption(SummaryTable table, bool porTipo);

// Registers report 88. Command-line options: "condominio", "exercicio",
// "de", "ate" (dd-mm-yyyy), "zona" (a zone's code), "quadro" (liquidadas,
// despesas, receitas, porliquidar, pagas), "tipo" (1 or 0).
void registerSummaryTablesReport(report::ReportRegistry& registry);

} // namespace lumiro::listings
