// Closing an occurrence: the checks on the closing date and time and what
// the closing fills; the next maintenance date and its task's notes.
#include "core/TextIds.h"
#include "occurrences/OccurrenceClosing.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;

namespace {

// Registered at 14:30 on 10-03-2025, nothing else filled.
ClosingBoxes registered()
{
    // The six communication, start and end boxes are set below to empty masks, which the closing
    // treats as unfilled.
    ClosingBoxes b;
    b.dataOcorrencia = QStringLiteral("10-03-2025");
    b.horaOcorrencia = QStringLiteral("14:30");
    for (QString* d : {&b.dataComunicacao, &b.dataInicio, &b.dataFim})
        *d = QStringLiteral("__-__-____");
    for (QString* t : {&b.horaComunicacao, &b.horaInicio, &b.horaFim})
        *t = QStringLiteral("__:__");
    return b;
}

// Takes months counted from 1 and sets 0-based mask bits. For example, ticked({2, 11}) sets bits 1
// and 10: February and November.
MonthMask ticked(std::initializer_list<int> months)
{
    MonthMask m;
    for (const int month : months)
        m.set(month - 1, true);
    return m;
}

} // namespace

TEST(OccurrenceClosingTest, TheClosingIsCheckedInOrder)
{
    ClosingBoxes notice = registered();
    notice.dataComunicacao = QStringLiteral("12-03-2025");
    ClosingBoxes started = registered();
    started.dataInicio = QStringLiteral("11-03-2025");
    ClosingBoxes ended = registered();
    ended.dataFim = QStringLiteral("13-03-2025");
    ClosingBoxes noTime = registered();
    noTime.horaOcorrencia = QStringLiteral("__:__");
    struct Case {
        ClosingBoxes record;
        const char* date;
        const char* time;
        int refusal;
    };
    const Case cases[] = {
        {registered(), "10-03-2025", "14:29", txt::ADataDeFechoDeOcorrencia_10055},
        {registered(), "09-03-2025", "23:00", txt::ADataDeFechoDeOcorrencia_10055},
        {registered(), "10-03-2025", "14:30", 0},
        {registered(), "10-03-2025", "23:59", 0},
        {registered(), "10-03-2025", "24:00", 0},
        {registered(), "10-03-2025", "23:60", txt::PorFavorInsiraUmaHoraValida},
        {registered(), "10-03-2025", "23:75", txt::PorFavorInsiraUmaHoraValida},
        {registered(), "10-03-2025", "24:01", txt::PorFavorInsiraUmaHoraValida},
        {registered(), "10-03-2025", "93:0_", txt::PorFavorInsiraUmaHoraValida},
        {registered(), "31-02-2025", "12:00", txt::PorFavorInsiraUmaDataValida_11757},
        {registered(), "__-__-____", "12:00", txt::PorFavorInsiraUmaDataValida_11757},
        {noTime, "10-03-2025", "00:01", 0},
        {notice, "11-03-2025", "12:00", txt::ADataDeFechoDeOcorrencia_10056},
        {started, "10-03-2025", "18:00", txt::ADataDeFechoDeOcorrencia_10054},
        {ended, "12-03-2025", "18:00", txt::ADataDeFechoDeOcorrencia_10057},
    };
    for (const Case& c : cases) {
        const Closing closing = closeOccurrence(c.record, QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        EXPECT_EQ(closing.refusalText, c.refusal) << c.date << " " << c.time;
        if (c.refusal != 0) {
            // A refused closing hands back the boxes untouched.
            EXPECT_EQ(closing.boxes, c.record) << c.date << " " << c.time;
        }
    }
}

TEST(OccurrenceClosingTest, TheClosingFillsWhatIsEmptyAndLowersLaterTimesOfItsDay)
{
    // All empty dates and times take the closing's 11-03-2025 and 16:00.
    const Closing all = closeOccurrence(registered(), QStringLiteral("11-03-2025"), QStringLiteral("16:00"));
    ClosingBoxes expected = registered();
    expected.dataComunicacao = expected.dataInicio = expected.dataFim = QStringLiteral("11-03-2025");
    expected.horaComunicacao = expected.horaInicio = expected.horaFim = QStringLiteral("16:00");
    EXPECT_EQ(all.refusalText, 0);
    EXPECT_EQ(all.boxes, expected);

    ClosingBoxes some = registered();
    some.dataComunicacao = QStringLiteral("11-03-2025"); // the closing day, later
    some.horaComunicacao = QStringLiteral("18:00");
    some.dataInicio = QStringLiteral("10-03-2025");      // an earlier day keeps its time
    some.horaInicio = QStringLiteral("19:00");
    some.dataFim = QStringLiteral("10-03-2025");         // a conclusion already filled stays
    // Only times on the closing day that are later than the closing are lowered to it. 18:00
    // becomes 16:00, the 10-03 start keeps 19:00, and the empty end time still takes 16:00.
    const Closing closed = closeOccurrence(some, QStringLiteral("11-03-2025"), QStringLiteral("16:00"));
    EXPECT_EQ(closed.boxes.horaComunicacao, QStringLiteral("16:00"));
    EXPECT_EQ(closed.boxes.horaInicio, QStringLiteral("19:00"));
    EXPECT_EQ(closed.boxes.dataFim, QStringLiteral("10-03-2025"));
    EXPECT_EQ(closed.boxes.horaFim, QStringLiteral("16:00"));
}

TEST(OccurrenceClosingTest, TheNextMaintenanceFollowsTheTickedMonths)
{
    struct Case {
        QDate base;
        MonthMask months;
        std::optional<QDate> expected;
    };
    const Case cases[] = {
        {QDate(2025, 8, 31), ticked({2, 11}), QDate(2025, 11, 30)},
        {QDate(2025, 12, 30), ticked({2}), QDate(2026, 2, 28)},
        {QDate(2025, 7, 10), ticked({7}), QDate(2026, 7, 10)},
        {QDate(2025, 1, 31), ticked({4, 10}), QDate(2025, 4, 30)},
        {QDate(2025, 11, 15), ticked({3, 11}), QDate(2026, 3, 15)},
        {QDate(2025, 3, 5), ticked({6}), QDate(2025, 6, 5)},
        {QDate(2025, 3, 5), MonthMask(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextMaintenance(c.months, c.base), c.expected) << c.base.toString().toStdString();

    // Empty or blank parts lose their whole line, so the equipment " " below leaves no Equipamento
    // line.
    EXPECT_EQ(maintenanceNotes(QStringLiteral("Avaria"), QStringLiteral("Bomba"), QString(), QStringLiteral("Tubos Lda"), 0),
              QStringLiteral("Tipo de ocorrência: Avaria\nEquipamento: Bomba\nFornecedor: Tubos Lda"));
    EXPECT_EQ(maintenanceNotes(QStringLiteral("Avaria"), QStringLiteral(" "), QStringLiteral("Sem água"), QString(), 0),
              QStringLiteral("Tipo de ocorrência: Avaria\nDescrição: Sem água"));
    // An empty mask falls back to the given date; a filled date wins over it.
    EXPECT_EQ(postingTaskDate(QStringLiteral("__-__-____"), QDate(2025, 6, 1)), QDate(2025, 6, 1));
    EXPECT_EQ(postingTaskDate(QStringLiteral("05-05-2025"), QDate(2025, 6, 1)), QDate(2025, 5, 5));
}
