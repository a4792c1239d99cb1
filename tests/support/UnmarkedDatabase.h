#pragma once

#include "core/db/Database.h"
#include "core/db/Schema.h"

#include <QLatin1String>
#include <QString>

namespace lumiro::test {

// Makes `db` a database written by an older program, before writes left
// change marks: no mark triggers, no mark table, an older revision. Its
// next opening upgrades it and marks every row once.
inline void forgetChangeMarks(db::Database& db, db::Backend backend)
{
    for (const db::schema::ChangeMark& m : db::schema::changeMarks()) {
        if (backend == db::Backend::Postgres)
            db.exec(QStringLiteral("DROP TRIGGER %1_Marca ON %1").arg(m.table));
        else
            for (const char* op : {"I", "U", "D"})
                db.exec(QStringLiteral("DROP TRIGGER %1_Marca_%2").arg(m.table, QLatin1String(op)));
    }
    db.exec(QStringLiteral("DROP TABLE %1").arg(db::schema::changeMarkTable));
    db.exec(QStringLiteral("UPDATE SchemaRevision SET Revision = 8"));
    db.exec(QStringLiteral("UPDATE contas.SchemaRevision SET Revision = 8"));
}

} // namespace lumiro::test
