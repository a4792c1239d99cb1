// The registered-mail forms on both engines: the addressees of the marked
// fractions by payer code, every fraction of an addressee on the forms,
// grouped or one entry per fraction, the ticks, and the checks.
#include "correspondence/RegisteredMail.h"
#include "core/TextIds.h"
#include "correspondence/FractionRows.h"
#include "correspondence/LetterFixtures.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::correspondence;

namespace {

// Condominium 0007: "   1" Rui's, let to Tiago; "   2" Rui's; "   3" of
// another Rui Sousa, let to Tiago; "   4" without owner or tenant.
class RegisteredMailTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("0007"), QStringLiteral("Jardim"));
        const std::int64_t rui = test::addPayerAt(db(), "Rui Sousa", "Rua A");
        const std::int64_t rui2 = test::addPayerAt(db(), "Rui Sousa", "Rua B");
        const std::int64_t tiago = test::addPayerAt(db(), "Tiago d'Sá", "Rua C");
        test::addLetFraction(db(), "   1", rui, tiago);
        test::addLetFraction(db(), "   2", rui, 0);
        test::addLetFraction(db(), "   3", rui2, tiago);
        test::addLetFraction(db(), "   4", 0, 0);
    }
    RegisteredMailRequest request(Addressee who, bool agrupar, std::initializer_list<int> marked)
    {
        const std::vector<FractionRow> rows = fractionRows(db(), QStringLiteral("0007"), FractionSort::None);
        RegisteredMailRequest r{QStringLiteral("0007"), who, agrupar, false, Routing::Normal, {}};
        for (const int i : marked)
            r.marcadas.push_back(rows.at(std::size_t(i)));
        return r;
    }
    // The entries of the forms, as "<addressee> <address> <fractions>".
    QStringList entries(const RegisteredMailRequest& r)
    {
        const report::Values v = registeredMailValues(db(), registeredMailOptions(r), 0);
        QStringList out;
        for (const report::Values& e : *v.findList(QStringLiteral("registos")))
            out << e.text(QStringLiteral("destinatario")) + QLatin1Char(' ') + e.text(QStringLiteral("morada"))
                       + QLatin1Char(' ') + e.text(QStringLiteral("fraccoes"));
        return out;
    }
};

} // namespace

TEST_P(RegisteredMailTest, TheFormsTakeEveryFractionOfTheMarkedAddressees)
{
    // Only "   1" marked: Rui's "   2" is on the forms too; the namesake is not.
    EXPECT_EQ(entries(request(Addressee::Proprietario, false, {0})),
              (QStringList{"Rui Sousa Rua A 1", "Rui Sousa Rua A 2"}));
    EXPECT_EQ(entries(request(Addressee::Proprietario, true, {0, 3})), QStringList{"Rui Sousa Rua A 1, 2"});
    // Both namesakes marked: two addressees.
    EXPECT_EQ(entries(request(Addressee::Proprietario, true, {2, 1})),
              (QStringList{"Rui Sousa Rua A 1, 2", "Rui Sousa Rua B 3"}));
    // Tiago rents two fractions: once grouped, twice not.
    EXPECT_EQ(entries(request(Addressee::Inquilino, true, {0, 2})), QStringList{"Tiago d'Sá Rua C 1, 3"});
    EXPECT_EQ(entries(request(Addressee::Inquilino, false, {0})), (QStringList{"Tiago d'Sá Rua C 1", "Tiago d'Sá Rua C 3"}));
}

TEST_P(RegisteredMailTest, TheChecksAndTheTicks)
{
    EXPECT_EQ(registeredMailRefusal(request(Addressee::Proprietario, true, {0})), 0);
    EXPECT_EQ(registeredMailRefusal(request(Addressee::Proprietario, true, {})), txt::SeleccioneUmaFraccao);
    // A fraction without such a payer adds no addressee.
    EXPECT_EQ(registeredMailRefusal(request(Addressee::Proprietario, true, {3})), txt::NaoExistemRegistosQueSatisfacamAs);
    EXPECT_EQ(registeredMailRefusal(request(Addressee::Inquilino, false, {1, 3})), txt::NaoExistemRegistosQueSatisfacamAs);
    RegisteredMailRequest none = request(Addressee::Proprietario, true, {0});
    none.condominio.clear();
    EXPECT_EQ(registeredMailRefusal(none), txt::CondominioEDePreenchimentoObrigatorio);

    const struct {
        Routing routing;
        bool aviso;
        const char* ticked;
    } cases[] = {
        {Routing::Normal, false, "normal"},
        {Routing::Economico, false, "economico"},
        {Routing::Prioritario, true, "prioritario avisoRecepcao"},
    };
    for (const auto& c : cases) {
        RegisteredMailRequest r = request(Addressee::Proprietario, true, {0});
        r.encaminhamento = c.routing;
        r.avisoRecepcao = c.aviso;
        const report::Values v = registeredMailValues(db(), registeredMailOptions(r), 0);
        QStringList ticked;
        for (const char* tick : {"prioritario", "normal", "economico", "avisoRecepcao"})
            if (v.flag(QString::fromLatin1(tick)))
                ticked << QString::fromLatin1(tick);
        EXPECT_EQ(ticked.join(QLatin1Char(' ')), QString::fromLatin1(c.ticked));
    }
}

LUMIRO_BOTH_ENGINES(RegisteredMailTest);
