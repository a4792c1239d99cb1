#pragma once

#include "core/Rights.h"
#include "core/Session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumiro::shell {

// What the main window shows and asks when it opens.
class MainWindowLogic {
public:
    // "Lumiro 2.11.3"
    static QString caption();
    // The managing company's name (the company row).
    static QString companyName(db::Database& db);

    // The exit dialog's instructions (a text id): how to leave or go back
    // to work, and how to make a backup first only while the dialog can
    // open the backup window.
    static int exitInstructions(bool backupAvailable);

    // Whether there are agenda tasks for `today` to offer the user, as the
    // settings row's reminder option says: "N" none, "A" every
    // task of the day, any other value the user's own tasks, and the tasks of
    // nobody for the user named as their receiver.
    static bool hasTasksToOffer(Session& session, const QDate& today);

    // The warning about budget headings that share a name.
    struct DuplicateHeadings {
        QStringList names;       // each repeated name once
        QString message;         // empty when nothing is to be shown
        bool openHeadingList = false; // the user may consult: the heading list follows
        std::optional<rights::RightsRow> rights;
    };
    static DuplicateHeadings duplicateHeadings(Session& session);
};

} // namespace lumiro::shell
