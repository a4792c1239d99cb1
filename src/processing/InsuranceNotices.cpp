/*
 * Bills a condominium's collective insurance to its fractions for the run's month. The free
 * functions find the policy that flags the month, split a fraction's quota between owner and
 * tenant, and choose the issue date. InsuranceNotices ties them together for each call and caches,
 * per condominium, the policy, the dates and the month's insurance processing, so each is read or
 * created once per run. begin must come first in every run, since it empties that cache and reads
 * the settings' default description. unvaluedFractions repeats in SQL the case in which
 * insuranceShares cannot value a share.
 */
#include "InsuranceNotices.h"

#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <stdexcept>

namespace lumiro::processing {

namespace {

// The policy's column that flags month `mes` (1..12).
QString monthColumn(int mes)
{
    // Months run from 1 to MonthMask::kMonths. Anything else throws before a column name is built
    // into SQL. Example: mes 3 gives columnNames().at(2), the third month's column.
    if (mes < 1 || mes > MonthMask::kMonths)
        throw std::invalid_argument("month outside 1..12");
    return MonthMask::columnNames().at(mes - 1);
}

namespace FILE_LOCAL {
// A quota to bill: neither empty nor 0.
bool positive(const std::optional<Money>& m)
{
    // An empty optional and a zero amount both mean there is nothing to bill.
    return m && !m->isZero();
}
} // namespace FILE_LOCAL

} // namespace

// Every month column is selected so that MonthMask::fromColumns can rebuild the policy's whole
// mask. ORDER BY CodSeguro with the dialect's limit of 1 keeps the lowest code, and no row means
// no active policy flags the month.
std::optional<Policy> policyOfMonth(db::Database& db, const QString& codCondominio, int mes)
{
    // The month's column comes from the fixed list above, never from input.
    const auto row = db.queryOne(QStringLiteral("SELECT CodSeguro, CodCondominio, %1 FROM TSeguro WHERE Activa = ? AND "
                                                "CodCondominio = ? AND %2 = ? ORDER BY CodSeguro")
                                         .arg(MonthMask::columnNames().join(QStringLiteral(", ")), monthColumn(mes))
                                     + db.dialect().limit(1),
                                 {true, codCondominio, true});
    if (!row)
        return std::nullopt;
    Policy p;
    p.codSeguro = row->integer(u"CodSeguro");
    p.codCondominio = row->text(u"CodCondominio");
    p.months = MonthMask::fromColumns(*row);
    return p;
}

InsuranceShares insuranceShares(const FractionRow& f, int billedMonths)
{
    InsuranceShares out;
    // When the fraction does not pay, has no quota or there is no billed month, valued stays true
    // with no share, so the caller writes nothing and refuses nothing.
    if (!f.pagaSegColect || !FILE_LOCAL::positive(f.quotaSeg) || billedMonths <= 0)
        return out;
    // A quota with no owner percentage is the only case reported as unvalued.
    if (!f.percSegProp) {
        out.valued = false;
        return out;
    }
    // Percentages are held as Money, so 100 units stands for the whole quota.
    const Money whole = Money::fromUnits(100);
    const Money quota = *f.quotaSeg;
    const Money owner = *f.percSegProp;
    auto add = [&out, quota, billedMonths](periodic::Payer payer, Money part) {
        out.shares.push_back({TipoProcessamento::Seguro, payer,
                              money::share(quota, part, periodic::monthsOfQuota(billedMonths), money::Rounding::HalfEven)});
    };
    // Example: PercSeg_Prop 30 gives the tenant 70 and then the owner 30, each divided and rounded
    // on its own. A value of 100 or 0 gives a single share.
    if (owner == whole) {
        add(periodic::Payer::Owner, whole);
    } else if (owner.isZero()) {
        add(periodic::Payer::Tenant, whole);
    } else {
        add(periodic::Payer::Tenant, whole - owner);
        add(periodic::Payer::Owner, owner);
    }
    return out;
}

QDate insuranceIssueDate(std::optional<int> diaEmisAviso, int mes, int ano, const QDate& today)
{
    // value_or(0) > 0 sends an empty, zero or negative day to today.
    return diaEmisAviso.value_or(0) > 0 ? periodic::issueDate(diaEmisAviso, mes, ano) : today;
}

void InsuranceNotices::begin(RunContext& run)
{
    // Cached condominiums belong to an earlier run's transaction, so they are dropped before
    // anything is read.
    condominiums_.clear();
    mensSeg_ = SetupRow::read(run.db()).mensSeg();
}

void InsuranceNotices::seguro(RunContext& run, const InsuranceCall& call)
{
    bill(run, call, mensSeg_);
}

void InsuranceNotices::seguro1(RunContext& run, const InsuranceCall& call)
{
    bill(run, call, texto(txt::PagamentoDeSeguro, run.languageOffset()));
}

InsuranceNotices::Condominium& InsuranceNotices::condominium(RunContext& run, const QString& cod)
{
    // A condominium without a policy is cached too, so later fractions of it return at once
    // without querying again.
    const auto found = condominiums_.find(cod);
    if (found != condominiums_.end())
        return found->second;
    Condominium c;
    c.policy = policyOfMonth(run.db(), cod, run.mes());
    if (c.policy) {
        const auto row = run.db().queryOne(QStringLiteral("SELECT DiaEmisAviso, DiaVenc FROM TCondominio WHERE CodCondominio = ?"),
                                           {cod});
        // A missing condominium row and a null column both give nullopt, which the date functions
        // receive as no day.
        auto day = [&row](const char16_t* column) {
            return !row || row->isNull(column) ? std::nullopt : std::optional<int>(int(row->integer(column)));
        };
        c.issue = insuranceIssueDate(day(u"DiaEmisAviso"), run.mes(), run.ano(), QDate::currentDate());
        c.due = periodic::dueDate(c.issue, day(u"DiaVenc"));
        // An insurance processing already written for the same month, year and condominium is
        // reused (the lowest code), so a rerun or a second call adds no other one.
        const db::Value existing = run.db().scalar(
            QStringLiteral("SELECT MIN(CodProcessamento) FROM TProcessamento WHERE Mes = ? AND Ano = ? AND CodCondominio = ? "
                           "AND TipoProc = ?"),
            {run.mes(), run.ano(), cod, codigo(TipoProcessamento::Seguro)});
        if (!existing.isNull())
            c.codProc = existing.toInt();
    }
    // std::map keeps references to its elements valid when later ones are inserted, so bill can go
    // on using the reference returned here.
    return condominiums_.emplace(cod, std::move(c)).first->second;
}

void InsuranceNotices::bill(RunContext& run, const InsuranceCall& call, const QString& defaultDescription)
{
    Condominium& c = condominium(run, call.codCondominio);
    if (!c.policy)
        return;
    // The processing is created on the first fraction billed, and its code is kept in the cache.
    // Every later fraction of the condominium points its notices to it.
    if (!c.codProc) {
        const QString typed = storedDescription(call.descricao);
        Processing p;
        p.codCondominio = c.policy->codCondominio;
        p.tipo = TipoProcessamento::Seguro;
        p.descricao = typed.isEmpty() ? defaultDescription : typed;
        p.data = QDate::currentDate();
        p.mes = run.mes();
        p.ano = run.ano();
        p.exercicio = call.exercicio;
        p.nProc = c.policy->codSeguro;
        c.codProc = insertProcessing(run.db(), p);
        run.processingWritten();
    }
    const FractionRow& f = call.fraction;
    // The policy's count of flagged months is the divisor of every share.
    const InsuranceShares shares = insuranceShares(f, c.policy->months.count());
    // Throwing here ends the run, and its transaction rolls back along with any processing
    // inserted just above.
    if (!shares.valued)
        throw UnvaluedShare{call.codCondominio, f.codFraccao, f.codZona, txt::APercentagemDoProprietarioNoSeguro};
    for (const periodic::Share& s : shares.shares) {
        Notice n;
        n.codCondominio = call.codCondominio;
        n.codFraccao = f.codFraccao;
        n.codZona = f.codZona;
        // The share's payer picks the fraction's owner code or its tenant code.
        n.codPagador = s.payer == periodic::Payer::Owner ? f.codProprietario : f.codInquilino;
        n.codProc = *c.codProc;
        n.tipo = TipoProcessamento::Seguro;
        n.dtEmissao = c.issue;
        n.dtVencimento = c.due;
        n.mes = run.mes();
        n.ano = run.ano();
        n.valor = s.valor;
        run.notices().add(n);
    }
}

std::vector<UnvaluedShare> InsuranceNotices::unvaluedFractions(db::Database& db, int mes)
{
    std::vector<UnvaluedShare> out;
    // Mirrors the unvalued case of insuranceShares. The fraction pays the collective insurance,
    // has a quota that is neither NULL nor 0 (NULL fails the <> test), has no owner percentage,
    // and some active policy of its condominium flags the month.
    db.forEach(QStringLiteral("SELECT f.CodCondominio, f.CodFraccao, f.CodZona FROM TFraccao f WHERE f.PagaSegColect = ? "
                              "AND f.QuotaSeg <> 0 AND f.PercSeg_Prop IS NULL AND EXISTS (SELECT 1 FROM TSeguro s "
                              "WHERE s.CodCondominio = f.CodCondominio AND s.Activa = ? AND s.%1 = ?) "
                              "ORDER BY f.CodCondominio, f.CodFraccao")
                   .arg(monthColumn(mes)),
               {true, true, true}, [&out](const db::Row& r) {
                   out.push_back({r.text(u"CodCondominio"), r.text(u"CodFraccao"), r.integer(u"CodZona"),
                                  txt::APercentagemDoProprietarioNoSeguro});
                   // Returning true keeps forEach reading rows.
                   return true;
               });
    return out;
}

} // namespace lumiro::processing
