#pragma once

#include "budgets/ZoneSplit.h"

#include "core/Reading.h"
#include "core/Records.h"
#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The reserve fund of a budget entered per budget (the condominium's mode
// other than "P", window "frmValorFR"): an annual total split between the
// zones by a key or typed per zone, each zone's value split over its
// fractions by the same key.
namespace lumiro::budgets {

// The window as it stands; the cells follow splitZones, one per zone.
struct ReserveForm {
    QString total;
    SplitKey key = SplitKey::Proporcional;
    bool automatic = true;
    QStringList cells;
};

// The total box: digits with at most one decimal comma ("." read as one),
// no sign; an empty box reads 0. Anything else is "Valor inválido!".
Reading<Money> readReserveTotal(const QString& text);

// MostrarFR: the options of the budget's first zone row (its key, "P"
// when it has none; "M" manual and any other assignment automatic), each zone's ValorFR rounded
// to cents where it is not Null, and their sum as the total when it is not
// 0. nullopt when the budget has no zone row.
std::optional<ReserveForm> mostrarFR(db::Database& db, std::int64_t codOrcamento, const std::vector<SplitZone>& zones);

// Gravar, with the user's alter right, in one transaction, the
// condominium's and the budget's rows held first: every fraction
// share of the budget's reserve fund removed; every zone's TOrcZona row
// (added when missing, its months kept) given the cell's value rounded to
// cents (Null when empty or 0), the key and the assignment; a TOrcFraccaoFR
// row for every fraction of each zone whose cell is not empty, its share
// against the zone's own weight field rounded to cents (a share of 0 gets
// its row too); ValFRProp and ValFREquit recomputed. The launched flag
// stays. "Orçamento inexistente!" when the budget is gone; a cell that is no
// amount is "Valor inválido!". Database failures roll back and reach the
// caller.
records::Result gravarFR(Session& session, std::int64_t codOrcamento, const QString& codCondominio,
                         const ReserveForm& form, const std::vector<SplitZone>& zones);

} // namespace lumiro::budgets
