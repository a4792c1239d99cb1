// The agenda of a day on both engines: the seven state filters, the grid's
// texts, the field filter and the start-up list kept to the user's tasks.
#include "core/Dates.h"
#include "occurrences/AgendaList.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::occurrences;

namespace {

// The day every listing in this file asks for; concluded tasks made by task() also take it as
// their conclusion date, at 16:40.
const QDate kDay(2025, 3, 10);

class AgendaListTest : public test::EngineTest {
protected:
    // Inserts one TAgenda row and returns its CodAgenda. An empty gestor is stored as a null
    // value, not as an empty string. A concluded task gets kDay 16:40 as its conclusion, and an
    // open one gets the zero date at midnight. The condominium defaults to "0", which the grid
    // shows as " - ".
    std::int64_t task(const QDate& day, const QString& notes, bool concluded = false, const QString& gestor = {},
                      const QString& hora = QStringLiteral("09:00"), std::int64_t accao = 0, const QString& cond = QStringLiteral("0"))
    {
        return test::RowBuilder(QStringLiteral("TAgenda"))
            .set(QStringLiteral("Data"), day)
            .set(QStringLiteral("Hora"), hora)
            .set(QStringLiteral("Obs"), notes)
            .set(QStringLiteral("CodAccao"), accao)
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("CodGestor"), gestor.isEmpty() ? db::Value() : db::Value(gestor))
            .set(QStringLiteral("TarefaConcluida"), concluded)
            .set(QStringLiteral("DataConclusao"), concluded ? QDateTime(kDay, QTime(16, 40))
                                                             : QDateTime(dates::zeroDate(), QTime(0, 0)))
            .insert(db(), QStringLiteral("CodAgenda"));
    }
    // Collects the first column (the key) of each listed row and sorts it, so the comparisons do
    // not depend on the grid's order.
    QStringList keys(const AgendaListFilter& f)
    {
        QStringList out;
        for (const QStringList& r : agendaRows(db(), f))
            out << r.at(0);
        out.sort();
        return out;
    }
    static QString k(std::int64_t key) { return QString::number(key); }
};

} // namespace

// The states value works as a set of bits, read from the expectations: 1 = open tasks of earlier
// days, 2 = open tasks of the day, 4 = tasks concluded on the day. For example, 5 = 1|4 lists
// "done" and "earlier open". The later task and the one concluded on an earlier day never appear.
TEST_P(AgendaListTest, EachStateFilterListsItsTasks)
{
    const QString earlier = k(task(QDate(2025, 3, 8), QStringLiteral("earlier open")));
    const QString open = k(task(kDay, QStringLiteral("open")));
    const QString done = k(task(kDay, QStringLiteral("done"), true));
    task(QDate(2025, 3, 12), QStringLiteral("later"));
    task(QDate(2025, 3, 7), QStringLiteral("earlier concluded"), true);
    // Indexed by the states value, 0 to 7.
    const QStringList expected[8] = {
        {},
        {earlier},
        {open},
        {earlier, open},
        {done},
        {done, earlier},
        {done, open},
        {done, earlier, open},
    };
    for (int states = 0; states < 8; ++states) {
        AgendaListFilter f{.day = kDay, .states = states};
        QStringList want = expected[states];
        // Sorted because keys() sorts what it returns.
        want.sort();
        EXPECT_EQ(keys(f), want) << states;
    }
    // With no state chosen, no query is built at all.
    EXPECT_FALSE(agendaQuery(AgendaListFilter{.day = kDay, .states = 0}));

    // Without states, the filter lists all three tasks of the day.
    const auto rows = agendaRows(db(), AgendaListFilter{.day = kDay, .order = AgendaColumn::Conclusao});
    ASSERT_EQ(rows.size(), 3u);
    // Open tasks first when the list is ordered by the conclusion.
    EXPECT_EQ(rows.back(), QStringList({done, QStringLiteral("10-03-2025 09:00"), QString(), QStringLiteral(" - "),
                                        QString(), QStringLiteral("x"), QStringLiteral("10-03-2025 16:40")}));
}

TEST_P(AgendaListTest, TheGridShowsWhatATaskHolds)
{
    test::addUser(db(), QStringLiteral("02"), QStringLiteral("Rui"), 1);
    test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
    const std::int64_t accao = test::RowBuilder(QStringLiteral("TAccao"))
                                   .set(QStringLiteral("Descricao"), "D'Ávila")
                                   .insert(db(), QStringLiteral("CodAccao"));
    // A time of 00:00 shows the date alone, as in rows[0]; the action, "code - name" and manager
    // name are filled in from their tables.
    const QString full = k(task(kDay, {}, false, QStringLiteral("02"), QStringLiteral("00:00"), accao, QStringLiteral("0031")));
    const QString bare = k(task(kDay, {}, false, {}, QStringLiteral("14:05")));
    // A concluded task whose conclusion was left empty shows no date.
    const QString undated = k(task(kDay, {}, true));
    // Turns the zero-date conclusion into a real NULL, which the grid must also show as empty.
    db().exec(QStringLiteral("UPDATE TAgenda SET DataConclusao = NULL WHERE CodAgenda = ?"), {undated.toLongLong()});

    const auto rows = agendaRows(db(), AgendaListFilter{.day = kDay});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({full, QStringLiteral("10-03-2025"), QStringLiteral("D'Ávila"),
                                    QStringLiteral("0031 - Jardim do Mar"), QStringLiteral("Rui"), QString(), QString()}));
    EXPECT_EQ(rows[1], QStringList({bare, QStringLiteral("10-03-2025 14:05"), QString(), QStringLiteral(" - "), QString(),
                                    QString(), QString()}));
    EXPECT_EQ(rows[2].at(5), QStringLiteral("x"));
    EXPECT_EQ(rows[2].at(6), QString());

    struct Case {
        int field;
        lists::Condition condition;
        const char* value;
        QStringList expected;
    };
    // Field 0 is the action, 1 the "code - name" text (so "0031 J" matches across both), 2 the
    // manager's name. "%" matches nothing, so it is not a wildcard here. Equal ignores case
    // ("rui"). NotEqual "Rui" lists nothing, because the two other tasks have no manager.
    const Case cases[] = {
        {1, lists::Condition::Parte, "Jardim", {full}},
        {1, lists::Condition::Parte, "0031 J", {full}},
        {0, lists::Condition::Equal, "D'Ávila", {full}},
        {0, lists::Condition::Parte, "%", {}},
        {2, lists::Condition::Equal, "rui", {full}},
        {2, lists::Condition::NotEqual, "Rui", {}},
    };
    for (const Case& c : cases) {
        AgendaListFilter f{.day = kDay, .field = {c.field, c.condition, QString::fromUtf8(c.value)}};
        EXPECT_EQ(keys(f), c.expected) << c.value;
    }
}

TEST_P(AgendaListTest, TheStartupListKeepsToTheUsersOwnTasks)
{
    test::addUser(db(), QStringLiteral("02"), QStringLiteral("Rui"), 1);
    // A second user of the same name, so that a name filter alone could not tell the two apart.
    test::addUser(db(), QStringLiteral("05"), QStringLiteral("Rui"), 1);
    const std::int64_t accao = test::RowBuilder(QStringLiteral("TAccao"))
                                   .set(QStringLiteral("Descricao"), "Limpezas")
                                   .insert(db(), QStringLiteral("CodAccao"));
    const QString own = k(task(kDay, {}, false, QStringLiteral("02"), QStringLiteral("09:00"), accao));
    task(kDay, {}, false, QStringLiteral("05"), QStringLiteral("09:00"), accao);
    const QString nobody = k(task(kDay, {}, false, {}, QStringLiteral("09:00"), accao));
    const QString blank = k(task(kDay, {}, false, {}, QStringLiteral("09:00"), accao));
    // Stored as an empty string rather than NULL; both count as unassigned below.
    db().exec(QStringLiteral("UPDATE TAgenda SET CodGestor = '' WHERE CodAgenda = ?"), {blank.toLongLong()});

    session().userCode = QStringLiteral("02");
    // Writes the setup columns that startupRestriction reads.
    const auto setSettings = [this](const char* aviso, const char* gestor) {
        db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = ?, CodGestorAviso = ?"),
                  {QString::fromLatin1(aviso), QString::fromLatin1(gestor)});
    };
    // "A" gives no restriction.
    setSettings("A", "02");
    EXPECT_FALSE(startupRestriction(session()));
    // With "G", the list keeps to the session user's tasks even when CodGestorAviso names someone
    // else; unassigned tasks are left out in that case.
    setSettings("G", "05");
    AgendaListFilter f{.day = kDay, .restriction = startupRestriction(session())};
    EXPECT_EQ(keys(f), QStringList{own});
    // When CodGestorAviso is the user, tasks with a NULL or empty manager are listed too.
    setSettings("G", "02");
    f.restriction = startupRestriction(session());
    QStringList withUnassigned{own, nobody, blank};
    withUnassigned.sort();
    EXPECT_EQ(keys(f), withUnassigned);
    // Whatever the filter tests meanwhile.
    f.field = {0, lists::Condition::Equal, QStringLiteral("Limpezas")};
    EXPECT_EQ(keys(f), withUnassigned);
    // The name filter drops the unassigned tasks, and the restriction still keeps out user 05's
    // task.
    f.field = {2, lists::Condition::Equal, QStringLiteral("Rui")};
    EXPECT_EQ(keys(f), QStringList{own});
}

LUMIRO_BOTH_ENGINES(AgendaListTest);
