/*
 * Checks verSeleccao, which turns a receiving choice into the lists of open notices and usable
 * credits, plus a warning code when the choice is incomplete. seed() builds three condominiums,
 * with X given state "3" and treated as inactive, along with an owner, a tenant and A's fraction "
 * 1". The notice and credit helpers insert rows whose amount can be "0" to stand for settled or
 * used-up rows. porFraccao builds the choice that most tests pass in. The tests are parameterised
 * and instantiated through LUMIRO_BOTH_ENGINES.
 */
#include "receivables/ReceivingLists.h"

#include "core/TextIds.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

namespace {

// Reduces the notice list to its keys in list order, so that a test can compare both content and
// order against one expected vector.
std::vector<std::int64_t> noticeKeys(const ListasRecebimento& l)
{
    std::vector<std::int64_t> out;
    for (const AvisoAberto& a : l.avisos)
        out.push_back(a.codAviso);
    return out;
}

// Does the same for credits, keeping the order in which verSeleccao returned them.
std::vector<std::int64_t> creditKeys(const ListasRecebimento& l)
{
    std::vector<std::int64_t> out;
    for (const CreditoAberto& c : l.creditos)
        out.push_back(c.codCredito);
    return out;
}

} // namespace

class ReceivingListsTest : public test::EngineTest {
protected:
    // Fraction codes are written right-aligned in four characters ("   1"), and every test must
    // use that padded form to hit this fraction.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        test::addCondominium(db(), QStringLiteral("B"), QStringLiteral("Mar"));
        test::addCondominium(db(), QStringLiteral("X"), QStringLiteral("Fechado"), QStringLiteral("3"));
        owner = test::addPayer(db(), QStringLiteral("Rita"));
        tenant = test::addPayer(db(), QStringLiteral("Hugo"));
        test::addFraction(db(), QStringLiteral("A"), {.codigo = QStringLiteral("   1"),
                                                      .nome = QStringLiteral("R/C"),
                                                      .proprietario = owner,
                                                      .inquilino = tenant});
    }

    // Both valor and debito take the same amount, so "0" makes a fully settled notice. An invalid
    // QDate is stored as a null due date, which is how a notice without a due date is built.
    std::int64_t notice(const QString& cond, const QString& fraccao, std::int64_t pagador, const QDate& vencimento,
                        const char* debito = "10,00")
    {
        return test::addNotice(db(), cond, {.dtEmissao = QDate(2024, 1, 1),
                                            .fraccao = fraccao,
                                            .pagador = pagador,
                                            .dtVencimento = vencimento.isValid() ? db::Value(vencimento) : db::Value(),
                                            .valor = eur(debito),
                                            .debito = eur(debito)});
    }
    // Valor and Credito are both set to the amount, so "0" gives a credit with nothing left to
    // use.
    std::int64_t credit(const QString& cond, std::int64_t pagador, const char* credito)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), cond)
            .set(QStringLiteral("CodPagador"), pagador)
            .set(QStringLiteral("Valor"), eur(credito))
            .set(QStringLiteral("Credito"), eur(credito))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // Leaves modo untouched and picks A / "   1". A given payer is wrapped with an empty name and
    // the owner role, so only its key matters to verSeleccao.
    EscolhaRecebimento porFraccao(std::optional<std::int64_t> pagador = std::nullopt)
    {
        EscolhaRecebimento e;
        e.condominio = QStringLiteral("A");
        e.fraccao = QStringLiteral("   1");
        if (pagador)
            e.pagador = PagadorEscolhido{*pagador, QString(), PapelPagador::Proprietario};
        return e;
    }

    std::int64_t owner = 0;
    std::int64_t tenant = 0;
};

TEST_P(ReceivingListsTest, NoticesByDueDateThoseWithoutOneFirstTiesByKey)
{
    const std::int64_t feb1 = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 2, 10));
    const std::int64_t none = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate());
    const std::int64_t jan = notice(QStringLiteral("A"), QStringLiteral("   1"), tenant, QDate(2024, 1, 5));
    const std::int64_t feb2 = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 2, 10));
    notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 1, 1), "0"); // settled
    notice(QStringLiteral("A"), QStringLiteral("   2"), owner, QDate(2024, 1, 1));      // another fraction

    // The expected order is the undated notice first, then 5 January, then the two 10 February
    // notices in key order. The settled notice and fraction "   2" are left out.
    const ListasRecebimento all = verSeleccao(db(), porFraccao());
    EXPECT_EQ(all.aviso, 0);
    EXPECT_EQ(noticeKeys(all), (std::vector<std::int64_t>{none, jan, feb1, feb2}));
    // The fraction column shows the padded code joined to the fraction name.
    EXPECT_EQ(all.avisos[0].fraccao, QStringLiteral("   1 - R/C"));
    EXPECT_EQ(all.avisos[1].entidade, QStringLiteral("Hugo"));
    // Four listed notices of 10,00 each add up to 40.
    EXPECT_EQ(all.totalDebitos(), eur("40"));
    // Before a payer is chosen no credit is offered.
    credit(QStringLiteral("A"), owner, "7,00");
    EXPECT_TRUE(verSeleccao(db(), porFraccao()).creditos.empty());
}

TEST_P(ReceivingListsTest, ChoosingTheOwnerNarrowsNoticesAndOffersItsCredits)
{
    const std::int64_t mine = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 3, 1));
    notice(QStringLiteral("A"), QStringLiteral("   1"), tenant, QDate(2024, 3, 1));
    const std::int64_t credito = credit(QStringLiteral("A"), owner, "7,00");
    credit(QStringLiteral("A"), owner, "0");        // used up
    credit(QStringLiteral("B"), owner, "3,00");     // another condominium
    credit(QStringLiteral("A"), tenant, "4,00");    // another payer

    // With the owner chosen, the tenant's notice drops out. Only the owner's credit in A that
    // still has value remains, so the total is 7.
    const ListasRecebimento l = verSeleccao(db(), porFraccao(owner));
    EXPECT_EQ(noticeKeys(l), std::vector<std::int64_t>{mine});
    EXPECT_EQ(creditKeys(l), std::vector<std::int64_t>{credito});
    EXPECT_EQ(l.creditos[0].condominio, QStringLiteral("A - Jardins"));
    EXPECT_EQ(l.totalCreditos(), eur("7"));

    // A payer deleted since it was chosen has no credit to use.
    db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {owner});
    // The credit row still exists, so an empty list here shows that credits are only offered
    // through a payer row that still exists.
    EXPECT_TRUE(verSeleccao(db(), porFraccao(owner)).creditos.empty());
}

TEST_P(ReceivingListsTest, PerPayerEveryActiveCondominiumUntilOneIsChosen)
{
    test::addFraction(db(), QStringLiteral("B"), {.codigo = QStringLiteral("   7"), .proprietario = owner});
    const std::int64_t b = notice(QStringLiteral("B"), QStringLiteral("   7"), owner, QDate(2024, 1, 20));
    const std::int64_t a = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 2, 1));
    const std::int64_t a0 = notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 1, 2));
    notice(QStringLiteral("X"), QStringLiteral("   1"), owner, QDate(2024, 1, 1)); // inactive condominium
    notice(QStringLiteral("A"), QString(), owner, QDate(2024, 1, 1));             // no fraction
    credit(QStringLiteral("A"), owner, "5,00");
    const std::int64_t creditoB = credit(QStringLiteral("B"), owner, "2,50");

    EscolhaRecebimento e;
    e.modo = ModoRecebimento::PorCondomino;
    // Per payer, an unchosen payer yields this warning code instead of lists.
    EXPECT_EQ(verSeleccao(db(), e).aviso, txt::CondominoEDePreenchimentoObrigatorio);
    e.pagador = PagadorEscolhido{owner, QStringLiteral("Rita"), PapelPagador::Proprietario};
    const ListasRecebimento mixed = verSeleccao(db(), e);
    // Notices from A and B interleave by due date: 2 January (A), 20 January (B), 1 February (A).
    // X's notice (inactive) and the notice without a fraction are excluded.
    EXPECT_EQ(noticeKeys(mixed), (std::vector<std::int64_t>{a0, b, a}));
    EXPECT_EQ(mixed.condominiosListados, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Credits wait until a single condominium is chosen, even though the payer has credits in both
    // A and B.
    EXPECT_TRUE(mixed.creditos.empty());

    e.condominio = QStringLiteral("B");
    // Setting the condominium narrows both lists to B, which brings in B's 2,50 credit.
    const ListasRecebimento narrowed = verSeleccao(db(), e);
    EXPECT_EQ(noticeKeys(narrowed), std::vector<std::int64_t>{b});
    EXPECT_EQ(creditKeys(narrowed), std::vector<std::int64_t>{creditoB});
}

TEST_P(ReceivingListsTest, AnIncompleteChoiceListsNothing)
{
    notice(QStringLiteral("A"), QStringLiteral("   1"), owner, QDate(2024, 3, 1));
    EscolhaRecebimento e = porFraccao();
    e.fraccao.clear();
    const ListasRecebimento l = verSeleccao(db(), e);
    // Per fraction, a missing fraction gives this warning and no notices.
    EXPECT_EQ(l.aviso, txt::CondominioEFraccaoSaoCamposDe);
    EXPECT_TRUE(l.avisos.empty());
    // A condominium no longer active lists nothing.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'A'"));
    EXPECT_TRUE(verSeleccao(db(), porFraccao()).avisos.empty());
}

LUMIRO_BOTH_ENGINES(ReceivingListsTest);
