#include "Money.h"

#include <algorithm>

namespace lumiro {

namespace {

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int clampDecimals(int d) { return d < 0 ? 0 : (d > 4 ? 4 : d); }

// Rounds raw to a multiple of step; halfEven chooses the tie rule.
std::int64_t roundToStep(std::int64_t raw, std::int64_t step, bool halfEven)
{
    if (step == 1)
        return raw;
    const bool neg = raw < 0;
    const std::int64_t mag = neg ? -raw : raw;
    std::int64_t q = mag / step;
    const std::int64_t r = mag % step;
    const std::int64_t twice = r * 2;
    if (twice > step || (twice == step && (!halfEven || (q % 2) == 1)))
        ++q;
    const std::int64_t out = q * step;
    return neg ? -out : out;
}

} // namespace

std::int64_t mulDivRoundHalfAway(std::int64_t a, std::int64_t b, std::int64_t divisor)
{
    if (divisor == 0)
        return 0;
    __int128 p = static_cast<__int128>(a) * b;
    bool neg = (p < 0) != (divisor < 0);
    if (p < 0) p = -p;
    __int128 d = divisor < 0 ? -static_cast<__int128>(divisor) : divisor;
    __int128 q = p / d;
    __int128 r = p % d;
    if (r * 2 >= d)
        ++q;
    return static_cast<std::int64_t>(neg ? -q : q);
}

std::int64_t mulDivRoundHalfEven(std::int64_t a, std::int64_t b, std::int64_t divisor)
{
    if (divisor == 0)
        return 0;
    __int128 p = static_cast<__int128>(a) * b;
    const bool neg = (p < 0) != (divisor < 0);
    if (p < 0)
        p = -p;
    const __int128 d = divisor < 0 ? -static_cast<__int128>(divisor) : divisor;
    __int128 q = p / d;
    const __int128 twice = (p % d) * 2;
    if (twice > d || (twice == d && q % 2 == 1))
        ++q;
    return static_cast<std::int64_t>(neg ? -q : q);
}

std::optional<Money> Money::parse(const QString& input)
{
    QString t = input.trimmed();
    t.remove(QChar(0x20AC)); // "€"
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0xA0));
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    // The last "." or "," is the decimal separator (the boxes read both as the
    // decimal comma); any earlier one groups thousands.
    const int lastComma = t.lastIndexOf(QLatin1Char(','));
    const int lastPoint = t.lastIndexOf(QLatin1Char('.'));
    const int dec = std::max(lastComma, lastPoint);
    QString intPart = dec >= 0 ? t.left(dec) : t;
    QString fracPart = dec >= 0 ? t.mid(dec + 1) : QString();
    // Any other separator in the integer part is a thousands separator.
    intPart.remove(QLatin1Char('.'));
    intPart.remove(QLatin1Char(','));
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    for (QChar c : intPart)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    for (QChar c : fracPart)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    if (intPart.size() > 14)
        return std::nullopt;
    std::int64_t whole = intPart.isEmpty() ? 0 : intPart.toLongLong();
    // Keep five decimals to round the fifth half away.
    QString f = fracPart.left(5);
    while (f.size() < 5)
        f.append(QLatin1Char('0'));
    std::int64_t frac5 = f.toLongLong();
    std::int64_t frac4 = frac5 / 10;
    if (frac5 % 10 >= 5)
        ++frac4;
    std::int64_t raw = whole * Scale + frac4;
    return fromRaw(neg ? -raw : raw);
}

Money Money::parseOrZero(const QString& text)
{
    return parse(text).value_or(Money());
}

Money Money::roundHalfEven(int decimals) const
{
    return fromRaw(roundToStep(raw_, pow10(4 - clampDecimals(decimals)), true));
}

Money Money::roundHalfAway(int decimals) const
{
    return fromRaw(roundToStep(raw_, pow10(4 - clampDecimals(decimals)), false));
}

Money Money::truncated(int decimals) const
{
    const std::int64_t step = pow10(4 - clampDecimals(decimals));
    return fromRaw((raw_ / step) * step);
}

QString Money::format(int decimals, bool grouping) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t rounded = roundHalfAway(decimals).raw_;
    const bool neg = rounded < 0;
    const std::int64_t mag = neg ? -rounded : rounded;
    const std::int64_t whole = mag / Scale;
    const std::int64_t frac = (mag % Scale) / pow10(4 - decimals);

    QString digits = QString::number(whole);
    QString grouped;
    if (grouping) {
        const int n = digits.size();
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped.append(QLatin1Char('.'));
            grouped.append(digits.at(i));
        }
    } else {
        grouped = digits;
    }
    QString out = neg ? QStringLiteral("-") + grouped : grouped;
    if (decimals > 0)
        out += QLatin1Char(',') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    return out;
}

QString Money::formatCurrency() const
{
    return format(2) + QStringLiteral(" \u20AC");
}

QString Money::toPlainString() const
{
    const bool neg = raw_ < 0;
    const std::int64_t mag = neg ? -raw_ : raw_;
    QString out = QString::number(mag / Scale);
    std::int64_t frac = mag % Scale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        out += QLatin1Char('.') + f;
    }
    return neg ? QStringLiteral("-") + out : out;
}

Money Money::operator*(Money o) const
{
    return fromRaw(mulDivRoundHalfAway(raw_, o.raw_, Scale));
}

Money Money::dividedBy(Money o) const
{
    if (o.raw_ == 0)
        return Money();
    return fromRaw(mulDivRoundHalfAway(raw_, Scale, o.raw_));
}

Money Money::dividedBy(std::int64_t n) const
{
    if (n == 0)
        return Money();
    return fromRaw(mulDivRoundHalfAway(raw_, 1, n));
}

} // namespace lumiro
