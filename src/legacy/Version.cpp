/*
 * Works out which steps of the version ladder a legacy pair needs from the version its settings
 * row records. ladder() holds the steps oldest first; versionNumber turns a version text into one
 * whole number for ordering; stepsToRun compares that number with each step's number, and uses
 * newerThan to refuse versions past the last step. StoredVersion::shown gives the same stored
 * version as report text.
 */
#include "legacy/Version.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "legacy/Source.h"

#include <algorithm>

namespace lumiro::legacy {

QString StoredVersion::shown(int languageOffset) const
{
    // A version without the column, or with Null in it, has no text of its own, so a translated
    // label stands in its place.
    switch (kind) {
    case Kind::NoColumn:
        return texto(txt::SemAppVer, languageOffset);
    case Kind::Null:
        return texto(txt::Null, languageOffset);
    case Kind::Text:
        break;
    }
    return text;
}

const QStringList& ladder()
{
    // Built once on first call and shared after. stepsToRun relies on this order and on the last
    // entry being the newest.
    static const QStringList steps{
        QStringLiteral("2.2.0"),  QStringLiteral("2.2.2"),  QStringLiteral("2.2.6"),  QStringLiteral("2.2.7"),
        QStringLiteral("2.3.1"),  QStringLiteral("2.3.2"),  QStringLiteral("2.3.3"),  QStringLiteral("2.4.0"),
        QStringLiteral("2.4.1"),  QStringLiteral("2.4.8"),  QStringLiteral("2.4.9"),  QStringLiteral("2.5.0"),
        QStringLiteral("2.6.0"),  QStringLiteral("2.6.1"),  QStringLiteral("2.6.2"),  QStringLiteral("2.6.3"),
        QStringLiteral("2.6.4"),  QStringLiteral("2.6.6"),  QStringLiteral("2.6.7"),  QStringLiteral("2.6.8"),
        QStringLiteral("2.6.9"),  QStringLiteral("2.7.0"),  QStringLiteral("2.7.1"),  QStringLiteral("2.7.2"),
        QStringLiteral("2.7.3"),  QStringLiteral("2.8.0"),  QStringLiteral("2.8.1"),  QStringLiteral("2.8.2"),
        QStringLiteral("2.8.3"),  QStringLiteral("2.8.4"),  QStringLiteral("2.8.5"),  QStringLiteral("2.9.0"),
        QStringLiteral("2.9.1"),  QStringLiteral("2.9.2"),  QStringLiteral("2.9.3"),  QStringLiteral("2.10.0"),
        QStringLiteral("2.10.1"), QStringLiteral("2.11.0"), QStringLiteral("2.11.1"), QStringLiteral("2.11.2"),
        QStringLiteral("2.11.3"),
    };
    return steps;
}

std::optional<int> versionNumber(const QString& text)
{
    QString digits;
    // Dots are dropped and every other character must be a digit, so "2.10.0" gives "2100" and
    // "2.x" gives nullopt.
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        digits += c;
    }
    // Nine digits at most: the number must fit, and no version is that long.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    // At most nine digits always fit in an int, so toInt cannot overflow here; leading zeros just
    // vanish ("02.1" is 21).
    return digits.toInt();
}

namespace {

// "3.0.0" reads as 300, below 2113, yet it is no older version: compared part
// by part it is newer than the last step.
bool newerThan(const QString& version, const QString& last)
{
    // A missing part counts as 0 through value(i).toInt(): "2.11" against "2.11.3" compares 0 with
    // 3 and is not newer; "3.0.0" against "2.11.3" is newer at the first part.
    const QStringList a = version.split(QLatin1Char('.'));
    const QStringList b = last.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = a.value(i).toInt();
        const int y = b.value(i).toInt();
        if (x != y)
            return x > y;
    }
    return false;
}

} // namespace

// Without an AppVer column every step runs; a text version must read as a number and be no newer
// than the last step, or the plan carries a refusal and no steps.
StepPlan stepsToRun(const StoredVersion& stored, int languageOffset)
{
    StepPlan plan;
    const QStringList& steps = ladder();
    if (stored.kind == StoredVersion::Kind::NoColumn) {
        plan.steps = steps;
        return plan;
    }
    std::optional<int> number;
    if (stored.kind == StoredVersion::Kind::Text) {
        number = versionNumber(stored.text);
        if (!number) {
            plan.refusal = notImported(texto(txt::AVersao1RegistadaEmTSetup, languageOffset).arg(stored.text), languageOffset);
            return plan;
        }
        // Both tests are needed: the joined number catches "2.12.0" (2120 > 2113), and the
        // part-by-part comparison catches "3.0.0", whose 300 is below 2113.
        if (*number > *versionNumber(steps.last()) || newerThan(stored.text, steps.last())) {
            plan.refusal =
                notImported(texto(txt::ABaseDeDadosTemA, languageOffset).arg(stored.text, steps.last()), languageOffset);
            return plan;
        }
    }
    // Example with "2.9.3" (293): 2.2.x up to 2.9.3 itself are at or below 293 and skip, and
    // 2.10.0 (2100) through 2.11.3 run. With Null only the steps from 2.3.1 on run.
    for (const QString& step : steps) {
        const int stepNumber = *versionNumber(step);
        bool runs = false;
        if (step == QLatin1String("2.2.0"))
            runs = false; // only for a table without AppVer
        else if (step == QLatin1String("2.2.2"))
            runs = number && stored.text == QLatin1String("2.2.0");
        else if (stepNumber < 231)
            runs = number && *number < stepNumber; // 2.2.6 and 2.2.7 skip a Null version
        else
            runs = !number || *number < stepNumber;
        if (runs)
            plan.steps << step;
    }
    return plan;
}

} // namespace lumiro::legacy
