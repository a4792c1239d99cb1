/*
 * Checks the receipt register list: its sort order for each column, its filters for condominium,
 * date range and payer together with the matching total, and the list of payers offered for a
 * condominium. seed() builds two condominiums, three payers and five receipts, then deletes one
 * payer, so one receipt points at a payer row that no longer exists. keys() runs the register's
 * query for a filter and returns the row keys as strings in list order, and keysOf() puts the
 * expected receipt codes into that same string form so the two lists can be compared.
 */
#include "receivables/ReceiptRegister.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

class ReceiptRegisterTest : public test::EngineTest {
protected:
    // Receipts r1 to r4 belong to condominium A. The receipt of B must never show up in A's lists,
    // even though its date and payer match some of A's.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B"), QStringLiteral("Mar"));
        rita = test::addPayer(db(), QStringLiteral("Rita"));
        bruno = test::addPayer(db(), QStringLiteral("Bruno"));
        gone = test::addPayer(db(), QStringLiteral("Zé"));
        // Number, date, payer, value: ties on date and value, a payer deleted
        // afterwards, one receipt of another condominium.
        r1 = receipt("A", 1, QDate(2024, 4, 1), rita, "10,00");
        r2 = receipt("A", 2, QDate(2024, 4, 15), bruno, "12,50");
        r3 = receipt("A", 3, QDate(2024, 4, 30), gone, "10,00");
        r4 = receipt("A", 4, QDate(2024, 4, 15), rita, "7,00");
        receipt("B", 1, QDate(2024, 4, 15), rita, "99,00");
        // The delete comes after r3 is written, so r3 keeps a payer code with no row behind it.
        db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {gone});
    }
    std::int64_t receipt(const char* c, int n, const QDate& data, std::int64_t pagador, const char* valor)
    {
        return test::addReceipt(db(), QString::fromLatin1(c), {.data = data,
                                                               .numero = n,
                                                               .pagador = pagador,
                                                               .valor = eur(valor)});
    }
    // Sorts by receipt number unless a column is given.
    QStringList keys(const ReceiptRegisterFilter& f, int column = RegistoNumero)
    {
        return receiptRegister().keys(db(), receiptRegisterQuery(f), column);
    }
    static QStringList keysOf(std::initializer_list<std::int64_t> codes)
    {
        QStringList out;
        for (std::int64_t c : codes)
            out << QString::number(c);
        return out;
    }
    // A filter for one condominium with no date or payer limits set.
    ReceiptRegisterFilter of(const char* c = "A")
    {
        ReceiptRegisterFilter f;
        f.condominio = QString::fromLatin1(c);
        return f;
    }
    std::int64_t rita = 0, bruno = 0, gone = 0;
    std::int64_t r1 = 0, r2 = 0, r3 = 0, r4 = 0;
};

// Number and date sort newest first with ties by key descending, so r4 comes before r2 on 15-04.
// Payer and value sort ascending with ties by key ascending, so r1 comes before r3 at 10,00, and a
// missing payer name goes last.
TEST_P(ReceiptRegisterTest, EachLabelOrdersWithTiesByKey)
{
    struct Case {
        int column;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {RegistoNumero, keysOf({r4, r3, r2, r1})},
        {RegistoData, keysOf({r3, r4, r2, r1})},
        // The receipt whose payer is gone is listed, without a name last.
        {RegistoPagador, keysOf({r2, r1, r4, r3})},
        {RegistoValor, keysOf({r4, r1, r3, r2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(keys(of(), c.column), c.expected);
    }
    // In number order the rows are r4, r3, r2, r1, which fixes the indexes used below.
    const std::vector<QStringList> rows = receiptRegister().rows(db(), receiptRegisterQuery(of()), RegistoNumero);
    ASSERT_EQ(rows.size(), 4u);
    // r3's payer is gone, so its name cell is empty, not an error.
    EXPECT_EQ(rows[1][RegistoPagador], QString());
    EXPECT_EQ(rows[3][RegistoPagador], QStringLiteral("Rita"));
    // The value cell drops the trailing zero, 12,50 becomes 12,5, and dates are shown
    // day-month-year.
    EXPECT_EQ(rows[2][RegistoValor], QStringLiteral("12,5"));
    EXPECT_EQ(rows[2][RegistoData], QStringLiteral("15-04-2024"));
}

// Both date bounds are inclusive, and a null QDate leaves that end open. A payer code of 0 applies
// no payer filter. Example: on 15-04 alone the list is r4 and r2, for a total of 7,00 + 12,50 =
// 19,50.
TEST_P(ReceiptRegisterTest, DatesAndPayerNarrowTheListAndItsTotal)
{
    struct Case {
        const char* what;
        QDate de, ate;
        std::int64_t pagador;
        QStringList expected;
        Money total;
    };
    const std::vector<Case> cases{
        {"one day", QDate(2024, 4, 15), QDate(2024, 4, 15), 0, keysOf({r4, r2}), eur("19,50")},
        {"from a day", QDate(2024, 4, 16), QDate(), 0, keysOf({r3}), eur("10,00")},
        {"until a day", QDate(), QDate(2024, 4, 1), 0, keysOf({r1}), eur("10,00")},
        {"a payer", QDate(), QDate(), rita, keysOf({r4, r1}), eur("17,00")},
        {"nothing", QDate(2024, 5, 1), QDate(), 0, {}, Money()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiptRegisterFilter f = of();
        f.de = c.de;
        f.ate = c.ate;
        f.codPagador = c.pagador;
        EXPECT_EQ(keys(f), c.expected);
        // One total comes back for this query, and it must match the filtered rows.
        const std::vector<Money> totals = receiptRegister().totals(db(), receiptRegisterQuery(f));
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(totals[0], c.total);
    }
}

TEST_P(ReceiptRegisterTest, ThePayerBoxOffersThePayersWithReceiptsThere)
{
    // Only payers with receipts in A are offered, and the deleted payer is left out. The
    // second-created payer comes first, so the order is not by key.
    const std::vector<banking::KeyedChoice> a = pagadoresComRecibos(db(), QStringLiteral("A"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].key, bruno);
    EXPECT_EQ(a[1].key, rita);
    // B has one receipt, so only that receipt's payer is offered.
    const std::vector<banking::KeyedChoice> b = pagadoresComRecibos(db(), QStringLiteral("B"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, QStringLiteral("Rita"));
}

// Runs the suite on SQLite and PostgreSQL, with readable instance names.
INSTANTIATE_TEST_SUITE_P(Engines, ReceiptRegisterTest,
                         ::testing::Values(db::Backend::Sqlite, db::Backend::Postgres), test::backendName);
