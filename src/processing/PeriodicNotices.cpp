/*
 * Holds the rules of periodic billing, with no database access: the month's position in a budget
 * period, the instalment texts, the issue and due dates, and how a fraction's quotas split between
 * owner and tenant. budgetSplit and reserveSplit classify who pays. fractionShares turns that
 * classification into Share values in the run's fixed order, each valued with money::share over
 * monthsOfQuota. budgetUnvalued reports the one case fractionShares cannot value, so callers check
 * it first.
 */
#include "PeriodicNotices.h"

#include "core/TextIds.h"
#include "core/Texts.h"

namespace lumiro::processing::periodic {

namespace {

// The instalment words of a periodicity: "3ª mensalidade", "3º trimestre",
// "3º semestre", "Valor anual", "3ª prestação"; empty for any other value.
QString instalmentWords(int periodicity, int rank, int languageOffset)
{
    // For periodicity 4 the rank is not used.
    const QString k = QString::number(rank);
    switch (periodicity) {
    case 1: return k + texto(txt::Mensalidade, languageOffset);
    case 2: return k + texto(txt::Trimestre, languageOffset);
    case 3: return k + texto(txt::Semestre, languageOffset);
    case 4: return texto(txt::ValorAnual, languageOffset);
    case 5: return k + texto(txt::Prestacao, languageOffset);
    default: return QString();
    }
}

// Replaces every "?"; a template without one is returned unchanged.
QString withWords(QString text, const QString& words)
{
    return text.replace(QLatin1Char('?'), words);
}

// A null or zero quota counts as nothing to bill.
bool positive(const std::optional<Money>& m)
{
    return m && !m->isZero();
}

enum class Split { None, Owner, Tenant, Both };

// An owner's percentage of 100 means the owner pays alone and 0 means the tenant pays alone. A
// null percentage on a positive quota falls to Both, which budgetUnvalued then flags.
Split budgetSplit(const FractionQuotas& q, int months)
{
    if (months <= 0 || !positive(q.quotaOrc))
        return Split::None;
    if (q.percOrcProp && *q.percOrcProp == Money::fromUnits(100))
        return Split::Owner;
    if (q.percOrcProp && q.percOrcProp->isZero())
        return Split::Tenant;
    return Split::Both;
}

// Unlike the budget, a null reserve-fund percentage makes the tenant pay the whole quota.
Split reserveSplit(const FractionQuotas& q, int months)
{
    if (months <= 0 || !positive(q.quotaFR))
        return Split::None;
    if (q.percFrProp && *q.percFrProp == Money::fromUnits(100))
        return Split::Owner;
    if (!q.percFrProp || q.percFrProp->isZero())
        return Split::Tenant;
    return Split::Both;
}

} // namespace

Money monthsOfQuota(int months)
{
    // For example, 3 months gives 300 units; widening to 64 bits keeps the product from
    // overflowing int.
    return Money::fromUnits(100 * std::int64_t(months));
}

int monthIndex(int month, const QDate& dtInicio)
{
    const int start = dtInicio.month();
    // For a period starting in March: March gives 1, December gives 10, and February gives 2 − 3 +
    // 13 = 12.
    return month >= start ? month - start + 1 : month - start + 13;
}

QString budgetMonthText(const QString& mensOrc, int pagOrcamento, int rank, int languageOffset)
{
    const QString words = instalmentWords(pagOrcamento, rank, languageOffset);
    // A periodicity outside 1..5 yields empty words, so the "?" becomes the error text followed by
    // a period.
    return withWords(mensOrc, words.isEmpty() ? texto(txt::ProblemaNaBD, languageOffset) + QLatin1Char('.') : words);
}

QString reserveFundMonthText(const QString& mensFR, int pagFR, int rank, int languageOffset)
{
    // The fifth periodicity's words stay Portuguese in every language.
    const QString words = instalmentWords(pagFR, rank, pagFR == 5 ? 0 : languageOffset);
    // An empty result makes the caller set the reserve fund's months to 0, so that part bills
    // nothing.
    return words.isEmpty() ? QString() : withWords(mensFR, words);
}

QDate issueDate(std::optional<int> diaEmisAviso, int month, int year)
{
    const QDate first(year, month, 1);
    // Day 10 gives the 10th. Because days are added, a day past the month's end rolls over: day 31
    // of a non-leap February gives March 3. A day of zero or below keeps the first.
    return diaEmisAviso && *diaEmisAviso > 0 ? first.addDays(*diaEmisAviso - 1) : first;
}

QDate dueDate(const QDate& issue, std::optional<int> diaVenc)
{
    // A DiaVenc of 0 gives the issue date itself.
    return diaVenc ? issue.addDays(*diaVenc) : issue;
}

bool budgetUnvalued(const FractionQuotas& quotas, int budgetMonths)
{
    return budgetSplit(quotas, budgetMonths) == Split::Both && !quotas.percOrcProp;
}

std::vector<Share> fractionShares(const FractionQuotas& q, int budgetMonths, int reserveMonths)
{
    const Money whole = Money::fromUnits(100);
    const auto share = [](Money quota, Money part, int months) {
        // The percentage is taken out of 100 × n and rounded once: a 1200.00 yearly quota with a
        // 60% owner over 12 months gives 60.00 and 40.00.
        return money::share(quota, part, monthsOfQuota(months), money::Rounding::HalfEven);
    };
    std::vector<Share> out;
    const Split fr = reserveSplit(q, reserveMonths);
    const Split orc = budgetSplit(q, budgetMonths);
    auto add = [&out](TipoProcessamento tipo, Payer payer, Money valor) { out.push_back({tipo, payer, valor}); };

    const auto F = TipoProcessamento::FundoReserva;
    switch (fr) {
    case Split::None: break;
    case Split::Owner: add(F, Payer::Owner, share(*q.quotaFR, whole, reserveMonths)); break;
    case Split::Tenant: add(F, Payer::Tenant, share(*q.quotaFR, whole, reserveMonths)); break;
    case Split::Both:
        // Both is returned only when percFrProp is set, so these dereferences have a value.
        add(F, Payer::Tenant, share(*q.quotaFR, whole - *q.percFrProp, reserveMonths));
        add(F, Payer::Owner, share(*q.quotaFR, *q.percFrProp, reserveMonths));
        break;
    }
    const auto O = TipoProcessamento::Orcamento;
    switch (orc) {
    case Split::None: break;
    case Split::Owner: add(O, Payer::Owner, share(*q.quotaOrc, whole, budgetMonths)); break;
    case Split::Tenant: add(O, Payer::Tenant, share(*q.quotaOrc, whole, budgetMonths)); break;
    case Split::Both: {
        // Relies on the precondition that budgetUnvalued is false, which guarantees percOrcProp is
        // set here.
        const Money owner = share(*q.quotaOrc, *q.percOrcProp, budgetMonths);
        const Money tenant = share(*q.quotaOrc, whole - *q.percOrcProp, budgetMonths);
        // The tenant goes first only when both payers also share the reserve fund, matching the
        // run's order.
        if (fr == Split::Both) {
            add(O, Payer::Tenant, tenant);
            add(O, Payer::Owner, owner);
        } else {
            add(O, Payer::Owner, owner);
            add(O, Payer::Tenant, tenant);
        }
        break;
    }
    }
    return out;
}

} // namespace lumiro::processing::periodic
