/*
 * Tests the current-account listing of fractions in its three forms (current account, values
 * overdue, paid values) on documents written per test. notice(), credit() and receipt() share a
 * counter for document numbers. receipt() lowers a notice's debit and a credit's balance by each
 * line it writes, so the stored figures always match the receipts. request() marks all four
 * fractions and run() reads the listing with today_ as the date. rows() reads back kind, sub-kind,
 * document code, amount and fraction, from columns that differ in the paid listing.
 */
#include "listings/AccountFigures.h"
#include "listings/FractionAccount.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

const QString f1 = QStringLiteral("   1");
const QString f2 = QStringLiteral("   2");
const QString f3 = QStringLiteral("   3");
// Its blanks are inside the code and not only in front of it, so the marked-fraction test shows
// that such a code is matched as it stands.
const QString f4 = QStringLiteral("  4B");   // a code with blanks

Money eur(std::int64_t cents)
{
    // Money is built from cents, so eur(8000) is 80,00.
    return Money::fromCents(cents);
}

// A condominium's documents written as the receipts keep them: a receipt's
// value is its "A" lines less its "C" lines, a notice's debit its value less
// its "A" lines, a credit's balance its value less its "C" lines.
class FractionAccountTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol"));
        // C009 is the condominium the checks must refuse as not active.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Fechado"), QStringLiteral("3"));
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui"));
        for (const QString& f : {f1, f2, f3, f4})
            test::addFraction(db(), QStringLiteral("C001"), {.codigo = f, .nome = QStringLiteral("Fr") + f.trimmed()});
    }

    std::int64_t notice(const QString& fraccao, Money valor, QDate emissao, QDate vencimento, std::int64_t payer = 0)
    {
        // numero_ is shared with credits and receipts, so no two documents of a test get the same
        // number.
        const std::int64_t numero = ++numero_;
        const std::int64_t code = test::addNotice(db(), QStringLiteral("C001"),
                                                  {.dtEmissao = emissao,
                                                   .numero = numero,
                                                   .fraccao = fraccao,
                                                   .pagador = payer ? payer : ana_,
                                                   .dtVencimento = vencimento,
                                                   .valor = valor,
                                                   .debito = valor,
                                                   .descricao = QStringLiteral("Quota %1").arg(numero)});
        valores_[code] = valor;
        return code;
    }
    std::int64_t credit(const QString& fraccao, Money valor, QDate data, std::int64_t payer = 0)
    {
        const std::int64_t code = test::RowBuilder(QStringLiteral("TCredito"))
                                      .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                      .set(QStringLiteral("CodFraccao"), fraccao)
                                      .set(QStringLiteral("CodPagador"), payer ? payer : ana_)
                                      .set(QStringLiteral("NCredito"), ++numero_)
                                      .set(QStringLiteral("Data"), data)
                                      .set(QStringLiteral("Valor"), valor)
                                      .set(QStringLiteral("Credito"), valor)
                                      .insert(db(), QStringLiteral("CodCredito"));
        // Credits are keyed by their negated code, so they cannot collide with a notice that has
        // the same code.
        valores_[-code] = valor;
        return code;
    }
    // A receipt dated `data` paying notices ("A", code, amount) and using
    // credits ("C", code, amount).
    void receipt(QDate data, std::vector<std::tuple<char, std::int64_t, Money>> lines)
    {
        Money total;
        for (const auto& [kind, doc, value] : lines)
            total += kind == 'A' ? value : -value;
        const std::int64_t recibo =
            test::addReceipt(db(), QStringLiteral("C001"), {.data = data, .numero = ++numero_, .valor = total});
        for (const auto& [kind, doc, value] : lines) {
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(kind)))
                .set(QStringLiteral("Valor"), value)
                .insert(db());
            // Each line lowers the stored debit or balance by its amount, which keeps the rule
            // stated above the class.
            if (kind == 'A')
                db().exec(QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?"), {value, doc});
            else
                db().exec(QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"), {value, doc});
        }
    }

    FractionAccountRequest request(AccountListing listagem, Period period = {})
    {
        FractionAccountRequest r;
        // The condominium is given as its code followed by its name; the refusal cases pass bare
        // codes.
        r.condominio = QStringLiteral("C001 - Sol");
        r.fraccoes = {f1, f2, f3, f4};
        r.listagem = listagem;
        // Detail is on by default, which decides the report number chosen for values overdue.
        r.detalhada = true;
        r.period = period;
        return r;
    }
    ListingOutcome run(const FractionAccountRequest& r)
    {
        ListingContext context;
        context.today = today_;
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteFraccoes(d, r, c);
        });
    }
    // The rows written, each as (Campo1, Campo2, code, amount).
    struct Written {
        QString kind;
        QString sub;
        std::int64_t doc = 0;
        Money value;
        QString fraccao;
        bool operator==(const Written&) const = default;
    };
    std::vector<Written> rows(const FractionAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        std::vector<Written> out;
        // The paid listing writes document code, amount and fraction in other columns than the
        // other two listings.
        const bool paid = r.listagem == AccountListing::Liquidados;
        for (const db::Row& row : asRows(report->tabela1)) {
            Written w{row.text(u"Campo1"), row.text(u"Campo2"), 0, Money(), QString()};
            if (paid) {
                // A paid-listing row has no code in Campo11 for every document, so Campo17 gives
                // the code when Campo11 is null.
                w.doc = row.isNull(u"Campo11") ? row.integer(u"Campo17") : row.integer(u"Campo11");
                w.value = row.money(u"Campo10");
                w.fraccao = row.text(u"Campo13");
            } else {
                w.doc = row.integer(u"Campo11");
                w.value = row.money(u"Campo3");
                w.fraccao = row.text(u"Campo12");
            }
            out.push_back(w);
        }
        return out;
    }
    // Returns the first row of that kind, document and sub-kind, or null; an empty sub matches
    // only rows with an empty Campo2.
    const Written* find(const std::vector<Written>& rows, const QString& kind, std::int64_t doc, const QString& sub = {})
    {
        for (const Written& w : rows)
            if (w.kind == kind && w.doc == doc && w.sub == sub)
                return &w;
        return nullptr;
    }

    std::int64_t ana_ = 0;
    std::int64_t rui_ = 0;
    int numero_ = 0;
    std::map<std::int64_t, Money> valores_;
    // Today is after every receipt date these tests use except where a test moves it back.
    QDate today_{2025, 8, 20};
};

} // namespace

TEST_P(FractionAccountTest, ANoticesPaidPartCountsItsPaymentsOfAnyDate)
{
    const std::int64_t full = notice(f1, eur(8000), QDate(2025, 1, 1), QDate(2025, 1, 31));
    const std::int64_t part = notice(f1, eur(6000), QDate(2025, 2, 1), QDate(2025, 2, 28));
    const std::int64_t open = notice(f1, eur(3000), QDate(2025, 3, 1), QDate(2025, 3, 31));
    receipt(QDate(2025, 1, 20), {{'A', full, eur(8000)}});
    receipt(QDate(2025, 3, 12), {{'A', part, eur(1000)}});
    // This payment falls after the end of the period, yet the paid part of the notice still counts
    // it.
    receipt(QDate(2025, 7, 2), {{'A', part, eur(500)}});

    const auto written = rows(request(AccountListing::ContaCorrente, {std::nullopt, QDate(2025, 6, 30)}));
    struct Expected {
        std::int64_t doc;
        Money paid;
    };
    // Fully paid shows 80,00, partly paid shows 10,00 + 5,00 = 15,00, and the open notice shows 0.
    for (const Expected& e : {Expected{full, eur(8000)}, Expected{part, eur(1500)}, Expected{open, Money()}}) {
        const Written* w = find(written, QStringLiteral("A"), e.doc);
        ASSERT_NE(w, nullptr) << e.doc;
        EXPECT_EQ(w->value, e.paid) << e.doc;
    }
    // The rule alone.
    EXPECT_EQ(paidPart(eur(8000), Money(), eur(1)), eur(8000));
    EXPECT_EQ(paidPart(eur(6000), eur(6000), eur(1)), Money());
    EXPECT_EQ(paidPart(eur(6000), eur(4500), eur(1500)), eur(1500));
}

TEST_P(FractionAccountTest, ACreditShowsWhatIsLeftInThePeriodOrItsBalance)
{
    const std::int64_t n = notice(f2, eur(2500), QDate(2025, 4, 1), QDate(2025, 4, 30));
    const std::int64_t n2 = notice(f2, eur(500), QDate(2025, 6, 1), QDate(2025, 6, 30));
    // The credit of 45,00 is used 20,00 in April and 5,00 in June.
    const std::int64_t c = credit(f2, eur(4500), QDate(2025, 4, 10));
    receipt(QDate(2025, 4, 20), {{'A', n, eur(2000)}, {'C', c, eur(2000)}});
    receipt(QDate(2025, 6, 5), {{'A', n2, eur(500)}, {'C', c, eur(500)}});
    const Period april{QDate(2025, 4, 1), QDate(2025, 4, 30)};

    const Written* cc = find(rows(request(AccountListing::ContaCorrente, april)), QStringLiteral("C"), c);
    ASSERT_NE(cc, nullptr);
    // The current account shows what was left at the end of April, 45,00 - 20,00 = 25,00.
    EXPECT_EQ(cc->value, eur(2500));
    const Written* pl = find(rows(request(AccountListing::PorLiquidar, april)), QStringLiteral("C"), c);
    ASSERT_NE(pl, nullptr);
    // Values overdue shows the credit's current balance, 45,00 - 20,00 - 5,00 = 20,00.
    EXPECT_EQ(pl->value, eur(2000));
}

TEST_P(FractionAccountTest, ANoticeDueBeforeTheStartAndPaidInThePeriodIsAnOlderRow)
{
    const std::int64_t old = notice(f3, eur(10000), QDate(2025, 3, 1), QDate(2025, 3, 20));
    receipt(QDate(2025, 4, 5), {{'A', old, eur(3000)}});
    // This payment falls after the earlier today moved back below, but before the default today of
    // 20-08-2025.
    receipt(QDate(2025, 8, 1), {{'A', old, eur(1000)}});   // after today's date in the listing: not counted

    const auto withStart = rows(request(AccountListing::PorLiquidar, {QDate(2025, 4, 1), std::nullopt}));
    // A notice due before the start of the period and paid in it is written as a row with sub-kind
    // "Antigo".
    const Written* older = find(withStart, QStringLiteral("A"), old, QStringLiteral("Antigo"));
    ASSERT_NE(older, nullptr);
    // Moving today back to 31-07 leaves the August payment out; the older pointer still refers to
    // withStart, which stays alive.
    today_ = QDate(2025, 7, 31);
    const Written* beforeToday =
        find(rows(request(AccountListing::PorLiquidar, {QDate(2025, 4, 1), std::nullopt})), QStringLiteral("A"), old,
             QStringLiteral("Antigo"));
    ASSERT_NE(beforeToday, nullptr);
    EXPECT_EQ(beforeToday->value, eur(3000));
    // With today at 20-08 both payments count, 30,00 + 10,00.
    EXPECT_EQ(older->value, eur(4000));

    const auto noStart = rows(request(AccountListing::PorLiquidar, {std::nullopt, QDate(2025, 12, 31)}));
    // Without a start nothing is older, so the notice is only an ordinary row.
    EXPECT_EQ(find(noStart, QStringLiteral("A"), old, QStringLiteral("Antigo")), nullptr);
    EXPECT_NE(find(noStart, QStringLiteral("A"), old), nullptr);   // still open, due in the period
}

TEST_P(FractionAccountTest, PaidValuesListPaymentsAndCreditUsesAndTheCreditsOfThePeriod)
{
    const std::int64_t n = notice(f1, eur(7000), QDate(2025, 3, 1), QDate(2025, 3, 31));
    const std::int64_t march = credit(f1, eur(1250), QDate(2025, 3, 1));
    receipt(QDate(2025, 4, 7), {{'A', n, eur(7000)}, {'C', march, eur(1250)}});
    const Period april{QDate(2025, 4, 1), QDate(2025, 4, 30)};

    std::vector<Written> written = rows(request(AccountListing::Liquidados, april));
    // The notice payment is an "R" row of 70,00, and the use of the March credit is an "R" row of
    // minus 12,50.
    EXPECT_EQ(written, (std::vector<Written>{{QStringLiteral("A"), QStringLiteral("R"), n, eur(7000), f1},
                                             {QStringLiteral("C"), QStringLiteral("R"), march, eur(-1250), f1}}));

    // Once the credit is dated inside April it is also listed as a credit of the period, a third
    // row of sub-kind "C" with its positive value.
    db().exec(QStringLiteral("UPDATE TCredito SET Data = ? WHERE CodCredito = ?"), {QDate(2025, 4, 2), march});
    written = rows(request(AccountListing::Liquidados, april));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2], (Written{QStringLiteral("C"), QStringLiteral("C"), march, eur(1250), f1}));

    struct Text {
        Period period;
        const char* text;
    };
    // With no end the period text ends at today's date; with no start it reads only "Até" and the
    // end date.
    for (const Text& t : {Text{{QDate(2025, 4, 1), std::nullopt}, "De 01-04-2025 até 20-08-2025"},
                          Text{{std::nullopt, QDate(2025, 6, 30)}, "Até 30-06-2025"}}) {
        const ListingOutcome outcome = run(request(AccountListing::Liquidados, t.period));
        ASSERT_TRUE(std::holds_alternative<ListingReport>(outcome));
        EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("periodo")), QString::fromUtf8(t.text));
    }
}

TEST_P(FractionAccountTest, OnlyTheMarkedFractionsDocumentsAreListed)
{
    for (const QString& f : {f1, f2, f3, f4}) {
        const std::int64_t n = notice(f, eur(1000), QDate(2025, 5, 1), QDate(2025, 5, 31));
        credit(f, eur(100), QDate(2025, 5, 2));
        // Every fraction gets a partly paid notice and a credit, so each of the three listings has
        // rows for every fraction.
        receipt(QDate(2025, 5, 3), {{'A', n, eur(400)}});
    }
    for (AccountListing l : {AccountListing::ContaCorrente, AccountListing::PorLiquidar, AccountListing::Liquidados}) {
        FractionAccountRequest r = request(l);
        r.fraccoes = {f2, f4};
        const auto written = rows(r);
        EXPECT_FALSE(written.empty()) << int(l);
        bool four = false;
        for (const Written& w : written) {
            EXPECT_TRUE(w.fraccao == f2 || w.fraccao == f4) << int(l) << " " << w.fraccao.toStdString();
            // The listing must not only skip the others; it must also find "  4B" with its inner
            // blank.
            four = four || w.fraccao == f4;
        }
        EXPECT_TRUE(four) << int(l);
    }
}

TEST_P(FractionAccountTest, ChecksInOrderAndNothingFound)
{
    struct Case {
        QString condominio;
        QStringList fraccoes;
        int text;
        FractionAccountField field;
    };
    // Each case passes the checks before it and fails at the next, so the order is: condominium
    // filled, condominium exists, condominium active, a fraction marked, documents found.
    const Case cases[] = {
        {QStringLiteral("  "), {f1}, txt::CondominioEDePreenchimentoObrigatorio, FractionAccountField::Condominio},
        {QStringLiteral("C404"), {}, txt::RegistoInexistente, FractionAccountField::Condominio},
        {QStringLiteral("C009"), {f1}, txt::EsteCondominioNaoEstaActivo, FractionAccountField::Condominio},
        {QStringLiteral("C001"), {}, txt::SeleccioneUmaFraccao, FractionAccountField::Fraccoes},
        {QStringLiteral("C001"), {f1}, txt::NaoExistemAvisosNemCreditosPara, FractionAccountField::None},
    };
    for (const Case& c : cases) {
        FractionAccountRequest r = request(AccountListing::ContaCorrente);
        r.condominio = c.condominio;
        r.fraccoes = c.fraccoes;
        const ListingOutcome outcome = run(r);
        const auto* refusal = std::get_if<Refusal>(&outcome);
        ASSERT_NE(refusal, nullptr) << c.text;
        EXPECT_EQ(refusal->textId, c.text);
        EXPECT_EQ(refusal->field, int(c.field));
    }
}

// A plain test with no database: only the choice of report number is checked.
TEST(FractionAccountReports, EveryChoicePrintsItsReport)
{
    struct Case {
        AccountListing listagem;
        bool entidade;
        bool detalhada;
        int report;
    };
    using L = AccountListing;
    // Values overdue is the only listing where detail changes the report without grouping; grouped
    // by payer, detail changes nothing. For paid values, detail selects 89 and summary 90.
    const Case cases[] = {
        {L::ContaCorrente, false, false, 35}, {L::ContaCorrente, false, true, 35}, {L::ContaCorrente, true, false, 36},
        {L::ContaCorrente, true, true, 36},   {L::PorLiquidar, false, false, 8},   {L::PorLiquidar, false, true, 9},
        {L::PorLiquidar, true, false, 10},    {L::PorLiquidar, true, true, 10},    {L::Liquidados, false, true, 89},
        {L::Liquidados, false, false, 90},    {L::Liquidados, true, false, 93},    {L::Liquidados, true, true, 93},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fractionAccountReport(c.listagem, c.entidade, c.detalhada), c.report)
            << int(c.listagem) << c.entidade << c.detalhada;
}

TEST_P(FractionAccountTest, TheReportGroupsByFractionOrPayerWithTotalsAndBalances)
{
    const std::int64_t a1 = notice(f1, eur(10000), QDate(2025, 1, 1), QDate(2025, 1, 31));
    notice(f1, eur(5000), QDate(2025, 2, 1), QDate(2025, 2, 28));
    notice(f2, eur(2000), QDate(2025, 1, 1), QDate(2025, 1, 31), rui_);
    credit(f1, eur(700), QDate(2025, 2, 10));
    // Notice a1 is paid 40,00, so fraction 1 owes 60,00 + 50,00 - 7,00 of credit.
    receipt(QDate(2025, 1, 15), {{'A', a1, eur(4000)}});

    FractionAccountRequest r = request(AccountListing::ContaCorrente);
    report::BuiltReport built = buildByNumber(35, run(r), 0);
    const auto& groups = *built.values.findList(QStringLiteral("grupos"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].text(QStringLiteral("fraccao")), QStringLiteral("1"));
    EXPECT_EQ(groups[0].text(QStringLiteral("nomeFraccao")), QStringLiteral("Fr1"));
    // Fraction 1 has 100,00 + 50,00 of notices; its 47,00 paid is 40,00 of receipts plus the 7,00
    // credit.
    EXPECT_EQ(groups[0].text(QStringLiteral("total_valor")), QStringLiteral("150,00"));
    EXPECT_EQ(groups[0].text(QStringLiteral("total_pago")), QStringLiteral("47,00"));
    EXPECT_EQ(groups[0].text(QStringLiteral("total_divida")), QStringLiteral("103,00"));
    const auto& lines = *groups[0].findList(QStringLiteral("linhas"));
    ASSERT_EQ(lines.size(), 3u);
    // The balance runs down the lines: 100,00 - 40,00 = 60,00, plus 50,00 gives 110,00, less the
    // 7,00 credit gives 103,00.
    EXPECT_EQ(lines[0].text(QStringLiteral("saldo")), QStringLiteral("60,00"));
    EXPECT_EQ(lines[1].text(QStringLiteral("saldo")), QStringLiteral("110,00"));
    EXPECT_EQ(lines[2].text(QStringLiteral("saldo")), QStringLiteral("103,00"));   // the credit
    // The balance starts again with the next fraction.
    EXPECT_EQ(groups[1].findList(QStringLiteral("linhas"))->front().text(QStringLiteral("saldo")), QStringLiteral("20,00"));
    // The overall debt adds up the groups, 103,00 + 20,00 = 123,00.
    EXPECT_EQ(built.values.text(QStringLiteral("total_divida")), QStringLiteral("123,00"));
    // With no period the period text is a single blank.
    EXPECT_EQ(built.values.text(QStringLiteral("periodo")), QStringLiteral(" "));

    r.excluirCreditos = true;
    built = buildByNumber(35, run(r), 0);
    // Without the credit, fraction 1 keeps only its two notice lines.
    EXPECT_EQ(built.values.findList(QStringLiteral("grupos"))->front().findList(QStringLiteral("linhas"))->size(), 2u);

    r.excluirCreditos = false;
    r.agruparEntidade = true;
    r.quebrarPagina = true;
    // Grouping by payer selects report 36.
    built = buildByNumber(36, run(r), 0);
    const auto& payers = *built.values.findList(QStringLiteral("grupos"));
    ASSERT_EQ(payers.size(), 2u);
    EXPECT_EQ(payers[0].text(QStringLiteral("pagador")), QStringLiteral("Ana"));
    EXPECT_EQ(payers[1].text(QStringLiteral("pagador")), QStringLiteral("Rui"));
    EXPECT_FALSE(payers[0].flag(QStringLiteral("quebraPagina")));
    // Only groups after the first start a new page.
    EXPECT_TRUE(payers[1].flag(QStringLiteral("quebraPagina")));
    EXPECT_EQ(payers[0].text(QStringLiteral("total_divida")), QStringLiteral("103,00"));
    // Rui's group holds one nested fraction group, for fraction 2.
    EXPECT_EQ(payers[1].findList(QStringLiteral("grupos"))->size(), 1u);
}

LUMIRO_BOTH_ENGINES(FractionAccountTest);
