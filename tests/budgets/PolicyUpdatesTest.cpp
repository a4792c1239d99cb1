// A policy's yearly updates on both engines: the split of the mandatory
// capital and premium over the fractions, the save with the fractions'
// values and share rows, deletion, overlapping periods and activation.
#include "budgets/PolicyUpdates.h"
#include "budgets/InsuranceFixtures.h"
#include "condominiums/CondominiumTabs.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>


using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

// Fixture that seeds a condominium, a zone and a policy, then reads table state back as
// slash-joined strings so that one expectation can compare whole rows of fractions, shares or
// updates at once.
class PolicyUpdatesTest : public test::EngineTest {
protected:
    // Seeds the user U1 with all four rights on SegFraccoes, one zone at 1000 per-mille and a
    // policy with default values; the zone and policy keys are kept for the helpers below.
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        session().userCode = QStringLiteral("U1");
        // Only this rights row lets the split be saved or deleted from the condominium; a later
        // test empties TAcessos and both calls are then refused.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("SegFraccoes"), 1, 1, 1, 1);
        zone = addZone(db(), c1, {.nome = QStringLiteral("Bloco A"), .permilagem = eur("1000")});
        policy = addPolicy(db(), {});
    }
    // Adds the three fractions to C1 in the seeded zone, in argument order; their padded codes ("
    // 1" and so on) decide the order in which the helpers report them.
    void threeFractions(InsuredFraction a, InsuredFraction b, InsuredFraction c)
    {
        for (InsuredFraction* f : {&a, &b, &c})
            addInsuredFraction(db(), c1, *f, zone);
    }
    // Pulls one optional Money member from every share in the split's row order, with two decimals
    // and a comma as the decimal mark; an unset value shows as "-" so that an untouched share can
    // be told from a zero one.
    static QStringList column(const InsuranceSplit& s, std::optional<Money> InsuranceShare::*member)
    {
        QStringList out;
        for (const InsuranceShare& r : s.rows())
            out << ((r.*member) ? (r.*member)->format(2, false) : QStringLiteral("-"));
        return out;
    }
    // The insured capital box is left empty and the expiry date is the empty mask; by default the
    // period is the whole of 2024.
    UpdateForm form(const char* obrigat, const char* premio, const char* inicio = "01-01-2024",
                    const char* fim = "31-12-2024")
    {
        return {QString::fromLatin1(obrigat), QString(), QString::fromLatin1(premio), QString::fromLatin1(inicio),
                QString::fromLatin1(fim), QStringLiteral("__-__-____")};
    }
    // True takes the condominium's path, which also saves the split onto the fractions and share
    // rows; false takes the policy's list path, which edits the update alone and needs the Seguro
    // rights instead.
    UpdateContext context(bool condominiumPath = true) { return UpdateContext::ofPolicy(db(), policy, condominiumPath); }
    // Fractions: mode, mandatory capital, insured capital, premium, paying.
    QStringList fractions()
    {
        QStringList out;
        // Ordered by fraction code, each row reads mode/mandatory/insured/premium/paying, e.g.
        // "A/54000/0/193/S" for an automatic paying fraction with a mandatory capital of 54000 and
        // a premium of 193.
        for (const db::Row& r : db().query(QStringLiteral("SELECT ActualSeg, CapitalObrigat, CapitalPagar, QuotaSeg, "
                                                          "PagaSegColect FROM TFraccao ORDER BY CodFraccao")))
            out << QStringList{r.text(u"ActualSeg"), r.money(u"CapitalObrigat").asTyped(),
                               r.money(u"CapitalPagar").asTyped(), r.money(u"QuotaSeg").asTyped(),
                               r.boolean(u"PagaSegColect") ? QStringLiteral("S") : QStringLiteral("N")}
                       .join(QLatin1Char('/'));
        return out;
    }
    QStringList shares()
    {
        QStringList out;
        // Ordered by update and then by fraction; each row reads
        // code/in-seeded-zone/capital/premium, e.g. "1/1/54000/193", and the update and policy
        // columns are selected but not shown.
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao, CodActSeguro, CodZona, CodSeguro, Capital, Premio "
                                                          "FROM TOrcSegFrac ORDER BY CodActSeguro, CodFraccao")))
            out << QStringList{r.text(u"CodFraccao").trimmed(), QString::number(r.integer(u"CodZona") == zone),
                               r.money(u"Capital").asTyped(), r.money(u"Premio").asTyped()}
                       .join(QLatin1Char('/'));
        return out;
    }
    QStringList updates()
    {
        QStringList out;
        // Each row gives start date, premium and active mark, e.g. "01-01-2024 200,00 X"; with 1
        // as the third argument the expectations come in start-date order, and with 6 they come in
        // premium order.
        for (const QStringList& row : PolicyUpdates::list(db(), policy, 1))
            out << row[1] + QLatin1Char(' ') + row[6] + QLatin1Char(' ') + row[7];
        return out;
    }

    const QString c1 = QStringLiteral("C1");
    // Key of the zone made in seed; shares() compares each share row's zone with it.
    std::int64_t zone = 0;
    // Key of the policy made in seed; every update in these tests belongs to it.
    std::int64_t policy = 0;
};

} // namespace

TEST_P(PolicyUpdatesTest, TheSplitOverTheFractions)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150")});
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    // Proportional: by per-mille; the premium by each fraction's capital.
    EXPECT_EQ(s.compute(eur("90000"), eur("200"), false), eur("90000"));
    EXPECT_EQ(column(s, &InsuranceShare::novoObrigat),
              (QStringList{QStringLiteral("54000,00"), QStringLiteral("22500,00"), QStringLiteral("13500,00")}));
    // No fraction has its own insured capital here, so none of them gets a new one.
    EXPECT_EQ(column(s, &InsuranceShare::novoCapital), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(column(s, &InsuranceShare::novoPremio),
              (QStringList{QStringLiteral("120,00"), QStringLiteral("50,00"), QStringLiteral("30,00")}));
    // Equal: each fraction its third, half to even on cents.
    s.compute(eur("90000"), eur("200"), true);
    // 90000 splits evenly into three shares of 30000 with no cents left over, while 200÷3 =
    // 66,666… rounds to 66,67.
    EXPECT_EQ(column(s, &InsuranceShare::novoObrigat), QStringList(3, QStringLiteral("30000,00")));
    EXPECT_EQ(column(s, &InsuranceShare::novoPremio), QStringList(3, QStringLiteral("66,67")));
}

// Each share is computed exactly and rounded once: 0,014999 is 0,01, where
// a quotient first taken to four decimals (0,0150) would give 0,02.
TEST_P(PolicyUpdatesTest, EachShareIsRoundedOnceFromItsExactValue)
{
    // The per-mille values sum to 10000, so the shares of 100 are 0,014999, 49,990001 and 49,995.
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("1,4999")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("4999,0001")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("4999,5")});
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    // The mandatory 100 and the premium 0,03 are small enough that rounding to the cent decides
    // every share.
    s.compute(eur("100"), eur("0,03"), false);
    // 49,995 is an exact half: to the even cent.
    EXPECT_EQ(column(s, &InsuranceShare::novoObrigat),
              (QStringList{QStringLiteral("0,01"), QStringLiteral("49,99"), QStringLiteral("50,00")}));
    // The premium by capital: 0,03 × 0,01 ÷ 100 is nearly nothing.
    EXPECT_EQ(column(s, &InsuranceShare::novoPremio),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("0,01"), QStringLiteral("0,02")}));
}

TEST_P(PolicyUpdatesTest, ManualAndNonPayingFractionsInTheSplit)
{
    struct Case {
        const char* what;
        bool equal;
        QStringList premios;
        Money capital;
    };
    // 1 automatic with its own capital 60000, 2 manual paying 40, 3 not paying.
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("500"), .actualSeg = db::Value(),
                    .capitalPagar = eur("60000")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("300"), .actualSeg = QStringLiteral("M"),
                    .quotaSeg = eur("40")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("200"), .paga = false, .quotaSeg = eur("9")});
    // Proportionally the mandatory shares of 100000 are 50000/30000/20000, and the insured capital
    // is fraction 1's own 60000 plus fraction 2's 30000 = 90000, fraction 3 not paying; on the
    // equal basis it is 60000 + 33333,33 = 93333,33.
    const Case cases[] = {
        // The premium left after the manual one's 40 goes to the automatic one only.
        {"proportional", false, {QStringLiteral("160,00"), QStringLiteral("40,00"), QStringLiteral("-")}, eur("90000")},
        {"equal", true, {QStringLiteral("160,00"), QStringLiteral("40,00"), QStringLiteral("-")}, eur("93333.33")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InsuranceSplit s = InsuranceSplit::of(db(), c1);
        EXPECT_EQ(s.compute(eur("100000"), eur("200"), c.equal), c.capital);
        EXPECT_EQ(column(s, &InsuranceShare::novoPremio), c.premios);
        // Fraction 1 keeps its own 60000 as new insured capital, and the non-paying fraction 3
        // gets none.
        EXPECT_EQ(column(s, &InsuranceShare::novoCapital).value(0), QStringLiteral("60000,00"));
        EXPECT_EQ(column(s, &InsuranceShare::novoCapital).value(2), QStringLiteral("-"));
    }
    // A per-mille sum of 0: every mandatory share 0.
    db().exec(QStringLiteral("UPDATE TFraccao SET Permilagem = 0"));
    // A fresh split is built here so that it holds the zeroed per-mille values.
    InsuranceSplit zero = InsuranceSplit::of(db(), c1);
    zero.compute(eur("100000"), eur("200"), false);
    EXPECT_EQ(column(zero, &InsuranceShare::novoObrigat), QStringList(3, QStringLiteral("0,00")));
}

TEST_P(PolicyUpdatesTest, SavingFromTheCondominiumWritesTheAutomaticFractionsAndTheShares)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600"), .actualSeg = QStringLiteral(" ")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250"), .actualSeg = QStringLiteral("M"),
                    .capitalPagar = eur("1"), .quotaSeg = eur("7"), .capitalObrigat = eur("3")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150"), .paga = false, .quotaSeg = eur("9")});
    // An active update for 2023 exists before the save, so the check below shows the new one
    // taking the active mark from it.
    const std::int64_t old = addUpdate(db(), policy, "01-01-2023", "31-12-2023", "150", true);
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    UpdateForm f = form("90000", "200");
    // The insured capital returned by the split goes into the form: fraction 1's mandatory 54000
    // plus manual fraction 2's own 1 gives 54001,00, which reads back below.
    f.capital = s.compute(eur("90000"), eur("200"), false).format(2, false);
    // Key 0 inserts a new update; passing the split also writes the fractions and one share row
    // per fraction under the new update.
    const records::Result r = PolicyUpdates::save(session(), context(), 0, f, &s);
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(updates(), (QStringList{QStringLiteral("01-01-2023 150,00 "), QStringLiteral("01-01-2024 200,00 X")}));
    EXPECT_FALSE(PolicyUpdates::isActive(db(), old));
    // 1 blank mode becomes automatic and takes its shares; 2 manual keeps its
    // values; 3 not paying keeps only its mandatory share.
    EXPECT_EQ(fractions(), (QStringList{QStringLiteral("A/54000/0/193/S"), QStringLiteral("M/3/1/7/S"),
                                        QStringLiteral("A/13500/0/0/N")}));
    // The manual fraction's share row carries its own capital 1 and premium 7, not a computed
    // share.
    EXPECT_EQ(shares(), (QStringList{QStringLiteral("1/1/54000/193"), QStringLiteral("2/1/1/7"),
                                     QStringLiteral("3/1/13500/0")}));
    // The insured capital is the paying fractions' capitals.
    EXPECT_EQ(PolicyUpdates::read(db(), r.key.toLongLong())->capital, QStringLiteral("54001,00"));
}

// What the list path saves reads back as the boxes showed it: an empty
// insured capital stores the mandatory one, an empty date stays empty, and
// altering rewrites every box.
TEST_P(PolicyUpdatesTest, AnUpdateReadsBackAsItWasSaved)
{
    // The list path needs insert and alter rights on Seguro; setting them here lets both saves
    // below go through.
    test::setRights(db(), session().userCode, QStringLiteral("Seguro"), 1, 1, 0, 0);
    UpdateForm typed = form("1500.5", "80", "01-03-2024", "__-__-____");
    const records::Result saved = PolicyUpdates::save(session(), context(false), 0, typed, nullptr);
    ASSERT_TRUE(saved.isDone());
    const std::int64_t key = saved.key.toLongLong();
    // Reads the update back into one slash-joined line, or "gone" when no update has the key; the
    // last part checks that the form carries its own key.
    const auto shown = [&] {
        const std::optional<UpdateForm> f = PolicyUpdates::read(db(), key);
        return f ? QStringList{f->obrigat, f->capital, f->premio, f->dtInicio, f->dtFim, f->dtVencimento,
                               QString::number(f->codActSeguro == key)}
                       .join(QLatin1Char('/'))
                 : QStringLiteral("gone");
    };
    // "1500.5" is stored as 1500,50 in both capital boxes, and the saved update is active.
    EXPECT_EQ(shown(), QStringLiteral("1500,50/1500,50/80,00/01-03-2024/__-__-____/__-__-____/1"));
    EXPECT_TRUE(PolicyUpdates::isActive(db(), key));
    typed = form("2000", "95,1", "01-03-2024", "28-02-2025");
    typed.capital = QStringLiteral("2500");
    typed.dtVencimento = QStringLiteral("15-03-2024");
    // Saving under an existing key alters that update in place; it keeps its key and stays active.
    ASSERT_TRUE(PolicyUpdates::save(session(), context(false), key, typed, nullptr).isDone());
    EXPECT_EQ(shown(), QStringLiteral("2000,00/2500,00/95,10/01-03-2024/28-02-2025/15-03-2024/1"));
    EXPECT_TRUE(PolicyUpdates::isActive(db(), key));
    // An unknown key reads as no form at all.
    EXPECT_FALSE(PolicyUpdates::read(db(), key + 1000));
}

TEST_P(PolicyUpdatesTest, AllPayingFractionsManualOnTheProportionalBasisShareNoPremium)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600"), .actualSeg = QStringLiteral("M"),
                    .quotaSeg = eur("11")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250"), .actualSeg = QStringLiteral("M"),
                    .quotaSeg = eur("12")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150"), .paga = false});
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    s.compute(eur("1000"), eur("200"), false);
    // No paying fraction is automatic, so no share gets a new premium, even on the proportional
    // basis.
    EXPECT_EQ(column(s, &InsuranceShare::novoPremio), (QStringList{"-", "-", "-"}));
    ASSERT_TRUE(PolicyUpdates::save(session(), context(), 0, form("1000", "200"), &s).isDone());
    // Each share keeps its per-mille part of 1000 (600, 250, 150) and a premium of 0.
    EXPECT_EQ(shares(), (QStringList{QStringLiteral("1/1/600/0"), QStringLiteral("2/1/250/0"),
                                     QStringLiteral("3/1/150/0")}));
    // The manual fraction keeps its mode and its premium of 11, while both of its capitals read 0.
    EXPECT_EQ(fractions().value(0), QStringLiteral("M/0/0/11/S"));
}

TEST_P(PolicyUpdatesTest, WithoutTheSplitRightsRowNothingIsSavedOrDeleted)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150")});
    const std::int64_t u = addUpdate(db(), policy, "01-01-2023", "31-12-2023", "150", true);
    // Emptying TAcessos removes the SegFraccoes rights row set in seed.
    db().exec(QStringLiteral("DELETE FROM TAcessos"));
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    s.compute(eur("1000"), eur("200"), false);
    EXPECT_EQ(PolicyUpdates::save(session(), context(), 0, form("1000", "200"), &s).refusal.textId,
              txt::RegistoInexistente);
    EXPECT_EQ(PolicyUpdates::remove(session(), context(), u, true).refusal.textId, txt::RegistoInexistente);
    // The refused save and delete leave the 2023 update as it was, and no share rows are written.
    EXPECT_EQ(updates(), QStringList{QStringLiteral("01-01-2023 150,00 X")});
    EXPECT_TRUE(shares().isEmpty());
    // The list path edits the update only, for a user altering the policy.
    EXPECT_EQ(PolicyUpdates::save(session(), context(false), u, form("1000", "175", "01-01-2023"), nullptr).refusal.textId,
              txt::RegistoInexistente);
    test::setRights(db(), session().userCode, QStringLiteral("Seguro"), 1, 1, 0, 0);
    // With alter rights on Seguro, the list path changes the premium from 150 to 175 while the
    // split rights stay missing.
    EXPECT_TRUE(PolicyUpdates::save(session(), context(false), u, form("1000", "175", "01-01-2023"), nullptr).isDone());
    EXPECT_EQ(updates(), QStringList{QStringLiteral("01-01-2023 175,00 X")});
}

TEST_P(PolicyUpdatesTest, AFailureMidSplitLeavesUpdateSharesAndFractionsAsTheyWere)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600"), .quotaSeg = eur("1")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250"), .quotaSeg = eur("2")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150"), .quotaSeg = eur("3")});
    const std::int64_t u = addUpdate(db(), policy, "01-01-2024", "31-12-2024", "150", true);
    InsuranceSplit first = InsuranceSplit::of(db(), c1);
    first.compute(eur("1000"), eur("150"), false);
    // A first save writes shares and fractions, so the altering cases below have rows to rewrite
    // and a state to compare against.
    ASSERT_TRUE(PolicyUpdates::save(session(), context(), u, form("1000", "150"), &first).isDone());
    const QStringList fractionsBefore = fractions();
    const QStringList sharesBefore = shares();
    const QStringList updatesBefore = updates();

    struct Failure {
        const char* when;
        const char* table;
        const char* condition;
    };
    // Each trigger fails partway through the split: on the second fraction's share insert, or on
    // the third fraction's update after the earlier ones were written.
    const Failure failures[] = {
        {"BEFORE INSERT", "TOrcSegFrac", "NEW.CodFraccao = '   2'"},
        {"BEFORE UPDATE", "TFraccao", "NEW.CodFraccao = '   3'"},
    };
    // Each failure is tried both when altering update u for 2024 and when inserting a new update
    // for 2025.
    for (bool inserting : {false, true})
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(f.table) + (inserting ? " inserting" : " altering"));
            InsuranceSplit s = InsuranceSplit::of(db(), c1);
            s.compute(eur("5000"), eur("900"), false);
            failOn(db(), QString::fromLatin1(f.when), QString::fromLatin1(f.table), QString::fromLatin1(f.condition));
            EXPECT_ANY_THROW(PolicyUpdates::save(session(), context(), inserting ? 0 : u,
                                                 form("5000", "900", inserting ? "01-01-2025" : "01-01-2024",
                                                      inserting ? "31-12-2025" : "31-12-2024"),
                                                 &s));
            // The trigger is dropped before reading back, so that later cases and checks run
            // without it.
            stopFailing(db(), QString::fromLatin1(f.table));
            // An unchanged state after the throw shows that the update, its shares and the
            // fractions were all rolled back together.
            EXPECT_EQ(fractions(), fractionsBefore);
            EXPECT_EQ(shares(), sharesBefore);
            EXPECT_EQ(updates(), updatesBefore);
        }
}

TEST_P(PolicyUpdatesTest, DeletingTheActiveUpdateMayZeroTheAutomaticFractions)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600"), .actualSeg = db::Value(),
                    .capitalPagar = eur("10"), .quotaSeg = eur("20"), .capitalObrigat = eur("30")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250"), .actualSeg = QStringLiteral("M"),
                    .capitalPagar = eur("1"), .quotaSeg = eur("2"), .capitalObrigat = eur("3")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150"), .paga = false, .quotaSeg = eur("4")});
    const std::int64_t inactive = addUpdate(db(), policy, "01-01-2023", "31-12-2023", "150", false);
    const std::int64_t act = addUpdate(db(), policy, "01-01-2024", "31-12-2024", "200", true);
    InsuranceSplit s = InsuranceSplit::of(db(), c1);
    const QStringList before = fractions();

    // Deleting an update that is not active leaves every fraction untouched.
    ASSERT_TRUE(PolicyUpdates::remove(session(), context(), inactive, true).isDone());
    EXPECT_EQ(fractions(), before);
    ASSERT_TRUE(PolicyUpdates::remove(session(), context(), act, true).isDone());
    // Once the active update is gone, the null-mode and non-paying fractions become A with all
    // amounts 0; manual fraction 2 keeps 3/1/2.
    EXPECT_EQ(fractions(), (QStringList{QStringLiteral("A/0/0/0/S"), QStringLiteral("M/3/1/2/S"),
                                        QStringLiteral("A/0/0/0/N")}));
    EXPECT_TRUE(updates().isEmpty());
    // The key is gone after the first delete, so a second delete reports the policy's update as
    // missing.
    EXPECT_EQ(PolicyUpdates::remove(session(), context(), act, true), records::Result::missing(txt::SeguroInexistente));
}

TEST_P(PolicyUpdatesTest, ThePeriodMustNotOverlapAnotherUpdate)
{
    // The other update runs from 01-03-2023 to 28-02-2024; own starts on 01-03-2024 with no end
    // date.
    addUpdate(db(), policy, "01-03-2023", "28-02-2024", "150", false);
    const std::int64_t own = addUpdate(db(), policy, "01-03-2024", nullptr, "150", true);
    struct Case {
        const char* inicio;
        const char* fim;
        UpdateField field;
        int text;
    };
    // A text of 0 means no refusal: ending on 28-02-2023, the day before the other starts, passes,
    // and so does starting on 28-02-2024, the other's last day, while 15-01-2024, inside its
    // period, is refused.
    const Case cases[] = {
        {"15-01-2024", "__-__-____", UpdateField::DtInicio, txt::DataInvalidaInferiorADataFinal_10655},
        {"01-03-2023", "__-__-____", UpdateField::DtInicio, txt::DataInvalidaInferiorADataFinal_10655},
        {"01-01-2023", "31-12-2023", UpdateField::DtFim, txt::DataInvalidaSuperiorADataInicial},
        {"01-01-2022", "28-02-2023", UpdateField::DtFim, 0},
        {"28-02-2024", "__-__-____", UpdateField::DtInicio, 0},
        {"01-06-2024", "31-05-2024", UpdateField::DtFim, txt::DataInvalidaInferiorADataDe_10652},
        {"32-01-2024", "__-__-____", UpdateField::DtInicio, txt::DataInvalida},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inicio) + " " + c.fim);
        const records::Refusal r = PolicyUpdates::checkDate(db(), policy, own, form("1", "1", c.inicio, c.fim), c.field);
        EXPECT_EQ(r.textId, c.text);
    }
    // The update being altered is not compared with itself; the new one is.
    EXPECT_FALSE(PolicyUpdates::checkDate(db(), policy, own, form("1", "1", "01-03-2024", "__-__-____"), UpdateField::DtInicio));
    // A new update (key 0) is compared with own, which starts on the same day, so it is refused.
    EXPECT_TRUE(PolicyUpdates::checkDate(db(), policy, 0, form("1", "1", "01-03-2024", "__-__-____"), UpdateField::DtInicio));
}

TEST_P(PolicyUpdatesTest, AmountsAndRequiredFields)
{
    struct Case {
        const char* typed;
        const char* after;
        bool refused;
    };
    // A dot becomes a comma ("12.5" gives "12,5") and an empty box becomes "0"; a refused amount
    // leaves the text empty.
    const Case cases[] = {{"12.5", "12,5", false}, {"", "0", false}, {"1,2,3", "", true}, {"-5", "", true}, {"7a", "", true}};
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.typed);
        EXPECT_EQ(bool(PolicyUpdates::checkAmount(text, UpdateField::Premio)), c.refused) << c.typed;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.typed;
    }
    // Both an empty mandatory capital and an empty start date get the same refusal.
    EXPECT_EQ(PolicyUpdates::validate(form("", "1")).textId, txt::CapitalObrigatorioPremioEDataDe);
    EXPECT_EQ(PolicyUpdates::validate(form("1", "1", "__-__-____")).textId, txt::CapitalObrigatorioPremioEDataDe);
    // A premium of 0 is accepted.
    EXPECT_FALSE(PolicyUpdates::validate(form("1", "0")));
}

TEST_P(PolicyUpdatesTest, ActivationLeavesOneActiveUpdateAndTheGridSortsAmountsByValue)
{
    const std::int64_t a = addUpdate(db(), policy, "01-01-2022", "31-12-2022", "120", true);
    const std::int64_t b = addUpdate(db(), policy, "01-01-2023", "31-12-2023", "95", false);
    addUpdate(db(), policy, "01-01-2024", "31-12-2024", "1000", false);
    // The policy's list of updates chooses the active one with the alter right on the policies.
    test::setRights(db(), session().userCode, QStringLiteral("Seguro"), 1, 1, 0, 0);
    using condominiums::CondominiumTabs;
    // Activating b takes the mark from a, which was active, so one update stays active.
    ASSERT_TRUE(CondominiumTabs::activateUpdate(session(), CondominiumTabs::UpdatesOf::Policy, b).isDone());
    EXPECT_EQ(updates(), (QStringList{QStringLiteral("01-01-2022 120,00 "), QStringLiteral("01-01-2023 95,00 X"),
                                      QStringLiteral("01-01-2024 1000,00 ")}));
    QStringList premiums;
    for (const QStringList& row : PolicyUpdates::list(db(), policy, 6))
        premiums << row[6];
    // Sorting by value puts 95 before 120 before 1000, where sorting by text would put "1000,00"
    // first.
    EXPECT_EQ(premiums, (QStringList{QStringLiteral("95,00"), QStringLiteral("120,00"), QStringLiteral("1000,00")}));
    ASSERT_TRUE(CondominiumTabs::deactivateUpdate(session(), CondominiumTabs::UpdatesOf::Policy, b).isDone());
    // After deactivating b the policy has no active update, and a does not get its mark back.
    EXPECT_FALSE(PolicyUpdates::active(db(), policy));
    EXPECT_FALSE(PolicyUpdates::isActive(db(), a));
}

LUMIRO_BOTH_ENGINES(PolicyUpdatesTest);

// Two workstations enter the same year's update of one policy at once, the
// second while the first's transaction is open: it finds the first's period
// and is refused, and the policy keeps one active update, whose premiums the
// fractions carry.
TEST_P(PolicyUpdatesTest, TwoWorkstationsSavingTheSameYearsUpdateLeaveOneActive)
{
    threeFractions({.codigo = QStringLiteral("   1"), .permilagem = eur("600")},
                   {.codigo = QStringLiteral("   2"), .permilagem = eur("250")},
                   {.codigo = QStringLiteral("   3"), .permilagem = eur("150")});
    addUpdate(db(), policy, "01-01-2023", "31-12-2023", "150", true);
    const UpdateContext ctx = context();
    // Builds, for each premium, a job that each workstation runs with its own session, so that the
    // split and the save use that workstation's database connection.
    auto save = [this, &ctx](const char* premio) {
        return [this, &ctx, premio](Session& s) {
            InsuranceSplit split = InsuranceSplit::of(s.db(), c1);
            UpdateForm f = form("90000", premio);
            f.capital = split.compute(eur("90000"), eur(premio), false).format(2, false);
            return PolicyUpdates::save(s, ctx, 0, f, &split);
        };
    };
    // Both workstations work in the same folder as user U1, so they write to the same tables.
    auto a = test::workstation(folder(), QStringLiteral("U1"));
    auto b = test::workstation(folder(), QStringLiteral("U1"));
    const auto [first, second] = test::race(a, b, save("300"), save("200"));
    ASSERT_TRUE(first.isDone());
    // The second save finds the first's 2024 period and is refused on its start date.
    EXPECT_EQ(second.refusal, records::Refusal(txt::DataInvalidaInferiorADataFinal_10655, UpdateField::DtInicio));
    EXPECT_EQ(updates(), (QStringList{QStringLiteral("01-01-2023 150,00 "), QStringLiteral("01-01-2024 300,00 X")}));
    // The fractions carry the winning premium of 300 by capital: 180, 75 and 45.
    EXPECT_EQ(fractions(), (QStringList{QStringLiteral("A/54000/0/180/S"), QStringLiteral("A/22500/0/75/S"),
                                        QStringLiteral("A/13500/0/45/S")}));
}
