#include "core/startup/StartupChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using startup::CheckFailure;
using startup::StartupChecks;

class StartupChecksTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(StartupChecksTest);

// The checks run in the order the subsystems added them; one that fails is
// reported with its name, number and message, and the others still run.
// Only a check marked so is shown to the user.
TEST_P(StartupChecksTest, EveryCheckRunsInOrderAndAFailureStopsNone)
{
    QStringList ran;
    StartupChecks checks;
    checks.add({QStringLiteral("first"), [&](db::Database&) { ran << QStringLiteral("first"); }});
    checks.add({QStringLiteral("engine"),
                [&](db::Database& d) {
                    ran << QStringLiteral("engine");
                    d.exec(QStringLiteral("SELECT Nothing FROM TNoSuchTable"));
                },
                true});
    checks.add({QStringLiteral("program"), [&](db::Database&) {
                    ran << QStringLiteral("program");
                    throw std::runtime_error("no way");
                }});
    checks.add({QStringLiteral("last"), [&](db::Database&) { ran << QStringLiteral("last"); }});

    const std::vector<CheckFailure> failures = checks.run(db());
    EXPECT_EQ(ran, (QStringList{"first", "engine", "program", "last"}));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].check, QStringLiteral("engine"));
    EXPECT_NE(failures[0].legacyNumber, 0);
    EXPECT_FALSE(failures[0].message.isEmpty());
    EXPECT_TRUE(failures[0].shownToUser);
    EXPECT_EQ(failures[1].check, QStringLiteral("program"));
    EXPECT_EQ(failures[1].legacyNumber, db::legacy::Other);
    EXPECT_EQ(failures[1].message, QStringLiteral("no way"));
    EXPECT_FALSE(failures[1].shownToUser);

    // Nothing failing: no failure.
    StartupChecks sound;
    sound.add({QStringLiteral("first"), [](db::Database&) {}});
    EXPECT_TRUE(sound.run(db()).empty());
}

// What the checks found is shown once they all ran, in the order added,
// and each time it is asked for.
TEST_P(StartupChecksTest, FindingsAreShownInTheOrderAdded)
{
    QStringList events;
    StartupChecks checks;
    checks.add({QStringLiteral("documents"), [&](db::Database&) { events << QStringLiteral("check documents"); }});
    checks.addFindings([&](Session&) { events << QStringLiteral("show documents"); });
    checks.add({QStringLiteral("expenses"), [&](db::Database&) { events << QStringLiteral("check expenses"); }});
    checks.addFindings([&](Session&) { events << QStringLiteral("show expenses"); });

    checks.run(db());
    checks.showFindings(session());
    EXPECT_EQ(events, (QStringList{"check documents", "check expenses", "show documents", "show expenses"}));
}

// A check that keeps what it returns holds its last run's result, none
// after a run that failed.
TEST_P(StartupChecksTest, AKeptResultIsTheLastRunsOrNone)
{
    bool fail = false;
    StartupChecks checks;
    const std::shared_ptr<const QStringList> kept =
        checks.addKept<QStringList>(QStringLiteral("kept"), [&fail](db::Database&) {
            if (fail)
                throw std::runtime_error("gone");
            return QStringList{QStringLiteral("0001")};
        });
    EXPECT_TRUE(kept->isEmpty());
    EXPECT_TRUE(checks.run(db()).empty());
    EXPECT_EQ(*kept, QStringList{QStringLiteral("0001")});
    fail = true;
    EXPECT_EQ(checks.run(db()).size(), 1u);
    EXPECT_TRUE(kept->isEmpty());
}
