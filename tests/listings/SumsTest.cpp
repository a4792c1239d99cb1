/*
 * Tests for sumOf and sumsBy, which add a money column over the rows that a table and a filter
 * select. Each case writes receipt lines into TLinhasRecibo through the fixture's line helper,
 * then reads them back with sumOfDoc or sumsBy, so every expectation goes through whichever
 * database engine the suite runs on. The cases pin three rules: each value is rounded to cents
 * before adding, Null values and missing rows count as zero, and a bad column or group name throws
 * rather than giving zero.
 */
#include "listings/Sums.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// Fixture whose helpers write and sum the lines of one document at a time; the document key is
// what keeps the cases apart in one shared table.
class SumsTest : public test::EngineTest {
protected:
    // A receipt line of document `doc` worth `value` (Null when not given).
    void line(std::int64_t doc, const QString& tipo, std::optional<Money> value)
    {
        // CodRecibo is always 1, so the lines are told apart only by CodDoc and TipoDoc.
        test::RowBuilder(QStringLiteral("TLinhasRecibo"))
            .set(QStringLiteral("CodRecibo"), 1)
            .set(QStringLiteral("CodDoc"), doc)
            .set(QStringLiteral("TipoDoc"), tipo)
            .set(QStringLiteral("Valor"), value ? db::Value(*value) : db::Value())
            .insert(db());
    }
    Money sumOfDoc(std::int64_t doc, Rounding rounding)
    {
        // Sums the qualified Valor column of the lines whose CodDoc matches; the key is bound as a
        // parameter rather than written into the where text.
        return sumOf(db(), {.from = QStringLiteral("TLinhasRecibo"),
                            .column = QStringLiteral("TLinhasRecibo.Valor"),
                            .where = QStringLiteral("CodDoc = ?"),
                            .params = {doc},
                            .rounding = rounding});
    }
};

// Builds Money from its raw unit, which the cases treat as ten-thousandths: tenThousandths(150) is
// 0,0150.
Money tenThousandths(std::int64_t raw)
{
    return Money::fromRaw(raw);
}

} // namespace

TEST_P(SumsTest, EachValueIsRoundedToCentsThenAdded)
{
    struct Case {
        std::vector<std::int64_t> values;   // ten-thousandths
        Rounding rounding;
        std::int64_t cents;
    };
    // Worked case {12345678, 51, -2650} under HalfEven: 1234,5678 gives 1234,57, 0,0051 gives 0,01
    // and -0,2650 gives -0,26 because 26 is even, so the total is 123457 + 1 - 26 cents; rounding
    // the raw total 1234,3079 once would give 1234,31, one cent less.
    const Case cases[] = {
        {{50}, Rounding::HalfEven, 0},                // 0,0050 -> 0,00
        {{150}, Rounding::HalfEven, 2},               // 0,0150 -> 0,02
        {{-250}, Rounding::HalfEven, -2},             // -0,0250 -> -0,02
        {{-150}, Rounding::HalfEven, -2},
        {{50}, Rounding::HalfAway, 1},                // 0,0050 -> 0,01
        {{-50}, Rounding::HalfAway, -1},
        {{49, -49}, Rounding::HalfAway, 0},
        // Rounded before adding: the sum of the raw values would round otherwise.
        {{150, 150}, Rounding::HalfEven, 4},
        {{50, 50, 50}, Rounding::HalfAway, 3},
        {{12345678, 51, -2650}, Rounding::HalfEven, 123457 + 1 - 26},
        // Whole cents are kept as they are, beside values that round.
        {{100, -300, 1234500, 150}, Rounding::HalfEven, 1 - 3 + 12345 + 2},
        {{100, -300, 1234500, -50}, Rounding::HalfAway, 1 - 3 + 12345 - 1},
        {{}, Rounding::HalfEven, 0},                  // no row
    };
    // Each case gets its own CodDoc, counting from 1, so rows of earlier cases never enter a later
    // sum; the empty case sums a document that has no lines.
    std::int64_t doc = 0;
    for (const Case& c : cases) {
        ++doc;
        for (std::int64_t v : c.values)
            line(doc, QStringLiteral("A"), tenThousandths(v));
        EXPECT_EQ(sumOfDoc(doc, c.rounding), Money::fromCents(c.cents)) << "case " << doc;
    }
    // Only Null values count as 0 too.
    line(99, QStringLiteral("A"), std::nullopt);
    EXPECT_EQ(sumOfDoc(99, Rounding::HalfEven), Money());
}

TEST_P(SumsTest, GroupedSumsReadEveryGroupAtOnceAndMissingGroupsAreZero)
{
    line(1, QStringLiteral("A"), Money::fromCents(1000));
    line(1, QStringLiteral("A"), tenThousandths(2550));   // 0,255 -> 0,26 (half even: 25 odd)
    line(1, QStringLiteral("C"), Money::fromCents(999));  // another kind: left out
    line(2, QStringLiteral("A"), tenThousandths(-125));   // -0,0125 -> -0,01
    // Groups the kind-A lines by CodDoc with no rounding given, so the request's default applies:
    // document 1 gets 10,00 + 0,26 = 10,26, the 9,99 of kind C falls outside the filter, and
    // document 2 gets -0,01.
    const Sums sums = sumsBy(db(),
                             {.from = QStringLiteral("TLinhasRecibo"),
                              .column = QStringLiteral("Valor"),
                              .where = QStringLiteral("TipoDoc = ?"),
                              .params = {QStringLiteral("A")}},
                             QStringLiteral("CodDoc"));
    EXPECT_EQ(sums.size(), 2u);
    EXPECT_EQ(sums.of(1), Money::fromCents(1026));
    EXPECT_EQ(sums.of(2), Money::fromCents(-1));
    // A group with no rows gives zero from of(), while has() reports it as absent.
    EXPECT_EQ(sums.of(3), Money());
    EXPECT_FALSE(sums.has(3));
}

TEST_P(SumsTest, AFailingSumStopsInsteadOfCountingAsZero)
{
    // An unknown column reaches the database, and its DbError propagates instead of being read as
    // a sum of zero.
    EXPECT_THROW(sumOf(db(), {.from = QStringLiteral("TLinhasRecibo"), .column = QStringLiteral("SemColuna")}),
                 db::DbError);
    // Only a plain column of the program's own goes into the statement.
    EXPECT_THROW(sumOf(db(), {.from = QStringLiteral("TLinhasRecibo"), .column = QStringLiteral("Valor) FROM TAviso --")}),
                 std::invalid_argument);
    // The group column is checked the same way as the summed one: text beyond a plain name gives
    // std::invalid_argument.
    EXPECT_THROW(sumsBy(db(), {.from = QStringLiteral("TLinhasRecibo"), .column = QStringLiteral("Valor")},
                        QStringLiteral("CodDoc; DELETE FROM TAviso")),
                 std::invalid_argument);
}

// TEST_P cases run only through an instantiation of the parameterized suite; this macro provides
// it.
LUMIRO_BOTH_ENGINES(SumsTest);
