#pragma once

#include "core/Session.h"

#include <QString>

#include <functional>

namespace lumiro::shell {

// The steps that bring the program from nothing open to a database ready for
// the login, in order: remove the folders that imports stopped dead left
// beside the data folder, open the main and accounts databases with the
// database password (converting files still keyed with the old one), check
// and upgrade the schema version, attach the accounts database, apply the
// per-start fixes and run the start-up checks. Other parts of the program
// join through the hooks; an unset hook is skipped.
class StartupSequence {
public:
    struct Hooks {
        // Per-start repairs of small data faults.
        std::function<void(Session&)> perStartFixes;
        // The start-up data checks; may show windows of problem documents.
        // Returns false when the start must not go on.
        std::function<bool(Session&)> startupChecks;
    };

    struct Result {
        bool ok = false;
        QString message;   // for the user when !ok
        bool warning = false; // the message is a warning rather than an error
        bool created = false; // first start: the databases were created
    };

    explicit StartupSequence(Hooks hooks = {}) : hooks_(std::move(hooks)) {}

    // Opens session.database and prepares it. On any failure the database is
    // closed again (never left half-open) and the result says why.
    Result run(Session& session) const;

    // Steps of every opening that belong to the sequence itself: the currency
    // name of the settings rows, and passwords left in clear by an older
    // program replaced by their hash.
    static void everyOpening(db::Database& db);

    // Whether the program may work on a database of this stored version: a
    // version of the 2.6 series must be exactly "2.6.<revision>".
    static bool versaoCompativel(const QString& appVer);

private:
    Hooks hooks_;
};

} // namespace lumiro::shell
