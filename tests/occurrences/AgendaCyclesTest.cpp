// The recurrence cycles: the next date of each, in both languages, and the
// arguments other windows hand the task window.
#include "core/Dates.h"
#include "occurrences/AgendaCycles.h"
#include "occurrences/AgendaPreset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;

namespace {

QDateTime at(const char* date, const char* time = "00:00")
{
    return QDateTime(QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd-MM-yyyy")),
                     QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm")));
}

} // namespace

TEST(AgendaCyclesTest, TheNextDateOfEveryCycleInEitherLanguage)
{
    const QDate today(2025, 6, 10);
    struct Case {
        const char* cycle;
        QDateTime from;
        QDateTime expected;
    };
    const Case cases[] = {
        {"Trimestral", at("31-05-2024", "10:15"), at("31-08-2024", "10:15")},
        {"Semestral", at("31-08-2024"), at("28-02-2025")},
        {"Mensal", at("30-01-2025"), at("28-02-2025")},
        {"Mensal", at("31-01-2024", "10:30"), at("29-02-2024", "10:30")},
        {"Semanal", at("15-03-2025"), at("22-03-2025")},
        {"Anual", at("28-02-2023"), at("28-02-2024")},
        {"Anual", at("29-02-2024", "08:00"), at("28-02-2025", "08:00")},
        {"Diária", at("31-12-2024", "23:45"), at("01-01-2025", "23:45")},
        {"Quinzenal", at("20-02-2024", "09:00"), at("05-03-2024", "09:00")},
        {"Outra", at("01-01-2020", "17:30"), QDateTime(today, QTime(0, 0))},
        // Saved by a Spanish user, read by a Portuguese one.
        {"Mensual", at("15-01-2025", "11:00"), at("15-02-2025", "11:00")},
        {"Diaria", at("15-01-2025"), at("16-01-2025")},
        {"Quincenal", at("15-01-2025"), at("29-01-2025")},
        {"Otra", at("15-01-2025", "11:00"), QDateTime(today, QTime(0, 0))},
        {" mensal ", at("15-01-2025"), at("15-02-2025")},
        // A name of neither language leaves the date.
        {"Bimestral", at("15-01-2025", "11:00"), at("15-01-2025", "11:00")},
        {"", at("15-01-2025"), at("15-01-2025")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextDate(QString::fromUtf8(c.cycle), c.from, today), c.expected) << c.cycle;
}

TEST(AgendaCyclesTest, EveryCycleIsRecognisedByItsNameInBothLanguages)
{
    for (const Cycle& c : cycles())
        for (const int offset : {0, 10000}) {
            const QString name = cycleName(c.index, offset);
            ASSERT_FALSE(name.isEmpty());
            EXPECT_EQ(cycleIndex(name), c.index) << name.toStdString();
        }
    EXPECT_EQ(cycleName(8, 0), QString());
    EXPECT_EQ(nextDate(-1, at("15-01-2025"), QDate(2025, 6, 1)), at("15-01-2025"));
}

TEST(AgendaCyclesTest, APresetIsReadFromTheArgumentsOtherWindowsSend)
{
    // The condominium record: kind 2, a date, no action, its code.
    windows::Agenda condominium;
    condominium.tipo = 2;
    condominium.data = QDateTime(QDate(2025, 3, 4), QTime(0, 0));
    condominium.condominio = QStringLiteral(" A1 ");
    const auto p = AgendaPreset::fromArguments(condominium);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, AgendaPreset::Kind::Condominium);
    EXPECT_EQ(p->date, QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
    EXPECT_EQ(p->condominium, QStringLiteral("A1"));
    // A date and time stays as given; a kind outside 1 to 3 is no preset.
    const QDateTime dt(QDate(2025, 3, 4), QTime(9, 30));
    EXPECT_EQ(AgendaPreset::fromArguments({.tipo = 1, .data = dt})->date, dt);
    for (int kind : {0, 4, -1})
        EXPECT_FALSE(AgendaPreset::fromArguments({.tipo = kind})) << kind;

    // The payer record's birthday: the cycle by its position; one outside
    // the box is none.
    const BirthdayPreset b = BirthdayPreset::fromArguments({.data = QDateTime(QDate(2025, 7, 1), QTime(0, 0)),
                                                            .recursiva = true,
                                                            .ciclo = 6,
                                                            .obs = QStringLiteral("aniversário de Ana")});
    EXPECT_EQ(b.date, QDate(2025, 7, 1));
    EXPECT_TRUE(b.recurring);
    EXPECT_EQ(b.cycle, 6);
    EXPECT_EQ(b.notes, QStringLiteral("aniversário de Ana"));
    EXPECT_EQ(BirthdayPreset::fromArguments({.ciclo = 9}).cycle, -1);
    EXPECT_EQ(BirthdayPreset::fromArguments({}).cycle, -1);
}
