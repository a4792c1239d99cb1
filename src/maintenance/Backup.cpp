#include "Backup.h"

#include "banking/FormaPagamento.h"
#include "banking/Ledger.h"

#include "core/DataFolderLock.h"
#include "core/Dates.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/SetupRow.h"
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
#include <vector>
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

// A document kind that bank movements link to, as the main file keeps it:
// its table and key, the column of its payment form, the rows that may
// carry a link (expenses and revenues once paid or received) and the
// column that orders them in time (codes as made; payments by their date).
struct LinkedKind {
    QString kind; // TMovimentosDocumentos.TipoDoc, also the posting side
    QString table;
    QString key;
    QString form;
    QString linkable;
    QString order;
};

const std::vector<LinkedKind>& linkedKinds()
{
    static const std::vector<LinkedKind> kinds{
        {QStringLiteral("R"), QStringLiteral("TRecibo"), QStringLiteral("CodRecibo"), QStringLiteral("TipoDoc"),
         QStringLiteral("1 = 1"), QStringLiteral("CodRecibo")},
        {QStringLiteral("C"), QStringLiteral("TCredito"), QStringLiteral("CodCredito"), QStringLiteral("TipoDoc"),
         QStringLiteral("1 = 1"), QStringLiteral("CodCredito")},
        {QStringLiteral("D"), QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), QStringLiteral("FormPagam"),
         QStringLiteral("x.DtPag IS NOT NULL AND COALESCE(x.E, 0) = 0"), QStringLiteral("DtPag")},
        {QStringLiteral("RE"), QStringLiteral("TDespesa"), QStringLiteral("CodDespesa"), QStringLiteral("FormPagam"),
         QStringLiteral("x.DtPag IS NOT NULL AND COALESCE(x.E, 0) <> 0"), QStringLiteral("DtPag")},
    };
    return kinds;
}

// For a pair copied before copies were stamped: whether its two files agree
// on every link between them, both ways.
// - Every document a bank movement of the accounts file is linked to is in
//   the main file, of its kind (an expense paid, a revenue received): an
//   accounts file newer than its main file names documents, or payments,
//   that the main file lacks.
// - Every document of the main file whose payment form posts its movement
//   by itself (the settings row's switch) and that is newer than every
//   document of its kind the accounts file links has its link: a main file
//   newer than its accounts file holds documents whose movements the
//   accounts file lacks. Documents older than a linked one (made before the
//   switch was set, or their movement deleted by hand) ask for nothing.
bool linksAgree(db::Database& db)
{
    const QString links = db::schema::accountsSchema + QStringLiteral(".TMovimentosDocumentos");
    if (!db.tableExists(links))
        return true;
    std::optional<SetupRow> setup;
    if (db.tableExists(QStringLiteral("TSetup")) && db.queryOne(QStringLiteral("SELECT 1 FROM TSetup")))
        setup = SetupRow::read(db);
    const QString linkOf = QStringLiteral("SELECT 1 FROM %1 d WHERE d.NidDocumento = x.%2 AND UPPER(TRIM(d.TipoDoc)) = ?");
    for (const LinkedKind& k : linkedKinds()) {
        if (!db.tableExists(k.table))
            continue;
        const QString linked = linkOf.arg(links, k.key);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 d WHERE UPPER(TRIM(d.TipoDoc)) = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM %2 x WHERE x.%3 = d.NidDocumento AND %4)")
                          .arg(links, k.table, k.key, k.linkable),
                      {k.kind})
                .toInt()
            != 0)
            return false;
        if (!setup)
            continue;
        // The payment forms that post by themselves on this kind's side; a
        // document without a form counts as "Outra".
        QStringList marks;
        db::Params params{k.kind};
        for (const QString& letra : [] {
                 QStringList all{QString()};
                 for (const banking::FormaPagamento& f : banking::formasPagamento())
                     all << f.letra;
                 return all;
             }()) {
            if (banking::Ledger::lancamentoAutomatico(*setup, k.kind, letra)) {
                marks << QStringLiteral("?");
                params.push_back(letra);
            }
        }
        if (marks.isEmpty())
            continue;
        const db::Value newestLinked =
            db.scalar(QStringLiteral("SELECT MAX(x.%1) FROM %2 x WHERE %3 AND EXISTS (%4)")
                          .arg(k.order, k.table, k.linkable, linked),
                      {k.kind});
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 x WHERE %2 AND COALESCE(x.Valor, 0) <> 0 AND NOT EXISTS (%3) "
                                     "AND UPPER(TRIM(COALESCE(x.%4, ''))) IN (%5)")
                          .arg(k.table, k.linkable, linked, k.form, marks.join(QStringLiteral(", ")));
        if (!newestLinked.isNull()) {
            sql += QStringLiteral(" AND x.%1 > ?").arg(k.order);
            params.push_back(newestLinked);
        }
        if (db.scalar(sql, params).toInt() != 0)
            return false;
    }
    return true;
}

// Whether two files are a sound pair of this program's databases (see
// checkPair); `stamp` receives the stamp a sound stamped pair carries.
PairCheck checkCopies(const QString& main, const QString& accounts, const QString& key, CheckDepth depth,
                      std::optional<PairStamp>* stamp)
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
            } else if (!linksAgree(*db)) {
                return PairCheck::Apart;
            }
            if (stamp)
                *stamp = mainStamp;
        }
    } catch (const db::DbError&) {
        return PairCheck::NotOurs;
    }
    return PairCheck::Sound;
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

// The data folder kept to this program from the first copy of a restore to
// the opening of the restored pair: the shared lock of the open connection
// made exclusive (handed over when the connection closes), or a lock of its
// own when no database is open.
class RestoreLock {
public:
    RestoreLock(Session& session, const QString& folder)
    {
        if (auto* db = dynamic_cast<db::SqliteDatabase*>(session.database.get()); db && db->folderLock()) {
            connection_ = db;
            ok_ = db->folderLock()->makeExclusive();
        } else {
            own_ = files::DataFolderLock::take(folder, files::DataFolderLock::Mode::Exclusive);
            ok_ = own_ != nullptr;
        }
    }
    // Other programs let in again, nothing having been replaced.
    ~RestoreLock()
    {
        if (connection_ && ok_)
            connection_->folderLock()->makeShared();
    }
    bool ok() const { return ok_; }
    // The lock, out of the connection about to be closed.
    std::unique_ptr<files::DataFolderLock> take()
    {
        if (connection_) {
            own_ = connection_->releaseFolderLock();
            connection_ = nullptr;
        }
        return std::move(own_);
    }

private:
    db::SqliteDatabase* connection_ = nullptr;
    std::unique_ptr<files::DataFolderLock> own_;
    bool ok_ = false;
};

Outcome refusalOf(PairCheck check)
{
    switch (check) {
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
    return {};
}

Outcome restoreSqlite(Session& session, const CopyChoice& source, const Steps& steps, const ConfirmRestore& confirm)
{
    const InstallSettings& s = session.install;
    // No other program uses the databases from here on: the files that go
    // live are the copies checked below, taken while nobody can change the
    // live pair, and no other restore writes the same copies.
    RestoreLock folder(session, s.databaseFolder());
    if (!folder.ok())
        return inUseElsewhere();
    const QString mainNew = s.mainDatabasePath() + QStringLiteral(".new");
    const QString contasNew = s.accountsDatabasePath() + QStringLiteral(".new");
    // What a restore stopped dead left of its copies (a journal among them)
    // never meets the new ones.
    removeFiles({mainNew, contasNew});
    // The chosen pair is copied first, and only the copies are checked and
    // put in place: a chosen file replaced while the question waits is
    // never restored. An unstamped copy is dated by the chosen main file.
    const QDateTime chosenMainTime = QFileInfo(source.main).lastModified();
    QDateTime madeAt;
    try {
        if (!db::livepair::copyDurably(source.main, mainNew))
            throw std::runtime_error("cannot copy the main file");
        call(steps, QStringLiteral("main copied"));
        if (!db::livepair::copyDurably(source.contas, contasNew))
            throw std::runtime_error("cannot copy the accounts file");
        call(steps, QStringLiteral("accounts copied"));
        std::optional<PairStamp> stamp;
        const PairCheck check = checkCopies(mainNew, contasNew, s.databasePassword, CheckDepth::Whole, &stamp);
        if (check != PairCheck::Sound) {
            removeFiles({mainNew, contasNew});
            return refusalOf(check);
        }
        madeAt = stamp ? stamp->madeAt : chosenMainTime;
        dropStamp(mainNew, s.databasePassword);
        dropStamp(contasNew, s.databasePassword);
        call(steps, QStringLiteral("unstamped"));
    } catch (const std::exception& e) {
        removeFiles({mainNew, contasNew});
        return failure(QString::fromStdString(e.what()));
    }
    // Everything entered since the copy was made goes: the user says so
    // before anything is closed.
    if (confirm && !confirm(RestoreQuestion{source.main, madeAt})) {
        removeFiles({mainNew, contasNew});
        return {false, 0, 0, MessageKind::Information, QStringLiteral("not confirmed")};
    }
    // The program's own connection closes; the data folder stays this
    // program's.
    std::unique_ptr<files::DataFolderLock> lock = folder.take();
    session.database.reset();
    std::unique_ptr<db::Database> opened;
    QString problem;
    try {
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
        lock.reset();
        session.database = db::openDatabases(s);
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

std::optional<Outcome> refusedUnlessAdministrator(Session& session)
{
    if (rights::administratorOnly(session).allowed)
        return std::nullopt;
    return Outcome{false, txt::UtilizadorSemPermissaoDeAcederA, 0, MessageKind::Warning,
                   QStringLiteral("not an administrator")};
}

QString RestoreQuestion::text(const Session& session) const
{
    return session.text(txt::VaiReporACopiaDeSeguranca)
        .arg(QDir::toNativeSeparators(main), dates::formatDateTime(madeAt.toLocalTime()));
}

PairCheck checkPair(const QString& main, const QString& accounts, const QString& key, CheckDepth depth,
                    QDateTime* madeAt)
{
    std::optional<PairStamp> stamp;
    const PairCheck check = checkCopies(main, accounts, key, depth, &stamp);
    if (check == PairCheck::Sound && depth == CheckDepth::Whole && madeAt)
        *madeAt = stamp ? stamp->madeAt : QFileInfo(main).lastModified();
    return check;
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
