// Report 101's values: the marked expenses of the condominium with its
// principal account, and the place and date line.
#include "expenses/TransferOrders.h"

#include "ExpenseFixtures.h"

#include "core/SetupRow.h"
#include "core/db/RowWrite.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Each test starts from the condominiums, accounts and expenses seeded here. LUMIRO_BOTH_ENGINES
// below instantiates the fixture, so each TEST_P runs once for every parameter that macro
// supplies.
class TransferOrdersTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Lua"));
        // A1 is linked to both accounts, but only "Banco Principal" is its principal one, while
        // B2's principal is "Banco Geral". The report for A1 must therefore pick account 222, not
        // the account linked first.
        const std::int64_t geral = account("Banco Geral", "111");
        const std::int64_t principal = account("Banco Principal", "222");
        link("A1", geral, false);
        link("A1", principal, true);
        link("B2", geral, true);
        const std::int64_t zeta = test::addThirdParty(db(), QStringLiteral("Zeta Obras"));
        const std::int64_t agua = test::addThirdParty(db(), QStringLiteral("Águas do Sul"));
        const std::int64_t r = test::addHeading(db(), QStringLiteral("Obras"));
        // Amounts are in cents: 75000 is 750,00 and 1250 is 12,50, the two expenses the first test
        // expects. b1_ belongs to B2 and receita_ is a revenue (second field true), so both must
        // be dropped.
        a1_ = test::ExpenseRow{QStringLiteral("A1"), false, 4, zeta, r, QDate(2024, 5, 2), Money::fromCents(75000)}.insert(db());
        a2_ = test::ExpenseRow{QStringLiteral("A1"), false, 5, agua, r, QDate(2024, 5, 3), Money::fromCents(1250)}.insert(db());
        b1_ = test::ExpenseRow{QStringLiteral("B2"), false, 1, agua, r, QDate(2024, 5, 3), Money::fromCents(999)}.insert(db());
        receita_ = test::ExpenseRow{QStringLiteral("A1"), true, 1, agua, r, QDate(2024, 5, 3), Money::fromCents(500)}.insert(db());
    }

    // Inserts a bank account and returns the key insertRow reports for the CodConta column, which
    // link() then uses.
    std::int64_t account(const char* banco, const char* conta)
    {
        return db::insertRow(db(), QStringLiteral("contas.TConta"),
                             {{QStringLiteral("Banco"), QString::fromUtf8(banco)}, {QStringLiteral("Conta"), QString::fromUtf8(conta)}},
                             QStringLiteral("CodConta"));
    }
    void link(const char* cond, std::int64_t conta, bool principal)
    {
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), QString::fromLatin1(cond)}, {QStringLiteral("CodConta"), conta},
                       {QStringLiteral("ContaPrincipal"), principal}});
    }
    // Flattens the report's "linhas" list into "third party/amount" strings in report order. A
    // missing list gives an empty result, the same as a list with no lines.
    QStringList names(const report::Values& v)
    {
        QStringList out;
        if (const std::vector<report::Values>* linhas = v.findList(QStringLiteral("linhas")))
            for (const report::Values& l : *linhas)
                out << l.text(QStringLiteral("terceiro")) + QLatin1Char('/') + l.text(QStringLiteral("valor"));
        return out;
    }
    // Expenses are chosen by key in text form, which is how the transfer order options take them.
    static QString k(std::int64_t key) { return QString::number(key); }

    std::int64_t a1_ = 0, a2_ = 0, b1_ = 0, receita_ = 0;
};
LUMIRO_BOTH_ENGINES(TransferOrdersTest);

} // namespace

// The keys include B2's expense, a revenue and 9999, which matches no expense. Only a1_ and a2_
// should reach the lines, with Águas listed before Zeta although a1_ is passed first.
TEST_P(TransferOrdersTest, TheMarkedExpensesOfTheCondominiumGoOutOfItsPrincipalAccount)
{
    // Another condominium's expense, a revenue and an unknown key are left
    // out; the lines go by third party.
    const report::Values v =
        transferOrderValues(db(), {QStringLiteral("A1"), {k(a1_), k(b1_), k(receita_), QStringLiteral("9999"), k(a2_)}},
                            QDate(2024, 6, 1));
    EXPECT_EQ(v.text(QStringLiteral("banco")), QStringLiteral("Banco Principal"));
    EXPECT_EQ(v.text(QStringLiteral("conta")), QStringLiteral("222"));
    EXPECT_EQ(v.text(QStringLiteral("nome")), QStringLiteral("Sol"));
    EXPECT_EQ(names(v), (QStringList{QStringLiteral("Águas do Sul/12,50"), QStringLiteral("Zeta Obras/750,00")}));
    // 750,00 + 12,50. The revenue's 5,00 and B2's 9,99 are not added.
    EXPECT_EQ(v.text(QStringLiteral("total")), QStringLiteral("762,50"));

    // Without a principal account the orders have no lines.
    db().exec(QStringLiteral("UPDATE TContaCondom SET ContaPrincipal = ?"), {false});
    // With every ContaPrincipal cleared, A1 has no principal account, so even a valid key yields
    // no lines and a zero total.
    const report::Values none = transferOrderValues(db(), {QStringLiteral("A1"), {k(a1_)}}, QDate(2024, 6, 1));
    EXPECT_TRUE(names(none).isEmpty());
    EXPECT_EQ(none.text(QStringLiteral("total")), QStringLiteral("0,00"));
}

TEST_P(TransferOrdersTest, ThePlaceAndDateAreTomorrowsWhenTheSettingsPrintThem)
{
    SetupRow::write(db(), {{QStringLiteral("Local"), QStringLiteral("Lisboa")}, {QStringLiteral("Imprime"), true}});
    // 31-12-2024 plus one day crosses the year into 01-01-2025, which follows the place and a
    // comma.
    EXPECT_EQ(localData(SetupRow::read(db()), QDate(2024, 12, 31)), QStringLiteral("Lisboa, 01-01-2025"));
    SetupRow::write(db(), {{QStringLiteral("Imprime"), false}});
    // With Imprime false the line is empty whatever Local holds.
    EXPECT_EQ(localData(SetupRow::read(db()), QDate(2024, 12, 31)), QString());
}
