/*
 * Replaces the live main and accounts database files with a new pair so that a stop at any moment
 * leaves either the old pair or the new pair in place. replace copies both live files to safety
 * copies, writes the marker, removes any rollback journal beside the live files and renames the
 * new files over them. commit then removes the marker before the copies, and undo, when it finds
 * the marker, copies the safety copies back over the live files and then calls commit. Each file
 * written is fsynced with its folder, so the order of these steps holds on the disk itself.
 */
#include "LivePair.h"

#include "core/InstallSettings.h"
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace lumiro::db::livepair {

namespace {

QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

bool syncFolder(const QString& folder)
{
    // The folder is fsynced so that creations, removals and renames of its entries reach the disk;
    // without it a stop could lose a rename whose file data was already synced.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

[[noreturn]] void failed(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// The live file and its safety copy, main first.
QList<std::pair<QString, QString>> liveAndSafety(const InstallSettings& s)
{
    return {{s.mainDatabasePath(), safetyCopyOfMain(s)}, {s.accountsDatabasePath(), safetyCopyOfAccounts(s)}};
}

// A rollback journal beside a live file belongs to the file it is about to
// leave (every connection is closed when the files are replaced); left
// there, the engine would play it back into the other file.
void dropJournal(const QString& live)
{
    const QString j = journalOf(live);
    if (QFile::exists(j) && !QFile::remove(j))
        failed(QStringLiteral("cannot remove %1").arg(j));
}

} // namespace

QString safetyCopyOfMain(const InstallSettings& settings)
{
    return QDir(settings.databaseFolder()).filePath(QStringLiteral("LumiroB.db"));
}

QString safetyCopyOfAccounts(const InstallSettings& settings)
{
    return QDir(settings.databaseFolder()).filePath(QStringLiteral("ContasB.db"));
}

QString markerPath(const InstallSettings& settings)
{
    return QDir(settings.databaseFolder()).filePath(QStringLiteral("Lumiro.replacing"));
}

bool copyDurably(const QString& source, const QString& target)
{
    QFile in(source);
    QFile out(target);
    // The target is removed and then created with NewOnly, so the open fails if anything recreates
    // it in between, and owner-only mode is set before any byte is written.
    QFile::remove(target);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly)
              && files::makeOwnerOnly(out);
    QByteArray block;
    while (ok && !in.atEnd()) {
        // Blocks are at most 1 << 20 = 1048576 bytes; an empty block before the end counts as a
        // read failure and ends the loop.
        block = in.read(1 << 20);
        ok = !block.isEmpty() && out.write(block) == block.size();
    }
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    // A failed copy never leaves a partial target; a failed folder sync after a good copy gives
    // false but keeps the target.
    if (!ok || out.error() != QFileDevice::NoError) {
        QFile::remove(target);
        return false;
    }
    return syncFolder(QFileInfo(target).absolutePath());
}

bool writeDurably(const QString& path, const QByteArray& content)
{
    QFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && files::makeOwnerOnly(f)
                    && f.write(content) == content.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    return ok && syncFolder(QFileInfo(path).absolutePath());
}

bool renameOver(const QString& from, const QString& to)
{
    // The rename swaps the entry in one step, so the path always names a whole file; the folder
    // sync's result is not checked, and true means only that the rename took place.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool replacementPending(const InstallSettings& settings)
{
    return QFile::exists(markerPath(settings));
}

void replace(const InstallSettings& settings, const QString& newMain, const QString& newAccounts, const Steps& steps)
{
    auto step = [&steps](const QString& name) {
        if (steps)
            steps(name);
    };
    for (const auto& [live, safety] : liveAndSafety(settings)) {
        // Both copies are whole before the marker exists; a failed copy has already removed its
        // own target, and the main copy goes too, so no stray copy of the pair stays behind.
        if (!copyDurably(live, safety)) {
            QFile::remove(safetyCopyOfMain(settings));
            failed(QStringLiteral("cannot copy %1 to %2").arg(live, safety));
        }
    }
    step(QStringLiteral("safety copies"));
    // From here on a stop leaves the marker, and the next opening restores the old pair from the
    // copies just made.
    if (!writeDurably(markerPath(settings), "replacing\n"))
        failed(QStringLiteral("cannot write %1").arg(markerPath(settings)));
    step(QStringLiteral("marker"));
    dropJournal(settings.mainDatabasePath());
    dropJournal(settings.accountsDatabasePath());
    if (!renameOver(newMain, settings.mainDatabasePath()))
        failed(QStringLiteral("cannot rename %1").arg(newMain));
    step(QStringLiteral("main renamed"));
    if (!renameOver(newAccounts, settings.accountsDatabasePath()))
        failed(QStringLiteral("cannot rename %1").arg(newAccounts));
    step(QStringLiteral("accounts renamed"));
}

void commit(const InstallSettings& settings)
{
    // The marker goes, and the folder is synced, before the copies: a stop in between leaves
    // copies without a marker, which undo then only deletes.
    QFile::remove(markerPath(settings));
    syncFolder(settings.databaseFolder());
    QFile::remove(safetyCopyOfMain(settings));
    QFile::remove(safetyCopyOfAccounts(settings));
}

void undo(const InstallSettings& settings)
{
    // Safety copies without the marker never became the only old pair: the
    // marker is written after them and removed before them.
    if (!replacementPending(settings)) {
        QFile::remove(safetyCopyOfMain(settings));
        QFile::remove(safetyCopyOfAccounts(settings));
        return;
    }
    // Copied back rather than renamed, so that an undo stopped half-way can
    // simply be done again.
    for (const auto& [live, safety] : liveAndSafety(settings)) {
        // Each safety copy is written whole beside its live file, e.g. at the main path plus
        // ".undo", and renamed over the live file only then; a stop before commit leaves the
        // marker and the copies for the next undo.
        const QString back = live + QStringLiteral(".undo");
        if (!copyDurably(safety, back))
            failed(QStringLiteral("cannot copy %1 back").arg(safety));
        dropJournal(live);
        if (!renameOver(back, live))
            failed(QStringLiteral("cannot rename %1").arg(back));
    }
    commit(settings);
}

} // namespace lumiro::db::livepair
