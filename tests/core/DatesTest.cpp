#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/db/Value.h"

#include <QStringList>
#include <QtGlobal>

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
    // Each part is ASCII digits only: no sign, blank or stray character.
    for (const char* text : {"01-01-+024", "+1-01-2024", "01--1-2024", "01- 1-2024", "01-01-2024x", "1e-01-2024",
                             "01-01-2\xEF\xBC\x90" "24", "001-01-2024", "01-01-02024"})
        EXPECT_FALSE(dates::parse(QString::fromUtf8(text))) << text;
    EXPECT_EQ(dates::parse(QStringLiteral(" 01.01.0024 ")), QDate(24, 1, 1));
    // The empty mask is an empty date, not an error.
    const auto empty = dates::parse(QStringLiteral("__-__-____"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->isValid());
}

TEST(Dates, StorageIsIso)
{
    EXPECT_EQ(dates::toStorage(QDate(2026, 12, 14)), QStringLiteral("2026-12-14"));
    const QDateTime dt(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(dates::dateTimeFromStorage(dates::toStorage(dt)), dt);

    // Every day written is read back as itself, the first and last years included.
    for (const QDate& d : {QDate(1, 1, 1), QDate(1899, 12, 30), QDate(2024, 2, 29), QDate(9999, 12, 31)}) {
        EXPECT_EQ(dates::toStorage(d), d.toString(Qt::ISODate));
        EXPECT_EQ(dates::fromStorage(dates::toStorage(d)), d) << qPrintable(d.toString(Qt::ISODate));
    }
}

// A stored date is "yyyy-MM-dd" of a real day, alone or with a time; the
// empty text is no date (Null). Anything else is refused, never read as
// another day or as Null without a word.
TEST(Dates, OnlyStoredDatesAreReadFromStorage)
{
    const struct {
        const char* stored;
        std::optional<QDate> date;
        QTime time; // of dateTimeFromStorage, when a date is read
    } cases[] = {
        {"2026-12-14", QDate(2026, 12, 14), QTime(0, 0)},
        {"2026-12-14 10:30:00", QDate(2026, 12, 14), QTime(10, 30)},
        {"2024-02-29T13:45", QDate(2024, 2, 29), QTime(13, 45)},
        {"2024-02-29 13:45:00.250", QDate(2024, 2, 29), QTime(13, 45)},
        {"", QDate(), QTime()},
        {"2024%02-29 13:45:00", std::nullopt, {}},
        {"2024-02%29", std::nullopt, {}},
        {"2024/02/29", std::nullopt, {}},
        {"+024-02-29", std::nullopt, {}},
        {"2024-+2-29", std::nullopt, {}},
        {" 2024-02-29", std::nullopt, {}},
        {"2024-02-29x", std::nullopt, {}},
        {"2024-02-29 BC", std::nullopt, {}},
        {"2024-02-29 13", std::nullopt, {}},
        {"2024-02-29 13:4x", std::nullopt, {}},
        {"2024-02-29 13:45:00.", std::nullopt, {}},
        {"2024-\xEF\xBC\x90" "2-29", std::nullopt, {}},
        {"2025-02-29", std::nullopt, {}},
        {"2025-13-01", std::nullopt, {}},
        {"0000-01-01", std::nullopt, {}},
        {"abcd-ef-gh", std::nullopt, {}},
        {"2025-01", std::nullopt, {}},
        {"45000", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(dates::fromStorage(stored), c.date) << c.stored;
        const QDateTime dt = dates::dateTimeFromStorage(stored);
        EXPECT_EQ(dt, c.date && c.date->isValid() ? QDateTime(*c.date, c.time) : QDateTime()) << c.stored;
    }
}

// Read from the database, a value that is no date is read as none, and the
// log names it.
TEST(Dates, AStoredValueThatIsNoDateIsLogged)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& where,
                                                                const QString& text) {
        if (QLatin1String(where.category) == QLatin1String("lumiro.storage"))
            logged.append(text);
    });
    EXPECT_EQ(db::Value(QStringLiteral("2024-02-29")).toDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(db::Value().toDate().isValid());
    EXPECT_FALSE(db::Value(QString()).toDate().isValid());
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_FALSE(db::Value(QStringLiteral("2024%02-29 13:45:00")).toDate().isValid());
    EXPECT_FALSE(db::Value(QStringLiteral("2024-02-29 25")).toDateTime().isValid());
    qInstallMessageHandler(previous);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("2024%02-29 13:45:00"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].contains(QStringLiteral("2024-02-29 25"))) << logged[1].toStdString();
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
