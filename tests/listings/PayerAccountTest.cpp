/*
 * Tests listaContaCorrenteCondomino, a payer's account in three forms. ContaCorrente lists notices
 * by issue date with the part paid. PorLiquidar lists notices by due date and credits by their own
 * date. Liquidados lists receipt lines, credit uses and the credits themselves. The fixture writes
 * documents the way receipts leave them: receipt() adds the lines and lowers each notice's Debito
 * or credit's Credito. Every run uses a context whose today is 30-06-2025. The tests check
 * periods, inactive condominiums, excluded credits, two payers sharing a name, report numbers,
 * layout totals and refusals.
 */
#include "listings/PayerAccount.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}

// A request with no end date runs up to this day, so it matches a period ending 30-06-2025.
const QDate kToday(2025, 6, 30);
} // namespace FILE_LOCAL

// Active condominiums C001 and C002 and an inactive C009; two payers of one
// name ("Rui Lopes") and a third with nothing. Documents are written as the
// receipts keep them: a notice's debit is its value less its "A" lines, a
// credit's balance its value less its "C" lines.
class PayerAccountTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("C002"), QStringLiteral("Mar"));
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Fechado"), QStringLiteral("3"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        // Same name as rui_, with a different key, so listings must select the payer by key and
        // not by name.
        outroRui_ = test::addPayer(db(), QStringLiteral("Rui Lopes"));
        ninguem_ = test::addPayer(db(), QStringLiteral("Zé"));
        // Every document uses fraction "   A", which each condominium gets here.
        for (const char* c : {"C001", "C002", "C009"})
            test::addFraction(db(), QString::fromLatin1(c), {.codigo = QStringLiteral("   A")});
    }

    // A payer of 0 means rui_. The returned notice key is what the written rows report as the
    // document.
    std::int64_t notice(const char* condominio, Money valor, QDate emissao, QDate vencimento, std::int64_t payer = 0)
    {
        return test::addNotice(db(), QString::fromLatin1(condominio),
                               {.dtEmissao = emissao,
                                .numero = ++numero_,
                                .fraccao = QStringLiteral("   A"),
                                .pagador = payer ? payer : rui_,
                                .dtVencimento = vencimento,
                                .valor = valor,
                                .debito = valor});
    }
    // Returns CodCredito, which receipt lines refer to as a 'C' document.
    std::int64_t credit(const char* condominio, Money valor, QDate data, std::int64_t payer = 0)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("CodPagador"), payer ? payer : rui_)
            .set(QStringLiteral("NCredito"), ++numero_)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), valor)
            .set(QStringLiteral("Credito"), valor)
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // A receipt of the payer dated `data` paying notices ("A") and using credits ("C").
    void receipt(const char* condominio, QDate data, std::vector<std::tuple<char, std::int64_t, Money>> lines,
                 std::int64_t payer = 0)
    {
        // Notice lines add to the receipt and credit uses subtract. For example, 40,00 + 25,00 -
        // 10,00 gives a 55,00 receipt.
        Money total;
        for (const auto& [kind, doc, value] : lines)
            total += kind == 'A' ? value : -value;
        const std::int64_t recibo =
            test::addReceipt(db(), QString::fromLatin1(condominio),
                             {.data = data, .numero = ++numero_, .pagador = payer ? payer : rui_, .valor = total});
        for (const auto& [kind, doc, value] : lines) {
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(kind)))
                .set(QStringLiteral("Valor"), value)
                .insert(db());
            // Each line lowers the document's open balance by its value, as the class comment
            // describes.
            db().exec(kind == 'A' ? QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?")
                                  : QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"),
                      {value, doc});
        }
    }

    // Requests are detailed unless a test turns that off. An empty period means no date limits.
    PayerAccountRequest request(AccountListing listagem, Period period = {}, std::int64_t payer = 0)
    {
        PayerAccountRequest r;
        r.pagador = payer ? payer : rui_;
        r.listagem = listagem;
        r.detalhada = true;
        r.period = period;
        return r;
    }
    ListingOutcome run(const PayerAccountRequest& r)
    {
        ListingContext context;
        context.today = FILE_LOCAL::kToday;
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteCondomino(d, r, c);
        });
    }
    // The rows written: kind ("A", "C"; "AR"/"CR" for receipt lines), the
    // document's code and the amount.
    struct Written {
        QString kind;
        std::int64_t doc = 0;
        Money value;
        bool operator==(const Written&) const = default;
    };
    std::vector<Written> rows(const PayerAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        std::vector<Written> out;
        for (const db::Row& row : asRows(report->tabela1)) {
            if (r.listagem == AccountListing::Liquidados) {
                const QString sub = row.text(u"Campo2");
                // A receipt line (Campo2 "R") becomes "AR" or "CR". When Campo11 is null, the
                // document is read from Campo17.
                out.push_back({row.text(u"Campo1") + (sub == QLatin1String("R") ? sub : QString()),
                               row.isNull(u"Campo11") ? row.integer(u"Campo17") : row.integer(u"Campo11"),
                               row.money(u"Campo10")});
            } else {
                // For the other listings the amount is taken from Campo3.
                out.push_back({row.text(u"Campo1"), row.integer(u"Campo11"), row.money(u"Campo3")});
            }
        }
        return out;
    }

    std::int64_t rui_ = 0;
    std::int64_t outroRui_ = 0;
    std::int64_t ninguem_ = 0;
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(PayerAccountTest);

TEST_P(PayerAccountTest, TheCurrentAccountTakesNoticesByIssueDateWithTheirPaidPart)
{
    // 90,00 paid 30,00 inside the period and 20,00 after it: 30,00 paid.
    const std::int64_t partly = notice("C001", FILE_LOCAL::eur(9000), QDate(2025, 5, 1), QDate(2025, 5, 20));
    // 45,00 paid in full after the period: its whole value.
    const std::int64_t settled = notice("C002", FILE_LOCAL::eur(4500), QDate(2025, 5, 2), QDate(2025, 5, 20));
    // Issued after the period (and after today).
    notice("C001", FILE_LOCAL::eur(1000), QDate(2025, 7, 1), QDate(2025, 7, 20));
    // Of partly's 90,00, 30,00 is paid on 10-06, inside the period, and 20,00 on 15-07, after it.
    // The listing shows 30,00 paid.
    receipt("C001", QDate(2025, 6, 10), {{'A', partly, FILE_LOCAL::eur(3000)}});
    receipt("C001", QDate(2025, 7, 15), {{'A', partly, FILE_LOCAL::eur(2000)}});
    // settled is paid in full on 15-07, after the period, yet shows its whole 45,00.
    receipt("C002", QDate(2025, 7, 15), {{'A', settled, FILE_LOCAL::eur(4500)}});
    const std::vector<Written> expected{{QStringLiteral("A"), partly, FILE_LOCAL::eur(3000)}, {QStringLiteral("A"), settled, FILE_LOCAL::eur(4500)}};
    // To 30-06-2025, and with no date at all (up to today, the same day).
    EXPECT_EQ(rows(request(AccountListing::ContaCorrente, {std::nullopt, QDate(2025, 6, 30)})), expected);
    // No dates runs to today (30-06-2025), so the result matches the explicit end date.
    EXPECT_EQ(rows(request(AccountListing::ContaCorrente)), expected);
    // A start leaves out the notices issued before it.
    EXPECT_EQ(rows(request(AccountListing::ContaCorrente, {QDate(2025, 5, 2), QDate(2025, 6, 30)})),
              (std::vector<Written>{{QStringLiteral("A"), settled, FILE_LOCAL::eur(4500)}}));
}

TEST_P(PayerAccountTest, TheValuesOutstandingTakeNoticesByDueDateAndCreditsByTheirOwnDate)
{
    // Due 05-06, inside June; the second notice is due 10-07, outside.
    const std::int64_t dueInside = notice("C001", FILE_LOCAL::eur(1000), QDate(2025, 5, 15), QDate(2025, 6, 5));
    notice("C001", FILE_LOCAL::eur(2000), QDate(2025, 6, 10), QDate(2025, 7, 10));
    // The 20-06 credit is inside June; the 20-05 credit below is not.
    const std::int64_t inside = credit("C001", FILE_LOCAL::eur(500), QDate(2025, 6, 20));
    credit("C001", FILE_LOCAL::eur(700), QDate(2025, 5, 20));
    const Period june{QDate(2025, 6, 1), QDate(2025, 6, 30)};
    // The notice row carries a zero amount and the credit its 5,00.
    EXPECT_EQ(rows(request(AccountListing::PorLiquidar, june)),
              (std::vector<Written>{{QStringLiteral("A"), dueInside, Money()}, {QStringLiteral("C"), inside, FILE_LOCAL::eur(500)}}));
    // The report: 11 summed, 12 detailed.
    PayerAccountRequest r = request(AccountListing::PorLiquidar, june);
    r.detalhada = false;
    EXPECT_EQ(std::get<ListingReport>(run(r)).number, 11);
    r.detalhada = true;
    EXPECT_EQ(std::get<ListingReport>(run(r)).number, 12);
}

TEST_P(PayerAccountTest, InactiveCondominiumsAndCreditsAreLeftOutOnlyWhenAsked)
{
    const std::int64_t active = notice("C001", FILE_LOCAL::eur(1000), QDate(2025, 3, 1), QDate(2025, 3, 20));
    const std::int64_t closed = notice("C009", FILE_LOCAL::eur(2000), QDate(2025, 3, 1), QDate(2025, 3, 20));
    const std::int64_t closedCredit = credit("C009", FILE_LOCAL::eur(300), QDate(2025, 3, 5));
    const std::int64_t used = credit("C001", FILE_LOCAL::eur(1500), QDate(2025, 3, 2));
    // The active notice is paid in full, using 10,00 of the 15,00 credit, for a receipt totalling
    // 0,00. In C009, 5,00 of the 20,00 notice is paid.
    receipt("C001", QDate(2025, 3, 10), {{'A', active, FILE_LOCAL::eur(1000)}, {'C', used, FILE_LOCAL::eur(1000)}});
    receipt("C009", QDate(2025, 3, 10), {{'A', closed, FILE_LOCAL::eur(500)}});

    PayerAccountRequest r = request(AccountListing::ContaCorrente);
    r.excluirInactivos = false;
    // Notices show their paid part (10,00 and 5,00). Credits show what is left: 3,00 unused, and
    // 15,00 - 10,00 = 5,00.
    EXPECT_EQ(rows(r), (std::vector<Written>{{QStringLiteral("A"), active, FILE_LOCAL::eur(1000)},
                                             {QStringLiteral("A"), closed, FILE_LOCAL::eur(500)},
                                             {QStringLiteral("C"), closedCredit, FILE_LOCAL::eur(300)},
                                             {QStringLiteral("C"), used, FILE_LOCAL::eur(500)}}));
    // Leaving out inactive condominiums drops C009's notice and credit.
    r.excluirInactivos = true;
    EXPECT_EQ(rows(r), (std::vector<Written>{{QStringLiteral("A"), active, FILE_LOCAL::eur(1000)}, {QStringLiteral("C"), used, FILE_LOCAL::eur(500)}}));
    r.excluirCreditos = true;
    EXPECT_EQ(rows(r), (std::vector<Written>{{QStringLiteral("A"), active, FILE_LOCAL::eur(1000)}}));

    // The values paid leave out every kind of row of an inactive condominium.
    r = request(AccountListing::Liquidados);
    r.excluirInactivos = true;
    EXPECT_EQ(rows(r), (std::vector<Written>{{QStringLiteral("AR"), active, FILE_LOCAL::eur(1000)},
                                             {QStringLiteral("CR"), used, FILE_LOCAL::eur(-1000)},
                                             {QStringLiteral("C"), used, FILE_LOCAL::eur(1500)}}));
    r.excluirInactivos = false;
    // Including inactive condominiums adds C009's 5,00 receipt line and its 3,00 credit, giving 5
    // rows.
    EXPECT_EQ(rows(r).size(), 5u);
}

TEST_P(PayerAccountTest, TwoPayersOfOneNameEachSeeOnlyTheirOwnDocuments)
{
    const std::int64_t mine = notice("C001", FILE_LOCAL::eur(1000), QDate(2025, 3, 1), QDate(2025, 3, 20));
    const std::int64_t theirs = notice("C001", FILE_LOCAL::eur(2000), QDate(2025, 3, 1), QDate(2025, 3, 20), outroRui_);
    receipt("C001", QDate(2025, 3, 10), {{'A', theirs, FILE_LOCAL::eur(2000)}}, outroRui_);
    for (const AccountListing l : {AccountListing::ContaCorrente, AccountListing::PorLiquidar}) {
        // rui_'s notice is unpaid and shows 0. outroRui_'s paid notice shows 20,00 in both
        // listings, and neither payer sees the other's.
        EXPECT_EQ(rows(request(l, {}, rui_)), (std::vector<Written>{{QStringLiteral("A"), mine, Money()}}));
        EXPECT_EQ(rows(request(l, {}, outroRui_)), (std::vector<Written>{{QStringLiteral("A"), theirs, FILE_LOCAL::eur(2000)}}));
    }
    // rui_ has no receipt, so the values paid are an empty report.
    EXPECT_EQ(rows(request(AccountListing::Liquidados, {}, rui_)), std::vector<Written>{});
    EXPECT_EQ(rows(request(AccountListing::Liquidados, {}, outroRui_)),
              (std::vector<Written>{{QStringLiteral("AR"), theirs, FILE_LOCAL::eur(2000)}}));
}

TEST_P(PayerAccountTest, TheValuesPaidListReceiptLinesCreditUsesAndTheCreditsThemselves)
{
    // Credit dates are far apart: no dates means 01-01-1900 to 31-12-2900.
    const std::int64_t c = credit("C001", FILE_LOCAL::eur(1000), QDate(1990, 1, 1));
    const std::int64_t a1 = notice("C001", FILE_LOCAL::eur(4000), QDate(2025, 1, 1), QDate(2025, 1, 20));
    const std::int64_t a2 = notice("C002", FILE_LOCAL::eur(3000), QDate(2025, 1, 1), QDate(2025, 1, 20));
    // The receipt is dated 2800, still inside the default window. It pays a1 in C001 and part of
    // a2 in C002, and uses credit c.
    receipt("C001", QDate(2800, 1, 1), {{'A', a1, FILE_LOCAL::eur(4000)}, {'A', a2, FILE_LOCAL::eur(2500)}, {'C', c, FILE_LOCAL::eur(1000)}});
    EXPECT_EQ(rows(request(AccountListing::Liquidados)),
              (std::vector<Written>{{QStringLiteral("AR"), a1, FILE_LOCAL::eur(4000)},
                                    {QStringLiteral("AR"), a2, FILE_LOCAL::eur(2500)},
                                    {QStringLiteral("CR"), c, FILE_LOCAL::eur(-1000)},
                                    {QStringLiteral("C"), c, FILE_LOCAL::eur(1000)}}));
    // Laid out by condominium, then fraction, with the grand total.
    const auto report = std::get<ListingReport>(run(request(AccountListing::Liquidados)));
    EXPECT_EQ(report.number, 94);
    // The grand total is 40,00 + 25,00 - 10,00 + 10,00 = 65,00. C001's group holds a1's 40,00, the
    // -10,00 use and the 10,00 credit, so it totals 40,00; C002 holds the second group.
    const report::BuiltReport built = builtReport(report, {asRows(report.tabela1), {}}, 0);
    EXPECT_EQ(built.values.text(QStringLiteral("total_valor")), QStringLiteral("65,00"));
    ASSERT_EQ(built.values.findList(QStringLiteral("grupos"))->size(), 2u);
    EXPECT_EQ(built.values.findList(QStringLiteral("grupos"))->front().text(QStringLiteral("total_valor")),
              QStringLiteral("40,00"));

    // A payer with nothing: an empty report of values paid, a warning for the others.
    const auto empty = run(request(AccountListing::Liquidados, {}, ninguem_));
    ASSERT_TRUE(std::holds_alternative<ListingReport>(empty));
    EXPECT_TRUE(std::get<ListingReport>(empty).tabela1.empty());
    for (const AccountListing l : {AccountListing::ContaCorrente, AccountListing::PorLiquidar}) {
        const auto refused = run(request(l, {}, ninguem_));
        ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
        EXPECT_EQ(std::get<Refusal>(refused).textId, txt::NaoExistemAvisosNemCreditosPara);
    }
}

TEST_P(PayerAccountTest, RefusesAMissingPayerOrCondominium)
{
    notice("C001", FILE_LOCAL::eur(1000), QDate(2025, 3, 1), QDate(2025, 3, 20));
    struct Case {
        std::int64_t pagador;
        const char* condominio;
        int text;
        PayerAccountField field;
    };
    // A payer of 0 is a required field left empty, and 999999 an unknown payer. -1 leaves the
    // request's rui_ in place, to test an unknown (C777) or inactive (C009) condominium.
    const Case cases[] = {
        {0, "", txt::CondominoEDePreenchimentoObrigatorio, PayerAccountField::Pagador},
        {999999, "", txt::RegistoInexistente, PayerAccountField::Pagador},
        {-1, "C777", txt::RegistoInexistente, PayerAccountField::Condominio},
        {-1, "C009", txt::EsteCondominioNaoEstaActivo, PayerAccountField::Condominio},
    };
    for (const Case& c : cases) {
        PayerAccountRequest r = request(AccountListing::ContaCorrente);
        if (c.pagador >= 0)
            r.pagador = c.pagador;
        r.condominio = QString::fromLatin1(c.condominio);
        const auto outcome = run(r);
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.condominio;
        EXPECT_EQ(std::get<Refusal>(outcome).textId, c.text);
        EXPECT_EQ(std::get<Refusal>(outcome).field, int(c.field));
    }
    // A condominium chosen from the list keeps the others out.
    PayerAccountRequest r = request(AccountListing::ContaCorrente);
    // rui_ has documents only in C001, so choosing "C002 - Mar" leaves nothing and the listing
    // refuses.
    r.condominio = QStringLiteral("C002 - Mar");
    const auto none = run(r);
    ASSERT_TRUE(std::holds_alternative<Refusal>(none));
    EXPECT_EQ(std::get<Refusal>(none).textId, txt::NaoExistemAvisosNemCreditosPara);
}

} // namespace
