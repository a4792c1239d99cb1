/*
 * Checks the values MovementsReport::values prepares for the report of one account: the period
 * caption, the condominium and account names, the opening and closing balances and the list of
 * rows. Four movements surround a 1 March – 30 June period. One earlier movement feeds only the
 * opening balance and one later movement never appears. The test then repeats with no start date
 * and ordering by value date, with a heading filter, with a second account that names no
 * condominium, and with an unknown account.
 */
#include "banking/MovementsReport.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include "BankingFixtures.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using lumiro::test::euros;

class MovementsReportTest : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(MovementsReportTest);

TEST_P(MovementsReportTest, ThePeriodStartsFromTheBalanceOfTheDayBefore)
{
    test::addCondominium(db(), QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"));
    // The second account is made with an extra argument of 4. Although it is linked to C1 like the
    // first, the end of the test expects it to show no condominium.
    const std::int64_t geral = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("999"), 4);
    test::linkAccount(db(), QStringLiteral("C1"), conta);
    test::linkAccount(db(), QStringLiteral("C1"), geral);
    const std::int64_t agua = db().insert(QStringLiteral("INSERT INTO TRubrica (Nome) VALUES ('Água')"), {},
                                          QStringLiteral("CodRubrica"));
    // 29 February is the day before `desde`, so its 100 becomes the opening balance rather than a
    // row.
    test::addMovement(db(), conta, {2024, 2, 29}, euros("100"), QStringLiteral("MR"), {}, QStringLiteral("Antes"));
    test::addMovement(db(), conta, {2024, 3, 1}, euros("-30"), QStringLiteral("MR"), {2024, 3, 2},
                      QStringLiteral("Água"), agua);
    test::addMovement(db(), conta, {2024, 3, 2}, euros("12,5"), QStringLiteral("LM"), {}, QStringLiteral("Recibo"));
    // Dated after `hoje`, so it is never listed.
    test::addMovement(db(), conta, {2024, 7, 1}, euros("1"), QStringLiteral("MR"), {}, QStringLiteral("Depois"));

    MovementsReportOptions o;
    o.conta = conta;
    o.desde = {2024, 3, 1};
    o.hoje = {2024, 6, 30};
    MovementsReportData d = MovementsReport::values(db(), o, 0);
    // A refusal of 0 means the options were accepted and the values are filled.
    ASSERT_EQ(d.refusal, 0);
    const report::Values& v = d.values;
    EXPECT_EQ(v.text(QStringLiteral("periodo")), QStringLiteral("De 01-03-2024 a 30-06-2024"));
    EXPECT_EQ(v.text(QStringLiteral("condominio")), QStringLiteral("Edifício Sol"));
    EXPECT_EQ(v.text(QStringLiteral("conta")), QStringLiteral("Banco A - 111"));
    EXPECT_EQ(v.text(QStringLiteral("saldoInicial")), QStringLiteral("100,00"));
    // Closing balance: 100 - 30 + 12,50 = 82,50.
    EXPECT_EQ(v.text(QStringLiteral("saldoFinal")), QStringLiteral("82,50"));
    const auto* rows = v.findList(QStringLiteral("linhas"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].text(QStringLiteral("Descricao")), QStringLiteral("Água"));
    EXPECT_TRUE((*rows)[0].flag(QStringLiteral("eDebito")));
    EXPECT_EQ((*rows)[0].text(QStringLiteral("Debito")), QStringLiteral("30,00"));
    // The running balance after the first row: 100 - 30 = 70.
    EXPECT_EQ((*rows)[0].text(QStringLiteral("Saldo")), QStringLiteral("70,00"));
    // A movement with no value date shows an empty cell, not a placeholder.
    EXPECT_EQ((*rows)[1].text(QStringLiteral("DataValor")), QString());
    EXPECT_EQ((*rows)[1].text(QStringLiteral("Credito")), QStringLiteral("12,50"));

    // Without "Desde o dia": from the first movement, opening balance 0,
    // to today; by value date the unreconciled come last.
    o.desde = {};
    // With `desde` cleared, the 29 February movement becomes a row and the opening balance is 0,
    // so three rows are listed.
    o.porDataValor = true;
    d = MovementsReport::values(db(), o, 0);
    EXPECT_EQ(d.values.text(QStringLiteral("periodo")), QStringLiteral("Até 30-06-2024"));
    EXPECT_EQ(d.values.text(QStringLiteral("saldoInicial")), QStringLiteral("0,00"));
    rows = d.values.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].text(QStringLiteral("Descricao")), QStringLiteral("Água"));
    // Água is the only movement with a value date, so it comes first; the two without one follow,
    // with Recibo last.
    EXPECT_EQ((*rows)[2].text(QStringLiteral("Descricao")), QStringLiteral("Recibo"));

    // A heading; a general-use account names no condominium.
    o.rubrica = QStringLiteral("água");
    // The heading matches regardless of case, leaving only the Água movement.
    EXPECT_EQ(MovementsReport::values(db(), o, 0).values.findList(QStringLiteral("linhas"))->size(), 1u);
    o.conta = geral;
    d = MovementsReport::values(db(), o, 0);
    // Both the name and the temCondominio flag report the missing condominium.
    EXPECT_EQ(d.values.text(QStringLiteral("condominio")), QString());
    EXPECT_FALSE(d.values.flag(QStringLiteral("temCondominio")));
    o.conta = 12345;
    // An unknown account yields a refusal code instead of values.
    EXPECT_EQ(MovementsReport::values(db(), o, 0).refusal, txt::ContaInexistente);
}
