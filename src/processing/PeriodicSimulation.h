#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The simulation of periodic processing (frmSimulacaoProc): what each
// fraction of a condominium would pay per instalment in an exercise, from
// its budget and reserve-fund shares and its insurance premium, divided by
// the numbers of instalments the user types. Nothing is written.
namespace lumiro::processing {

// A row of a report's work table (Tabela1 or TCriterios): column and value.
using WorkRow = std::vector<std::pair<QString, db::Value>>;

// The exercise box's text for the condominium accepted in the box: its
// current Exercicio followed by "_" up to four characters; nullopt when it is
// not stored (the box keeps its text). The box is left as every exercise box
// (criteria::exerciseAccepted, text 11708 "Período inválido!").
std::optional<QString> periodoDoCondominio(db::Database& db, const QString& codCondominio);

struct PeriodicSimulationRequest {
    QString condominio;          // the combo's text as typed or chosen
    QString periodo;             // the exercise box, "____" when empty
    QString prestacoesOrcamento; // the three count boxes ("##", "__" when empty)
    QString prestacoesFR;
    QString prestacoesSeguro;
};

// One fraction: the grid's row.
struct PeriodicSimulationRow {
    QString zona;                         // column 0
    QString fraccao;                      // column 1: code, " - ", name
    Money orcamento;                      // column 2: the budget shares of the exercise
    Money fundoReserva;                   // column 3: the reserve-fund shares
    Money seguro;                         // column 4: the premium share of the active policy
    Money total;                          // column 5
    std::optional<Money> porPrestacao[3]; // columns 6 to 8: empty when the amount or the count is 0
    Money totalPrestacao;                 // column 9: columns 6 to 8, an empty one counting 0
    std::optional<Money> permilagem;      // column 10 (hidden)

    // The eleven cells as shown: amounts with a decimal comma and without
    // trailing zeros.
    QStringList cells() const;
};

struct PeriodicSimulation {
    int refusal = 0;          // a text id when "Confirmar" is refused
    bool focusCondominio = false; // the refusal focuses the combo (else the exercise box)
    QString nomeCondominio;   // the condominium's name, trimmed
    int exercicio = 0;
    int prestacoes[3] = {};   // budget, reserve fund, insurance
    std::vector<PeriodicSimulationRow> rows; // in fraction-code order
};

// "Confirmar": a blank condominium is refused (10441), then an empty exercise
// or count (11707), then a condominium that is unknown or not active
// (acceptCondominium). The rows are every fraction of the condominium,
// ordered by fraction code. The budget is the
// condominium's first of the exercise: each budget or reserve-fund share is
// rounded to cents, halves to even, and summed (0 without the budget); the
// premium is the fraction's share in the first active update of the first
// active policy (0 without one). An instalment is the amount divided by its
// count, rounded to cents, halves to even.
PeriodicSimulation simularProcessamentoPeriodico(db::Database& db, const PeriodicSimulationRequest& request);

// The work-table rows report 99 is printed from: TCriterios (the
// condominium's name, the exercise and the three counts) and one Tabela1 row
// per grid row, in grid order (the zone, the fraction, the amounts of columns
// 2 to 8 with 0 for an empty one, the per-mille). The total per instalment is
// not stored: the report adds it up.
struct SimulationWork {
    WorkRow criterios;
    std::vector<WorkRow> tabela1;
};
SimulationWork periodicSimulationWork(const PeriodicSimulation& simulation);

} // namespace lumiro::processing
