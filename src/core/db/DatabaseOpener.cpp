/*
 * Opens the program's databases: either the embedded pair of encrypted files (main and accounts,
 * the accounts file attached as a second schema) or one server database. openDatabases and
 * openDatabasesHolding go through openAsInstalled to openSqlite or openPostgres. The embedded path
 * locks the data folder, creates the pair when both files are missing, and opens and checks it in
 * openPair before anything is written. Only then does it re-key, upgrade and rebuild text indexes.
 * Engine DbErrors are turned into OpenErrors with user-facing texts by fromDbError, and every
 * schema creation or upgrade runs in a Transaction after lockSchemaWork, with the check repeated
 * under that lock.
 */
#include "DatabaseOpener.h"

#include "core/DataFolderLock.h"
#include "core/Log.h"
#include "core/PrivateFiles.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/LivePair.h"
#include "core/db/LockStatements.h"
#include "core/db/PostgresDatabase.h"
#include "core/db/ReferenceData.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tuple>

namespace lumiro::db {

namespace {

// User-facing texts; "%1" takes the file's path or the server database's name.
const QString kWrongPassword = QStringLiteral(
    "Não foi possível abrir a base de dados %1: a palavra-passe não é válida ou o ficheiro não é uma base de dados do Lumiro.");
const QString kMissingFile = QStringLiteral(
    "Falta o ficheiro %1 na pasta de dados. A base de dados não foi aberta.");
const QString kNotOurs = QStringLiteral(
    "O ficheiro %1 está vazio, danificado ou não é uma base de dados do Lumiro. A base de dados não foi aberta e o "
    "ficheiro não foi alterado.");
const QString kServerWithoutAccounts = QStringLiteral(
    "A base de dados %1 do servidor não tem as tabelas de contas (esquema contas). A base de dados não foi aberta nem "
    "alterada.");
const QString kServerWithoutMain = QStringLiteral(
    "A base de dados %1 do servidor tem as tabelas de contas (esquema contas) mas não as tabelas principais. A base de "
    "dados não foi aberta nem alterada.");
const QString kNewerSchema = QStringLiteral(
    "A base de dados foi criada por uma versão mais recente do Lumiro. Actualize o programa antes de a abrir.");
const QString kInUse = QStringLiteral(
    "A aplicação não conseguiu abrir a base de dados: está a ser usada em exclusivo por outro programa. Tente mais tarde.");
const QString kCannotCreate = QStringLiteral("Não foi possível criar a base de dados em %1: %2");

// `what` names the file (or the server's database) for the user.
OpenError fromDbError(const DbError& e, const QString& what)
{
    // A lock failure is tested first, so a busy file is reported as in use whatever its legacy
    // number.
    if (e.isLock())
        return OpenError(OpenError::Reason::InUse, kInUse, legacy::FileInUse);
    if (e.legacyNumber() == legacy::DamagedFile)
        return OpenError(OpenError::Reason::Damaged, kNotOurs.arg(what), legacy::DamagedFile);
    return OpenError(OpenError::Reason::Other,
                     QStringLiteral("Não foi possível abrir a base de dados %1: %2").arg(what, e.engineMessage()),
                     e.legacyNumber());
}

// Called only when neither file exists. Both files are built in one transaction, which the
// Transaction's destructor rolls back if anything throws.
void createSqliteFiles(const InstallSettings& s)
{
    const QString folder = s.databaseFolder();
    if (!files::makePrivateFolder(s.dataFolder) || !files::makePrivateFolder(folder))
        throw OpenError(OpenError::Reason::Other, kCannotCreate.arg(folder, QStringLiteral("a pasta não pode ser criada")),
                        legacy::CannotOpen);
    // Built under temporary names and renamed when complete, so that a failed
    // first start never leaves a half-made database behind.
    const QString mainTmp = s.mainDatabasePath() + QStringLiteral(".creating");
    const QString accountsTmp = s.accountsDatabasePath() + QStringLiteral(".creating");
    // Leftovers of an earlier failed attempt, journal included, are removed so that Create mode
    // starts from nothing.
    for (const QString& f : {mainTmp, accountsTmp}) {
        QFile::remove(f);
        QFile::remove(f + QStringLiteral("-journal"));
    }
    try {
        auto db = SqliteDatabase::open(mainTmp, s.databasePassword, SqliteDatabase::OpenMode::Create, s.busyTimeoutMs);
        db->attach(accountsTmp, schema::accountsSchema, s.databasePassword);
        Transaction tx(*db);
        schema::create(*db);
        seedReferenceData(*db);
        // The collation version is stored at creation, so the first open's rebuildTextIndexes
        // finds both files current and rebuilds nothing.
        for (const QString& file : {QStringLiteral("main"), schema::accountsSchema})
            db->storeCollationVersion(file, SqliteDatabase::collationVersion());
        tx.commit();
    } catch (const DbError& e) {
        // Only a DbError cleans up here; the OpenError then carries the engine's message and
        // legacy number.
        QFile::remove(mainTmp);
        QFile::remove(accountsTmp);
        throw OpenError(OpenError::Reason::Other, kCannotCreate.arg(folder, e.engineMessage()), e.legacyNumber());
    }
    // The accounts file is renamed before the main file.
    if (!QFile::rename(accountsTmp, s.accountsDatabasePath()) || !QFile::rename(mainTmp, s.mainDatabasePath()))
        throw OpenError(OpenError::Reason::Other,
                        kCannotCreate.arg(folder, QStringLiteral("os ficheiros não puderam ser renomeados")),
                        legacy::CannotOpen);
}

// Opens the main file with the password, or with the old one (`oldKey` then
// says so: the caller re-keys the file once it knows the file is ours).
// Returns null when neither opens it.
std::unique_ptr<SqliteDatabase> openMain(const InstallSettings& s, SqliteDatabase::OpenMode mode, bool& oldKey)
{
    auto db = SqliteDatabase::open(s.mainDatabasePath(), s.databasePassword, mode, s.busyTimeoutMs);
    if (db->keyWorks())
        return db;
    // The first handle is closed before the file is opened again with the other key.
    db.reset();
    // With no old password, or the same one, a second attempt would only repeat the first failure.
    if (s.oldDatabasePassword.isEmpty() || s.oldDatabasePassword == s.databasePassword)
        return nullptr;
    db = SqliteDatabase::open(s.mainDatabasePath(), s.oldDatabasePassword, mode, s.busyTimeoutMs);
    if (!db->keyWorks())
        return nullptr;
    oldKey = true;
    return db;
}

// Attaching with a key that does not open the file fails at once.
bool tryAttach(SqliteDatabase& db, const QString& path, const QString& key)
{
    try {
        db.attach(path, schema::accountsSchema, key);
    } catch (const DbError& e) {
        // A DamagedFile failure here means the key did not open the file, so false lets the caller
        // try the old key; any other failure propagates.
        if (e.legacyNumber() == legacy::DamagedFile)
            return false;
        throw;
    }
    if (db.keyWorks(schema::accountsSchema))
        return true;
    // Detached so that the schema name is free for the retry with the old key.
    db.detach(schema::accountsSchema);
    return false;
}

// Mirrors openMain's fallback for the accounts file. The separate flag lets only the file that
// took the old key be re-keyed.
bool attachAccounts(SqliteDatabase& db, const InstallSettings& s, bool& oldKey)
{
    if (tryAttach(db, s.accountsDatabasePath(), s.databasePassword))
        return true;
    if (s.oldDatabasePassword.isEmpty() || s.oldDatabasePassword == s.databasePassword)
        return false;
    if (!tryAttach(db, s.accountsDatabasePath(), s.oldDatabasePassword))
        return false;
    oldKey = true;
    return true;
}

bool olderThanProgram(Database& db)
{
    return schema::storedRevision(db, schema::Store::Main) < schema::revision()
        || schema::storedRevision(db, schema::Store::Accounts) < schema::revision();
}

// Refuses tables written by a newer program, before anything is written.
void refuseNewer(Database& db)
{
    // Run before any write, so a file of a newer program is refused unchanged.
    for (schema::Store store : {schema::Store::Main, schema::Store::Accounts})
        if (schema::storedRevision(db, store) > schema::revision())
            throw OpenError(OpenError::Reason::NewerSchema, kNewerSchema, legacy::NewerSchema);
}

void upgradeOlder(Database& db, OpenReport& report)
{
    // This check runs outside a transaction, so the usual case, an up-to-date schema, takes no
    // write lock.
    if (!olderThanProgram(db))
        return;
    Transaction tx(db);
    // Workstations take turns at schema work; the revision is checked again because another one
    // may have upgraded while this one waited.
    lockSchemaWork(db);
    if (olderThanProgram(db)) {
        // Read before schema::upgrade changes the stored revision; upgradeReferenceData needs the
        // revision it started from.
        const int from = schema::storedRevision(db, schema::Store::Main);
        schema::upgrade(db);
        upgradeReferenceData(db, from);
        db.exec(QStringLiteral("UPDATE TSetup SET AppVer = ?"), {schema::appVersion()});
        report.upgraded = true;
    }
    tx.commit();
}

QString versionText(std::int32_t v)
{
    const auto u = std::uint32_t(v);
    return QStringLiteral("%1.%2.%3.%4").arg(u >> 24).arg((u >> 16) & 0xff).arg((u >> 8) & 0xff).arg(u & 0xff);
}

// The text indexes are ordered by the collation of the ICU library; when the
// library's collation changed (an upgrade of the operating system), they are
// rebuilt once, as the server does with its own collations.
void rebuildTextIndexes(SqliteDatabase& db, const InstallSettings& s, OpenReport& report)
{
    const std::int32_t current = SqliteDatabase::collationVersion();
    const std::int32_t main = db.storedCollationVersion(QStringLiteral("main"));
    const std::int32_t accounts = db.storedCollationVersion(schema::accountsSchema);
    // If either file's stored version differs from the library's, both files are rebuilt and
    // restamped in one transaction.
    if (main == current && accounts == current)
        return;
    Transaction tx(db);
    // Rebuilds every index that uses the CI collation.
    db.exec(QStringLiteral("REINDEX CI"));
    db.storeCollationVersion(QStringLiteral("main"), current);
    db.storeCollationVersion(schema::accountsSchema, current);
    tx.commit();
    report.collationRebuilt = true;
    // Logged after the commit. The "before" version is main's when it differed, otherwise the
    // accounts file's.
    WorkstationLog(db, s.dataFolder)
        .escreveLog(QStringLiteral("REINDEX CI: índices de texto reconstruídos para a ordenação %1 (antes %2).")
                        .arg(versionText(current), versionText(main != current ? main : accounts)));
}

// The data folder's lock, shared, for as long as the files are open; a
// replacement of the pair that stopped half-way is undone first, under the
// lock held exclusively.
std::unique_ptr<files::DataFolderLock> lockDataFolder(const InstallSettings& s)
{
    const QString folder = s.databaseFolder();
    // The folders must exist before the lock file can be taken inside them.
    if (!files::makePrivateFolder(s.dataFolder) || !files::makePrivateFolder(folder))
        throw OpenError(OpenError::Reason::Other, kCannotCreate.arg(folder, QStringLiteral("a pasta não pode ser criada")),
                        legacy::CannotOpen);
    // Shared, so several processes can hold the pair open at once; if the lock cannot be taken the
    // database is reported as in use.
    auto lock = files::DataFolderLock::take(folder, files::DataFolderLock::Mode::Shared);
    if (!lock)
        throw OpenError(OpenError::Reason::InUse, kInUse, legacy::FileInUse);
    if (livepair::replacementPending(s)) {
        // The undo runs only while no other process holds the folder, and then the lock drops back
        // to shared.
        if (!lock->makeExclusive())
            throw OpenError(OpenError::Reason::InUse, kInUse, legacy::FileInUse);
        try {
            livepair::undo(s);
        } catch (const std::runtime_error& e) {
            throw OpenError(OpenError::Reason::Other,
                            QStringLiteral("Não foi possível repor as bases de dados anteriores: %1")
                                .arg(QString::fromStdString(e.what())),
                            legacy::CannotOpen);
        }
        lock->makeShared();
    }
    return lock;
}

// Opens the pair that lies in the data folder with the installation's key
// (or the old one: the flags say which file took it). Nothing is written to
// either file until both are known to be this program's and none of a newer
// program: a file that is not is refused with its bytes untouched.
std::unique_ptr<SqliteDatabase> openPair(const InstallSettings& s, SqliteDatabase::OpenMode mode, bool& mainOldKey,
                                         bool& accountsOldKey)
{
    const QString mainPath = s.mainDatabasePath();
    const QString accountsPath = s.accountsDatabasePath();
    if (!QFile::exists(mainPath))
        throw OpenError(OpenError::Reason::MissingFile, kMissingFile.arg(QStringLiteral("Lumiro.db")), legacy::FileNotFound);
    if (!QFile::exists(accountsPath))
        throw OpenError(OpenError::Reason::MissingFile, kMissingFile.arg(QStringLiteral("Contas.db")), legacy::FileNotFound);
    // The engine would take an empty file for a new database and write to it.
    for (const QString& path : {mainPath, accountsPath})
        if (QFileInfo(path).size() == 0)
            throw OpenError(OpenError::Reason::Damaged, kNotOurs.arg(path), legacy::DamagedFile);

    std::unique_ptr<SqliteDatabase> db;
    try {
        db = openMain(s, mode, mainOldKey);
    } catch (const DbError& e) {
        throw fromDbError(e, mainPath);
    }
    // Null means neither the current key nor the old one opened the main file.
    if (!db)
        throw OpenError(OpenError::Reason::WrongPassword, kWrongPassword.arg(mainPath), legacy::InvalidPassword);
    try {
        if (!attachAccounts(*db, s, accountsOldKey))
            throw OpenError(OpenError::Reason::WrongPassword, kWrongPassword.arg(accountsPath), legacy::InvalidPassword);
    } catch (const DbError& e) {
        throw fromDbError(e, accountsPath);
    }
    // Both stores must hold the program's tables before the newer-schema check and before any
    // write.
    for (const auto& [store, path] : {std::pair(schema::Store::Main, mainPath), std::pair(schema::Store::Accounts, accountsPath)}) {
        bool ours = false;
        try {
            ours = schema::holdsStore(*db, store);
        } catch (const DbError& e) {
            throw fromDbError(e, path);
        }
        if (!ours)
            throw OpenError(OpenError::Reason::Damaged, kNotOurs.arg(path), legacy::DamagedFile);
    }
    try {
        refuseNewer(*db);
    } catch (const DbError& e) {
        throw fromDbError(e, mainPath);
    }
    return db;
}

std::unique_ptr<Database> openSqlite(const InstallSettings& s, OpenReport& report, bool takeLock)
{
    std::unique_ptr<files::DataFolderLock> lock;
    if (takeLock)
        lock = lockDataFolder(s);
    // Creation happens only when both files are missing; when just one is missing, openPair
    // reports that file.
    if (!QFile::exists(s.mainDatabasePath()) && !QFile::exists(s.accountsDatabasePath())) {
        createSqliteFiles(s);
        report.created = true;
    }
    bool mainOldKey = false;
    bool accountsOldKey = false;
    std::unique_ptr<SqliteDatabase> db = openPair(s, SqliteDatabase::OpenMode::Existing, mainOldKey, accountsOldKey);
    try {
        // Re-keying comes after openPair, so only a file known to be this program's is rewritten
        // with the new key.
        if (mainOldKey) {
            db->rekey(QStringLiteral("main"), s.databasePassword);
            report.rekeyedMain = true;
        }
        if (accountsOldKey) {
            db->rekey(schema::accountsSchema, s.databasePassword);
            report.rekeyedAccounts = true;
        }
        for (const QString& file : {QStringLiteral("main"), schema::accountsSchema})
            db->setPageCache(file, s.pageCacheMb);
        upgradeOlder(*db, report);
        rebuildTextIndexes(*db, s, report);
    } catch (const DbError& e) {
        // Any engine failure from here on is reported against the main file's path.
        throw fromDbError(e, s.mainDatabasePath());
    }
    // The lock moves into the connection so it is held as long as the files are open. If anything
    // above throws, the lock is released as the stack unwinds.
    if (lock)
        db->holdFolderLock(std::move(lock));
    return db;
}

std::unique_ptr<Database> openPostgres(const InstallSettings& s, OpenReport& report)
{
    std::unique_ptr<Database> db = connectServer(s);
    try {
        // Only a database with neither the main nor the accounts tables is a
        // first start; one with only one of them is refused untouched.
        auto present = [&db] {
            // Each call asks the server again, so the answer taken under the schema lock can
            // differ from the first one.
            return std::pair(schema::holdsStore(*db, schema::Store::Main), schema::holdsStore(*db, schema::Store::Accounts));
        };
        auto [main, accounts] = present();
        // When both stores are present, no transaction or schema lock is taken.
        if (!main || !accounts) {
            Transaction tx(*db);
            // Another workstation may be creating the tables meanwhile, so presence is read again
            // under the schema lock.
            lockSchemaWork(*db);
            std::tie(main, accounts) = present();
            if (main && !accounts)
                throw OpenError(OpenError::Reason::Damaged, kServerWithoutAccounts.arg(s.server.database), legacy::DamagedFile);
            if (!main && accounts)
                throw OpenError(OpenError::Reason::Damaged, kServerWithoutMain.arg(s.server.database), legacy::DamagedFile);
            // Only when both stores are missing does creation go ahead.
            if (!main) {
                // Tables of an installation that stopped half-way would make
                // the creation fail on the first of them.
                if (schema::holdsAnyTable(*db))
                    throw OpenError(OpenError::Reason::Damaged, texto(txt::AInstalacaoDoLumiroNaBase).arg(s.server.database),
                                    legacy::DamagedFile);
                schema::create(*db);
                seedReferenceData(*db);
                report.created = true;
            }
            // Creation and reference data become visible together, or not at all if anything above
            // throws.
            tx.commit();
        }
        // Checked on every open, including right after a creation.
        refuseNewer(*db);
        upgradeOlder(*db, report);
    } catch (const DbError& e) {
        throw fromDbError(e, s.server.database);
    }
    return db;
}

// Either engine as the settings say; the embedded files with or without
// taking the data folder's lock.
std::unique_ptr<Database> openAsInstalled(const InstallSettings& settings, OpenReport* report, bool takeLock)
{
    // A caller that passes no report gets one that is thrown away.
    OpenReport local;
    OpenReport& r = report ? *report : local;
    if (settings.backend == Backend::Postgres)
        return openPostgres(settings, r);
    return openSqlite(settings, r, takeLock);
}

} // namespace

// The user is taken from the settings and the password from the database password. Connection
// failures are mapped to OpenErrors by legacy number or engine code; any other failure keeps the
// engine's message.
std::unique_ptr<Database> connectServer(const InstallSettings& s)
{
    ServerAddress address{s.server.host, s.server.port, s.server.database, s.server.user, s.databasePassword};
    std::unique_ptr<PostgresDatabase> db;
    try {
        db = PostgresDatabase::connect(address, s.busyTimeoutMs);
    } catch (const DbError& e) {
        if (e.legacyNumber() == legacy::InvalidPassword)
            throw OpenError(OpenError::Reason::WrongPassword,
                            QStringLiteral("O servidor de base de dados recusou a ligação: o utilizador ou a palavra-passe não são válidos."),
                            legacy::InvalidPassword);
        // The driver's and the server's own texts say little to a user: the
        // cases told apart are worded with what to check.
        if (e.engineCode() == QLatin1String("08001"))
            throw OpenError(OpenError::Reason::ServerUnavailable,
                            texto(txt::NaoFoiPossivelLigarAoServidor).arg(s.server.host).arg(s.server.port),
                            e.legacyNumber());
        if (e.engineCode() == QLatin1String("3D000"))
            throw OpenError(OpenError::Reason::MissingFile,
                            texto(txt::OServidorDeBaseDeDados).arg(s.server.host, s.server.database),
                            legacy::FileNotFound);
        throw OpenError(OpenError::Reason::ServerUnavailable,
                        QStringLiteral("Não foi possível ligar ao servidor de base de dados %1:%2.\n%3")
                            .arg(s.server.host).arg(s.server.port).arg(e.engineMessage()),
                        e.legacyNumber());
    }
    // Servers below 120000 are refused, with a message asking for version 12 or later.
    if (db->serverVersion() < 120000)
        throw OpenError(OpenError::Reason::ServerUnavailable,
                        QStringLiteral("O servidor de base de dados é de uma versão antiga; o Lumiro precisa da versão 12 ou posterior."),
                        legacy::CannotOpen);
    return db;
}

// Takes the schema-work turn through the held-rows statements; it must be called inside a
// transaction, since the turn lasts until that transaction ends.
void lockSchemaWork(Database& db)
{
    records::holdSchemaWork(db);
}

// Opens the embedded pair read-only, with no folder lock, re-key, upgrade or reindex. The old-key
// flags are discarded, so a file that took the old key stays as it is.
std::unique_ptr<Database> openDatabasesToRead(const InstallSettings& settings)
{
    bool mainOldKey = false;
    bool accountsOldKey = false;
    return openPair(settings, SqliteDatabase::OpenMode::ReadOnly, mainOldKey, accountsOldKey);
}

// Takes the data folder's shared lock for the connection's lifetime.
std::unique_ptr<Database> openDatabases(const InstallSettings& settings, OpenReport* report)
{
    return openAsInstalled(settings, report, true);
}

// Opens as installed without taking the data folder's lock.
std::unique_ptr<Database> openDatabasesHolding(const InstallSettings& settings, OpenReport* report)
{
    return openAsInstalled(settings, report, false);
}

} // namespace lumiro::db
