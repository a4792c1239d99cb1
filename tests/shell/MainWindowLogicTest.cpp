/*
 * Checks the main window's start-up data on each engine: whether the agenda prompt is offered to
 * the logged-in user under each setting, how headings with repeated names are reported according
 * to the user's rights, and the caption and company name. Each test changes the database and the
 * session's user code, then reads the outcome again.
 */
#include "core/TextIds.h"
#include "core/Texts.h"
#include "shell/MainWindowLogic.h"
#include "ShellFixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::shell;

class MainWindowData : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(MainWindowData);

TEST_P(MainWindowData, AgendaPromptFollowsTheSettings)
{
    const QDate today(2024, 3, 15);
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    test::addUser(db(), QStringLiteral("3"), QStringLiteral("Rui"), 3, QStringLiteral("x"));
    auto task = [this](const QDate& d, const db::Value& manager) {
        db().exec(QStringLiteral("INSERT INTO TAgenda (Data, CodGestor) VALUES (?, ?)"), {d, manager});
    };
    auto settings = [this](const char* aviso, const db::Value& receiver) {
        db().exec(QStringLiteral("UPDATE TSetup SET AvisoAgenda = ?, CodGestorAviso = ?"), {aviso, receiver});
    };
    auto offered = [this, today](const char* user) {
        session().userCode = QString::fromLatin1(user);
        return MainWindowLogic::hasTasksToOffer(session(), today);
    };

    task(today, QStringLiteral("3"));         // Rui's task today
    task(today.addDays(1), QStringLiteral("2")); // Ana's task tomorrow
    // "N" offers nothing, even to the manager of today's task.
    settings("N", nullptr);
    EXPECT_FALSE(offered("3"));
    settings("A", nullptr);
    // "A" offers every task dated today, so Ana sees Rui's task although hers is tomorrow.
    EXPECT_TRUE(offered("2"));                // every task of the day
    settings("G", nullptr);
    EXPECT_TRUE(offered("3"));
    EXPECT_FALSE(offered("2"));               // only her own tasks
    task(today, nullptr);                     // a task of nobody
    // Under "G" a task with no manager is offered to nobody while no receiver is set.
    EXPECT_FALSE(offered("2"));
    settings("G", QStringLiteral("2"));       // ... goes to the named receiver
    EXPECT_TRUE(offered("2"));
    db().exec(QStringLiteral("UPDATE TAgenda SET CodGestor = '' WHERE CodGestor IS NULL"));
    // An empty manager code counts as no manager, just as NULL does.
    EXPECT_TRUE(offered("2"));
    // A value the settings never write offers the user's own tasks.
    settings("", nullptr);
    EXPECT_TRUE(offered("3"));
    EXPECT_FALSE(offered("2"));
}

TEST_P(MainWindowData, DuplicateHeadingsAreListedOnce)
{
    for (const char* name : {"Limpeza", "limpeza", "Água", "Elevador", "ÁGUA", "Água"})
        db().exec(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES (?)"), {QString::fromUtf8(name)});
    test::addUser(db(), QStringLiteral("2"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    session().userCode = QStringLiteral("2");

    // No rights row for the headings: nothing is shown.
    MainWindowLogic::DuplicateHeadings d = MainWindowLogic::duplicateHeadings(session());
    // Names match without regard to case: Limpeza and Água are repeated, Elevador is not, so two
    // names come back.
    EXPECT_EQ(d.names.size(), 2);
    EXPECT_TRUE(d.message.isEmpty());
    EXPECT_FALSE(d.openHeadingList);

    // A row without the consult right: the warning, no list.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Rubrica"), 0, 1, 1, 1);
    d = MainWindowLogic::duplicateHeadings(session());
    QString expected = texto(txt::ExistemRubricasComOMesmoNome_12419);
    // The expected text has a line break after each full stop; each repeated name then follows on
    // its own "\n - " line.
    expected.replace(QLatin1Char('.'), QStringLiteral(".\n"));
    EXPECT_TRUE(d.message.startsWith(expected));
    EXPECT_EQ(d.message.count(QStringLiteral("\n - ")), 2);
    EXPECT_FALSE(d.openHeadingList);

    // With the consult right the heading list follows the warning.
    test::setRights(db(), QStringLiteral("2"), QStringLiteral("Rubrica"), 1, 0, 1, 0);
    d = MainWindowLogic::duplicateHeadings(session());
    // With the consult right the message starts with a space and text 12418 instead of 12419.
    EXPECT_TRUE(d.message.startsWith(QLatin1Char(' ') + texto(txt::ExistemRubricasComOMesmoNome_12418).left(10)));
    EXPECT_TRUE(d.openHeadingList);
    ASSERT_TRUE(d.rights);
    EXPECT_TRUE(d.rights->inserir);
    EXPECT_FALSE(d.rights->alterar);

    db().exec(QStringLiteral("DELETE FROM TRubrica WHERE Nome <> 'Elevador'"));
    // Only Elevador is left, a single name, so no message is built.
    EXPECT_TRUE(MainWindowLogic::duplicateHeadings(session()).message.isEmpty());
}

TEST_P(MainWindowData, CaptionAndCompany)
{
    EXPECT_EQ(MainWindowLogic::caption(), QStringLiteral("Lumiro 2.11.3"));
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = 'Gestão Predial, Lda.'"));
    EXPECT_EQ(MainWindowLogic::companyName(db()), QStringLiteral("Gestão Predial, Lda."));
}
