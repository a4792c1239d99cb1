#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <vector>

// A table of races between two workstations, each run for several rounds on
// rows of its own: the rows a round starts from, the two writers (the
// second starts while the first's transaction is open, each way round in
// turn), and what must hold once both answered. A writer's answer is a
// text a test compares: "done", "missing <text id>", "refused <text id>",
// or "error: <the engine's text>" for a failure that reached the caller.
namespace lumiro::test::races {

inline constexpr int kRounds = 10;

inline const QString kDone = QStringLiteral("done");

inline QString refused(int textId)
{
    return QStringLiteral("refused %1").arg(textId);
}

inline QString missing(int textId)
{
    return QStringLiteral("missing %1").arg(textId);
}

inline QString answerOf(const records::Result& r)
{
    switch (r.outcome) {
    case records::Result::Outcome::Done: return kDone;
    case records::Result::Outcome::Missing: return missing(r.refusal.textId);
    case records::Result::Outcome::Refused: break;
    }
    return refused(r.refusal.textId);
}

inline QString answerOf(const records::Refusal& r)
{
    return r ? refused(r.textId) : kDone;
}

// The writer's answer, or the failure that reached it as an error.
inline QString guarded(const std::function<QString()>& write)
{
    try {
        return write();
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}

struct Race {
    const char* what;
    std::function<void(db::Database&, int round)> given;
    std::function<QString(Session&, int round)> one;
    std::function<QString(Session&, int round)> other;
    // Told the answers of `one` and `other`, whichever went first.
    std::function<void(db::Database&, int round, const QString& one, const QString& other)> holds;
};

// Exactly one of two writers done, the other refused with its own text:
// `oneRefusal` when `one` lost, `otherRefusal` when `other` did.
inline void oneOfTwo(const QString& one, const QString& other, const QString& oneRefusal, const QString& otherRefusal)
{
    EXPECT_TRUE((one == kDone && other == otherRefusal) || (one == oneRefusal && other == kDone))
        << one.toStdString() << " / " << other.toStdString();
}

// Runs each race for `rounds` rounds on two workstations of `userCode` over
// the test's database, `one` going first in the even rounds and `other` in
// the odd ones.
inline void run(const TestDataFolder& folder, db::Database& db, const QString& userCode, const std::vector<Race>& table,
                int rounds = kRounds)
{
    auto a = workstation(folder, userCode);
    auto b = workstation(folder, userCode);
    for (const Race& race : table)
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(testing::Message() << race.what << ", round " << round);
            if (race.given)
                race.given(db, round);
            const auto [one, other] = raceEitherWay(
                round % 2 == 0, a, b, [&](Session& s) { return guarded([&] { return race.one(s, round); }); },
                [&](Session& s) { return guarded([&] { return race.other(s, round); }); });
            race.holds(db, round, one, other);
        }
}

} // namespace lumiro::test::races
