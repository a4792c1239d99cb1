/*
 * Tests transfers between two bank accounts, run on both database engines. SetUp seeds two
 * accounts and a heading, form() builds a valid transfer between them, and movements() reads back
 * every bank movement in insertion order. Transfer::check validates a form and reports either a
 * refusal text id or a same-account flag. Transfer::write stores the transfer under the session's
 * rights. It returns a result that tests false on success and carries a textId on refusal, and a
 * database error reaches the caller as db::DbError.
 */
#include "banking/Transfer.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

class TransferTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::EngineTest::SetUp();
        // When the base reports the test as skipped, SetUp returns before seeding, so the
        // fixture's keys stay at zero.
        if (IsSkipped())
            return;
        a = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        b = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        rubrica = test::RowBuilder(QStringLiteral("TRubrica"))
                      .set(QStringLiteral("Nome"), QStringLiteral("Obras"))
                      .insert(db(), QStringLiteral("CodRubrica"));
    }
    // The default form is valid. It runs from account a to account b with a movement date in
    // dd-mm-yyyy form, a value date of only mask underscores, which the first test shows is stored
    // as NULL, and a comma-decimal amount. The description holds an apostrophe, so how it is
    // stored can be checked.
    TransferForm form(const char* valor = "100,00")
    {
        TransferForm f;
        f.origem = a;
        f.destino = b;
        f.dtMov = QStringLiteral("05-03-2024");
        f.dtValor = QStringLiteral("__-__-____");
        f.valor = QString::fromLatin1(valor);
        f.descricao = QStringLiteral("Reforço d'obras");
        return f;
    }
    // Rows come back ordered by nid, so the tests can index them in insertion order: the origin's
    // debit is followed by the destination's credit.
    std::vector<db::Row> movements()
    {
        return db().query(QStringLiteral("SELECT nidConta, DataMov, DataValor, Valor, nidRubrica, Descricao, "
                                         "Aplicacao FROM contas.TMovimentos ORDER BY nid"));
    }
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t rubrica = 0;
};
LUMIRO_BOTH_ENGINES(TransferTest);

TEST_P(TransferTest, ATransferIsTwoManualMovementsThatCancelOut)
{
    // A refusal of 0 means the form passed every check.
    ASSERT_EQ(Transfer::check(form()).refusal, 0);
    EXPECT_FALSE(Transfer::check(form()).sameAccount);
    EXPECT_FALSE(Transfer::write(session(), form()));
    auto rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].integer(u"nidConta"), a);
    // The origin gets the negated amount and the destination the positive one, so each transfer
    // adds two rows that sum to zero.
    EXPECT_EQ(rows[0].money(u"Valor"), euros("-100,00"));
    EXPECT_EQ(rows[1].integer(u"nidConta"), b);
    EXPECT_EQ(rows[1].money(u"Valor"), euros("100,00"));
    for (const db::Row& r : rows) {
        EXPECT_EQ(r.text(u"Aplicacao"), QStringLiteral("MR"));
        EXPECT_EQ(r.date(u"DataMov"), QDate(2024, 3, 5));
        EXPECT_TRUE(r.isNull(u"DataValor"));
        EXPECT_TRUE(r.isNull(u"nidRubrica"));
        // The stored description has the typed apostrophe replaced by an acute accent.
        EXPECT_EQ(r.text(u"Descricao"), QStringLiteral("Reforço d´obras"));
    }

    // A value date, a heading and an amount typed with a point.
    TransferForm f = form("10.5");
    // "10.5" with a point is read as 10,50. The value date and heading set here appear on the new
    // pair, checked on the destination's row 3.
    f.dtValor = QStringLiteral("06-03-2024");
    f.rubrica = rubrica;
    EXPECT_FALSE(Transfer::write(session(), f));
    rows = movements();
    EXPECT_EQ(rows[2].money(u"Valor"), euros("-10,50"));
    EXPECT_EQ(rows[3].money(u"Valor"), euros("10,50"));
    EXPECT_EQ(rows[3].date(u"DataValor"), QDate(2024, 3, 6));
    EXPECT_EQ(rows[3].integer(u"nidRubrica"), rubrica);
}

TEST_P(TransferTest, ChecksRefuseInTheirOrder)
{
    struct Case {
        std::function<void(TransferForm&)> change;
        int refusal;
    };
    // Each case breaks more than one field, and the expected refusal is the first in check order.
    // With both accounts cleared the first text is expected. Clearing the destination and the date
    // gives the destination text, so accounts are checked before dates. An underscore-only and an
    // impossible movement date share one text. A half-typed value date comes before the amount.
    // "1,2,3", "-5" and empty are invalid amounts, while "0" and "0,00" get the not-greater text.
    const std::vector<Case> cases{
        {[](TransferForm& f) { f.origem.reset(); f.destino.reset(); }, txt::PorFavorInsiraAContaDe_11747},
        {[](TransferForm& f) { f.destino.reset(); f.dtMov.clear(); }, txt::PorFavorInsiraAContaDe_11746},
        {[](TransferForm& f) { f.dtMov = QStringLiteral("__-__-____"); f.valor = QStringLiteral("x"); },
         txt::PorFavorInsiraADataDo},
        {[](TransferForm& f) { f.dtMov = QStringLiteral("31-02-2024"); }, txt::PorFavorInsiraADataDo},
        {[](TransferForm& f) { f.dtValor = QStringLiteral("3_-03-2024"); f.valor = QStringLiteral("0"); },
         txt::PorFavorInsiraUmaDataValida_11756},
        {[](TransferForm& f) { f.valor = QStringLiteral("1,2,3"); }, txt::PorFavorInsiraUmValorValido},
        {[](TransferForm& f) { f.valor = QStringLiteral("-5"); }, txt::PorFavorInsiraUmValorValido},
        {[](TransferForm& f) { f.valor = QStringLiteral("0"); }, txt::PorFavorInsiraUmValorMaior},
        {[](TransferForm& f) { f.valor = QStringLiteral("0,00"); }, txt::PorFavorInsiraUmValorMaior},
        {[](TransferForm& f) { f.valor = QString(); }, txt::PorFavorInsiraUmValorValido},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TransferForm f = form();
        cases[i].change(f);
        // The case index is streamed into the failure message to identify the failing case.
        EXPECT_EQ(Transfer::check(f).refusal, cases[i].refusal) << i;
    }
    // Origin and destination being the same account is not a refusal. check only flags it, and
    // sameAccountQuestion gives the question text to show.
    TransferForm same = form();
    same.destino = a;
    EXPECT_EQ(Transfer::check(same).refusal, 0);
    EXPECT_TRUE(Transfer::check(same).sameAccount);
    EXPECT_EQ(Transfer::sameAccountQuestion(0),
              QStringLiteral("A conta de origem e a conta de destino são a mesma.\nDeseja continuar?"));
}

TEST_P(TransferTest, AFailureBetweenTheTwoWritesLeavesNeither)
{
    // The destination's movement is refused (a rule made for the test).
    test::addMovement(db(), b, {2024, 3, 5}, euros("1"));
    // SQLite puts the schema prefix on the index name and the other engine puts it on the table
    // name, hence the two statements.
    if (GetParam() == db::Backend::Sqlite)
        db().exec(QStringLiteral("CREATE UNIQUE INDEX contas.TesteDia ON TMovimentos (nidConta, DataMov)"));
    else
        db().exec(QStringLiteral("CREATE UNIQUE INDEX TesteDia ON contas.TMovimentos (nidConta, DataMov)"));
    // The existing movement for b on 5 March collides with the unique index, so the destination's
    // insert fails after the origin's.
    EXPECT_THROW(Transfer::write(session(), form()), db::DbError);
    // Only the seeded movement remains, so the origin's insert was undone along with the failed
    // one.
    EXPECT_EQ(movements().size(), 1u);
}

TEST_P(TransferTest, WritingNeedsTheInsertRight)
{
    // A level 1 user with no rights row for the key is refused with the missing-record text.
    session().userCode = QStringLiteral("XX");
    session().userLevel = 1;
    EXPECT_EQ(Transfer::write(session(), form()).textId, txt::RegistoInexistente);
    // With the third flag cleared the write is refused and nothing is stored.
    test::setRights(db(), QStringLiteral("XX"), Transfer::rightsKey(), 1, 1, 0, 1);
    EXPECT_EQ(Transfer::write(session(), form()).textId, txt::OUtilizadorNaoTemPermissaoPara_11555);
    EXPECT_TRUE(movements().empty());
    // With the third flag set the write succeeds even with the second and fourth cleared, so that
    // flag alone grants the insert.
    test::setRights(db(), QStringLiteral("XX"), Transfer::rightsKey(), 1, 0, 1, 0);
    EXPECT_FALSE(Transfer::write(session(), form()));
    EXPECT_EQ(movements().size(), 2u);
    // An administrator without a rights row writes too.
    session().userCode = QStringLiteral("YY");
    // Level 5 passes without any rights row, adding the third and fourth movements.
    session().userLevel = 5;
    EXPECT_FALSE(Transfer::write(session(), form()));
    EXPECT_EQ(movements().size(), 4u);
}
