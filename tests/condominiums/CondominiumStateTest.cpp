/*
 * Checks two condominium operations. The first is that a state change through
 * CondominiumState::change rebuilds the zone and condominium totals from the fractions. The second
 * is that CondominiumDeletion refuses to delete, in a fixed order, while rows in other tables name
 * the condominium. Each test seeds its rows straight into the database, calls the operation, then
 * reads the rows back through the fixture helpers. LUMIRO_BOTH_ENGINES runs every test on both
 * database engines.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumDeletion.h"
#include "condominiums/CondominiumState.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

// The helpers dereference the result of queryOne without a check, so they may only be called with
// a key whose row exists.
class CondominiumStateTest : public test::EngineTest {
protected:
    db::Row zone(std::int64_t id)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TZona WHERE CodZona = ?"), {id});
    }
    db::Row condominium(const QString& code)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {code});
    }
};

} // namespace

// Trace for zone z1: fraction A (400) plus fraction B (350) gives 750. Only A carries an insurer,
// so PermSeg is 400 and NFracSeg is 1. Fraction D has no zone, so it counts only in the
// condominium. Fraction A of B9 must not count at all.
TEST_P(CondominiumStateTest, ActivationRecomputesZoneAndCondominiumTotals)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Activar"), QStringLiteral("1"));
    const auto z1 = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco A"));
    const auto z2 = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco B"));
    const auto empty = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Garagem"));
    // Stale totals are planted on the empty zone, so the test can see activation overwrite them
    // with zero instead of keeping or adding to them.
    db().exec(QStringLiteral("UPDATE TZona SET Permilagem = ?, NFraccoes = 9 WHERE CodZona = ?"), {Money::fromUnits(5), empty});
    // The insurer key makes A the one insured fraction, and it is the source of every PermSeg and
    // NFracSeg value asserted below.
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("A"), .zona = z1,
                                                   .permilagem = Money::fromUnits(400), .companhia = 3});
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("B"), .zona = z1,
                                                   .permilagem = Money::fromUnits(350)});
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("C"), .zona = z2,
                                                   .permilagem = Money::fromUnits(250)});
    // A raw amount below one unit shows that the condominium sum keeps sub-unit precision.
    test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("D"), .zona = 0,
                                                   .permilagem = Money::fromRaw(5)}); // no zone
    // A large per-mille in another condominium would show up in A1's totals if the sums were not
    // filtered by condominium.
    test::addCondominium(db(), QStringLiteral("B9"), QStringLiteral("Outro"));
    test::addFraction(db(), QStringLiteral("B9"), {.codigo = QStringLiteral("A"), .zona = 0,
                                                   .permilagem = Money::fromUnits(999)});

    ASSERT_TRUE(CondominiumState::change(session(), QStringLiteral("A1"), EstadoCondominio::Activo).isDone());
    EXPECT_EQ(zone(z1).money(u"Permilagem"), Money::fromUnits(750));
    EXPECT_EQ(zone(z1).money(u"PermSeg"), Money::fromUnits(400));
    EXPECT_EQ(zone(z1).integer(u"NFracSeg"), 1);
    EXPECT_EQ(zone(z1).integer(u"NFraccoes"), 2);
    EXPECT_EQ(zone(z2).money(u"Permilagem"), Money::fromUnits(250));
    EXPECT_EQ(zone(empty).money(u"Permilagem"), Money());
    EXPECT_EQ(zone(empty).integer(u"NFraccoes"), 0);
    const db::Row c = condominium(QStringLiteral("A1"));
    EXPECT_EQ(c.text(u"Estado"), QStringLiteral("2"));
    // 400 + 350 + 250 gives 1000 units, plus the raw 5 of the zoneless fraction D.
    EXPECT_EQ(c.money(u"Permilagem"), Money::fromUnits(1000) + Money::fromRaw(5));
    EXPECT_EQ(c.money(u"PermSeg"), Money::fromUnits(400));
    EXPECT_EQ(c.integer(u"NFraccoes"), 4);
    EXPECT_EQ(c.integer(u"NFracSegur"), 1);
    // The count is 3 because the empty Garagem zone is included: zones are counted, not zones
    // holding fractions.
    EXPECT_EQ(c.integer(u"NZonas"), 3);

    // Deactivation stores state "3" and leaves the totals from activation as they were.
    ASSERT_TRUE(CondominiumState::change(session(), QStringLiteral("A1"), EstadoCondominio::Inactivo).isDone());
    EXPECT_EQ(condominium(QStringLiteral("A1")).text(u"Estado"), QStringLiteral("3"));
    EXPECT_EQ(condominium(QStringLiteral("A1")).integer(u"NZonas"), 3);
    // An unknown code reports Missing, not Refused.
    EXPECT_EQ(CondominiumState::change(session(), QStringLiteral("ZZ"), EstadoCondominio::Activo).outcome,
              records::Result::Outcome::Missing);
}

// Each check removes the row that blocks the deletion, to bring out the next refusal. The order is
// assemblies, zones, extraordinary expenses or receipts, budgets, equipment, occurrences, then
// debit authorisations.
TEST_P(CondominiumStateTest, DeletionIsRefusedInOrderWhileRowsReferToTheCondominium)
{
    test::addCondominium(db(), QStringLiteral("D1"), QStringLiteral("Apagar"), QStringLiteral("1"));
    test::addZone(db(), QStringLiteral("D1"), QStringLiteral("Bloco"));
    db().exec(QStringLiteral("INSERT INTO TAssembleia (CodCondominio) VALUES ('D1')"));
    auto r = CondominiumDeletion::remove(session(), QStringLiteral("D1"));
    EXPECT_EQ(r.outcome, records::Result::Outcome::Refused);
    EXPECT_EQ(r.refusal.textId, txt::ExistemAssembleiasAssociadasAEste);
    // Text id 0 is passed as the second argument. The result is the message the user sees.
    EXPECT_EQ(records::deletionRefusalText(r.refusal.textId, 0),
              QStringLiteral("Existem assembleias associadas a este condomínio!\n Não pode ser eliminada!"));

    db().exec(QStringLiteral("DELETE FROM TAssembleia"));
    // refusal() works on the database alone, without a session, so a refusal can be checked
    // without attempting the deletion.
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemZonasAssociadasAEsteCondominio);
    db().exec(QStringLiteral("DELETE FROM TZona"));
    db().exec(QStringLiteral("INSERT INTO TDespesa (CodCondominio, E, NReceita) VALUES ('D1', 1, 1)"));
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemDespesasOuReceitasExtraordinarias);
    db().exec(QStringLiteral("DELETE FROM TDespesa"));
    test::addBudget(db(), QStringLiteral("D1"), {.periodo = QStringLiteral("2024")});
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemOrcamentosAssociadosAEste);
    db().exec(QStringLiteral("DELETE FROM TOrcamento"));
    // After the documents and the structure, what was recorded for the
    // condominium: its equipment, its occurrences, its payers' debit
    // authorisations.
    db().exec(QStringLiteral("INSERT INTO TOcorrencia (CodCondominio) VALUES ('D1')"));
    // The occurrence row is already present, yet equipment is reported first. The order of the
    // checks decides, not the order the rows were inserted.
    db().exec(QStringLiteral("INSERT INTO TEquipamento (CodEquipamento, CodCondominio) VALUES ('E1', 'D1')"));
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemEquipamentosAssociadosAEste);
    db().exec(QStringLiteral("DELETE FROM TEquipamento"));
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemOcorrenciasAssociadasAEste);
    db().exec(QStringLiteral("DELETE FROM TOcorrencia"));
    db().exec(QStringLiteral("INSERT INTO TAdcsPagadores (IdEntidade, CodCondominio) VALUES (7, 'D1')"));
    EXPECT_EQ(CondominiumDeletion::refusal(db(), QStringLiteral("D1")), txt::ExistemAutorizacoesDeDebitoDirecto);
    // remove goes through the same checks and refuses too.
    EXPECT_EQ(CondominiumDeletion::remove(session(), QStringLiteral("D1")).outcome, records::Result::Outcome::Refused);
    db().exec(QStringLiteral("DELETE FROM TAdcsPagadores"));

    r = CondominiumDeletion::remove(session(), QStringLiteral("D1"));
    EXPECT_EQ(r.outcome, records::Result::Outcome::Done);
    // A successful deletion also leaves no TContador row for the condominium.
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = 'D1'")));
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT * FROM TContador WHERE CodCondominio = 'D1'")));
    // A second deletion finds nothing and reports Missing.
    EXPECT_EQ(CondominiumDeletion::remove(session(), QStringLiteral("D1")).outcome, records::Result::Outcome::Missing);
}

LUMIRO_BOTH_ENGINES(CondominiumStateTest);
