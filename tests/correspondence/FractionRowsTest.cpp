// The fractions of the correspondence grids on both engines: the columns and
// codes of each row, the order of each bold label, and the mark sort.
#include "correspondence/FractionRows.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007: zone "Bloco B" with fraction "  12" (owner Rui, tenant
// Ana) and " 101" (owner Bia, no tenant); zone "Bloco A" with "   3" (no
// owner, tenant Carla); " 200" without zone, described "Arrecadação", whose
// owner's row is gone. Condominium 0008 has a fraction "  12" of its own.
class FractionRowsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        test::addCondominium(db(), QStringLiteral("0008"), QStringLiteral("Mar"));
        const auto b = test::addZone(db(), QStringLiteral("0007"), QStringLiteral("Bloco B"));
        const auto a = test::addZone(db(), QStringLiteral("0007"), QStringLiteral("Bloco A"));
        rui = payer("Rui Sousa");
        ana = payer("Ana Lima");
        bia = payer("Bia Costa");
        carla = payer("Carla Reis");
        fraction("0007", "  12", b, "Segundo esquerdo", rui, ana);
        fraction("0007", " 101", b, "Loja", bia, 0);
        fraction("0007", "   3", a, "Cave", 0, carla);
        fraction("0007", " 200", 0, "Arrecadação", 999, 0);
        fraction("0008", "  12", 0, "Outro", rui, 0);
    }
    std::int64_t payer(const char* name)
    {
        return test::addPayer(db(), QString::fromUtf8(name));
    }
    void fraction(const char* cond, const char* code, std::int64_t zone, const char* description,
                  std::int64_t owner, std::int64_t tenant)
    {
        test::addFraction(db(), QString::fromLatin1(cond), {.codigo = QString::fromLatin1(code),
                                                            .zona = zone,
                                                            .nome = QString::fromUtf8(description),
                                                            .proprietario = owner,
                                                            .inquilino = tenant});
    }
    QStringList codes(FractionSort sort)
    {
        QStringList out;
        for (const FractionRow& r : fractionRows(db(), QStringLiteral("0007"), sort))
            out << r.codFraccao;
        return out;
    }
    std::int64_t rui = 0, ana = 0, bia = 0, carla = 0;
};

} // namespace

TEST_P(FractionRowsTest, EachRowHoldsItsTextsAndTheCodesAsStored)
{
    const auto rows = fractionRows(db(), QStringLiteral(" 0007 "), FractionSort::Fraccao);
    ASSERT_EQ(rows.size(), 4u);
    const FractionRow& doze = rows[1];
    EXPECT_EQ(doze.codFraccao, QStringLiteral("  12"));
    EXPECT_EQ(doze.zona, QStringLiteral("Bloco B"));
    EXPECT_EQ(doze.descricao, QStringLiteral("Segundo esquerdo"));
    EXPECT_EQ(doze.proprietario, QStringLiteral("Rui Sousa"));
    EXPECT_EQ(doze.inquilino, QStringLiteral("Ana Lima"));
    EXPECT_EQ(doze.codProprietario, rui);
    EXPECT_EQ(doze.codInquilino, ana);
    // No owner, no tenant, no zone, an owner whose row is gone: empty cells
    // and no code.
    const FractionRow& tres = rows[0];
    EXPECT_EQ(tres.proprietario, QString());
    EXPECT_EQ(tres.codProprietario, 0);
    EXPECT_EQ(tres.codInquilino, carla);
    const FractionRow& duzentos = rows[3];
    EXPECT_EQ(duzentos.zona, QString());
    EXPECT_EQ(duzentos.proprietario, QString());
    EXPECT_EQ(duzentos.codProprietario, 0);
    EXPECT_EQ(duzentos.codInquilino, 0);

    EXPECT_TRUE(fractionRows(db(), QString(), FractionSort::None).empty());
    EXPECT_TRUE(fractionRows(db(), QStringLiteral("0009"), FractionSort::None).empty());
    EXPECT_EQ(fractionRows(db(), QStringLiteral("0008"), FractionSort::None).size(), 1u);
}

TEST_P(FractionRowsTest, EachBoldLabelOrdersTheRows)
{
    struct Case {
        int label;
        QStringList codes;
    };
    // Rows without a zone or a payer sort before the named ones on the
    // embedded engine and after them on the server: the cases name none.
    const Case cases[] = {
        {1, {"   3", "  12", " 101", " 200"}},
        {2, {" 200", "   3", " 101", "  12"}},
        {5, {"   3", "  12", " 101", " 200"}},
        {-1, {"   3", "  12", " 101", " 200"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(sortOfLabel(c.label)), c.codes) << c.label;
    // The zone, then the fraction inside a zone.
    QStringList byZone = codes(FractionSort::Zona);
    byZone.removeAll(QStringLiteral(" 200"));
    EXPECT_EQ(byZone, (QStringList{"   3", "  12", " 101"}));
    const QStringList byOwner = codes(FractionSort::Proprietario);
    EXPECT_LT(byOwner.indexOf(" 101"), byOwner.indexOf("  12")); // Bia before Rui
    const QStringList byTenant = codes(FractionSort::Inquilino);
    EXPECT_LT(byTenant.indexOf("  12"), byTenant.indexOf("   3")); // Ana before Carla
    EXPECT_EQ(sortOfLabel(0), FractionSort::Zona);
    EXPECT_EQ(sortOfLabel(3), FractionSort::Proprietario);
    EXPECT_EQ(sortOfLabel(4), FractionSort::Inquilino);
    EXPECT_EQ(sortOfLabel(5), FractionSort::Marca);
}

LUMIRO_BOTH_ENGINES(FractionRowsTest);

TEST(FractionRows, TheMarkSortPutsUnmarkedRowsFirstKeepingTheirOrder)
{
    EXPECT_EQ(markOrder({true, false, true, false, false}), (std::vector<int>{1, 3, 4, 0, 2}));
    EXPECT_EQ(markOrder({true, true}), (std::vector<int>{0, 1}));
    EXPECT_TRUE(markOrder({}).empty());
}
