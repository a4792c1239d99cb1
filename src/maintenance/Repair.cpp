/*
 * Checks and compacts the SQLite files of the data folder while holding the folder exclusively.
 * repairDatabases() closes the session's connection, takes the exclusive lock and runs check() on
 * the main and accounts files. Only if both pass does it run compact() on each, then on the
 * work-table file. compact() exports into a copy named by compactionName(), compares integrity and
 * per-table row counts through rowCounts(), flushes the copy and renames it over the file.
 * Afterwards the databases are reopened and handed the lock, now shared.
 */
#include "Repair.h"

#include "core/DataFolderLock.h"
#include "core/PrivateFiles.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/LivePair.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"
#include "core/report/WorkTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace lumiro::maintenance {

namespace {

// Highest n that compactionName() tries, so at most 1000001 names are probed.
constexpr int kLastTemporaryNumber = 1000000;
// Schema name under which compact() attaches the copy; rowCounts() queries it by this name.
const QString kCompacted = QStringLiteral("compactada");

// Steps may be empty, in which case progress goes unreported.
void step(const Steps& steps, const QString& name)
{
    if (steps)
        steps(name);
}

// The tables the program makes in its files: the schema's and the work
// tables'. Only these names are ever written into a query.
const QString* knownTable(const QString& name)
{
    // Built once, on the first call, from every schema table plus Tabela1 and TCriterios.
    static const QStringList names = [] {
        QStringList out;
        for (const db::schema::Table& t : db::schema::tables())
            out << t.name;
        out << report::WorkTables::tableName(report::WorkTable::Tabela1)
            << report::WorkTables::tableName(report::WorkTable::TCriterios);
        return out;
    }();
    // The match ignores case and returns the stored spelling, so the count query uses the
    // program's own name, not the text read from sqlite_master.
    for (const QString& known : names)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return &known;
    return nullptr;
}

// The tables of a file, each with its number of rows: counted for the
// program's own tables, -1 for a table it does not know (compared by name
// only). `schema` is "main" or the attached copy's fixed name.
QList<std::pair<QString, std::int64_t>> rowCounts(db::SqliteDatabase& db, const QString& schema)
{
    QList<std::pair<QString, std::int64_t>> counts;
    for (const db::Row& t : db.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name "
                                                    "NOT LIKE 'sqlite%' ORDER BY name")
                                         .arg(schema))) {
        const QString name = t.text(u"name");
        const QString* known = knownTable(name);
        // An unknown table counts as -1 in both files, so only its presence is compared; a table
        // that only one file has makes the two lists differ.
        counts.append({name, known ? db.scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, *known)).toInt()
                                   : -1});
    }
    return counts;
}

enum class Checked { Sound, Damaged };

// Whether a file opens with its key and passes the whole integrity check.
Checked check(const QString& path, const QString& key)
{
    // A DbError from opening or checking counts as damage, as does a key that does not open the
    // file.
    try {
        auto db = db::SqliteDatabase::open(path, key, db::SqliteDatabase::OpenMode::Existing);
        if (db->keyWorks() && db->integrityProblems().isEmpty())
            return Checked::Sound;
    } catch (const db::DbError&) {
    }
    return Checked::Damaged;
}

// The compacted copy of a sound file put in its place; on any failure the
// file stays as it was and the copy goes.
void compact(const QString& path, const QString& key, const Steps& steps)
{
    const QString copy = compactionName(path);
    if (copy.isEmpty())
        throw std::runtime_error("no free temporary name beside " + path.toStdString());
    // On any failure the copy and its journal are removed and the same exception is rethrown,
    // leaving the original untouched.
    try {
        {
            // The enclosing block destroys the connection, and with it the attachment, before the
            // copy is reopened for flushing and renamed.
            if (!files::createPrivateFile(copy))
                throw std::runtime_error("cannot create " + copy.toStdString());
            auto db = db::SqliteDatabase::open(path, key, db::SqliteDatabase::OpenMode::Existing);
            if (!db->keyWorks())
                throw std::runtime_error("the key does not open " + path.toStdString());
            db->attach(copy, kCompacted, key);
            // sqlcipher_export writes main's schema and rows into the attached copy, keyed with
            // the key given to attach().
            db->query(QStringLiteral("SELECT sqlcipher_export('%1')").arg(kCompacted));
            // The export leaves out the collation version the text indexes
            // were built under.
            db->storeCollationVersion(kCompacted, db->storedCollationVersion(QStringLiteral("main")));
            step(steps, QStringLiteral("exported"));
            // Both tests must pass: the integrity check reports nothing, and every table of main
            // has the same row count in the copy.
            if (!db->integrityProblems().isEmpty() || rowCounts(*db, QStringLiteral("main")) != rowCounts(*db, kCompacted))
                throw std::runtime_error("the compacted copy of " + path.toStdString() + " differs");
            db->detach(kCompacted);
        }
        step(steps, QStringLiteral("verified"));
        QFile written(copy);
        // The copy is reopened and fsync-ed so that its contents are on disk before the rename
        // makes it the file.
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
            throw std::runtime_error("cannot flush " + copy.toStdString());
        written.close();
        // The original's rollback journal is removed so it does not stay beside the file that
        // replaces it.
        QFile::remove(path + QStringLiteral("-journal"));
        if (!db::livepair::renameOver(copy, path))
            throw std::runtime_error("cannot rename " + copy.toStdString());
        step(steps, QStringLiteral("replaced"));
    } catch (...) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        throw;
    }
}

// Every run starts from this success outcome; any refusal, damage or error overwrites it.
Outcome done()
{
    return {true, txt::BaseDeDadosReparada, 0, MessageKind::Information, {}, {}};
}

} // namespace

QString compactionName(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // Example: for /d/Lumiro.db the first candidate is /d/Lumiro_TMP0.db; if that exists,
    // /d/Lumiro_TMP1.db is tried next, and so on.
    for (int n = 0; n <= kLastTemporaryNumber; ++n) {
        const QString candidate = folder.filePath(QStringLiteral("%1_TMP%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

Outcome repairDatabases(Session& session, const Steps& steps)
{
    // A refused user returns before the connection is closed.
    if (std::optional<Outcome> refused = refusedUnlessAdministrator(session))
        return *refused;
    const InstallSettings& s = session.install;
    if (s.backend == db::Backend::Postgres)
        return {false, txt::AReparacaoEACompactacaoDos, 0, MessageKind::Information, QStringLiteral("server engine"), {}};
    // The program's own connection goes first: its lock is shared.
    session.database.reset();
    // The exclusive lock is taken only when no other connection holds the folder; on failure the
    // databases are reopened and nothing is touched.
    auto lock = files::DataFolderLock::take(s.databaseFolder(), files::DataFolderLock::Mode::Exclusive);
    if (!lock) {
        session.database = db::openDatabases(s);
        return inUseElsewhere();
    }
    Outcome outcome = done();
    try {
        // Both files are checked before either is rewritten.
        for (const QString& path : {s.mainDatabasePath(), s.accountsDatabasePath()}) {
            // The first damaged file stops the loop. Its native path goes into the outcome, and no
            // file is compacted.
            if (check(path, s.databasePassword) == Checked::Damaged) {
                outcome = {false, txt::BaseDeDadosDanificadaENao, 0, MessageKind::Error, QStringLiteral("damaged"),
                           QDir::toNativeSeparators(path)};
                break;
            }
            step(steps, QStringLiteral("checked"));
        }
        if (outcome.done)
            for (const QString& path : {s.mainDatabasePath(), s.accountsDatabasePath()})
                compact(path, s.databasePassword, steps);
        const QString work = report::WorkTables::databasePath(s);
        // The work-table file is handled only after both compactions succeed and only if it
        // exists. A damaged one is deleted; a sound one is checked, then compacted.
        if (outcome.done && QFileInfo(work).isFile()) {
            if (check(work, s.databasePassword) == Checked::Damaged) {
                if (!QFile::remove(work))
                    throw std::runtime_error("cannot remove " + work.toStdString());
            } else {
                step(steps, QStringLiteral("checked"));
                compact(work, s.databasePassword, steps);
            }
        }
    } catch (const std::exception& e) {
        // Files compacted before the error stay compacted; e.what() becomes the outcome's detail.
        outcome = {false, txt::OcorreuUmErroENaoFoi, 0, MessageKind::Error, QString::fromStdString(e.what()), {}};
    }
    // The databases are reopened whatever the outcome. Because the backend is not Postgres here,
    // the connection is a SqliteDatabase, and it keeps the lock, downgraded to shared.
    auto opened = db::openDatabasesHolding(s);
    lock->makeShared();
    static_cast<db::SqliteDatabase&>(*opened).holdFolderLock(std::move(lock));
    session.database = std::move(opened);
    return outcome;
}

} // namespace lumiro::maintenance
