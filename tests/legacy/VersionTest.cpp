// Which ladder steps a legacy pair needs, from the version its settings row holds.
#include "legacy/Version.h"

#include <gtest/gtest.h>

using namespace lumiro::legacy;

namespace {

// Returns the ladder from the named step onward, that step included.
QStringList from(const QString& first)
{
    const QStringList& all = ladder();
    return all.mid(all.indexOf(first));
}

} // namespace

// Removing the dots turns "2.9.3" into 293 and "2.10.0" into 2100, so the whole numbers order
// 2.9.3 before 2.10.0 where plain text comparison would not.
TEST(LegacyVersion, DotsRemovedTheVersionIsOneWholeNumber)
{
    EXPECT_EQ(versionNumber(QStringLiteral("2.9.3")), 293);
    EXPECT_EQ(versionNumber(QStringLiteral("2.10.0")), 2100);
    EXPECT_LT(*versionNumber(QStringLiteral("2.9.3")), *versionNumber(QStringLiteral("2.10.0")));
    // Letters, an empty string, dots alone, a leading space or a sign give no number at all.
    for (const char* bad : {"2.x", "", "...", "2.9.3a", " 2.9", "-2.9"})
        EXPECT_FALSE(versionNumber(QString::fromLatin1(bad))) << bad;
}

TEST(LegacyVersion, StepsToRunByStoredVersion)
{
    struct Case {
        StoredVersion stored;
        QStringList steps;
    };
    // Each case pairs a stored version with the expected plan: the tail of the ladder after that
    // version. 2.11.3 needs no steps, while a missing version column runs the whole ladder.
    const Case cases[] = {
        {StoredVersion::of(QStringLiteral("2.9.3")), from(QStringLiteral("2.10.0"))},
        // 2.2.2 runs only after exactly 2.2.0; 2.2.1 goes on from 2.2.6.
        {StoredVersion::of(QStringLiteral("2.2.1")), from(QStringLiteral("2.2.6"))},
        {StoredVersion::of(QStringLiteral("2.2.0")), from(QStringLiteral("2.2.2"))},
        {StoredVersion::of(QStringLiteral("2.2.6")), from(QStringLiteral("2.2.7"))},
        {StoredVersion::of(QStringLiteral("2.2.7")), from(QStringLiteral("2.3.1"))},
        // Null: 2.2.2 to 2.2.7 need a version to compare.
        {StoredVersion::null(), from(QStringLiteral("2.3.1"))},
        {StoredVersion::noColumn(), ladder()},
        {StoredVersion::of(QStringLiteral("2.7.0")), from(QStringLiteral("2.7.1"))},
        {StoredVersion::of(QStringLiteral("2.11.3")), {}},
    };
    // Every version here is readable and no newer than the ladder, so none may be refused.
    for (const Case& c : cases) {
        const StepPlan plan = stepsToRun(c.stored);
        EXPECT_FALSE(plan.refused()) << c.stored.shown().toStdString();
        EXPECT_EQ(plan.steps, c.steps) << c.stored.shown().toStdString();
    }
    EXPECT_EQ(ladder().size(), 41);
    EXPECT_EQ(ladder().first(), QStringLiteral("2.2.0"));
}

// An unreadable or empty version, and one past the ladder's last step, is refused with no steps.
TEST(LegacyVersion, UnreadableAndNewerVersionsAreRefusedNamingThem)
{
    for (const char* v : {"2.x", "2.12.0", "3.0.0", ""}) {
        const StepPlan plan = stepsToRun(StoredVersion::of(QString::fromLatin1(v)));
        EXPECT_TRUE(plan.refused()) << v;
        EXPECT_TRUE(plan.steps.isEmpty()) << v;
        // Skips the empty version, since every text contains the empty string.
        if (*v) {
            EXPECT_TRUE(plan.refusal.contains(QString::fromLatin1(v))) << plan.refusal.toStdString();
        }
    }
    // A version newer than the ladder is refused as "mais recente".
    EXPECT_TRUE(stepsToRun(StoredVersion::of(QStringLiteral("2.12.0"))).refusal.contains(QStringLiteral("mais recente")));
}
