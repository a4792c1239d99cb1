#pragma once

#include "core/InstallSettings.h"
#include "core/db/Database.h"
#include "core/report/Values.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QLockFile;

namespace lumiro::db {
class SqliteDatabase;
}

namespace lumiro::report {

enum class WorkTable { Tabela1, TCriterios };

// The work tables of this workstation: a small database in the workstation
// folder, keyed with the database password, holding Tabela1 and TCriterios,
// which the report-building code fills before a report is laid out. Only one
// report uses them at a time: an advisory lock file next to the database is
// held from opening to closing, and another program holding it means "busy".
class WorkTables {
public:
    enum class OpenResult { Opened = 1, Busy = 0, Failed = -1 };

    explicit WorkTables(const InstallSettings& settings);
    ~WorkTables();
    WorkTables(const WorkTables&) = delete;
    WorkTables& operator=(const WorkTables&) = delete;

    static QString databasePath(const InstallSettings& settings); // <workstation>/LumiroT.db
    static QString lockPath(const InstallSettings& settings);     // <workstation>/LumiroT.lock
    static QStringList columns(WorkTable table);
    static QString tableName(WorkTable table);

    // Takes the lock and opens the database, creating the file and its
    // tables, or adding missing columns, when needed. Busy when another
    // program holds the lock; Failed with lastError() otherwise.
    OpenResult open();
    bool isOpen() const { return db_ != nullptr; }
    // "Erro <number>", two line breaks and the engine's description.
    const QString& lastError() const { return lastError_; }

    // Closes and reopens the connection, keeping the lock, so that every row
    // written is in the file.
    void refresh();
    // Closes the database and releases the lock. Never fails.
    void close();

    // The open database (throws std::logic_error when closed): callers may
    // run their own statements on Tabela1 and TCriterios.
    db::Database& db();
    void clear();                 // empties both tables
    void clear(WorkTable table);
    // Adds a row; column names must be columns of the table.
    void insert(WorkTable table, const std::vector<std::pair<QString, db::Value>>& columns);
    // Many rows of `table`, each one value per column of `columns` (the
    // table's own names), written in batches inside one transaction of the
    // work database: all of them or, on a failure, none.
    void insertRows(WorkTable table, const QStringList& columns, const std::vector<db::Params>& rows);
    // The rows in the order they were added.
    std::vector<db::Row> rows(WorkTable table);

    // Values for a template: "tabela1" and "criterios", one item per row with
    // each column under its name ("Campo1", "Data1"), amounts and dates
    // formatted for print, and "temTabela1" / "temCriterios".
    Values values();

    // Empties both tables unless another program holds them (the main window
    // does so when it opens). Returns false when busy or failing.
    static bool emptyAll(const InstallSettings& settings);

private:
    void openConnection();
    void ensureSchema();

    QString path_;
    QString lockPath_;
    QString password_;
    int busyTimeoutMs_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<db::SqliteDatabase> db_;
    QString lastError_;
};

} // namespace lumiro::report
