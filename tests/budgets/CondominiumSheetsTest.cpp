// The information sheets of a condominium: which sheets a choice prints,
// in which order and with which arguments, and the values of the sheets
// built here.
#include "budgets/CondominiumSheets.h"
#include "budgets/SheetFixtures.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::test::budgets;
using lumiro::budgets::SheetChoice;

namespace {

// Every test reads the condominium, zones, fractions, insurance, bank and observations that
// seedSheetFixture writes.
class CondominiumSheetsTest : public test::EngineTest {
protected:
    void seed() override { seedSheetFixture(db()); }

    // Returns the sheet numbers that planSheets picks for C1, in print order.
    std::vector<int> numbers(const SheetChoice& choice, int exercicio = 2024)
    {
        std::vector<int> out;
        for (const auto& s : budgets::planSheets(db(), QStringLiteral("C1"), exercicio, choice).sheets)
            out.push_back(s.number);
        return out;
    }
    // Collects field `name` from each item of list `list`. A missing list gives an empty result
    // instead of failing.
    static QStringList texts(const report::Values& v, const QString& list, const QString& name)
    {
        QStringList out;
        if (const auto* items = v.findList(list))
            for (const auto& item : *items)
                out << item.text(name);
        return out;
    }
};

} // namespace

TEST_P(CondominiumSheetsTest, TheChoicePrintsItsSheetsInOrder)
{
    SheetChoice none;
    // These six flags are on by default, since a default choice prints sheet 64. Switching all six
    // off prints nothing.
    none.informacaoGeral = none.seguro = none.contactos = none.bancos = none.documentos = none.observacoes = false;
    SheetChoice onlyObs = none;
    onlyObs.observacoes = true;
    SheetChoice owners = none;
    owners.fraccoes = owners.fraccoesCondominos = true;
    SheetChoice quotas = none;
    quotas.fraccoes = true;
    SheetChoice all;
    all.fraccoes = all.orcamento = all.dados = true;

    EXPECT_EQ(numbers(SheetChoice{}), (std::vector<int>{64}));
    EXPECT_EQ(numbers(none), (std::vector<int>{}));
    // Observations alone are enough to bring in sheet 64.
    EXPECT_EQ(numbers(onlyObs), (std::vector<int>{64}));
    EXPECT_EQ(numbers(quotas), (std::vector<int>{65}));
    // Asking for owners as well replaces sheet 65 with 67 rather than adding it.
    EXPECT_EQ(numbers(owners), (std::vector<int>{67}));
    // Default flags plus fractions, budget and data give 64, 65, 84 and then 51, in that order.
    EXPECT_EQ(numbers(all), (std::vector<int>{64, 65, 84, 51}));
}

TEST_P(CondominiumSheetsTest, TheGeneralSheetGetsTheTicksAndObs)
{
    SheetChoice c;
    c.seguro = false;
    // Switching off only seguro still yields one sheet, whose options carry the ticks handed to
    // the general sheet.
    auto plan = budgets::planSheets(db(), QStringLiteral("C1"), 2024, c);
    ASSERT_EQ(plan.sheets.size(), 1u);
    const auto* general = std::get_if<budgets::GeneralInfoOptions>(&plan.sheets[0].options);
    ASSERT_TRUE(general);
    // With observations asked for, obs stays empty. Turning them off below sets obs to "1" and
    // clears the observacoes tick.
    EXPECT_EQ(general->obs, QString());
    EXPECT_TRUE(general->detalhada);
    EXPECT_FALSE(general->seguro);
    EXPECT_TRUE(general->contasBancarias);
    EXPECT_FALSE(general->contratos);
    EXPECT_EQ(general->condominio, QStringLiteral("C1"));

    c.observacoes = false;
    plan = budgets::planSheets(db(), QStringLiteral("C1"), 2024, c);
    general = std::get_if<budgets::GeneralInfoOptions>(&plan.sheets[0].options);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->obs, QStringLiteral("1"));
    EXPECT_FALSE(general->observacoes);
}

TEST_P(CondominiumSheetsTest, TheBudgetSheetShowsTheShownExercisesBudget)
{
    // The C2 budget for 2023 must not be picked up when C1 asks for 2023.
    const std::int64_t orc2024 = addBudget(db(), QStringLiteral("C1"), 2024);
    addBudget(db(), QStringLiteral("C2"), 2023);
    struct Case {
        int exercicio;
        bool completo;
        std::int64_t codOrcamento;
        bool warning;
    };
    // 2024 finds C1's budget whether or not it is complete. 2023 has no C1 budget, so the code is
    // 0, and the warning is raised only for the complete form.
    for (const Case& k : {Case{2024, false, orc2024, false}, Case{2024, true, orc2024, false},
                          Case{2023, false, 0, false}, Case{2023, true, 0, true}}) {
        SheetChoice c;
        c.informacaoGeral = c.seguro = c.contactos = c.bancos = c.documentos = c.observacoes = false;
        c.orcamento = true;
        c.orcamentoCompleto = k.completo;
        const auto plan = budgets::planSheets(db(), QStringLiteral("C1"), k.exercicio, c);
        ASSERT_EQ(plan.sheets.size(), 1u);
        EXPECT_EQ(plan.sheets[0].number, 84);
        const auto* budget = std::get_if<budgets::BudgetReportOptions>(&plan.sheets[0].options);
        ASSERT_TRUE(budget);
        EXPECT_EQ(budget->codOrcamento, k.codOrcamento) << k.exercicio;
        // resumo simply mirrors the completo flag.
        EXPECT_EQ(budget->resumo, k.completo);
        EXPECT_EQ(plan.noBudgetWarning, k.warning) << k.exercicio << k.completo;
    }
}

TEST_P(CondominiumSheetsTest, GeneralSheetSectionsFollowTheirFlags)
{
    budgets::GeneralInfoOptions args;
    args.condominio = QStringLiteral("C1");
    // Only these three sections are asked for; the rest keep their defaults.
    args.seguro = args.contasBancarias = args.observacoes = true;
    report::Values v = budgets::generalInfoSheet(db(), args).values;
    // The heading is the name, then " - ", then the code.
    EXPECT_EQ(v.text(QStringLiteral("condominio")), QStringLiteral("Edifício Sol - C1"));
    EXPECT_EQ(texts(v, QStringLiteral("seguros"), QStringLiteral("NApolice")), QStringList{"FD-2024/1"});
    EXPECT_EQ(texts(v, QStringLiteral("bancos"), QStringLiteral("NIB")), QStringList{"001000001234567890154"});
    EXPECT_TRUE(v.flag(QStringLiteral("temObs")));
    EXPECT_EQ(v.text(QStringLiteral("Obs")), QStringLiteral("Porteiro às terças."));
    // Sections left at their default flags come out as false.
    EXPECT_FALSE(v.flag(QStringLiteral("temContactos")));
    EXPECT_FALSE(v.flag(QStringLiteral("temZonas")));

    // "Obs" "1" hides the observations even when they are asked for.
    args.obs = QStringLiteral("1");
    // Obs "1" removes both the flag and the Obs value itself.
    v = budgets::generalInfoSheet(db(), args).values;
    EXPECT_FALSE(v.flag(QStringLiteral("temObs")));
    EXPECT_FALSE(v.has(QStringLiteral("Obs")));
}

TEST_P(CondominiumSheetsTest, FractionsGoZoneByZoneWithTheirTotals)
{
    // The owners sheet groups fractions under their zones, each zone with its own totals.
    const report::Values v = budgets::fractionsSheet(db(), budgets::kFractionOwnersSheet, QStringLiteral("C1")).values;
    EXPECT_EQ(texts(v, QStringLiteral("zonas"), QStringLiteral("Zona")), (QStringList{"Bloco A", "Bloco B"}));
    // Amounts use two decimals and a dot for thousands: 70,00 + 30,25 gives the 100,25 overall,
    // and the weights give 1.000,00.
    EXPECT_EQ(texts(v, QStringLiteral("zonas"), QStringLiteral("total_QuotaOrc")), (QStringList{"70,00", "30,25"}));
    const auto& zonas = *v.findList(QStringLiteral("zonas"));
    // A fraction without an owner keeps its place, with an empty name.
    EXPECT_EQ(texts(zonas[0], QStringLiteral("fraccoes"), QStringLiteral("Proprietario")),
              (QStringList{"Ana Costa", ""}));
    EXPECT_EQ(texts(zonas[1], QStringLiteral("fraccoes"), QStringLiteral("Inquilino")), QStringList{"Ana Costa"});
    EXPECT_EQ(v.text(QStringLiteral("total_QuotaOrc")), QStringLiteral("100,25"));
    EXPECT_EQ(v.text(QStringLiteral("total_Permilagem")), QStringLiteral("1.000,00"));
    // A sheet number that fractionsSheet does not handle throws instead of building anything.
    EXPECT_THROW(budgets::fractionsSheet(db(), 66, QStringLiteral("C1")), std::invalid_argument);
}

LUMIRO_BOTH_ENGINES(CondominiumSheetsTest);
