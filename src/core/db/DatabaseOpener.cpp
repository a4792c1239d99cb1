#include "DatabaseOpener.h"

#include "core/db/PostgresDatabase.h"
#include "core/db/ReferenceData.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QFile>

namespace lumiro::db {

namespace {

const QString kWrongPassword = QStringLiteral(
    "Não foi possível abrir a base de dados %1: a palavra-passe não é válida ou o ficheiro não é uma base de dados do Lumiro.");
const QString kMissingFile = QStringLiteral(
    "Falta o ficheiro %1 na pasta de dados. A base de dados não foi aberta.");
const QString kNewerSchema = QStringLiteral(
    "A base de dados foi criada por uma versão mais recente do Lumiro. Actualize o programa antes de a abrir.");
const QString kInUse = QStringLiteral(
    "A aplicação não conseguiu abrir a base de dados: está a ser usada em exclusivo por outro programa. Tente mais tarde.");
const QString kCannotCreate = QStringLiteral("Não foi possível criar a base de dados em %1: %2");

OpenError fromDbError(const DbError& e, const QString& what)
{
    if (e.isLock())
        return OpenError(OpenError::Reason::InUse, kInUse, legacy::FileInUse);
    if (e.legacyNumber() == legacy::DamagedFile)
        return OpenError(OpenError::Reason::Damaged, kWrongPassword.arg(what), legacy::DamagedFile);
    return OpenError(OpenError::Reason::Other,
                     QStringLiteral("Não foi possível abrir a base de dados %1: %2").arg(what, e.engineMessage()),
                     e.legacyNumber());
}

void createSqliteFiles(const InstallSettings& s)
{
    const QString folder = s.databaseFolder();
    if (!QDir().mkpath(folder))
        throw OpenError(OpenError::Reason::Other, kCannotCreate.arg(folder, QStringLiteral("a pasta não pode ser criada")),
                        legacy::CannotOpen);
    // Built under temporary names and renamed when complete, so that a failed
    // first start never leaves a half-made database behind.
    const QString mainTmp = s.mainDatabasePath() + QStringLiteral(".creating");
    const QString accountsTmp = s.accountsDatabasePath() + QStringLiteral(".creating");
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
        tx.commit();
    } catch (const DbError& e) {
        QFile::remove(mainTmp);
        QFile::remove(accountsTmp);
        throw OpenError(OpenError::Reason::Other, kCannotCreate.arg(folder, e.engineMessage()), e.legacyNumber());
    }
    if (!QFile::rename(accountsTmp, s.accountsDatabasePath()) || !QFile::rename(mainTmp, s.mainDatabasePath()))
        throw OpenError(OpenError::Reason::Other,
                        kCannotCreate.arg(folder, QStringLiteral("os ficheiros não puderam ser renomeados")),
                        legacy::CannotOpen);
}

// Opens the main file with the password, or with the old one (re-keying the
// file to the password). Returns null when neither opens it.
std::unique_ptr<SqliteDatabase> openMain(const InstallSettings& s, bool& rekeyed)
{
    auto db = SqliteDatabase::open(s.mainDatabasePath(), s.databasePassword, SqliteDatabase::OpenMode::Existing,
                                   s.busyTimeoutMs);
    if (db->keyWorks())
        return db;
    db.reset();
    if (s.oldDatabasePassword.isEmpty() || s.oldDatabasePassword == s.databasePassword)
        return nullptr;
    db = SqliteDatabase::open(s.mainDatabasePath(), s.oldDatabasePassword, SqliteDatabase::OpenMode::Existing,
                              s.busyTimeoutMs);
    if (!db->keyWorks())
        return nullptr;
    db->rekey(QStringLiteral("main"), s.databasePassword);
    rekeyed = true;
    return db;
}

// Attaching with a key that does not open the file fails at once.
bool tryAttach(SqliteDatabase& db, const QString& path, const QString& key)
{
    try {
        db.attach(path, schema::accountsSchema, key);
    } catch (const DbError& e) {
        if (e.legacyNumber() == legacy::DamagedFile)
            return false;
        throw;
    }
    if (db.keyWorks(schema::accountsSchema))
        return true;
    db.detach(schema::accountsSchema);
    return false;
}

bool attachAccounts(SqliteDatabase& db, const InstallSettings& s, bool& rekeyed)
{
    if (tryAttach(db, s.accountsDatabasePath(), s.databasePassword))
        return true;
    if (s.oldDatabasePassword.isEmpty() || s.oldDatabasePassword == s.databasePassword)
        return false;
    if (!tryAttach(db, s.accountsDatabasePath(), s.oldDatabasePassword))
        return false;
    db.rekey(schema::accountsSchema, s.databasePassword);
    rekeyed = true;
    return true;
}

// On a server, workstations that start together serialise schema work.
void lockSchemaWork(Database& db)
{
    if (db.backend() == Backend::Postgres)
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {qint64(0x4C756D69)});
}

void checkSchema(Database& db, OpenReport& report)
{
    int stored = schema::storedRevision(db);
    if (stored > schema::revision())
        throw OpenError(OpenError::Reason::NewerSchema, kNewerSchema, legacy::NewerSchema);
    if (stored < schema::revision()) {
        Transaction tx(db);
        lockSchemaWork(db);
        stored = schema::storedRevision(db);
        if (stored < schema::revision()) {
            schema::upgrade(db);
            db.exec(QStringLiteral("UPDATE TSetup SET AppVer = ?"), {schema::appVersion()});
            report.upgraded = true;
        }
        tx.commit();
    }
}

std::unique_ptr<Database> openSqlite(const InstallSettings& s, OpenReport& report)
{
    const bool mainExists = QFile::exists(s.mainDatabasePath());
    const bool accountsExists = QFile::exists(s.accountsDatabasePath());
    if (!mainExists && !accountsExists) {
        createSqliteFiles(s);
        report.created = true;
    } else if (!mainExists) {
        throw OpenError(OpenError::Reason::MissingFile, kMissingFile.arg(QStringLiteral("Lumiro.db")), legacy::FileNotFound);
    } else if (!accountsExists) {
        throw OpenError(OpenError::Reason::MissingFile, kMissingFile.arg(QStringLiteral("Contas.db")), legacy::FileNotFound);
    }

    std::unique_ptr<SqliteDatabase> db;
    try {
        db = openMain(s, report.rekeyedMain);
    } catch (const DbError& e) {
        throw fromDbError(e, QStringLiteral("principal"));
    }
    if (!db)
        throw OpenError(OpenError::Reason::WrongPassword, kWrongPassword.arg(QStringLiteral("principal")),
                        legacy::InvalidPassword);
    try {
        if (!attachAccounts(*db, s, report.rekeyedAccounts))
            throw OpenError(OpenError::Reason::WrongPassword, kWrongPassword.arg(QStringLiteral("de contas")),
                            legacy::InvalidPassword);
    } catch (const DbError& e) {
        throw fromDbError(e, QStringLiteral("de contas"));
    }
    try {
        checkSchema(*db, report);
    } catch (const DbError& e) {
        throw fromDbError(e, QStringLiteral("principal"));
    }
    return db;
}

std::unique_ptr<Database> openPostgres(const InstallSettings& s, OpenReport& report)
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
        throw OpenError(OpenError::Reason::ServerUnavailable,
                        QStringLiteral("Não foi possível ligar ao servidor de base de dados %1:%2.\n%3")
                            .arg(s.server.host).arg(s.server.port).arg(e.engineMessage()),
                        e.legacyNumber());
    }
    if (db->serverVersion() < 120000)
        throw OpenError(OpenError::Reason::ServerUnavailable,
                        QStringLiteral("O servidor de base de dados é de uma versão antiga; o Lumiro precisa da versão 12 ou posterior."),
                        legacy::CannotOpen);
    try {
        if (!db->tableExists(QStringLiteral("TSetup"))) {
            // First start against an empty server database.
            Transaction tx(*db);
            lockSchemaWork(*db);
            if (!db->tableExists(QStringLiteral("TSetup"))) {
                schema::create(*db);
                seedReferenceData(*db);
                report.created = true;
            }
            tx.commit();
        }
        checkSchema(*db, report);
    } catch (const DbError& e) {
        throw fromDbError(e, s.server.database);
    }
    return db;
}

} // namespace

std::unique_ptr<Database> openDatabases(const InstallSettings& settings, OpenReport* report)
{
    OpenReport local;
    OpenReport& r = report ? *report : local;
    if (settings.backend == Backend::Postgres)
        return openPostgres(settings, r);
    return openSqlite(settings, r);
}

} // namespace lumiro::db
