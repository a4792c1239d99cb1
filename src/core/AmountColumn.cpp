/*
 * Applies the column's three rules without any widget: afterKey edits a cell one key at a time,
 * shown formats an amount, read parses a cell. afterKey lets incomplete text through, such as a
 * lone "-" or ",", so read is where such text is refused.
 */
#include "AmountColumn.h"

#include "core/Validators.h"

namespace lumiro {

std::optional<QString> AmountColumn::afterKey(const QString& cell, QChar key) const
{
    // An empty cell stays empty: left() with a negative count returns the whole string.
    if (key == kBackspace)
        return cell.left(cell.size() - 1);
    if (key == QLatin1Char('.'))
        key = QLatin1Char(',');
    // With maxLength 5, "12,34" takes no further digit or comma; Backspace is handled above, so a
    // full cell can still shrink.
    const bool fits = maxLength <= 0 || cell.size() < maxLength;
    if (validators::isAsciiDigit(key))
        return fits ? std::optional<QString>(cell + key) : std::nullopt;
    if (key == QLatin1Char(','))
        return fits && !(oneComma && cell.contains(key)) ? std::optional<QString>(cell + key) : std::nullopt;
    if (key == QLatin1Char('-')) {
        // With Leading, "-" only starts a cell; with Anywhere "1-" is taken here and left for read
        // to judge.
        const bool takes = minus == Minus::Anywhere || (minus == Minus::Leading && cell.isEmpty());
        return takes && fits ? std::optional<QString>(cell + key) : std::nullopt;
    }
    return std::nullopt;
}

QString AmountColumn::shown(Money amount) const
{
    return shownDecimals < 0 ? amount.asTyped() : amount.format(shownDecimals, false);
}

std::optional<Money> AmountColumn::read(const QString& text) const
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // Two or more commas make the first and last index differ: "1,2,3" gives 1 and 3.
    if (comma != t.lastIndexOf(QLatin1Char(',')))
        return std::nullopt;
    const QStringView whole = comma < 0 ? QStringView(t) : QStringView(t).left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : QStringView(t).mid(comma + 1);
    // "," and "-" leave both parts empty and are refused; "5," and ",5" go on with one part empty.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    return Money::fromDigits(negative, whole, fraction, decimals, rounding);
}

} // namespace lumiro
