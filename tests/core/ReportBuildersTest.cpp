#include "core/SetupRow.h"
#include "core/report/StandardValues.h"
#include "core/report/reports/ExpenseProblemReport.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

class StandardValues : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(StandardValues);

TEST_P(StandardValues, NameTheCompany)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Filhos, Lda")});
    const Values v = standardValues(db(), QStringLiteral("Condomínios"), QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    EXPECT_EQ(v.text(QStringLiteral("empresa")), QStringLiteral("Gestão & Filhos, Lda"));
    EXPECT_EQ(v.text(QStringLiteral("titulo")), QStringLiteral("Condomínios"));
    EXPECT_EQ(v.text(QStringLiteral("dataImpressao")), QStringLiteral("05-03-2024 09:07"));
}

TEST(ExpenseProblems, EachDocumentOnceGroupedByCondominium)
{
    std::vector<ExpenseProblemRow> rows = {
        {11, false, QStringLiteral("0002"), QStringLiteral("Zimbro"), 7, QStringLiteral("Águas"), QStringLiteral("Água")},
        {12, true, QStringLiteral("0001"), QStringLiteral("Álamos"), 2, QStringLiteral("Banco"), QStringLiteral("Juros")},
        {13, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 9, QStringLiteral("Luz SA"), QStringLiteral("Electricidade")},
        // The same expense found by a second check.
        {11, false, QStringLiteral("0002"), QStringLiteral("Zimbro"), 7, QStringLiteral("Águas"), QStringLiteral("Água")},
        {14, false, QStringLiteral("0001"), QStringLiteral("Álamos"), 3, QStringLiteral("Elevadores"), QStringLiteral("Manutenção")},
    };
    const Values v = expenseProblemValues(rows);
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    const auto& groups = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].text(QStringLiteral("CodCondominio")), QStringLiteral("0001"));
    EXPECT_EQ(groups[0].text(QStringLiteral("NomeCondominio")), QStringLiteral("Álamos"));
    EXPECT_EQ(groups[0].text(QStringLiteral("contagem")), QStringLiteral("3"));
    QStringList firstGroup;
    for (const Values& r : *groups[0].findList(QStringLiteral("linhas")))
        firstGroup << r.text(QStringLiteral("Tipo")) + r.text(QStringLiteral("Numero"));
    EXPECT_EQ(firstGroup, (QStringList{QStringLiteral("D3"), QStringLiteral("D9"), QStringLiteral("R2")}));
    EXPECT_EQ(groups[1].text(QStringLiteral("contagem")), QStringLiteral("1"));
    EXPECT_EQ(v.text(QStringLiteral("titLancamento")), QStringLiteral("Lançamento"));
    EXPECT_TRUE(expenseProblemValues({}).findList(QStringLiteral("grupos"))->empty());
}

TEST(CopyNames, FirstFourCopiesAreNamed)
{
    EXPECT_EQ(nomeVia(1), QStringLiteral("Original"));
    EXPECT_EQ(nomeVia(2), QStringLiteral("Duplicado"));
    EXPECT_EQ(nomeVia(3), QStringLiteral("Triplicado"));
    EXPECT_EQ(nomeVia(4), QStringLiteral("Quadruplicado"));
    EXPECT_EQ(nomeVia(5), QString());
    EXPECT_EQ(nomeVia(4, kSpanishOffset), QStringLiteral("Cuadruplicado"));
}

class ReportRegistryTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(ReportRegistryTest);

TEST_P(ReportRegistryTest, BuildsByNumberUnderTheStandardValues)
{
    ReportRegistry registry;
    registerCoreReports(registry);
    EXPECT_EQ(registry.numbers(), std::vector<int>{kExpenseProblemReport});
    EXPECT_THROW(registry.add(kExpenseProblemReport, expenseProblemReportFromChecks), std::logic_error);
    EXPECT_THROW(registry.add(7, ReportBuilder()), std::logic_error);
    EXPECT_THROW(registry.build(30, db(), {}, QDateTime::currentDateTime()), std::out_of_range) << "nobody registered it";

    // Report 102 lists what the expense check finds now: a document of an
    // active condominium whose lines do not make its total.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão, Lda")});
    db().exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado) VALUES ('0001', 'Álamos', '2')"));
    db().exec(QStringLiteral("INSERT INTO TDespesa (CodCondominio, E, NDespesa, Valor, CodProc) VALUES ('0001', 0, 4, ?, 1)"),
              {Money::fromUnits(10)});
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7));
    BuiltReport built = registry.build(kExpenseProblemReport, db(), {}, at);
    EXPECT_EQ(built.title, QStringLiteral("Documentos com problemas"));
    EXPECT_EQ(built.values.text(QStringLiteral("titulo")), built.title);
    EXPECT_EQ(built.values.text(QStringLiteral("empresa")), QStringLiteral("Gestão, Lda"));
    EXPECT_EQ(built.values.text(QStringLiteral("dataImpressao")), QStringLiteral("05-03-2024 09:07"));
    EXPECT_EQ(built.values.text(QStringLiteral("contagem")), QStringLiteral("1"));
    const auto& groups = *built.values.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].text(QStringLiteral("NomeCondominio")), QStringLiteral("Álamos"));

    built = registry.build(kExpenseProblemReport, db(), {}, at, QStringLiteral("Outro título"));
    EXPECT_EQ(built.title, QStringLiteral("Outro título"));
    EXPECT_EQ(built.values.text(QStringLiteral("titulo")), QStringLiteral("Outro título"));
}
