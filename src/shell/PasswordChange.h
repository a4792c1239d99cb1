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
        Refused,        // the user may not change his password: nothing written
    };
    struct Result {
        Outcome outcome = Outcome::NothingToDo;
        QString message; // the warning to show, empty for none
    };

    // A user whose rights row for "Utilizador" lacks the alter right is
    // refused ("Utilizador sem permissão para alterar a senha de acesso."),
    // as the menu command refuses him.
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
