/*
 * Tests the trial balance computation (`trialBalance`) and its listing (`trialBalanceListing`) on
 * the exercise of 2025 of condominium C001. Each case adds notices, receipts, credits, expenses,
 * headings, zones or bank accounts through the fixture and `test::` helpers, then calls `compute`.
 * The helpers `ofKind`, `one` and `amount` pick rows out of the `Results` by kind and label, and
 * the cases check row order, amounts and the current management's result. Other cases check bank
 * rows, refusals, the report's values, a failing step, and agreement with the balance sheet and
 * the bank ledger.
 */
#include "yearend/TrialBalance.h"

#include "yearend/BalanceSheet.h"
#include "yearend/MoneyPosition.h"
#include "yearend/YearEndFixtures.h"

#include "banking/BankingFixtures.h"
#include "banking/Ledger.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

// The exercise of 2025 of condominium C001 (test::ExerciseFixture); the
// cases below add their documents through its helpers.
class TrialBalanceTest : public test::ExerciseFixture {
public:
    // Builds the request for C001 in 2025; `bancos` defaults to true, which adds the bank rows,
    // and `ate` optionally sets the end day. Every test goes through this, so a refusal shows up
    // as a test failure carrying its text.
    Results compute(bool bancos = true, std::optional<QDate> ate = std::nullopt)
    {
        TrialBalanceRequest request;
        request.condominio = QStringLiteral("C001");
        request.exercicio = 2025;
        request.ate = ate;
        request.bancos = bancos;
        const Reading<Results> r = trialBalance(db(), request, 0);
        EXPECT_TRUE(r.ok()) << r.refusal();
        // On refusal an empty `Results` comes back so the test goes on, and its later row checks
        // then fail instead of reading missing rows.
        return r ? r.value() : Results{};
    }
    // The rows of a kind, in order.
    static std::vector<ResultRow> ofKind(const Results& r, int k)
    {
        // Rows are copied in report order, so callers may index them by position.
        std::vector<ResultRow> out;
        for (const ResultRow& row : r.rows)
            if (row.kind == k)
                out.push_back(row);
        return out;
    }
    // The one row of a kind and label; fails the test when there is none.
    static ResultRow one(const Results& r, int k, int text)
    {
        // Matches both the kind and the label's text, as given by `texto`; with duplicates the
        // first row wins.
        for (const ResultRow& row : r.rows)
            if (row.kind == k && row.rotulo == texto(text))
                return row;
        ADD_FAILURE() << "no row of kind " << k << " " << texto(text).toStdString();
        // The default row lets the caller's later comparisons run and fail rather than stop the
        // test.
        return {};
    }
    // Expects exactly one row of the kind and returns its amount, or zero Money when there is no
    // row or the row has no amount; with several rows it reads the first.
    static Money amount(const Results& r, int k)
    {
        const std::vector<ResultRow> rows = ofKind(r, k);
        EXPECT_EQ(rows.size(), 1u) << "kind " << k;
        return rows.empty() ? Money() : rows.front().valor.value_or(Money());
    }
};

// Instantiates the parameterized suite; every `TEST_P` below depends on it.
LUMIRO_BOTH_ENGINES(TrialBalanceTest);

// Without documents: the budget's row without an amount, the balances and
// the advances at 0, one row per multi-year processing of an earlier
// exercise, the closing row.
TEST_P(TrialBalanceTest, AnExerciseWithoutDocumentsStillHasItsBalancesAndMultiYearRows)
{
    // The fourth argument marks the processing multi-year; only an extraordinary ("E") one so
    // marked gets a row.
    processing("E", "2023", "Elevador novo", true);
    processing("P", "2023", "Pena de 2023", true);   // not extraordinary: no row
    processing("E", "2022", "Telhado", false);       // not multi-year: no row
    const Results r = compute();
    std::vector<std::pair<int, QString>> rows;
    for (const ResultRow& row : r.rows)
        rows.emplace_back(row.kind, row.rotulo);
    // Expected layout: the budget row, one row per qualifying earlier processing, then kinds 1, 2,
    // 13 and 14 for current management and reserve fund, the advances row, and the closing row of
    // kind 0 with an empty label.
    EXPECT_EQ(rows, (std::vector<std::pair<int, QString>>{{10, "Orçamento"},
                                                          {7, "Elevador novo"},
                                                          {1, "Gestão corrente"},
                                                          {2, "Fundo de reserva"},
                                                          {13, "Gestão corrente"},
                                                          {14, "Fundo de reserva"},
                                                          {10, "Pagamentos adiantados"},
                                                          {0, ""}}));
    // The budget row carries no amount at all, not zero, and belongs to fund "O".
    EXPECT_FALSE(r.rows[0].valor);
    EXPECT_EQ(r.rows[0].fundo, "O");
    EXPECT_EQ(r.rows[1].valor, Money());
    EXPECT_EQ(r.rows[1].emAberto, Money());
    // Indices 2 to 6 are the four balance rows and the advances row; the closing row is left out.
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_EQ(r.rows[i].valor, Money()) << i;
}

// Where each receipt, document and credit goes, and what it does to the
// current management's result (the closing balance less the opening one).
TEST_P(TrialBalanceTest, EachReceiptAndDocumentCountsInItsRowAndInTheResult)
{
    // Each case is run against emptied document tables, so its expected figures come from its own
    // documents alone.
    const struct {
        const char* what;
        std::function<void(TrialBalanceTest&)> add;
        int kind;                 // the row it shows in (-1: none)
        int label;
        // Expected amount of the case's row, as euro text; it is only read when `kind` is at least
        // 0.
        const char* valor;
        const char* resultado;    // the current management's result
        const char* reserva;      // the reserve fund's change
        const char* adiantados;   // the advances row
    } cases[] = {
        {"a budget quota of the period paid in it",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 3, 5}, {{'A', t.notice("O", t.quotas_, {2025, 3, 1}, "120"), "120"}}); },
         10, txt::Orcamento, "120", "120", "0", "0"},
        {"a reserve-fund quota of the period paid in it",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 3, 5}, {{'A', t.notice("F", t.reserve_, {2025, 3, 1}, "30"), "30"}}); },
         10, txt::FundoDeReserva, "30", "0", "30", "0"},
        {"an insurance quota of the period paid in it",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 3, 5}, {{'A', t.notice("S", 0, {2025, 3, 1}, "12"), "12"}}); },
         10, txt::Seguro, "12", "12", "0", "0"},
        {"a reserve-fund revenue dated before the start, collected in the period",
         [](TrialBalanceTest& t) { t.document(true, "F", t.reserve_, {2024, 12, 1}, {2025, 2, 1}, "45"); },
         12, txt::FundoDeReserva, "45", "0", "45", "0"},
        {"a reserve-fund notice issued before the start, paid in the period",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 2, 1}, {{'A', t.notice("F", t.reserve_, {2024, 12, 1}, "25"), "25"}}); },
         7, txt::FundoDeReserva, "25", "0", "25", "0"},
        {"a budget notice of 2024 paid in the period",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 2, 1}, {{'A', t.notice("O", t.previous_, {2024, 11, 1}, "40"), "40"}}); },
         7, txt::GestaoCorrente_11071, "40", "40", "0", "0"},
        {"an insurance notice issued after the end, paid in the period",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 12, 20}, {{'A', t.notice("S", 0, {2026, 1, 2}, "15"), "15"}}); },
         -1, 0, "0", "15", "0", "15"},
        {"an interest notice issued after the end, paid in the period",
         [](TrialBalanceTest& t) {
             // This processing of 2026 exists only for this case; the cleanup of processings of
             // 2026 removes it before the next case.
             const std::int64_t juros = t.processing("J", "2026", "Juros de 2026");
             t.docs().receipt({2025, 12, 20}, {{'A', t.notice("J", juros, {2026, 1, 2}, "8"), "8"}});
         },
         -1, 0, "0", "8", "0", "8"},
        {"a reserve-fund notice issued after the end, paid in the period",
         [](TrialBalanceTest& t) { t.docs().receipt({2025, 12, 20}, {{'A', t.notice("F", t.reserve_, {2026, 1, 2}, "20"), "20"}}); },
         -1, 0, "0", "0", "20", "20"},
        {"a credit given in the period",
         [](TrialBalanceTest& t) { t.docs().credit({2025, 5, 1}, "90"); }, 10, txt::CreditosDisponiveis, "90", "90", "0", "0"},
        {"an earlier credit used in the period",
         [](TrialBalanceTest& t) {
             // Worked case: a 35 credit from 2024 pays a notice dated 2026. The "Créditos
             // utilizados" row shows -35, the result is 0, and the 35 lands in the advances row.
             const std::int64_t credito = t.docs().credit({2024, 5, 1}, "35");
             t.docs().receipt({2025, 6, 1}, {{'A', t.notice("O", t.quotas_, {2026, 1, 1}, "35"), "35"}, {'C', credito, "35"}});
         },
         10, txt::CreditosUtilizados, "-35", "0", "0", "35"},
        {"a budget expense dated and paid in the period",
         [](TrialBalanceTest& t) { t.document(false, "O", t.quotas_, {2025, 4, 1}, {2025, 4, 2}, "130"); }, -1, 0, "0", "-130", "0", "0"},
        {"a budget revenue dated and collected in the period",
         [](TrialBalanceTest& t) { t.document(true, "O", t.quotas_, {2025, 4, 1}, {2025, 4, 2}, "18"); }, -1, 0, "0", "18", "0", "0"},
        {"a reserve-fund expense paid in the period",
         [](TrialBalanceTest& t) { t.document(false, "F", t.reserve_, {2025, 4, 1}, {2025, 4, 2}, "50"); }, -1, 0, "0", "0", "-50", "0"},
        {"an expense of 2024 paid in the period",
         [](TrialBalanceTest& t) { t.document(false, "O", t.previous_, {2024, 12, 1}, {2025, 1, 15}, "35"); }, -1, 0, "0", "-35", "0", "0"},
    };
    // SCOPED_TRACE labels any failure with the case's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears every table a case writes to, receipt lines first, so nothing carries over
        // between cases.
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
        for (const char* table : {"TRecibo", "TAviso", "TCredito", "TDespesa"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Only processings of exercise 2026 go; the fixture's own processings stay for the next
        // case.
        db().exec(QStringLiteral("DELETE FROM TProcessamento WHERE Exercicio = '2026'"));
        c.add(*this);
        const Results r = compute();
        // A kind of -1 marks documents with no row of their own; only the totals below are checked
        // for them.
        if (c.kind >= 0) {
            EXPECT_EQ(one(r, c.kind, c.label).valor, euros(c.valor));
        }
        // The result must agree two ways: as closing less opening current balance, and as
        // `r.resultado`.
        EXPECT_EQ(amount(r, kind::SaldoFinalCorrente) - amount(r, kind::SaldoInicialCorrente), euros(c.resultado));
        EXPECT_EQ(r.resultado, euros(c.resultado));
        EXPECT_EQ(amount(r, kind::SaldoFinalFR) - amount(r, kind::SaldoInicialFR), euros(c.reserva));
        // The advances row must exist in every case, at 0 when nothing was paid ahead.
        EXPECT_EQ(one(r, kind::Receita, txt::PagamentosAdiantados).valor, euros(c.adiantados));
    }
}

// A multi-year extraordinary processing of an earlier exercise: what was
// collected of its earlier notices, its debt and its expenses.
TEST_P(TrialBalanceTest, AMultiYearProcessingOfAnEarlierExerciseHasItsFiveColumns)
{
    const std::int64_t lift = processing("E", "2023", "Elevador novo", true);
    // Notice of 500 dated in 2024, paid 200 before the period and 100 in it.
    const std::int64_t quota = notice("E", lift, {2024, 3, 1}, "500");
    docs().receipt({2024, 3, 10}, {{'A', quota, "200"}});
    docs().receipt({2025, 3, 10}, {{'A', quota, "100"}});
    // Two expenses dated in 2024: 30 paid before the period and 50 paid in it.
    document(false, "E", lift, {2024, 6, 1}, {2024, 7, 1}, "30");
    document(false, "E", lift, {2024, 6, 1}, {2025, 2, 1}, "50");
    const Results r = compute();
    const std::vector<ResultRow> rows = ofKind(r, kind::Anteriores);
    ASSERT_EQ(rows.size(), 1u);   // its notice counts here, not in the current management's row
    EXPECT_EQ(rows[0].rotulo, "Elevador novo");
    // Tracing the figures: valor 100 is the payment in 2025, divida 300 is 500 less the 200 paid
    // in 2024, and emAberto 200 is what remains after both payments.
    EXPECT_EQ(rows[0].valor, euros("100"));
    EXPECT_EQ(rows[0].divida, euros("300"));
    // Both expense columns are 50, the expense paid in the period; the result of 50 is the 100
    // collected less that 50.
    EXPECT_EQ(rows[0].despesasPorPagar, euros("50"));
    EXPECT_EQ(rows[0].despesasPagas, euros("50"));
    EXPECT_EQ(rows[0].emAberto, euros("200"));
    EXPECT_EQ(r.resultado, euros("50"));
}

// An expense of a processing of the exercise dated before the start and
// paid in the period is subtracted once, with its processing.
TEST_P(TrialBalanceTest, AnEarlyExpenseOfAProcessingOfTheExerciseCountsOnce)
{
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    // Dated before 2025 but paid in it, so it could be counted both as an earlier expense and with
    // its processing; the closing less opening difference of -60 shows it counts once.
    document(false, "E", works, {2024, 12, 15}, {2025, 2, 1}, "60");
    const Results r = compute();
    EXPECT_EQ(amount(r, kind::SaldoFinalCorrente) - amount(r, kind::SaldoInicialCorrente), euros("-60"));
    // Its notices of the period paid in it show in its own row.
    docs().receipt({2025, 6, 10}, {{'A', notice("E", works, {2025, 6, 1}, "400"), "300"}});
    const Results after = compute();
    // The processing's row is the second revenue row. The result of 240 is the 300 paid on the 400
    // notice less the 60 expense.
    EXPECT_EQ(ofKind(after, kind::Receita)[1].rotulo, "Obras da fachada");
    EXPECT_EQ(ofKind(after, kind::Receita)[1].valor, euros("300"));
    EXPECT_EQ(after.resultado, euros("240"));
}

// Headings by payment day in the period: budget expenses apart from the
// others, two headings of one name apart, plain sums.
TEST_P(TrialBalanceTest, HeadingsSumTheirDocumentsPaidInThePeriodByKind)
{
    // Two headings share the name "Limpeza" under different numbers, so they must stay separate
    // rows; the last argument marks a revenue heading.
    const std::int64_t limpeza = test::addHeading(db(), "Limpeza", 1, false);
    const std::int64_t outra = test::addHeading(db(), "Limpeza", 2, false);
    const std::int64_t juros = test::addHeading(db(), "Juros", 3, true);
    const std::int64_t zona = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("A"));
    docs().zoneDocument(limpeza, false, "O", {2025, 3, 1}, {2025, 3, 2}, {{zona, "60"}});
    // Dated in 2024 but paid on the first day, so it joins the 60 above: the budget row is 100.
    docs().zoneDocument(limpeza, false, "O", {2024, 12, 1}, {2025, 1, 1}, {{zona, "40"}});
    docs().zoneDocument(limpeza, false, "F", {2025, 3, 1}, {2025, 12, 31}, {{zona, "40"}});
    docs().zoneDocument(limpeza, false, "O", {2025, 3, 1}, {2026, 1, 1}, {{zona, "999"}});   // paid after the end
    docs().zoneDocument(limpeza, false, "O", {2025, 3, 1}, {}, {{zona, "999"}});             // not paid
    // The two 0,0050 amounts are summed before any rounding, which gives the 0,01 row checked
    // below.
    docs().zoneDocument(outra, false, "O", {2025, 5, 1}, {2025, 5, 1}, {{zona, "0,0050"}});
    docs().zoneDocument(outra, false, "O", {2025, 5, 1}, {2025, 5, 1}, {{zona, "0,0050"}});
    // Revenues under one heading in two funds, "E" and "J", come out as two rows with one label,
    // whose sum is 10.
    docs().zoneDocument(juros, true, "E", {2025, 5, 1}, {2025, 5, 1}, {{zona, "7"}});
    docs().zoneDocument(juros, true, "J", {2025, 5, 1}, {2025, 5, 1}, {{zona, "3"}});
    // The last argument selects expense headings (false) or revenue headings (true); the period is
    // the exercise's full start and end.
    const auto rows = headingRows(db(), QStringLiteral("C001"), {kStart, kEnd}, false);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::pair<int, Money>> got;
    for (const ResultRow& row : rows)
        got.emplace_back(row.kind, *row.valor);
    // Row order: Limpeza's budget expenses (100), Limpeza's fund "F" expense (40), then the other
    // heading's budget expenses (0,01).
    EXPECT_EQ(got, (std::vector<std::pair<int, Money>>{{5, euros("100")}, {6, euros("40")}, {5, euros("0,01")}}));
    const auto revenues = headingRows(db(), QStringLiteral("C001"), {kStart, kEnd}, true);
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[0].kind, 9);
    EXPECT_EQ(revenues[1].kind, 9);
    EXPECT_EQ(revenues[0].rotulo, revenues[1].rotulo);
    EXPECT_EQ(*revenues[0].valor + *revenues[1].valor, euros("10"));
    // The report holds them after the results, expenses first.
    const Results r = compute();
    EXPECT_EQ(ofKind(r, kind::DespesaOrcamento).size(), 2u);
    EXPECT_EQ(ofKind(r, kind::ReceitaOutra).size(), 2u);
}

// The banks at the day before the start and at the end, with the totals of
// the current management and of the reserve fund when not 0.
TEST_P(TrialBalanceTest, BankAccountsAtTheStartAndTheEndWithTheirTotals)
{
    // The last argument is the account type; the rows below show types 1, 3 and 5 but not the
    // type-4 account, whose 70 movement never appears.
    const std::int64_t ordem = test::addAccount(db(), QStringLiteral("Banco A"), QStringLiteral("111"), 1);
    const std::int64_t poupanca = test::addAccount(db(), QStringLiteral("Banco B"), QStringLiteral("222"), 3);
    const std::int64_t geral = test::addAccount(db(), QStringLiteral("Banco C"), QStringLiteral("333"), 4);
    const std::int64_t outra = test::addAccount(db(), QStringLiteral("Banco D"), QStringLiteral("444"), 5);
    for (const std::int64_t conta : {ordem, poupanca, geral, outra})
        test::linkAccount(db(), QStringLiteral("C001"), conta);
    // Start balance is taken on the day before the start: 400. End balance is 400 + 150 - 50 =
    // 500; the 1000 after the end is left out.
    test::addMovement(db(), ordem, kStart.addDays(-1), euros("400"));
    test::addMovement(db(), ordem, kStart, euros("150"));
    test::addMovement(db(), ordem, kEnd, euros("-50"));
    test::addMovement(db(), ordem, kEnd.addDays(1), euros("1000"));
    test::addMovement(db(), geral, kStart, euros("70"));
    test::addMovement(db(), outra, kStart, euros("9"));
    const Results r = compute();
    const std::vector<ResultRow> inicio = ofKind(r, kind::BancoInicio), fim = ofKind(r, kind::BancoFim);
    ASSERT_EQ(inicio.size(), 3u);
    ASSERT_EQ(fim.size(), 3u);
    EXPECT_EQ(inicio[0].rotulo, "Banco A");
    EXPECT_EQ(inicio[0].conta, "111");
    EXPECT_EQ(inicio[0].tipoConta, 1);
    EXPECT_EQ(inicio[0].valor, euros("400"));
    EXPECT_EQ(fim[0].valor, euros("500"));
    // The type-3 account is listed at 0 on both days although it has no movements.
    EXPECT_EQ(inicio[1].valor, Money());
    EXPECT_EQ(fim[1].valor, Money());
    EXPECT_EQ(inicio[2].tipoConta, 5);
    EXPECT_EQ(fim[2].valor, euros("9"));
    // Only the type-1 account feeds the current management's bank totals; the type-5 account's 9
    // does not.
    EXPECT_EQ(amount(r, kind::BancosInicioCorrente), euros("400"));
    EXPECT_EQ(amount(r, kind::BancosFimCorrente), euros("500"));
    // The reserve fund's bank totals are 0 here, so their rows are omitted.
    EXPECT_TRUE(ofKind(r, kind::BancosInicioFR).empty());
    EXPECT_TRUE(ofKind(r, kind::BancosFimFR).empty());
    // The income statement has none of them.
    for (const ResultRow& row : compute(false).rows)
        EXPECT_TRUE(row.kind < kind::BancoInicio || row.kind > kind::BancoFim) << row.kind;
    EXPECT_TRUE(ofKind(compute(false), kind::BancosFimCorrente).empty());
}

TEST_P(TrialBalanceTest, TheListingIsRefusedWithoutItsBudgetOrWithAnEndOutsideIt)
{
    const struct {
        int exercicio;
        std::optional<QDate> ate;
        int refusal;
        int field;
    } cases[] = {
        {2024, std::nullopt, txt::OrcamentoInexistenteNesteExercicio, 0},
        {2025, QDate(2026, 1, 1), txt::DataInvalidaEstaForaDoExercicio, kAteField},
        {2025, QDate(2024, 12, 31), txt::DataInvalidaEstaForaDoExercicio, kAteField},
        {0, std::nullopt, txt::TodosOsCamposSaoDePreenchimento, kCondominioField},
    };
    for (const auto& c : cases) {
        // Each refusal must hold whether or not bank rows are asked for.
        for (const bool bancos : {true, false}) {
            TrialBalanceRequest request;
            request.condominio = QStringLiteral("C001");
            request.exercicio = c.exercicio;
            request.ate = c.ate;
            request.bancos = bancos;
            const listings::ListingOutcome outcome = trialBalanceListing(db(), request, {});
            ASSERT_TRUE(std::holds_alternative<listings::Refusal>(outcome)) << c.exercicio;
            EXPECT_EQ(std::get<listings::Refusal>(outcome).textId, c.refusal) << c.exercicio;
            EXPECT_EQ(std::get<listings::Refusal>(outcome).field, c.field) << c.exercicio;
        }
    }
}

// The report's values: the period from the end box, the title word, the
// following exercise, the sections' subtotals and their difference.
TEST_P(TrialBalanceTest, TheReportAddsEachSectionAndTheDifference)
{
    const std::int64_t limpeza = test::addHeading(db(), "Limpeza", 1, false);
    const std::int64_t publicidade = test::addHeading(db(), "Publicidade", 2, true);
    const std::int64_t zona = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("A"));
    // Inputs: 120 collected on a 2025 budget notice, 40 on a 2024 notice, a 70 expense heading and
    // a 15 revenue heading.
    docs().receipt({2025, 3, 5}, {{'A', notice("O", quotas_, {2025, 3, 1}, "120"), "120"}});
    docs().receipt({2025, 2, 1}, {{'A', notice("O", previous_, {2024, 11, 1}, "40"), "40"}});
    docs().zoneDocument(limpeza, false, "O", {2025, 3, 1}, {2025, 3, 2}, {{zona, "70"}});
    docs().zoneDocument(publicidade, true, "O", {2025, 3, 1}, {2025, 3, 2}, {{zona, "15"}});
    TrialBalanceRequest request;
    request.condominio = QStringLiteral("C001");
    request.exercicio = 2025;
    request.ate = QDate(2025, 6, 30);
    request.titulo = TitleYear::Intervalo;
    const auto report = std::get<listings::ListingReport>(trialBalanceListing(db(), request, {}));
    EXPECT_EQ(report.number, 3);
    EXPECT_EQ(report.captionText, txt::AnaliseDoExercicio_10231);
    // The subtotals come from laying out the first table's rows; the header values come from
    // `report.values`.
    const report::Values v = report.layout(listings::asRows(report.tabela1), {});
    const report::Values& values = report.values;
    // The `Intervalo` title adds the exercise's year, the period runs from the exercise's start to
    // the `ate` day, and "exercicio" shows the following year.
    EXPECT_EQ(values.text(QStringLiteral("tituloRelatorio")), "Balancete 2025");
    EXPECT_EQ(values.text(QStringLiteral("periodo")), "Período: 01-01-2025 a 30-06-2025");
    EXPECT_EQ(values.text(QStringLiteral("exercicio")), "2026");
    EXPECT_EQ(v.text(QStringLiteral("totalReceitas")), "120,00");
    EXPECT_EQ(v.text(QStringLiteral("totalAnteriores")), "40,00");
    EXPECT_EQ(v.text(QStringLiteral("totalDespesas")), "70,00");
    EXPECT_EQ(v.text(QStringLiteral("totalReceitasRubrica")), "15,00");
    // Entradas 175 = 120 + 40 + 15. The difference, and the final total, is 175 - 70 = 105.
    EXPECT_EQ(v.text(QStringLiteral("totalEntradas")), "175,00");
    EXPECT_EQ(v.text(QStringLiteral("diferenca")), "105,00");
    EXPECT_EQ(v.text(QStringLiteral("totalFinal")), "105,00");
    // Without banks and with `SemAno`, the listing becomes report 4 with a title carrying no year.
    request.bancos = false;
    request.titulo = TitleYear::SemAno;
    const auto income = std::get<listings::ListingReport>(trialBalanceListing(db(), request, {}));
    EXPECT_EQ(income.number, 4);
    EXPECT_EQ(income.values.text(QStringLiteral("tituloRelatorio")), "Demonstração de Resultados");
}

// A failing step stops the report: nothing is shown of it.
TEST_P(TrialBalanceTest, AFailureInTheHeadingsStepStopsTheReport)
{
    // Renaming the headings table makes the headings step fail while the listing is read.
    db().exec(QStringLiteral("ALTER TABLE TRubrica RENAME TO TRubricaFora"));
    TrialBalanceRequest request;
    request.condominio = QStringLiteral("C001");
    request.exercicio = 2025;
    // `readListing` must let the failure escape as an exception rather than return a partial
    // report.
    EXPECT_ANY_THROW(listings::readListing(db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
        return trialBalanceListing(d, request, c);
    }));
    // `EXPECT_ANY_THROW` does not stop the test, so the table is renamed back whether or not a
    // throw happened.
    db().exec(QStringLiteral("ALTER TABLE TRubricaFora RENAME TO TRubrica"));
}

// Where every document has its processing and none is paid before it is
// dated, the balances meet the money the balance sheet finds in cash and
// banks on the day before the start and on the last day, and each account
// its ledger balance.
TEST_P(TrialBalanceTest, TheBalancesAgreeWithTheBalanceSheet)
{
    // Opening balances of the zone: 300 for current management and 80 for the reserve fund. These
    // are part of the money measured on the day before the start.
    test::addZone(db(), QStringLiteral("C001"),
                  {.nome = QStringLiteral("A"), .saldoInicial = euros("300"), .saldoInicialFR = euros("80")});
    const std::int64_t ordem = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("1"), 1);
    const std::int64_t prazo = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("2"), 2);
    const std::int64_t poupanca = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("3"), 3);
    for (const std::int64_t conta : {ordem, prazo, poupanca})
        test::linkAccount(db(), QStringLiteral("C001"), conta);
    // Movements fall before, on and after the start's eve and on the last day, so the start and
    // end bank balances differ.
    test::addMovement(db(), ordem, {2024, 12, 1}, euros("250"));
    test::addMovement(db(), prazo, {2025, 3, 1}, euros("100"));
    test::addMovement(db(), poupanca, {2024, 12, 31}, euros("60"));
    test::addMovement(db(), poupanca, {2025, 12, 31}, euros("30"));
    const std::int64_t works = processing("E", "2025", "Obras da fachada");
    const std::int64_t lift = processing("E", "2023", "Elevador novo", true);
    const std::int64_t interest = processing("J", "2025", "Juros");
    const std::int64_t old = notice("O", previous_, {2024, 10, 1}, "100");
    docs().receipt({2024, 10, 5}, {{'A', old, "60"}});
    docs().receipt({2025, 2, 5}, {{'A', old, "40"}});
    const std::int64_t liftQuota = notice("E", lift, {2024, 3, 1}, "500");
    docs().receipt({2024, 3, 10}, {{'A', liftQuota, "200"}});
    docs().receipt({2025, 3, 10}, {{'A', liftQuota, "150"}});
    docs().receipt({2025, 1, 20}, {{'A', notice("F", reserve_, {2024, 12, 1}, "25"), "25"}});
    const std::int64_t quota = notice("O", quotas_, {2025, 2, 1}, "220");
    const std::int64_t early = docs().credit({2024, 12, 20}, "50");
    // One receipt both pays the notice and takes 20 from a credit given before the period.
    docs().receipt({2025, 2, 10}, {{'A', quota, "220"}, {'C', early, "20"}});
    docs().receipt({2025, 5, 10}, {{'A', notice("F", reserve_, {2025, 5, 1}, "45"), "45"}});
    docs().receipt({2025, 6, 10}, {{'A', notice("E", works, {2025, 6, 1}, "400"), "300"}});
    docs().receipt({2025, 7, 10}, {{'A', notice("J", interest, {2025, 7, 1}, "9"), "9"}});
    docs().receipt({2025, 12, 30}, {{'A', notice("O", quotas_, {2026, 1, 1}, "220"), "220"}});
    docs().receipt({2025, 12, 30}, {{'A', notice("F", reserve_, {2026, 1, 1}, "10"), "10"}});
    docs().credit({2025, 9, 1}, "15");
    document(false, "O", previous_, {2024, 11, 1}, {2024, 11, 20}, "70");
    document(false, "O", previous_, {2024, 12, 1}, {2025, 1, 15}, "35");
    document(true, "O", previous_, {2024, 12, 1}, {2025, 1, 3}, "12");
    document(true, "F", reserve_, {2024, 12, 1}, {2025, 1, 3}, "14");
    document(false, "O", quotas_, {2025, 4, 1}, {2025, 4, 2}, "130");
    // Left unpaid, so only the balance sheet's side can see it, not the cash or banks.
    document(false, "O", quotas_, {2025, 11, 1}, {}, "55");
    document(false, "F", reserve_, {2025, 8, 1}, {2025, 8, 3}, "40");
    document(false, "E", works, {2024, 12, 1}, {2025, 1, 30}, "60");
    document(false, "E", works, {2025, 9, 1}, {2025, 9, 30}, "380");
    document(true, "O", quotas_, {2025, 10, 1}, {2025, 10, 1}, "18");
    document(false, "E", lift, {2024, 6, 1}, {2025, 2, 1}, "90");

    const Results r = compute();
    const QString c = QStringLiteral("C001");
    // Money on a day is the cash computed from that day's bank balances, plus the banks' total.
    const auto money = [&](const QDate& dia) {
        const BankBalances banks = bankBalances(db(), c, dia);
        return cash(db(), c, dia, banks) + banks.total();
    };
    // Opening balances of both funds together must equal the money on the day before the start.
    EXPECT_EQ(amount(r, kind::SaldoInicialCorrente) + amount(r, kind::SaldoInicialFR), money(kStart.addDays(-1)));
    EXPECT_EQ(amount(r, kind::SaldoFinalCorrente) + amount(r, kind::SaldoFinalFR), money(kEnd));
    // Guards against the agreement above holding only because nothing moved.
    EXPECT_NE(money(kStart.addDays(-1)), money(kEnd));
    // The end bank totals per fund must match the balance sheet's bank figures on the last day.
    const BalanceSheet sheet = balanco(db(), c, kEnd);
    EXPECT_EQ(amount(r, kind::BancosFimCorrente), sheet.bancoGC);
    EXPECT_EQ(amount(r, kind::BancosFimFR), sheet.bancoFR);
    const std::vector<ResultRow> inicio = ofKind(r, kind::BancoInicio), fim = ofKind(r, kind::BancoFim);
    const std::int64_t contas[] = {ordem, prazo, poupanca};
    ASSERT_EQ(fim.size(), 3u);
    // Each account row, in creation order, must equal that account's ledger balance on the day
    // before the start and on the last day.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(inicio[i].valor, banking::Ledger::saldoContaData(db(), contas[i], kStart.addDays(-1))) << i;
        EXPECT_EQ(fim[i].valor, banking::Ledger::saldoContaData(db(), contas[i], kEnd)) << i;
    }
}

} // namespace
