#include "yearend/BalanceSheet.h"

#include "banking/BankingFixtures.h"
#include "banking/Ledger.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

const QDate kDia(2025, 12, 31);

class BalanceSheetTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::insertCondominium(db(), test::condominiumRow(QStringLiteral("C001"), QStringLiteral("Edifício Sol")));
        ana_ = test::payerRow(QStringLiteral("Ana")).insert(db(), QStringLiteral("CodPagador"));
    }
    std::int64_t account(std::int64_t tipo, std::vector<std::pair<QDate, const char*>> movements)
    {
        const std::int64_t conta = test::addAccount(db(), QStringLiteral("Banco"), QStringLiteral("%1").arg(++accounts_), tipo);
        test::linkAccount(db(), QStringLiteral("C001"), conta);
        for (const auto& [day, value] : movements)
            test::addMovement(db(), conta, day, euros(value));
        return conta;
    }
    std::int64_t notice(const char* tipo, const QDate& emissao, const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TAviso"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("CodPagador"), ana_)
            .set(QStringLiteral("NAviso"), ++notices_)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtEmissao"), emissao)
            .set(QStringLiteral("DtVencimento"), emissao)
            .set(QStringLiteral("Valor"), euros(valor))
            .set(QStringLiteral("Debito"), euros(valor))
            .insert(db(), QStringLiteral("CodAviso"));
    }
    std::int64_t credit(const QDate& data, const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("CodPagador"), ana_)
            .set(QStringLiteral("NCredito"), ++credits_)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), euros(valor))
            .set(QStringLiteral("Credito"), euros(valor))
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // A receipt of its notice lines ('A') less its credit lines ('C').
    std::int64_t receipt(const QDate& data, std::vector<std::tuple<char, std::int64_t, const char*>> lines)
    {
        Money total;
        for (const auto& [k, doc, valor] : lines)
            total += k == 'A' ? euros(valor) : Money() - euros(valor);
        const std::int64_t r = test::RowBuilder(QStringLiteral("TRecibo"))
                                   .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                   .set(QStringLiteral("CodPagador"), ana_)
                                   .set(QStringLiteral("NRecibo"), ++receipts_)
                                   .set(QStringLiteral("Data"), data)
                                   .set(QStringLiteral("Valor"), total)
                                   .insert(db(), QStringLiteral("CodRecibo"));
        for (const auto& [k, doc, valor] : lines)
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), r)
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(k)))
                .set(QStringLiteral("Valor"), euros(valor))
                .insert(db());
        return r;
    }
    // An expense (or a revenue), paid on `pago` when valid.
    std::int64_t document(bool revenue, const char* tipo, const QDate& data, const QDate& pago, const char* valor)
    {
        return test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), revenue)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtDesp"), data)
            .set(QStringLiteral("DtPag"), pago.isValid() ? db::Value(pago) : db::Value())
            .set(QStringLiteral("Valor"), euros(valor))
            .insert(db(), QStringLiteral("CodDespesa"));
    }

    std::int64_t ana_ = 0;
    int accounts_ = 0;
    int notices_ = 0;
    int credits_ = 0;
    int receipts_ = 0;
};

LUMIRO_BOTH_ENGINES(BalanceSheetTest);

// Each figure at 31-12-2025, with documents and movements on both sides of
// the day and on the day itself.
TEST_P(BalanceSheetTest, EachFigureCountsWhatItsDefinitionNamesUpToTheDay)
{
    test::zoneRow(QStringLiteral("C001"), QStringLiteral("Bloco"))
        .set(QStringLiteral("SaldoInicial"), euros("10"))
        .set(QStringLiteral("SaldoInicialFR"), euros("5"))
        .insert(db(), QStringLiteral("CodZona"));
    account(1, {{{2025, 12, 10}, "1000"}, {{2026, 1, 1}, "200"}});
    account(2, {{kDia, "50"}});          // a movement on the day counts
    account(3, {{{2025, 6, 1}, "500"}});
    account(4, {{{2025, 6, 1}, "300"}}); // general use: nowhere
    const std::int64_t quota = notice("O", {2025, 11, 1}, "120");
    notice("F", {2025, 12, 1}, "30");    // unpaid reserve-fund quota
    const std::int64_t later = notice("O", {2026, 1, 5}, "80");
    const std::int64_t advance = credit({2025, 10, 10}, "100");
    receipt({2025, 11, 5}, {{'A', quota, "120"}, {'C', advance, "40"}});
    receipt(kDia, {{'A', later, "20"}}); // pays ahead a notice issued after the day
    receipt({2026, 1, 6}, {{'C', advance, "10"}});
    document(true, "O", {2025, 12, 15}, {}, "75");               // revenue not collected
    document(true, "O", {2025, 12, 1}, {2025, 12, 10}, "25");    // revenue collected
    document(false, "O", {2025, 12, 1}, {2026, 1, 2}, "60");     // expense paid after the day
    document(false, "O", {2025, 12, 1}, kDia, "45");             // expense paid on the day
    document(false, "F", {2025, 11, 1}, {2025, 11, 1}, "12");    // reserve-fund expense

    const BalanceSheet b = balanco(db(), QStringLiteral("C001"), kDia);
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
    for (const auto& f : figures)
        EXPECT_EQ(f.actual, euros(f.expected)) << f.name << ": " << f.actual.format(2).toStdString();
}

// Every document posted by the ledger to the current account on its own
// date, no opening balances: the money is all in the bank, none in cash.
TEST_P(BalanceSheetTest, WhenEveryDocumentIsPostedTheCashIsZero)
{
    const std::int64_t conta = account(1, {});
    const std::int64_t quota = notice("O", {2025, 11, 1}, "120");
    const std::int64_t advance = credit({2025, 10, 10}, "100");
    const std::int64_t paid = receipt({2025, 11, 5}, {{'A', quota, "120"}, {'C', advance, "40"}});
    const std::int64_t revenue = document(true, "O", {2025, 12, 1}, {2025, 12, 10}, "25");
    const std::int64_t expense = document(false, "O", {2025, 12, 1}, {2025, 12, 20}, "45,55");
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
    db::Transaction tx(db());
    for (const auto& p : postings)
        ASSERT_NE(banking::Ledger::gravaMovimentoDocumento(db(), QStringLiteral("Documento"), p.kind, euros(p.valor),
                                                           p.day, conta, p.document),
                  0);
    tx.commit();

    const BalanceSheet b = balanco(db(), QStringLiteral("C001"), kDia);
    EXPECT_EQ(b.caixa, Money());
    EXPECT_EQ(b.bancoGC, euros("159,45"));
    // Before the expense was paid its money was still in the bank.
    EXPECT_EQ(balanco(db(), QStringLiteral("C001"), {2025, 12, 19}).bancoGC, euros("205"));
    EXPECT_EQ(balanco(db(), QStringLiteral("C001"), {2025, 12, 19}).caixa, Money());
}

// The analysis' balance rows: cash and each kind of bank apart, labelled in
// the user's language, appended after the rows already there; the cash is
// the balance sheet's.
TEST_P(BalanceSheetTest, TheAnalysisBalanceRowsSplitTheBanksByType)
{
    test::zoneRow(QStringLiteral("C001"), QStringLiteral("Bloco"))
        .set(QStringLiteral("SaldoInicial"), euros("10"))
        .set(QStringLiteral("SaldoInicialFR"), euros("5"))
        .insert(db(), QStringLiteral("CodZona"));
    account(1, {{{2025, 12, 10}, "1000"}, {{2026, 1, 1}, "200"}});
    account(2, {{kDia, "50"}});
    account(3, {{{2025, 6, 1}, "500"}});
    account(4, {{{2025, 6, 1}, "300"}});
    credit({2025, 10, 10}, "100");

    listings::WorkRows criterios{{QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo6")}, {}};
    criterios.add({QStringLiteral("antes"), QStringLiteral("Linha da análise"), euros("1")});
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
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const db::Params& row = criterios.rows[i + 1];
        EXPECT_TRUE(row[0].isNull()) << i;
        EXPECT_EQ(row[1].toText(), texto(expected[i].text, 10000)) << i;
        EXPECT_EQ(row[2].toMoney(), euros(expected[i].valor)) << i;
    }
    EXPECT_EQ(criterios.rows[1][2].toMoney(), balanco(db(), QStringLiteral("C001"), kDia).caixa);
    EXPECT_NE(texto(txt::Caixa, 10000), texto(txt::Caixa, 0));
}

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
