#pragma once

#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <vector>

// What the periodic processing window proposes before a run: the status
// line and the descriptions the user can still edit. (The month proposed and
// the check of the year are every working window's: core/WorkCriteria.h.)
namespace lumiro::processing {

// The first panel of the status bar: text 11802 "Processamento do mês de",
// the month's name and " de " and the year; empty while the month or the
// year (0) is missing.
QString monthStatus(const QString& monthName, int ano, int languageOffset);

// The descriptions proposed for the month's processings of a condominium
// (PreencheDescricoes); an empty one leaves its box hidden.
struct MonthDescriptions {
    QString orcamento;     // budget ("O")
    QString fundoReserva;  // reserve fund ("F")
    QString seguro;        // insurance ("S")
};
// For the condominium `codCondominio` (blank: nothing) and month `mes`: the
// budget of its exercise (the condominium's Exercicio, or `anoTyped` when it
// has none; the lowest CodOrcamento of that period) decides by the first of
// its zones, in their order, whose month mask bills the month's position in
// the budget period: the settings' MensOrc (MensFR for the reserve fund)
// with every "?" replaced by the instalment words of the periodicity, which
// are the fixed Portuguese words whatever the user's language ("4º
// trimestre", "Problema na BD." for a periodicity outside 1..5). The
// insurance description is text 11670 "Pagamento de seguro" when an active
// policy of the condominium flags the month.
MonthDescriptions monthDescriptions(db::Database& db, const QString& codCondominio, int mes, int anoTyped,
                                    int languageOffset);

} // namespace lumiro::processing
