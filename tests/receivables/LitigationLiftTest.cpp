/*
 * Tests the lifting of litigation from fractions a receipt has paid. fraccoesARetirar keeps only
 * the paid fractions still in litigation that owe nothing more. retiraContencioso clears one
 * fraction's litigation date and state, and refuses when the fraction is gone. fraccoesPagas
 * removes duplicate fraction codes, perguntaRetirarContencioso words the question by receiving
 * mode, and podeRetirarContencioso depends on the user's rights over fractions. The fixture seeds
 * condominium A and two payers; fraction() adds a fraction owned by Rita, and notice() adds a
 * notice with a chosen outstanding debit.
 */
#include "receivables/LitigationLift.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "ReceivablesFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::receivables;
using lumiro::test::eur;

class LitigationLiftTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A"), QStringLiteral("Jardins"));
        rita = test::receivingPayer(db(), QStringLiteral("Rita"));
        hugo = test::receivingPayer(db(), QStringLiteral("Hugo"));
    }
    FraccaoPaga fraction(const char* code, bool litigation)
    {
        // Codes are right-aligned to four characters ("1" → "   1") so they match the form the
        // other records store.
        const QString f = QString::fromLatin1(code).rightJustified(4);
        test::receivingFraction(db(), QStringLiteral("A"), f, QStringLiteral("F"), rita);
        // Litigation is marked by a start date together with a state code; clearing it resets
        // both.
        if (litigation)
            db().exec(QStringLiteral("UPDATE TFraccao SET DtInicioContenc = ?, CodEstadoContenc = 2 "
                                     "WHERE CodCondominio = 'A' AND CodFraccao = ?"),
                      {QDate(2023, 5, 1), f});
        return {QStringLiteral("A"), f};
    }
    void notice(const FraccaoPaga& f, std::int64_t pagador, Money debito)
    {
        test::addNotice(db(), f.condominio, {.dtEmissao = QDate(2024, 1, 1),
                                             .fraccao = f.fraccao,
                                             .pagador = pagador,
                                             .valor = eur("50"),
                                             .debito = debito});
    }
public:
    std::int64_t rita = 0;
    std::int64_t hugo = 0;
};

TEST_P(LitigationLiftTest, OnlyAFractionInLitigationThatOwesNothingMoreIsOffered)
{
    struct Case {
        const char* code;
        bool litigation;
        std::int64_t LitigationLiftTest::*payer; // who owes what is left; null: every notice paid
        const char* left;
        bool offered;
    };
    const Case cases[] = {
        {"1", true, nullptr, "0", true},
        // Whoever owes on the fraction keeps it in litigation.
        {"2", true, &LitigationLiftTest::hugo, "3,00", false},
        {"3", true, &LitigationLiftTest::rita, "20,00", false},
        // Half a cent either way is settled; more is not.
        {"4", true, &LitigationLiftTest::hugo, "0,004", true},
        {"5", true, &LitigationLiftTest::hugo, "0,006", false},
        {"6", true, &LitigationLiftTest::hugo, "-3,00", false},
        {"7", false, nullptr, "0", false},
    };
    std::vector<FraccaoPaga> pagas;
    std::vector<FraccaoPaga> expected;
    for (const Case& c : cases) {
        const FraccaoPaga f = fraction(c.code, c.litigation);
        // Every fraction first gets a fully paid notice from Rita, so only the optional second
        // notice decides whether anything is still owed.
        notice(f, rita, Money());
        if (c.payer)
            notice(f, this->*c.payer, eur(c.left));
        pagas.push_back(f);
        if (c.offered)
            expected.push_back(f);
    }
    // The expected list keeps the input order: fractions 1 and 4 only, so a negative balance or a
    // fraction not in litigation is never offered.
    EXPECT_EQ(fraccoesARetirar(db(), pagas), expected);
}

TEST_P(LitigationLiftTest, TheLiftClearsOnlyItsFraction)
{
    const FraccaoPaga one = fraction("1", true);
    const FraccaoPaga two = fraction("2", true);
    // False here means no refusal: the lift succeeded.
    EXPECT_FALSE(retiraContencioso(session(), one));
    const std::optional<db::Row> r = db().queryOne(
        QStringLiteral("SELECT DtInicioContenc, CodEstadoContenc FROM TFraccao WHERE CodFraccao = ?"), {one.fraccao});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isNull(u"DtInicioContenc"));
    EXPECT_EQ(r->integer(u"CodEstadoContenc"), 0);
    // Fraction one is no longer offered because its litigation is cleared, while two still is.
    EXPECT_EQ(fraccoesARetirar(db(), {one, two}), std::vector<FraccaoPaga>{two});
    // Deleted by another workstation since it was offered: told as gone.
    db().exec(QStringLiteral("DELETE FROM TFraccao WHERE CodFraccao = ?"), {two.fraccao});
    EXPECT_EQ(retiraContencioso(session(), two), records::Refusal(txt::FraccaoInexistente));
}

TEST_P(LitigationLiftTest, TheFractionsPaidOnceEachAndTheQuestionsByMode)
{
    // "A " and "a" collapse into "A", "1" pads to "   1", so three entries name one fraction and
    // only the first is kept; the entry with an empty fraction code is dropped.
    const std::vector<FraccaoPaga> pagas =
        fraccoesPagas({{QStringLiteral("A "), QStringLiteral("   1")}, {QStringLiteral("a"), QStringLiteral("1")},
                       {QStringLiteral("A"), QStringLiteral("  12")}, {QStringLiteral("A"), QString()}});
    ASSERT_EQ(pagas, (std::vector<FraccaoPaga>{{QStringLiteral("A"), QStringLiteral("   1")},
                                               {QStringLiteral("A"), QStringLiteral("  12")}}));
    // The question shows the fraction code trimmed ("  12" → "12"), and its wording differs
    // between per-fraction and per-payer receiving.
    EXPECT_EQ(perguntaRetirarContencioso(ModoRecebimento::PorFraccao, pagas[1], 0),
              QStringLiteral("A fracção '12' está em contencioso. Deseja retirá-la desse modo?"));
    EXPECT_EQ(perguntaRetirarContencioso(ModoRecebimento::PorCondomino, pagas[1], 0),
              QStringLiteral("A fracção '12' está contencioso. Retirá-la desse modo?"));
}

TEST_P(LitigationLiftTest, OfferedOnlyToAUserWhoMayAlterFractions)
{
    test::addUser(db(), QStringLiteral("U1"), QStringLiteral("Ana"), 3, QStringLiteral("x"));
    session().userCode = QStringLiteral("U1");
    session().userLevel = 3;
    // A level-3 user with no rights row over Fraccao is refused; setting only the first right flag
    // still refuses, and the second flag grants the offer.
    EXPECT_FALSE(podeRetirarContencioso(session()));
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Fraccao"), 1, 0);
    EXPECT_FALSE(podeRetirarContencioso(session()));
    test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Fraccao"), 1, 1);
    EXPECT_TRUE(podeRetirarContencioso(session()));
}

LUMIRO_BOTH_ENGINES(LitigationLiftTest);
