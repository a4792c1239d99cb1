/*
 * Makes the compacted copy by snapshotting the databases into a private temporary folder under the
 * workstation folder, zipping them there, reading the zip back, and only then renaming it over
 * LM.zip. snapshotDatabases chooses by engine: on the server it writes the dump through backup();
 * on the embedded engine it runs copyOpenPair on the session's open connection. compactedCopy
 * checks the administrator rule before anything else and turns every thrown failure into one error
 * outcome.
 */
#include "CompactedCopy.h"

#include "core/PrivateFiles.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Zip.h"
#include "core/db/LivePair.h"
#include "core/db/Schema.h"
#include "core/db/SqliteDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace lumiro::maintenance {

QString compactedCopyPath(const InstallSettings& settings)
{
    return QDir(settings.workstationFolder).filePath(QStringLiteral("LM.zip"));
}

QStringList snapshotDatabases(Session& session, const QString& folder, const Steps& steps)
{
    const QDir dir(folder);
    // On the server only the main file is set, so backup() writes the dump there; a failed
    // outcome's detail becomes the exception's text.
    if (session.install.backend == db::Backend::Postgres) {
        CopyChoice dump;
        dump.main = dir.filePath(QStringLiteral("Lumiro.dump"));
        const Outcome o = backup(session, dump);
        if (!o.done)
            throw std::runtime_error(o.detail.toStdString());
        return {dump.main};
    }
    // The embedded path needs the SqliteDatabase behind the session; any other connection throws
    // instead of writing nothing.
    auto* db = dynamic_cast<db::SqliteDatabase*>(session.database.get());
    if (!db)
        throw std::runtime_error("no embedded database open");
    const QString main = dir.filePath(QStringLiteral("Lumiro.db"));
    const QString accounts = dir.filePath(QStringLiteral("Contas.db"));
    copyOpenPair(*db, session.install.databasePassword, main, accounts, steps);
    return {main, accounts};
}

Outcome compactedCopy(Session& session, const Steps& steps)
{
    if (std::optional<Outcome> refused = refusedUnlessAdministrator(session))
        return *refused;
    const QString archive = compactedCopyPath(session.install);
    files::makePrivateFolder(session.install.workstationFolder);
    // QTemporaryDir replaces "XXXXXX" with random characters and by default removes the folder and
    // its remaining files when `work` goes out of scope.
    QTemporaryDir work(QDir(session.install.workstationFolder).filePath(QStringLiteral("LM-XXXXXX")));
    try {
        // Owner-only permissions keep the unzipped database copies private to this user.
        if (!work.isValid() || !QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                        | QFileDevice::ExeOwner))
            throw std::runtime_error("cannot make a private folder in " + session.install.workstationFolder.toStdString());
        const QStringList files = snapshotDatabases(session, work.path(), steps);
        if (steps)
            steps(QStringLiteral("snapshot"));
        // Made and read back beside the snapshot; only a sound archive
        // replaces the former one.
        const QString fresh = QDir(work.path()).filePath(QStringLiteral("LM.zip"));
        if (!zip::writeArchive(files, fresh))
            throw std::runtime_error("cannot write " + fresh.toStdString());
        if (steps)
            steps(QStringLiteral("zipped"));
        if (!zip::testArchive(fresh))
            throw std::runtime_error("the archive does not read back whole");
        // A former LM.zip is left as it was until this rename; every earlier throw returns the
        // error outcome below.
        if (!db::livepair::renameOver(fresh, archive))
            throw std::runtime_error("cannot rename the archive to " + archive.toStdString());
    } catch (const std::exception& e) {
        // e.what() goes to the detail for the log only; no second text and no extra line.
        return {false, txt::OcorreuUmErroENaoFoi, 0, MessageKind::Error, QString::fromStdString(e.what()), {}};
    }
    return {true, txt::BaseDeDadosCompactada, 0, MessageKind::Information, {}, {}};
}

} // namespace lumiro::maintenance
