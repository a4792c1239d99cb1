#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lumiro::db::schema {

// Storage kinds of the schema definition; each engine maps them to its types.
enum class Type {
    Text,       // text compared without regard to case (names, codes)
    Memo,       // long text, same comparison
    Integer,    // whole number, 64 bits
    Money,      // fixed point in ten-thousandths (money, rates, per-mille)
    Boolean,    // 1 / 0
    Date,       // calendar date
    DateTime,   // date and time
    Real,       // binary floating point: only for values that are no amounts
    Blob,
    AutoNumber, // auto-numbered whole-number key
};

enum class Store { Main, Accounts };

struct Column {
    QString name;
    Type type = Type::Text;
    int size = 0;                 // longest text the program writes (informative)
    bool notNull = false;
    Value defaultValue;           // Null for none
};

struct Index {
    QString name;                 // name used by callers ("Nome", "SecundaryKey")
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;
    Store store = Store::Main;
    std::vector<Column> columns;
    QStringList primaryKey;
    std::vector<Index> indexes;

    // "TConta" in the main schema, "contas.TConta" in the accounts schema.
    QString qualifiedName() const;
    const Column* column(const QString& name) const;
};

// The one schema definition of the program. The revision rises whenever a
// table, column or index is added; a database with a higher revision was
// written by a newer program and is refused.
const std::vector<Table>& tables();
const Table* table(const QString& name);
// The table of that name in one store (a name both stores hold, such as
// TInstituicoesCredito, is told apart by its store).
const Table* table(const QString& name, Store store);
int revision();
// Program version written into TSetup.AppVer.
QString appVersion();

// A table whose every write leaves a mark in TVerificacao: a row with the
// mark's name and the key written (`key`, of the new row and of the old one).
// The database's own triggers write the marks, so that a change is marked
// whichever program or statement made it; the start-up checks read only the
// rows marked since their last clean run. A mark with an empty key asks for
// every row of its kind (a database whose writes were not marked before).
struct ChangeMark {
    QString table;
    QString key;
    QString mark;
};
const std::vector<ChangeMark>& changeMarks();
inline const QString changeMarkTable = QStringLiteral("TVerificacao");
// Marks every row of each kind (a mark without a key), for rows written
// without marks: by a program before the marks existed, or loaded in bulk.
void markEveryRow(Database& db);

// An index that an older revision made and this one no longer has (another
// index serves every query it served); the upgrade drops it.
struct RetiredIndex {
    QString table;
    QString name;
};
const std::vector<RetiredIndex>& retiredIndexes();

// A column name as it must be written in SQL: names that are reserved words
// of an engine ("DO") are quoted, everything else stays as it is.
QString sqlName(const QString& column);

// The schema name of the accounts tables on both engines.
inline const QString accountsSchema = QStringLiteral("contas");

// Creates every table, index and change-mark trigger on an empty database
// (inside a transaction the caller holds), and records the revision.
void create(Database& db);
// Brings an older database up to the definition: missing tables, columns,
// indexes and change-mark triggers are added, and the retired indexes are
// dropped. Nothing else is dropped.
void upgrade(Database& db);
// Revision stored for the tables of a store; 0 when none (the accounts
// tables of a database made before they recorded their own).
int storedRevision(Database& db, Store store = Store::Main);
// True when the database holds the tables of this program's store: the
// main tables (with their revision) or the accounts tables.
bool holdsStore(Database& db, Store store);
// True when the database holds any table of the program, in either store:
// also one left by a creation that stopped half-way.
bool holdsAnyTable(Database& db);

} // namespace lumiro::db::schema
