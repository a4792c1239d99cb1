#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The figures of a budget that the budget reports print: the budget itself,
// its per-zone table of budget, reserve fund and insurance premiums, and the
// zone listing with the headings common to every zone grouped once.
namespace lumiro::budgets {

// A budget as its reports title it.
struct ListedBudget {
    std::int64_t codOrcamento = 0;
    QString codCondominio;
    QString nomeCondominio;
    QString periodo; // the exercise as stored ("2024")
    QDate inicio;
    QDate fim;
};

// The budget `codOrcamento`; nullopt when it does not exist.
std::optional<ListedBudget> readListedBudget(db::Database& db, std::int64_t codOrcamento);

// One zone of the per-zone table: the zone's budget (the sum of its
// headings), its reserve fund and the premiums of the condominium's active
// insurance update, each rounded half to even to cents; 0 where nothing.
struct ZoneTotals {
    std::int64_t codZona = 0;
    QString nome;
    int exercicio = 0;
    Money orcamento;
    Money fundoReserva;
    Money premios;
};

// One row per zone of the condominium, in the zones' stored order. The
// premiums are those of the condominium's first active policy and that
// policy's first active update: none of them gives 0 premiums.
std::vector<ZoneTotals> zoneTotals(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                   int exercicio);

// One line of the grouped zone listing.
struct GroupedLine {
    enum class Kind {
        CommonTitle,     // "Despesas comuns a todas as fracções."
        CommonHeading,   // a common heading every zone carries, with its sum over the zones
        CommonSubtotal,  // the sum of the common headings
        ZoneTitle,       // the zone's name
        ZoneHeading,     // a heading of the zone that is not common
        ZoneCommonShare, // the zone's part of the common headings
        ZoneSubtotal,    // everything the zone carries, common headings included
        EndOfZones,      // closes the zones, before the total
        Total,           // the sum of the zone subtotals
    };
    Kind kind = Kind::CommonTitle;
    QString text;                // the title, heading or zone name, or the caption
    std::int64_t codRubrica = 0; // headings
    std::int64_t codZona = 0;    // the zone's lines
    Money valor;                 // headings, shares, subtotals and the total
};

// The lines of the grouped listing of budget `codOrcamento` of condominium
// `codCondominio`: the common section, then each zone by name, then the
// total. A heading marked common counts in the common section only when
// every zone of the condominium carries it; in each zone it always counts in
// the zone's share of the common headings. Every value is rounded half to
// even to cents before it is added. `languageOffset` selects the captions.
std::vector<GroupedLine> groupedBudgetLines(db::Database& db, const QString& codCondominio, std::int64_t codOrcamento,
                                            int languageOffset = 0);

} // namespace lumiro::budgets
