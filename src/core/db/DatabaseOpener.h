#pragma once

#include "core/InstallSettings.h"
#include "core/db/Database.h"

#include <memory>
#include <stdexcept>

namespace lumiro::db {

// Why the databases could not be opened; the message is for the user.
class OpenError : public std::runtime_error {
public:
    enum class Reason { WrongPassword, MissingFile, NewerSchema, InUse, Damaged, ServerUnavailable, Other };
    OpenError(Reason reason, const QString& message, int legacyNumber)
        : std::runtime_error(message.toStdString()), reason_(reason), message_(message), legacy_(legacyNumber) {}
    Reason reason() const { return reason_; }
    const QString& message() const { return message_; }
    int legacyNumber() const { return legacy_; }

private:
    Reason reason_;
    QString message_;
    int legacy_;
};

struct OpenReport {
    bool created = false;          // first start: both files were created
    bool rekeyedMain = false;      // the main file was keyed with the old password
    bool rekeyedAccounts = false;
    bool upgraded = false;         // tables, columns or indexes were added
    bool collationRebuilt = false; // text indexes rebuilt for a new collation version
};

// Opens the main and accounts databases as the installation says: on first
// start (no database files at all; on the server, neither the main nor the
// accounts tables) creates both with the full schema and the reference data;
// converts files keyed with the old password; rebuilds the text indexes of
// files made under another version of the text collation. Refuses, without
// touching a file, a wrong password, a missing file, a file that is empty,
// damaged or not this program's, a server database with only one of its two
// sets of tables or with part of them (a first start stopped half-way), and
// tables written by a newer program. A server that does not answer and a
// database name the server does not have are told in the program's words.
//
// The embedded files are held, while the returned database is open, under a
// shared lock on the data folder (core/DataFolderLock.h); a program holding
// it exclusively makes the opening fail as in use. A replacement of the pair
// of files that stopped half-way (core/db/LivePair.h) is undone first.
std::unique_ptr<Database> openDatabases(const InstallSettings& settings, OpenReport* report = nullptr);

// The same for maintenance that has just replaced the files and still holds
// the data folder's lock exclusively: neither takes the lock nor undoes the
// replacement; the caller hands its lock to the database once done.
std::unique_ptr<Database> openDatabasesHolding(const InstallSettings& settings, OpenReport* report = nullptr);

// Opens the embedded pair of `settings` only to read it (a folder whose files
// must stay as they are, byte for byte): neither creates, re-keys nor
// upgrades anything and takes no lock; refuses as openDatabases does a
// missing, empty, damaged or foreign file, a key that opens neither file
// and tables written by a newer program. Tables of an older program are
// read as they are.
std::unique_ptr<Database> openDatabasesToRead(const InstallSettings& settings);

// Connects to the installation's server and changes nothing; OpenError as
// openDatabases gives it when the server cannot be reached, refuses the
// login or is too old.
std::unique_ptr<Database> connectServer(const InstallSettings& settings);

// On the server the schema work of workstations that start together, and of
// an import writing a new database, is done one at a time: held until the
// open transaction ends (nothing on the embedded engine).
void lockSchemaWork(Database& db);

} // namespace lumiro::db
