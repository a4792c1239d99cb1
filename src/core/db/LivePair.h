#pragma once

#include <QString>

#include <functional>

namespace lumiro {
struct InstallSettings;
}

// The live pair of database files (main and accounts) replaced whole by
// another pair: only by maintenance holding the data folder's lock
// exclusively, with every connection closed. The old pair is kept as safety
// copies until the new one has been opened; a marker written before the
// first rename lets the next opening put the old pair back when the program
// stopped half-way, so that the two live files are always one pair.
namespace lumiro::db::livepair {

// Named moments of the replacement, where tests make it fail or stop.
using Steps = std::function<void(const QString& step)>;

QString safetyCopyOfMain(const InstallSettings& settings);     // BDados/LumiroB.db
QString safetyCopyOfAccounts(const InstallSettings& settings); // BDados/ContasB.db
QString markerPath(const InstallSettings& settings);

// Copies `source` whole onto `target` (replaced), owner-only, flushed to the
// disk before it returns. On failure the target is removed and false given.
bool copyDurably(const QString& source, const QString& target);
// Writes a small file whole (replaced), owner-only, flushed to the disk with
// its folder; false when it cannot.
bool writeDurably(const QString& path, const QByteArray& content);
// Renames `from` over `to` in one step and flushes the folder.
bool renameOver(const QString& from, const QString& to);

// Puts `newMain` and `newAccounts` (sound files in the databases' folder) in
// the place of the live pair: the safety copies are made first, then the
// marker, then the renames (the step "main renamed" between them). Throws
// std::runtime_error on a failure; once the marker is written the caller
// puts the old pair back with undo().
void replace(const InstallSettings& settings, const QString& newMain, const QString& newAccounts,
             const Steps& steps = {});
// The new pair opened: the marker goes, then the safety copies.
void commit(const InstallSettings& settings);
// Puts the old pair back from the safety copies, when the marker says a
// replacement was under way (otherwise only the safety copies go: the live
// files were not touched); the marker goes only once both live files are the
// old ones again. Throws when it cannot.
void undo(const InstallSettings& settings);
bool replacementPending(const InstallSettings& settings);

} // namespace lumiro::db::livepair
