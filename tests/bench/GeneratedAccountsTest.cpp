#include "generator/LargeDatabase.h"

#include "listings/AccountFigures.h"
#include "listings/FractionAccount.h"
#include "listings/OutstandingValues.h"

#include "core/EstadoCondominio.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumiro;

class GeneratedAccounts : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(GeneratedAccounts);

// Every notice of a generated firm: its value less the part the listings
// count as paid is the debit the receipts left on it.
TEST_P(GeneratedAccounts, ANoticesPaidPartAgreesWithItsStoredDebit)
{
    bench::GeneratorOptions o;
    o.seed = 7;
    o.scale = 0.005;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    const QString condominio = db().scalar(QStringLiteral("SELECT MIN(CodCondominio) FROM TCondominio")).toText();
    const listings::Sums paid = listings::noticePayments(db(), {condominio, {}});
    int paidWhole = 0;
    int open = 0;
    db().forEach(QStringLiteral("SELECT CodAviso, Valor, Debito FROM TAviso WHERE CodCondominio = ?"), {condominio},
                 [&](const db::Row& r) {
                     const Money valor = r.money(u"Valor");
                     const Money debito = r.money(u"Debito");
                     const Money part = listings::paidPart(valor, debito, paid.of(r.integer(u"CodAviso")));
                     EXPECT_EQ(valor - part, debito) << r.integer(u"CodAviso");
                     paidWhole += debito == Money();
                     open += debito != Money();
                     return !HasFailure();
                 });
    // Both rules met: notices paid whole and notices still owed.
    EXPECT_GT(paidWhole, 0);
    EXPECT_GT(open, 0);
}

// Every fraction of a generated firm: what the values outstanding across
// condominiums count it owing (stored debits less credit balances) is what
// its condominium's "Valores por liquidar" counts (values less paid parts,
// less credit balances).
TEST_P(GeneratedAccounts, TheOutstandingValuesAgreeWithEachFractionsValuesOutstanding)
{
    bench::GeneratorOptions o;
    o.seed = 11;
    o.scale = 0.005;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    const listings::ListingContext context;

    // Across condominiums: per condominium and fraction, from the rows of report 100.
    std::map<QString, Money> across;
    const listings::ListingOutcome outcome = listings::readListing(
        db(), context, [](db::Database& d, const listings::ListingContext& c) {
            return listings::listaValoresPorLiquidar(d, {}, c);
        });
    // Documents of no fraction belong to no fraction's account.
    for (const db::Row& row : listings::asRows(std::get<listings::ListingReport>(outcome).criterios)) {
        if (row.text(u"Campo3").trimmed().isEmpty())
            continue;
        const bool credito = row.money(u"Campo7") != Money();
        across[row.text(u"Campo5") + u'|' + row.text(u"Campo3").trimmed()] +=
            credito ? -row.money(u"Campo6") : row.money(u"Campo6");
    }

    // Condominium by condominium, every fraction marked.
    std::map<QString, Money> byFraction;
    int condominiums = 0;
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(db())) {
        listings::FractionAccountRequest r;
        r.condominio = c.codigo;
        r.listagem = listings::AccountListing::PorLiquidar;
        r.detalhada = true;
        for (const db::Row& f : db().query(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ?"), {c.codigo}))
            r.fraccoes << f.text(u"CodFraccao");
        const listings::ListingOutcome one = listings::readListing(db(), context, [&](db::Database& d, const listings::ListingContext& lc) {
            return listings::listaContaCorrenteFraccoes(d, r, lc);
        });
        if (!std::holds_alternative<listings::ListingReport>(one))
            continue;
        ++condominiums;
        const auto& lr = std::get<listings::ListingReport>(one);
        const report::BuiltReport built = listings::builtReport(lr, {listings::asRows(lr.tabela1), {}}, 0);
        for (const report::Values& g : *built.values.findList(QStringLiteral("grupos"))) {
            Money owed;
            for (const report::Values& l : *g.findList(QStringLiteral("linhas")))
                owed += *Money::parse(l.text(QStringLiteral("divida")));
            byFraction[c.codigo + u'|' + g.text(QStringLiteral("fraccao"))] += owed;
        }
    }
    ASSERT_GT(condominiums, 0);
    auto nonZero = [](std::map<QString, Money> m) {
        std::erase_if(m, [](const auto& e) { return e.second == Money(); });
        return m;
    };
    EXPECT_EQ(nonZero(across), nonZero(byFraction));
    EXPECT_FALSE(nonZero(across).empty());
}
