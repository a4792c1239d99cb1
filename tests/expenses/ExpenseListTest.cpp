// The expense list: which documents a filter lists, the orders of its
// titles with their directions, and the total of the whole filter.
#include "expenses/ExpenseList.h"

#include "ExpenseFixtures.h"

#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {

// Seeds four condominiums, and the tests expect the two created with a fourth argument, C3 and D4,
// never to be listed. Two third parties share one name, and every document uses one heading.
class ExpenseListTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Lua"));
        test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Inactivo"), QStringLiteral("3"));
        test::addCondominium(db(), QStringLiteral("D4"), QStringLiteral("Em obra"), QStringLiteral("1"));
        obras_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        // Another third party of the same name: a key tells them apart.
        obras2_ = test::addThirdParty(db(), QStringLiteral("Obras d'Água Lda"));
        luz_ = test::addThirdParty(db(), QStringLiteral("Electricidade"));
        const std::int64_t r = test::addHeading(db(), QStringLiteral("Limpeza"));
        // Arguments follow ExpenseRow's positional order, payment date then due date. e1 is paid
        // and has a due date, e2 is unpaid and due 2024-06-25, and e3 has neither.
        auto add = [&](const char* cond, bool receita, int n, std::int64_t f, QDate dt, std::int64_t cents,
                       QDate pag = {}, QDate venc = {}) {
            return test::ExpenseRow{QString::fromLatin1(cond), receita, n, f, r, dt, Money::fromCents(cents), pag, venc}
                .insert(db());
        };
        e1_ = add("A1", false, 1, obras_, QDate(2024, 6, 20), 750, QDate(2024, 6, 30), QDate(2024, 7, 1));
        e2_ = add("A1", false, 2, luz_, QDate(2024, 6, 19), 10000, {}, QDate(2024, 6, 25));
        e3_ = add("B2", false, 3, obras2_, QDate(2024, 1, 2), 1234);
        // The C3 and D4 rows are not kept; the tests only check that they never appear.
        add("C3", false, 1, obras_, QDate(2024, 6, 20), 500);
        add("D4", false, 1, obras_, QDate(2024, 6, 20), 500);
        // Revenue number 1 repeats e1's number, since the two modes number separately.
        r1_ = add("A1", true, 1, luz_, QDate(2024, 6, 21), 2000);
    }

    // Runs the list's own query through its table, so the result is what the screen would list;
    // title picks the column whose order is applied.
    std::vector<QStringList> rows(const ExpenseList& list, const ExpenseFilter& f, int title)
    {
        return list.table().rows(db(), list.query(f), title);
    }
    QStringList keys(const ExpenseList& list, const ExpenseFilter& f, int title = -1)
    {
        return list.table().keys(db(), list.query(f), title);
    }
    static QString k(std::int64_t key) { return QString::number(key); }

    std::int64_t obras_ = 0, obras2_ = 0, luz_ = 0;
    std::int64_t e1_ = 0, e2_ = 0, e3_ = 0, r1_ = 0;
};
LUMIRO_BOTH_ENGINES(ExpenseListTest);

} // namespace

TEST_P(ExpenseListTest, AFilterListsTheDocumentsOfItsModeOfActiveCondominiums)
{
    // The constructor flag picks expenses or revenues. The filter's own receitas flag is also set
    // before the revenue query.
    const ExpenseList despesas(false);
    const ExpenseList receitas(true);
    ExpenseFilter f;
    struct Case {
        const char* what;
        ExpenseFilter filter;
        QStringList keys;
    };
    auto with = [](auto change) {
        ExpenseFilter f;
        change(f);
        return f;
    };
    const std::vector<Case> cases{
        // No filter: every expense of A1 and B2, none of the inactive or
        // unfinished condominiums, no revenue.
        {"none", {}, {k(e1_), k(e2_), k(e3_)}},
        {"condominium", with([](ExpenseFilter& f) { f.codCondominio = QStringLiteral(" A1 "); }), {k(e1_), k(e2_)}},
        {"inactive condominium", with([](ExpenseFilter& f) { f.codCondominio = QStringLiteral("C3"); }), {}},
        {"third party by key", with([this](ExpenseFilter& f) { f.codFornecedor = obras_; }), {k(e1_)}},
        {"its namesake", with([this](ExpenseFilter& f) { f.codFornecedor = obras2_; }), {k(e3_)}},
        {"both dates included",
         with([](ExpenseFilter& f) {
             // e2 on 19 June and e1 on 20 June both match, so both bounds are inclusive.
             f.de = QDate(2024, 6, 19);
             f.ate = QDate(2024, 6, 20);
         }),
         {k(e1_), k(e2_)}},
        {"from a day", with([](ExpenseFilter& f) { f.de = QDate(2024, 6, 20); }), {k(e1_)}},
        {"up to a day", with([](ExpenseFilter& f) { f.ate = QDate(2024, 6, 19); }), {k(e2_), k(e3_)}},
        {"paid", with([](ExpenseFilter& f) { f.consulta = Consulta::Liquidadas; }), {k(e1_)}},
        {"unpaid", with([](ExpenseFilter& f) { f.consulta = Consulta::PorLiquidar; }), {k(e2_), k(e3_)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(despesas, c.filter), c.keys) << c.what;
    f.receitas = true;
    EXPECT_EQ(keys(receitas, f), QStringList{k(r1_)});
}

TEST_P(ExpenseListTest, RowsShowTheirValuesWithTheirCents)
{
    const ExpenseList despesas(false);
    ExpenseFilter f;
    f.codCondominio = QStringLiteral("A1");
    const std::vector<QStringList> r = rows(despesas, f, -1);
    ASSERT_EQ(r.size(), 2u);
    // e1 has thirteen columns; its value of 750 cents shows as "7,50", with the cents always
    // written.
    EXPECT_EQ(r[0],
              (QStringList{k(e1_), QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("Obras d'Água Lda"), QString(),
                           QStringLiteral("Limpeza"), QStringLiteral("2024"), QStringLiteral("20-06-2024"),
                           QStringLiteral("01-07-2024"), QStringLiteral("30-06-2024"), QStringLiteral("7,50"), QString(),
                           QString()}));
    EXPECT_EQ(r[1].at(ListaValor), QStringLiteral("100,00"));
    EXPECT_EQ(r[1].at(ListaDtPagamento), QString());

    const ExpenseList receitas(true);
    // IRS true shows as "X" in the revenue list. There the number column reads NReceita. A width
    // of 0 hides Sel for revenues and Irs for expenses.
    db().exec(QStringLiteral("UPDATE TDespesa SET IRS = ? WHERE CodDespesa = ?"), {true, r1_});
    f.receitas = true;
    EXPECT_EQ(rows(receitas, f, -1).at(0).at(ListaIrs), QStringLiteral("X"));
    EXPECT_EQ(receitas.table().columns.at(ListaNumero).select, QStringLiteral("TDespesa.NReceita"));
    EXPECT_EQ(receitas.table().columns.at(ListaSel).width, 0);
    EXPECT_EQ(despesas.table().columns.at(ListaIrs).width, 0);
}

// Each click reverses a flipping title's direction. The keys give numbers 1, 2, 3 and issue dates
// of 20 June, 19 June and 2 January for e1, e2 and e3.
TEST_P(ExpenseListTest, TheFlippingTitlesChangeDirectionOnEachClick)
{
    ExpenseList list(false);
    const ExpenseFilter f;
    // Numbers start descending: the first click lists them ascending.
    list.clicked(ListaNumero);
    EXPECT_EQ(keys(list, f, ListaNumero), (QStringList{k(e1_), k(e2_), k(e3_)}));
    list.clicked(ListaNumero);
    EXPECT_EQ(keys(list, f, ListaNumero), (QStringList{k(e3_), k(e2_), k(e1_)}));
    // Dates start ascending: the first click lists the newest first.
    list.clicked(ListaDtEmissao);
    EXPECT_EQ(keys(list, f, ListaDtEmissao), (QStringList{k(e1_), k(e2_), k(e3_)}));
    // A document without a due date comes after the dated ones either way.
    list.clicked(ListaDtVencimento);
    EXPECT_EQ(keys(list, f, ListaDtVencimento), (QStringList{k(e1_), k(e2_), k(e3_)}));
    list.clicked(ListaDtVencimento);
    EXPECT_EQ(keys(list, f, ListaDtVencimento), (QStringList{k(e2_), k(e1_), k(e3_)}));
    // The other titles keep ascending.
    list.clicked(ListaTerceiro);
    list.clicked(ListaTerceiro);
    EXPECT_EQ(keys(list, f, ListaTerceiro), (QStringList{k(e2_), k(e1_), k(e3_)}));
    list.clicked(ListaValor);
    // Values of 750, 1234 and 10000 cents give e1, e3, e2 ascending.
    EXPECT_EQ(keys(list, f, ListaValor), (QStringList{k(e1_), k(e3_), k(e2_)}));
    EXPECT_EQ(keys(list, f, ListaCondominio), (QStringList{k(e1_), k(e2_), k(e3_)}));
}

TEST_P(ExpenseListTest, TheTotalCoversTheWholeFilter)
{
    const ExpenseList list(false);
    ExpenseFilter f;
    // 750 + 10000 + 1234 = 11984 cents over A1 and B2, whatever the rows shown; the inactive
    // condominiums and the revenue add nothing.
    EXPECT_EQ(list.table().totals(db(), list.query(f)), std::vector<Money>{Money::fromCents(750 + 10000 + 1234)});
    f.codCondominio = QStringLiteral("B2");
    f.consulta = Consulta::Liquidadas;
    // B2's only expense is unpaid, so the paid filter totals zero, still as one entry.
    EXPECT_EQ(list.table().totals(db(), list.query(f)), std::vector<Money>{Money()});
}

// Only a non-blank condominium together with the unpaid view allows transfer orders; a code of
// spaces counts as none.
TEST(ExpenseListRules, TransferOrdersNeedACondominiumAndTheUnpaid)
{
    struct Case {
        const char* condominio;
        Consulta consulta;
        bool allowed;
    } const cases[] = {
        {"A1", Consulta::PorLiquidar, true},
        {"A1", Consulta::Todas, false},
        {"A1", Consulta::Liquidadas, false},
        {"", Consulta::PorLiquidar, false},
        {"  ", Consulta::PorLiquidar, false},
    };
    for (const Case& c : cases) {
        ExpenseFilter f;
        f.codCondominio = QString::fromLatin1(c.condominio);
        f.consulta = c.consulta;
        EXPECT_EQ(permiteOrdensTransferencia(f), c.allowed) << c.condominio << int(c.consulta);
    }
}
