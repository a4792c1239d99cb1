/*
 * Provides the fixed dates that stand for an open start or end, turns a period into SQL date
 * conditions with their parameters, and writes the period's heading text in the user's language.
 */
#include "Period.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::listings {

QDate noStart()
{
    return QDate(1900, 1, 1);
}

QDate noEnd()
{
    return QDate(2100, 1, 1);
}

void Period::addConditions(QString& where, db::Params& params, const QString& column, const QDate& missingEnd) const
{
    // AND is added only after existing text. With an empty `where`, a start alone on "D.Data"
    // gives "D.Data >= ?" and one parameter.
    auto add = [&](const char* op, const QDate& d) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += column + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?");
        params.emplace_back(d);
    };
    if (start)
        add(">=", *start);
    if (end)
        add("<=", *end);
    else if (missingEnd.isValid())
        add("<=", missingEnd);
}

QString periodText(const Period& period, const PeriodWording& wording, const QDate& today, int languageOffset)
{
    auto t = [languageOffset](int id) { return texto(id, languageOffset); };
    const QString join = t(wording.joinedWithA ? txt::A : txt::Ate_12238);
    // Only two given dates use the wording's joining word; a start shown up to today is always
    // joined by "até".
    if (period.start && period.end)
        return t(txt::De_10676) + u' ' + dates::format(*period.start) + u' ' + join + u' ' + dates::format(*period.end);
    if (period.start)
        return wording.startAloneUpToToday
            ? t(txt::De_10676) + u' ' + dates::format(*period.start) + u' ' + t(txt::Ate_12238) + u' ' + dates::format(today)
            : t(txt::Desde) + u' ' + dates::format(*period.start);
    if (period.end)
        return t(txt::Ate_10276) + u' ' + dates::format(*period.end);
    return wording.noneUpToToday ? t(txt::Ate_10276) + u' ' + dates::format(today) : QStringLiteral(" ");
}

} // namespace lumiro::listings
