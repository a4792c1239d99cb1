/*
 * Holds a fixed table of the eight recurrence cycles, each with a text id and a step of days,
 * calendar months or "today". Names are matched against each cycle's text at language offsets 0
 * and 10000. nextDate advances a date by the cycle's step, either by index or by name.
 */
#include "AgendaCycles.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::occurrences {

const std::array<Cycle, 8>& cycles()
{
    using S = Cycle::Step;
    // Each entry's index equals its array position, which cycleName and nextDate rely on when they
    // index the table directly.
    static const std::array<Cycle, 8> table{{
        {0, txt::Diaria, S::Days, 1},
        {1, txt::Semanal, S::Days, 7},
        {2, txt::Quinzenal, S::Days, 14},
        {3, txt::Mensal, S::Months, 1},
        {4, txt::Trimestral, S::Months, 3},
        {5, txt::Semestral, S::Months, 6},
        {6, txt::Anual, S::Months, 12},
        {7, txt::Outra, S::Today, 0},
    }};
    return table;
}

std::optional<int> cycleIndex(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return std::nullopt;
    for (const Cycle& c : cycles())
        for (const int offset : {0, 10000})
            if (n.compare(texto(c.textId, offset), Qt::CaseInsensitive) == 0)
                return c.index;
    return std::nullopt;
}

QString cycleName(int index, int languageOffset)
{
    if (index < 0 || index >= int(cycles().size()))
        return {};
    return texto(cycles()[std::size_t(index)].textId, languageOffset);
}

QDateTime nextDate(int index, const QDateTime& from, const QDate& today)
{
    if (index < 0 || index >= int(cycles().size()))
        return from;
    const Cycle& c = cycles()[std::size_t(index)];
    switch (c.step) {
    case Cycle::Step::Days:
        // addDays keeps the time of day: 05-03 14:00 with "Semanal" gives 12-03 14:00.
        return from.addDays(c.amount);
    case Cycle::Step::Months:
        // QDate::addMonths ends on the month's last day when the day is past it.
        return QDateTime(from.date().addMonths(c.amount), from.time());
    case Cycle::Step::Today:
        // Only the "Outra" entry reaches here and falls through to today at midnight.
        break;
    }
    return QDateTime(today, QTime(0, 0));
}

QDateTime nextDate(const QString& cycle, const QDateTime& from, const QDate& today)
{
    const std::optional<int> index = cycleIndex(cycle);
    // An unrecognised name returns `from` unchanged, as an out-of-range index does.
    return index ? nextDate(*index, from, today) : from;
}

} // namespace lumiro::occurrences
