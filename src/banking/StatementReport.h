#pragma once

#include "core/report/ReportRegistry.h"
#include "core/report/Values.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The account statement (report 62, C_rExtracto): an account's movements of
// a period by movement date or value date, reconciled, not reconciled or
// both, with the balance before the period and after each movement.
namespace lumiro::banking {

// The date the period and the order go by.
enum class StatementDate { Movimento, Valor };
// The movements printed, in the order of the window's options.
enum class StatementState { Conferidos, PorConferir, Todos };

struct StatementOptions {
    std::int64_t conta = 0;
    QDate desde;                                    // invalid: from 01-01-1900
    QDate ate;                                      // invalid: to today
    StatementDate baseado = StatementDate::Movimento;
    StatementDate ordem = StatementDate::Movimento;
    StatementState estado = StatementState::Todos;
    QDate hoje;                                     // invalid: the day the report is built
};

inline constexpr report::ReportNumber<StatementOptions> kStatementReport{62};

struct StatementData {
    int refusal = 0;                                // "Conta inexistente!" when the account is gone
    report::Values values;
};

class StatementReport {
public:
    // The period's text: "De <start> até <end>", "De <start> a <today>",
    // "Até <end>", "Até <today>".
    static QString periodo(const QDate& desde, const QDate& ate, const QDate& hoje, int languageOffset);

    // The movements whose date (movement or value date, as `baseado` says)
    // lies in the period; by value date only reconciled movements count,
    // whatever the state chosen. The opening balance is the sum of the same
    // movements dated before the period; each row carries the balance after
    // it, in the order chosen (by value date, movements without one last).
    // The condominium is the first linked to the account, none for a
    // general-use account (type 4).
    // Values: "periodo", "conta", "condominio" (with the flag
    // "temCondominio"), "saldoInicial", "saldoFinal", "linhas" (DataMov,
    // DataValor, Descricao, Debito, Credito, Saldo, eDebito) and the totals
    // of Debito and Credito.
    static StatementData values(db::Database& db, const StatementOptions& options, int languageOffset);
};

// Registers report 62 for asking by number. Its command-line options:
// "conta" (the account's code), "desde" and "ate" (dates; either may be left
// out), "baseado" and "ordem" ("M" movement date, "V" value date) and
// "movimentos" (0 reconciled, 1 not reconciled, 2 both, the default). An
// account that no longer exists is refused (std::invalid_argument).
void registerStatementReport(report::ReportRegistry& registry);

} // namespace lumiro::banking
