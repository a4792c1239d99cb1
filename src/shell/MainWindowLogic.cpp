/*
 * Gathers what the main window needs when it opens: its caption from the program version, the
 * company name from the company row, the exit dialog's instructions, whether today's agenda has
 * tasks to offer, and the warning about budget headings that share a name. Each function reads the
 * database or session it is given and keeps no state of its own, so any of them may be called
 * again.
 */
#include "MainWindowLogic.h"

#include "core/InstallSettings.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"

namespace lumiro::shell {

QString MainWindowLogic::caption()
{
    return QStringLiteral("Lumiro ") + programVersion();
}

QString MainWindowLogic::companyName(db::Database& db)
{
    return db.scalar(QStringLiteral("SELECT Nome FROM TLicenca")).toText();
}

int MainWindowLogic::exitInstructions(bool backupAvailable)
{
    return backupAvailable ? txt::SePretenderMesmoSairDoPrograma_11960 : txt::SePretenderMesmoSairDoPrograma_12861;
}

bool MainWindowLogic::hasTasksToOffer(Session& session, const QDate& today)
{
    const SetupRow setup = SetupRow::read(session.db());
    const QString option = setup.avisoAgenda();
    // "N" offers nothing, "A" every task of the day, any other value (also
    // none) the user's own.
    if (option == QLatin1String("N"))
        return false;
    QString sql = QStringLiteral("SELECT CodAgenda FROM TAgenda WHERE Data = ?");
    db::Params params{today};
    if (option != QLatin1String("A")) {
        sql += QStringLiteral(" AND (CodGestor = ?");
        params.emplace_back(session.userCode);
        // The receiver named in the settings also gets the tasks with no manager, whether null or
        // empty text. For option "X" with user "3" as receiver, the query becomes WHERE Data = ?
        // AND (CodGestor = ? OR CodGestor IS NULL OR CodGestor = '').
        if (setup.codGestorAviso() == session.userCode)
            sql += QStringLiteral(" OR CodGestor IS NULL OR CodGestor = ''");
        sql += QLatin1Char(')');
    }
    // Only whether a row exists matters, so the dialect's limit of one row is enough.
    return session.db().queryOne(sql + session.db().dialect().limit(1), params).has_value();
}

MainWindowLogic::DuplicateHeadings MainWindowLogic::duplicateHeadings(Session& session)
{
    DuplicateHeadings result;
    // MIN(Nome) over a group of equal names gives each repeated heading name once, in name order.
    session.db().forEach(QStringLiteral("SELECT MIN(Nome) AS Nome FROM TRubrica GROUP BY Nome HAVING COUNT(Nome) > 1 "
                                        "ORDER BY MIN(Nome)"),
                         {}, [&result](const db::Row& r) {
                             result.names << r.text(u"Nome");
                             return true;
                         });
    if (result.names.isEmpty())
        return result;
    result.rights = rights::readRow(session.db(), session.userCode, QStringLiteral("Rubrica"));
    // Without a rights row for headings, the names are returned with an empty message, so nothing
    // is shown.
    if (!result.rights)
        return result;
    result.openHeadingList = result.rights->consultar;
    QString text = session.text(result.openHeadingList ? txt::ExistemRubricasComOMesmoNome_12418
                                                       : txt::ExistemRubricasComOMesmoNome_12419);
    // Each sentence of the warning ends its own line before the list of names.
    text.replace(QLatin1Char('.'), QStringLiteral(".\n"));
    result.message = (result.openHeadingList ? QStringLiteral(" ") : QString()) + text;
    for (const QString& name : result.names)
        result.message += QStringLiteral("\n - ") + name;
    return result;
}

} // namespace lumiro::shell
