/*
 * Builds the rows of the penalty table. penaltyRows reads the context's origin and passes
 * condominium, fraction and payer codes to a RowCollector, which keeps the rows in the order it is
 * called, and that order is the table's order. For each row the collector reads the condominium's
 * PenaltyRules, which are cached per code. It also looks up the payer's name, computes the amounts
 * with calcularPenalizacoes at the context date, and sums the payer's credits up to a limit date.
 * The limit is either the context date or `today`, depending on the caller.
 */
#include "PenaltyTable.h"

#include <map>
#include <optional>

namespace lumiro::processing {

namespace {

// Entidade rows get this owner prefix only when the fraction's CodProprietario equals the chosen
// payer.
const QString kOwnerPrefix = QStringLiteral("P - ");
const QString kTenantPrefix = QStringLiteral("I - ");

// Returns nullopt when TPagador has no row for the code, so a payer whose code is stored on a
// fraction but not in TPagador gets no row.
std::optional<QString> payerName(db::Database& db, std::int64_t codPagador)
{
    const auto row = db.queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {codPagador});
    if (!row)
        return std::nullopt;
    return row->text(u"Nome");
}

// Builds the rows, reading each condominium's settings once.
class RowCollector {
public:
    // Holds the database by reference, so the collector must not outlive it. data_ is the
    // calculation date for every row's amounts; the credit limit is passed per call.
    RowCollector(db::Database& db, const QDate& data) : db_(db), data_(data) {}

    // Filled in call order; penaltyRows moves it out at the end, so the collector is not used
    // afterwards.
    std::vector<PenaltyRow> rows;

    // A row for the payer, when the condominium and the payer are stored.
    void add(const QString& codCondominio, const QString& codFraccao, std::int64_t codPagador, const QString& prefix,
             const QDate& creditLimit)
    {
        // The settings are checked before the name, so a condominium without rules costs no payer
        // query.
        const PenaltyRules* r = rules(codCondominio);
        if (!r)
            return;
        const auto nome = payerName(db_, codPagador);
        if (!nome)
            return;
        PenaltyRow row;
        row.codCondominio = codCondominio;
        row.codFraccao = codFraccao;
        row.codPagador = codPagador;
        row.pagador = prefix + *nome;
        row.valores = calcularPenalizacoes(db_, *r, codCondominio, codFraccao, codPagador, data_);
        // The sum is rounded half to even to cents: for example, 10.125 becomes 10.12 and 10.135
        // becomes 10.14.
        row.credito = db_.scalar(QStringLiteral("SELECT SUM(Credito) FROM TCredito WHERE CodCondominio = ? "
                                                "AND CodFraccao = ? AND CodPagador = ? AND Data <= ?"),
                                 {codCondominio, codFraccao, codPagador, creditLimit})
                          .toMoney()
                          .roundHalfEven(2);
        rows.push_back(row);
    }

    // The owner's row, then the tenant's.
    void addOwnerAndTenant(const QString& codCondominio, const db::Row& fraction, const QDate& creditLimit)
    {
        const QString codFraccao = fraction.text(u"CodFraccao");
        // A fraction with neither code stored yields no row; when both are stored, the owner's row
        // always precedes the tenant's.
        if (!fraction.isNull(u"CodProprietario"))
            add(codCondominio, codFraccao, fraction.integer(u"CodProprietario"), kOwnerPrefix, creditLimit);
        if (!fraction.isNull(u"CodInquilino"))
            add(codCondominio, codFraccao, fraction.integer(u"CodInquilino"), kTenantPrefix, creditLimit);
    }

    void addCondominium(const QString& codCondominio)
    {
        // Skipping here avoids reading the fractions of a condominium that has no settings.
        if (!rules(codCondominio))
            return;
        for (const db::Row& f : db_.query(QStringLiteral("SELECT CodFraccao, CodProprietario, CodInquilino FROM TFraccao "
                                                         "WHERE CodCondominio = ? ORDER BY CodFraccao"),
                                          {codCondominio}))
            addOwnerAndTenant(codCondominio, f, data_);
    }

private:
    // Caches a miss (nullopt) as well, so absent settings are queried only once. The returned
    // pointer stays valid after later emplace calls, because std::map nodes do not move.
    const PenaltyRules* rules(const QString& codCondominio)
    {
        auto it = rules_.find(codCondominio);
        if (it == rules_.end())
            it = rules_.emplace(codCondominio, PenaltyRules::read(db_, codCondominio)).first;
        return it->second ? &*it->second : nullptr;
    }

    db::Database& db_;
    QDate data_;
    std::map<QString, std::optional<PenaltyRules>> rules_;
};

} // namespace

// Trims the code, then pads it on the left to four characters: "7" becomes "   7". A code longer
// than four characters is left as it is, not cut.
QString storedFractionCode(const QString& code)
{
    return code.trimmed().rightJustified(4, QLatin1Char(' '));
}

// The codes are trimmed for display; each amount, and the total from PenaltyAmounts::total, is
// formatted with two decimals.
QStringList PenaltyRow::cells() const
{
    return {codCondominio.trimmed(),
            codFraccao.trimmed(),
            pagador,
            valores.jurosMora.format(2),
            valores.jurosCompensatorios.format(2),
            valores.penasPecuniarias.format(2),
            valores.total().format(2),
            credito.format(2)};
}

std::vector<PenaltyRow> penaltyRows(db::Database& db, const PenaltyContext& context, const QDate& today)
{
    RowCollector collect(db, context.data);
    // value(0) gives an empty string when the list is empty, so the later lookups then run with an
    // empty code.
    const QString codCondominio = context.condominios.value(0).trimmed();
    switch (context.origem) {
    case PenaltyOrigin::Individual:
        collect.addCondominium(codCondominio);
        break;
    case PenaltyOrigin::Lote:
        // Each code is trimmed before use and the list's order is kept, so rows group by
        // condominium in that order.
        for (const QString& cod : context.condominios)
            collect.addCondominium(cod.trimmed());
        break;
    case PenaltyOrigin::Fraccao: {
        // The code is padded to match TFraccao and TAviso, whose codes are stored right-justified.
        const QString codFraccao = storedFractionCode(context.fraccao);
        if (context.pagador) {
            // Only the existence of a notice matters, so the dialect's one-row limit is appended
            // to the query.
            if (!db.queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND CodFraccao = ? "
                                            "AND CodPagador = ?")
                                 + db.dialect().limit(1),
                             {codCondominio, codFraccao, *context.pagador}))
                break;
            // The side comes from context.lado; anything other than Inquilino gets the owner
            // prefix.
            collect.add(codCondominio, codFraccao, *context.pagador,
                        context.lado == PayerSide::Inquilino ? kTenantPrefix : kOwnerPrefix, today);
            break;
        }
        if (!db.queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodCondominio = ? AND CodFraccao = ?")
                             + db.dialect().limit(1),
                         {codCondominio, codFraccao}))
            break;
        // When the fraction has since been deleted, there is no row; the credit here counts up to
        // context.data.
        if (const auto f = db.queryOne(QStringLiteral("SELECT CodFraccao, CodProprietario, CodInquilino FROM TFraccao "
                                                      "WHERE CodCondominio = ? AND CodFraccao = ?"),
                                       {codCondominio, codFraccao}))
            collect.addOwnerAndTenant(codCondominio, *f, context.data);
        break;
    }
    case PenaltyOrigin::Entidade: {
        // Without a payer, this origin yields an empty table.
        if (!context.pagador)
            break;
        QString sql = QStringLiteral("SELECT f.CodCondominio, f.CodFraccao, f.CodProprietario FROM TFraccao f "
                                     "WHERE EXISTS (SELECT 1 FROM TAviso a WHERE a.CodCondominio = f.CodCondominio "
                                     "AND a.CodFraccao = f.CodFraccao AND a.CodPagador = ?)");
        db::Params params{*context.pagador};
        // An empty first code means every condominium in which the payer has a notice.
        if (!codCondominio.isEmpty()) {
            sql += QStringLiteral(" AND f.CodCondominio = ?");
            params.push_back(codCondominio);
        }
        sql += QStringLiteral(" ORDER BY f.CodCondominio, f.CodFraccao");
        for (const db::Row& f : db.query(sql, params)) {
            // Any fraction the payer does not own gets the tenant prefix.
            const bool owner = !f.isNull(u"CodProprietario") && f.integer(u"CodProprietario") == *context.pagador;
            collect.add(f.text(u"CodCondominio"), f.text(u"CodFraccao"), *context.pagador,
                        owner ? kOwnerPrefix : kTenantPrefix, today);
        }
        break;
    }
    }
    // Moved out because the collector is discarded here.
    return std::move(collect.rows);
}

} // namespace lumiro::processing
