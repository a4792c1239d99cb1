/*
 * Tests CondominiumAccounts against a database filled by the fixtures. It covers linking and
 * unlinking accounts to a condominium while one link stays principal, each linked account's grid
 * row and balance sort, and the direct-debit authorisations of a condominium's payers with their
 * state texts. Before each test, SetUp adds condominiums C1 and C2 and accounts a (type 1) and b
 * (type 2).
 */
#include "banking/CondominiumAccounts.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"
#include "DocumentFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

class CondominiumAccountsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // If the base SetUp skipped this engine, no rows are written.
        if (IsSkipped())
            return;
        test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Lua"));
        a = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"), 1);
        b = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"), 2);
    }
    // The principal flags of the condominium's links, in the order linked returns them, so a test
    // can compare all of them at once.
    std::vector<bool> principals(const QString& code)
    {
        std::vector<bool> out;
        for (const LinkedAccount& l : CondominiumAccounts::linked(db(), code))
            out.push_back(l.principal);
        return out;
    }
    std::int64_t a = 0;
    std::int64_t b = 0;
};
LUMIRO_BOTH_ENGINES(CondominiumAccountsTest);

TEST_P(CondominiumAccountsTest, LinksKeepOnePrincipalAccount)
{
    // The first link of a condominium becomes its principal.
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C1"), a).refusal, 0);
    EXPECT_EQ(principals(QStringLiteral("C1")), (std::vector<bool>{true}));
    // The code "C1 " with a trailing space is expected to link b to C1, as the next check shows.
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C1 "), b).refusal, 0);
    EXPECT_EQ(principals(QStringLiteral("C1")), (std::vector<bool>{true, false}));
    // Linking an account that is already linked is refused, and so is linking an account code with
    // no row, such as 999.
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C1"), b).refusal, txt::ContaJaExistenteNoCondominio);
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C1"), 999).refusal, txt::ContaInexistente);
    EXPECT_EQ(CondominiumAccounts::linked(db(), QStringLiteral("C1")).size(), 2u);

    // "Principal" on the second clears the first.
    const auto links = CondominiumAccounts::linked(db(), QStringLiteral("C1"));
    ASSERT_TRUE(CondominiumAccounts::marcaPrincipal(session(), QStringLiteral("C1"), links[1].codContaCondom).done());
    EXPECT_EQ(principals(QStringLiteral("C1")), (std::vector<bool>{false, true}));

    // The other condominium's links are its own.
    EXPECT_EQ(CondominiumAccounts::liga(session(), QStringLiteral("C2"), b).refusal, 0);
    EXPECT_EQ(principals(QStringLiteral("C2")), (std::vector<bool>{true}));

    // Unlinking the principal leaves one link, which becomes the principal.
    EXPECT_EQ(CondominiumAccounts::desliga(session(), QStringLiteral("C1"), b).refusal, 0);
    EXPECT_EQ(principals(QStringLiteral("C1")), (std::vector<bool>{true}));
    // b is no longer linked to C1, so a second unlink is refused. C2's own link to b is untouched.
    EXPECT_EQ(CondominiumAccounts::desliga(session(), QStringLiteral("C1"), b).refusal, txt::ContaInexistente);
    EXPECT_EQ(principals(QStringLiteral("C2")), (std::vector<bool>{true}));
}

TEST_P(CondominiumAccountsTest, TheGridShowsEachBalanceAndSortsItAsAnAmount)
{
    test::linkAccount(db(), QStringLiteral("C1"), a, true);
    test::linkAccount(db(), QStringLiteral("C1"), b);
    // A link to an account code that has no account row.
    test::linkAccount(db(), QStringLiteral("C1"), 4321); // its account is gone
    test::addMovement(db(), a, {2024, 1, 1}, euros("100"));
    test::addMovement(db(), b, {2024, 1, 1}, euros("20"));
    // b's balance is 20 - 19,50 = 0,50, and a's is 100,00.
    test::addMovement(db(), b, {2024, 1, 2}, euros("-19,5"));

    std::vector<LinkedAccount> rows = CondominiumAccounts::linked(db(), QStringLiteral("C1"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(CondominiumAccounts::gridRow(rows[0]),
              (QStringList{QString::number(a), "Banco A", "111", "", "Conta à ordem", "100,00", "X",
                           QString::number(rows[0].codContaCondom)}));
    EXPECT_EQ(CondominiumAccounts::gridRow(rows[1])[5], QStringLiteral("0,50"));
    // For the link whose account is gone, only the account code and the link code are shown; every
    // other cell is blank.
    EXPECT_EQ(CondominiumAccounts::gridRow(rows[2]),
              (QStringList{"4321", "", "", "", "", "", "", QString::number(rows[2].codContaCondom)}));

    // Sorted by amount: the blank balance of account 4321 counts as 0, so the order is 0, 0,50,
    // 100,00.
    CondominiumAccounts::sort(rows, LinkedColumn::Saldo);
    EXPECT_EQ(rows[0].codConta, 4321); // 0
    EXPECT_EQ(rows[1].codConta, b);    // 0,50
    EXPECT_EQ(rows[2].codConta, a);    // 100,00
    CondominiumAccounts::sort(rows, LinkedColumn::Tipo);
    EXPECT_EQ(rows[0].codConta, 4321);
    EXPECT_EQ(rows[1].codConta, a); // "Conta à ordem" before "Conta a prazo"
}

TEST_P(CondominiumAccountsTest, TheAuthorisationsListTheDirectDebitOwners)
{
    // The lambda's arguments are in the order name, reference, NIB, while addPayer takes name,
    // NIB, reference.
    const auto payer = [this](const char* nome, const char* referencia, const char* nib) {
        return test::addPayer(db(), QString::fromUtf8(nome), QString::fromLatin1(nib), QString::fromLatin1(referencia));
    };
    const auto fraction = [this](const char* cond, const char* code, std::int64_t owner, std::int64_t tenant) {
        test::addFraction(db(), QString::fromLatin1(cond),
                          {.codigo = QString::fromLatin1(code), .proprietario = owner, .inquilino = tenant});
    };
    // C1 is expected to list only Ana and Rui. Eva is only a tenant in C1, Sem NIB's NIB is a
    // single space, Outro's reference is "1", and Ana owns two fractions but is listed once.
    const std::int64_t ana = payer("Ana", "3", "000700000000000000001");
    const std::int64_t rui = payer("Rui", "3", "000700000000000000002");
    const std::int64_t eva = payer("Eva", "3", "000700000000000000003");
    const std::int64_t sem = payer("Sem NIB", "3", " ");
    const std::int64_t outro = payer("Outro", "1", "000700000000000000004");
    fraction("C1", "   A", ana, eva); // Eva is a tenant here
    fraction("C1", "   B", ana, 0);   // Ana listed once
    fraction("C1", "   C", rui, 0);
    fraction("C1", "   D", sem, 0);
    fraction("C1", "   E", outro, 0);
    fraction("C2", "   A", eva, 0);
    // Ana gets an authorisation in C1 with state '1'. Rui gets one in C2 with state '3', so Rui's
    // C1 row shows none.
    db().exec(QStringLiteral("INSERT INTO TAdcsPagadores (IdEntidade, CodCondominio, NumeroADC, EstadoADC) "
                             "VALUES (?, 'C1', '000000001', '1'), (?, 'C2', '000000002', '3')"),
              {ana, rui});

    const std::vector<Authorisation> c1 = CondominiumAccounts::autorizacoes(db(), QStringLiteral("C1"));
    ASSERT_EQ(c1.size(), 2u);
    EXPECT_EQ(c1[0].nome, QStringLiteral("Ana"));
    EXPECT_EQ(c1[0].numero, QStringLiteral("000000001"));
    EXPECT_EQ(c1[0].estadoText, txt::Activa);
    EXPECT_EQ(c1[1].nome, QStringLiteral("Rui"));
    EXPECT_EQ(c1[1].numero, QString()); // its authorisation is another condominium's
    EXPECT_EQ(c1[1].estadoText, txt::NaoCriada);
    EXPECT_EQ(c1[1].estadoTooltip, txt::AADCParaEsteCondominoAinda);
    // C2 lists only Eva, the owner of its one fraction. C3 has no fractions, so its list is empty.
    EXPECT_EQ(CondominiumAccounts::autorizacoes(db(), QStringLiteral("C2")).size(), 1u);
    test::addCondominium(db(), QStringLiteral("C3"), QStringLiteral("Mar"));
    EXPECT_TRUE(CondominiumAccounts::autorizacoes(db(), QStringLiteral("C3")).empty());

    // State "2" gives EmEspera with its tooltip text, and state "4" is expected to give the same
    // NaoCriada text as having no authorisation.
    EXPECT_EQ(CondominiumAccounts::estadoADC(QStringLiteral("2")),
              (std::pair<int, int>(txt::EmEspera, txt::AADCParaEsteCondominoFoi_10028)));
    EXPECT_EQ(CondominiumAccounts::estadoADC(QStringLiteral("4")).first, txt::NaoCriada);
}
