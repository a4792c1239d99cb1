#pragma once

#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "legacy/Source.h"
#include "legacy/Version.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace lumiro::legacy {

struct ImportReport {
    StoredVersion version;       // what the pair's settings row holds
    QStringList steps;           // the ladder steps whose changes were applied, in order
    struct Rows {
        QString table;
        std::int64_t rows = 0;
    };
    std::vector<Rows> rows;      // rows read per legacy table
    QStringList defaulted;       // "TPagador.TipoDoc": columns the pair lacks, at the schema's default
    QStringList notImported;     // legacy columns and tables this program has no place for
};

struct ImportOptions {
    QDate importDay = QDate::currentDate(); // tasks dated before it count as concluded
    int rowsPerStatement = 200;
    int languageOffset = 0; // the language of the refusals' messages
};

// Writes a legacy pair into `db`, a database just created with the schema and
// the reference rows of a new database, inside one transaction: every table
// of the pair into the program's table of the same name (a table with rows
// replaces the new database's rows), then the data changes of every ladder
// step above the pair's version, in ladder order, then the version of this
// program. A value that does not fit its column, a version that cannot be
// read and a pair written by a newer program are refused with
// ImportRefused naming what was refused; nothing is committed then.
ImportReport importPair(db::Database& db, Source& source, const ImportOptions& options = {});

// On the server a key written into an auto-numbered column does not move the
// column's sequence: after rows are written with their keys, the next key of
// each such column of `table` follows the highest one written, and
// `atLeast` (a key the source gave out before and deleted since). Nothing
// on the embedded engine, whose keys follow the highest by themselves.
void restartKeys(db::Database& db, const db::schema::Table& table, std::int64_t atLeast = 0);

} // namespace lumiro::legacy
