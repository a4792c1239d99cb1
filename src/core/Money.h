#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace lumiro {

// Fixed-point amount in whole ten-thousandths, as the legacy currency type.
// Used for money, rates and per-mille values; never a binary float.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.raw_ = tenThousandths; return m; }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    static constexpr Money fromCents(std::int64_t cents) { return fromRaw(cents * 100); }

    constexpr std::int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // Parses "12,5", "12.5", "-1.234,56" (the last separator is the decimal one
    // when both appear), surrounding blanks allowed. More than four decimals are
    // rounded half away from zero. Empty or invalid text gives nullopt.
    static std::optional<Money> parse(const QString& text);
    // Box semantics: empty or not numeric reads as 0.
    static Money parseOrZero(const QString& text);

    // Rounding to a number of decimals (0..4).
    Money roundHalfEven(int decimals = 2) const;   // the legacy Round
    Money roundHalfAway(int decimals = 2) const;   // the legacy Format
    Money truncated(int decimals = 0) const;

    // "1.234,50": thousands with ".", decimal comma, rounded half away.
    QString format(int decimals = 2, bool grouping = true) const;
    // "1.234,50 €"
    QString formatCurrency() const;
    // Plain storage/interchange text with a point: "1234.5".
    QString toPlainString() const;

    std::int64_t wholeUnits() const { return raw_ / Scale; }

    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    constexpr Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    constexpr Money operator*(std::int64_t n) const { return fromRaw(raw_ * n); }
    // Product of two fixed values, rounded half away to four decimals.
    Money operator*(Money o) const;
    // Quotient rounded half away to four decimals; division by zero gives 0.
    Money dividedBy(Money o) const;
    Money dividedBy(std::int64_t n) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t raw_ = 0;
};

// Whole-number division of a 128-bit-safe product, rounded half away from zero.
std::int64_t mulDivRoundHalfAway(std::int64_t a, std::int64_t b, std::int64_t divisor);
// The same, an exact half going to the even neighbour (the legacy Round):
// a share computed exactly and rounded once.
std::int64_t mulDivRoundHalfEven(std::int64_t a, std::int64_t b, std::int64_t divisor);

} // namespace lumiro
