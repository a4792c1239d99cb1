// The debtors grid on both engines: each criterion, the litigation and
// e-mail filters, the owner's credits told apart by payer code, and the
// amount's two formats.
#include "correspondence/DebtorRows.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007, fraction "  12" owned by P (Pedro Alves) with notices
// due 05-02-2025 (60,00) and 05-04-2025 (40,00), P's credit of 25,00 on it
// and a credit of 10,00 of a former owner also named Pedro Alves.
// Fraction "   3", owned by Q, owes 0 in all (a notice and its reversal).
class DebtorRowsTest : public test::EngineTest {
protected:
    // The owner's e-mail flag and the fraction's litigation state are set to Null on purpose; the
    // filter test relies on both. Fraction "   3" never shows in this file's listings: its two
    // notices cancel out, and the value test adds 0,50 to it.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        p = test::addPayer(db(), {.nome = QStringLiteral("Pedro Alves"), .lmMaisEmail = db::Value()});
        former = test::addPayer(db(), QStringLiteral("Pedro Alves"));
        q = test::addPayer(db(), QStringLiteral("Quim"));
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QStringLiteral("  12"),
                                                         .proprietario = p,
                                                         .codEstadoContenc = db::Value()});
        test::addFraction(db(), QStringLiteral("0007"), {.codigo = QStringLiteral("   3"), .proprietario = q});
        notice("  12", p, QDate(2025, 2, 5), Money::fromUnits(60));
        notice("  12", former, QDate(2025, 4, 5), Money::fromUnits(40));
        notice("   3", q, QDate(2025, 1, 5), Money::fromUnits(30));
        notice("   3", q, QDate(2025, 1, 6), Money::fromUnits(-30));
        credit("  12", p, Money::fromUnits(25));
        credit("  12", former, Money::fromUnits(10));
    }
    void notice(const char* fraction, std::int64_t payer, const QDate& due, Money debito)
    {
        test::addOwedNotice(db(), QString::fromLatin1(fraction), payer, due, debito);
    }
    void credit(const char* fraction, std::int64_t payer, Money amount)
    {
        test::creditRow(QString::fromLatin1(fraction), payer, amount).insert(db());
    }
    // The upper date is cleared, so both date ends are open, and credits are off; each case then
    // sets only what it tests.
    Criteria base()
    {
        Criteria c = Criteria::initial(QDate(2025, 6, 1));
        c.condominio1 = QStringLiteral("0007");
        c.ate1 = QDate();
        c.incluirCreditos = false;
        return c;
    }
    // The listed fractions with their amount's text.
    QStringList listed(const Criteria& c, const QDate& today = QDate(2025, 6, 1))
    {
        QStringList out;
        for (const DebtorRow& r : debtorRows(db(), c, today, FractionSort::None))
            out << r.fraction.codFraccao + QStringLiteral("=") + debtText(r);
        return out;
    }
    std::int64_t p = 0, former = 0, q = 0;
};

} // namespace

TEST_P(DebtorRowsTest, EachCriterionCountsItsNotices)
{
    struct Case {
        const char* what;
        Criterion criterio;
        QDate desde, ate;
        int dias;
        std::int64_t minimo;
        std::optional<std::int64_t> maximo;
        QDate today;
        QStringList expected;
    };
    const QDate june(2025, 6, 1);
    // The "values 50 to 90" case shows that the value bounds apply to the fraction's sum: the
    // 60,00 notice alone would fit, yet the 100,00 total does not, so nothing is listed.
    const Case cases[] = {
        {"from 01-03", Criterion::Datas, QDate(2025, 3, 1), {}, 0, 0, {}, june, {"  12=40,00"}},
        {"up to the due day itself", Criterion::Datas, {}, QDate(2025, 2, 5), 0, 0, {}, june, {"  12=60,00"}},
        {"both ends open", Criterion::Datas, {}, {}, 0, 0, {}, june, {"  12=100,00"}},
        {"a range with nothing due", Criterion::Datas, QDate(2025, 2, 6), QDate(2025, 4, 4), 0, 0, {}, june, {}},
        {"0 days after both dates", Criterion::Antiguidade, {}, {}, 0, 0, {}, june, {"  12=100,00"}},
        {"0 days on the second due day", Criterion::Antiguidade, {}, {}, 0, 0, {}, QDate(2025, 4, 5), {"  12=100,00"}},
        {"more than 30 days old on 01-05", Criterion::Antiguidade, {}, {}, 30, 0, {}, QDate(2025, 5, 1), {"  12=60,00"}},
        {"values 50 to 90", Criterion::Valores, {}, {}, 0, 50, 90, june, {}},
        {"values 0 to 100, a bound included", Criterion::Valores, {}, {}, 0, 0, 100, june, {"  12=100,00"}},
        {"values from 100, no upper bound", Criterion::Valores, {}, {}, 0, 100, std::nullopt, june, {"  12=100,00"}},
        {"values from 101", Criterion::Valores, {}, {}, 0, 101, std::nullopt, june, {}},
    };
    for (const Case& c : cases) {
        Criteria cr = base();
        cr.criterio = c.criterio;
        cr.desde1 = c.desde;
        cr.ate1 = c.ate;
        cr.dias = c.dias;
        cr.valorMinimo = Money::fromUnits(c.minimo);
        cr.valorMaximo = c.maximo ? std::optional(Money::fromUnits(*c.maximo)) : std::nullopt;
        EXPECT_EQ(listed(cr, c.today), c.expected) << c.what;
    }
    // With no condominium, or with one that has no fractions, the grid is empty.
    Criteria none = base();
    none.condominio1.clear();
    EXPECT_TRUE(listed(none).isEmpty());
    none.condominio1 = QStringLiteral("0009");
    EXPECT_TRUE(listed(none).isEmpty());
}

TEST_P(DebtorRowsTest, OnlyTheOwnersOwnCreditsAreSubtractedWhateverTheirDate)
{
    // From 01-03 only the April notice of 40,00 counts, while P's undated credit of 25,00 is still
    // subtracted: 40 − 25 = 15,00. The namesake's 10,00 is not subtracted, because credits are
    // matched by payer code, not by name.
    Criteria c = base();
    c.desde1 = QDate(2025, 3, 1);
    c.incluirCreditos = true;
    // 40,00 less P's 25,00; the namesake's 10,00 stays his.
    EXPECT_EQ(listed(c), QStringList{"  12=15,00"});
    // Credits above the debt: the row stays, negative.
    credit("  12", p, Money::fromUnits(20));
    // 15 − 20 = −5,00: with credits on, the row is still listed when the balance is negative.
    EXPECT_EQ(listed(c), QStringList{"  12=-5,00"});
    credit("  12", p, Money::fromUnits(-5));
    // A −5,00 credit brings the balance to exactly 0,00, and the row still shows, in the
    // whole-zero format.
    EXPECT_EQ(listed(c), QStringList{"  12=0,00"});
    c.incluirCreditos = false;
    EXPECT_EQ(listed(c), QStringList{"  12=40,00"});
}

// "Not in litigation" matches a Null state, "in litigation" matches any state, and a given state
// matches only its own code.
TEST_P(DebtorRowsTest, LitigationAndTheEmailExclusionFilterTheFractions)
{
    const auto estado = test::RowBuilder(QStringLiteral("TEstadoContenc"))
                            .set(QStringLiteral("Nome"), QStringLiteral("Obras"))
                            .insert(db(), QStringLiteral("CodEstadoContenc"));
    Criteria c = base();
    c.contencioso = {Litigation::Kind::NotInLitigation, 0};
    EXPECT_EQ(listed(c), QStringList{"  12=100,00"}); // a Null state
    c.contencioso = {Litigation::Kind::InLitigation, 0};
    EXPECT_TRUE(listed(c).isEmpty());
    db().exec(QStringLiteral("UPDATE TFraccao SET CodEstadoContenc = ? WHERE CodFraccao = '  12'"), {estado});
    EXPECT_EQ(listed(c), QStringList{"  12=100,00"});
    c.contencioso = {Litigation::Kind::State, estado};
    EXPECT_EQ(listed(c), QStringList{"  12=100,00"});
    c.contencioso = {Litigation::Kind::State, estado + 1};
    EXPECT_TRUE(listed(c).isEmpty());

    c.contencioso = {};
    // The e-mail exclusion keeps an owner only when his flag is 0: a Null flag, a flag of 1 and a
    // fraction without an owner are all left out.
    c.excluirEmail = true;
    EXPECT_TRUE(listed(c).isEmpty()); // the owner's flag is Null
    db().exec(QStringLiteral("UPDATE TPagador SET LMMaisEmail = 0 WHERE CodPagador = ?"), {p});
    EXPECT_EQ(listed(c), QStringList{"  12=100,00"});
    db().exec(QStringLiteral("UPDATE TPagador SET LMMaisEmail = 1 WHERE CodPagador = ?"), {p});
    EXPECT_TRUE(listed(c).isEmpty());
    db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = 0 WHERE CodFraccao = '  12'"));
    EXPECT_TRUE(listed(c).isEmpty()); // no owner
}

TEST_P(DebtorRowsTest, TheValueLabelOrdersByTheSumOwed)
{
    // Fraction "   3" now owes 0,50 in all (30 − 30 + 0,50).
    notice("   3", q, QDate(2025, 1, 7), Money::fromCents(50));
    // Label 5 sorts by the sum owed, lowest first, so 0,50 comes before 100,00. Labels 6 and 1 map
    // to `Marca` and `Fraccao`.
    const auto rows = debtorRows(db(), base(), QDate(2025, 6, 1), sortOfDebtorLabel(5));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fraction.codFraccao, QStringLiteral("   3"));
    EXPECT_EQ(debtText(rows[0]), QStringLiteral(",50"));
    EXPECT_EQ(rows[1].fraction.codProprietario, p);
    EXPECT_EQ(sortOfDebtorLabel(6), FractionSort::Marca);
    EXPECT_EQ(sortOfDebtorLabel(1), FractionSort::Fraccao);
}

LUMIRO_BOTH_ENGINES(DebtorRowsTest);

// Without credits, amounts under one unit drop the whole zero (",50", "-,50", ",00"), and no
// thousands separator is used ("1234,56"). With credits the zero is kept ("0,00", "0,50",
// "-5,00").
TEST(DebtorRows, TheAmountShowsTwoDecimalsWithOrWithoutAWholeZero)
{
    struct Case {
        std::int64_t cents;
        bool credits;
        QString text;
    };
    const Case cases[] = {{4000, false, "40,00"}, {50, false, ",50"},  {-50, false, "-,50"}, {0, false, ",00"},
                          {123456, false, "1234,56"}, {0, true, "0,00"}, {50, true, "0,50"}, {-500, true, "-5,00"}};
    for (const Case& c : cases) {
        DebtorRow r;
        r.devido = Money::fromCents(c.cents);
        r.comCreditos = c.credits;
        EXPECT_EQ(debtText(r), c.text) << c.cents;
    }
}
