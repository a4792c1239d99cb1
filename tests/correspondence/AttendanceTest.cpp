/*
 * Checks the attendance register of an assembly on both engines: loading, marking fractions,
 * sorting, the running totals, the print flags and saving. A register must be loaded before it is
 * read. Each toggle flips a row's mark, and the totals of the present fractions follow it at once.
 * A save replaces the assembly's TPresenca rows with the marked set, and stored() reads them back.
 * The tests also cover a save that fails partway, one that is refused, one made after the assembly
 * or a fraction is deleted, and two workstations saving at the same time.
 */
#include "AssemblyFixtures.h"
#include "condominiums/FractionRecord.h"
#include "correspondence/Attendance.h"
#include "core/TextIds.h"
#include "support/TwoWorkstations.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Builds expected totals, with the permilage given in whole units.
AttendanceTotals totals(int fraccoes, std::int64_t votos, int permilagem)
{
    return {fraccoes, votos, Money::fromUnits(permilagem)};
}

class AttendanceTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::seedAssemblyCondominium(db());
        // User "1" has every right on "Assembleia" from the seed, so saves are allowed until a
        // test changes those rights.
        session().userCode = QStringLiteral("1");
        assembly_ = test::addAssembly(db());
    }
    AttendanceRegister opened()
    {
        AttendanceRegister r(session(), QStringLiteral("C1"), assembly_);
        r.load();
        return r;
    }
    // Matches the untrimmed code, such as "  F1". If the fraction is missing, it records a test
    // failure and returns -1.
    static int rowOf(const AttendanceRegister& r, const char* fraction)
    {
        for (std::size_t i = 0; i < r.rows().size(); ++i)
            if (r.rows()[i].codFraccao == QString::fromLatin1(fraction))
                return int(i);
        ADD_FAILURE() << "no fraction " << fraction;
        return -1;
    }
    // An argument of 0 means the test's own assembly. The codes come back untrimmed and sorted by
    // code.
    QStringList stored(std::int64_t assembly = 0)
    {
        QStringList out;
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao FROM TPresenca WHERE CodAssembleia = ? "
                                                          "ORDER BY CodFraccao"),
                                           {assembly ? assembly : assembly_}))
            out << r.text(u"CodFraccao");
        return out;
    }
    static QStringList order(const AttendanceRegister& r)
    {
        QStringList out;
        for (const AttendanceRow& row : r.rows())
            out << row.codFraccao.trimmed();
        return out;
    }
    std::int64_t assembly_ = 0;
};

} // namespace

TEST_P(AttendanceTest, TotalsOfTheCondominiumAndOfThePresentFractions)
{
    AttendanceRegister r = opened();
    ASSERT_EQ(r.rows().size(), 4u);
    // A label is the untrimmed code, " - ", then the fraction's name.
    EXPECT_EQ(r.rows()[0].label(), QStringLiteral("  F1 - Fracção F1"));
    EXPECT_EQ(r.condominium(), totals(4, 10, 1000));
    // Nothing is present after loading, because the seed stores no TPresenca rows.
    EXPECT_EQ(r.present(), totals(0, 0, 0));
    // Marks and what they add up to, one after the other.
    const struct {
        const char* fraction;
        AttendanceTotals present;
    } steps[] = {
        {"  F1", totals(1, 3, 120)},
        {"  F3", totals(2, 8, 890)},
        {"  F4", totals(3, 8, 890)}, // empty votes count 0
        {"  F1", totals(2, 5, 770)}, // a second mark makes it absent again
    };
    // Each toggle changes the present totals at once, while the condominium totals never move with
    // the marks.
    for (const auto& s : steps) {
        r.toggle(rowOf(r, s.fraction));
        EXPECT_EQ(r.present(), s.present) << s.fraction;
        EXPECT_EQ(r.condominium(), totals(4, 10, 1000)) << s.fraction;
    }

    // Stored attendance is read with the fractions: F3 and F4 present.
    ASSERT_TRUE(r.save().isDone());
    // After the four steps, F3 and F4 are the marked rows, and they are the only rows saved.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("  F3"), QStringLiteral("  F4")}));
    const AttendanceRegister again = opened();
    // The reloaded totals come from the stored rows: F3 and F4 give 2 fractions, 5+0 = 5 votes and
    // 770+0 = 770 permilage.
    EXPECT_EQ(again.present(), totals(2, 5, 770));
    EXPECT_TRUE(again.rows()[std::size_t(rowOf(again, "  F4"))].presente);
    EXPECT_FALSE(again.rows()[std::size_t(rowOf(again, "  F1"))].presente);

    // A condominium without fractions: nothing present, its sums empty.
    AttendanceRegister empty(session(), QStringLiteral("C9"), assembly_);
    empty.load();
    EXPECT_TRUE(empty.rows().empty());
    // With no fractions, the count is 0 but the vote and permilage sums are empty, while the
    // present totals stay zero.
    EXPECT_EQ(empty.condominium(), (AttendanceTotals{0, std::nullopt, std::nullopt}));
    EXPECT_EQ(empty.present(), totals(0, 0, 0));
    EXPECT_FALSE(empty.printsPresent());
    EXPECT_FALSE(empty.printsAbsent());
}

TEST_P(AttendanceTest, VotesSortAsNumbersAndEachLabelKeepsItsOrder)
{
    test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("  F5"),
                                                   .permilagem = Money::fromUnits(0),
                                                   .nVotos = 12});
    AttendanceRegister r = opened();
    EXPECT_EQ(order(r), (QStringList{"F1", "F2", "F3", "F4", "F5"}));
    r.sortBy(AttendanceSort::Votos);
    // Empty votes first, then 2, 3, 5 and 12 last ("12" sorts before "2" as text).
    EXPECT_EQ(order(r), (QStringList{"F4", "F2", "F1", "F3", "F5"}));
    r.toggle(rowOf(r, "  F3"));
    r.toggle(rowOf(r, "  F2"));
    r.sortBy(AttendanceSort::Presencas);
    // The absent rows F1, F4 and F5 come first, then the present F2 and F3, each group in fraction
    // order rather than in the earlier vote order.
    EXPECT_EQ(order(r), (QStringList{"F1", "F4", "F5", "F2", "F3"}));
    // Reloading keeps the sort and drops the unsaved marks.
    r.load();
    EXPECT_EQ(r.sorting(), AttendanceSort::Presencas);
    EXPECT_EQ(r.present(), totals(0, 0, 0));
    // With the marks dropped, every row is absent, so the kept Presencas sort shows plain fraction
    // order.
    EXPECT_EQ(order(r), (QStringList{"F1", "F2", "F3", "F4", "F5"}));
    r.sortBy(AttendanceSort::Fraccao);
    EXPECT_EQ(order(r), (QStringList{"F1", "F2", "F3", "F4", "F5"}));
}

TEST_P(AttendanceTest, ThePrintsFollowTheMarksAndTheSaves)
{
    test::addPresence(db(), assembly_, QStringLiteral("  F2"));
    const std::int64_t other = test::addAssembly(db());
    // The other assembly stores F1, to show that a save touches only its own assembly.
    test::addPresence(db(), other, QStringLiteral("  F1"));

    AttendanceRegister r = opened();
    // Both prints are available because stored attendance exists for the assembly.
    EXPECT_TRUE(r.printsPresent());
    EXPECT_TRUE(r.printsAbsent());
    // A mark turns the attendance print off until the next save; the
    // absence print stays as it was.
    r.toggle(rowOf(r, "  F2"));
    EXPECT_FALSE(r.printsPresent());
    EXPECT_TRUE(r.printsAbsent());
    // Saving with nothing marked deletes every row of the assembly, and both
    // prints become available.
    ASSERT_TRUE(r.save().isDone());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(stored(other), QStringList{QStringLiteral("  F1")});
    EXPECT_TRUE(r.printsPresent());
    EXPECT_TRUE(r.printsAbsent());

    // Nothing stored: nothing to print when opened.
    const AttendanceRegister none = opened();
    EXPECT_FALSE(none.printsPresent());
    EXPECT_FALSE(none.printsAbsent());
}

TEST_P(AttendanceTest, AFailedOrRefusedSaveKeepsTheStoredAttendance)
{
    test::addPresence(db(), assembly_, QStringLiteral("  F2"));
    AttendanceRegister r = opened();
    for (const char* f : {"  F1", "  F2", "  F3"})
        r.toggle(rowOf(r, f));
    // An insert fails: the deletion before it is undone.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TPresenca"), QStringLiteral("NEW.CodFraccao = '  F3'"));
    EXPECT_THROW(r.save(), db::DbError);
    test::stopFailing(db(), QStringLiteral("TPresenca"));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("  F2")});
    // The marks stay unsaved, so the attendance print stays off.
    EXPECT_FALSE(r.printsPresent());

    // One right flag is cleared; the save is then refused with the permission text and writes
    // nothing.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 0, 1, 1);
    EXPECT_EQ(r.save(), records::Result::refused(records::Refusal(txt::OUtilizadorNaoTemPermissaoPara_11555)));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("  F2")});

    // The assembly deleted meanwhile: nothing is stored for it.
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Assembleia"), 1, 1, 1, 1);
    // The presences go first, then the assembly, leaving no rows for the save to replace.
    db().exec(QStringLiteral("DELETE FROM TPresenca"));
    db().exec(QStringLiteral("DELETE FROM TAssembleia"));
    EXPECT_EQ(r.save(), records::Result::missing(txt::AssembleiaInexistente));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TPresenca")).toInt(), 0);
}

TEST_P(AttendanceTest, TwoWorkstationsSavingAtOnceLeaveOneOfTheirSetsWhole)
{
    // The stored F4 must not survive in either outcome; only one of the two sets, whole, may
    // remain.
    test::addPresence(db(), assembly_, QStringLiteral("  F4"));
    auto a = test::workstation(folder(), QStringLiteral("1"));
    auto b = test::workstation(folder(), QStringLiteral("1"));
    const QStringList first{QStringLiteral("  F1"), QStringLiteral("  F3")};
    const QStringList second{QStringLiteral("  F2")};
    const auto [mine, theirs] = test::race(
        a, b, [&](Session& s) { return Attendance::save(s, QStringLiteral("C1"), assembly_, first); },
        [&](Session& s) { return Attendance::save(s, QStringLiteral("C1"), assembly_, second); });
    ASSERT_TRUE(mine.isDone());
    ASSERT_TRUE(theirs.isDone());
    const QStringList now = stored();
    // Neither a mix of both sets nor the old F4 may remain.
    EXPECT_TRUE(now == first || now == second) << now.join(QLatin1Char('|')).toStdString();
}

LUMIRO_BOTH_ENGINES(AttendanceTest);

// A fraction deleted by another workstation while the register was open
// (the condominium under construction): the attendance is not written, and
// no row names the fraction that is gone.
TEST_P(AttendanceTest, AFractionDeletedWhileTheRegisterWasOpenRefusesTheSave)
{
    AttendanceRegister r = opened();
    r.toggle(rowOf(r, "  F1"));
    r.toggle(rowOf(r, "  F2"));
    // Sets the condominium state and the user's rights on "Fraccao" so that the deletion below
    // goes through.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '1' WHERE CodCondominio = 'C1'"));
    test::setRights(db(), QStringLiteral("1"), QStringLiteral("Fraccao"), 1, 1, 1, 1);
    ASSERT_TRUE(condominiums::FractionDeletion::remove(session(), QStringLiteral("C1"), QStringLiteral("  F2")).isDone());

    EXPECT_EQ(r.save(), records::Result::refused(records::Refusal(txt::FraccaoInexistente)));
    // The save writes nothing at all, not even the still-existing F1.
    EXPECT_TRUE(stored().isEmpty());
}
