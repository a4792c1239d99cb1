#include "core/Dates.h"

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
}
