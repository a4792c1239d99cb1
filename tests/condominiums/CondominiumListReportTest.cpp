/*
 * Tests the condominium list report against four seeded condominiums that differ in state, zones,
 * fractions and permilage. Each call first writes the sort letter into the settings row. It then
 * asks condominiumListValues for the rows under "linhas" and compares one column of them. The seed
 * order (0003, 0001, 0002, 0004) matches none of the expected sorts. The tests cover the five sort
 * letters, the state filter, the state texts in two languages, the formatted figures and totals,
 * and building the same report through the registry from command-line style arguments.
 */
#include "condominiums/CondominiumListReport.h"
#include "core/SetupRow.h"
#include "core/report/ReportRegistry.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::condominiums;
using lumiro::report::Values;

namespace {

// Gives each seed a street address built from its name and converts the permilage from cents, so
// 99950 becomes 999,50 in the report.
void addCondominium(db::Database& db, const QString& code, const QString& name, const QString& state, int zones,
                    int fractions, std::int64_t permilCents)
{
    test::addCondominium(db,
                         {.codigo = code,
                          .nome = name,
                          .estado = state,
                          .morada = QStringLiteral("Rua ") + name,
                          .nZonas = zones,
                          .nFraccoes = fractions,
                          .permilagem = Money::fromCents(permilCents)});
}

// Collects one field from every row of the "linhas" list in row order, which is the order the sort
// assertions compare.
QStringList column(const Values& v, const QString& name)
{
    QStringList out;
    for (const Values& row : *v.findList(QStringLiteral("linhas")))
        out << row.text(name);
    return out;
}

} // namespace

class CondominiumListReport : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base SetUp has skipped the test, seeding is left out so nothing is written to a
        // database that was not prepared.
        if (IsSkipped())
            return;
        addCondominium(db(), QStringLiteral("0003"), QStringLiteral("Bela Vista"), QStringLiteral("2"), 2, 10, 100000);
        addCondominium(db(), QStringLiteral("0001"), QStringLiteral("Álamos"), QStringLiteral("3"), 3, 4, 99950);
        addCondominium(db(), QStringLiteral("0002"), QStringLiteral("Zimbro"), QStringLiteral("1"), 1, 4, 100050);
        addCondominium(db(), QStringLiteral("0004"), QStringLiteral("casal"), QStringLiteral("2"), 1, 20, 0);
    }
    // The sort order is read from the settings row, so it is rewritten before each call; the false
    // asks for the non-detailed report.
    Values list(const QStringList& states, const QString& ordenacao)
    {
        SetupRow::write(db(), {{QStringLiteral("Ordenacao"), ordenacao}});
        return condominiumListValues(db(), {states, false});
    }
};
// Instantiates the parameterised tests of this fixture.
LUMIRO_BOTH_ENGINES(CondominiumListReport);

TEST_P(CondominiumListReport, SortedAsTheSettingsRowSaysWithinTheChosenStates)
{
    struct Case {
        const char* ordenacao;
        QStringList states;
        QStringList codes;
    } cases[] = {
        {"C", {}, {"0001", "0002", "0003", "0004"}},
        {"N", {}, {"0001", "0003", "0004", "0002"}}, // Portuguese order, case ignored
        {"Z", {}, {"0002", "0004", "0003", "0001"}},
        {"F", {}, {"0001", "0002", "0003", "0004"}},
        {"P", {}, {"0004", "0001", "0003", "0002"}},
        {"C", {"2"}, {"0003", "0004"}},
        {"C", {"2", "3"}, {"0001", "0003", "0004"}},
        {"C", {"2", "3", "1"}, {"0001", "0002", "0003", "0004"}},
    };
    // Expected orders from the seed: N gives Álamos, Bela Vista, casal, Zimbro; Z and F go up by
    // zones (1,1,2,3) and fractions (4,4,10,20) with ties in code order; P goes up by permilage 0,
    // 999,50, 1.000,00, 1.000,50. An empty state list keeps every condominium.
    for (const Case& c : cases)
        EXPECT_EQ(column(list(c.states, QString::fromLatin1(c.ordenacao)), QStringLiteral("CodCondominio")), c.codes)
            << c.ordenacao << " " << c.states.join(QLatin1Char(',')).toStdString();
}

TEST_P(CondominiumListReport, RowsCarryTheirFiguresStateNamesAndTotals)
{
    const Values v = list({}, QStringLiteral("C"));
    // State codes map as 1 Construção, 2 Activo, 3 Inactivo; in code order the seeds hold states
    // 3, 1, 2, 2.
    EXPECT_EQ(column(v, QStringLiteral("Estado")),
              (QStringList{QStringLiteral("Inactivo"), QStringLiteral("Construção"), QStringLiteral("Activo"), QStringLiteral("Activo")}));
    // Permilage uses a dot for thousands and a comma for decimals: 100050 cents shows as 1.000,50.
    EXPECT_EQ(column(v, QStringLiteral("Permilagem")),
              (QStringList{QStringLiteral("999,50"), QStringLiteral("1.000,50"), QStringLiteral("1.000,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(column(v, QStringLiteral("NFraccoes")).join(QLatin1Char(',')), QStringLiteral("4,4,10,20"));
    // Totals add every listed row: fractions 4+4+10+20 = 38, zones 3+1+2+1 = 7.
    EXPECT_EQ(v.text(QStringLiteral("totalFraccoes")), QStringLiteral("38"));
    EXPECT_EQ(v.text(QStringLiteral("totalZonas")), QStringLiteral("7"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    EXPECT_FALSE(v.flag(QStringLiteral("detalhada")));
    EXPECT_TRUE(condominiumListValues(db(), {{}, true}).flag(QStringLiteral("detalhada")));

    // With the Spanish text offset the state name changes language; picking state 1 keeps Zimbro
    // alone.
    const Values spanish = condominiumListValues(db(), {{QStringLiteral("1")}, false}, kSpanishOffset);
    EXPECT_EQ(column(spanish, QStringLiteral("Estado")), QStringList{QStringLiteral("Construcción")});

    // A state value that is not a plain state code is refused with invalid_argument.
    EXPECT_THROW(condominiumListValues(db(), {{QStringLiteral("2' OR '1'='1")}, false}), std::invalid_argument);
}

TEST_P(CondominiumListReport, RegisteredAsReport30WithItsCommandLineOptions)
{
    report::ReportRegistry registry;
    registerReports(registry);
    ASSERT_TRUE(registry.has(kCondominiumListReport));
    SetupRow::write(db(), {{QStringLiteral("Ordenacao"), QStringLiteral("C")}});

    // The context carries the user name and the time that the registry passes on to the build.
    const report::ReportContext context{0, QStringLiteral("Ana"), QDateTime(QDate(2024, 3, 5), QTime(9, 7))};
    // Arguments arrive as key=value strings: states=2,3 picks the same rows as the list {"2","3"},
    // and detalhada=1 sets the detailed flag.
    const report::BuiltReport built = registry.buildFromArguments(
        kCondominiumListReport, db(), {QStringLiteral("states=2,3"), QStringLiteral("detalhada=1")}, context);
    EXPECT_EQ(built.title, QStringLiteral("Condomínios"));
    EXPECT_EQ(column(built.values, QStringLiteral("CodCondominio")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0004")}));
    EXPECT_TRUE(built.values.flag(QStringLiteral("detalhada")));
    EXPECT_EQ(built.values.text(QStringLiteral("titulo")), QStringLiteral("Condomínios")) << "the page header's values";

    // An unknown state code in the arguments throws the same invalid_argument as a direct call.
    EXPECT_THROW(registry.buildFromArguments(kCondominiumListReport, db(), {QStringLiteral("states=9")}, context),
                 std::invalid_argument);
}
