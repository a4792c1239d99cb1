#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace lumiro {

// An amount that Money cannot hold: the result of a sum, product, quotient
// or reading beyond Money::max(). Never wrapped or cut: the operation fails.
class MoneyOutOfRange : public std::overflow_error {
public:
    MoneyOutOfRange() : std::overflow_error("Overflow") {}
};

// Fixed-point amount in whole ten-thousandths, as the legacy currency type.
// Used for money, rates and per-mille values; never a binary float.
//
// The range is symmetric, from -max() to max(), and max() is a whole number:
// rounding, truncating, formatting and negating an amount therefore never
// leave it. Every operation whose result falls outside throws
// MoneyOutOfRange.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    // 922.337.203.685.477,0000: the whole units of a 64-bit count of
    // ten-thousandths.
    static constexpr std::int64_t MaxRaw = std::int64_t(922'337'203'685'477) * Scale;

    // The two roundings of the legacy runtime: its Round takes halves to the
    // even digit, its Format takes them away from zero.
    enum class Rounding { HalfEven, HalfAway };

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths)
    {
        if (tenThousandths > MaxRaw || tenThousandths < -MaxRaw)
            outOfRange();
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(checkedProduct(units, Scale)); }
    static constexpr Money fromCents(std::int64_t cents) { return fromRaw(checkedProduct(cents, 100)); }
    static constexpr Money max() { return fromRaw(MaxRaw); }
    static constexpr Money min() { return fromRaw(-MaxRaw); }

    constexpr std::int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // Reads what format() writes, and plain decimals: an optional sign, the
    // digits, and "," or "." as the decimal separator. Thousands are grouped
    // by the other separator, or by the same one repeated ("1.234.567"), in
    // groups of three after a first group of one to three digits; a single
    // "." followed by exactly three digits groups thousands ("7.100" is
    // 7100, as format(0) writes it), any other single separator is the
    // decimal one ("12.5", "0,125"). Blanks and "€" are ignored. Leading
    // zeros do not count. More than four decimals are rounded once, half away
    // from zero, from the exact text. Empty, malformed text or a value
    // beyond max() gives nullopt.
    static std::optional<Money> parse(const QString& text);

    // The exact decimal number written by its ASCII digits (`whole` before
    // the separator, `fraction` after it; either may be empty), rounded once
    // to `decimals` (0..4) by `rounding`. nullopt when a character is not an
    // ASCII digit or the value is beyond max(). The one reading of decimal
    // digits: parse() and the boxes' readings (core/Validators.h) use it.
    static std::optional<Money> fromDigits(bool negative, QStringView whole, QStringView fraction, int decimals,
                                           Rounding rounding);

    // Rounding to a number of decimals (0..4).
    Money rounded(int decimals, Rounding rounding) const;
    Money roundHalfEven(int decimals = 2) const { return rounded(decimals, Rounding::HalfEven); } // the legacy Round
    Money roundHalfAway(int decimals = 2) const { return rounded(decimals, Rounding::HalfAway); } // the legacy Format
    Money truncated(int decimals = 0) const;

    // "1.234,50": thousands with ".", decimal comma, rounded half away.
    QString format(int decimals = 2, bool grouping = true) const;
    // "1.234,50 €"
    QString formatCurrency() const;
    // Plain storage/interchange text with a point: "1234.5", "1.0050";
    // parse() reads it back as the same amount.
    QString toPlainString() const;
    // The amount as a user types it: decimal comma, no thousands separator,
    // no trailing zeros ("12,5", "-3", "0,125").
    QString asTyped() const;

    constexpr std::int64_t wholeUnits() const { return raw_ / Scale; }

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(checkedSum(raw_, o.raw_)); }
    constexpr Money operator-(Money o) const { return fromRaw(checkedSum(raw_, -o.raw_)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(std::int64_t n) const { return fromRaw(checkedProduct(raw_, n)); }
    // Product of two fixed values, rounded half away to four decimals.
    Money operator*(Money o) const;
    // Quotient rounded half away to four decimals; division by zero gives 0.
    Money dividedBy(Money o) const;
    Money dividedBy(std::int64_t n) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    [[noreturn]] static void outOfRange();
    // Sum and product of 64-bit values; beyond 64 bits the operation fails.
    static constexpr std::int64_t checkedSum(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            outOfRange();
        return r;
    }
    static constexpr std::int64_t checkedProduct(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            outOfRange();
        return r;
    }

    std::int64_t raw_ = 0;
};

// a * b / divisor rounded half away from zero, through a 128-bit product.
// Division by zero gives 0; a result beyond 64 bits throws MoneyOutOfRange.
std::int64_t mulDivRoundHalfAway(std::int64_t a, std::int64_t b, std::int64_t divisor);
// The same, an exact half going to the even neighbour (the legacy Round):
// a share computed exactly and rounded once.
std::int64_t mulDivRoundHalfEven(std::int64_t a, std::int64_t b, std::int64_t divisor);

} // namespace lumiro

// The rules of money that every subsystem shares: the share of an amount by
// weights. Each caller names the rounding its rule asks for.
namespace lumiro::money {

using Rounding = Money::Rounding;

// How a share's quotient is held before it goes to cents: exactly (computed
// as the runtime's floating point would, then rounded once), or first as the
// legacy currency type holds a quotient (four decimals, halves to even), the
// way the budget windows take theirs.
enum class Held { Exact, AsCurrency };

// value × weight ÷ total to four decimals, halves to even: a quotient taken
// as a currency value. A zero total gives 0.
Money quotient(Money value, Money weight, Money total);

// The share of `value` that `weight` carries out of `total`: value × weight ÷
// total, rounded to cents by `rounding` (HalfEven: the legacy Round, an
// exact half to the even cent; HalfAway: its Format "0.00", an exact half
// away from zero). The quotient is exact until that rounding, unless `held`
// is AsCurrency. A zero total gives 0. No remainder is carried: the shares
// of a split may add up to a few cents more or less than the value.
Money share(Money value, Money weight, Money total, Rounding rounding, Held held = Held::Exact);

// An amount as the listings print it: to cents, halves away from zero (the
// legacy Format "0.00"), so that what a listing adds up is what it shows.
inline Money printed(Money value)
{
    return value.roundHalfAway(2);
}

} // namespace lumiro::money
