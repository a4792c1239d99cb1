#include "core/SetupRow.h"
#include "core/report/StandardValues.h"
#include "core/report/reports/CondominiumListReport.h"
#include "core/report/reports/ExpenseProblemReport.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::report;

namespace {

void addCondominium(db::Database& db, const QString& code, const QString& name, const QString& state, int zones,
                    int fractions, std::int64_t permilCents)
{
    db.exec(QStringLiteral("INSERT INTO TCondominio (CodCondominio, Nome, Estado, NZonas, NFraccoes, Permilagem, Exercicio, "
                           "Morada, NContribuinte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, name, state, zones, fractions, Money::fromCents(permilCents), 2024, QStringLiteral("Rua ") + name,
             QString()});
}

QStringList column(const Values& v, const QString& name)
{
    QStringList out;
    for (const Values& row : *v.findList(QStringLiteral("linhas")))
        out << row.text(name);
    return out;
}

} // namespace

class CondominiumList : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        if (IsSkipped())
            return;
        addCondominium(db(), QStringLiteral("0003"), QStringLiteral("Bela Vista"), QStringLiteral("2"), 2, 10, 100000);
        addCondominium(db(), QStringLiteral("0001"), QStringLiteral("Álamos"), QStringLiteral("3"), 3, 4, 99950);
        addCondominium(db(), QStringLiteral("0002"), QStringLiteral("Zimbro"), QStringLiteral("1"), 1, 4, 100050);
        addCondominium(db(), QStringLiteral("0004"), QStringLiteral("casal"), QStringLiteral("2"), 1, 20, 0);
    }
    Values list(const QStringList& states, const QString& ordenacao)
    {
        SetupRow::write(db(), {{QStringLiteral("Ordenacao"), ordenacao}});
        return condominiumListValues(db(), {states, false});
    }
};
LUMIRO_BOTH_ENGINES(CondominiumList);

TEST_P(CondominiumList, SortedAsTheSettingsRowSaysWithinTheChosenStates)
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
    for (const Case& c : cases)
        EXPECT_EQ(column(list(c.states, QString::fromLatin1(c.ordenacao)), QStringLiteral("CodCondominio")), c.codes)
            << c.ordenacao << " " << c.states.join(QLatin1Char(',')).toStdString();
}

TEST_P(CondominiumList, RowsCarryTheirFiguresStateNamesAndTotals)
{
    const Values v = list({}, QStringLiteral("C"));
    EXPECT_EQ(column(v, QStringLiteral("Estado")),
              (QStringList{QStringLiteral("Inactivo"), QStringLiteral("Construção"), QStringLiteral("Activo"), QStringLiteral("Activo")}));
    EXPECT_EQ(column(v, QStringLiteral("Permilagem")),
              (QStringList{QStringLiteral("999,50"), QStringLiteral("1.000,50"), QStringLiteral("1.000,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(column(v, QStringLiteral("NFraccoes")).join(QLatin1Char(',')), QStringLiteral("4,4,10,20"));
    EXPECT_EQ(v.text(QStringLiteral("totalFraccoes")), QStringLiteral("38"));
    EXPECT_EQ(v.text(QStringLiteral("totalZonas")), QStringLiteral("7"));
    EXPECT_EQ(v.text(QStringLiteral("contagem")), QStringLiteral("4"));
    EXPECT_EQ(v.text(QStringLiteral("titFraccoes")), QStringLiteral("Fracções"));
    EXPECT_FALSE(v.flag(QStringLiteral("detalhada")));
    EXPECT_TRUE(condominiumListValues(db(), {{}, true}).flag(QStringLiteral("detalhada")));

    const Values spanish = condominiumListValues(db(), {{QStringLiteral("1")}, false}, kSpanishOffset);
    EXPECT_EQ(column(spanish, QStringLiteral("Estado")), QStringList{QStringLiteral("Construcción")});

    EXPECT_THROW(condominiumListValues(db(), {{QStringLiteral("2' OR '1'='1")}, false}), std::invalid_argument);
}

TEST_P(CondominiumList, StandardValuesNameTheCompany)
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
