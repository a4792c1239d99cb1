/*
 * Estimates whether late-payment charges are owed on the notices that a receiving choice selects.
 * haPenalizacoes builds one query over the owing non-penalty notices, reads each condominium's
 * penalty rules once, and works out interest, compensatory and pecuniary day counts for each
 * notice. It asks latest for the fraction's newest notice of each penalty kind. The three exact
 * totals are summed, and only whether they are non-zero is answered.
 */
#include "PenaltyCheck.h"

#include "processing/PenaltyCalculation.h"

#include <array>
#include <map>
#include <optional>

namespace lumiro::receivables {

namespace {

struct PenaltyNotice {
    QDate emissao;
    QDate vencimento;
};

QDate referencia(const processing::PenaltyRules& rules, const QDate& emissao, const QDate& vencimento)
{
    return rules.porVencimento ? vencimento : emissao;
}

// An invalid date, such as an empty stored one, counts as zero days.
std::int64_t daysTo(const QDate& from, const QDate& to)
{
    return from.isValid() ? from.daysTo(to) : 0;
}

// The fraction's latest notice of a penalty kind, of any payer.
std::optional<PenaltyNotice> latest(db::Database& db, const QString& tipo, const QString& condominio,
                                    const QString& fraccao)
{
    // Ordering newest issue date first and keeping one row picks the latest notice; two notices
    // issued the same day resolve to the higher key.
    const std::optional<db::Row> r = db.queryOne(
        QStringLiteral("SELECT a.DtEmissao, a.DtVencimento FROM TAviso a "
                       "INNER JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
                       "WHERE p.TipoProc = ? AND a.CodFraccao = ? AND a.CodCondominio = ? "
                       "ORDER BY a.DtEmissao DESC, a.CodAviso DESC") + db.dialect().limit(1),
        {tipo, fraccao, condominio});
    if (!r)
        return std::nullopt;
    return PenaltyNotice{r->date(u"DtEmissao"), r->date(u"DtVencimento")};
}

} // namespace

bool haPenalizacoes(db::Database& db, const EscolhaRecebimento& escolha, const QDate& hoje)
{
    QString sql = QStringLiteral(
        "SELECT a.CodAviso, a.DtEmissao, a.DtVencimento, a.Debito, a.CodCondominio, a.CodFraccao FROM TAviso a "
        "INNER JOIN TProcessamento p ON p.CodProcessamento = a.CodProc "
        "WHERE a.Debito <> 0 AND p.TipoProc NOT IN ('J', 'C', 'P') AND a.DtEmissao < ?");
    db::Params params{hoje};
    const QString condominio = escolha.condominio.trimmed();
    // Without both a condominium and a fraction, or in the other mode without a payer, nothing is
    // selected and the answer is false without querying.
    if (escolha.modo == ModoRecebimento::PorFraccao) {
        if (condominio.isEmpty() || escolha.fraccao.trimmed().isEmpty())
            return false;
        sql += QStringLiteral(" AND a.CodFraccao = ? AND a.CodCondominio = ?");
        params.push_back(escolha.fraccao);
        params.push_back(condominio);
        if (escolha.pagador) {
            sql += QStringLiteral(" AND a.CodPagador = ?");
            params.push_back(escolha.pagador->codPagador);
        }
    } else {
        if (!escolha.pagador)
            return false;
        sql += QStringLiteral(" AND a.CodPagador = ?");
        params.push_back(escolha.pagador->codPagador);
        if (!condominio.isEmpty()) {
            sql += QStringLiteral(" AND a.CodCondominio = ?");
            params.push_back(condominio);
        }
    }

    // Rules are cached per condominium, an absent result included, so every notice of a
    // condominium without rules is skipped after a single read.
    std::map<QString, std::optional<processing::PenaltyRules>> rulesOf;
    processing::ExactAmount juros, compensatorios, penas;
    for (const db::Row& n : db.query(sql + QStringLiteral(" ORDER BY a.CodAviso"), params)) {
        const QString cond = n.text(u"CodCondominio");
        const QString frac = n.text(u"CodFraccao");
        auto found = rulesOf.find(cond);
        if (found == rulesOf.end())
            found = rulesOf.emplace(cond, processing::PenaltyRules::read(db, cond)).first;
        if (!found->second)
            continue;
        const processing::PenaltyRules& rules = *found->second;
        const QDate emissao = n.date(u"DtEmissao");
        const QDate ref = referencia(rules, emissao, n.date(u"DtVencimento"));
        const Money debito = n.money(u"Debito");

        std::array<std::int64_t, 3> days{};
        const std::array<QString, 3> kinds{QStringLiteral("J"), QStringLiteral("C"), QStringLiteral("P")};
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const std::optional<PenaltyNotice> last = latest(db, kinds[k], cond, frac);
            // Worked case: this notice's reference is 40 days ago and a later J notice's reference
            // is 10 days ago, so interest counts 10 days. With no J notice, or one issued before
            // this notice, it counts 40. A J notice issued the same day as this notice still
            // counts from the J notice.
            if (last)
                days[k] = std::max<std::int64_t>(0, daysTo(referencia(rules, last->emissao, last->vencimento), hoje));
            if (!last || last->emissao < emissao)
                days[k] = daysTo(ref, hoje);
            else if (kinds[k] == QLatin1String("P") && last->emissao >= hoje)
                days[k] = 0;
            // Days within the grace are dropped entirely, not reduced: with nDiasAtraso 30, 30
            // days gives 0, and 31 keeps all 31.
            if (days[k] <= rules.nDiasAtraso)
                days[k] = 0;
        }
        juros += processing::ExactAmount::yearlyRate(debito, rules.txJuroMora, days[0]);
        compensatorios += processing::ExactAmount::yearlyRate(debito, rules.txJuroComp, days[1]);
        penas += processing::calcularPenaPecuniaria(rules, rules.tipoPenaliz, days[2], debito, ref, ref.month(), hoje);
    }
    return !juros.isZero() || !compensatorios.isZero() || !penas.isZero();
}

} // namespace lumiro::receivables
