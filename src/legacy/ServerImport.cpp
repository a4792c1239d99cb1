#include "legacy/ServerImport.h"

#include "core/DataFolderLock.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/LivePair.h"
#include "core/db/ReferenceData.h"
#include "core/db/RowWrite.h"
#include "core/db/Schema.h"

#include <QFileInfo>

#include <functional>

namespace lumiro::legacy {

namespace {

namespace schema = db::schema;

void refuseUnlessServer(const InstallSettings& settings, int language)
{
    if (settings.backend != db::Backend::Postgres)
        throw ImportRefused(notImported(texto(txt::AInstalacaoNaoUsaUmServidor, language), language));
}

// Creates the new database on the installation's server and lets `write`
// fill it, all in one transaction (see ServerImport.h).
void writeOntoEmptyServer(const InstallSettings& settings, int language, const std::function<void(db::Database&)>& write)
{
    refuseUnlessServer(settings, language);
    std::unique_ptr<db::Database> db;
    try {
        db = db::connectServer(settings);
    } catch (const db::OpenError& e) {
        throw ImportRefused(notImported(e.message(), language));
    }
    db::Transaction tx(*db);
    db::lockSchemaWork(*db);
    // The import writes only a database that holds none of the program's tables.
    if (schema::holdsAnyTable(*db))
        throw ImportRefused(notImported(texto(txt::ABaseDeDados1Do, language).arg(settings.server.database), language));
    schema::create(*db);
    db::seedReferenceData(*db);
    write(*db);
    tx.commit();
}

// The highest key the embedded engine gave out for the table's own key,
// rows deleted since among them (0 when it records none).
std::int64_t keysGivenOut(db::Database& source, const schema::Table& t)
{
    const QString file = t.store == schema::Store::Accounts ? schema::accountsSchema : QStringLiteral("main");
    if (!source.tableExists(file + QStringLiteral(".sqlite_sequence")))
        return 0;
    return source.scalar(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE lower(name) = lower(?)").arg(file), {t.name})
        .toInt();
}

// Every row of one table of the folder, with its keys, in place of the rows
// the new database started with. The columns are those of the program's
// table that the folder's holds; the others take their default, as an
// opening adds them to an older folder.
void copyTable(db::Database& source, db::Database& target, const schema::Table& t, ImportReport& report,
               const ImportOptions& options)
{
    const QStringList present = source.columnsOf(t.qualifiedName());
    QStringList names;
    QStringList selected;
    for (const schema::Column& c : t.columns) {
        if (present.contains(c.name, Qt::CaseInsensitive)) {
            names << c.name;
            selected << schema::sqlName(c.name);
        } else {
            report.defaulted << QStringLiteral("%1.%2").arg(t.qualifiedName(), c.name);
        }
    }
    for (const QString& c : present)
        if (!t.column(c))
            report.notImported << QStringLiteral("%1.%2").arg(t.qualifiedName(), c);

    target.exec(QStringLiteral("DELETE FROM %1").arg(t.qualifiedName()));
    std::vector<db::Params> batch;
    std::int64_t count = 0;
    const auto flush = [&] {
        if (batch.empty())
            return;
        try {
            db::insertRows(target, t.qualifiedName(), names, batch);
        } catch (const db::DbError& e) {
            throw ImportRefused(notImported(
                texto(txt::Tabela12, options.languageOffset).arg(t.qualifiedName(), e.engineMessage()),
                options.languageOffset));
        }
        batch.clear();
    };
    if (!names.isEmpty())
        source.forEach(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), t.qualifiedName()), {},
                       [&](const db::Row& row) {
                           db::Params values;
                           values.reserve(std::size_t(row.size()));
                           for (int i = 0; i < row.size(); ++i)
                               values.push_back(row.at(i));
                           batch.push_back(std::move(values));
                           ++count;
                           if (int(batch.size()) >= options.rowsPerStatement)
                               flush();
                           return true;
                       });
    flush();
    restartKeys(target, t, keysGivenOut(source, t));
    report.rows.push_back({t.qualifiedName(), count});
}

} // namespace

ImportReport importPairOntoServer(Source& source, const InstallSettings& settings, const ImportOptions& options)
{
    ImportReport report;
    writeOntoEmptyServer(settings, options.languageOffset,
                         [&](db::Database& db) { report = importPair(db, source, options); });
    return report;
}

bool isDataFolder(const QString& folder)
{
    InstallSettings s;
    s.dataFolder = folder;
    return QFileInfo::exists(s.mainDatabasePath()) || QFileInfo::exists(s.accountsDatabasePath());
}

ImportReport moveFolderOntoServer(const InstallSettings& folder, const InstallSettings& settings,
                                  const ImportOptions& options)
{
    const int language = options.languageOffset;
    refuseUnlessServer(settings, language);
    InstallSettings from = folder;
    from.backend = db::Backend::Sqlite;
    for (const QString& file : {from.mainDatabasePath(), from.accountsDatabasePath()})
        if (!QFileInfo::exists(file))
            throw ImportRefused(notImported(texto(txt::FaltaOFicheiro1, language).arg(file), language));
    // Held alone, as maintenance holds it: no workstation writes the folder
    // after the copy was read, and none replaces its files meanwhile.
    const std::unique_ptr<files::DataFolderLock> lock =
        files::DataFolderLock::take(from.databaseFolder(), files::DataFolderLock::Mode::Exclusive);
    if (!lock)
        throw ImportRefused(notImported(texto(txt::APastaDeDados1Esta, language).arg(from.dataFolder), language));
    if (db::livepair::replacementPending(from))
        throw ImportRefused(notImported(texto(txt::APastaDeDados1Tem, language).arg(from.dataFolder), language));
    std::unique_ptr<db::Database> source;
    try {
        source = db::openDatabasesToRead(from);
    } catch (const db::OpenError& e) {
        throw ImportRefused(notImported(e.message(), language));
    }

    ImportReport report;
    db::ReadTransaction read(*source);
    const int revision = schema::storedRevision(*source, schema::Store::Main);
    writeOntoEmptyServer(settings, language, [&](db::Database& target) {
        for (const schema::Table& t : schema::tables()) {
            if (t.name == schema::changeMarkTable)
                continue;
            if (source->tableExists(t.qualifiedName()))
                copyTable(*source, target, t, report, options);
            else // a table of a later revision starts empty, as an opening adds it
                target.exec(QStringLiteral("DELETE FROM %1").arg(t.qualifiedName()));
        }
        // The copy's writes marked every row one by one: one mark per kind
        // asks the start-up checks to read every row once, as the folder's
        // own marks would have asked for some.
        target.exec(QStringLiteral("DELETE FROM %1").arg(schema::changeMarkTable));
        schema::markEveryRow(target);
        if (revision < schema::revision()) {
            db::upgradeReferenceData(target, revision);
            target.exec(QStringLiteral("UPDATE TSetup SET AppVer = ?"), {schema::appVersion()});
        }
    });
    return report;
}

} // namespace lumiro::legacy
