/*
 * Checks how a condominium's penalty tab turns typed boxes into stored columns and back.
 * PenaltySettings::columns maps a PenaltyForm to column/value pairs, and fromRow rebuilds a form
 * from a stored row. defaults fills a new condominium's form from the settings row, while
 * tickPenasPec and checkFixedValue handle the check box and the fixed-value box. The fixture's
 * saved helper inserts a fresh condominium through CondominiumRecord::save and reads it back, so
 * each round trip goes through the real writer on both engines.
 */
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/PenaltySettings.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;

namespace {

// Per-engine fixture whose helper saves one new condominium for each penalty form under test.
class PenaltySettingsTest : public test::EngineTest {
protected:
    // Saves a new condominium with the given tab and reads it back.
    db::Row saved(const PenaltyForm& p)
    {
        // Bumping the counter first gives codes P1, P2 and so on, so one test can save several
        // condominiums without their keys clashing.
        ++n_;
        CondominiumForm f = test::validForm(QStringLiteral("P%1").arg(n_), QStringLiteral("Pen %1").arg(n_));
        f.penalty = p;
        EXPECT_TRUE(CondominiumRecord::save(session(), records::Mode::Insert, f).isDone());
        return *CondominiumRecord::read(db(), f.codigo);
    }
    // Starts at zero for each test, because gtest builds a new fixture object per test.
    int n_ = 0;
};

// Gathers the column pairs into a map so tests can look a column up by name; a later pair with the
// same name would overwrite an earlier one, and looking up an absent name yields a default
// db::Value.
std::map<QString, db::Value> asMap(const PenaltyForm& p)
{
    std::map<QString, db::Value> m;
    for (const auto& [k, v] : PenaltySettings::columns(p))
        m[k] = v;
    return m;
}

} // namespace

TEST(PenaltyColumns, TheChosenKindKeepsItsValueAndTheOthersAreZero)
{
    PenaltyForm p;
    p.jurosMora = true;
    // The underscores are unfilled mask places and count as zeros, so "4_,5_" must be stored as
    // 40,50, which is 4050 cents.
    p.txJurosMora = QStringLiteral("4_,5_");
    // Unticked, so the typed "07,00" is dropped and the column holds an empty Money.
    p.jurosComp = false;
    p.txJurosComp = QStringLiteral("07,00");
    p.penasPec = true;
    p.kind = PenaltyKind::AnnualRate;
    // "12,__" is read as 12 whole units because the kind chosen is the annual rate.
    p.txAnual = QStringLiteral("12,__");
    // Typed but not the chosen kind, so PenasPecVFixo is expected to stay zero.
    p.valorFixo = QStringLiteral("30");
    // The mask "45_" is stored as the integer 45.
    p.nDiasAtraso = QStringLiteral("45_");
    p.diaPenalizacao = 1;
    auto m = asMap(p);
    EXPECT_EQ(m[QStringLiteral("txJuroMora")], db::Value(Money::fromCents(4050)));
    EXPECT_EQ(m[QStringLiteral("txJuroComp")], db::Value(Money()));
    EXPECT_EQ(m[QStringLiteral("TipoPenaliz")], db::Value(QStringLiteral("A")));
    EXPECT_EQ(m[QStringLiteral("PenasPecAnual")], db::Value(Money::fromUnits(12)));
    EXPECT_EQ(m[QStringLiteral("PenasPecVFixo")], db::Value(Money()));
    EXPECT_EQ(m[QStringLiteral("NDiasAtraso")], db::Value(45));
    EXPECT_EQ(m[QStringLiteral("DtPenasEmisVenc")], db::Value(QStringLiteral("V")));

    p.kind = PenaltyKind::FixedValue; // switching from the annual rate clears it
    // A dot typed as the decimal sign is still read as 12,50, that is 1250 cents.
    p.valorFixo = QStringLiteral("12.5");
    m = asMap(p);
    EXPECT_EQ(m[QStringLiteral("TipoPenaliz")], db::Value(QStringLiteral("F")));
    EXPECT_EQ(m[QStringLiteral("PenasPecVFixo")], db::Value(Money::fromCents(1250)));
    EXPECT_EQ(m[QStringLiteral("PenasPecAnual")], db::Value(Money()));

    // Unticking penalties empties TipoPenaliz and zeroes the fixed value, while DtPenasEmisVenc is
    // still written from diaPenalizacao.
    p.penasPec = false;
    m = asMap(p);
    EXPECT_EQ(m[QStringLiteral("TipoPenaliz")], db::Value(QString()));
    EXPECT_EQ(m[QStringLiteral("PenasPecVFixo")], db::Value(Money()));
    EXPECT_EQ(m[QStringLiteral("DtPenasEmisVenc")], db::Value(QStringLiteral("V")));
}

TEST(PenaltyColumns, TickingPenaltiesChoosesTheFixedValueAndFixedValuesAreChecked)
{
    PenaltyForm p;
    // Ticking the box with no kind chosen yet picks the fixed value.
    PenaltySettings::tickPenasPec(p, true);
    EXPECT_EQ(p.kind, PenaltyKind::FixedValue);
    // Each case gives typed text, whether it passes, and the text left in the box: empty becomes
    // "0", a dot becomes a comma, a leading minus and outer spaces pass, while a second comma, a
    // trailing minus or a letter fail.
    const struct {
        const char* typed;
        bool valid;
        const char* after;
    } cases[] = {{"", true, "0"}, {"12.5", true, "12,5"}, {"-3", true, "-3"}, {"1,2,3", false, ""},
                 {"3-", false, ""}, {"a", false, ""}, {" 7 ", true, "7"}};
    for (const auto& c : cases) {
        QString t = QString::fromLatin1(c.typed);
        EXPECT_EQ(PenaltySettings::checkFixedValue(t), c.valid) << c.typed;
        if (c.valid) {
            EXPECT_EQ(t, QString::fromLatin1(c.after)) << c.typed;
        }
    }
}

TEST_P(PenaltySettingsTest, SavedSettingsShowAgainAsTyped)
{
    PenaltyForm p;
    p.penasPec = true;
    p.kind = PenaltyKind::MonthlyRates;
    // Only January is typed; "01,50" must be stored as 150 cents.
    p.txMes[0] = QStringLiteral("01,50");
    // the other months left empty: stored 0, shown as zero
    p.nDiasAtraso = QStringLiteral("7__");
    const db::Row r = saved(p);
    EXPECT_EQ(r.money(u"PenasPecMes1"), Money::fromCents(150));
    EXPECT_EQ(r.money(u"PenasPecMes2"), Money());
    const PenaltyForm shown = PenaltySettings::fromRow(r);
    EXPECT_TRUE(shown.penasPec);
    EXPECT_EQ(shown.kind, PenaltyKind::MonthlyRates);
    EXPECT_EQ(shown.txMes[0], QStringLiteral("01,50"));
    // An empty month comes back as "00,00", while the unticked default-interest rate shows the
    // bare mask "__,__".
    EXPECT_EQ(shown.txMes[1], QStringLiteral("00,00"));
    EXPECT_FALSE(shown.jurosMora);
    EXPECT_EQ(shown.txJurosMora, QStringLiteral("__,__"));
    EXPECT_EQ(shown.nDiasAtraso, QStringLiteral("7__"));
    EXPECT_EQ(shown.diaPenalizacao, 0);

    PenaltyForm none;
    none.jurosMora = true; // ticked with an empty box
    const db::Row r2 = saved(none);
    // Penalties were never ticked, so no kind is stored, and the empty box leaves txJuroMora at
    // zero.
    EXPECT_EQ(r2.text(u"TipoPenaliz"), QString());
    EXPECT_EQ(r2.money(u"txJuroMora"), Money());
    const PenaltyForm shown2 = PenaltySettings::fromRow(r2);
    EXPECT_FALSE(shown2.penasPec);
    // A zero rate reads back as unticked even though the box was ticked when saved.
    EXPECT_FALSE(shown2.jurosMora);
}

TEST_P(PenaltySettingsTest, NewCondominiumsTakeTheSettingsRow)
{
    // The settings row has a null default-interest rate and 4 units of compensatory interest,
    // which drive the ticks of the new form.
    SetupRow::write(db(), {{QStringLiteral("TipoPenaliz"), QString()}, {QStringLiteral("txJuroMora"), db::Value()},
                           {QStringLiteral("txJuroComp"), Money::fromUnits(4)},
                           {QStringLiteral("DtPenasEmisVenc"), QStringLiteral("V")},
                           {QStringLiteral("NDiasAtraso"), 30}});
    // A null rate leaves jurosMora unticked with an empty mask, 4 units tick jurosComp as "04,00",
    // "V" gives day 1, and 30 shows as "30_".
    const PenaltyForm p = PenaltySettings::defaults(SetupRow::read(db()), PenaltyForm{});
    EXPECT_FALSE(p.penasPec);
    EXPECT_FALSE(p.jurosMora);
    EXPECT_EQ(p.txJurosMora, QStringLiteral("__,__"));
    EXPECT_TRUE(p.jurosComp);
    EXPECT_EQ(p.txJurosComp, QStringLiteral("04,00"));
    EXPECT_EQ(p.diaPenalizacao, 1);
    EXPECT_EQ(p.nDiasAtraso, QStringLiteral("30_"));
    // Saving those defaults keeps TipoPenaliz empty, because penasPec stayed unticked.
    EXPECT_EQ(saved(p).text(u"TipoPenaliz"), QString());
}

// The fixed penalty shows as it is typed, "12,5", in a new condominium's box
// and in a stored condominium's (the settings window: SettingsFormTest).
TEST_P(PenaltySettingsTest, TheFixedValueShowsAsTyped)
{
    // With kind "F" and 1250 cents in the settings row, a new condominium's box must read "12,5".
    SetupRow::write(db(), {{QStringLiteral("TipoPenaliz"), QStringLiteral("F")},
                           {QStringLiteral("PenasPecVFixo"), Money::fromCents(1250)}});
    const PenaltyForm fresh = PenaltySettings::defaults(SetupRow::read(db()), PenaltyForm{});
    EXPECT_EQ(fresh.valorFixo, QStringLiteral("12,5"));
    EXPECT_EQ(saved(fresh).money(u"PenasPecVFixo"), Money::fromCents(1250));
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12,5", "12,5"}, {"12,50", "12,5"}, {"7", "7"}, {"0,12", "0,12"}, {"-3,10", "-3,1"}};
    for (const auto& c : cases) {
        PenaltyForm p = fresh;
        p.valorFixo = QString::fromUtf8(c.typed);
        EXPECT_EQ(PenaltySettings::fromRow(saved(p)).valorFixo, QString::fromUtf8(c.shown)) << c.typed;
    }
}

LUMIRO_BOTH_ENGINES(PenaltySettingsTest);
