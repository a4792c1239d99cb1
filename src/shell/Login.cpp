/*
 * Lists the active users for the login, checks a typed password against the stored hash, and fills
 * the session with the chosen user's code, name, level and language offset on success.
 * authenticate sets the language offset before it tests the password, so a refusal shows in the
 * chosen user's language. delayAfterFailures turns a count of failed attempts into a wait. The
 * built-in administrator's empty password is what makes the first start call
 * setAdministratorPassword, which applies the password-change rules before it stores a hash.
 */
#include "Login.h"

#include "core/TextIds.h"
#include "shell/PasswordChange.h"
#include "shell/PasswordHash.h"

#include <algorithm>

namespace lumiro::shell {

namespace {
// Codes are the numbers "0" to "99" as text: order them as numbers.
bool codeLess(const QString& a, const QString& b)
{
    bool okA = false;
    bool okB = false;
    const int na = a.toInt(&okA);
    const int nb = b.toInt(&okB);
    // Two numeric codes compare by value, so "9" sorts before "10"; equal values such as "7" and
    // "07" fall through to text order.
    if (okA && okB && na != nb)
        return na < nb;
    // A numeric code sorts before a non-numeric one; two non-numeric codes keep plain text order.
    if (okA != okB)
        return okA;
    return a < b;
}
} // namespace

const QString Login::kAdministratorCode = QStringLiteral("1");

std::vector<LoginUser> Login::activeUsers(db::Database& db)
{
    std::vector<LoginUser> users;
    db.forEach(QStringLiteral("SELECT CodUtilizador, Nome, Lingua FROM TUtilizador WHERE Ativo = 1"), {},
               [&users](const db::Row& r) {
                   users.push_back({r.text(u"CodUtilizador"), r.text(u"Nome"), r.text(u"Lingua")});
                   return true;
               });
    // stable_sort keeps the order the rows came in for codes that compare equal.
    std::stable_sort(users.begin(), users.end(),
                     [](const LoginUser& a, const LoginUser& b) { return codeLess(a.code, b.code); });
    return users;
}

int Login::languageOffset(const QString& language)
{
    return language == QLatin1String("PT") ? 0 : kSpanishOffset;
}

Login::Attempt Login::authenticate(Session& session, const QString& code, const QString& typedPassword)
{
    db::Database& db = session.db();
    // Counts every user, active or not, so NoUsers means the table is empty, not that nobody is
    // active.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TUtilizador")).toInt() == 0)
        return {Outcome::NoUsers, 0};
    const auto row = db.queryOne(QStringLiteral("SELECT CodUtilizador, Nome, Senha, Lingua, NivelUtilizador "
                                                "FROM TUtilizador WHERE CodUtilizador = ? AND Ativo = 1"),
                                 {code});
    if (!row)
        return {Outcome::UserNotFound, txt::UtilizadorInexistente};
    // Set before the password test, so that the WrongPassword warning comes out in the chosen
    // user's language.
    session.languageOffset = languageOffset(row->text(u"Lingua"));
    // An empty password is refused without calling verify, even when the stored password is empty,
    // as it is for a new installation's administrator.
    if (typedPassword.isEmpty() || !password::verify(typedPassword, row->text(u"Senha")))
        return {Outcome::WrongPassword, txt::SenhaInvalida};
    session.userCode = row->text(u"CodUtilizador");
    session.userName = row->text(u"Nome");
    session.userLevel = int(row->integer(u"NivelUtilizador"));
    return {Outcome::Ok, 0};
}

bool Login::leavingTries(const QString& typedPassword)
{
    return !typedPassword.isEmpty();
}

int Login::delayAfterFailures(int failures, int baseMs)
{
    if (failures <= 0 || baseMs <= 0)
        return 0;
    // With a base of 500, failures 1 to 4 give 500, 1000, 2000 and 4000 ms, and every later
    // failure stays at 4000.
    const int doublings = std::min(failures - 1, 3);
    return baseMs << doublings;
}

bool Login::administratorNeedsPassword(db::Database& db)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = ?"),
                                 {kAdministratorCode});
    // A missing administrator row gives false: only an existing row with an empty password asks
    // for one.
    return row && row->text(u"Senha").isEmpty();
}

int Login::setAdministratorPassword(db::Database& db, const QString& newPassword, const QString& confirmation)
{
    // A non-zero result is the refusal's text id from PasswordChange, and nothing is written.
    if (const int refusal = PasswordChange::checkNewPassword(newPassword, confirmation))
        return refusal;
    // The hash is stored, never the typed text; the update is committed only when commit is
    // reached.
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = ? WHERE CodUtilizador = ?"),
            {password::hash(newPassword), kAdministratorCode});
    tx.commit();
    return 0;
}

} // namespace lumiro::shell
