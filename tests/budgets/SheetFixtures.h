/*
 * Writes in one call the data the information-sheet tests read, on a database that has none of
 * these rows yet. It adds condominiums C1 and C2, fills C1's header fields, then its zones and
 * fractions, then their people, a contact, a bank account and two policies. Later rows are tied to
 * earlier ones through the ids the insert helpers return: zone ids to fractions, payer ids to
 * owners and the tenant, contact and account ids to their C1 link rows, the insurer id to both
 * policies. C2 gets one fraction and nothing else.
 */
#pragma once

// A small condominium for the information sheets: two zones, three
// fractions with owners and a tenant, a contact, a bank account, an active
// policy (and an inactive one) and observations.
#include "budgets/BudgetFixtures.h"
#include "budgets/InsuranceFixtures.h"

namespace lumiro::test::budgets {

inline void seedSheetFixture(db::Database& db)
{
    addCondominium(db, {.codigo = QStringLiteral("C1"), .nome = QStringLiteral("Edifício Sol"), .counter = false});
    addCondominium(db, {.codigo = QStringLiteral("C2"), .nome = QStringLiteral("Torre Lua"), .counter = false});
    // Only C1 is updated. The counts and weights match the rows added below: 2 zones, 3 fractions,
    // 700 + 300 = 1000 per mille. "150000,5" uses the comma as decimal separator.
    db.exec(QStringLiteral("UPDATE TCondominio SET Morada = ?, NContribuinte = ?, NZonas = 2, NFraccoes = 3, "
                           "Permilagem = ?, ArtigoMatricial = ?, ValorMatricial = ?, CartorioNotarial = ?, Obs = ? "
                           "WHERE CodCondominio = ?"),
            {QStringLiteral("Rua do Sol, 10"), QStringLiteral("900000001"), eur("1000"), QStringLiteral("U-1234"),
             eur("150000,5"), QStringLiteral("Cartório de Lisboa"), QStringLiteral("Porteiro às terças."),
             QStringLiteral("C1")});
    // Zone A's 700 equals its fractions' 400 + 300; zone B's 300 is its single fraction.
    const std::int64_t a = addZone(db, QStringLiteral("C1"), {.nome = QStringLiteral("Bloco A"),
                                                              .permilagem = eur("700"), .nFraccoes = 2});
    const std::int64_t b = addZone(db, QStringLiteral("C1"), {.nome = QStringLiteral("Bloco B"),
                                                              .permilagem = eur("300"), .nFraccoes = 1});
    // Each fraction also gets a budget quota (40, 30, 30,25) and a reserve-fund quota (4, 3, 3).
    addBudgetFraction(db, QStringLiteral("C1"), {.codigo = QStringLiteral("   1"), .zona = a, .permilagem = eur("400"),
                                           .quotaOrc = eur("40"), .quotaFR = eur("4")});
    addBudgetFraction(db, QStringLiteral("C1"), {.codigo = QStringLiteral("   2"), .zona = a, .permilagem = eur("300"),
                                           .quotaOrc = eur("30"), .quotaFR = eur("3")});
    addBudgetFraction(db, QStringLiteral("C1"), {.codigo = QStringLiteral("   3"), .zona = b, .permilagem = eur("300"),
                                           .quotaOrc = eur("30,25"), .quotaFR = eur("3")});
    // C2's only fraction is given no zone.
    addBudgetFraction(db, QStringLiteral("C2"), {.codigo = QStringLiteral("   9"), .permilagem = eur("1000")});
    const std::int64_t ana = addPayer(db, QStringLiteral("Ana Costa"));
    const std::int64_t rui = addPayer(db, QStringLiteral("Rui Matos"));
    // The fraction is matched by code alone, which is unambiguous only because C2's single
    // fraction is "   9". Fraction 1 gets the first payer as owner and a premium quota of 5;
    // fraction 2 keeps no owner.
    db.exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = ?, QuotaSeg = ? WHERE CodFraccao = ?"),
            {ana, eur("5"), QStringLiteral("   1")});
    // Fraction 3 has the second payer as owner and the first as tenant, so one payer appears in
    // two roles.
    db.exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = ?, CodInquilino = ? WHERE CodFraccao = ?"),
            {rui, ana, QStringLiteral("   3")});
    const std::int64_t contacto = RowBuilder(QStringLiteral("TContacto"))
                                      .set(QStringLiteral("Nome"), QStringLiteral("Canalizações Lda"))
                                      .set(QStringLiteral("Telefone"), QStringLiteral("210000000"))
                                      .set(QStringLiteral("Email"), QStringLiteral("geral@canal.pt"))
                                      .insert(db, QStringLiteral("CodContacto"));
    // The contact belongs to C1 only through this link row.
    RowBuilder(QStringLiteral("TContCond"))
        .set(QStringLiteral("CodContacto"), contacto)
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .insert(db);
    // The account lives in the contas schema; its generated CodConta is linked to C1 next.
    const std::int64_t conta =
        db.insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, NIB) VALUES (?, ?, ?)"),
                  {QStringLiteral("BPI"), QStringLiteral("123456789"), QStringLiteral("001000001234567890154")},
                  QStringLiteral("CodConta"));
    // Marked as C1's main account.
    RowBuilder(QStringLiteral("TContaCondom"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
        .set(QStringLiteral("CodConta"), conta)
        .set(QStringLiteral("ContaPrincipal"), true)
        .insert(db, QStringLiteral("CodContaCondom"));
    const std::int64_t insurer = addInsurer(db, QStringLiteral("Fidelidade"));
    addPolicy(db, {.companhia = insurer, .nApolice = QStringLiteral("FD-2024/1")});
    // Same insurer, second policy marked inactive.
    addPolicy(db, {.companhia = insurer, .nApolice = QStringLiteral("FD-OLD"), .activa = false});
}

} // namespace lumiro::test::budgets
