#pragma once

#include "core/db/Database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lumiro::bench {

struct GeneratorOptions {
    std::uint64_t seed = 1;
    // 1.0 is a management firm of 200 condominiums, each with its zones and
    // 30 fractions, one in twenty (the second, the 22nd...) a building of
    // 100 fractions in four zones; the condominiums scale, the history does
    // not.
    double scale = 1.0;
    int years = 10;          // monthly history, up to December of lastYear
    int lastYear = 2024;
    // Bank accounts of general use, one for each count, holding that many
    // movements spread over the history: the movements window on one long
    // account (the rest of the firm is the same with or without them).
    std::vector<int> longAccounts;
};

// Faults planted on purpose, so that the start-up checks find something.
struct PlantedFaults {
    int noticesWithoutFraction = 0;
    int noticesWithoutPayer = 0;
    int receiptsRepairable = 0;      // payer 0, paid notices of a payer
    int receiptsUnrepairable = 0;    // payer 0, no lines
    int creditsWithoutPayer = 0;
    int expensesUnbalanced = 0;      // total differs from its zone lines
    int expensesWithoutLines = 0;
    int expensesWithoutRun = 0;      // expense without a charge run
    int payersWithPlaceholders = 0;  // "_" left in a NIB
};

struct GeneratedCounts {
    std::int64_t condominiums = 0, zones = 0, fractions = 0, payers = 0, suppliers = 0;
    std::int64_t processings = 0, notices = 0, receipts = 0, receiptLines = 0, credits = 0;
    std::int64_t expenses = 0, expenseLines = 0, movements = 0;
    PlantedFaults faults;

    // Notices, receipts, credits, expenses and revenues, bank movements.
    std::int64_t documents() const { return notices + receipts + credits + expenses + movements; }
};

using Progress = std::function<void(const QString& message)>;

// Fills a new database (schema and reference rows only; refused when it
// already holds condominiums) with the data of a condominium-management firm:
// condominiums with zones and fractions, payers and third parties, yearly
// budgets, monthly charge runs with their notices, receipts with their lines,
// credit notes, expenses and revenues with their zone lines, bank accounts
// with their movements and document links, and a few planted faults.
// The same seed and scale give the same database on either engine.
GeneratedCounts generateLargeDatabase(db::Database& db, const GeneratorOptions& options,
                                      const Progress& progress = {});

} // namespace lumiro::bench
