/*
 * Imports a legacy source into a new SQLite data folder without ever leaving the target half
 * written. `checkTarget` refuses a target that already holds data. `importIntoNewFolder` then
 * makes a build folder beside the target and opens fresh databases there through a copy of the
 * settings. It runs `importPair` into them and renames the result into place. Each failure it
 * raises is an ImportRefused whose message ends with `notImported`'s sentence.
 */
#include "legacy/FolderImport.h"

#include "core/BuildFolder.h"
#include "core/db/DatabaseOpener.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/LivePair.h"

#include <QDir>
#include <QFileInfo>


namespace lumiro::legacy {

namespace {

// A target may be a folder still to make, or an empty one; never one with data.
void checkTarget(const InstallSettings& settings, int language)
{
    // A missing target passes, and so does an existing folder without the two database files and
    // with an empty or missing database folder. Other files in the target do not stop the import.
    const QFileInfo target(settings.dataFolder);
    if (!target.exists())
        return;
    if (!target.isDir())
        throw ImportRefused(notImported(texto(txt::N1NaoEUmaPasta, language).arg(settings.dataFolder), language));
    for (const QString& file : {settings.mainDatabasePath(), settings.accountsDatabasePath()})
        if (QFileInfo::exists(file))
            throw ImportRefused(notImported(
                texto(txt::APastaDeDados1Ja, language).arg(settings.dataFolder, QFileInfo(file).fileName()), language));
    if (QFileInfo::exists(settings.databaseFolder()) && !QDir(settings.databaseFolder()).isEmpty())
        throw ImportRefused(
            notImported(texto(txt::APasta1JaExisteE, language).arg(settings.databaseFolder()), language));
}

} // namespace

ImportReport importIntoNewFolder(Source& source, const InstallSettings& settings, const ImportOptions& options)
{
    const int language = options.languageOffset;
    // Any other backend is refused before any file is touched.
    if (settings.backend != db::Backend::Sqlite)
        throw ImportRefused(notImported(texto(txt::AInstalacaoUsaUmServidorDe, language), language));
    checkTarget(settings, language);
    const QString target = QFileInfo(settings.dataFolder).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    // Succeeds also when the parent already exists. The build folder is made in it so that the
    // final rename stays within one file system.
    if (!QDir().mkpath(parent))
        throw ImportRefused(notImported(texto(txt::NaoFoiPossivelCriarAPasta, language).arg(parent), language));

    // Built beside the target (the same file system, so the rename is one
    // step), owner-only, under a name the program never opens, held by this
    // import while it works; the folders of imports stopped dead go first.
    files::removeAbandonedBuildFolders(parent, files::importFolderPrefix);
    const std::unique_ptr<files::BuildFolder> building = files::BuildFolder::make(parent, files::importFolderPrefix);
    if (!building)
        throw ImportRefused(notImported(texto(txt::NaoFoiPossivelCriarUmaPasta, language).arg(parent), language));
    // Only the data folder differs from the installation's settings, so `openDatabases` creates
    // the new files inside the build folder with the same backend and password.
    InstallSettings temporary = settings;
    temporary.dataFolder = building->path();
    ImportReport report;
    try {
        auto db = db::openDatabases(temporary);
        report = importPair(*db, source, options);
    } catch (const db::OpenError& e) {
        throw ImportRefused(notImported(e.message(), language));
    }

    // When the target is missing, the whole build folder becomes the target and `building` is told
    // its new path. When it exists, `checkTarget` has let it through, and only the database folder
    // is moved into it.
    if (!QFileInfo::exists(target)) {
        if (!db::livepair::renameOver(building->path(), target))
            throw ImportRefused(notImported(texto(txt::APasta1NaoPodeSer, language).arg(target), language));
        building->renamedTo(target);
    } else if (!db::livepair::renameOver(temporary.databaseFolder(), settings.databaseFolder())) {
        throw ImportRefused(
            notImported(texto(txt::APasta1NaoPodeSer, language).arg(settings.databaseFolder()), language));
    }
    return report;
}

} // namespace lumiro::legacy
