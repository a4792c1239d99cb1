/*
 * Opens the databases and readies them before the shell runs. run() removes abandoned import
 * folders beside the data folder, opens the databases, then runs everyOpening(), the optional
 * hooks and the application-version check, in that order. Any failure resets session.database and
 * returns a Result carrying the message to show; ok is set only after every step passed.
 * everyOpening() sets TSetup.Moeda and turns passwords kept in clear into hashes, inside one
 * transaction.
 */
#include "StartupSequence.h"

#include "core/BuildFolder.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "shell/PasswordHash.h"

#include <QFileInfo>

namespace lumiro::shell {

namespace {

// Drops the open database so that a failed start leaves none open; ok is not set here, unlike at
// the end of run().
StartupSequence::Result failure(Session& session, const QString& message)
{
    session.database.reset();
    StartupSequence::Result r;
    r.message = message;
    return r;
}

} // namespace

// Only versions starting with "2.6" are checked. "2.6.3" passes because the text before its last
// dot is "2.6", while "2.6" and "2.61.0" fail.
bool StartupSequence::versaoCompativel(const QString& appVer)
{
    if (appVer.left(3) != QLatin1String("2.6"))
        return true;
    const qsizetype lastDot = appVer.lastIndexOf(QLatin1Char('.'));
    return lastDot >= 0 && appVer.left(lastDot) == QLatin1String("2.6");
}

void StartupSequence::everyOpening(db::Database& db)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TSetup SET Moeda = ?"), {QStringLiteral("Euros")});
    const auto users = db.query(QStringLiteral("SELECT CodUtilizador, Senha FROM TUtilizador WHERE Senha IS NOT NULL"));
    for (const db::Row& u : users) {
        const QString stored = u.text(u"Senha");
        // An empty password is made Null. A value not in hash shape is taken as clear text and
        // replaced by its hash.
        if (stored.isEmpty()) {
            db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = NULL WHERE CodUtilizador = ?"),
                    {u.text(u"CodUtilizador")});
        } else if (!password::isHash(stored)) {
            db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = ? WHERE CodUtilizador = ?"),
                    {password::hash(stored), u.text(u"CodUtilizador")});
        }
    }
    tx.commit();
}

StartupSequence::Result StartupSequence::run(Session& session) const
{
    Result result;
    // What imports stopped dead left beside the data folder (an import that
    // is running holds its folder and keeps it).
    if (!session.install.dataFolder.isEmpty())
        files::removeAbandonedBuildFolders(QFileInfo(QFileInfo(session.install.dataFolder).absoluteFilePath()).absolutePath(),
                                           files::importFolderPrefix);
    try {
        db::OpenReport report;
        session.database = db::openDatabases(session.install, &report);
        result.created = report.created;
    } catch (const db::OpenError& e) {
        return failure(session, e.message());
    } catch (const db::DbError& e) {
        return failure(session,
                       session.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n') + e.engineMessage());
    }

    try {
        everyOpening(session.db());
        if (hooks_.perStartFixes)
            hooks_.perStartFixes(session);
        // A check that returns false fails the start with an empty message.
        if (hooks_.startupChecks && !hooks_.startupChecks(session))
            return failure(session, QString());
        if (!versaoCompativel(SetupRow::read(session.db()).appVer())) {
            Result refused = failure(session, session.text(txt::AAplicacaoNAOSeEncontraNa));
            refused.warning = true;
            return refused;
        }
    } catch (const db::DbError& e) {
        return failure(session,
                       session.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n') + e.engineMessage());
    } catch (const std::exception& e) {
        return failure(session,
                       session.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n')
                           + QString::fromUtf8(e.what()));
    }
    result.ok = true;
    return result;
}

} // namespace lumiro::shell
