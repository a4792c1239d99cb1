#pragma once

#include "core/MessageKind.h"
#include "core/db/LivePair.h"
#include "maintenance/BackupNames.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace lumiro {
struct Session;
}
namespace lumiro::db {
class SqliteDatabase;
}

// Backup and restore of the databases. On the embedded engine both files are
// copied as one pair: the backup from one read state of the open connection,
// the restore over the live files; either only while no other program has the
// databases open (the data folder's lock held exclusively). A copy is written
// under a temporary name, proved sound and only then renamed over its target,
// so that a failure leaves the targets as they were; once both copies of a
// backup are whole, a marker beside them has the pair finished instead.
//
// Both copies of a pair carry the pair's stamp, one identity drawn for them
// (a random token and the time it was taken) while they are copied from one
// read state: table BackupPair (PairId, MadeAt) in each file. A restore takes
// only two files with the same stamp; the restored pair goes live without
// it, so that no live file can pass for half of a copy.
namespace lumiro::maintenance {

// Named moments of an operation, where tests make it fail or stop it:
// "main copy", "accounts copy" (and "block" after each block of bytes
// copied), "copied", "main stamped", "stamped", "verified", "main renamed";
// the restore's copies "main copied", "accounts copied", "unstamped", then
// those of the replacement of the live pair (core/db/LivePair.h), then
// "reopened".
using Steps = db::livepair::Steps;

// What the window tells the user: one text, or two on two lines (the
// databases in use elsewhere), with the box's kind.
struct Outcome {
    bool done = false;
    int text = 0;
    int secondText = 0;
    MessageKind kind = MessageKind::Information;
    QString detail; // why it failed, for the log; never shown
    QString line{}; // shown on a line of its own after the texts (a file named)

    QString message(const Session& session) const;
};

// The databases are held by another program: the files were not touched.
Outcome inUseElsewhere();

// The repair and the compacted copy rework or copy every file of the
// databases: an administrator's work. Anyone else is refused with the text
// the menu refuses them with, by the writer itself (another way in skips the
// menu); none for an administrator.
std::optional<Outcome> refusedUnlessAdministrator(Session& session);

// Copies the open databases to the chosen pair of files (the embedded engine)
// or writes the server's dump of both schemas to the chosen main file. The
// session's databases stay open.
Outcome backup(Session& session, const CopyChoice& target, const Steps& steps = {});

// Copies the open embedded databases byte for byte into the new files `main`
// and `accounts`, from one read state of `db` (the pair matches; no program
// can write the files meanwhile), compares each copy with its file, then
// stamps both copies (opened with `key`) as one pair. Throws
// std::runtime_error or db::DbError on a failure. Steps: "main copy",
// "accounts copy" ("block" after each block), "copied", "main stamped",
// "stamped".
void copyOpenPair(db::SqliteDatabase& db, const QString& key, const QString& main, const QString& accounts,
                  const Steps& steps = {});

// Finishes a backup to `pair` that stopped between the renames of its two
// copies (both whole and proved by then), so that the pair's files match
// again; nothing to do otherwise. False when the renames cannot be made.
bool finishInterruptedBackup(const CopyChoice& pair);

// The question a restore asks once the chosen pair has passed every check
// and before anything is closed: the copy chosen and when it was made.
struct RestoreQuestion {
    QString main;
    QDateTime madeAt;

    QString text(const Session& session) const;
};
// True to go on; false leaves everything as it was.
using ConfirmRestore = std::function<bool(const RestoreQuestion&)>;

// Puts the chosen pair in the place of the live databases and opens them
// again (an older pair is upgraded on the way): administrators only, checked
// before anything is closed. From then on the data folder is this program's
// alone (another program using the databases: inUseElsewhere(), nothing
// touched). The chosen files are copied beside the live ones first, and the
// copies must be this program's, sound, made together and not newer; then
// `confirm`, when given, is asked (a "no" gives an outcome without a text:
// nothing to tell); the copies checked are the files that go live, whatever
// happens to the chosen files meanwhile. After a failure the old pair is
// open again, both files as before. On the server engine the restore is
// refused (the server's administrator restores the dump there).
Outcome restore(Session& session, const CopyChoice& source, const Steps& steps = {},
                const ConfirmRestore& confirm = {});

// Whether a pair of files is a sound pair of this program's databases, keyed
// with `key`, of a revision this program opens. A pair from outside gets the
// engine's whole integrity check and the check that its two files were made
// together (Apart otherwise): the same stamp in both, or, for a pair copied
// before copies were stamped, no stamp in either and two files that agree
// on every link between them: every receipt, credit note, expense paid and
// revenue received that the accounts file's movements name is in the main
// file, and every such document of the main file that posts its movement by
// itself (its payment form's switch) and is newer than those of its kind
// the accounts file names has its movement there. A byte copy of a
// pair already proved sound gets the quick check, which reads every page back
// (each one proved by its key) and checks every tree. `madeAt`, when given,
// receives when a sound pair was made: its stamp's time, or the main file's
// modification time for an unstamped pair.
enum class PairCheck { Sound, NotOurs, Newer, Apart };
enum class CheckDepth { Whole, Quick };
PairCheck checkPair(const QString& main, const QString& accounts, const QString& key,
                    CheckDepth depth = CheckDepth::Whole, QDateTime* madeAt = nullptr);

} // namespace lumiro::maintenance
