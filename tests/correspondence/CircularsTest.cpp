// The circulars on both engines: the prints of the marked fractions, grouped
// by addressee code or one per fraction, and the circulars each print lays
// out.
#include "correspondence/Circulars.h"
#include "core/TextIds.h"
#include "correspondence/FractionRows.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007: "   1" and "   2" of owner Luís Pires, let to Tiago;
// "   3" of another Luís Pires, let to Teresa; "   4" without owner or
// tenant.
class CircularsTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        luis1 = test::addPayerAt(db(), "Luís Pires", "Rua A");
        luis2 = test::addPayerAt(db(), "Luís Pires", "Rua B");
        tiago = test::addPayerAt(db(), "Tiago d'Sá", "Rua C");
        teresa = test::addPayerAt(db(), "Teresa Luz", "Rua D");
        test::addLetFraction(db(), "   1", luis1, tiago);
        test::addLetFraction(db(), "   2", luis1, tiago);
        test::addLetFraction(db(), "   3", luis2, teresa);
        test::addLetFraction(db(), "   4", 0, 0);
    }
    // The marked rows of the grid: the fractions whose position is given.
    CircularRequest request(Addressee who, bool agrupar, std::initializer_list<int> marked)
    {
        const std::vector<FractionRow> rows = fractionRows(db(), QStringLiteral("0007"), FractionSort::None);
        CircularRequest r{QStringLiteral("0007"), who, agrupar, {}};
        for (const int i : marked)
            r.marcadas.push_back(rows.at(std::size_t(i)));
        return r;
    }
    // Each print's circulars, as "<fraction> <addressee> <address>".
    std::vector<QStringList> circulars(const CircularRequest& r)
    {
        std::vector<QStringList> out;
        for (const CircularOptions& o : circularPrints(r)) {
            QStringList print;
            const report::Values v = circularValues(db(), o, 0);
            for (const report::Values& c : *v.findList(QStringLiteral("circulares")))
                print << c.text(QStringLiteral("fraccao")) + QLatin1Char(' ') + c.text(QStringLiteral("destinatario"))
                             + QLatin1Char(' ') + c.text(QStringLiteral("morada"));
            out.push_back(print);
        }
        return out;
    }
    std::int64_t luis1 = 0, luis2 = 0, tiago = 0, teresa = 0;
};

using Prints = std::vector<QStringList>;

} // namespace

TEST_P(CircularsTest, GroupedOneCircularPerAddresseeByCode)
{
    // The first marked fraction of each addressee stands for the others; the
    // fraction without tenant is left out.
    EXPECT_EQ(circulars(request(Addressee::Inquilino, true, {0, 1, 2, 3})),
              (Prints{{"1 Tiago d'Sá Rua C", "3 Teresa Luz Rua D"}}));
    // Two owners of one name get a circular each.
    EXPECT_EQ(circulars(request(Addressee::Proprietario, true, {1, 0, 2})),
              (Prints{{"2 Luís Pires Rua A", "3 Luís Pires Rua B"}}));
    // No marked fraction has a tenant: nothing to print.
    EXPECT_TRUE(circularPrints(request(Addressee::Inquilino, true, {3})).empty());
}

TEST_P(CircularsTest, NotGroupedOnePrintPerFractionWithAnAddressee)
{
    EXPECT_EQ(circulars(request(Addressee::Proprietario, false, {0, 1, 3, 2})),
              (Prints{{"1 Luís Pires Rua A"}, {"2 Luís Pires Rua A"}, {"3 Luís Pires Rua B"}}));
    EXPECT_TRUE(circularPrints(request(Addressee::Inquilino, false, {3})).empty());
}

TEST_P(CircularsTest, TheFilterLetsThroughOnlyItsFractionsAndAddressees)
{
    // A fraction whose owner is not among the addressees, and a fraction of
    // the addressee not named, print nothing; codes may come trimmed.
    const CircularOptions options{QStringLiteral("0007"), Addressee::Proprietario,
                                  {QStringLiteral("1"), QStringLiteral("   3"), QStringLiteral("   9")}, {luis1}};
    const report::Values v = circularValues(db(), options, 0);
    const std::vector<report::Values>* list = v.findList(QStringLiteral("circulares"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().text(QStringLiteral("fraccao")), QStringLiteral("1"));
    EXPECT_EQ(list->front().text(QStringLiteral("nomeFraccao")), QStringLiteral("Andar 1"));

    EXPECT_EQ(circularRefusal(request(Addressee::Proprietario, true, {0})), 0);
    EXPECT_EQ(circularRefusal(request(Addressee::Proprietario, true, {})), txt::SeleccioneUmaFraccao);
    CircularRequest none = request(Addressee::Proprietario, true, {0});
    none.condominio = QStringLiteral(" ");
    EXPECT_EQ(circularRefusal(none), txt::CondominioEDePreenchimentoObrigatorio);
}

LUMIRO_BOTH_ENGINES(CircularsTest);
