// The typed amount cells of every grid of the program, one row a grid: what
// a run of keys leaves in the cell, what a cell reads as, and how an amount
// is shown in it. Each grid's column comes from its own subsystem, so that a
// grid typing by another rule than its own shows here.
#include "budgets/BudgetRules.h"
#include "processing/OneOffDistribution.h"
#include "processing/OneOffSimulation.h"
#include "expenses/PaymentRun.h"
#include "expenses/ZoneSplit.h"
#include "receivables/Allocation.h"

#include "core/AmountColumn.h"

#include <gtest/gtest.h>

#include <optional>

using namespace lumiro;

namespace {

constexpr char kBack = '\b'; // Backspace among the keys typed

Money amount(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace

TEST(AmountCellsTest, KeysTypedIntoEachGridsCell)
{
    const struct {
        const char* grid;
        AmountColumn column;
        const char* cell; // before
        const char* keys; // typed one by one; "\b" is Backspace
        const char* after;
    } cases[] = {
        // Budget zone grids (heading, reserve fund): digits and commas, "."
        // as ",", a minus only into an empty cell, other keys ignored.
        {"budget zones", budgets::kZoneCell, "12", "3", "123"},
        {"budget zones", budgets::kZoneCell, "12", ".", "12,"},
        {"budget zones", budgets::kZoneCell, "12", ",", "12,"},
        {"budget zones", budgets::kZoneCell, "1,2", ",", "1,2,"},
        {"budget zones", budgets::kZoneCell, "", "-", "-"},
        {"budget zones", budgets::kZoneCell, "1", "-", "1"},
        {"budget zones", budgets::kZoneCell, "12", "a", "12"},
        {"budget zones", budgets::kZoneCell, "12", "\b", "1"},
        {"budget zones", budgets::kZoneCell, "", "\b", ""},
        // Manual split over a zone's fractions: no minus at all.
        {"fraction split", budgets::kFractionCell, "", "-", ""},
        {"fraction split", budgets::kFractionCell, "66,67", "\b6-", "66,66"},
        // One-off processing's fractions: a minus anywhere, commas as many
        // as typed; the amounts are checked when the processing is written.
        {"one-off fractions", processing::oneoff::kAmountCell, "", "1.5", "1,5"},
        {"one-off fractions", processing::oneoff::kAmountCell, "", "-1-2,,x ", "-1-2,,"},
        {"one-off fractions", processing::oneoff::kAmountCell, "12", "\b\b\b", ""},
        // One-off simulation's first share: one comma, no minus.
        {"one-off simulation", processing::kShareCell, "", "12.5,x3", "12,53"},
        {"one-off simulation", processing::kShareCell, "12,53", "\b", "12,5"},
        {"one-off simulation", processing::kShareCell, "", "-", ""},
        // An expense's zone shares: a minus only into an empty cell.
        {"expense zones", expenses::kValorZona, "", "-3.7-", "-3,7"},
        {"expense zones", expenses::kValorZona, "0,00", "\b\b\b\b-", "-"},
        // A payment run's amounts: ten characters at most, no minus; other
        // keys ignored.
        {"payment run", expenses::kValorPagamento, "", "12x34.5678901", "1234,56789"},
        {"payment run", expenses::kValorPagamento, "1234,56789", "\b", "1234,5678"},
        {"payment run", expenses::kValorPagamento, "", "-1 ", "1"},
        // Receiving: a notice's amount holds ten characters, a credit's has
        // no limit of its own; no minus in either.
        {"receiving notices", receivables::celulaLiquidar(), "", "7.25", "7,25"},
        {"receiving notices", receivables::celulaLiquidar(), "", "12345678901\b", "123456789"},
        {"receiving notices", receivables::celulaLiquidar(), "", "-5", "5"},
        {"receiving credits", receivables::celulaCreditar(), "", "123456789012", "123456789012"},
    };
    for (const auto& c : cases) {
        QString cell = QString::fromLatin1(c.cell);
        for (const char* k = c.keys; *k; ++k) {
            const QChar key = *k == kBack ? AmountColumn::kBackspace : QChar::fromLatin1(*k);
            cell = c.column.afterKey(cell, key).value_or(cell);
        }
        EXPECT_EQ(cell, QString::fromLatin1(c.after)) << c.grid << ": \"" << c.cell << "\" + " << c.keys;
    }
}

TEST(AmountCellsTest, WhatEachGridsCellReadsAs)
{
    const struct {
        const char* grid;
        AmountColumn column;
        const char* text;
        std::optional<const char*> amount; // none: no amount
    } cases[] = {
        // Budget grids: four decimals, halves to even; a leading minus.
        {"budget zones", budgets::kZoneCell, " 12.5 ", "12,5"},
        {"budget zones", budgets::kZoneCell, ",5", "0,5"},
        {"budget zones", budgets::kZoneCell, "1,00005", "1"},
        {"budget zones", budgets::kZoneCell, "1,00015", "1,0002"},
        {"budget zones", budgets::kZoneCell, "-0,5", "-0,5"},
        {"budget zones", budgets::kZoneCell, "", {}},
        {"budget zones", budgets::kZoneCell, " ", {}},
        {"budget zones", budgets::kZoneCell, "X", {}},
        {"budget zones", budgets::kZoneCell, "-", {}},
        {"budget zones", budgets::kZoneCell, ",", {}},
        {"budget zones", budgets::kZoneCell, "1,2,3", {}},
        {"budget zones", budgets::kZoneCell, "1-", {}},
        {"budget zones", budgets::kZoneCell, "1.234,5", {}},
        {"budget zones", budgets::kZoneCell, "12a", {}},
        {"one-off fractions", processing::oneoff::kAmountCell, "1234.5", "1234,5"},
        {"one-off fractions", processing::oneoff::kAmountCell, "-1-2", {}},
        // Simulation shares: halves away from zero; a computed share may be
        // negative.
        {"one-off simulation", processing::kShareCell, "1,00005", "1,0001"},
        {"one-off simulation", processing::kShareCell, "-33,33", "-33,33"},
        // Payment run: to the cent, halves to even; a negative document's
        // whole value, double-clicked into the cell, reads.
        {"payment run", expenses::kValorPagamento, "10,005", "10"},
        {"payment run", expenses::kValorPagamento, "10,015", "10,02"},
        {"payment run", expenses::kValorPagamento, "-3,00", "-3"},
        {"payment run", expenses::kValorPagamento, "1,2,3", {}},
    };
    for (const auto& c : cases) {
        const std::optional<Money> read = c.column.read(QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.amount ? std::optional<Money>(amount(*c.amount)) : std::nullopt)
            << c.grid << ": \"" << c.text << "\"";
    }
}

TEST(AmountCellsTest, HowEachGridShowsAnAmount)
{
    const struct {
        const char* grid;
        AmountColumn column;
        const char* amount;
        const char* shown;
    } cases[] = {
        {"budget zones", budgets::kZoneCell, "1234,50", "1234,5"},
        {"budget zones", budgets::kZoneCell, "-0,125", "-0,125"},
        {"one-off fractions", processing::oneoff::kAmountCell, "100", "100"},
        {"expense zones", expenses::kValorZona, "0", "0,00"},
        {"expense zones", expenses::kValorZona, "12,345", "12,35"}, // halves away from zero
        {"payment run", expenses::kValorPagamento, "1234,5", "1234,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.column.shown(amount(c.amount)), QString::fromLatin1(c.shown)) << c.grid << ": " << c.amount;
}
