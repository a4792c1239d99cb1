/*
 * Checks one condominium's balance sheet at a day, with every TEST_P run for both database engines
 * through LUMIRO_BOTH_ENGINES. seed() gives each test condominium C001, payer Ana and a document
 * helper bound to both. account() adds a linked bank account of a given type with dated movements.
 * The tests place documents and movements on both sides of 31-12-2025 and then compare each figure
 * of balanco(), the balance rows preencheBalancoAnalise() appends to a listing, and the refusals
 * and formatted values of balanceSheetListing().
 */
#include "yearend/BalanceSheet.h"

#include "yearend/YearEndFixtures.h"

#include "banking/BankingFixtures.h"
#include "banking/Ledger.h"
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

// The day of every balance sheet here: what falls on it counts, and what falls on 1-1-2026 or
// later does not.
const QDate kDia(2025, 12, 31);

class BalanceSheetTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Sol"));
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        // Built here rather than with the fixture because it takes db(). Every notice, credit,
        // receipt and document it adds belongs to C001 and Ana.
        docs_ = std::make_unique<test::YearEndDocuments>(db(), QStringLiteral("C001"), ana_);
    }
    // Adds a bank account of type `tipo`, numbered from a running count so that each call gets a
    // new number, links it to C001 and gives it one movement per pair. In these tests, type 1
    // shows as BancosAOrdem and type 2 as BancosAPrazo, both counted in BancoGC; type 3 is
    // PoupancaCondominio in BancoFR; type 4 counts in neither.
    std::int64_t account(std::int64_t tipo, std::vector<std::pair<QDate, const char*>> movements)
    {
        const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("%1").arg(++accounts_), tipo);
        test::linkAccount(db(), QStringLiteral("C001"), conta);
        for (const auto& [day, value] : movements)
            test::addMovement(db(), conta, day, euros(value));
        return conta;
    }
    test::YearEndDocuments& docs() { return *docs_; }

    std::int64_t ana_ = 0;
    int accounts_ = 0;
    std::unique_ptr<test::YearEndDocuments> docs_;
};

// Runs each TEST_P of this fixture once per database engine.
LUMIRO_BOTH_ENGINES(BalanceSheetTest);

// Each figure at 31-12-2025, with documents and movements on both sides of
// the day and on the day itself.
TEST_P(BalanceSheetTest, EachFigureCountsWhatItsDefinitionNamesUpToTheDay)
{
    // The opening balances enter the cash (10 + 5), and the 5 also enters the reserve fund:
    // FunReserva = 5 + 30 - 12 = 23.
    test::addZone(db(), QStringLiteral("C001"),
                  {.nome = QStringLiteral("Bloco"), .saldoInicial = euros("10"), .saldoInicialFR = euros("5")});
    account(1, {{{2025, 12, 10}, "1000"}, {{2026, 1, 1}, "200"}});
    account(2, {{kDia, "50"}});          // a movement on the day counts
    account(3, {{{2025, 6, 1}, "500"}});
    account(4, {{{2025, 6, 1}, "300"}}); // general use: nowhere
    const std::int64_t quota = docs().notice("O", {2025, 11, 1}, "120");
    docs().notice("F", {2025, 12, 1}, "30");    // unpaid reserve-fund quota
    const std::int64_t later = docs().notice("O", {2026, 1, 5}, "80");
    const std::int64_t advance = docs().credit({2025, 10, 10}, "100");
    // The notice of 120 is paid with 40 from the credit, so only 80 comes in as cash. The 10 taken
    // from the credit on 6-1-2026 falls after the day, so the advances are 100 - 40 = 60.
    docs().receipt({2025, 11, 5}, {{'A', quota, "120"}, {'C', advance, "40"}});
    docs().receipt(kDia, {{'A', later, "20"}}); // pays ahead a notice issued after the day
    docs().receipt({2026, 1, 6}, {{'C', advance, "10"}});
    docs().document(true, "O", {2025, 12, 15}, {}, "75");               // revenue not collected
    docs().document(true, "O", {2025, 12, 1}, {2025, 12, 10}, "25");    // revenue collected
    docs().document(false, "O", {2025, 12, 1}, {2026, 1, 2}, "60");     // expense paid after the day
    docs().document(false, "O", {2025, 12, 1}, kDia, "45");             // expense paid on the day
    docs().document(false, "F", {2025, 11, 1}, {2025, 11, 1}, "12");    // reserve-fund expense

    const BalanceSheet b = balanco(db(), QStringLiteral("C001"), kDia);
    // The expected totals add up as follows. Assets: BancoGC 1050 + BancoFR 500 + Caixa -1367 +
    // DivCondominos 10 + DivTerceiros 75 = 268. Liabilities: AdiantCondominos 60 + DivFornecedores
    // 60 + FunReserva 23 = 143.
    const struct {
        const char* name;
        Money actual;
        const char* expected;
    } figures[] = {
        {"BancoGC", b.bancoGC, "1050"},
        {"BancoFR", b.bancoFR, "500"},
        // 10 + 5 opening, receipts 80 + 20, credits 100, revenue 25, expenses 45 + 12, banks 1550
        {"Caixa", b.caixa, "-1367"},
        // notices 120 + 30 issued, 120 + 20 paid
        {"DivCondominos", b.divCondominos, "10"},
        {"DivTerceiros", b.divTerceiros, "75"},
        {"AdiantCondominos", b.adiantCondominos, "60"},
        {"DivFornecedores", b.divFornecedores, "60"},
        // 5 opening, 30 notices, less 12 spent
        {"FunReserva", b.funReserva, "23"},
        {"Activo", b.activo(), "268"},
        {"Passivo", b.passivo(), "143"},
    };
    // Every figure is checked even after one fails, and each message gives the figure's name and
    // its value to two decimals.
    for (const auto& f : figures)
        EXPECT_EQ(f.actual, euros(f.expected)) << f.name << ": " << f.actual.format(2).toStdString();
}

// Every document posted by the ledger to the current account on its own
// date, no opening balances: the money is all in the bank, none in cash.
TEST_P(BalanceSheetTest, WhenEveryDocumentIsPostedTheCashIsZero)
{
    // A type-1 account with no movements of its own: only the ledger's postings below fill it.
    const std::int64_t conta = account(1, {});
    const std::int64_t quota = docs().notice("O", {2025, 11, 1}, "120");
    const std::int64_t advance = docs().credit({2025, 10, 10}, "100");
    const std::int64_t paid = docs().receipt({2025, 11, 5}, {{'A', quota, "120"}, {'C', advance, "40"}});
    const std::int64_t revenue = docs().document(true, "O", {2025, 12, 1}, {2025, 12, 10}, "25");
    const std::int64_t expense = docs().document(false, "O", {2025, 12, 1}, {2025, 12, 20}, "45,55");
    const struct {
        const QString& kind;
        std::int64_t document;
        QDate day;
        const char* valor;
    } postings[] = {
        {banking::tipodoc::Credito, advance, {2025, 10, 10}, "100"},
        {banking::tipodoc::Recibo, paid, {2025, 11, 5}, "80"},
        {banking::tipodoc::Receita, revenue, {2025, 12, 10}, "25"},
        {banking::tipodoc::Despesa, expense, {2025, 12, 20}, "45,55"},
    };
    // All four postings are made in one transaction, and each must return non-zero. The receipt
    // posts only its 80, since the other 40 of the notice came from the credit.
    db::Transaction tx(db());
    for (const auto& p : postings)
        ASSERT_NE(banking::Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Documento"), p.kind, euros(p.valor),
                                                           p.day, conta, p.document),
                  0);
    tx.commit();

    // The bank holds 100 + 80 + 25 - 45,55 = 159,45. Everything that came in or went out passed
    // through the bank, so the cash nets to zero.
    const BalanceSheet b = balanco(db(), QStringLiteral("C001"), kDia);
    EXPECT_EQ(b.caixa, Money());
    EXPECT_EQ(b.bancoGC, euros("159,45"));
    // Before the expense was paid its money was still in the bank.
    EXPECT_EQ(balanco(db(), QStringLiteral("C001"), {2025, 12, 19}).bancoGC, euros("205"));
    // On 19-12 the expense is issued but not yet paid: it is a debt and not a cash movement, so
    // the cash is still zero.
    EXPECT_EQ(balanco(db(), QStringLiteral("C001"), {2025, 12, 19}).caixa, Money());
}

// The analysis' balance rows: cash and each kind of bank apart, labelled in
// the user's language, appended after the rows already there; the cash is
// the balance sheet's.
TEST_P(BalanceSheetTest, TheAnalysisBalanceRowsSplitTheBanksByType)
{
    test::addZone(db(), QStringLiteral("C001"),
                  {.nome = QStringLiteral("Bloco"), .saldoInicial = euros("10"), .saldoInicialFR = euros("5")});
    account(1, {{{2025, 12, 10}, "1000"}, {{2026, 1, 1}, "200"}});
    account(2, {{kDia, "50"}});
    account(3, {{{2025, 6, 1}, "500"}});
    account(4, {{{2025, 6, 1}, "300"}});
    docs().credit({2025, 10, 10}, "100");

    // Three columns, the first of which is left null in the rows added here. One row exists before
    // the call, so the four balance rows must follow it, five rows in all.
    listings::WorkRows criterios{{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo6")}, {}};
    criterios.add({QStringLiteral("antes"), QStringLiteral("Linha da análise"), euros("1")});
    // 10000 is the language handed on to the labels; the same value goes to texto() in the checks
    // below.
    preencheBalancoAnalise(db(), QStringLiteral("C001"), kDia, 10000, criterios);
    ASSERT_EQ(criterios.rows.size(), 5u);
    const struct {
        int text;
        const char* valor;
    } expected[] = {
        {txt::Caixa, "-1435"}, // 10 + 5 + 100 - 1550
        {txt::BancosAOrdem, "1000"},
        {txt::BancosAPrazo, "50"},
        {txt::PoupancaCondominio, "500"},
    };
    // Rows 1 to 4, after the row that was added before the call.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const db::Params& row = criterios.rows[i + 1];
        EXPECT_TRUE(row[0].isNull()) << i;
        EXPECT_EQ(row[1].toText(), texto(expected[i].text, 10000)) << i;
        EXPECT_EQ(row[2].toMoney(), euros(expected[i].valor)) << i;
    }
    // Ties the cash row to balanco() itself rather than to a fixed number.
    EXPECT_EQ(criterios.rows[1][2].toMoney(), balanco(db(), QStringLiteral("C001"), kDia).caixa);
    // The labels for 10000 and 0 must differ; otherwise the label checks above could not catch a
    // row labelled in the wrong language.
    EXPECT_NE(texto(txt::Caixa, 10000), texto(txt::Caixa, 0));
}

// Each refused request names its refusal text. One account holding 1234,5 and nothing else shows
// that amount in BancoGC and its negative in Caixa, both in Portuguese number format.
TEST_P(BalanceSheetTest, TheReportRefusesAMissingDateOrChoiceAndNamesItsFigures)
{
    const struct {
        const char* condominio;
        std::optional<QDate> data;
        bool exercicio;
        int refusal;
    } refused[] = {
        {"C001", std::nullopt, true, txt::DataInvalida},
        {"", kDia, true, txt::TodosOsCamposSaoDePreenchimento},
        {"C001", kDia, false, txt::TodosOsCamposSaoDePreenchimento},
        {"C777", kDia, true, txt::RegistoInexistente},
    };
    for (const auto& r : refused) {
        const listings::ListingOutcome outcome =
            balanceSheetListing(db(), {QString::fromLatin1(r.condominio), r.data, r.exercicio}, {});
        ASSERT_TRUE(std::holds_alternative<listings::Refusal>(outcome)) << r.condominio;
        EXPECT_EQ(std::get<listings::Refusal>(outcome).textId, r.refusal) << r.condominio;
    }
    // No opening balances and no documents, so the cash is exactly minus this bank balance.
    account(1, {{{2025, 12, 10}, "1234,5"}});
    const listings::ListingOutcome outcome = balanceSheetListing(db(), {QStringLiteral("C001"), kDia, true}, {});
    ASSERT_TRUE(std::holds_alternative<listings::ListingReport>(outcome));
    const listings::ListingReport& report = std::get<listings::ListingReport>(outcome);
    EXPECT_EQ(report.number, 16);
    EXPECT_EQ(report.values.text(QStringLiteral("condominio")), QStringLiteral("Edifício Sol"));
    EXPECT_EQ(report.values.text(QStringLiteral("data")), QStringLiteral("até 31-12-2025"));
    EXPECT_EQ(report.values.text(QStringLiteral("BancoGC")), QStringLiteral("1.234,50"));
    EXPECT_EQ(report.values.text(QStringLiteral("Caixa")), QStringLiteral("-1.234,50"));
}

} // namespace
