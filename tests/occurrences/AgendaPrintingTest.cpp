// The printed agenda on both engines: the range and the states, the
// filters by key, the groups in order and the notes.
#include "core/Dates.h"
#include "core/TextIds.h"
#include "occurrences/AgendaPrinting.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;

namespace {

// Returns the named list of v, or a static empty list when v has none. The returned reference then
// stays valid either way, and a missing list reads as empty.
const std::vector<report::Values>& items(const report::Values& v, const char* name)
{
    static const std::vector<report::Values> none;
    const auto* list = v.findList(QString::fromLatin1(name));
    return list ? *list : none;
}

class AgendaPrintingTest : public test::EngineTest {
protected:
    // Two users, one condominium and two actions; each task below refers to them by code or by
    // key.
    void seed() override
    {
        test::addUser(db(), QStringLiteral("02"), QStringLiteral("Rui"), 1);
        test::addUser(db(), QStringLiteral("05"), QStringLiteral("Ana"), 1);
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
        limpezas_ = action("Limpezas");
        obras_ = action("Obras");
    }
    std::int64_t action(const char* name)
    {
        return test::RowBuilder(QStringLiteral("TAccao")).set(QStringLiteral("Descricao"), name).insert(db(), QStringLiteral("CodAccao"));
    }
    // An empty gestor text becomes NULL. A done task is concluded on its own day at 18:00, and an
    // open one keeps the zero date.
    void task(const char* obs, const QDate& day, const char* hora, bool done, std::int64_t accao, const char* gestor,
              const char* cond = "0")
    {
        test::RowBuilder(QStringLiteral("TAgenda"))
            .set(QStringLiteral("Data"), day)
            .set(QStringLiteral("Hora"), hora)
            .set(QStringLiteral("Obs"), obs)
            .set(QStringLiteral("CodAccao"), accao)
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("CodGestor"), *gestor ? db::Value(QString::fromLatin1(gestor)) : db::Value())
            .set(QStringLiteral("TarefaConcluida"), done)
            .set(QStringLiteral("DataConclusao"), QDateTime(done ? day : dates::zeroDate(), QTime(done ? 18 : 0, 0)))
            .insert(db(), QStringLiteral("CodAgenda"));
    }
    // The notes of the printed tasks, group by group ("|" between groups).
    QString printed(const AgendaPrintOptions& o)
    {
        // Builds "title: obs,obs | title: obs", in the order of the groups and lines the report
        // values hold.
        const report::Values v = agendaPrintValues(db(), o);
        QStringList groups;
        for (const report::Values& g : items(v, "grupos")) {
            QStringList notes;
            for (const report::Values& l : items(g, "linhas"))
                notes << l.text(QStringLiteral("obs"));
            groups << g.text(QStringLiteral("titulo")) + QStringLiteral(": ") + notes.join(QLatin1Char(','));
        }
        return groups.join(QStringLiteral(" | "));
    }
    std::int64_t limpezas_ = 0;
    std::int64_t obras_ = 0;
};

} // namespace

// The states bits match the list's: 1 keeps "old", open before the range; 2 keeps open tasks in
// the range; 4 keeps tasks done in the range. Zero acts as 7. "done before" and "after" fall
// outside the range under every state. Lines come in date order.
TEST_P(AgendaPrintingTest, TheRangeAndTheStatesChooseTheTasks)
{
    task("old", QDate(2024, 11, 5), "09:00", false, limpezas_, "02");
    task("open", QDate(2025, 5, 3), "10:00", false, limpezas_, "02");
    task("done", QDate(2025, 5, 4), "08:00", true, limpezas_, "02");
    task("done before", QDate(2025, 4, 1), "08:00", true, limpezas_, "02");
    task("after", QDate(2025, 6, 9), "08:00", false, limpezas_, "02");
    AgendaPrintOptions o{.first = QDate(2025, 5, 1),
                         .last = QDate(2025, 5, 31),
                         .group = AgendaPrintOptions::Group::Utilizador};
    struct Case {
        int states;
        const char* expected;
    };
    const Case cases[] = {
        {1, "Rui: old"},
        {2, "Rui: open"},
        {3, "Rui: old,open"},
        {4, "Rui: done"},
        {5, "Rui: old,done"},
        {6, "Rui: open,done"},
        {7, "Rui: old,open,done"},
        {0, "Rui: old,open,done"},
    };
    for (const Case& c : cases) {
        o.states = c.states;
        EXPECT_EQ(printed(o), QString::fromLatin1(c.expected)) << c.states;
    }
    // Without "Datas" the range is open, whatever the pickers hold.
    o.states = 7;
    // With datas off, all five tasks print in date order: 05-11-2024, 01-04-2025, 03-05, 04-05,
    // 09-06.
    o.datas = false;
    EXPECT_EQ(printed(o), QStringLiteral("Rui: old,done before,open,done,after"));
    EXPECT_EQ(agendaRangeRefusal(o), 0);
    // first now lies after last, yet the range is not refused while datas is off.
    o.first = QDate(2025, 6, 1);
    EXPECT_EQ(printed(o), QStringLiteral("Rui: old,done before,open,done,after"));
    EXPECT_EQ(agendaRangeRefusal(o), 0);
    o.datas = true;
    o.first = QDate(2025, 5, 10);
    o.last = QDate(2025, 5, 1);
    // With datas on, first after last is refused.
    EXPECT_EQ(agendaRangeRefusal(o), txt::IntervaloDeDatasInvalido);
}

TEST_P(AgendaPrintingTest, GroupsAndFiltersGoByKey)
{
    task("r2", QDate(2025, 5, 3), "10:00", false, obras_, "02", "A1");
    task("r1", QDate(2025, 5, 3), "09:00", false, limpezas_, "02");
    task("a1", QDate(2025, 5, 2), "11:00", false, obras_, "05", "A1");
    task("n1", QDate(2025, 5, 1), "00:00", false, limpezas_, "");
    AgendaPrintOptions o{.datas = false};
    using G = AgendaPrintOptions::Group;
    struct Case {
        G group;
        const char* expected;
    };
    // By date, the groups go in day order, and within a day by time (r1 09:00 before r2 10:00). A
    // task with no manager, or with condominium "0", falls in a group with an empty title, printed
    // first. Users are titled by name, so Ana (05) comes before Rui (02).
    const Case cases[] = {
        {G::Data, "01-05-2025: n1 | 02-05-2025: a1 | 03-05-2025: r1,r2"},
        {G::Accao, "Limpezas: n1,r1 | Obras: a1,r2"},
        {G::Utilizador, ": n1 | Ana: a1 | Rui: r1,r2"},
        {G::Condominio, ": n1,r1 | A1 - Jardins: a1,r2"},
    };
    for (const Case& c : cases) {
        o.group = c.group;
        EXPECT_EQ(printed(o), QString::fromLatin1(c.expected)) << c.expected;
    }
    o.group = G::Data;
    // The user and action filters combine: the user gives r1 and r2, and adding Obras leaves r2.
    o.user = QStringLiteral("02");
    EXPECT_EQ(printed(o), QStringLiteral("03-05-2025: r1,r2"));
    o.action = obras_;
    EXPECT_EQ(printed(o), QStringLiteral("03-05-2025: r2"));
    o = AgendaPrintOptions{.datas = false, .condominium = QStringLiteral("A1")};
    EXPECT_EQ(printed(o), QStringLiteral("02-05-2025: a1 | 03-05-2025: r2"));

    // A time of "00:00" is not printed; the notes only when asked.
    const report::Values v = agendaPrintValues(db(), AgendaPrintOptions{.datas = false, .notes = false});
    const report::Values first = items(items(v, "grupos").front(), "linhas").front();
    EXPECT_EQ(first.text(QStringLiteral("hora")), QString());
    EXPECT_FALSE(first.flag(QStringLiteral("temObs")));
    const report::Values withNotes = agendaPrintValues(db(), AgendaPrintOptions{.datas = false});
    EXPECT_TRUE(items(items(withNotes, "grupos").front(), "linhas").front().flag(QStringLiteral("temObs")));
}

LUMIRO_BOTH_ENGINES(AgendaPrintingTest);
