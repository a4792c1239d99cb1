/*
 * Implements the fixed-point amount: reading decimal text into ten-thousandths, rounding,
 * formatting to text with a decimal comma, and the 128-bit multiply-divide behind products,
 * quotients and weighted shares. parse strips blanks and "€", takes a sign, decides which
 * separator is decimal and hands the whole and fraction digits to fromDigits, which rounds them
 * once into a raw count. format writes digits back from the last one, and asTyped and
 * toPlainString are derived from its output. Money results are built by fromRaw, which throws
 * MoneyOutOfRange outside ±MaxRaw.
 */
#include "Money.h"

#include "core/Validators.h"

namespace lumiro {

namespace {

// Callers pass 4 - decimals after clampDecimals, so the steps are 1, 10, 100, 1000 or 10000.
constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Four decimals is all a scale of 10^4 can express, so out-of-range counts are pinned to 0..4.
int clampDecimals(int d) { return d < 0 ? 0 : (d > 4 ? 4 : d); }

// Rounds raw to a multiple of step. Every step divides Money::MaxRaw, so the
// result stays within the range of its input.
std::int64_t roundToStep(std::int64_t raw, std::int64_t step, Money::Rounding rounding)
{
    // Four decimals: the raw count is already on the step.
    if (step == 1)
        return raw;
    const bool neg = raw < 0;
    // Rounding the magnitude makes halves symmetric about zero; the negation fits because |raw|
    // never exceeds MaxRaw.
    const std::int64_t mag = neg ? -raw : raw;
    std::int64_t q = mag / step;
    const std::int64_t twice = (mag % step) * 2;
    // Example with step 100: raw 12345 gives q 123 and twice 90, so 12300; raw 12350 is a tie and
    // goes to 12400 either way (123 is odd); raw 12250 gives 12200 under HalfEven but 12300 under
    // HalfAway.
    if (twice > step || (twice == step && (rounding == Money::Rounding::HalfAway || q % 2 == 1)))
        ++q;
    const std::int64_t out = q * step;
    return neg ? -out : out;
}

// Thousands grouped by one separator: a first group of one to three digits,
// then groups of exactly three. The digits without the separators.
std::optional<QString> ungrouped(QStringView text, QChar separator)
{
    // "1.234.567" with "." splits into "1", "234", "567" and gives "1234567"; "12.34" fails on its
    // two-digit group, and empty text yields one empty group and fails too.
    const QList<QStringView> groups = text.split(separator);
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype n = groups[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return std::nullopt;
        digits += groups[i];
    }
    return digits;
}

} // namespace

void Money::outOfRange()
{
    throw MoneyOutOfRange();
}

std::int64_t mulDivRoundHalfAway(std::int64_t a, std::int64_t b, std::int64_t divisor)
{
    if (divisor == 0)
        return 0;
    // The product of two 64-bit values always fits in 128 bits; the sign is set aside and the
    // magnitude divided.
    __int128 p = static_cast<__int128>(a) * b;
    const bool neg = (p < 0) != (divisor < 0);
    if (p < 0)
        p = -p;
    const __int128 d = divisor < 0 ? -static_cast<__int128>(divisor) : static_cast<__int128>(divisor);
    __int128 q = p / d;
    // Example from operator*: 1,5 × 0,3333 is 15000 × 3333 = 49995000, divided by 10000 gives 4999
    // remainder 5000, and 2 × 5000 ≥ 10000 rounds up to 5000 (0,5000).
    if ((p % d) * 2 >= d)
        ++q;
    // Only the magnitude is checked; a quotient up to INT64_MAX still negates within range.
    if (q > static_cast<__int128>(INT64_MAX))
        throw MoneyOutOfRange();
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
    // An exact half goes up only when q is odd, landing on the even neighbour.
    if (twice > d || (twice == d && q % 2 == 1))
        ++q;
    if (q > static_cast<__int128>(INT64_MAX))
        throw MoneyOutOfRange();
    return static_cast<std::int64_t>(neg ? -q : q);
}

std::optional<Money> Money::fromDigits(bool negative, QStringView whole, QStringView fraction, int decimals,
                                       Rounding rounding)
{
    decimals = clampDecimals(decimals);
    // Every character is checked first, so toLongLong below never meets a sign or a blank.
    for (QStringView part : {whole, fraction})
        for (const QChar c : part)
            if (!validators::isAsciiDigit(c))
                return std::nullopt;
    // Leading zeros are dropped so the length test counts only significant digits:
    // "0000000000000001" still passes.
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    constexpr std::int64_t kMaxUnits = MaxRaw / Scale;
    // The largest unit count has 15 digits, so longer text is over the range; the test also keeps
    // toLongLong from overflowing.
    if (whole.size() > 15)
        return std::nullopt;
    const std::int64_t units = whole.isEmpty() ? 0 : whole.toString().toLongLong();
    if (units > kMaxUnits)
        return std::nullopt;

    // The kept decimals, then the rest of the text decides the rounding.
    std::int64_t kept = 0;
    // Missing decimals are padded with zeros: fraction "5" with four decimals keeps 5000.
    for (int i = 0; i < decimals; ++i)
        kept = kept * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
    const QStringView rest = fraction.size() > decimals ? fraction.mid(decimals) : QStringView();
    bool up = false;
    if (!rest.isEmpty()) {
        const int first = rest.front().digitValue();
        bool beyondHalf = first > 5;
        if (first == 5)
            for (const QChar c : rest.mid(1))
                if (c != QLatin1Char('0')) {
                    beyondHalf = true;
                    break;
                }
        const bool tie = first == 5 && !beyondHalf;
        // With no decimals kept, parity comes from the units digit.
        const std::int64_t lastKept = decimals > 0 ? kept % 10 : units % 10;
        // Example with four decimals: fraction "12345" keeps 1234 and leaves a bare "5", a tie
        // that rounds to 1235 under HalfAway but stays 1234 under HalfEven; "123451" is beyond
        // half and always rounds up.
        up = beyondHalf || (tie && (rounding == Rounding::HalfAway || lastKept % 2 == 1));
    }
    // units <= MaxRaw / Scale, so units * Scale cannot overflow.
    const std::int64_t raw = units * Scale + (kept + (up ? 1 : 0)) * pow10(4 - decimals);
    if (raw > MaxRaw)
        return std::nullopt;
    return fromRaw(negative ? -raw : raw);
}

std::optional<Money> Money::parse(const QString& input)
{
    QString t = input;
    t.remove(QChar(0x20AC)); // "€"
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0xA0));
    t.remove(QLatin1Char('\t'));
    bool negative = false;
    // One leading sign only; blanks were removed first, so "- 5" reads as -5.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype points = t.count(QLatin1Char('.'));

    QString whole;
    QStringView fraction;
    if (commas > 0 && points > 0) {
        // The last separator is the decimal one, and it stands once.
        const qsizetype dec = std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf(QLatin1Char('.')));
        const QChar decimal = t.at(dec);
        const QChar grouping = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        if (t.count(decimal) != 1)
            return std::nullopt;
        const auto digits = ungrouped(QStringView(t).left(dec), grouping);
        if (!digits)
            return std::nullopt;
        whole = *digits;
        fraction = QStringView(t).mid(dec + 1);
    } else if (commas + points > 1) {
        // One separator repeated: thousands only.
        const auto digits = ungrouped(t, commas > 0 ? QLatin1Char(',') : QLatin1Char('.'));
        if (!digits)
            return std::nullopt;
        whole = *digits;
    } else if (commas + points == 1) {
        const qsizetype sep = std::max(t.indexOf(QLatin1Char(',')), t.indexOf(QLatin1Char('.')));
        const QStringView before = QStringView(t).left(sep);
        const QStringView after = QStringView(t).mid(sep + 1);
        // "7.100" groups to 7100; "0.100" (leading zero), "7,100" and "1234.567" keep the
        // separator as decimal, giving 0,1, 7,1 and 1234,567.
        const bool groupsThousands = t.at(sep) == QLatin1Char('.') && after.size() == 3 && !before.isEmpty()
                                     && before.size() <= 3 && before.front() != QLatin1Char('0');
        whole = before.toString();
        if (groupsThousands)
            whole += after;
        else
            fraction = after;
    } else {
        whole = t;
    }
    // A lone separator leaves both parts empty and fails; ",5" has an empty whole and reads as
    // 0,5.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Parsed text keeps four decimals rounded half away: "0,00005" becomes 0,0001.
    return fromDigits(negative, whole, fraction, 4, Rounding::HalfAway);
}

Money Money::rounded(int decimals, Rounding rounding) const
{
    return fromRaw(roundToStep(raw_, pow10(4 - clampDecimals(decimals)), rounding));
}

Money Money::truncated(int decimals) const
{
    const std::int64_t step = pow10(4 - clampDecimals(decimals));
    // Integer division truncates toward zero: raw -12390 to two decimals is -123 × 100, i.e.
    // -1,23.
    return fromRaw((raw_ / step) * step);
}

QString Money::format(int decimals, bool grouping) const
{
    decimals = clampDecimals(decimals);
    // Digits come from the already rounded amount: 1234,5678 at two decimals becomes 1234,57,
    // whole 1234 and frac 5700 / 100 = 57.
    const std::int64_t rounded = roundHalfAway(decimals).raw_;
    const bool neg = rounded < 0;
    const std::int64_t mag = neg ? -rounded : rounded;
    const std::int64_t whole = mag / Scale;
    const std::int64_t frac = (mag % Scale) / pow10(4 - decimals);

    // Written from the last digit back into one buffer: reports format
    // thousands of amounts.
    char16_t text[48];
    // At most 15 whole digits, 4 group points, the comma, 4 decimals and a sign: 25 of the 48
    // slots.
    int at = 48;
    std::int64_t rest = frac;
    for (int i = 0; i < decimals; ++i) {
        text[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0)
        text[--at] = u',';
    rest = whole;
    int written = 0;
    // The do-while writes at least one digit, so zero formats as "0" or "0,00".
    do {
        if (grouping && written > 0 && written % 3 == 0)
            text[--at] = u'.';
        text[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
        ++written;
    } while (rest > 0);
    // The sign is tested after rounding, so -0,004 at two decimals formats as "0,00".
    if (neg)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), 48 - at);
}

QString Money::formatCurrency() const
{
    return format(2) + QStringLiteral(" \u20AC");
}

QString Money::toPlainString() const
{
    // Example: 1,005 is typed "1,005", becomes "1.005" and is padded to "1.0050"; 1234,5 becomes
    // "1234.5".
    QString out = asTyped();
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    // A point followed by exactly three digits reads as thousands ("1.005"
    // is 1005): the fourth decimal, a zero, keeps it a decimal point.
    const qsizetype point = out.indexOf(QLatin1Char('.'));
    if (point >= 0 && out.size() - point - 1 == 3)
        out += QLatin1Char('0');
    return out;
}

QString Money::asTyped() const
{
    QString t = format(4, false);
    // format(4) always writes a comma, so stripping zeros stops at it: 3 gives "3,0000" then "3",
    // 0,125 gives "0,125".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

Money Money::operator*(Money o) const
{
    // The product of two raws is in 10^-8 units; dividing by Scale brings it back to
    // ten-thousandths.
    return fromRaw(mulDivRoundHalfAway(raw_, o.raw_, Scale));
}

Money Money::dividedBy(Money o) const
{
    if (o.raw_ == 0)
        return Money();
    // The dividend is scaled up first: 1 ÷ 3 is 10000 × 10000 / 30000 = 3333,3, rounded to 3333
    // (0,3333).
    return fromRaw(mulDivRoundHalfAway(raw_, Scale, o.raw_));
}

Money Money::dividedBy(std::int64_t n) const
{
    if (n == 0)
        return Money();
    // Rounds rather than truncates: raw 5 divided by 2 gives 3.
    return fromRaw(mulDivRoundHalfAway(raw_, 1, n));
}

} // namespace lumiro

namespace lumiro::money {

namespace {

// p ÷ d rounded to a whole number by `rounding`; d is not 0.
std::int64_t roundedQuotient(__int128 p, __int128 d, Rounding rounding)
{
    // Both operands arrive as 128-bit values, so a divisor already multiplied by 100 cannot
    // overflow.
    const bool neg = (p < 0) != (d < 0);
    if (p < 0)
        p = -p;
    if (d < 0)
        d = -d;
    __int128 q = p / d;
    const __int128 twice = (p % d) * 2;
    if (twice > d || (twice == d && (rounding == Rounding::HalfAway || q % 2 == 1)))
        ++q;
    if (q > static_cast<__int128>(INT64_MAX))
        throw MoneyOutOfRange();
    return static_cast<std::int64_t>(neg ? -q : q);
}

} // namespace

Money quotient(Money value, Money weight, Money total)
{
    if (total.isZero())
        return Money();
    // (v·10⁴)(w·10⁴) ÷ (t·10⁴) is the quotient in ten-thousandths.
    return Money::fromRaw(roundedQuotient(static_cast<__int128>(value.raw()) * weight.raw(), total.raw(),
                                          Rounding::HalfEven));
}

Money share(Money value, Money weight, Money total, Rounding rounding, Held held)
{
    if (total.isZero())
        return Money();
    // AsCurrency rounds twice: first to four decimals half to even, then to cents by `rounding`.
    if (held == Held::AsCurrency)
        return quotient(value, weight, total).rounded(2, rounding);
    // (v·10⁴)(w·10⁴) ÷ (t·10⁴ · 100) is the quotient in cents.
    return Money::fromCents(roundedQuotient(static_cast<__int128>(value.raw()) * weight.raw(),
                                            static_cast<__int128>(total.raw()) * 100, rounding));
}

} // namespace lumiro::money
