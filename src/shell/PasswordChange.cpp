/*
 * Lets the logged-in user replace his password. change() runs its checks in a fixed order and
 * returns the first refusal as an Outcome with its warning. It writes a new hash only when every
 * check passes.
 */
#include "PasswordChange.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "shell/PasswordHash.h"

namespace lumiro::shell {

int PasswordChange::checkNewPassword(const QString& newPassword, const QString& confirmation)
{
    // Compared in canonical form, so "abc" and "ABC" match. The mismatch is checked before
    // emptiness, so an empty new password with a non-empty confirmation reports the mismatch.
    if (password::canonical(newPassword) != password::canonical(confirmation))
        return txt::ContraSenhaInvalida;
    if (newPassword.isEmpty())
        return txt::SenhaInvalida;
    return 0;
}

QString PasswordChange::message(int textId, int languageOffset)
{
    QString text = texto(textId, languageOffset);
    if (textId == txt::ContraSenhaInvalida)
        text += QStringLiteral("\n Tente novamente!");
    return text;
}

PasswordChange::Result PasswordChange::change(Session& session, const QString& current, const QString& newPassword,
                                              const QString& confirmation)
{
    db::Database& db = session.db();
    // With no user rows at all there is nothing to change, and no message is given.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TUtilizador")).toInt() == 0)
        return {Outcome::NothingToDo, QString()};
    const auto row = db.queryOne(QStringLiteral("SELECT Senha FROM TUtilizador WHERE CodUtilizador = ?"),
                                 {session.userCode});
    if (!row)
        return {Outcome::UserNotFound, session.text(txt::UtilizadorInexistente)};
    // Checked after the row lookup, so a user whose row is gone gets UserNotFound rather than
    // Refused.
    if (const records::Refusal r = rights::refusalWithout(session, QStringLiteral("Utilizador"), rights::Right::Alterar,
                                                          txt::UtilizadorSemPermissaoParaAlterarA))
        return {Outcome::Refused, session.text(r.textId)};
    if (!password::verify(current, row->text(u"Senha")))
        return {Outcome::WrongCurrent, session.text(txt::SenhaActualErrada)};
    // ContraSenhaInvalida maps to Mismatch; the only other refusal checkNewPassword returns is the
    // empty password, mapped to EmptyNew.
    if (const int refusal = checkNewPassword(newPassword, confirmation))
        return {refusal == txt::ContraSenhaInvalida ? Outcome::Mismatch : Outcome::EmptyNew,
                message(refusal, session.languageOffset)};
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TUtilizador SET Senha = ? WHERE CodUtilizador = ?"),
            {password::hash(newPassword), session.userCode});
    tx.commit();
    return {Outcome::Saved, QString()};
}

} // namespace lumiro::shell
