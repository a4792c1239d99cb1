/*
 * Tests the logic behind the movements window for one account. Movements::listing turns a
 * selection into a query or a refusal. Movements::list().rows reads the grid ordered by a chosen
 * column, and Movements::figures works out the balances. The fixture's `run` chains these three in
 * that order with a fixed day of 10 June 2024, and asks for rows and figures only when a query
 * came back. The tests cover the four figures with and without a period, then filters on amount,
 * dates and description, manual movements, headings and the sort orders.
 */
#include "banking/Movements.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

class MovementsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        // A second account lets the tests show that its movements never enter any figure of the
        // first.
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        outra = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        // One heading, 'Água', used by the heading filter; its key is kept for adding movements
        // under it.
        rubrica = db().insert(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES ('Água')"), {},
                              QStringLiteral("CodRubrica"));
    }
    // What the window shows for a selection: the refusal, the grid's rows
    // in the order of a title (by date by default) and the figures.
    struct Listed {
        int refusal = 0;
        std::vector<QStringList> rows;
        MovementFigures figures;
    };
    // A selection with conta 0 falls back to the fixture's first account. `title` is the grid
    // column the rows are ordered by.
    Listed run(MovementsSelection s = {}, int title = Movements::Data)
    {
        if (s.conta == 0)
            s.conta = conta;
        const MovementsListing listing = Movements::listing(db(), s);
        Listed out{listing.refusal, {}, {}};
        // A refused selection has no query, so rows stay empty and the figures keep their
        // defaults.
        if (listing.query) {
            out.rows = Movements::list().rows(db(), *listing.query, title);
            // The figures also receive the listing, so the total can follow the listed rows while
            // the other figures cover the whole account.
            out.figures = Movements::figures(db(), s, listing, kToday);
        }
        return out;
    }
    static std::vector<QString> descriptions(const Listed& r)
    {
        std::vector<QString> out;
        for (const QStringList& m : r.rows)
            out.push_back(m.at(Movements::Descricao));
        return out;
    }
    MovementsSelection filter(MovementFilterField field, lists::Condition condition, const char* value)
    {
        MovementsSelection s;
        s.campo = field;
        s.condicao = condition;
        s.valor = QString::fromUtf8(value);
        return s;
    }

    // A fixed day keeps the balance at today independent of the clock.
    const QDate kToday{2024, 6, 10};
    std::int64_t conta = 0;
    std::int64_t outra = 0;
    std::int64_t rubrica = 0;
};
LUMIRO_BOTH_ENGINES(MovementsTest);

TEST_P(MovementsTest, TheFourFiguresCountWhatEachStandsFor)
{
    test::addMovement(db(), conta, {2024, 3, 5}, euros("100"), QStringLiteral("MR"), {2024, 3, 6},
                      QStringLiteral("Conferido"));
    test::addMovement(db(), conta, {2024, 4, 1}, euros("-30,50"), QStringLiteral("LM"), {},
                      QStringLiteral("Por conferir"));
    test::addMovement(db(), conta, {2024, 7, 1}, euros("0,5"), QStringLiteral("MR"), {}, QStringLiteral("Futuro"));
    // The 999 sits in the other account and must show up in no figure.
    test::addMovement(db(), outra, {2024, 3, 5}, euros("999"));

    // No "até": the balance at today leaves the later movement out.
    Listed r = run();
    // The default order is by movement date, newest first.
    EXPECT_EQ(descriptions(r), (std::vector<QString>{"Futuro", "Por conferir", "Conferido"}));
    // The book balance counts every movement, the later one included: 100 - 30,50 + 0,50 = 70. The
    // reconciled figure counts only the one with a value date, 100. The balance at today leaves
    // out 1 July: 100 - 30,50 = 69,50.
    EXPECT_EQ(r.figures.contabilistico, euros("70"));
    EXPECT_EQ(r.figures.conferido, euros("100"));
    EXPECT_EQ(r.figures.saldoEmDia, kToday);
    EXPECT_EQ(r.figures.saldoEm, euros("69,50"));
    EXPECT_EQ(r.figures.total, euros("70"));
    // The caption's language follows the text offset passed in, Portuguese at 0.
    EXPECT_EQ(Movements::saldoEmCaption(r.figures.saldoEmDia, 0), QStringLiteral("Saldo em 10-06-2024"));
    EXPECT_EQ(Movements::saldoEmCaption(r.figures.saldoEmDia, kSpanishOffset), QStringLiteral("Saldo en 10-06-2024"));
    // Cells after the first: movement date, value date (empty), origin, description, amount and a
    // last cell, empty for this MR row and "X" for the LM row below.
    EXPECT_EQ(r.rows.front().mid(1), (QStringList{"01-07-2024", "", "MR", "Futuro", "0,50", ""}));
    EXPECT_EQ(r.rows[1].mid(2), (QStringList{"", "LM", "Por conferir", "-30,50", "X"}));

    // A period: the figures of the account stay whole, the total is the rows'.
    MovementsSelection s;
    s.desde = {2024, 3, 1};
    s.ate = {2024, 3, 31};
    // Only March is listed. The book balance stays 70, while the balance date moves to the
    // period's end and the balance becomes 100.
    r = run(s);
    EXPECT_EQ(descriptions(r), (std::vector<QString>{"Conferido"}));
    EXPECT_EQ(r.figures.contabilistico, euros("70"));
    EXPECT_EQ(r.figures.saldoEmDia, QDate(2024, 3, 31));
    EXPECT_EQ(r.figures.saldoEm, euros("100"));
    EXPECT_EQ(r.figures.total, euros("100"));

    // Nothing in the period: an empty grid and every figure 0.
    s.desde = {2025, 1, 1};
    s.ate = {};
    // A start date after every movement lists nothing and is not a refusal; every figure, the book
    // balance included, is then 0.
    r = run(s);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.refusal, 0);
    EXPECT_EQ(r.figures.contabilistico, Money());
    EXPECT_EQ(r.figures.saldoEm, Money());
    EXPECT_EQ(r.figures.conferido, Money());
}

TEST_P(MovementsTest, FiltersReadTheirValueAsTheFieldHoldsIt)
{
    // The first two movements swap the same day and month between their two dates, so reading a
    // typed date month first would pick the wrong row.
    test::addMovement(db(), conta, {2024, 3, 5}, euros("12,70"), QStringLiteral("MR"), {2024, 5, 3},
                      QStringLiteral("Água d´Ouro"), rubrica);
    test::addMovement(db(), conta, {2024, 5, 3}, euros("13"), QStringLiteral("LM"), {2024, 3, 5},
                      QStringLiteral("Luz"));
    test::addMovement(db(), conta, {2024, 5, 4}, euros("112,50"), QStringLiteral("MR"), {},
                      QStringLiteral("Gás"));
    using C = lists::Condition;
    struct Case {
        MovementFilterField field;
        C condition;
        const char* value;
        std::vector<QString> expected;
    };
    // "12.7" with a dot equals 12,70, and Greater leaves the equal row out. Parte "2,5" matches
    // only 112,50. An unreadable "abc" or the impossible 31-02-2024 drops the filter, so all three
    // are listed. A typed straight apostrophe finds the ´ in the stored description, and "%" is
    // not a wildcard and finds nothing.
    const std::vector<Case> cases{
        // Amounts compare in exact cents.
        {MovementFilterField::Valor, C::Equal, "12,70", {"Água d´Ouro"}},
        {MovementFilterField::Valor, C::Equal, "12.7", {"Água d´Ouro"}},
        {MovementFilterField::Valor, C::Greater, "12,70", {"Gás", "Luz"}},
        {MovementFilterField::Valor, C::Parte, "2,5", {"Gás"}},
        {MovementFilterField::Valor, C::Parte, "abc", {"Gás", "Luz", "Água d´Ouro"}},
        // Dates are typed day first.
        {MovementFilterField::DataMovimento, C::Equal, "05-03-2024", {"Água d´Ouro"}},
        {MovementFilterField::DataMovimento, C::Parte, "03-05-2024", {"Luz"}},
        {MovementFilterField::DataMovimento, C::GreaterOrEqual, "03-05-2024", {"Gás", "Luz"}},
        {MovementFilterField::DataValor, C::Equal, "05-03-2024", {"Luz"}},
        {MovementFilterField::DataValor, C::Less, "31-12-2024", {"Luz", "Água d´Ouro"}},
        {MovementFilterField::DataMovimento, C::Equal, "31-02-2024", {"Gás", "Luz", "Água d´Ouro"}},
        // An apostrophe is searched as it is stored.
        {MovementFilterField::Descricao, C::Parte, "d'ouro", {"Água d´Ouro"}},
        {MovementFilterField::Descricao, C::Parte, "%", {}},
        {MovementFilterField::Descricao, C::Less, "H", {"Gás", "Água d´Ouro"}},
    };
    // The total is that of the rows listed, the account's figures stay whole.
    const auto expectFigures = [](const Listed& r, const char* value) {
        Money listed;
        for (const QStringList& row : r.rows)
            listed = listed + Money::parse(row.at(Movements::Valor)).value_or(Money());
        EXPECT_EQ(r.figures.total, listed) << value;
        EXPECT_EQ(r.figures.contabilistico, r.rows.empty() ? Money() : euros("138,20")) << value;
    };
    for (const Case& c : cases) {
        const Listed r = run(filter(c.field, c.condition, c.value));
        EXPECT_EQ(descriptions(r), c.expected) << c.value;
        expectFigures(r, c.value);
    }

    MovementsSelection manual;
    manual.apenasManuais = true;
    // Only the "MR" movements remain, ordered by amount ascending: 12,70 before 112,50.
    Listed r = run(manual, Movements::Valor);
    EXPECT_EQ(descriptions(r), (std::vector<QString>{"Água d´Ouro", "Gás"}));
    expectFigures(r, "manuais");
    MovementsSelection heading;
    // Surrounding spaces and case are ignored when the heading is looked up.
    heading.rubrica = QStringLiteral(" água ");
    r = run(heading);
    EXPECT_EQ(descriptions(r), (std::vector<QString>{"Água d´Ouro"}));
    expectFigures(r, "rubrica");
    heading.rubrica = QStringLiteral("Nenhuma");
    // A heading that does not exist refuses the selection.
    EXPECT_EQ(run(heading).refusal, txt::RubricaInexistente);
    MovementsSelection missing;
    missing.conta = 999;
    EXPECT_EQ(run(missing).refusal, txt::ContaInexistente);

    // By value date, the unreconciled last; by description in Portuguese order.
    EXPECT_EQ(descriptions(run({}, Movements::DataValor)), (std::vector<QString>{"Água d´Ouro", "Luz", "Gás"}));
    // Portuguese order puts Água among the A's, before Gás and Luz.
    EXPECT_EQ(descriptions(run({}, Movements::Descricao)), (std::vector<QString>{"Água d´Ouro", "Gás", "Luz"}));
}
