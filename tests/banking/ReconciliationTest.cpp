/*
 * Tests the bank reconciliation routines against a database seeded separately for each engine.
 * They cover listing an account's open movements, turning typed days into value dates of a chosen
 * month and year, and the checks on days, years and the proposed month. The fixture leaves exactly
 * two open movements on the first account, one from March and one from April. The entries helper
 * pairs those two, in movement-date order, with the days a user would type, so each test can
 * reconcile one, both or neither.
 */
#include "banking/Reconciliation.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

class ReconciliationTest : public test::EngineTest {
protected:
    void seed() override
    {
        // The first account gets three movements: two open ones with the "MR" and "LM" origins,
        // and one that already has a value date. Only the two open ones should be listed.
        conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
        outra = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"));
        marco = test::addMovement(db(), conta, {2024, 3, 20}, euros("12,5"), QStringLiteral("MR"), {},
                                  QStringLiteral("Março"));
        recibo = test::addMovement(db(), conta, {2024, 4, 3}, euros("-7"), QStringLiteral("LM"), {},
                                   QStringLiteral("Abril"));
        test::addMovement(db(), conta, {2024, 4, 4}, euros("1"), QStringLiteral("MR"), {2024, 4, 5},
                          QStringLiteral("Conferido"));
        // Same date and amount as the reconciled one, but on the other account, so it shows that
        // the listing is limited to one account.
        test::addMovement(db(), outra, {2024, 4, 4}, euros("1"), QStringLiteral("MR"), {}, QStringLiteral("Outra"));
    }
    // Reads the value date straight from the table. A null column yields an invalid QDate, which
    // the tests take to mean the movement is still open.
    QDate dataValor(std::int64_t nid)
    {
        return db().scalar(QStringLiteral("SELECT DataValor FROM contas.TMovimentos WHERE nid = ?"), {nid}).toDate();
    }
    // Relies on DataMov order giving March first, then April, so diaMarco lands on the 12,5
    // movement and diaAbril on the -7 one. at() throws if fewer than two movements are open.
    std::vector<ReconciliationEntry> entries(const QString& diaMarco, const QString& diaAbril)
    {
        const std::vector<OpenMovement> open = Reconciliation::abertos(db(), conta, ReconciliationOrder::DataMov);
        return {{open.at(0), diaMarco}, {open.at(1), diaAbril}};
    }

    std::int64_t conta = 0, outra = 0, marco = 0, recibo = 0;
};
LUMIRO_BOTH_ENGINES(ReconciliationTest);

TEST_P(ReconciliationTest, OpenMovementsOfBothOriginsAreListedInTheChosenOrder)
{
    const auto descriptions = [&](ReconciliationOrder order) {
        QStringList out;
        for (const OpenMovement& m : Reconciliation::abertos(db(), conta, order))
            out << m.descricao;
        return out;
    };
    EXPECT_EQ(descriptions(ReconciliationOrder::DataMov), (QStringList{QStringLiteral("Março"), QStringLiteral("Abril")}));
    // Ordering by value puts the -7,00 movement ahead of the 12,50 one, the reverse of their
    // dates.
    EXPECT_EQ(descriptions(ReconciliationOrder::Valor), (QStringList{QStringLiteral("Abril"), QStringLiteral("Março")}));
    // The grid row is the nid, the movement date as dd-MM-yyyy, an empty column, the amount with
    // two decimals and a comma, and the description.
    EXPECT_EQ(Reconciliation::gridRow(Reconciliation::abertos(db(), conta, ReconciliationOrder::DataMov).at(0)),
              (QStringList{QString::number(marco), QStringLiteral("20-03-2024"), QString(), QStringLiteral("12,50"),
                           QStringLiteral("Março")}));
}

TEST_P(ReconciliationTest, TheTypedDaysBecomeValueDatesOfTheChosenMonth)
{
    // A March movement reconciled on 2 April: the listing is not limited to the month.
    const ReconciliationResult done = Reconciliation::confere(session(), entries(QStringLiteral("2"), QString()), 4,
                                                              QStringLiteral("2024"));
    // Month 4 and year "2024" with day "2" give 2 April 2024 for the March movement. The April
    // movement has no day, so it stays open and the open count drops from 2 to 1.
    EXPECT_TRUE(done.written);
    EXPECT_EQ(done.message, texto(txt::DadosConferidos));
    EXPECT_EQ(done.kind, MessageKind::Information);
    EXPECT_EQ(dataValor(marco), QDate(2024, 4, 2));
    EXPECT_FALSE(dataValor(recibo).isValid());
    ASSERT_EQ(Reconciliation::abertos(db(), conta, ReconciliationOrder::DataMov).size(), 1u);
}

TEST_P(ReconciliationTest, OneImpossibleDateWritesNothing)
{
    // Day 31 of April does not exist, so the whole batch is refused and the valid day 2 on the
    // March movement is not written either. The warning names the offending movement by date,
    // amount and description.
    const ReconciliationResult refused = Reconciliation::confere(session(), entries(QStringLiteral("2"), QStringLiteral("31")),
                                                                 4, QStringLiteral("2024"));
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.kind, MessageKind::Warning);
    EXPECT_EQ(refused.message, texto(txt::OMovimentoDe) + QStringLiteral("03-04-2024 ") + texto(txt::ComOValorDe) +
                                   QStringLiteral(" -7,00 ") + texto(txt::ComADescricaoDe) + QStringLiteral(" Abril\n") +
                                   texto(txt::NaoTemUmaDataValida) + QLatin1Char('\n') + texto(txt::PorFavorAltere));
    EXPECT_FALSE(dataValor(marco).isValid());

    const ReconciliationResult none =
        Reconciliation::confere(session(), entries(QStringLiteral(" "), QString()), 4, QStringLiteral("2024"));
    EXPECT_FALSE(none.written);
    EXPECT_EQ(none.message, texto(txt::PorFavorSeleccioneOsMovimentosA));
    // A movement deleted meanwhile is skipped.
    const std::vector<ReconciliationEntry> listed = entries(QStringLiteral("1"), QStringLiteral("1"));
    db().exec(QStringLiteral("DELETE FROM contas.TMovimentos WHERE nid = ?"), {recibo});
    EXPECT_TRUE(Reconciliation::confere(session(), listed, 5, QStringLiteral("2024")).written);
    EXPECT_EQ(dataValor(marco), QDate(2024, 5, 1));
}

TEST(ReconciliationRules, DaysYearsAndTheProposedMonth)
{
    // Days 1 to 31 with at most two digits are accepted, a leading zero included ("07"). Zero,
    // values above 31, empty text, letters, signs and three digits are not.
    for (const char* good : {"1", "9", "31", "07"})
        EXPECT_TRUE(Reconciliation::diaValido(QString::fromLatin1(good))) << good;
    for (const char* bad : {"0", "45", "32", "", "a", "1a", "-1", "007"})
        EXPECT_FALSE(Reconciliation::diaValido(QString::fromLatin1(bad))) << bad;
    // Only four-digit years pass: "202" and "24__" fail.
    EXPECT_TRUE(Reconciliation::anoValido(QStringLiteral("2024")));
    EXPECT_FALSE(Reconciliation::anoValido(QStringLiteral("24__")));
    EXPECT_FALSE(Reconciliation::anoValido(QStringLiteral("202")));
    // The proposed month is the one before the given date, with the year rolled back in January:
    // 15 January 2024 gives (12, 2023), and 31 March 2024 gives (2, 2024).
    EXPECT_EQ(Reconciliation::mesProposto(QDate(2024, 1, 15)), std::make_pair(12, 2023));
    EXPECT_EQ(Reconciliation::mesProposto(QDate(2024, 3, 31)), std::make_pair(2, 2024));
}
