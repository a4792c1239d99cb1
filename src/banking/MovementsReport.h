#pragma once

#include "core/Money.h"
#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The movements report of an account (report 77, C_rMovimentos): the
// movements of a period with a running balance from the balance the account
// had the day before it.
namespace lumiro::banking {

struct MovementsReportOptions {
    std::int64_t conta = 0;
    QDate desde;              // "Desde o dia"; invalid for none
    QDate ate;                // "até"; invalid for today
    QString rubrica;          // a heading's name; blank or unknown for every heading
    bool porDataValor = false; // ordered by value date, else by movement date
    QDate hoje;               // invalid: the day the report is built
};

inline constexpr report::ReportNumber<MovementsReportOptions> kMovementsReport{77};

struct MovementsReportData {
    int refusal = 0;          // "Conta inexistente!" when the account is gone
    report::Values values;
};

class MovementsReport {
public:
    // The period runs from "Desde o dia" (01-01-1900 without it) to "até"
    // (today without it); the opening balance is the account's balance on the
    // day before "Desde o dia", 0 without it. The condominium named is the
    // first linked to the account unless it is a general-use account (type 4).
    // Values: "periodo", "condominio", "conta", "saldoInicial", "saldoFinal",
    // "linhas" (DataMov, DataValor, Descricao, Debito, Credito, Saldo and the
    // flag eDebito) and the totals of Debito and Credito.
    static MovementsReportData values(db::Database& db, const MovementsReportOptions& options, int languageOffset);

    // The part every listing of an account's movements shares: the rows of
    // `sql` (DataMov, DataValor, Descricao, Valor, in print order) with the
    // balance after each from `opening`, the totals, the account and
    // condominium texts and both balances.
    static void writeMovements(db::Database& db, const QString& sql, const db::Params& params, Money opening,
                               const QString& conta, const QString& condominio, report::Values& values);
};

// An account's report titled `titleId`: its values, or its refusal (the
// account gone) as std::invalid_argument with the refusal's text.
report::BuiltReport accountReport(int refusal, report::Values values, int titleId, int languageOffset);

// Registers the bank's reports for asking by number: 42 and 62 (their
// options in their headers) and 77, whose command-line options are "conta"
// (the account's code), "desde" and "ate" (dates; either may be left out),
// "rubrica" (a heading's name) and "porDataValor". An account that no longer
// exists is refused (std::invalid_argument with its message).
void registerReports(report::ReportRegistry& registry);

} // namespace lumiro::banking
