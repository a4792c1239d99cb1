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

struct OneOffFraction {
    QString codigo;                       // right-justified when written
    QString nome;
    std::int64_t zona = 0;
    std::optional<Money> permilagem;
    std::optional<Money> aux1;
    std::optional<std::int64_t> proprietario;
    std::optional<std::int64_t> inquilino;
    std::optional<Money> percExtrProp = Money::fromUnits(100);
    std::optional<Money> percOrcProp = Money::fromUnits(100);
    std::optional<Money> percFrProp = Money::fromUnits(100);
    std::optional<Money> percSegProp = Money::fromUnits(100);
};

inline void addOneOffFraction(db::Database& db, const QString& cod, const OneOffFraction& f)
{
    fractionRow(cod, fractionCode(f.codigo), f.zona)
        .set(QStringLiteral("Nome"), f.nome)
        .set(QStringLiteral("Permilagem"), f.permilagem)
        .set(QStringLiteral("PermilagemAux1"), f.aux1.value_or(Money()))
        .set(QStringLiteral("CodProprietario"), f.proprietario)
        .set(QStringLiteral("CodInquilino"), f.inquilino)
        .set(QStringLiteral("PercExtr_Prop"), f.percExtrProp)
        .set(QStringLiteral("PercOrc_Prop"), f.percOrcProp)
        .set(QStringLiteral("PercFr_Prop"), f.percFrProp)
        .set(QStringLiteral("PercSeg_Prop"), f.percSegProp)
        .insert(db);
}

// "C001 - Edifício Sol", active, exercise `exercicio` with its budget from
// `inicio` for a year; returns the zone "Geral".
inline std::int64_t oneOffCondominium(db::Database& db, int exercicio = 2024, const QDate& inicio = QDate(2024, 1, 1),
                                      bool budget = true)
{
    CondominiumSpec c;
    c.codigo = kOneOffCond;
    c.nome = QStringLiteral("Edifício Sol");
    c.exercicio = exercicio;
    addCondominium(db, c);
    if (budget)
        addBudget(db, kOneOffCond, QString::number(exercicio), inicio, inicio.addYears(1).addDays(-1));
    return addZone(db, kOneOffCond, QStringLiteral("Geral"));
}

} // namespace lumiro::test::processing
