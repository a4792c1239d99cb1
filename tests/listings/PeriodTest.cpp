/*
 * Checks how a Period becomes display text and how it narrows a query. periodText is called with a
 * period, a text mode, the date taken as today and a final number; at 0 it gives the Portuguese
 * texts and at 10000 the Spanish ones. addConditions appends one bound condition per date present.
 * It binds the missing-end date only when the period has no end.
 */
#include "listings/Period.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

TEST(Period, TextsByTheDatesGivenInBothLanguages)
{
    const QDate start(2025, 4, 1);
    const QDate end(2025, 4, 30);
    const QDate today(2025, 7, 14);
    struct Case {
        Period period;
        const char* open;        // current account, values outstanding
        const char* upToToday;   // values paid
        const char* joinedWithA;
        const char* spanish;     // values paid, in Spanish
    };
    // Each row covers one mix of known dates: both, start only, end only and neither. An absent
    // end is filled with today in the up-to-today modes but left open in kOpenPeriod. With no
    // dates at all, kOpenPeriod yields a single blank.
    const Case cases[] = {
        {{start, end}, "De 01-04-2025 até 30-04-2025", "De 01-04-2025 até 30-04-2025", "De 01-04-2025 a 30-04-2025",
         "Desde 01-04-2025 hasta 30-04-2025"},
        {{start, std::nullopt}, "Desde 01-04-2025", "De 01-04-2025 até 14-07-2025", "De 01-04-2025 até 14-07-2025",
         "Desde 01-04-2025 hasta 14-07-2025"},
        {{std::nullopt, end}, "Até 30-04-2025", "Até 30-04-2025", "Até 30-04-2025", "Hasta 30-04-2025"},
        {{}, " ", "Até 14-07-2025", "Até 14-07-2025", "Hasta 14-07-2025"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(periodText(c.period, kOpenPeriod, today, 0), QString::fromUtf8(c.open));
        EXPECT_EQ(periodText(c.period, kUpToToday, today, 0), QString::fromUtf8(c.upToToday));
        EXPECT_EQ(periodText(c.period, kUpToTodayJoinedWithA, today, 0), QString::fromUtf8(c.joinedWithA));
        // The same up-to-today mode under 10000 turns "De … até" into "Desde … hasta" and "Até"
        // into "Hasta".
        EXPECT_EQ(periodText(c.period, kUpToToday, today, 10000), QString::fromUtf8(c.spanish));
    }
    // An open-ended period in kOpenPeriod under 10000 is expected to read "Desde 01-04-2025" as
    // well.
    EXPECT_EQ(periodText({start, std::nullopt}, kOpenPeriod, today, 10000), QStringLiteral("Desde 01-04-2025"));
}

TEST(Period, ConditionsBindOnlyTheDatesGivenAndAnOpenEndWhenAsked)
{
    struct Case {
        Period period;
        QDate missingEnd;
        const char* where;
        db::Params params;
    };
    const QDate a(2025, 1, 31);
    const QDate b(2025, 12, 1);
    const QDate today(2025, 7, 14);
    // When an end date is given, missingEnd is ignored, as the {nullopt, b} row shows with today.
    // An invalid missingEnd adds nothing for an open end.
    const Case cases[] = {
        {{a, b}, QDate(), "X AND D >= ? AND D <= ?", {a, b}},
        {{a, std::nullopt}, QDate(), "X AND D >= ?", {a}},
        {{a, std::nullopt}, today, "X AND D >= ? AND D <= ?", {a, today}},
        {{std::nullopt, b}, today, "X AND D <= ?", {b}},
        {{}, QDate(), "X", {}},
    };
    for (const Case& c : cases) {
        QString where = QStringLiteral("X");
        db::Params params;
        // addConditions extends the existing clause "X" in place, so every expectation starts with
        // it.
        c.period.addConditions(where, params, QStringLiteral("D"), c.missingEnd);
        EXPECT_EQ(where, QString::fromLatin1(c.where));
        EXPECT_EQ(params, c.params);
    }
    // A default Period still reports bounds: 01-01-1900 as its start and 01-01-2100 as its end.
    EXPECT_EQ(Period{}.from(), QDate(1900, 1, 1));
    EXPECT_EQ(Period{}.to(), QDate(2100, 1, 1));
}
