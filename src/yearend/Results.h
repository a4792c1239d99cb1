#pragma once

#include "yearend/YearEndFrame.h"

#include "core/Money.h"
#include "core/Reading.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The results of an exercise: what came in during the period (by kind of
// charge and by processing of the exercise), the debts of earlier exercises
// collected in it, and the opening and closing balances of the current
// management and of the reserve fund. The trial balance and the income
// statement start from these rows.
namespace lumiro::yearend {

// The kinds of the rows, as the reports lay them out by kind.
namespace kind {
inline constexpr int Fecho = 0;                 // the closing row
inline constexpr int SaldoInicialCorrente = 1;
inline constexpr int SaldoInicialFR = 2;
inline constexpr int BancoInicio = 3;            // an account at the day before the start
inline constexpr int BancoFim = 4;               // an account at the end
inline constexpr int DespesaOrcamento = 5;       // a heading's budget expenses paid
inline constexpr int DespesaOutra = 6;           // a heading's other expenses paid
inline constexpr int Anteriores = 7;             // debts of earlier exercises collected
inline constexpr int ReceitaOrcamento = 8;       // a heading's budget revenues collected
inline constexpr int ReceitaOutra = 9;           // a heading's other revenues collected
inline constexpr int Receita = 10;               // income of the period
inline constexpr int AnterioresFR = 12;          // reserve-fund revenues of earlier exercises collected
inline constexpr int SaldoFinalCorrente = 13;
inline constexpr int SaldoFinalFR = 14;
inline constexpr int BancosInicioCorrente = 15;  // totals of the accounts at the day before the start
inline constexpr int BancosInicioFR = 16;
inline constexpr int BancosFimCorrente = 17;     // totals of the accounts at the end
inline constexpr int BancosFimFR = 18;
} // namespace kind

// A row of the results: its kind, label and amount (none when the sum is
// over no rows), "O" or "F" on the budget's and reserve fund's income; a
// multi-year processing of an earlier exercise also carries its debt at
// the start, its expenses unpaid at the start, those paid in the period and
// the debt still open.
struct ResultRow {
    int kind = 0;
    QString rotulo{};
    std::optional<Money> valor{};
    QString fundo{};
    std::optional<Money> divida{}, despesasPorPagar{}, despesasPagas{}, emAberto{};
    // A bank account's rows: its number, and its type.
    QString conta{};
    std::optional<int> tipoConta{};
};

struct Results {
    ReportPeriod period;
    std::vector<ResultRow> rows;
    Money resultado;   // the current management's result of the period
};

// The results of the exercise of a condominium, from the budget's start to
// `ate` or the budget's end. Refused: no budget (11609), an end box
// outside the budget (10650). `languageOffset` for the labels.
Reading<Results> results(db::Database& db, const QString& codCondominio, int exercicio, const std::optional<QDate>& ate,
                         int languageOffset);

} // namespace lumiro::yearend
