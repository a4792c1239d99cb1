// The figures the budget reports print, on both engines: the grouped zone
// listing with its common section, and the per-zone table of budget,
// reserve fund and premiums.
#include "budgets/BudgetListing.h"
#include "budgets/BudgetFixtures.h"
#include "budgets/InsuranceFixtures.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::budgets;
using namespace lumiro::test::budgets;

namespace {

// Seeds condominium C1 and its 2024 budget; each test adds its own zones, headings and rows.
class BudgetListingTest : public test::EngineTest {
protected:
    void seed() override
    {
        addCondominium(db(), {.counter = false});
        orc = addBudget(db(), c1, 2024);
    }
    // Writes one zone's value for a heading, paid "P". When `comum` is set, it marks that zone and
    // heading row as common.
    void heading(std::int64_t zona, std::int64_t rubrica, const char* valor, bool comum)
    {
        addBudgetHeading(db(), orc, zona, rubrica, eur(valor), QStringLiteral("P"));
        if (comum)
            db().exec(QStringLiteral("UPDATE TOrcRubrica SET Comum = ? WHERE CodZona = ? AND CodRubrica = ?"),
                      {true, zona, rubrica});
    }
    // "kind|text|value" per line; the value as the reports format it.
    QStringList lines()
    {
        // The array is indexed by the integer value of each line's kind, so its order must follow
        // the order of that kind's values.
        static const char* const kinds[] = {"CT", "CH", "CS", "ZT", "ZH", "ZC", "ZS", "END", "T"};
        QStringList out;
        for (const GroupedLine& l : groupedBudgetLines(db(), c1, orc))
            out << QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(kinds[int(l.kind)]), l.text, l.valor.format());
        return out;
    }
    const QString c1 = QStringLiteral("C1");
    std::int64_t orc = 0;
};

} // namespace

TEST_P(BudgetListingTest, CommonHeadingsAreListedOnceAndCountInEveryZone)
{
    const std::int64_t a = addZone(db(), c1, QStringLiteral("Bloco A"));
    const std::int64_t b = addZone(db(), c1, QStringLiteral("Bloco B"));
    const std::int64_t limpeza = addHeading(db(), QStringLiteral("Limpeza"));
    const std::int64_t elevador = addHeading(db(), QStringLiteral("Elevador"));
    const std::int64_t jardim = addHeading(db(), QStringLiteral("Jardim"));
    // Worked through: limpeza is common in both zones, so it is listed once in the common section
    // with 100 + 100 = 200. Each zone then shows its own 100 as its share of the common expenses.
    // Zone A totals 50 + 100 = 150 and zone B totals 0,02 + 0,00 + 100 = 100,02, for a total of
    // 250,02.
    heading(b, limpeza, "100", true);
    heading(a, limpeza, "100", true);
    heading(a, elevador, "50", false);
    // Each value is rounded half to even before it is added: 0,005 counts
    // 0,00 and 0,015 counts 0,02, twice 0,005 never makes a cent.
    heading(b, jardim, "0,005", false);
    heading(b, elevador, "0,015", false);
    EXPECT_EQ(lines(), (QStringList{
                           "CT|Despesas comuns a todas as fracções.|0,00",
                           "CH|Limpeza|200,00",
                           "CS|Subtotal|200,00",
                           "ZT|Bloco A|0,00",
                           "ZH|Elevador|50,00",
                           "ZC|Comparticipação nas despesas comuns|100,00",
                           "ZS|Subtotal|150,00",
                           "ZT|Bloco B|0,00",
                           "ZH|Elevador|0,02",
                           "ZH|Jardim|0,00",
                           "ZC|Comparticipação nas despesas comuns|100,00",
                           "ZS|Subtotal|100,02",
                           "END||0,00",
                           "T|Total|250,02",
                       }));
}

TEST_P(BudgetListingTest, ACommonHeadingMissingInAZoneStaysInTheZonesCarryingIt)
{
    const std::int64_t a = addZone(db(), c1, QStringLiteral("Bloco A"));
    addZone(db(), c1, QStringLiteral("Garagem"));
    const std::int64_t seguranca = addHeading(db(), QStringLiteral("Segurança"));
    // Here the common heading is carried by Bloco A alone, and the common section shows only a
    // zero subtotal. Bloco A counts the 80,40 as its share of the common expenses, while Garagem
    // is still listed with a share of 0,00.
    heading(a, seguranca, "80,40", true);
    EXPECT_EQ(lines(), (QStringList{
                           "CT|Despesas comuns a todas as fracções.|0,00",
                           "CS|Subtotal|0,00",
                           "ZT|Bloco A|0,00",
                           "ZC|Comparticipação nas despesas comuns|80,40",
                           "ZS|Subtotal|80,40",
                           "ZT|Garagem|0,00",
                           "ZC|Comparticipação nas despesas comuns|0,00",
                           "ZS|Subtotal|0,00",
                           "END||0,00",
                           "T|Total|80,40",
                       }));
    // Another budget's rows and another condominium's zones stay out.
    addCondominium(db(), {.codigo = QStringLiteral("XY9"), .nome = QStringLiteral("Torre Lua"), .counter = false});
    addZone(db(), QStringLiteral("XY9"), QStringLiteral("Outra"));
    const std::int64_t other = addBudget(db(), c1, 2025);
    addBudgetHeading(db(), other, a, seguranca, eur("999"), QStringLiteral("P"));
    EXPECT_EQ(lines().size(), 10);
    EXPECT_EQ(lines().last(), QStringLiteral("T|Total|80,40"));
}

TEST_P(BudgetListingTest, TheZoneTableHoldsBudgetReserveAndTheActiveUpdatesPremiums)
{
    const std::int64_t a = addZone(db(), c1, QStringLiteral("Bloco A"));
    const std::int64_t b = addZone(db(), c1, QStringLiteral("Bloco B"));
    const std::int64_t limpeza = addHeading(db(), QStringLiteral("Limpeza"));
    const std::int64_t elevador = addHeading(db(), QStringLiteral("Elevador"));
    // Zone A's budget is 100,10 + 20,125. The second value rounds half to even to 20,12, giving
    // 120,22.
    heading(a, limpeza, "100,10", true);
    heading(a, elevador, "20,125", false);
    // Zone A's reserve fund of 35,50 comes from its zone row. Zone B's row has a null reserve
    // value and shows 0,00.
    addZoneRow(db(), orc, a, QStringLiteral("111111111111"), QStringLiteral("111111111111"), eur("35,5"));
    addZoneRow(db(), orc, b, QStringLiteral("111111111111"), QStringLiteral("111111111111"));
    const std::int64_t insurer = addInsurer(db(), QStringLiteral("Fidelidade"));
    const std::int64_t policy = addPolicy(db(), {.condominio = c1, .companhia = insurer});
    // A closed, inactive update for 2023; the premium of 40 attached to it is left out of every
    // table below.
    const std::int64_t old = addUpdate(db(), policy, "01-01-2023", "31-12-2023", "90", false);
    const auto premium = [&](const char* fraccao, std::int64_t update, const char* valor) {
        test::RowBuilder(QStringLiteral("TOrcSegFrac"))
            .set(QStringLiteral("CodCondominio"), c1)
            .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraccao))
            .set(QStringLiteral("CodActSeguro"), update)
            .set(QStringLiteral("CodZona"), a)
            .set(QStringLiteral("CodSeguro"), policy)
            .set(QStringLiteral("Premio"), eur(valor))
            .insert(db());
    };
    premium("   1", old, "40");
    const auto table = [&] {
        QStringList out;
        for (const ZoneTotals& z : zoneTotals(db(), c1, orc, 2024))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(z.nome)
                       .arg(z.exercicio)
                       .arg(z.orcamento.format(), z.fundoReserva.format(), z.premios.format());
        return out;
    };
    // An active policy without an active update: no premiums anywhere; a zone
    // without headings, reserve fund or premiums: three zeros.
    EXPECT_EQ(table(), (QStringList{"Bloco A|2024|120,22|35,50|0,00", "Bloco B|2024|0,00|0,00|0,00"}));

    // An active update with no end date. Its premiums of 12,345 and 7,5 for fractions 1 and 2 show
    // as 19,84 in zone A.
    const std::int64_t current = addUpdate(db(), policy, "01-01-2024", nullptr, "100", true);
    premium("   1", current, "12,345");
    premium("   2", current, "7,5");
    EXPECT_EQ(table(), (QStringList{"Bloco A|2024|120,22|35,50|19,84", "Bloco B|2024|0,00|0,00|0,00"}));

    // No active policy: no premiums.
    db().exec(QStringLiteral("UPDATE TSeguro SET Activa = ?"), {false});
    EXPECT_EQ(table().first(), QStringLiteral("Bloco A|2024|120,22|35,50|0,00"));
}

LUMIRO_BOTH_ENGINES(BudgetListingTest);
