// A new budget on both engines: the period proposed from the neighbours,
// the checks, the empty budget with its zone rows and the copy of the
// previous exercise times a coefficient, each in one transaction.
#include "budgets/NewBudget.h"
#include "budgets/BudgetFixtures.h"
#include "budgets/DalOrcamento.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;
using records::Refusal;

namespace {

// Seeds C1 with the budget and reserve-fund periodicities that createEmpty turns into the zone
// rows' month patterns, and adds two zones.
class NewBudgetTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.pagOrcamento = 2, .pagFR = 4, .counter = false});
        session().userCode = QStringLiteral("U1");
        // The third flag is the insert right: the failure test clears it and the creation is
        // refused.
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 0);
        zoneA = addZone(db(), c1, QStringLiteral("Bloco A"));
        zoneB = addZone(db(), c1, QStringLiteral("Bloco B"));
    }
    // Passes the date texts exactly as typed in the form, so that masked or malformed texts such
    // as "__-__-____" reach the checks.
    static PeriodBoxes boxes(const char* inicio, const char* fim)
    {
        return {QString::fromLatin1(inicio), QString::fromLatin1(fim)};
    }
    int budgets() { return DalOrcamento::numOrcamentos(db(), c1); }
    db::Row budgetRow(std::int64_t orc)
    {
        // Dereferences without checking, so it expects the budget to exist.
        return *db().queryOne(QStringLiteral("SELECT * FROM TOrcamento WHERE CodOrcamento = ?"), {orc});
    }

    const QString c1 = QStringLiteral("C1");
    std::int64_t zoneA = 0;
    std::int64_t zoneB = 0;
};

} // namespace

TEST_P(NewBudgetTest, ThePeriodFollowsTheNeighbours)
{
    // Formats a proposal as "start..end"; a star marks a date fixed by a neighbouring budget.
    const auto proposed = [&](int ano) {
        const ProposedPeriod p = proposePeriod(db(), c1, ano);
        return dates::format(p.inicio) + (p.inicioLocked ? QStringLiteral("*") : QString()) + QStringLiteral("..")
               + dates::format(p.fim) + (p.fimLocked ? QStringLiteral("*") : QString());
    };
    // With no budgets, the proposal is the calendar year.
    EXPECT_EQ(proposed(2024), QStringLiteral("01-01-2024..31-12-2024"));
    addBudget(db(), c1, 2023, d("01-07-2023"), d("30-06-2024"));
    // The 2023 budget ends 30-06-2024, so 2024 starts the next day, 01-07-2024, locked, and ends a
    // year less a day later, 30-06-2025.
    EXPECT_EQ(proposed(2024), QStringLiteral("01-07-2024*..30-06-2025"));
    // Going backwards, 2022 ends locked on the day before 2023 starts, 30-06-2023, and starts a
    // year before, 01-07-2022.
    EXPECT_EQ(proposed(2022), QStringLiteral("01-07-2022..30-06-2023*"));
    addBudget(db(), c1, 2025, d("15-07-2025"), d("14-07-2026"));
    // With both neighbours present, both dates lock: the start follows 2023's end, and the end is
    // 14-07-2025, the day before 2025 starts on 15-07-2025.
    EXPECT_EQ(proposed(2024), QStringLiteral("01-07-2024*..14-07-2025*"));
    // Neither neighbour: the calendar year.
    EXPECT_EQ(proposed(2030), QStringLiteral("01-01-2030..31-12-2030"));
}

TEST_P(NewBudgetTest, TheDatesAndTheCoefficientAreCheckedFirst)
{
    addBudget(db(), c1, 2023);
    // Each case pairs the two texts with the expected refusal and the field it points at; an empty
    // Refusal means the dates pass. The year limit shows in the pair 31-12-2024 passing and
    // 01-01-2025 refused. The 2023 budget's end shows in 30-12-2023 refused as a start and
    // 31-12-2023 accepted.
    const struct {
        const char* inicio;
        const char* fim;
        Refusal refusal;
    } cases[] = {
        {"__-__-____", "31-12-2024", Refusal(txt::DatasInvalidas, DateField::Inicio)},
        {"01-01-2024", "31-12-20_4", Refusal(txt::DatasInvalidas, DateField::Fim)},
        {"02-01-2024", "01-01-2024", Refusal(txt::ADataInicialNaoPodeSer, DateField::Inicio)},
        {"01-01-2024", "01-01-2025", Refusal(txt::ADiferencaEntreAsDatasNao, DateField::Fim)},
        {"30-12-2023", "29-12-2024", Refusal(txt::DataInvalidaInferiorADataFinal_10654, DateField::Inicio)},
        {"31-12-2023", "30-12-2024", {}},
        {"01-01-2024", "31-12-2024", {}},
    };
    // Only checks are made here; nothing is written.
    for (const auto& c : cases)
        EXPECT_EQ(checkNewBudget(db(), c1, 2024, boxes(c.inicio, c.fim)), c.refusal) << c.inicio << " " << c.fim;

    // The decimal separator is the comma.
    EXPECT_EQ(readCoefficient(QStringLiteral("1,1")).value(), eur("1,1"));
    // Surrounding spaces are ignored.
    EXPECT_EQ(readCoefficient(QStringLiteral(" 2 ")).value(), eur("2"));
    EXPECT_EQ(readCoefficient(QStringLiteral("0,99995")).value(), eur("1")); // four decimals, half to even
    // Empty text has its own refusal, distinct from invalid text.
    EXPECT_EQ(readCoefficient(QString()).refusal(), txt::OCoeficienteEDePreenchimentoObrigatorio);
    // A second comma, a sign, a letter, a bare comma and exponent notation are each refused as
    // invalid.
    for (const char* refused : {"1,1,1", "-1", "1a", ",", "1e3"})
        EXPECT_EQ(readCoefficient(QString::fromLatin1(refused)).refusal(), txt::ValorInvalido) << refused;
}

TEST_P(NewBudgetTest, AnEmptyBudgetGetsAZoneRowPerZoneWithThePeriodicitiesMonths)
{
    // A July-to-June period, stored under the exercise's year, 2024.
    const Creation c = createEmpty(session(), c1, 2024, boxes("01-07-2024", "30-06-2025"));
    ASSERT_TRUE(c.outcome.saved()) << c.outcome.refusal.textId;
    EXPECT_FALSE(c.outcome.otherExercise);
    const db::Row row = budgetRow(c.codOrcamento);
    EXPECT_EQ(row.text(u"Periodo"), QStringLiteral("2024"));
    EXPECT_EQ(row.date(u"DtInicio"), d("01-07-2024"));
    EXPECT_EQ(row.date(u"DtFim"), d("30-06-2025"));
    EXPECT_EQ(row.money(u"ValProp"), Money());
    EXPECT_FALSE(row.boolean(u"ValLancado"));
    // One zone row per zone of the condominium, ordered by CodZona.
    const auto zones = db().query(QStringLiteral("SELECT CodZona, MesesOrc, MesesFR FROM TOrcZona WHERE CodOrcamento = ? "
                                                 "ORDER BY CodZona"),
                                  {c.codOrcamento});
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].integer(u"CodZona"), zoneA);
    EXPECT_EQ(zones[1].integer(u"CodZona"), zoneB);
    for (const db::Row& z : zones) {
        // Every zone gets the same two month patterns, taken from the condominium's periodicities.
        EXPECT_EQ(z.text(u"MesesOrc"), QStringLiteral("SNNSNNSNNSNN"));
        EXPECT_EQ(z.text(u"MesesFR"), QStringLiteral("SNNNNNNNNNNN"));
    }

    // An exercise that has its budget meanwhile is not created twice.
    EXPECT_EQ(createEmpty(session(), c1, 2024, boxes("01-07-2024", "30-06-2025")).outcome.refusal.textId,
              txt::JaExisteUmOrcamentoParaEste);
    // Another exercise than the condominium's: the headings cannot change yet.
    EXPECT_TRUE(createEmpty(session(), c1, 2025, boxes("01-07-2025", "30-06-2026")).outcome.otherExercise);
    // Only 2024 and 2025 were created; the duplicate 2024 was refused.
    EXPECT_EQ(budgets(), 2);
}

TEST_P(NewBudgetTest, ACopyMultipliesEveryAmountByItself)
{
    const std::int64_t prev = addBudget(db(), c1, 2023);
    // ValLancado is set to 1 to show that the copy does not carry the launched flag; ValFREquit is
    // zero.
    db().exec(QStringLiteral("UPDATE TOrcamento SET ValProp = ?, ValEquit = ?, ValFRProp = ?, ValFREquit = ?, "
                             "ValLancado = 1 WHERE CodOrcamento = ?"),
              {eur("10,15"), eur("33,33"), eur("100"), Money(), prev});
    const std::int64_t rubrica = addHeading(db(), QStringLiteral("Limpeza"));
    addBudgetHeading(db(), prev, zoneA, rubrica, eur("10,15"), QStringLiteral("E"));
    // Obs Null and Comum 1 on the previous heading, to see what the copy does with each.
    db().exec(QStringLiteral("UPDATE TOrcRubrica SET Obs = NULL, Comum = 1"));
    // Zone A gets FR value 33,33 and payment "P"; its ReparticaoFR is then set to 'M' to show that
    // the copy leaves that column empty.
    addZoneRow(db(), prev, zoneA, QStringLiteral("SNSNSNSNSNSN"), QStringLiteral("NNNNNNNNNNNS"), eur("33,33"),
               QStringLiteral("P"));
    db().exec(QStringLiteral("UPDATE TOrcZona SET ReparticaoFR = 'M'"));
    // Zone B has no FR value, and its copy stays zero.
    addZoneRow(db(), prev, zoneB, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
    // Two shares of 10,15 and 0,05 test the rounding of the products.
    for (const char* v : {"10,15", "0,05"})
        test::RowBuilder(QStringLiteral("TOrcFraccao"))
            .set(QStringLiteral("CodOrcamento"), prev)
            .set(QStringLiteral("CodZona"), zoneA)
            .set(QStringLiteral("CodRubrica"), rubrica)
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
            .set(QStringLiteral("Valor"), eur(v))
            .insert(db());
    test::RowBuilder(QStringLiteral("TOrcFraccaoFR"))
        .set(QStringLiteral("CodOrcamento"), prev)
        .set(QStringLiteral("CodZona"), zoneA)
        .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
        .set(QStringLiteral("Valor"), eur("33,33"))
        .insert(db());

    // The coefficient is 1,1.
    const Creation c = copyPrevious(session(), c1, 2024, boxes("01-01-2024", "31-12-2024"), eur("1,1"));
    ASSERT_TRUE(c.outcome.saved()) << c.outcome.refusal.textId;
    const db::Row row = budgetRow(c.codOrcamento);
    // 10,15 × 1,1 = 11,165, which is halfway and goes to the even cent, 11,16.
    EXPECT_EQ(row.money(u"ValProp"), eur("11,16"));
    // 33,33 × 1,1 = 36,663, which rounds to 36,66.
    EXPECT_EQ(row.money(u"ValEquit"), eur("36,66"));
    EXPECT_EQ(row.money(u"ValFRProp"), eur("110"));
    // The copy starts unlaunched even though the previous budget was launched.
    EXPECT_FALSE(row.boolean(u"ValLancado"));

    const db::Row heading = *db().queryOne(QStringLiteral("SELECT * FROM TOrcRubrica WHERE CodOrcamento = ?"),
                                           {c.codOrcamento});
    EXPECT_EQ(heading.money(u"Valor"), eur("11,16"));
    EXPECT_EQ(heading.text(u"Pagamento"), QStringLiteral("E"));
    EXPECT_TRUE(heading.boolean(u"Comum"));
    // The copied heading's Obs is not Null, though the previous one's was.
    EXPECT_FALSE(heading.isNull(u"Obs"));
    const auto zones = db().query(QStringLiteral("SELECT * FROM TOrcZona WHERE CodOrcamento = ? ORDER BY CodZona"),
                                  {c.codOrcamento});
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].text(u"MesesOrc"), QStringLiteral("SNSNSNSNSNSN"));
    EXPECT_EQ(zones[0].money(u"ValorFR"), eur("36,66"));
    EXPECT_EQ(zones[0].text(u"PagamentoFR"), QStringLiteral("P"));
    // ReparticaoFR comes back empty although the previous zone row held 'M'.
    EXPECT_EQ(zones[0].text(u"ReparticaoFR"), QString());
    EXPECT_EQ(zones[1].money(u"ValorFR"), Money());
    const auto shares = db().query(QStringLiteral("SELECT Valor FROM TOrcFraccao WHERE CodOrcamento = ? ORDER BY Valor"),
                                   {c.codOrcamento});
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].money(u"Valor"), eur("0,06")); // 0,055 to the even cent
    EXPECT_EQ(shares[1].money(u"Valor"), eur("11,16"));
    // The reserve-fund share 33,33 also becomes 36,66.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TOrcFraccaoFR WHERE CodOrcamento = ?"), {c.codOrcamento})
                  .toMoney(),
              eur("36,66"));
    // The previous budget is left as it was.
    EXPECT_EQ(test::budgets::count(db(), QStringLiteral("TOrcFraccao"), prev), 2);
}

TEST_P(NewBudgetTest, NothingIsWrittenWhenACreationCannotFinish)
{
    // Nothing to copy.
    EXPECT_EQ(copyPrevious(session(), c1, 2024, boxes("01-01-2024", "31-12-2024"), eur("1")).outcome.refusal.textId,
              txt::NaoExisteOrcamentoAnterior);
    // Without the insert right.
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 1, 0, 1);
    // With the third right cleared, the creation is refused before anything is written.
    EXPECT_EQ(createEmpty(session(), c1, 2024, boxes("01-01-2024", "31-12-2024")).outcome.refusal.textId,
              txt::OUtilizadorNaoTemPermissaoPara_11555);
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Orcamento"), 1, 0, 1, 0);
    // A failure in the second zone row, and in the copy of the shares.
    failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TOrcZona"), QStringLiteral("NEW.CodZona = %1").arg(zoneB));
    EXPECT_ANY_THROW(createEmpty(session(), c1, 2024, boxes("01-01-2024", "31-12-2024")));
    stopFailing(db(), QStringLiteral("TOrcZona"));
    EXPECT_EQ(budgets(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOrcZona")).toInt(), 0);

    // This previous budget ends on 01-01-2024, the day the new one starts.
    const std::int64_t prev = addBudget(db(), c1, 2023, d("01-01-2023"), d("01-01-2024"));
    addZoneRow(db(), prev, zoneA, QStringLiteral("SSSSSSSSSSSS"), QStringLiteral("SSSSSSSSSSSS"));
    // A bare share row, which gives the copy something to insert into TOrcFraccao.
    test::RowBuilder(QStringLiteral("TOrcFraccao")).set(QStringLiteral("CodOrcamento"), prev).insert(db());
    // Without a condition, every insert into TOrcFraccao fails.
    failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TOrcFraccao"));
    EXPECT_ANY_THROW(copyPrevious(session(), c1, 2024, boxes("01-01-2024", "31-12-2024"), eur("1")));
    stopFailing(db(), QStringLiteral("TOrcFraccao"));
    EXPECT_EQ(budgets(), 1);
    // The previous end is unchanged, so moving it back a day was rolled back with the rest.
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2023), d("01-01-2024"));

    // A start on the previous budget's end moves that end back a day.
    ASSERT_TRUE(copyPrevious(session(), c1, 2024, boxes("01-01-2024", "31-12-2024"), eur("1")).outcome.saved());
    // 01-01-2024 has become 31-12-2023.
    EXPECT_EQ(DalOrcamento::datafim(db(), c1, 2023), d("31-12-2023"));
}

LUMIRO_BOTH_ENGINES(NewBudgetTest);
