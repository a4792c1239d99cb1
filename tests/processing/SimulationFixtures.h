/*
 * Seeds one condominium for the simulation tests, built from the ProcessingFixtures helpers.
 * simulationCondominium starts from chargedCondominium and renames it C001. It then adds two zones
 * and three fractions through simulationFraction, a budget for the calendar year 2025 with its
 * shares, and a policy with an active update and a per-fraction premium. budgetShare writes one
 * share row into whichever share table it is given, so the same helper fills both TOrcFraccao and
 * TOrcFraccaoFR. The numbers chosen here are the ones the simulation tests trace through to their
 * expected cells.
 */
#pragma once

#include "processing/ProcessingFixtures.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>

// A condominium for the simulations: zones "Geral" (fractions "2" and "10")
// and "Lojas" (fraction "A"), per-mille 500, 300 and 200, auxiliary keys 0;
// the budget of 2025 with its shares, and an active policy whose active
// update gives fraction "2" a premium.
namespace lumiro::test::processing {

// Passes the fraction text through fractionCode, so callers name fractions as "2", "10" or "A" and
// the stored code comes from the fixture helper.
inline void simulationFraction(db::Database& db, const QString& cod, const QString& fraccao, std::int64_t zona,
                               const QString& nome, Money permilagem)
{
    addFraction(db, cod, {.codigo = fractionCode(fraccao), .zona = zona, .permilagem = permilagem, .nome = nome});
}

// The table name is spliced into the SQL text with arg rather than bound, so only the fixed
// literal names used below belong here; the amount is parsed by eur and bound.
inline void budgetShare(db::Database& db, const char* table, std::int64_t orcamento, const QString& fraccao, const char* valor)
{
    db.exec(QStringLiteral("INSERT INTO %1 (CodOrcamento, CodFraccao, Valor) VALUES (?, ?, ?)").arg(QString::fromLatin1(table)),
            {orcamento, fractionCode(fraccao), eur(valor)});
}

inline void simulationCondominium(db::Database& db)
{
    CondominiumSpec c = chargedCondominium();
    c.codigo = QStringLiteral("C001");
    c.nome = QStringLiteral("Edifício Sol");
    addCondominium(db, c);
    const std::int64_t geral = addZone(db, c.codigo, QStringLiteral("Geral"));
    const std::int64_t lojas = addZone(db, c.codigo, QStringLiteral("Lojas"));
    simulationFraction(db, c.codigo, QStringLiteral("2"), geral, QStringLiteral("2º Esq."), Money::fromUnits(500));
    simulationFraction(db, c.codigo, QStringLiteral("10"), geral, QStringLiteral("10º Dto."), Money::fromUnits(300));
    simulationFraction(db, c.codigo, QStringLiteral("A"), lojas, QStringLiteral("Loja <A> & C.ª"), Money::fromUnits(200));
    // The budget covers 2025 from January to December; this is why a periodic simulation for
    // "2025" finds it and one for "2024" finds no budget.
    const std::int64_t orcamento = addBudget(db, c.codigo, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
    // 1000,005 counts 1000,00: each share is rounded to cents, halves to even.
    budgetShare(db, "TOrcFraccao", orcamento, QStringLiteral("2"), "1000,005");
    // Two TOrcFraccao rows for fraction "2" add up: 1000,00 + 200 gives the 1200 shown in its
    // simulation row.
    budgetShare(db, "TOrcFraccao", orcamento, QStringLiteral("2"), "200");
    // The TOrcFraccaoFR share, shown as "120,1" in the simulation and split into 12 instalments of
    // 10,01.
    budgetShare(db, "TOrcFraccaoFR", orcamento, QStringLiteral("2"), "120,10");
    // Fraction "A" has a budget share but no FR share or premium; fraction "10" gets no rows at
    // all and so simulates to zeros.
    budgetShare(db, "TOrcFraccao", orcamento, QStringLiteral("A"), "300");
    const std::int64_t seguro = addPolicy(db, c.codigo, {1});
    // The active update is inserted with its own premium of 100, while the premium per fraction
    // comes from TOrcSegFrac below.
    const std::int64_t update = db.insert(QStringLiteral("INSERT INTO TActSeguro (CodSeguro, Premio, Activo) VALUES (?, 100, 1)"),
                                          {seguro}, QStringLiteral("CodActSeguro"));
    // The premium of 61,01 for fraction "2" is what the simulation shows as the insurance amount.
    // Over 2 instalments it gives 30,505, and the simulation shows 30,5.
    db.exec(QStringLiteral("INSERT INTO TOrcSegFrac (CodCondominio, CodFraccao, CodActSeguro, CodSeguro, Premio) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {c.codigo, fractionCode(QStringLiteral("2")), update, seguro, eur("61,01")});
}

} // namespace lumiro::test::processing
