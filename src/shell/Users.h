#pragma once

#include "core/ListColumns.h"
#include "core/Records.h"
#include "core/Rights.h"
#include "core/Session.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace lumiro::shell {

// One line of a rights grid: a rights key and the four marks.
struct RightsGridRow {
    QString key;
    rights::RightsRow rights;
};

// A user row as the windows edit it.
struct UserData {
    QString code;            // "0" to "99"
    QString name;
    int level = 0;           // 1 to 5; 0 none chosen
    QString language = QStringLiteral("PT"); // "PT" or "ES"
    bool ativo = true;
    bool lmMais = false;
    bool geraMovBancario = false;
    bool lumiroOnline = false;
};

// The user list: code and name, by code (in numeric order) or by name;
// filtered by code or name.
class UserList {
public:
    // The field combo: "Código", "Nome".
    enum class Field { Codigo, Nome };
    static const lists::Columns& table();
};

// The boxes a refused save puts the focus on.
enum class UserField { None, Codigo, Senha };

// The user record: reading, the rights grid and its profiles, saving and
// deleting, with the protections of the built-in administrator.
class UserRecord {
public:
    using Mode = records::Mode;

    static std::optional<UserData> load(db::Database& db, const QString& code);
    // The built-in administrator: code "1", name "Quelbar", level 5.
    static bool isBuiltIn(const UserData& user);

    // The rights rows of a user, in key order.
    static std::vector<RightsGridRow> rightsOf(db::Database& db, const QString& code);
    // The grid of a new user: one row per key present in the rights table,
    // every mark blank.
    static std::vector<RightsGridRow> keysForNewUser(db::Database& db);
    // A profile marks every row: profile N (1 to 4) the first N rights in the
    // order consult, alter, insert, delete; profile 5 all four.
    static void applyProfile(std::vector<RightsGridRow>& grid, int level);
    // The profile captions, profile 1 first.
    static QStringList profileCaptions(int languageOffset);

    // The code as stored: the number typed, as text ("07" is "7"); empty when
    // nothing was typed.
    static QString normaliseCode(const QString& typed);

    // Checks a record before it is saved: the passwords differ (12007, on
    // the password), a required field is empty (10408, on the code), the
    // code is another user's (10407, on the code). `storedCode` is the
    // user's code before the change (alter mode). When altering, empty
    // password boxes keep the stored password.
    static records::Refusal validate(db::Database& db, Mode mode, const QString& storedCode, const UserData& user,
                                     const QString& password, const QString& confirmation);
    // Writes a validated record and its rights in one transaction: done with
    // the user's code; missing (12148) when the user to alter is gone,
    // refused (10407) when another workstation took the code meanwhile (the
    // writers of users take turns). A new code is carried to the rows that
    // name the user (core/Relations.h) and to his rights (core/Ownership.h),
    // once the rights rows an older version left under that code are
    // removed, as they are for a new user. A new user gets one rights row
    // per key of the key table; every rights row of the user then takes the
    // marks of the grid row of its key (none: no right).
    static records::Result write(Session& session, Mode mode, const QString& storedCode, const UserData& user,
                                 const QString& password, const std::vector<RightsGridRow>& grid);

    // The built-in administrator cannot be deleted (11554). The agenda
    // tasks, condominiums, occurrences and the settings row naming a user
    // deleted are left without one (core/Relations.h).
    static records::Refusal checkRemoval(db::Database& db, const QString& code);
    // Deletes a user and its rights: missing (12148), or refused for the
    // built-in administrator. Users are written by an administrator only
    // (12150 for another user), this and write() alike.
    static records::Result remove(Session& session, const QString& code);
};

// The rights window: one user's rights at a time.
class AccessRights {
public:
    // Every user's name, in name order.
    static QStringList userNames(db::Database& db);
    // The code of the first user with this name.
    static std::optional<QString> codeOfName(db::Database& db, const QString& name);
    // Writes the four rights of each row whose key the user has; rows of keys
    // the user has no row for are passed over. An administrator's command:
    // refused first for anyone else, nothing written; a user gone refused
    // with 12148.
    static records::Refusal save(Session& session, const QString& code, const std::vector<RightsGridRow>& rows);
};

} // namespace lumiro::shell
