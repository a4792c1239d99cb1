/*
 * Tests the fraction balance, per fraction or per payer, and the third-party balance of
 * condominium C001's 2025 exercise, both as read data and as listings. seed sets up zones,
 * fractions with padded codes, payers, and a document builder pointed at fraction 1A and Ana. The
 * tests then add notices, receipts, credits and zone documents, and compare each account's
 * brought-forward, issued, received, credits and balance figures. Other tests check the report
 * chosen by each option set and the refusals, the zone and fraction grouping of report 23, and
 * third parties per zone. The last test checks on a generated database that closing balances match
 * the open documents.
 */
#include "yearend/FractionBalance.h"
#include "yearend/ThirdPartyBalance.h"

#include "yearend/YearEndFixtures.h"

#include "banking/BankingFixtures.h"
#include "core/TextIds.h"
#include "generator/LargeDatabase.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace lumiro;
using namespace lumiro::yearend;
using test::euros;

namespace {

// Bounds of the budget of 2025 that seed creates.
const QDate kAbertura(2025, 1, 1);
const QDate kFecho(2025, 12, 31);

// Condominium C001 with the budget of 2025, zones "Sul" and "Norte", and
// fractions "1A" (owner Ana, tenant Rui) and "2B" in "Norte", "3C" in "Sul".
class FractionBalanceTest : public test::EngineTest {
protected:
    // Fraction codes are stored with two leading spaces, so rows are found by their trimmed code.
    // The builder starts on fraction 1A with Ana as payer, and each use() call changes that for
    // the documents after it.
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Edifício Sol"));
        test::addBudget(db(), QStringLiteral("C001"), "2025", kAbertura, kFecho);
        sul_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Sul"));
        norte_ = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Norte"));
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui"));
        eva_ = test::addPayer(db(), QStringLiteral("Eva"));
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QStringLiteral("  1A"),
                           .zona = norte_,
                           .nome = QStringLiteral("1º esq."),
                           .proprietario = ana_,
                           .inquilino = rui_});
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("  2B"), .zona = norte_});
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("  3C"), .zona = sul_});
        docs_ = std::make_unique<test::YearEndDocuments>(db(), QStringLiteral("C001"), ana_);
        docs_->use(QStringLiteral("  1A"), ana_);
    }
    // Only valid after seed has made the builder.
    test::YearEndDocuments& docs() { return *docs_; }
    // porPagador false gives one row per fraction. True gives one row per payer of a fraction who
    // has documents. A refusal adds a failure and yields an empty balance.
    FractionBalance balance(bool porPagador, std::optional<QDate> ate = std::nullopt)
    {
        const Reading<FractionBalance> b = fractionBalance(db(), QStringLiteral("C001"), 2025, ate, porPagador);
        EXPECT_TRUE(b.ok()) << b.refusal();
        return b ? b.value() : FractionBalance{};
    }
    // A missing fraction adds a failure and returns zero figures, so the test carries on.
    static FractionFigures of(const FractionBalance& b, const char* fraccao)
    {
        for (const FractionRow& r : b.rows)
            if (r.codFraccao.trimmed() == QLatin1String(fraccao))
                return figuresOf(r.conta);
        ADD_FAILURE() << "no row of " << fraccao;
        return {};
    }
    // In every expected set the balance is brought forward + received + credits - issued: -120 +
    // 670 + 0 - 900 = -350.
    static FractionFigures figures(const char* transitado, const char* emitido, const char* recebido, const char* creditos,
                                   const char* saldo)
    {
        return {euros(transitado), euros(emitido), euros(recebido), euros(creditos), euros(saldo)};
    }

    // Ids filled by seed.
    std::int64_t sul_ = 0, norte_ = 0, ana_ = 0, rui_ = 0, eva_ = 0;
    std::unique_ptr<test::YearEndDocuments> docs_;
};

// Instantiates the parameterised suite, which TEST_P needs.
LUMIRO_BOTH_ENGINES(FractionBalanceTest);

// Notices, payments and a credit before the period and in it.
TEST_P(FractionBalanceTest, AFractionsAccountIsBroughtForwardChargedPaidAndClosed)
{
    const std::int64_t antigo = docs().notice("O", {2024, 3, 1}, "600");
    const std::int64_t novo = docs().notice("O", {2025, 3, 1}, "900");
    docs().receipt({2024, 4, 1}, {{'A', antigo, "450"}});
    const std::int64_t credito = docs().credit({2024, 6, 1}, "30");
    // In the period: 150 + 550 paid, less the 30 credit from 2024 used here, gives received 670.
    // Brought forward: -600 + 450 + 30 = -120.
    docs().receipt({2025, 4, 1}, {{'A', antigo, "150"}, {'A', novo, "550"}, {'C', credito, "30"}});
    const FractionBalance b = balance(false);
    EXPECT_EQ(of(b, "1A"), figures("-120", "900", "670", "0", "-350"));
    // The rows: zones by name, fractions by code, a fraction without
    // documents with zeros.
    QStringList order;
    for (const FractionRow& r : b.rows)
        order << r.zona + QLatin1Char('/') + r.codFraccao.trimmed();
    EXPECT_EQ(order, (QStringList{"Norte/1A", "Norte/2B", "Sul/3C"}));
    EXPECT_EQ(of(b, "2B"), FractionFigures{});
}

TEST_P(FractionBalanceTest, CreditsAndDatesCountWhereTheyBelong)
{
    const struct {
        const char* what;
        std::function<void(test::YearEndDocuments&)> add;
        FractionFigures expected;
    } cases[] = {
        {"a credit created and used in the period",
         [](test::YearEndDocuments& d) {
             const std::int64_t aviso = d.notice("O", {2025, 5, 1}, "25");
             const std::int64_t credito = d.credit({2025, 4, 1}, "25");
             // Created and used in the period: issued 25, received 25 and no credit left.
             d.receipt({2025, 5, 2}, {{'A', aviso, "25"}, {'C', credito, "25"}});
         },
         figures("0", "25", "25", "0", "0")},
        {"a credit stored with the fraction's code in small letters",
         [](test::YearEndDocuments& d) {
             // The credit stored under "  1a" still counts for 1A: credits 40, balance 40.
             d.use(QStringLiteral("  1a"), 0);
             d.credit({2025, 4, 1}, "40");
         },
         figures("0", "0", "0", "40", "40")},
        {"a notice issued on the start day, one the day before",
         [](test::YearEndDocuments& d) {
             // The start day counts as issued, 10. The day before is brought forward, -7. Balance
             // -17.
             d.notice("O", {2025, 1, 1}, "10");
             d.notice("O", {2024, 12, 31}, "7");
         },
         figures("-7", "10", "0", "0", "-17")},
        {"a credit of another fraction used by this one's payer",
         [](test::YearEndDocuments& d) {
             // The credit belongs to 2B, and the receipt that uses it to 1A. 1A still shows
             // received 15 and balance 0.
             d.use(QStringLiteral("  2B"), 0);
             const std::int64_t credito = d.credit({2024, 4, 1}, "15");
             d.use(QStringLiteral("  1A"), 0);
             d.receipt({2025, 5, 2}, {{'A', d.notice("O", {2025, 5, 1}, "15"), "15"}, {'C', credito, "15"}});
         },
         figures("0", "15", "15", "0", "0")},
        {"a credit dated after the end, used in the period",
         [](test::YearEndDocuments& d) {
             const std::int64_t credito = d.credit({2026, 1, 3}, "20");
             // A credit dated after the end but used in the period still gives 1A received 20 and
             // balance 0.
             d.receipt({2025, 12, 30}, {{'A', d.notice("O", {2025, 12, 1}, "20"), "20"}, {'C', credito, "20"}});
         },
         figures("0", "20", "20", "0", "0")},
        {"documents after the end",
         [](test::YearEndDocuments& d) {
             // Everything after the end leaves all figures at zero.
             const std::int64_t aviso = d.notice("O", {2026, 1, 5}, "80");
             d.receipt({2026, 1, 6}, {{'A', aviso, "80"}});
             d.credit({2026, 1, 7}, "5");
         },
         figures("0", "0", "0", "0", "0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no receipts, receipt lines, notices or credits, so the cases don't
        // add up.
        db().exec(QStringLiteral("DELETE FROM TLinhasRecibo"));
        for (const char* table : {"TRecibo", "TAviso", "TCredito"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        // Cases change the current fraction and payer, so each starts back on 1A with Ana.
        docs().use(QStringLiteral("  1A"), ana_);
        c.add(docs());
        EXPECT_EQ(of(balance(false), "1A"), c.expected);
    }
}

// Per payer: the owner, the tenant and a former owner who still paid in
// the period, each with its role; a fraction without documents has no row.
TEST_P(FractionBalanceTest, PerPayerEachPayerHasItsRowAndRole)
{
    // Eva, who is neither owner nor tenant, has a notice of 2024 paid in 2025. Her row shows -100
    // brought forward and 100 received.
    docs().use(QStringLiteral("  1A"), eva_);
    const std::int64_t antigo = docs().notice("O", {2024, 3, 1}, "100");
    docs().receipt({2025, 2, 1}, {{'A', antigo, "100"}});
    docs().use(QStringLiteral("  1A"), ana_);
    docs().notice("O", {2025, 3, 1}, "60");
    docs().use(QStringLiteral("  1A"), rui_);
    const std::int64_t renda = docs().notice("O", {2025, 3, 1}, "40");
    docs().receipt({2025, 3, 2}, {{'A', renda, "40"}});
    const FractionBalance b = balance(true);
    // Only 1A has documents, so its three payers are the only rows.
    ASSERT_EQ(b.rows.size(), 3u);
    std::map<std::int64_t, std::pair<int, FractionFigures>> byPayer;
    FractionAccount total;
    for (const FractionRow& r : b.rows) {
        EXPECT_EQ(r.codFraccao, "  1A");
        byPayer[r.pagador] = {r.papel, figuresOf(r.conta)};
        total += r.conta;
    }
    // Roles as expected here: 1 for the owner Ana, 2 for the tenant Rui, 0 for Eva.
    EXPECT_EQ(byPayer[ana_], std::pair(1, figures("0", "60", "0", "0", "-60")));
    EXPECT_EQ(byPayer[rui_], std::pair(2, figures("0", "40", "40", "0", "0")));
    EXPECT_EQ(byPayer[eva_], std::pair(0, figures("-100", "0", "100", "0", "0")));
    // The payers add up to the fraction.
    EXPECT_EQ(figuresOf(total), of(balance(false), "1A"));
}

TEST_P(FractionBalanceTest, TheOptionsChooseTheReportAndABudgetIsNeeded)
{
    const struct {
        bool porPagador, porZonas;
        int report;
    } fractions[] = {{false, true, 21}, {false, false, 22}, {true, true, 23}, {true, false, 23}};
    for (const auto& c : fractions) {
        FractionBalanceRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = 2025;
        r.porPagador = c.porPagador;
        r.porZonas = c.porZonas;
        EXPECT_EQ(fractionBalanceReport(r), c.report);
        EXPECT_EQ(std::get<listings::ListingReport>(fractionBalanceListing(db(), r, {})).number, c.report);
        r.exercicio = 2024;
        // A year without a budget is refused, and so is an `ate` past the exercise's end.
        EXPECT_EQ(std::get<listings::Refusal>(fractionBalanceListing(db(), r, {})).textId, txt::OrcamentoInexistenteNesteExercicio);
        r.exercicio = 2025;
        r.ate = QDate(2026, 1, 1);
        EXPECT_EQ(std::get<listings::Refusal>(fractionBalanceListing(db(), r, {})).textId, txt::DataInvalidaEstaForaDoExercicio);
    }
    const struct {
        bool porZonas, excluir;
        int report;
    } parties[] = {{true, false, 17}, {true, true, 17}, {false, false, 19}, {false, true, 20}};
    for (const auto& c : parties) {
        ThirdPartyBalanceRequest r;
        r.condominio = QStringLiteral("C001");
        r.exercicio = 2025;
        r.porZonas = c.porZonas;
        r.excluirNulos = c.excluir;
        EXPECT_EQ(thirdPartyBalanceReport(r), c.report);
        const auto report = std::get<listings::ListingReport>(thirdPartyBalanceListing(db(), r, {}));
        EXPECT_EQ(report.number, c.report);
        EXPECT_EQ(report.values.flag(QStringLiteral("excluir")), c.excluir);
        r.exercicio = 2024;
        // The third-party refusal for a missing budget uses a different text from the fraction
        // balance's.
        EXPECT_EQ(std::get<listings::Refusal>(thirdPartyBalanceListing(db(), r, {})).textId, txt::OrcamentoInexistente);
    }
}

// Report 23's balances: per payer, per fraction, per zone and in all, each
// the balance of the accounts it adds up.
TEST_P(FractionBalanceTest, ThePerPayerReportTotalsFractionsAndZones)
{
    docs().notice("O", {2025, 3, 1}, "60");
    docs().use(QStringLiteral("  1A"), rui_);
    docs().receipt({2025, 3, 2}, {{'A', docs().notice("O", {2025, 3, 1}, "40"), "40"}});
    // Eva's notice of 2024 for 3C puts -25 brought forward into the Sul group.
    docs().use(QStringLiteral("  3C"), eva_);
    docs().notice("O", {2024, 3, 1}, "25");
    FractionBalanceRequest r;
    r.condominio = QStringLiteral("C001");
    r.exercicio = 2025;
    r.porPagador = true;
    r.porZonas = true;
    const auto report = std::get<listings::ListingReport>(fractionBalanceListing(db(), r, {}));
    // Three payer rows: Ana and Rui on 1A, Eva on 3C.
    EXPECT_EQ(report.tabela1.rows.size(), 3u);
    const std::vector<report::Values>* grupos = report.values.findList(QStringLiteral("grupos"));
    ASSERT_TRUE(grupos);
    ASSERT_EQ(grupos->size(), 2u);
    EXPECT_EQ((*grupos)[0].text(QStringLiteral("zona")), "Norte");
    const auto& fraccoes = *(*grupos)[0].findList(QStringLiteral("fraccoes"));
    // 1A's balance: Ana -60 plus Rui 0. Its two payers are listed under it.
    ASSERT_EQ(fraccoes.size(), 1u);   // 2B has no documents
    EXPECT_EQ(fraccoes[0].text(QStringLiteral("saldo")), "-60,00");
    EXPECT_EQ(fraccoes[0].findList(QStringLiteral("pagadores"))->size(), 2u);
    EXPECT_EQ((*(*grupos)[1].findList(QStringLiteral("total")))[0].text(QStringLiteral("transitado")), "-25,00");
    const report::Values& total = (*report.values.findList(QStringLiteral("total")))[0];
    // Totals: issued 60 + 40 = 100, balance -60 + 0 - 25 = -85.
    EXPECT_EQ(total.text(QStringLiteral("emitido")), "100,00");
    EXPECT_EQ(total.text(QStringLiteral("saldo")), "-85,00");
    EXPECT_EQ(report.values.text(QStringLiteral("tituloRelatorio")), "Balanço das frações do exercício de 2025");
}

// The third parties: per zone, by the zones' shares of their documents.
TEST_P(FractionBalanceTest, ThirdPartiesGoByTheirDocumentsSharesInEachZone)
{
    const std::int64_t limpa = test::RowBuilder(QStringLiteral("TFornecedor"))
                                   .set(QStringLiteral("Nome"), QStringLiteral("Limpa Tudo"))
                                   .insert(db(), QStringLiteral("CodFornecedor"));
    const std::int64_t banco = test::RowBuilder(QStringLiteral("TFornecedor"))
                                   .set(QStringLiteral("Nome"), QStringLiteral("Antena Lda"))
                                   .insert(db(), QStringLiteral("CodFornecedor"));
    const std::int64_t alheio = test::RowBuilder(QStringLiteral("TFornecedor"))
                                    .set(QStringLiteral("Nome"), QStringLiteral("Outro cliente"))
                                    .insert(db(), QStringLiteral("CodFornecedor"));
    // Sets the supplier of a document built by zoneDocument, whose returned id is a TDespesa key.
    const auto supplier = [&](std::int64_t d, std::int64_t f) {
        db().exec(QStringLiteral("UPDATE TDespesa SET CodFornecedor = ? WHERE CodDespesa = ?"), {f, d});
    };
    // A revenue charged to the antenna's firm before the start, collected in the period.
    supplier(docs().zoneDocument(0, true, "O", {2024, 12, 1}, {2025, 2, 1}, {{norte_, "90"}}), banco);
    // An expense documented and paid in the period, split over the zones.
    supplier(docs().zoneDocument(0, false, "O", {2025, 3, 1}, {2025, 3, 5}, {{norte_, "70"}, {sul_, "50"}}), limpa);
    // An expense documented before the start and paid on the start day.
    supplier(docs().zoneDocument(0, false, "O", {2024, 12, 20}, {2025, 1, 1}, {{sul_, "33"}}), limpa);
    // Another condominium's supplier.
    test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Outro"));
    test::YearEndDocuments outro(db(), QStringLiteral("C002"), 0);
    const std::int64_t zonaOutra = test::addZone(db(), QStringLiteral("C002"), QStringLiteral("Única"));
    // A document of C002 that must not appear in C001's balance.
    supplier(outro.zoneDocument(0, false, "O", {2025, 3, 1}, {}, {{zonaOutra, "10"}}), alheio);

    const Reading<ThirdPartyBalance> read = thirdPartyBalance(db(), QStringLiteral("C001"), 2025, std::nullopt);
    ASSERT_TRUE(read.ok());
    std::vector<std::tuple<QString, QString, Money, Money, Money, Money>> got;
    for (const ThirdPartyRow& r : read.value().rows) {
        const ThirdPartyFigures f = figuresOf(r.conta);
        got.emplace_back(r.zona, r.nome, f.inicial, f.debitos, f.creditos, f.final);
    }
    // Each of C001's suppliers gets a row in each zone, even one of zeros such as Antena Lda in
    // Sul.
    EXPECT_EQ(got, (std::vector<std::tuple<QString, QString, Money, Money, Money, Money>>{
                       {"Norte", "Antena Lda", euros("90"), Money(), euros("90"), Money()},
                       {"Norte", "Limpa Tudo", Money(), euros("70"), euros("70"), Money()},
                       {"Sul", "Antena Lda", Money(), Money(), Money(), Money()},
                       {"Sul", "Limpa Tudo", euros("-33"), euros("83"), euros("50"), Money()},
                   }));
    // Without zones, the zero rows left out when asked.
    ThirdPartyBalanceRequest r;
    r.condominio = QStringLiteral("C001");
    r.exercicio = 2025;
    r.excluirNulos = true;
    // Without zones the suppliers' zones merge: Limpa Tudo's debits are 70 + 50 + 33 = 153, its
    // opening -33. Neither supplier is all zero, so both rows remain.
    const auto report = std::get<listings::ListingReport>(thirdPartyBalanceListing(db(), r, {}));
    const auto& linhas = *(*report.values.findList(QStringLiteral("grupos")))[0].findList(QStringLiteral("linhas"));
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].text(QStringLiteral("debitos")), "153,00");
    EXPECT_EQ(linhas[1].text(QStringLiteral("inicial")), "-33,00");
}

// On a generated firm with the period ending after its last document: each
// fraction's closing balance is what its credits still hold less what its
// notices still owe; its payers add up to it; each third party's zones add
// up to its documents.
TEST_P(FractionBalanceTest, OnAGeneratedFirmTheBalancesMeetTheOpenDocuments)
{
    // Empties the tables the generator fills, replacing seed's condominium.
    for (const char* table : {"TFraccao", "TZona", "TOrcamento", "TCondominio", "TContador"})
        db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    bench::GeneratorOptions o;
    o.seed = 3;
    o.scale = 0.01;
    o.years = 2;
    bench::generateLargeDatabase(db(), o);
    const QString condominio = QStringLiteral("0002");
    const QDate last = db().scalar(QStringLiteral("SELECT MAX(d) FROM (SELECT MAX(DtEmissao) AS d FROM TAviso WHERE CodCondominio = ? "
                                                  "UNION ALL SELECT MAX(Data) FROM TRecibo WHERE CodCondominio = ? "
                                                  "UNION ALL SELECT MAX(Data) FROM TCredito WHERE CodCondominio = ?) x"),
                                   {condominio, condominio, condominio})
                           .toDate();
    // Every notice, receipt and credit must fall inside 2024, so the closing balance can equal the
    // open documents.
    ASSERT_LE(last, QDate(2024, 12, 31));
    const Reading<FractionBalance> plain = fractionBalance(db(), condominio, 2024, std::nullopt, false);
    const Reading<FractionBalance> perPayer = fractionBalance(db(), condominio, 2024, std::nullopt, true);
    ASSERT_TRUE(plain.ok() && perPayer.ok());
    std::map<QString, Money> open;
    // Per fraction, credits count positive and notice debits negative. UNION ALL keeps both rows
    // of a fraction, and the map adds them.
    for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao, -SUM(Debito) AS v FROM TAviso WHERE CodCondominio = ? "
                                                      "GROUP BY CodFraccao UNION ALL SELECT CodFraccao, SUM(Credito) FROM TCredito "
                                                      "WHERE CodCondominio = ? GROUP BY CodFraccao"),
                                       {condominio, condominio}))
        open[r.text(u"CodFraccao")] += r.money(u"v");
    std::map<QString, FractionAccount> payers;
    for (const FractionRow& r : perPayer.value().rows)
        payers[r.codFraccao] += r.conta;
    int withDocuments = 0;
    for (const FractionRow& r : plain.value().rows) {
        EXPECT_EQ(figuresOf(r.conta).saldo, open[r.codFraccao]) << r.codFraccao.toStdString();
        EXPECT_EQ(figuresOf(payers[r.codFraccao]).saldo, figuresOf(r.conta).saldo) << r.codFraccao.toStdString();
        // Counts fractions with any figures, so the checks can't pass on empty accounts.
        withDocuments += r.conta == FractionAccount{} ? 0 : 1;
    }
    EXPECT_GT(withDocuments, 50);

    const Reading<ThirdPartyBalance> parties = thirdPartyBalance(db(), condominio, 2024, std::nullopt);
    ASSERT_TRUE(parties.ok());
    std::map<std::int64_t, Money> expenses;
    for (const ThirdPartyRow& r : parties.value().rows)
        expenses[r.fornecedor] += r.conta.despesas - r.conta.receitas;
    // Documents read whole, apart from their zone lines; the generator's
    // planted documents whose lines miss their total must not fall in the period.
    int checked = 0;
    // Documents dated in 2024, whole. Those with E true count negative, to match expenses minus
    // revenues.
    for (const db::Row& r : db().query(QStringLiteral("SELECT d.CodFornecedor, SUM(CASE WHEN d.E = ? THEN -d.Valor ELSE d.Valor END) AS v "
                                                      "FROM TDespesa d WHERE d.CodCondominio = ? AND d.DtDesp >= ? AND d.DtDesp <= ? "
                                                      "AND d.CodFornecedor IS NOT NULL GROUP BY d.CodFornecedor"),
                                       {true, condominio, QDate(2024, 1, 1), QDate(2024, 12, 31)})) {
        EXPECT_EQ(expenses[r.integer(u"CodFornecedor")], r.money(u"v")) << r.integer(u"CodFornecedor");
        ++checked;
    }
    EXPECT_GT(checked, 2);
}

} // namespace
