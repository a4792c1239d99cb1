/*
 * Converts a twelve-month billing mask between its two stored forms, a twelve-character S/N text
 * and twelve Boolean columns named by columnNames, and counts the months marked. Index 0 is the
 * first month in both forms; position walks months 1 to 12 to rank one month among those marked.
 */
#include "MonthMask.h"

namespace lumiro {

MonthMask MonthMask::fromText(const QString& text)
{
    MonthMask m;
    // Extra characters past twelve are ignored, and the test is case-sensitive: "s" leaves a month
    // unmarked.
    for (int i = 0; i < kMonths && i < text.size(); ++i)
        m.marks_[std::size_t(i)] = text.at(i) == QLatin1Char('S');
    return m;
}

QString MonthMask::text() const
{
    QString out;
    for (bool marked : marks_)
        out += QLatin1Char(marked ? 'S' : 'N');
    return out;
}

const QStringList& MonthMask::columnNames()
{
    static const QStringList names{QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Marco"),
                                   QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

MonthMask MonthMask::fromColumns(const db::Row& row)
{
    MonthMask m;
    for (int i = 0; i < kMonths; ++i)
        m.marks_[std::size_t(i)] = row.boolean(columnNames().at(i));
    return m;
}

db::Columns MonthMask::columns() const
{
    db::Columns out;
    for (int i = 0; i < kMonths; ++i)
        out.emplace_back(columnNames().at(i), marks_[std::size_t(i)]);
    return out;
}

int MonthMask::count() const
{
    int n = 0;
    for (bool marked : marks_)
        n += marked ? 1 : 0;
    return n;
}

MonthMask::Position MonthMask::position(int position) const
{
    Position p;
    // Example: months 2, 5 and 9 marked; position 5 gives months 3, rank 2, marked; position 4
    // gives rank 1, unmarked.
    for (int j = 1; j <= kMonths; ++j) {
        if (!marks_[std::size_t(j - 1)])
            continue;
        ++p.months;
        if (j <= position)
            ++p.rank;
        if (j == position)
            p.marked = true;
    }
    return p;
}

} // namespace lumiro
