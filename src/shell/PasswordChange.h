#pragma once

#include "core/Session.h"

#include <QString>

namespace lumiro::shell {

// The logged-in user replaces his own password.
class PasswordChange {
public:
    enum class Outcome {
        Saved,          // stored; the window closes
        NothingToDo,    // no users at all
        UserNotFound,   // the logged-in user's row is gone; the window closes
        WrongCurrent,   // the current password does not match
        Mismatch,       // new password and confirmation differ
        EmptyNew,       // an empty new password is refused
    };
    struct Result {
        Outcome outcome = Outcome::NothingToDo;
        QString message; // the warning to show, empty for none
    };

    static Result change(Session& session, const QString& current, const QString& newPassword,
                         const QString& confirmation);

    // The rules every new password follows: the confirmation equals it
    // without regard to case, and it is not empty. Returns 0 when it may be
    // stored, otherwise the refusal's text number (see message()).
    static int checkNewPassword(const QString& newPassword, const QString& confirmation);
    // The warning of a refusal from checkNewPassword.
    static QString message(int textId, int languageOffset);
};

} // namespace lumiro::shell
