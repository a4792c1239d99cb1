#include "legacy/FolderImport.h"

#include "core/db/DatabaseOpener.h"
#include "core/db/LivePair.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>


namespace lumiro::legacy {

namespace {

QString notImported(const QString& why)
{
    return why + QStringLiteral(" A base de dados não foi importada.");
}

// A target may be a folder still to make, or an empty one; never one with data.
void checkTarget(const InstallSettings& settings)
{
    const QFileInfo target(settings.dataFolder);
    if (!target.exists())
        return;
    if (!target.isDir())
        throw ImportRefused(notImported(QStringLiteral("%1 não é uma pasta.").arg(settings.dataFolder)));
    for (const QString& file : {settings.mainDatabasePath(), settings.accountsDatabasePath()})
        if (QFileInfo::exists(file))
            throw ImportRefused(notImported(
                QStringLiteral("A pasta de dados %1 já tem a base de dados %2: a importação só escreve numa pasta nova.")
                    .arg(settings.dataFolder, QFileInfo(file).fileName())));
    if (QFileInfo::exists(settings.databaseFolder()) && !QDir(settings.databaseFolder()).isEmpty())
        throw ImportRefused(notImported(QStringLiteral("A pasta %1 já existe e não está vazia.").arg(settings.databaseFolder())));
}

} // namespace

ImportReport importIntoNewFolder(Source& source, const InstallSettings& settings, const ImportOptions& options)
{
    if (settings.backend != db::Backend::Sqlite)
        throw ImportRefused(notImported(QStringLiteral(
            "A instalação usa um servidor de base de dados; a importação escreve os ficheiros de uma pasta de dados.")));
    checkTarget(settings);
    const QString target = QFileInfo(settings.dataFolder).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw ImportRefused(notImported(QStringLiteral("Não foi possível criar a pasta %1.").arg(parent)));

    // Built beside the target (the same file system, so the rename is one
    // step), owner-only, under a name the program never opens.
    QTemporaryDir building(QDir(parent).filePath(QStringLiteral(".lumiro-import-XXXXXX")));
    if (!building.isValid())
        throw ImportRefused(notImported(QStringLiteral("Não foi possível criar uma pasta em %1.").arg(parent)));
    InstallSettings temporary = settings;
    temporary.dataFolder = building.path();
    ImportReport report;
    try {
        auto db = db::openDatabases(temporary);
        report = importPair(*db, source, options);
    } catch (const db::OpenError& e) {
        throw ImportRefused(notImported(e.message()));
    }

    if (!QFileInfo::exists(target)) {
        if (!db::livepair::renameOver(building.path(), target))
            throw ImportRefused(notImported(QStringLiteral("A pasta %1 não pôde ser criada.").arg(target)));
        building.setAutoRemove(false);
    } else if (!db::livepair::renameOver(temporary.databaseFolder(), settings.databaseFolder())) {
        throw ImportRefused(notImported(QStringLiteral("A pasta %1 não pôde ser criada.").arg(settings.databaseFolder())));
    }
    return report;
}

} // namespace lumiro::legacy
