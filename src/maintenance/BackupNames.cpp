#include "BackupNames.h"

#include "maintenance/Backup.h"

#include "core/InstallSettings.h"
#include "core/TextIds.h"
#include "core/db/LivePair.h"

#include <QDir>
#include <QFileInfo>

namespace lumiro::maintenance {

namespace {

// A path as the file system resolves it: links followed, "." and ".."
// gone; for a file that does not exist yet, its folder resolved.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString whole = info.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

bool inside(const QString& path, const QString& folder)
{
    const QString f = canonical(folder);
    return !f.isEmpty() && (path == f || path.startsWith(f + QLatin1Char('/')));
}

// Why a file of the pair may not be used: a live database, a safety copy, or
// a file in the databases' or the workstation's folder.
bool forbidden(const InstallSettings& settings, const QString& path)
{
    const QString p = canonical(path);
    for (const QString& own : {settings.mainDatabasePath(), settings.accountsDatabasePath(),
                               db::livepair::safetyCopyOfMain(settings), db::livepair::safetyCopyOfAccounts(settings)})
        if (p == canonical(own))
            return true;
    return inside(p, settings.databaseFolder())
           || (!settings.workstationFolder.isEmpty() && inside(p, settings.workstationFolder));
}

CopyChoice choose(const InstallSettings& settings, const QString& path, bool mustExist)
{
    CopyChoice c;
    const QString contas = accountsCopyOf(path);
    if (contas.isEmpty()) {
        c.refusal = txt::ACopiaDeSegurancaDeveConter;
        return c;
    }
    if (forbidden(settings, path) || forbidden(settings, contas)) {
        c.refusal = txt::ACopiaDeSegurancaNaoPode;
        c.kind = MessageKind::Warning;
        return c;
    }
    if (mustExist && !QFileInfo(path).isFile()) {
        c.refusal = txt::OFicheiroQueEscolheuNaoSe;
        c.kind = MessageKind::Warning;
        return c;
    }
    if (mustExist && !QFileInfo(contas).isFile()) {
        c.refusal = txt::OFicheiroContasQueCorrespondeA;
        c.kind = MessageKind::Warning;
        return c;
    }
    c.main = path;
    c.contas = contas;
    return c;
}

} // namespace

QString productWord()
{
    return QStringLiteral("Lumiro");
}

QString proposedBackupName(const QDate& today, db::Backend backend)
{
    return productWord() + today.toString(QStringLiteral("dd-MM-yyyy"))
           + (backend == db::Backend::Postgres ? QStringLiteral(".dump") : QStringLiteral(".db"));
}

QString accountsCopyOf(const QString& mainCopy)
{
    const QFileInfo info(mainCopy);
    QString name = info.fileName();
    const qsizetype at = name.indexOf(productWord(), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    name.replace(at, productWord().size(), QStringLiteral("Contas"));
    const QString folder = mainCopy.left(mainCopy.size() - info.fileName().size());
    return folder + name;
}

CopyChoice chooseBackupTarget(const InstallSettings& settings, const QString& path)
{
    return choose(settings, path, false);
}

CopyChoice chooseRestoreSource(const InstallSettings& settings, const QString& path)
{
    // A backup to this pair that stopped between its two renames is finished
    // first, so that the pair offered is one backup's.
    const CopyChoice pair = choose(settings, path, false);
    if (pair.accepted())
        finishInterruptedBackup(pair);
    return choose(settings, path, true);
}

} // namespace lumiro::maintenance
