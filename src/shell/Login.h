#pragma once

#include "core/Session.h"

#include <QString>

#include <vector>

namespace lumiro::shell {

// A user offered at the login.
struct LoginUser {
    QString code;
    QString name;
    QString language; // "PT" or another code
};

// The login: who may log in, the password test and what a successful login
// gives the session.
class Login {
public:
    // The active users, in the order of their codes.
    static std::vector<LoginUser> activeUsers(db::Database& db);

    // 0 (Portuguese) for "PT", the Spanish offset for any other language.
    static int languageOffset(const QString& language);

    enum class Outcome { Ok, NoUsers, UserNotFound, WrongPassword };
    struct Attempt {
        Outcome outcome = Outcome::NoUsers;
        int textId = 0;   // the warning to show, 0 for none
    };
    // Checks the password of the active user `code`. An empty password is
    // refused. On success the session receives the user's code, name, level
    // and language offset; on a failure only the language offset changes (to
    // the chosen user's), so that the warning is in that language.
    static Attempt authenticate(Session& session, const QString& code, const QString& typedPassword);

    // Leaving the password box tries the password as Enter and "Ok" do,
    // when something is typed in it. A failed attempt empties the box, so
    // leaving it after Enter or "Ok" has tried it tries nothing more.
    static bool leavingTries(const QString& typedPassword);

    // How long the login stays closed after `failures` failed attempts in a
    // row: nothing before the first failure, then `baseMs` doubling up to
    // eight times `baseMs`.
    static int delayAfterFailures(int failures, int baseMs);

    // The built-in administrator of a new installation has no password yet:
    // one must be chosen before anybody logs in.
    static bool administratorNeedsPassword(db::Database& db);
    // Sets the built-in administrator's password; returns 0 when it was
    // stored, otherwise the text of the refusal (an empty password, or a
    // confirmation that differs).
    static int setAdministratorPassword(db::Database& db, const QString& newPassword, const QString& confirmation);

    static const QString kAdministratorCode; // "1"
};

} // namespace lumiro::shell
