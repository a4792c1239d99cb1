#pragma once

#include "processing/ProcessingFixtures.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// A condominium for one-off processing: fractions with their weights, owners,
// tenants and the owner's percentage of each kind of charge.
namespace lumiro::test::processing {

// The condominium of the one-off tests.
inline const QString kOneOffCond = QStringLiteral("C001");

// The one-off tests' fraction: no name, weight, owner or tenant (Null)
// until the test gives them, no auxiliary weight (0), its owner paying the
// whole of every charge. Its code is stored right-justified (fractionCode).
inline FractionSpec oneOffFraction()
{
    const Money all = Money::fromUnits(100);
    return {.codigo = QString(),
            .permilagem = db::Value(),
            .aux1 = Money(),
            .nome = QString(),
            .percOrcProp = all,
            .percFrProp = all,
            .percSegProp = all,
            .percExtrProp = all,
            .proprietario = db::Value(),
            .inquilino = db::Value()};
}

// "C001 - Edifício Sol", active, exercise `exercicio` with its budget from
// `inicio` for a year; returns the zone "Geral".
inline std::int64_t oneOffCondominium(db::Database& db, int exercicio = 2024, const QDate& inicio = QDate(2024, 1, 1),
                                      bool budget = true)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = kOneOffCond;
    c.nome = QStringLiteral("Edifício Sol");
    c.exercicio = exercicio;
    addCondominium(db, c);
    if (budget)
        addBudget(db, kOneOffCond, QString::number(exercicio), inicio, inicio.addYears(1).addDays(-1));
    return addZone(db, kOneOffCond, QStringLiteral("Geral"));
}

} // namespace lumiro::test::processing
