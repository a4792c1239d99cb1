// Collective insurance policies on both engines: the list's filters and
// order, the record's checks and save from either opener, deletion with the
// fractions' zeroing, and activation.
#include "budgets/Policies.h"
#include "budgets/InsuranceFixtures.h"

#include "core/HeldRows.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>


using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;
using lists::Condition;

namespace {

// Seeds two condominiums, C1 "Edifício Sol" and XY9 "Torre Lua", all four Seguro rights, and the
// insurers Fidelidade and Tranquilidade.
class PoliciesTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Under construction: an active condominium takes no new policy.
        addCondominium(db(), {.codigo = QStringLiteral("C1"), .nome = QStringLiteral("Edifício Sol"),
                              .estado = QStringLiteral("1"),
                              .counter = false});
        addCondominium(db(), {.codigo = QStringLiteral("XY9"), .nome = QStringLiteral("Torre Lua"), .counter = false});
        session().userCode = QStringLiteral("U1");
        // The second flag is the alter right: clearing it refuses activation and deactivation.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Seguro"), 1, 1, 1, 1);
        fidelidade = addInsurer(db(), QStringLiteral("Fidelidade"));
        tranquilidade = addInsurer(db(), QStringLiteral("Tranquilidade"));
    }
    // The form names the insurer and the condominium by name, not by key. The number keeps a
    // trailing space to show it is stored as typed, and months 0 and 6 are ticked.
    PolicyForm form(const char* companhia = "Fidelidade", const char* condominio = "Edifício Sol")
    {
        PolicyForm f;
        f.companhia = QString::fromUtf8(companhia);
        f.condominio = QString::fromUtf8(condominio);
        f.nApolice = QStringLiteral("N-77 ");
        f.dtInicio = QStringLiteral("01-01-2024");
        f.dtFim = QStringLiteral("31-12-2024");
        f.meses.set(0, true);
        f.meses.set(6, true);
        return f;
    }
    // Returns the first column of each list row, the CodSeguro as text. In the calls below, sort 2
    // orders by start date and sort 3 by number; the default 1 puts p3, which has no insurer,
    // before p2's Tranquilidade.
    QStringList keys(std::optional<Policies::Filter> filter, Condition c, const char* value, int sort = 1)
    {
        QStringList out;
        for (const QStringList& row : Policies::list(db(), filter, c, QString::fromUtf8(value), sort))
            out << row[0];
        return out;
    }
    bool active(std::int64_t cod) { return Policies::isActive(db(), cod); }
    // One line per fraction: condominium, CapitalObrigat/CapitalPagar/QuotaSeg, and S or N for
    // PagaSegColect, ordered by condominium and then by fraction.
    QStringList fractionValues()
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodCondominio, CapitalObrigat, CapitalPagar, QuotaSeg, "
                                                          "PagaSegColect FROM TFraccao ORDER BY CodCondominio, CodFraccao")))
            out << r.text(u"CodCondominio") + QLatin1Char(':') + r.money(u"CapitalObrigat").asTyped() + QLatin1Char('/')
                       + r.money(u"CapitalPagar").asTyped() + QLatin1Char('/') + r.money(u"QuotaSeg").asTyped()
                       + (r.boolean(u"PagaSegColect") ? QStringLiteral("/S") : QStringLiteral("/N"));
        return out;
    }

    std::int64_t fidelidade = 0;
    std::int64_t tranquilidade = 0;
};

} // namespace

TEST_P(PoliciesTest, TheListFiltersByInsurerNumberOrCondominiumAndSortsByTheLabel)
{
    // p1 is C1's Fidelidade policy B-2, starting on the fixture's 01-01-2024.
    const auto p1 = QString::number(addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("B-2")}));
    const auto p2 = QString::number(addPolicy(db(), {.condominio = QStringLiteral("XY9"), .companhia = tranquilidade,
                                                     .nApolice = QStringLiteral("A-1")}));
    // p3 has no insurer.
    const auto p3 = QString::number(addPolicy(db(), {.condominio = QStringLiteral("XY9"),
                                                     .nApolice = QStringLiteral("C-3")}));
    // The start dates are spread out, so that the date order differs from the insertion order.
    db().exec(QStringLiteral("UPDATE TSeguro SET DtInicio = ? WHERE CodSeguro = ?"), {d("05-02-2023"), p2.toLongLong()});
    db().exec(QStringLiteral("UPDATE TSeguro SET DtInicio = ? WHERE CodSeguro = ?"), {d("10-01-2025"), p3.toLongLong()});

    // Part of a condominium's code lists its policies, its name not holding it.
    EXPECT_EQ(keys(Policies::Filter::Condominio, Condition::Parte, "Y9"), (QStringList{p3, p2}));
    // Equal on the condominium filter matches its name.
    EXPECT_EQ(keys(Policies::Filter::Condominio, Condition::Equal, "Edifício Sol"), QStringList{p1});
    // An insurer filter keeps the policies without an insurer.
    EXPECT_EQ(keys(Policies::Filter::Companhia, Condition::Parte, "tranq"), (QStringList{p3, p2}));
    // "Nenhuma" matches only the policy without an insurer.
    EXPECT_EQ(keys(Policies::Filter::Companhia, Condition::Equal, "Nenhuma"), QStringList{p3});
    // Greater than A-1 on the number, sorted by number: B-2, then C-3.
    EXPECT_EQ(keys(Policies::Filter::NApolice, Condition::Greater, "A-1", 3), (QStringList{p1, p3}));
    // Dates by date: 05-02-2023 before 01-01-2024 before 10-01-2025.
    EXPECT_EQ(keys(std::nullopt, Condition::Parte, "", 2), (QStringList{p2, p1, p3}));
    // A value with SQL in it is only a value.
    EXPECT_TRUE(keys(Policies::Filter::NApolice, Condition::Equal, "x' OR '1'='1").isEmpty());

    // The full row for p2: key, insurer, start as dd-mm-yyyy, number, and condominium as "name -
    // code".
    const auto rows = Policies::list(db(), Policies::Filter::NApolice, Condition::Equal, QStringLiteral("A-1"), 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{p2, QStringLiteral("Tranquilidade"), QStringLiteral("05-02-2023"),
                                    QStringLiteral("A-1"), QStringLiteral("Torre Lua - XY9"), QStringLiteral("X")}));
}

TEST_P(PoliciesTest, TheSaveChecksTheFieldsAndRefusesUnknownNames)
{
    // Each case gives a form, the expected text, the field it points at, and the message kind.
    struct Case {
        const char* what;
        PolicyForm form;
        int text;
        PolicyField field;
        MessageKind kind;
    };
    PolicyForm endBefore = form();
    endBefore.dtFim = QStringLiteral("31-12-2023");
    PolicyForm noNumber = form();
    // A number of spaces only counts as missing.
    noNumber.nApolice = QStringLiteral("  ");
    // The required fields and the dates' order are told as information.
    const Case cases[] = {
        {"end before start", endBefore, txt::ADataInicialNaoPodeSer, PolicyField::DtFim, MessageKind::Information},
        {"blank number", noNumber, txt::CompanhiaCondominioNApoliceEData, PolicyField::Companhia, MessageKind::Information},
        {"unknown insurer", form("Ninguém"), txt::RegistoInexistente, PolicyField::Companhia, MessageKind::Warning},
        {"unknown condominium", form("Fidelidade", "Nenhures"), txt::RegistoInexistente, PolicyField::Condominio,
         MessageKind::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const records::Result r = Policies::save(session(), records::Mode::Insert, 0, c.form);
        records::Refusal expected(c.text, c.field);
        // The kind is set on the expected refusal, so information and warning cases are told
        // apart.
        expected.kind = c.kind;
        EXPECT_EQ(r.refusal, expected);
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TSeguro")).toInt(), 0);
}

TEST_P(PoliciesTest, ActivityFollowsTheOpenerAndAlteringKeepsIt)
{
    // old1 is C1's active policy, from the fixture's defaults.
    const std::int64_t old1 = addPolicy(db(), {});
    const std::int64_t other = addPolicy(db(), {.condominio = QStringLiteral("XY9")});
    // From the condominium record: the new policy is the only active one there.
    const records::Result fromRecord = Policies::save(session(), records::Mode::Insert, 0, form("Fidelidade", ""),
                                                      QStringLiteral("C1"));
    // The form's condominium is empty; the opener's code C1, passed last, supplies it.
    ASSERT_TRUE(fromRecord.isDone());
    const std::int64_t created = fromRecord.key.toLongLong();
    EXPECT_TRUE(active(created));
    // Saving from C1's record ends C1's other active policy, old1, but leaves XY9's policy alone.
    EXPECT_FALSE(active(old1));
    EXPECT_TRUE(active(other));
    // read gives the form back with names, so it can be saved again as it stands.
    const PolicyForm shown = *Policies::read(db(), created);
    EXPECT_EQ(shown.condominio, QStringLiteral("Edifício Sol"));
    EXPECT_EQ(shown.nApolice, QStringLiteral("N-77 ")); // stored as typed
    EXPECT_TRUE(shown.meses[6]);
    EXPECT_FALSE(shown.meses[1]);

    // From the list: a new policy is inactive, an altered one keeps its state.
    const records::Result fromList = Policies::save(session(), records::Mode::Insert, 0, form("Tranquilidade"));
    // Saved from the list, with no opener code, the new policy is inactive.
    EXPECT_FALSE(active(fromList.key.toLongLong()));
    PolicyForm changed = shown;
    changed.obs = QStringLiteral("renovada");
    // Altering a policy keeps it active.
    ASSERT_TRUE(Policies::save(session(), records::Mode::Alter, created, changed).isDone());
    EXPECT_TRUE(active(created));
    EXPECT_EQ(Policies::read(db(), created)->obs, QStringLiteral("renovada"));
    // Key 9999 names no policy.
    EXPECT_EQ(Policies::save(session(), records::Mode::Alter, 9999, changed),
              records::Result::missing(txt::RegistoInexistente));
}

TEST_P(PoliciesTest, DeletingTheActivePolicyZeroesItsCondominiumsFractionsOnlyWhenItHadAnUpdate)
{
    // Fraction 1 of C1 is automatic and holds capital values and a quota.
    addInsuredFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   1"), .permilagem = eur("600"),
                                                     .capitalPagar = eur("5000"), .quotaSeg = eur("50"),
                                                     .capitalObrigat = eur("100")});
    // Fraction 2 of C1 is manual; it is zeroed as well.
    addInsuredFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   2"), .permilagem = eur("400"),
                                                     .actualSeg = QStringLiteral("M"), .quotaSeg = eur("30")});
    // The XY9 fraction must stay as it is through every removal.
    addInsuredFraction(db(), QStringLiteral("XY9"), {.codigo = QStringLiteral("   1"), .permilagem = eur("1000"),
                                                      .quotaSeg = eur("70")});
    const QStringList before = fractionValues();

    // A policy without an update: removing it changes no fraction.
    const std::int64_t withoutUpdate = addPolicy(db(), {});
    ASSERT_TRUE(Policies::remove(session(), withoutUpdate, true).isDone());
    EXPECT_EQ(fractionValues(), before);

    const std::int64_t policy = addPolicy(db(), {});
    addUpdate(db(), policy, "01-01-2024", "31-12-2024", "80", true);
    const std::int64_t kept = addPolicy(db(), {.condominio = QStringLiteral("XY9")});
    // XY9's active policy has an open-ended update, and its fraction is still not touched.
    addUpdate(db(), kept, "01-01-2024", nullptr, "70", true);
    ASSERT_TRUE(Policies::remove(session(), policy, true).isDone());
    // Both C1 fractions get zero capitals and quota, manual one included, and keep PagaSegColect
    // S; the XY9 line is unchanged.
    EXPECT_EQ(fractionValues(), (QStringList{QStringLiteral("C1:0/0/0/S"), QStringLiteral("C1:0/0/0/S"), before[2]}));
    // The removed policy's update went with it; only kept's update remains.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TActSeguro")).toInt(), 1);
    // Removing the policy again reports it missing.
    EXPECT_EQ(Policies::remove(session(), policy, true), records::Result::missing(txt::SeguroInexistente));
}

TEST_P(PoliciesTest, DeletionIsOneTransaction)
{
    addInsuredFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("   1"), .permilagem = eur("600"),
                                                     .quotaSeg = eur("50")});
    const std::int64_t policy = addPolicy(db(), {});
    addUpdate(db(), policy, "01-01-2024", "31-12-2024", "80", true);
    const QStringList before = fractionValues();
    // Every delete from TActSeguro fails. Unchanged fractions and a policy that is still active
    // show that the whole removal rolled back.
    failOn(db(), QStringLiteral("BEFORE DELETE"), QStringLiteral("TActSeguro"));
    EXPECT_ANY_THROW(Policies::remove(session(), policy, true));
    stopFailing(db(), QStringLiteral("TActSeguro"));
    EXPECT_EQ(fractionValues(), before);
    EXPECT_TRUE(active(policy));
}

TEST_P(PoliciesTest, ActivatingNeedsTheAlterRightAndEndsTheCondominiumsOtherPolicies)
{
    const std::int64_t a = addPolicy(db(), {.nApolice = QStringLiteral("SAME")});
    const std::int64_t b = addPolicy(db(), {.nApolice = QStringLiteral("OTHER"), .activa = false});
    const std::int64_t elsewhere = addPolicy(db(), {.condominio = QStringLiteral("XY9"),
                                                    .nApolice = QStringLiteral("OTHER")});

    // With the alter right cleared, neither activate nor deactivate is allowed, and a stays
    // active.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Seguro"), 1, 0, 1, 1);
    EXPECT_EQ(Policies::activate(session(), b).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_EQ(Policies::deactivate(session(), a).refusal.textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_TRUE(active(a));

    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Seguro"), 1, 1, 1, 1);
    // Activating b ends a, C1's other active policy.
    ASSERT_TRUE(Policies::activate(session(), b).isDone());
    EXPECT_TRUE(active(b));
    EXPECT_FALSE(active(a));
    EXPECT_TRUE(active(elsewhere)); // same number, another condominium
    ASSERT_TRUE(Policies::deactivate(session(), b).isDone());
    EXPECT_FALSE(active(b));
}

TEST_P(PoliciesTest, AnActivePolicyKeepsItsCondominiumAndEachCondominiumKeepsOneActivePolicy)
{
    // A third condominium, A0, without any policy.
    addCondominium(db(), {.codigo = QStringLiteral("A0"), .nome = QStringLiteral("Casa Rio"), .counter = false});
    const std::int64_t sol = addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("SOL")});
    // solOld is an inactive policy of C1.
    const std::int64_t solOld =
        addPolicy(db(), {.companhia = fidelidade, .nApolice = QStringLiteral("SOL-0"), .activa = false});
    const std::int64_t lua = addPolicy(db(), {.condominio = QStringLiteral("XY9"), .companhia = tranquilidade,
                                              .nApolice = QStringLiteral("LUA")});
    // Active policies per condominium, in code order.
    const auto activeOnes = [this] {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodCondominio, NApolice FROM TSeguro WHERE Activa = ? "
                                                          "ORDER BY CodCondominio, NApolice"),
                                           {true}))
            out << r.text(u"CodCondominio").trimmed() + QLatin1Char(':') + r.text(u"NApolice");
        return out;
    };
    const QStringList oneEach{QStringLiteral("C1:SOL"), QStringLiteral("XY9:LUA")};

    struct Case {
        const char* what;
        std::int64_t policy;
        const char* to;
        bool moved;
    };
    const Case cases[] = {
        // Moved, the active policy would leave its condominium with none and
        // give the other a second one.
        {"active, to a condominium with an active policy", sol, "Torre Lua", false},
        {"active, to a condominium without a policy", sol, "Casa Rio", false},
        {"inactive, to a condominium with an active policy", solOld, "Torre Lua", true},
        {"active, altered in its own condominium", lua, "Torre Lua", true},
    };
    // Each case moves a policy and changes its Obs. A refused case must leave both unchanged, so
    // the refusal comes before anything is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolicyForm f = *Policies::read(db(), c.policy);
        f.condominio = QString::fromUtf8(c.to);
        f.obs = QStringLiteral("movida");
        const records::Result r = Policies::save(session(), records::Mode::Alter, c.policy, f);
        const PolicyForm stored = *Policies::read(db(), c.policy);
        if (c.moved) {
            EXPECT_TRUE(r.isDone());
            EXPECT_EQ(stored.condominio, QString::fromUtf8(c.to));
            EXPECT_EQ(stored.obs, QStringLiteral("movida"));
        } else {
            EXPECT_EQ(r.refusal, records::Refusal(txt::UmaApoliceActivaNaoPodeMudar, PolicyField::Condominio));
            // Both refused cases move sol, so its stored condominium stays C1's name.
            EXPECT_EQ(stored.condominio, QStringLiteral("Edifício Sol"));
            EXPECT_TRUE(stored.obs.isEmpty());
        }
        // After every case C1 and XY9 each keep exactly one active policy, even with inactive
        // solOld moved to XY9.
        EXPECT_EQ(activeOnes(), oneEach);
    }
    // Moving solOld did not activate it.
    EXPECT_FALSE(active(solOld));

    // Deactivated first, it moves, and is activated in its new condominium.
    ASSERT_TRUE(Policies::deactivate(session(), sol).isDone());
    // Once inactive, sol may move.
    PolicyForm f = *Policies::read(db(), sol);
    f.condominio = QStringLiteral("Casa Rio");
    ASSERT_TRUE(Policies::save(session(), records::Mode::Alter, sol, f).isDone());
    // A0 had no policy, so activating sol there ends no other policy.
    ASSERT_TRUE(Policies::activate(session(), sol).isDone());
    EXPECT_EQ(activeOnes(), (QStringList{QStringLiteral("A0:SOL"), QStringLiteral("XY9:LUA")}));
}

LUMIRO_BOTH_ENGINES(PoliciesTest);

// Two workstations at once: the second saves while the first's transaction
// is open.
TEST_P(PoliciesTest, TwoWorkstationsSavingANewPolicyOfOneCondominiumLeaveOneActive)
{
    // C1's active policy before the race.
    const std::int64_t before = addPolicy(db(), {});
    // Two sessions on the same folder, for the same user.
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    // Both save a new policy from C1's record, which makes each one C1's active policy.
    const auto [first, second] = test::race(
        a, b,
        [&](Session& s) { return Policies::save(s, records::Mode::Insert, 0, form("Fidelidade", ""), QStringLiteral("C1")); },
        [&](Session& s) { return Policies::save(s, records::Mode::Insert, 0, form("Tranquilidade", ""), QStringLiteral("C1")); });
    ASSERT_TRUE(first.isDone());
    ASSERT_TRUE(second.isDone());
    // The one saved last is the condominium's only active policy.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TSeguro WHERE CodCondominio = 'C1' AND Activa = ?"), {true})
                  .toInt(),
              1);
    // The save that finished second ended the first one; the earlier policy is inactive too.
    EXPECT_TRUE(active(second.key.toLongLong()));
    EXPECT_FALSE(active(first.key.toLongLong()));
    EXPECT_FALSE(active(before));
}

TEST_P(PoliciesTest, AnInsurerDeletedByAnotherWorkstationWhileSavingIsRefused)
{
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    const auto [deleted, saved] = test::race(
        a, b,
        [&](Session& s) {
            // The deletion runs in workstation a's own transaction and holds the insurer's row
            // before deleting it.
            db::Transaction t(s.db());
            records::holdRow(s.db(), records::HoldStep::OwnRow, QStringLiteral("TCompanhia"), QStringLiteral("CodCompanhia"),
                             fidelidade);
            s.db().exec(QStringLiteral("DELETE FROM TCompanhia WHERE CodCompanhia = ?"), {fidelidade});
            t.commit();
            // Returns true so that the race yields a plain success flag.
            return true;
        },
        [&](Session& s) { return Policies::save(s, records::Mode::Insert, 0, form("Fidelidade", ""), QStringLiteral("C1")); });
    ASSERT_TRUE(deleted);
    // The save on b ends refused as an unknown insurer on the insurer field, and no policy row is
    // left.
    EXPECT_EQ(saved.refusal, records::Refusal(txt::RegistoInexistente, PolicyField::Companhia));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TSeguro")).toInt(), 0);
}
