#include "ChequeLine.h"

namespace lumiro::receivables {

namespace {

bool digits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The character at a position counted from 1.
QChar at(const QString& text, int position)
{
    return text.at(position - 1);
}

} // namespace

std::optional<ChequeLine> parseChequeLine(const QString& text)
{
    if (text.size() < 38 || chequeLineUnread(text) || at(text, 9) != QLatin1Char('<') || at(text, 22) != QLatin1Char('+')
        || at(text, 34) != QLatin1Char('>') || at(text, 38) != QLatin1Char('+'))
        return std::nullopt;
    ChequeLine line{text.mid(0, 4), text.mid(10, 11), text.mid(23, 10)};
    if (!digits(line.banco) || !digits(line.conta))
        return std::nullopt;
    return line;
}

bool chequeLineUnread(const QString& text)
{
    return text.contains(QLatin1Char('?'));
}

} // namespace lumiro::receivables
