#pragma once

#include "core/db/Database.h"
#include "legacy/Source.h"

#include <QDate>
#include <QHash>

namespace lumiro::legacy {

// What the data changes of the ladder's steps read besides the imported rows:
// the import day and the legacy settings row as the pair held it (the old
// posting options, which this program's settings row has no column for).
struct StepContext {
    db::Database& db;
    QDate importDay;
    QHash<QString, RawValue> legacySettings; // by column name in capitals
    bool stepRan(const QString& version) const { return ran.contains(version); }
    QStringList ran;                         // the steps applied so far
};

// True when the step of `version` changes data (the others only add columns
// or write their version, which the import does by the schema).
bool stepChangesData(const QString& version);
// Applies the data changes of one step.
void applyStep(const QString& version, StepContext& context);

// The legacy settings columns that a step reads before it drops them.
bool readByStep(const QString& table, const QString& column, const QStringList& steps);

} // namespace lumiro::legacy
