#include "Backup.h"

#include "core/DataFolderLock.h"
#include "core/Dates.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <optional>
#include <stdexcept>

namespace lumiro::maintenance {

namespace {

Outcome success(int text)
{
    return {true, text, 0, MessageKind::Information, {}};
}

Outcome failure(const QString& detail)
{
    return {false, txt::OcorreuUmErroENaoFoi, 0, MessageKind::Error, detail};
}

void call(const Steps& steps, const QString& step)
{
    if (steps)
        steps(step);
}

// A copy's temporary name beside its target.
QString partial(const QString& target)
{
    return target + QStringLiteral(".part");
}

QString pairingMarker(const CopyChoice& pair)
{
    return pair.main + QStringLiteral(".pairing");
}

void removeFiles(const QStringList& paths)
{
    for (const QString& p : paths) {
        QFile::remove(p);
        QFile::remove(p + QStringLiteral("-journal"));
    }
}

// The stamp of a pair of copies, the same row in the table of each file.
const QString kStampTable = QStringLiteral("BackupPair");

struct PairStamp {
    QString id;
    QDateTime madeAt;
};

// A new identity for the pair being copied: 128 random bits and the time.
PairStamp drawStamp()
{
    QString id;
    for (int i = 0; i < 4; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return {id, QDateTime::currentDateTimeUtc()};
}

// The stamp a file of `db` carries ("main" or the accounts schema); none
// for a file copied before copies were stamped, or one whose stamp is not
// whole.
std::optional<PairStamp> readStamp(db::Database& db, const QString& schema)
{
    const QString table = schema + QLatin1Char('.') + kStampTable;
    if (!db.tableExists(table))
        return std::nullopt;
    std::optional<PairStamp> found;
    int rows = 0;
    db.forEach(QStringLiteral("SELECT PairId, MadeAt FROM ") + table, {}, [&](const db::Row& row) {
        ++rows;
        const QDateTime madeAt = QDateTime::fromString(row.text(u"MadeAt"), Qt::ISODate);
        if (!row.text(u"PairId").isEmpty() && madeAt.isValid())
            found = PairStamp{row.text(u"PairId"), madeAt};
        return true;
    });
    return rows == 1 ? found : std::nullopt;
}

// Writes `stamp` into the copy `file`, alone in its own transaction (a
// copy not yet renamed into place: a stop half-way leaves it to be made
// again). A stamp it may carry already (a copy of a restored pair) is
// replaced.
void writeStamp(const QString& file, const QString& key, const PairStamp& stamp)
{
    auto copy = db::SqliteDatabase::open(file, key, db::SqliteDatabase::OpenMode::Existing);
    if (!copy->keyWorks())
        throw std::runtime_error("the copy does not open with the key");
    db::Transaction tx(*copy);
    copy->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (PairId TEXT NOT NULL, MadeAt TEXT NOT NULL)").arg(kStampTable));
    copy->exec(QStringLiteral("DELETE FROM ") + kStampTable);
    copy->exec(QStringLiteral("INSERT INTO %1 (PairId, MadeAt) VALUES (?, ?)").arg(kStampTable),
               {stamp.id, stamp.madeAt.toUTC().toString(Qt::ISODate)});
    tx.commit();
}

// Takes the stamp out of a copy about to go live: a live file carries none,
// so a copy of it made by hand never passes for half of a stamped pair.
void dropStamp(const QString& file, const QString& key)
{
    auto copy = db::SqliteDatabase::open(file, key, db::SqliteDatabase::OpenMode::Existing);
    if (!copy->keyWorks())
        throw std::runtime_error("the copy does not open with the key");
    copy->exec(QStringLiteral("DROP TABLE IF EXISTS ") + kStampTable);
}

// For a pair copied before copies were stamped: every receipt that a bank
// movement of the accounts file settles is in the main file. An accounts
// file newer than its main file names receipts the main file lacks.
bool receiptsOfMovementsExist(db::Database& db)
{
    const QString links = db::schema::accountsSchema + QStringLiteral(".TMovimentosDocumentos");
    if (!db.tableExists(links) || !db.tableExists(QStringLiteral("TRecibo")))
        return true;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE UPPER(d.TipoDoc) = 'R' AND NOT EXISTS "
                                    "(SELECT 1 FROM TRecibo r WHERE r.CodRecibo = d.NidDocumento)")
                         .arg(links))
               .toInt()
           == 0;
}

// The shared lock of the open connection made exclusive for a scope, and
// shared again at its end.
class ExclusiveScope {
public:
    ExclusiveScope(db::SqliteDatabase& db, const QString& folder)
    {
        held_ = db.folderLock();
        if (held_)
            ok_ = held_->makeExclusive();
        else
            own_ = files::DataFolderLock::take(folder, files::DataFolderLock::Mode::Exclusive), ok_ = own_ != nullptr;
    }
    ~ExclusiveScope()
    {
        if (held_ && ok_)
            held_->makeShared();
    }
    bool ok() const { return ok_; }

private:
    files::DataFolderLock* held_ = nullptr;
    std::unique_ptr<files::DataFolderLock> own_;
    bool ok_ = false;
};

Outcome backupSqlite(Session& session, const CopyChoice& target, const Steps& steps)
{
    auto* db = dynamic_cast<db::SqliteDatabase*>(session.database.get());
    if (!db)
        return failure(QStringLiteral("no embedded database open"));
    const InstallSettings& s = session.install;
    ExclusiveScope exclusive(*db, s.databaseFolder());
    if (!exclusive.ok())
        return inUseElsewhere();
    const QString mainPart = partial(target.main);
    const QString contasPart = partial(target.contas);
    // An earlier backup to this pair that stopped between its renames is
    // finished first: its copies are whole, and its left-overs must not be
    // taken for this backup's.
    if (!finishInterruptedBackup(target))
        return failure(QStringLiteral("cannot finish the earlier backup to %1").arg(target.main));
    removeFiles({mainPart, contasPart});
    try {
        copyOpenPair(*db, s.databasePassword, mainPart, contasPart, steps);
        call(steps, QStringLiteral("verified"));
        // Both copies are whole before either target is replaced; from the
        // marker on, the pair is finished rather than undone.
        if (!db::livepair::writeDurably(pairingMarker(target), "pairing\n"))
            throw std::runtime_error("cannot write the pairing marker");
        if (!db::livepair::renameOver(mainPart, target.main))
            throw std::runtime_error("cannot rename the main copy");
        call(steps, QStringLiteral("main renamed"));
        if (!db::livepair::renameOver(contasPart, target.contas))
            throw std::runtime_error("cannot rename the accounts copy");
        if (!QFile::remove(pairingMarker(target)))
            throw std::runtime_error("cannot remove the pairing marker");
    } catch (const std::exception& e) {
        if (QFile::exists(pairingMarker(target))) {
            if (finishInterruptedBackup(target))
                return success(txt::CopiaDeSegurancaEfectuadaComSucesso);
            return failure(QString::fromStdString(e.what()) + QStringLiteral("; the copies stay to be renamed"));
        }
        removeFiles({mainPart, contasPart});
        return failure(QString::fromStdString(e.what()));
    }
    return success(txt::CopiaDeSegurancaEfectuadaComSucesso);
}

// The server's own dump of the program's database, both schemas, in its
// custom format, checked by listing it.
Outcome backupServer(Session& session, const CopyChoice& target)
{
    const InstallSettings& s = session.install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the child's environment, never its command line.
    env.insert(QStringLiteral("PGPASSWORD"), s.databasePassword);
    const QString part = partial(target.main);
    QFile::remove(part);
    auto run = [&env](const QString& program, const QStringList& arguments, QByteArray* out) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForStarted(-1) || !p.waitForFinished(-1))
            return QStringLiteral("%1 could not run").arg(program);
        if (out)
            *out = p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        return QString();
    };
    QString problem = run(QStringLiteral("pg_dump"),
                          {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                           QStringLiteral("--host=") + s.server.host, QStringLiteral("--port=%1").arg(s.server.port),
                           QStringLiteral("--username=") + s.server.user, QStringLiteral("--file=") + part,
                           QStringLiteral("--dbname=") + s.server.database},
                          nullptr);
    QByteArray listing;
    if (problem.isEmpty())
        problem = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), part}, &listing);
    if (problem.isEmpty() && !listing.contains("TABLE DATA"))
        problem = QStringLiteral("the dump lists no table");
    if (problem.isEmpty() && (!QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                              || !db::livepair::renameOver(part, target.main)))
        problem = QStringLiteral("cannot rename the dump");
    if (!problem.isEmpty()) {
        QFile::remove(part);
        return failure(problem);
    }
    return success(txt::CopiaDeSegurancaEfectuadaComSucesso);
}

Outcome restoreSqlite(Session& session, const CopyChoice& source, const Steps& steps, const ConfirmRestore& confirm)
{
    const InstallSettings& s = session.install;
    QDateTime madeAt;
    switch (checkPair(source.main, source.contas, s.databasePassword, CheckDepth::Whole, &madeAt)) {
    case PairCheck::NotOurs:
        return {false, txt::OFicheiroEscolhidoNaoEUma, 0, MessageKind::Warning, QStringLiteral("not a sound pair")};
    case PairCheck::Newer:
        return {false, txt::ACopiaDeSegurancaFoiFeita, 0, MessageKind::Warning, QStringLiteral("newer revision")};
    case PairCheck::Apart:
        return {false, txt::OsFicheirosEscolhidosNaoSaoDa, 0, MessageKind::Warning,
                QStringLiteral("the two files were not copied together")};
    case PairCheck::Sound:
        break;
    }
    // Everything entered since the copy was made goes: the user says so
    // before anything is closed, and is not asked while another program
    // holds the databases (the restore would stop there).
    if (confirm) {
        if (auto* db = dynamic_cast<db::SqliteDatabase*>(session.database.get())) {
            const ExclusiveScope alone(*db, s.databaseFolder());
            if (!alone.ok())
                return inUseElsewhere();
        }
        if (!confirm(RestoreQuestion{source.main, madeAt}))
            return {false, 0, 0, MessageKind::Information, QStringLiteral("not confirmed")};
    }
    // The program's own connection goes first: its lock is shared.
    session.database.reset();
    auto lock = files::DataFolderLock::take(s.databaseFolder(), files::DataFolderLock::Mode::Exclusive);
    auto reopen = [&session, &lock] {
        lock.reset();
        session.database = db::openDatabases(session.install);
    };
    if (!lock) {
        reopen();
        return inUseElsewhere();
    }
    const QString mainNew = s.mainDatabasePath() + QStringLiteral(".new");
    const QString contasNew = s.accountsDatabasePath() + QStringLiteral(".new");
    std::unique_ptr<db::Database> opened;
    QString problem;
    // What a restore stopped dead left of its copies (a journal among them)
    // never meets the new ones.
    removeFiles({mainNew, contasNew});
    try {
        if (!db::livepair::copyDurably(source.main, mainNew))
            throw std::runtime_error("cannot copy the main file");
        call(steps, QStringLiteral("main copied"));
        if (!db::livepair::copyDurably(source.contas, contasNew))
            throw std::runtime_error("cannot copy the accounts file");
        call(steps, QStringLiteral("accounts copied"));
        dropStamp(mainNew, s.databasePassword);
        dropStamp(contasNew, s.databasePassword);
        call(steps, QStringLiteral("unstamped"));
        // Byte copies of a pair fully checked above: the quick check reads
        // them back through the key.
        if (checkPair(mainNew, contasNew, s.databasePassword, CheckDepth::Quick) != PairCheck::Sound)
            throw std::runtime_error("the copies are not sound");
        db::livepair::replace(s, mainNew, contasNew, steps);
        opened = db::openDatabasesHolding(s);
        call(steps, QStringLiteral("reopened"));
    } catch (const std::exception& e) {
        problem = QString::fromStdString(e.what());
    }
    if (!problem.isEmpty()) {
        opened.reset();
        removeFiles({mainNew, contasNew});
        try {
            db::livepair::undo(s);
        } catch (const std::exception& e) {
            problem += QStringLiteral("; ") + QString::fromStdString(e.what());
        }
        reopen();
        return failure(problem);
    }
    db::livepair::commit(s);
    lock->makeShared();
    static_cast<db::SqliteDatabase&>(*opened).holdFolderLock(std::move(lock));
    session.database = std::move(opened);
    return success(txt::RestauroDaBaseDeDadosEfectuada);
}

} // namespace

QString Outcome::message(const Session& session) const
{
    QString m = session.text(text);
    if (secondText)
        m += QLatin1Char('\n') + session.text(secondText);
    if (!line.isEmpty())
        m += QLatin1Char('\n') + line;
    return m;
}

Outcome inUseElsewhere()
{
    return {false, txt::NaoFoiPossivelEfectuarEstaOperacao, txt::AntesDeContinuarVerifiqueQueO, MessageKind::Information,
            QStringLiteral("in use elsewhere")};
}

QString RestoreQuestion::text(const Session& session) const
{
    return session.text(txt::VaiReporACopiaDeSeguranca)
        .arg(QDir::toNativeSeparators(main), dates::formatDateTime(madeAt.toLocalTime()));
}

PairCheck checkPair(const QString& main, const QString& accounts, const QString& key, CheckDepth depth,
                    QDateTime* madeAt)
{
    if (!QFileInfo(main).isFile() || !QFileInfo(accounts).isFile() || QFileInfo(main).size() == 0
        || QFileInfo(accounts).size() == 0)
        return PairCheck::NotOurs;
    try {
        auto db = db::SqliteDatabase::open(main, key, db::SqliteDatabase::OpenMode::Existing);
        if (!db->keyWorks())
            return PairCheck::NotOurs;
        db->attach(accounts, db::schema::accountsSchema, key);
        if (!db->keyWorks(db::schema::accountsSchema))
            return PairCheck::NotOurs;
        if (!db::schema::holdsStore(*db, db::schema::Store::Main) || !db::schema::holdsStore(*db, db::schema::Store::Accounts))
            return PairCheck::NotOurs;
        if (!db->integrityProblems(depth == CheckDepth::Quick).isEmpty())
            return PairCheck::NotOurs;
        if (db::schema::storedRevision(*db, db::schema::Store::Main) > db::schema::revision()
            || db::schema::storedRevision(*db, db::schema::Store::Accounts) > db::schema::revision())
            return PairCheck::Newer;
        if (depth == CheckDepth::Whole) {
            const std::optional<PairStamp> mainStamp = readStamp(*db, QStringLiteral("main"));
            const std::optional<PairStamp> accountsStamp = readStamp(*db, db::schema::accountsSchema);
            const bool stamped = db->tableExists(QStringLiteral("main.") + kStampTable)
                                 || db->tableExists(db::schema::accountsSchema + QLatin1Char('.') + kStampTable);
            if (stamped) {
                if (!mainStamp || !accountsStamp || mainStamp->id != accountsStamp->id)
                    return PairCheck::Apart;
            } else if (!receiptsOfMovementsExist(*db)) {
                return PairCheck::Apart;
            }
            if (madeAt)
                *madeAt = mainStamp ? mainStamp->madeAt : QFileInfo(main).lastModified();
        }
    } catch (const db::DbError&) {
        return PairCheck::NotOurs;
    }
    return PairCheck::Sound;
}

void copyOpenPair(db::SqliteDatabase& db, const QString& key, const QString& main, const QString& accounts,
                  const Steps& steps)
{
    // One read state for both files: the pair matches. The shared lock of
    // each file is taken by reading it; while it is held no program can
    // write either file, and this connection only reads.
    db::ReadTransaction read(db);
    db.query(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    db.query(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(db::schema::accountsSchema));
    const auto block = [&steps] { call(steps, QStringLiteral("block")); };
    call(steps, QStringLiteral("main copy"));
    db.copySchemaFile(QStringLiteral("main"), main, block);
    call(steps, QStringLiteral("accounts copy"));
    db.copySchemaFile(db::schema::accountsSchema, accounts, block);
    call(steps, QStringLiteral("copied"));
    // The copies read back are the files this connection opens with its
    // key: sound copies of sound files. The whole check of a pair runs
    // before any restore.
    if (!db.schemaFileEquals(QStringLiteral("main"), main) || !db.schemaFileEquals(db::schema::accountsSchema, accounts))
        throw std::runtime_error("the copies differ from the files");
    // One identity for both, drawn while the read state that both copies
    // come from is held.
    const PairStamp stamp = drawStamp();
    writeStamp(main, key, stamp);
    call(steps, QStringLiteral("main stamped"));
    writeStamp(accounts, key, stamp);
    call(steps, QStringLiteral("stamped"));
}

bool finishInterruptedBackup(const CopyChoice& pair)
{
    const QString marker = pairingMarker(pair);
    if (!QFile::exists(marker))
        return true;
    for (const QString& target : {pair.main, pair.contas}) {
        const QString part = partial(target);
        if (QFile::exists(part) && !db::livepair::renameOver(part, target))
            return false;
    }
    return QFile::remove(marker);
}

Outcome backup(Session& session, const CopyChoice& target, const Steps& steps)
{
    if (session.install.backend == db::Backend::Postgres)
        return backupServer(session, target);
    return backupSqlite(session, target, steps);
}

Outcome restore(Session& session, const CopyChoice& source, const Steps& steps, const ConfirmRestore& confirm)
{
    if (session.userLevel != rights::kAdministratorLevel)
        return {false, txt::SomenteUtilizadoresComNivelDe, 0, MessageKind::Error, QStringLiteral("not an administrator")};
    if (session.install.backend == db::Backend::Postgres)
        return {false, txt::ComOServidorDeBaseDe, 0, MessageKind::Information, QStringLiteral("server engine")};
    return restoreSqlite(session, source, steps, confirm);
}

} // namespace lumiro::maintenance
