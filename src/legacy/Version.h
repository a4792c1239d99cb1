#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lumiro::legacy {

// The version a legacy pair records in its settings row (TSetup.AppVer).
struct StoredVersion {
    enum class Kind {
        NoColumn, // the settings table has no AppVer: older than every step
        Null,     // the column exists and holds Null
        Text,
    };
    Kind kind = Kind::NoColumn;
    QString text;

    static StoredVersion noColumn() { return {Kind::NoColumn, {}}; }
    static StoredVersion null() { return {Kind::Null, {}}; }
    static StoredVersion of(const QString& t) { return {Kind::Text, t}; }
    // "2.9.3", "(Null)" or "(sem AppVer)", for the report, in the language
    // of `languageOffset`.
    QString shown(int languageOffset = 0) const;
};

// The steps of the version ladder, oldest first, by their version text
// ("2.2.0" ... "2.11.3"); the last one is the newest version a pair may hold.
const QStringList& ladder();

// A version text without its dots read as a whole number: "2.9.3" is 293,
// "2.10.0" is 2100, so 2.9.3 is older than 2.10.0. nullopt when the text holds
// anything but digits and dots, or no digit at all.
std::optional<int> versionNumber(const QString& text);

// Which steps a pair at `stored` needs, in ladder order, or why it is refused.
//  - no AppVer column: every step;
//  - Null: the steps from 2.3.1 on (2.2.2 to 2.2.7 need a version to compare);
//  - "2.2.0": 2.2.2 and every later step; any other version: the steps whose
//    number is above its number (2.2.2 runs only for exactly "2.2.0");
//  - a text that is not digits and dots is refused naming it, and so is a
//    version above the newest step (a pair written by a newer program).
struct StepPlan {
    QStringList steps;
    QString refusal; // not empty: the pair cannot be imported (in the language asked)
    bool refused() const { return !refusal.isEmpty(); }
};
StepPlan stepsToRun(const StoredVersion& stored, int languageOffset = 0);

} // namespace lumiro::legacy
