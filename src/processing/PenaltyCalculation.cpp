/*
 * Computes a payer's late-payment charges for one fraction at a date D, each held exactly and
 * rounded once at the end. calcularPenalizacoes reads the late notices that are not of a penalty
 * kind (candidates). Only when there are any does it read the newest earlier charge of each kind
 * (history). jurosMora, jurosCompensatorios and penasPecuniarias then each sum an ExactAmount over
 * the same candidates, and each sum is rounded to cents on its own. ExactAmount keeps an __int128
 * numerator over kDenominator, and every product and sum in it goes through checked helpers that
 * throw MoneyOutOfRange on overflow rather than wrap.
 */
#include "PenaltyCalculation.h"

#include <algorithm>
#include <vector>

namespace lumiro::processing {

namespace {

// Multiplies with the builtin overflow check, so a chain of products of raw amounts, percents and
// day counts fails with MoneyOutOfRange instead of wrapping.
__int128 checkedProduct(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw MoneyOutOfRange();
    return r;
}

// The addition counterpart, used by ExactAmount::operator+ and so by every += of the charge sums.
__int128 checkedSum(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw MoneyOutOfRange();
    return r;
}

// n / d (d > 0) rounded to the nearest whole number, an exact half to the
// even one.
__int128 divideHalfEven(__int128 n, __int128 d)
{
    // Division truncates toward zero, so q is rounded toward zero and r carries n's sign; the
    // remainder's size decides, and sign moves q away from zero. Example: n = 7, d = 2 gives q =
    // 3, a tie with odd q, so 4; n = -5, d = 2 gives q = -2, a tie with even q, which stays.
    __int128 q = n / d;
    __int128 r = n % d;
    const int sign = n < 0 ? -1 : 1;
    if (r < 0)
        r = -r;
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        q += sign;
    return q;
}

// A notice that can be charged: outstanding, late, of no penalty kind.
struct Candidate {
    QDate referencia;
    QDate dtVencimento;
    // The notice's stored month; penasPecuniarias falls back to the reference date's month when it
    // is NULL.
    std::optional<int> mes;
    Money debito;
};

// What was charged before: the reference date of the newest notice of a
// penalty kind (by issue date), when the kind was ever charged.
struct LastCharge {
    bool exists = false;
    QDate referencia; // invalid when that notice has no date
};

struct History {
    LastCharge juros;
    LastCharge compensatorios;
    LastCharge penas;
};

QDate referenceOf(const PenaltyRules& rules, const QDate& emissao, const QDate& vencimento)
{
    return rules.porVencimento ? vencimento : emissao;
}

std::vector<Candidate> candidates(db::Database& db, const PenaltyRules& rules, const QString& codCondominio,
                                  const QString& codFraccao, std::int64_t codPagador, const QDate& data)
{
    // The column is one of two literals, never a typed text.
    const QString reference = rules.porVencimento ? QStringLiteral("DtVencimento") : QStringLiteral("DtEmissao");
    std::vector<Candidate> out;
    // A notice whose reference column is NULL fails the comparison with D, so it is never a
    // candidate; rows come by issue date, then code.
    db.forEach(QStringLiteral("SELECT DtEmissao, DtVencimento, Mes, Debito FROM TAviso WHERE CodCondominio = ? "
                              "AND CodFraccao = ? AND CodPagador = ? AND TipoProc NOT IN ('J', 'P', 'C') "
                              "AND Debito > 0 AND %1 < ? ORDER BY DtEmissao, CodAviso")
                   .arg(reference),
               {codCondominio, codFraccao, codPagador, data}, [&](const db::Row& r) {
                   Candidate c;
                   c.dtVencimento = r.date(u"DtVencimento");
                   c.referencia = referenceOf(rules, r.date(u"DtEmissao"), c.dtVencimento);
                   if (!r.isNull(u"Mes"))
                       c.mes = int(r.integer(u"Mes"));
                   c.debito = r.money(u"Debito");
                   out.push_back(c);
                   return true;
               });
    return out;
}

History history(db::Database& db, const PenaltyRules& rules, const QString& codCondominio, const QString& codFraccao,
                std::int64_t codPagador)
{
    History h;
    struct Newest {
        LastCharge* charge;
        QDate emissao;
    };
    // Indexes 0, 1 and 2 are J, C and P; each entry also keeps the issue date of the notice chosen
    // so far, which LastCharge does not hold.
    Newest newest[3] = {{&h.juros, {}}, {&h.compensatorios, {}}, {&h.penas, {}}};
    db.forEach(QStringLiteral("SELECT TipoProc, DtEmissao, DtVencimento FROM TAviso WHERE CodCondominio = ? "
                              "AND CodFraccao = ? AND CodPagador = ? AND TipoProc IN ('J', 'C', 'P') ORDER BY CodAviso"),
               {codCondominio, codFraccao, codPagador}, [&](const db::Row& r) {
                   const QString tipo = r.text(u"TipoProc");
                   // The query admits only J, C and P, so anything that is not J or C is P.
                   Newest& n = newest[tipo == QLatin1String("J") ? 0 : tipo == QLatin1String("C") ? 1 : 2];
                   const QDate emissao = r.date(u"DtEmissao");
                   // The one with the latest issue date; a notice without
                   // one counts only while no other is found.
                   if (n.charge->exists && (!emissao.isValid() || (n.emissao.isValid() && emissao <= n.emissao)))
                       return true;
                   // Reached for the first notice of a kind, or one whose valid issue date is
                   // later than the kept one's (or the kept one has none); equal dates keep the
                   // lower CodAviso, since rows come in that order.
                   n.charge->exists = true;
                   n.charge->referencia = referenceOf(rules, emissao, r.date(u"DtVencimento"));
                   n.emissao = emissao;
                   return true;
               });
    return h;
}

// L: the days since a kind was last charged, 0 when not positive.
std::int64_t daysSince(const LastCharge& last, const QDate& data)
{
    // A kind charged on a notice without a reference date gives 0, which makes jurosMora and
    // jurosCompensatorios skip every notice for that kind.
    if (!last.referencia.isValid())
        return 0;
    return std::max<std::int64_t>(last.referencia.daysTo(data), 0);
}

ExactAmount jurosMora(const PenaltyRules& rules, const std::vector<Candidate>& notices, const History& h,
                      const QDate& data)
{
    ExactAmount total;
    // A rate of 0 or less charges nothing at all.
    if (rules.txJuroMora <= Money())
        return total;
    const std::int64_t g = rules.nDiasAtraso;
    const std::int64_t l = daysSince(h.juros, data);
    for (const Candidate& c : notices) {
        const std::int64_t x = c.referencia.daysTo(data);
        std::int64_t n = 0;
        // Never charged: the days late less the grace. Example: x = 40, g = 10 gives 30.
        if (!h.juros.exists) {
            n = x - g;
        } else if (l == 0) {
            continue;
        } else if (rules.porVencimento) {
            // Under the due-date rule the days since the last charge apply only when fewer than
            // the days late, else the grace comes off. Example: l = 15, g = 10: x = 40 gives 15, x
            // = 12 gives 2.
            if (x < 1)
                continue;
            n = l < x ? l : x - g;
        } else {
            if (x <= 0)
                continue;
            // Under the issue-date rule no grace is taken off: the lesser of l and x.
            n = std::min(l, x);
        }
        // A count of 0 or less, such as a notice still within its grace, adds nothing.
        if (n >= 1)
            total += ExactAmount::yearlyRate(c.debito, rules.txJuroMora, n);
    }
    return total;
}

ExactAmount jurosCompensatorios(const PenaltyRules& rules, const std::vector<Candidate>& notices, const History& h,
                                const QDate& data)
{
    ExactAmount total;
    if (rules.txJuroComp <= Money())
        return total;
    const std::int64_t g = rules.nDiasAtraso;
    const std::int64_t l = daysSince(h.compensatorios, data);
    for (const Candidate& c : notices) {
        std::int64_t n = 0;
        if (!h.compensatorios.exists) {
            // The first charge counts from the due date, whatever the rule.
            if (!c.dtVencimento.isValid())
                continue;
            n = c.dtVencimento.daysTo(data) - g;
        } else if (l == 0) {
            continue;
        } else {
            // Later charges count from the reference date under either rule, capped at the days
            // since the last charge, with no grace.
            const std::int64_t x = c.referencia.daysTo(data);
            if (x <= 0)
                continue;
            n = std::min(l, x);
        }
        if (n > 0)
            total += ExactAmount::yearlyRate(c.debito, rules.txJuroComp, n);
    }
    return total;
}

ExactAmount penasPecuniarias(const PenaltyRules& rules, const std::vector<Candidate>& notices, const History& h,
                             const QDate& data)
{
    ExactAmount total;
    // An empty kind charges nothing; any other unknown kind gets calcularPenaPecuniaria's empty
    // result.
    if (rules.tipoPenaliz.isEmpty())
        return total;
    const std::int64_t g = rules.nDiasAtraso;
    for (const Candidate& c : notices) {
        // After a penalty notice only the notices dated after it count.
        if (h.penas.exists && !(h.penas.referencia.isValid() && c.referencia > h.penas.referencia))
            continue;
        const int mes = c.mes ? *c.mes : c.referencia.month();
        // The days late after grace gate the charge below and are the day count of kind A.
        const std::int64_t n = c.referencia.daysTo(data) - g;
        // Months count from the reference date plus the grace; after a
        // penalty notice, from the later of its date and the notice's own.
        QDate from = h.penas.exists ? std::max(h.penas.referencia, c.referencia) : c.referencia.addDays(g);
        // A start after D is pulled back to D, so kind M counts 0 months rather than none.
        if (from > data)
            from = data;
        if (n > 0)
            total += calcularPenaPecuniaria(rules, rules.tipoPenaliz, n, c.debito, from, mes, data);
    }
    return total;
}

} // namespace

ExactAmount ExactAmount::of(Money amount)
{
    ExactAmount a;
    // Scaled to the common denominator so that a fixed value adds exactly to rate-based charges.
    a.numerator_ = checkedProduct(amount.raw(), kDenominator);
    return a;
}

ExactAmount ExactAmount::yearlyRate(Money amount, Money percent, std::int64_t days)
{
    // amount × (percent / 100) × days / 365, in ten-thousandths: the rate's
    // own scale (10,000) and the 100 of the percentage make the 1,000,000
    // that, with the 365 days, is the denominator.
    ExactAmount a;
    // Example: 1,000.00 (raw 10,000,000) at 4.00 (raw 40,000) for 73 days gives a numerator of
    // 29,200,000,000,000, which over 365,000,000 is 80,000 ten-thousandths, 8.0000.
    a.numerator_ = checkedProduct(checkedProduct(amount.raw(), percent.raw()), days);
    return a;
}

ExactAmount ExactAmount::rate(Money amount, Money percent, std::int64_t count)
{
    ExactAmount a;
    // The extra 365 cancels the one in the denominator, so count is whole periods rather than
    // days: 1,000.00 at 1.50 for 3 months is 45.0000.
    a.numerator_ = checkedProduct(checkedProduct(checkedProduct(amount.raw(), percent.raw()), count), 365);
    return a;
}

ExactAmount ExactAmount::operator+(ExactAmount other) const
{
    ExactAmount a;
    a.numerator_ = checkedSum(numerator_, other.numerator_);
    return a;
}

Money ExactAmount::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    // unit is 10^(4 − decimals) raw steps: 100 for cents, 10,000 for whole units.
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Rounds to a whole number of units, then scales back to raw; the 8.0000 above gives
    // 29,200,000,000,000 over 36,500,000,000, 800 cents, raw 80,000.
    const __int128 q = divideHalfEven(numerator_, __int128(kDenominator) * unit);
    const __int128 raw = checkedProduct(q, unit);
    if (raw > Money::MaxRaw || raw < -Money::MaxRaw)
        throw MoneyOutOfRange();
    return Money::fromRaw(std::int64_t(raw));
}

std::optional<PenaltyRules> PenaltyRules::read(db::Database& db, const QString& codCondominio)
{
    const auto row = db.queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = ?"), {codCondominio});
    if (!row)
        return std::nullopt;
    PenaltyRules r;
    // The stored integer is kept as its decimal text, empty for NULL.
    r.exercicio = row->isNull(u"Exercicio") ? QString() : QString::number(row->integer(u"Exercicio"));
    r.txJuroMora = row->money(u"txJuroMora");
    r.txJuroComp = row->money(u"txJuroComp");
    // Trimmed and uppercased here and again in calcularPenaPecuniaria, so stored case and spaces
    // do not change the kind.
    r.tipoPenaliz = row->text(u"TipoPenaliz").trimmed().toUpper();
    r.nDiasAtraso = int(row->integer(u"NDiasAtraso"));
    r.porVencimento = row->text(u"DtPenasEmisVenc").trimmed().toUpper() == QLatin1String("V");
    r.penasPecVFixo = row->money(u"PenasPecVFixo");
    r.penasPecAnual = row->money(u"PenasPecAnual");
    // Columns PenasPecMes1 to PenasPecMes12 fill indexes 0 to 11.
    for (int m = 1; m <= 12; ++m)
        r.penasPecMes[std::size_t(m - 1)] = row->money(QStringLiteral("PenasPecMes%1").arg(m));
    return r;
}

PenaltyAmounts calcularPenalizacoes(db::Database& db, const PenaltyRules& rules, const QString& codCondominio,
                                    const QString& codFraccao, std::int64_t codPagador, const QDate& data)
{
    const std::vector<Candidate> notices = candidates(db, rules, codCondominio, codFraccao, codPagador, data);
    PenaltyAmounts out;
    // With no late notice all three stay zero and the history is never read.
    if (notices.empty())
        return out;
    const History h = history(db, rules, codCondominio, codFraccao, codPagador);
    // Each kind is rounded on its own, so total() can differ by a cent from rounding the unrounded
    // sum.
    out.jurosMora = jurosMora(rules, notices, h, data).rounded(2);
    out.jurosCompensatorios = jurosCompensatorios(rules, notices, h, data).rounded(2);
    out.penasPecuniarias = penasPecuniarias(rules, notices, h, data).rounded(2);
    return out;
}

std::optional<std::int64_t> penaltyMonths(const QDate& from, const QDate& to)
{
    // Calendar months by year and month only: from the 15th of a month to the 20th two months
    // later is 2, plus 1 for the started month, 3; to the 10th it stays 2.
    std::int64_t m = std::int64_t(to.year() - from.year()) * 12 + (to.month() - from.month());
    if (m < 0)
        return std::nullopt;
    if (to.day() > from.day())
        ++m;
    return m;
}

ExactAmount calcularPenaPecuniaria(const PenaltyRules& rules, const QString& tipoPenaliz, std::int64_t diasAtraso,
                                   Money debito, const QDate& dataPenalizacao, int mesPenalizacao, const QDate& data)
{
    // A notice that is not late owes no penalty (the receiving check passes
    // its own count, which is negative for a notice not yet due).
    if (diasAtraso <= 0)
        return {};
    const QString tipo = tipoPenaliz.trimmed().toUpper();
    if (tipo == QLatin1String("F"))
        return ExactAmount::of(rules.penasPecVFixo);
    if (tipo == QLatin1String("A"))
        return ExactAmount::yearlyRate(debito, rules.penasPecAnual, diasAtraso);
    if (tipo == QLatin1String("M")) {
        // Kind M needs both dates; an invalid one charges nothing.
        if (!dataPenalizacao.isValid() || !data.isValid())
            return {};
        const auto months = penaltyMonths(dataPenalizacao, data);
        if (!months)
            return {};
        // Months 1 to 11 use their own rate; 12, 0, a negative or anything above 12 uses index 11.
        const int index = mesPenalizacao >= 1 && mesPenalizacao <= 11 ? mesPenalizacao - 1 : 11;
        return ExactAmount::rate(debito, rules.penasPecMes[std::size_t(index)], *months);
    }
    return {};
}

ExactAmount calcularPenaPecuniaria(db::Database& db, const QString& codCondominio, const QString& tipoPenaliz,
                                   std::int64_t diasAtraso, Money debito, const QDate& dataPenalizacao,
                                   int mesPenalizacao, const QDate& data)
{
    // The settings are read again on every call; a missing condominium yields zero.
    const auto rules = PenaltyRules::read(db, codCondominio);
    if (!rules)
        return {};
    return calcularPenaPecuniaria(*rules, tipoPenaliz, diasAtraso, debito, dataPenalizacao, mesPenalizacao, data);
}

} // namespace lumiro::processing
