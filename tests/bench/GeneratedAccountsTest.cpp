#include "generator/LargeDatabase.h"

#include "listings/AccountFigures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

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
