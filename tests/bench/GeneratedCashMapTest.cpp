#include "generator/LargeDatabase.h"

#include "listings/CashMap.h"
#include "listings/CondominiumsAccount.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <array>

using namespace lumiro;

class GeneratedCashMap : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(GeneratedCashMap);

// The cash map of a generated firm, every document of its years: each
// method's entries and exits in the summary are the sums of its detail rows.
TEST_P(GeneratedCashMap, EachMethodsTotalsAreTheSumsOfItsDetailRows)
{
    bench::GeneratorOptions o;
    o.seed = 5;
    o.scale = 0.005;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    const listings::ListingOutcome outcome = listings::readListing(
        db(), {}, [](db::Database& d, const listings::ListingContext& c) { return listings::listaMapaCaixa(d, {}, c); });
    const auto& report = std::get<listings::ListingReport>(outcome);
    std::array<Money, listings::kPaymentMethods> in{};
    std::array<Money, listings::kPaymentMethods> out{};
    int rows = 0;
    for (const db::Row& row : listings::asRows(report.criterios)) {
        const int kind = int(row.integer(u"Campo7"));
        if (kind == 1 && row.integer(u"Campo8") == 1)
            continue;   // the filler row
        // The label tells the method back: "N", "C", "MB", "T", "DD", "CTT", anything else "Outra".
        static const QStringList labels{QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("MB"), QStringLiteral("T"),
                                        QStringLiteral("DD"), QStringLiteral("\x01"), QStringLiteral("CTT")};
        qsizetype method = labels.indexOf(row.text(u"Campo1"));
        if (method < 0)
            method = qsizetype(listings::PaymentMethod::Outra);
        (kind == 4 ? out : in)[std::size_t(method)] += row.money(u"Campo6");
        ++rows;
    }
    EXPECT_GT(rows, 100);
    int i = 0;
    Money moved;
    for (const db::Row& row : listings::asRows(report.tabela1)) {
        EXPECT_EQ(row.money(u"Campo3"), in[std::size_t(i)]) << row.text(u"Campo1").toStdString();
        EXPECT_EQ(row.money(u"Campo4"), out[std::size_t(i)]) << row.text(u"Campo1").toStdString();
        moved += row.money(u"Campo3") + row.money(u"Campo4");
        ++i;
    }
    EXPECT_EQ(i, listings::kPaymentMethods);
    EXPECT_NE(moved, Money());
}

// The condominiums' current account of a generated firm: on every row the
// economic balance is the cash balance plus what is to receive less what is
// to pay.
TEST_P(GeneratedCashMap, EachCondominiumsEconomicBalanceIsCashPlusToReceiveLessToPay)
{
    bench::GeneratorOptions o;
    o.seed = 9;
    o.scale = 0.005;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    for (const bool fundo : {false, true}) {
        listings::CondominiumsAccountRequest r;
        r.correntes = true;
        r.fundoReserva = fundo;
        r.ate = QDate(2024, 6, 30);
        const listings::ListingOutcome outcome = listings::readListing(
            db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                return listings::listaContaCorrenteCondominios(d, r, c);
            });
        const auto rows = listings::asRows(std::get<listings::ListingReport>(outcome).tabela1);
        EXPECT_FALSE(rows.empty());
        Money moved;
        for (const db::Row& row : rows) {
            EXPECT_EQ(row.money(u"Campo3"), row.money(u"Campo4") + row.money(u"Campo5") - row.money(u"Campo6"))
                << row.text(u"Campo1").toStdString();
            moved += row.money(u"Campo5");
        }
        EXPECT_NE(moved, Money());
    }
}
