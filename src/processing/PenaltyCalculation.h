#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

// Late-payment charges of a fraction and payer at a calculation date D: the
// default interest (kind "J"), the compensatory interest ("C") and the
// pecuniary penalty ("P"), computed from the payer's outstanding notices and
// the condominium's penalty settings.
namespace lumiro::processing {

// An amount computed exactly: the sum of products and quotients of amounts,
// rates and day counts, with no rounding until it is shown or stored. Its
// numerator counts 1/365,000,000 of a ten-thousandth, so that every charge
// (a yearly rate over days, a monthly rate over months, a fixed value) is a
// whole number of them.
class ExactAmount {
public:
    static constexpr std::int64_t kDenominator = 365'000'000;

    constexpr ExactAmount() = default;
    static ExactAmount of(Money amount);
    // amount × percent / 100 × days / 365: a yearly rate charged for days.
    static ExactAmount yearlyRate(Money amount, Money percent, std::int64_t days);
    // amount × percent / 100 × count: a rate charged `count` times.
    static ExactAmount rate(Money amount, Money percent, std::int64_t count);

    ExactAmount operator+(ExactAmount other) const;
    ExactAmount& operator+=(ExactAmount other) { return *this = *this + other; }
    bool isZero() const { return numerator_ == 0; }
    bool isPositive() const { return numerator_ > 0; }
    std::strong_ordering operator<=>(const ExactAmount& other) const { return numerator_ <=> other.numerator_; }
    bool operator==(const ExactAmount& other) const { return numerator_ == other.numerator_; }

    // Rounded once to `decimals` (0..4), an exact half going to the even
    // neighbour. Throws MoneyOutOfRange beyond Money's range.
    Money rounded(int decimals = 2) const;

private:
    __int128 numerator_ = 0;
};

// The late-payment settings of a condominium as the calculation reads them
// (TCondominio); a Null rate, amount or grace reads as 0, a Null kind or rule
// as none.
struct PenaltyRules {
    QString exercicio;             // the current exercise, "" when none
    Money txJuroMora;              // default interest, percent a year; 0 or less: none
    Money txJuroComp;              // compensatory interest, percent a year; 0 or less: none
    QString tipoPenaliz;           // "F" fixed, "A" yearly rate, "M" monthly rates, "" none
    int nDiasAtraso = 0;           // days of grace
    bool porVencimento = false;    // DtPenasEmisVenc "V": late from the due date, else from the issue date
    Money penasPecVFixo;
    Money penasPecAnual;
    std::array<Money, 12> penasPecMes{};

    // The settings of a condominium; nullopt when it is not stored.
    static std::optional<PenaltyRules> read(db::Database& db, const QString& codCondominio);
};

// The three charges of one fraction and payer, each rounded once to cents
// with halves to even.
struct PenaltyAmounts {
    Money jurosMora;
    Money jurosCompensatorios;
    Money penasPecuniarias;

    Money total() const { return jurosMora + jurosCompensatorios + penasPecuniarias; }
    bool operator==(const PenaltyAmounts&) const = default;
};

// CalcularPenalizacoes: the charges due at `data` (D) by the payer's
// outstanding notices of the fraction. A notice is late when its reference
// date (its due date under the rule "V", else its issue date) is before D;
// penalty notices ("J", "C", "P") are never charged, and each kind counts
// only the days since it was last charged.
PenaltyAmounts calcularPenalizacoes(db::Database& db, const PenaltyRules& rules, const QString& codCondominio,
                                    const QString& codFraccao, std::int64_t codPagador, const QDate& data);

// CalcularPenaPecuniaria: the pecuniary penalty of one notice that owes
// `debito` and is `diasAtraso` days late at `data` (D), unrounded. Kind "F"
// charges the fixed value, "A" the yearly rate over the days late, "M" the
// rate of month `mesPenalizacao` (1 to 11 their own, any other the twelfth)
// for every month from `dataPenalizacao` to D, a started month counting
// whole; any other kind, and a notice not late (days 0 or fewer), nothing.
ExactAmount calcularPenaPecuniaria(const PenaltyRules& rules, const QString& tipoPenaliz, std::int64_t diasAtraso,
                                   Money debito, const QDate& dataPenalizacao, int mesPenalizacao, const QDate& data);
// The same for a condominium read from the database (nothing when it is not
// stored): the receiving window's check of a notice.
ExactAmount calcularPenaPecuniaria(db::Database& db, const QString& codCondominio, const QString& tipoPenaliz,
                                   std::int64_t diasAtraso, Money debito, const QDate& dataPenalizacao,
                                   int mesPenalizacao, const QDate& data);

// The months of kind "M" from `from` to `to`: the calendar months between
// them, one more when the day of `to` is after the day of `from` (a started
// month counts whole); nullopt when `to` is in an earlier month than `from`.
std::optional<std::int64_t> penaltyMonths(const QDate& from, const QDate& to);

} // namespace lumiro::processing
