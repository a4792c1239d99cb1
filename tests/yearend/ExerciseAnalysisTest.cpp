/*
 * Tests the exercise analysis of condominium C001 for 2025, both as data from exerciseAnalysis and
 * as the report from analysisListing. Each test seeds its own processings, notices, receipts,
 * credits and documents through the fixture, then reads the analysis once or more. The tests check
 * the order and labels of the rows and each row's issued, received, spent and paid amounts. They
 * also check the cash and economic figures, the period text and refusals, and that the cash
 * analysis starts and ends where balanco puts the money.
 */
#include "yearend/ExerciseAnalysis.h"

#include "yearend/BalanceSheet.h"
#include "yearend/YearEndFixtures.h"

#include "banking/BankingFixtures.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

// The exercise of 2025 of condominium C001 (test::ExerciseFixture).
class ExerciseAnalysisTest : public test::ExerciseFixture {
protected:
    // Reads the analysis with `ate` as the period's end. On a refusal it records a failure and
    // returns an empty analysis, so later index checks fail instead of reading a missing value.
    ExerciseAnalysis analyse(std::optional<QDate> ate = std::nullopt)
    {
        const Reading<ExerciseAnalysis> a = exerciseAnalysis(db(), QStringLiteral("C001"), 2025, ate, 0);
        EXPECT_TRUE(a.ok()) << a.refusal();
        // A Reading converts to false when refused; value() is only taken when it holds one.
        return a ? a.value() : ExerciseAnalysis{};
    }
    // The row whose label or title is `name` (the first one).
    static const AnalysisRow& row(const ExerciseAnalysis& a, int text)
    {
        // Matches either the plain label or the heading title and returns the first in row order.
        // With two "Fundo de reserva" rows, this is always the exercise's one, never the earlier
        // exercises' one.
        for (const AnalysisRow& r : a.rows)
            if (r.rotulo == texto(text) || r.titulo == texto(text))
                return r;
        // The exception ends the test, and gtest reports it as a failure.
        throw std::out_of_range("no such row");
    }
    // Missing optionals count as zero. The balance is always checked as received minus issued,
    // apart from spent and paid: issued 155 and received 85 must give a balance of -70.
    static void expectAmounts(const AnalysisRow& r, const char* emitido, const char* recebido, const char* despesas,
                              const char* pagas, const char* what)
    {
        EXPECT_EQ(r.emitido.value_or(Money()), euros(emitido)) << what;
        EXPECT_EQ(r.recebido.value_or(Money()), euros(recebido)) << what;
        EXPECT_EQ(r.despesas.value_or(Money()), euros(despesas)) << what;
        EXPECT_EQ(r.pagas.value_or(Money()), euros(pagas)) << what;
        EXPECT_EQ(r.saldo.value_or(Money()), euros(recebido) - euros(emitido)) << what;
    }
};

// Instantiates the parameterised suite, which TEST_P needs.
LUMIRO_BOTH_ENGINES(ExerciseAnalysisTest);

// Expected indexes: 0 and 9 are the two headings, 8 and 14 the totals, 4 the processing of 2025
// and 12 the multi-year one of 2023. The interest processing of 2024 and the plain one of 2023 add
// no rows, so there are 15 rows in all.
TEST_P(ExerciseAnalysisTest, TheRowsComeInTheirOrderWithTheProcessingsOfTheExerciseAndEarlierOnes)
{
    processing("E", "2025", "Obras da fachada");
    processing("J", "2024", "Juros de 2024");          // of another exercise: no row
    processing("E", "2023", "Elevador novo", true);     // multi-year, earlier
    processing("E", "2023", "Telhado de 2023");         // earlier, not multi-year: no row
    const ExerciseAnalysis a = analyse();
    QStringList labels;
    for (const AnalysisRow& r : a.rows)
        labels << (r.titulo.isEmpty() ? r.rotulo : QStringLiteral("[%1]").arg(r.titulo));
    EXPECT_EQ(labels, (QStringList{"[Exercício]", "Orçamento", "Fundo de reserva", "Seguro", "Obras da fachada",
                                   "Créditos disponíveis", "Créditos aplicados", "Pagamentos adiantados", "[Total]",
                                   "[Exercícios anteriores]", "Gestão corrente", "Fundo de reserva", "Elevador novo",
                                   "Créditos disponíveis", "[Total]"}));
    // Headings without amounts; the earlier credits without received,
    // spent or paid; every other row with zeros.
    for (const std::size_t heading : {0u, 9u})
        EXPECT_FALSE(a.rows[heading].emitido || a.rows[heading].saldo) << heading;
    // Row 13 holds the earlier credits: it has issued and balance but none of the other three
    // amounts.
    EXPECT_TRUE(a.rows[13].emitido && a.rows[13].saldo);
    EXPECT_FALSE(a.rows[13].recebido || a.rows[13].despesas || a.rows[13].pagas);
    for (const std::size_t i : {1u, 4u, 8u, 10u, 12u, 14u})
        expectAmounts(a.rows[i], "0", "0", "0", "0", "no documents");
}

// Notices and their receipts inside and outside the period, advance
// payments by kind, credits given and used.
TEST_P(ExerciseAnalysisTest, ReceiptsCountInTheirNoticesRowOrAsAdvancesAndCreditsApart)
{
    // The interest processing belongs to 2026, so its notice paid in 2025 counts as an advance,
    // not as a row.
    const std::int64_t interest = processing("J", "2026", "Juros de 2026");
    const std::int64_t quota = notice("O", quotas_, {2025, 3, 1}, "120");
    // Only this 50 is received in the period. The 70 of the next receipt falls after the end.
    docs().receipt({2025, 4, 1}, {{'A', quota, "50"}});
    docs().receipt({2026, 1, 10}, {{'A', quota, "70"}});
    // Paid in the period for notices issued after it.
    docs().receipt({2025, 12, 20}, {{'A', notice("J", interest, {2026, 1, 5}, "8"), "8"}});
    docs().receipt({2025, 12, 21}, {{'A', notice("F", reserve_, {2026, 1, 5}, "30"), "30"}});
    // Credits: 90 in the period, 35 of it used; 40 before it, 15 used before it.
    const std::int64_t early = docs().credit({2024, 11, 1}, "40");
    // The earlier credit of 40 has 15 used before the start, which leaves 25 open: the earlier
    // credits row shows issued -25 and balance 25.
    docs().receipt({2024, 12, 1}, {{'A', notice("O", previous_, {2024, 11, 1}, "30"), "30"}, {'C', early, "15"}});
    const std::int64_t credito = docs().credit({2025, 5, 1}, "90");
    // Quotas: 120 + 35 = 155 issued, 50 + 35 = 85 received.
    docs().receipt({2025, 6, 1}, {{'A', notice("O", quotas_, {2025, 6, 1}, "35"), "35"}, {'C', credito, "35"}});

    const ExerciseAnalysis a = analyse();
    expectAmounts(row(a, txt::Orcamento), "155", "85", "0", "0", "quotas");
    // 13 rows: the 15 of a full layout less the two processing rows. Rows 4, 5 and 11 are
    // therefore the credits rows.
    ASSERT_EQ(a.rows.size(), 13u);   // no processing has a row of its own
    expectAmounts(a.rows[4], "0", "90", "0", "0", "credits given");
    expectAmounts(a.rows[5], "0", "-35", "0", "0", "credits used");
    // Advances: the interest's 8 plus the reserve fund's 30 = 38.
    expectAmounts(row(a, txt::PagamentosAdiantados), "0", "38", "0", "0", "advances");
    EXPECT_EQ(a.rows[11].rotulo, texto(txt::CreditosDisponiveis));
    EXPECT_EQ(a.rows[11].emitido, euros("-25"));
    EXPECT_EQ(a.rows[11].saldo, euros("25"));
    // The year's cash of current management: 85 received, 90 - 35 of
    // credits, the interest paid in advance; the reserve fund's advance in
    // its own cash.
    EXPECT_EQ(a.figures.caixaCorrente.exercicio, euros("148"));
    EXPECT_EQ(a.figures.caixaFR.exercicio, euros("30"));
}

// An expense of a processing of the exercise dated before the start and
// paid in the period counts in that processing's row only.
TEST_P(ExerciseAnalysisTest, ADocumentOfAProcessingOfTheExerciseCountsInItsRowOnly)
{
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    // Dated before the start but paid in the period, so it shows as paid 60 with spent 0 in its
    // processing's row.
    document(false, "E", works, {2024, 12, 15}, {2025, 2, 1}, "60");
    document(false, "O", previous_, {2024, 12, 10}, {2025, 1, 5}, "25");   // an earlier year's expense
    const ExerciseAnalysis a = analyse();
    expectAmounts(a.rows[4], "0", "0", "0", "60", "the processing's row");
    // The earlier year's expense shows as both spent and paid, 25.
    expectAmounts(row(a, txt::GestaoCorrente_11071), "0", "0", "25", "25", "earlier current management");
    // Cash of the exercise: -(60 + 25) = -85. The exercise total carries the 60 and the earlier
    // total carries the 25.
    EXPECT_EQ(a.figures.caixaCorrente.exercicio, euros("-85"));
    EXPECT_EQ(a.rows[8].pagas, euros("60"));
    EXPECT_EQ(a.rows.back().pagas, euros("25"));
}

// The cash and economic positions: opening balances alone, then a reserve
// fund expense dated after the end but paid in the period.
TEST_P(ExerciseAnalysisTest, CashGoesByPaymentDayAndTheEconomicResultByDocumentDay)
{
    // Opening balances of 300 for current management and 80 for the reserve fund.
    test::addZone(db(), QStringLiteral("C001"),
                  {.nome = QStringLiteral("A"), .saldoInicial = euros("300"), .saldoInicialFR = euros("80")});
    const auto figures = [&] {
        const AnalysisFigures f = analyse().figures;
        // Order: cash openings, cash of the exercise, cash ends, then the same six for the
        // economic result. Current management comes before the reserve fund in each pair.
        return std::vector<Money>{f.caixaCorrente.inicial,     f.caixaFR.inicial,     f.caixaCorrente.exercicio,
                                  f.caixaFR.exercicio,         f.caixaCorrente.fim(), f.caixaFR.fim(),
                                  f.economicoCorrente.inicial, f.economicoFR.inicial, f.economicoCorrente.exercicio,
                                  f.economicoFR.exercicio,     f.economicoCorrente.fim(), f.economicoFR.fim()};
    };
    // Without documents each end equals its opening and the exercise is zero.
    EXPECT_EQ(figures(), (std::vector<Money>{euros("300"), euros("80"), Money(), Money(), euros("300"), euros("80"),
                                             euros("300"), euros("80"), Money(), Money(), euros("300"), euros("80")}));
    // Dated after the end and paid in the period: reserve fund cash falls by 20 to 60, and the
    // economic figures stay as they were.
    document(false, "F", reserve_, {2026, 2, 1}, {2025, 12, 30}, "20");
    EXPECT_EQ(figures(), (std::vector<Money>{euros("300"), euros("80"), Money(), euros("-20"), euros("300"), euros("60"),
                                             euros("300"), euros("80"), Money(), Money(), euros("300"), euros("80")}));

    AnalysisRequest r;
    r.condominio = QStringLiteral("C001");
    r.exercicio = 2025;
    const auto outcome = analysisListing(db(), r, {});
    const auto& report = std::get<listings::ListingReport>(outcome);
    // 380,00 = 300 + 80 opening. 360,00 = 300 + 60 final.
    EXPECT_EQ(report.values.text(QStringLiteral("TotalSaldoInicial")), QStringLiteral("380,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("TotalSaldoFinal")), QStringLiteral("360,00"));
    EXPECT_EQ(report.values.text(QStringLiteral("SaldoExercicioEFR")), QStringLiteral("0,00"));
}

TEST_P(ExerciseAnalysisTest, ThePeriodFollowsTheBudgetAndTheEndBox)
{
    // A budget of 2026 with only its period text set, for the last successful cases below.
    test::addBudget(db(), QStringLiteral("C001"), {.periodo = QStringLiteral("2026")});
    const struct {
        const char* condominio;
        int exercicio;
        std::optional<QDate> ate;
        int refusal;
        QDate start, end;
    } cases[] = {
        {"C001", 2025, kStart, 0, kStart, kStart},
        {"C001", 2025, kEnd, 0, kStart, kEnd},
        {"C001", 2025, QDate(2026, 1, 1), txt::DataInvalidaEstaForaDoExercicio, {}, {}},
        {"C001", 2026, std::nullopt, 0, {1900, 1, 1}, {2100, 12, 31}},
        {"C001", 2026, QDate(2026, 5, 31), 0, {1900, 1, 1}, {2026, 5, 31}},
        {"C001", 2024, std::nullopt, txt::OrcamentoInexistenteNesteExercicio, {}, {}},
        {"C777", 2025, std::nullopt, txt::RegistoInexistente, {}, {}},
    };
    for (const auto& c : cases) {
        AnalysisRequest r;
        r.condominio = QString::fromLatin1(c.condominio);
        r.exercicio = c.exercicio;
        r.ate = c.ate;
        const listings::ListingOutcome outcome = analysisListing(db(), r, {});
        if (c.refusal) {
            ASSERT_TRUE(std::holds_alternative<listings::Refusal>(outcome)) << c.exercicio;
            EXPECT_EQ(std::get<listings::Refusal>(outcome).textId, c.refusal) << c.exercicio;
            // A refused case has no period text to compare.
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<listings::ListingReport>(outcome)) << c.exercicio;
        EXPECT_EQ(std::get<listings::ListingReport>(outcome).values.text(QStringLiteral("periodo")),
                  periodText(c.start, c.end, 0));
    }
}

// Analysis (2): the same rows and figures, then the four balance rows at
// the period's end, in report 54; the boxes show their sections.
TEST_P(ExerciseAnalysisTest, TheSecondAnalysisAddsTheBalanceRows)
{
    // The bank movement of 100 is dated inside the period that ends on 2025-06-30.
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("1"), 2);
    test::linkAccount(db(), QStringLiteral("C001"), conta);
    test::addMovement(db(), conta, {2025, 6, 1}, euros("100"));
    docs().receipt({2025, 4, 1}, {{'A', notice("O", quotas_, {2025, 3, 1}, "120"), "120"}});
    AnalysisRequest r;
    r.condominio = QStringLiteral("C001");
    r.exercicio = 2025;
    r.ate = QDate(2025, 6, 30);
    // The first report keeps the default cash analysis and adds the economic one. It is numbered 2
    // and has no balance rows.
    r.analiseEcon = true;
    const auto first = std::get<listings::ListingReport>(analysisListing(db(), r, {}));
    // The same request with the balance and without cash is report 54. Its table rows and final
    // total match the first report.
    r.comBalanco = true;
    r.analiseCaixa = false;
    const auto second = std::get<listings::ListingReport>(analysisListing(db(), r, {}));
    EXPECT_EQ(first.number, 2);
    EXPECT_EQ(second.number, 54);
    EXPECT_EQ(first.tabela1.rows, second.tabela1.rows);
    EXPECT_TRUE(first.criterios.empty());
    ASSERT_EQ(second.criterios.rows.size(), 4u);
    // Of the 120 received, 100 sits in the bank, which leaves 20 in the first balance row.
    EXPECT_EQ(second.criterios.rows[0][1].toMoney(), euros("20"));    // 120 received, 100 of it in the bank
    EXPECT_EQ(second.criterios.rows[2][1].toMoney(), euros("100"));   // term deposit
    EXPECT_EQ(first.values.text(QStringLiteral("TotalSaldoFinal")), second.values.text(QStringLiteral("TotalSaldoFinal")));
    EXPECT_TRUE(first.values.flag(QStringLiteral("analCaixa")));
    EXPECT_FALSE(second.values.flag(QStringLiteral("analCaixa")));
    EXPECT_TRUE(second.values.flag(QStringLiteral("analEcon")));
}

// Where every document has its processing and none is paid before it is
// dated, the cash analysis starts and ends where the balance sheet puts the
// money (cash and banks) on the day before the start and on the last day.
TEST_P(ExerciseAnalysisTest, TheCashAnalysisAgreesWithTheMoneyPosition)
{
    test::addZone(db(), QStringLiteral("C001"),
                  {.nome = QStringLiteral("A"), .saldoInicial = euros("300"), .saldoInicialFR = euros("80")});
    // The bank movement of 250 is dated before the start, so it belongs to the opening money.
    const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("1"), 1);
    test::linkAccount(db(), QStringLiteral("C001"), conta);
    test::addMovement(db(), conta, {2024, 12, 1}, euros("250"));
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    const std::int64_t lift = processing("E", "2023", "Elevador novo", true);
    const std::int64_t interest = processing("J", "2025", "Juros");
    // Earlier exercises: notices paid before and in the period.
    const std::int64_t old = notice("O", previous_, {2024, 10, 1}, "100");
    // 60 of the old notice comes in before the start and 40 in the period. The lift quota is split
    // the same way, 200 and 150.
    docs().receipt({2024, 10, 5}, {{'A', old, "60"}});
    docs().receipt({2025, 2, 5}, {{'A', old, "40"}});
    const std::int64_t liftQuota = notice("E", lift, {2024, 3, 1}, "500");
    docs().receipt({2024, 3, 10}, {{'A', liftQuota, "200"}});
    docs().receipt({2025, 3, 10}, {{'A', liftQuota, "150"}});
    const std::int64_t oldReserve = notice("F", reserve_, {2024, 12, 1}, "25");
    docs().receipt({2025, 1, 20}, {{'A', oldReserve, "25"}});
    // The exercise: quotas, reserve fund, works, interest, advances.
    const std::int64_t quota = notice("O", quotas_, {2025, 2, 1}, "220");
    const std::int64_t early = docs().credit({2024, 12, 20}, "50");
    // The credit from 2024 covers 20 of this receipt.
    docs().receipt({2025, 2, 10}, {{'A', quota, "220"}, {'C', early, "20"}});
    docs().receipt({2025, 5, 10}, {{'A', notice("F", reserve_, {2025, 5, 1}, "45"), "45"}});
    docs().receipt({2025, 6, 10}, {{'A', notice("E", works, {2025, 6, 1}, "400"), "300"}});
    docs().receipt({2025, 7, 10}, {{'A', notice("J", interest, {2025, 7, 1}, "9"), "9"}});
    // A notice dated 2026 paid on 2025-12-30 enters the period's cash as an advance.
    docs().receipt({2025, 12, 30}, {{'A', notice("O", quotas_, {2026, 1, 1}, "220"), "220"}});
    // A credit of 15 given in the period and never used.
    docs().credit({2025, 9, 1}, "15");
    // Expenses and revenues, each paid on or after its day.
    document(false, "O", previous_, {2024, 11, 1}, {2024, 11, 20}, "70");
    document(false, "O", previous_, {2024, 12, 1}, {2025, 1, 15}, "35");
    document(true, "O", previous_, {2024, 12, 1}, {2025, 1, 3}, "12");
    document(false, "O", quotas_, {2025, 4, 1}, {2025, 4, 2}, "130");
    // No payment day: unpaid, so it stays out of cash.
    document(false, "O", quotas_, {2025, 11, 1}, {}, "55");
    document(false, "F", reserve_, {2025, 8, 1}, {2025, 8, 3}, "40");
    document(false, "E", works, {2025, 9, 1}, {2025, 9, 30}, "380");
    document(true, "O", quotas_, {2025, 10, 1}, {2025, 10, 1}, "18");
    document(false, "E", lift, {2024, 6, 1}, {2025, 2, 1}, "90");

    AnalysisRequest r;
    r.condominio = QStringLiteral("C001");
    r.exercicio = 2025;
    const auto report = std::get<listings::ListingReport>(analysisListing(db(), r, {}));
    // Sums cash and both banks and formats them like the report's totals, so the texts compare
    // directly.
    const auto money = [](const BalanceSheet& b) { return formatarValor(b.caixa + b.bancoGC + b.bancoFR); };
    EXPECT_EQ(report.values.text(QStringLiteral("TotalSaldoInicial")), money(balanco(db(), QStringLiteral("C001"), kStart.addDays(-1))));
    EXPECT_EQ(report.values.text(QStringLiteral("TotalSaldoFinal")), money(balanco(db(), QStringLiteral("C001"), kEnd)));
    // The start and end must differ, so the two agreements above can't pass on an unchanged
    // position.
    EXPECT_NE(report.values.text(QStringLiteral("TotalSaldoInicial")), report.values.text(QStringLiteral("TotalSaldoFinal")));
}

} // namespace
