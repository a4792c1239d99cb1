#include "core/Dates.h"
#include "core/TextIds.h"

#include <gtest/gtest.h>

using namespace lumiro;

TEST(Dates, FormatAndParseDayFirst)
{
    EXPECT_EQ(dates::format(QDate(2026, 3, 7)), QStringLiteral("07-03-2026"));
    EXPECT_EQ(dates::format(QDate()), QString());
    EXPECT_EQ(dates::parse(QStringLiteral("07-03-2026")), QDate(2026, 3, 7));
    EXPECT_EQ(dates::parse(QStringLiteral("7/3/2026")), QDate(2026, 3, 7));
    EXPECT_EQ(dates::parse(QStringLiteral("29-02-2024")), QDate(2024, 2, 29));
    EXPECT_FALSE(dates::parse(QStringLiteral("29-02-2023")));
    EXPECT_FALSE(dates::parse(QStringLiteral("29-02-1900")));
    EXPECT_FALSE(dates::parse(QStringLiteral("31-04-2026")));
    EXPECT_FALSE(dates::parse(QStringLiteral("07-03-26")));
    // The empty mask is an empty date, not an error.
    const auto empty = dates::parse(QStringLiteral("__-__-____"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->isValid());
}

TEST(Dates, StorageIsIso)
{
    EXPECT_EQ(dates::toStorage(QDate(2026, 12, 14)), QStringLiteral("2026-12-14"));
    EXPECT_EQ(dates::fromStorage(QStringLiteral("2026-12-14")), QDate(2026, 12, 14));
    EXPECT_EQ(dates::fromStorage(QStringLiteral("2026-12-14 10:30:00")), QDate(2026, 12, 14));
    EXPECT_FALSE(dates::fromStorage(QString()).isValid());
    const QDateTime dt(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(dates::dateTimeFromStorage(dates::toStorage(dt)), dt);

    // Every day written is read back as itself, the first and last years included.
    for (const QDate& d : {QDate(1, 1, 1), QDate(1899, 12, 30), QDate(2024, 2, 29), QDate(9999, 12, 31)}) {
        EXPECT_EQ(dates::toStorage(d), d.toString(Qt::ISODate));
        EXPECT_EQ(dates::fromStorage(dates::toStorage(d)), d) << qPrintable(d.toString(Qt::ISODate));
    }
    // What is not a day of the calendar reads as no date, never as another day.
    for (const char* text : {"2025-02-30", "2025-13-01", "abcd-ef-gh", "2025-01"})
        EXPECT_FALSE(dates::fromStorage(QString::fromLatin1(text)).isValid()) << text;
}

// A date box is read once, for its check and its save: a full date, or an
// empty box (Null); anything else is refused, never stored as Null or as
// another date.
TEST(Dates, DateBoxesReadWholeDatesOnly)
{
    const struct {
        const char* box;
        QDate date; // invalid: empty (Null)
        bool refused;
    } cases[] = {
        {"07-03-2026", QDate(2026, 3, 7), false}, {"07/03/2026", QDate(2026, 3, 7), false},
        {"29-02-2024", QDate(2024, 2, 29), false}, {"__-__-____", QDate(), false},
        {"", QDate(), false},                       {"  ", QDate(), false},
        {"1_-01-2024", QDate(), true},              {"01-1_-2024", QDate(), true},
        {"1-11 -2024", QDate(), true},              {"01-01-202_", QDate(), true},
        {"29-02-2023", QDate(), true},              {"31-04-2024", QDate(), true},
        {"01-01-1899", QDate(), true},              {"1-1-2024", QDate(), true},
        {"\xEF\xBC\x90" "1-01-2024", QDate(), true}, {"01x01x2024", QDate(), true},
    };
    for (const auto& c : cases) {
        const Reading<QDate> r = dates::readBox(QString::fromUtf8(c.box));
        if (c.refused) {
            EXPECT_EQ(r.refusal(), txt::DataInvalida) << c.box;
            EXPECT_ANY_THROW(r.value()) << c.box;
        } else {
            ASSERT_TRUE(r.ok()) << c.box;
            EXPECT_EQ(r.value(), c.date) << c.box;
        }
    }
}
