/*
 * Checks the cheque deposit listing against a seeded database on both engines. The listing gathers
 * cheque receipts, credit documents and revenues into one slip. The fixture seeds condominiums,
 * bank accounts and payers. Each test adds documents through the document, receipt and revenue
 * helpers, which share one numbering counter, then calls run, which fixes today's date and reads
 * the listing. rows and refusal turn an outcome into comparable text or a refusal id. The last two
 * tests need no database: they check the cash-box parser and the deposit page's visibility and
 * validation rules.
 */
#include "listings/ChequeDeposit.h"
#include "listings/MiscellaneousRules.h"

#include "core/TextIds.h"
#include "core/db/RowWrite.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
// Today for every run, so an open-ended period prints this date, as in "Até 15-06-2025", whatever
// the clock says.
const QDate kToday(2025, 6, 15);
} // namespace FILE_LOCAL

// C001 "Aurora" and C002 "Brisa", managed by "Gestora", share the
// general-use account "Banco Geral - PT50000100020003000400" (21
// characters); C001's main account is "BPI - 0001". C003 "Cedro" stands
// apart, and C009 is inactive. Ana and Rui pay; Obras Lda is a third party.
class ChequeDepositTest : public test::EngineTest {
protected:
    // Order matters: the manager row must exist before C001 and C002 name it, and each account
    // before the links that reference its key. The keys kept in geral_, outra_, ana_, rui_ and
    // obras_ are what the tests pass back in.
    void seed() override
    {
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora')"));
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .codGestor = QStringLiteral("07")});
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C002"), .nome = QStringLiteral("Brisa"), .codGestor = QStringLiteral("07")});
        test::addCondominium(db(), QStringLiteral("C003"), QStringLiteral("Cedro"));
        // C009 is the condominium the refusal test expects to be turned away as inactive.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        // Linked below to both C001 and C002 as a non-main account, so a deposit into it spans two
        // condominiums.
        geral_ = account(QStringLiteral("Banco Geral"), QStringLiteral("PT50000100020003000400"), 4);
        const std::int64_t bpi = account(QStringLiteral("BPI"), QStringLiteral("0001"), 1);
        outra_ = account(QStringLiteral("CGD"), QStringLiteral("0002"), 1);
        // Only C001 and C003 get a main account. C002 has none, which is why a deposit for C002
        // prints no bank.
        link(QStringLiteral("C001"), bpi, true);
        link(QStringLiteral("C001"), geral_, false);
        link(QStringLiteral("C002"), geral_, false);
        link(QStringLiteral("C003"), outra_, true);
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        rui_ = test::addPayer(db(), QStringLiteral("Rui"));
        obras_ = test::RowBuilder(QStringLiteral("TFornecedor"))
                     .set(QStringLiteral("Nome"), QStringLiteral("Obras Lda"))
                     .insert(db(), QStringLiteral("CodFornecedor"));
    }

    // Inserts a bank account and answers its generated CodConta key, which link and the requests
    // use.
    std::int64_t account(const QString& banco, const QString& conta, int tipo)
    {
        return db::insertRow(db(), QStringLiteral("contas.TConta"),
                             {{QStringLiteral("Banco"), banco}, {QStringLiteral("Conta"), conta},
                              {QStringLiteral("CodTipoConta"), tipo}},
                             QStringLiteral("CodConta"));
    }
    // principal marks the main account, the one the listing prints as the bank for a
    // single-condominium deposit.
    void link(const QString& condominio, std::int64_t conta, bool principal)
    {
        db::insertRow(db(), QStringLiteral("TContaCondom"),
                      {{QStringLiteral("CodCondominio"), condominio}, {QStringLiteral("CodConta"), conta},
                       {QStringLiteral("ContaPrincipal"), principal}});
    }
    // A receipt or a credit document (`table`) paid by `tipo`; a payer of 0 is none.
    void document(const char* table, const char* condominio, std::int64_t payer, QDate data, std::int64_t cents,
                  const char* cheque, const char* tipo = "C")
    {
        // One counter serves receipts, credits and revenues, so document numbers never repeat
        // within a test, even across tables.
        const int numero = ++numero_;
        // Receipts go through the shared fixture. Any other table is filled column by column, with
        // the number stored in NCredito.
        if (QLatin1String(table) == QLatin1String("TRecibo")) {
            test::addReceipt(db(), QString::fromLatin1(condominio),
                             {.data = data,
                              .numero = numero,
                              .pagador = payer,
                              .valor = Money::fromCents(cents),
                              .tipoDoc = QString::fromLatin1(tipo),
                              .nDocumento = QString::fromLatin1(cheque),
                              .banco = QStringLiteral("Millennium")});
            return;
        }
        test::RowBuilder row{QString::fromLatin1(table)};
        row.set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("NCredito"), numero)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .set(QStringLiteral("TipoDoc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("Banco"), QStringLiteral("Millennium"))
            .set(QStringLiteral("NDocumento"), QString::fromLatin1(cheque));
        // A payer of 0 leaves CodPagador unset, and the receipt test shows such a document is
        // still listed with an empty entity.
        if (payer != 0)
            row.set(QStringLiteral("CodPagador"), payer);
        row.insert(db());
    }
    void receipt(const char* condominio, std::int64_t payer, QDate data, std::int64_t cents, const char* cheque,
                 const char* tipo = "C")
    {
        document("TRecibo", condominio, payer, data, cents, cheque, tipo);
    }
    void revenue(const char* condominio, std::int64_t conta, QDate pago, std::int64_t cents, const char* cheque,
                 bool receita = true)
    {
        // A revenue is a TDespesa row with E taken from receita. It is dated ten days before it is
        // paid: the 10 May revenue is dated 30 April yet listed for May, so the period tests the
        // payment date. No Banco is set, so its bank column prints empty.
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QString::fromLatin1(condominio))
            .set(QStringLiteral("E"), receita)
            .set(QStringLiteral("NReceita"), ++numero_)
            .set(QStringLiteral("CodFornecedor"), obras_)
            .set(QStringLiteral("DtDesp"), pago.addDays(-10))
            .set(QStringLiteral("DtPag"), pago)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .set(QStringLiteral("FormPagam"), QStringLiteral("C"))
            .set(QStringLiteral("CodContaBancaria"), conta)
            .set(QStringLiteral("NDocPagam"), QString::fromLatin1(cheque))
            .insert(db());
    }

    // Fixes today to kToday so open periods and headings do not depend on the clock. The lambda
    // only forwards to the listing.
    ListingOutcome run(const ChequeDepositRequest& r)
    {
        ListingContext context;
        context.today = FILE_LOCAL::kToday;
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaDepositoCheques(d, r, c);
        });
    }
    const ListingReport& report(const ListingOutcome& outcome)
    {
        // Returned on a refusal so callers can keep reading fields without a null check. The
        // recorded failure still fails the test.
        static const ListingReport none;
        const auto* r = std::get_if<ListingReport>(&outcome);
        if (!r) {
            ADD_FAILURE() << "no report";
            return none;
        }
        return *r;
    }
    // The rows as "condominium|Campo2|bank|entity|amount".
    QStringList rows(const ChequeDepositRequest& r)
    {
        const ListingOutcome outcome = run(r);
        QStringList out;
        // Campo5 (the condominium) leads, so expected rows read condominium first. Amounts go
        // through Money::format, e.g. 12000 cents as 120,00.
        for (const db::Row& row : asRows(report(outcome).criterios))
            out << QStringList{row.text(u"Campo5"), row.text(u"Campo2"), row.text(u"Campo3"), row.text(u"Campo4"),
                               row.money(u"Campo6").format()}
                       .join(u'|');
        return out;
    }
    int refusal(const ChequeDepositRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* refused = std::get_if<Refusal>(&outcome);
        // Answers 0 when the listing produced a report, so a case expecting a refusal fails
        // visibly.
        return refused ? refused->textId : 0;
    }

    std::int64_t geral_ = 0, outra_ = 0, ana_ = 0, rui_ = 0, obras_ = 0;
    int numero_ = 0;
};

// Runs every TEST_P of this fixture once per database engine.
LUMIRO_BOTH_ENGINES(ChequeDepositTest);

TEST_P(ChequeDepositTest, ListsTheChequesOfReceiptsCreditsAndRevenuesInThePeriod)
{
    // Of these documents, three are May cheques. The D-type receipt is cash, the 30 April receipt
    // precedes the period, and the revenue flagged false is a paid expense. The credit of 31 May
    // shows the period's end is inclusive. The prefixes R, C and D in Campo2 mark receipt, credit
    // and revenue.
    receipt("C001", ana_, QDate(2025, 5, 2), 12000, "1001");
    receipt("C001", ana_, QDate(2025, 5, 3), 5000, "", "D");           // cash: not a cheque
    receipt("C003", rui_, QDate(2025, 4, 30), 7000, "1002");           // before the period
    document("TCredito", "C002", rui_, QDate(2025, 5, 31), 2500, "1003");
    revenue("C003", outra_, QDate(2025, 5, 10), 30000, "1004");
    revenue("C003", outra_, QDate(2025, 5, 11), 999, "1005", false);   // an expense paid, not a revenue
    ChequeDepositRequest r;
    r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
    EXPECT_EQ(rows(r), (QStringList{QStringLiteral("C001|R1001|Millennium|Ana|120,00"),
                                    QStringLiteral("C002|C1003|Millennium|Rui|25,00"),
                                    QStringLiteral("C003|D1004||Obras Lda|300,00")}));

    // The manager's condominiums only.
    r.gestor = QStringLiteral("Gestora");
    // The manager's name drops C003, which has no manager, leaving C001 and C002.
    EXPECT_EQ(rows(r), (QStringList{QStringLiteral("C001|R1001|Millennium|Ana|120,00"),
                                    QStringLiteral("C002|C1003|Millennium|Rui|25,00")}));
}

TEST_P(ChequeDepositTest, APeriodIsWrittenWithItsDaysAndTodayAsDayMonthYear)
{
    receipt("C001", ana_, QDate(2025, 5, 2), 12000, "1001");
    struct Case {
        std::optional<QDate> de, ate;
        const char* text;
    };
    // A missing bound falls back: no start drops the "De" part, and no end prints today,
    // 15-06-2025.
    const Case cases[] = {
        {QDate(2025, 5, 1), QDate(2025, 5, 31), "De 01-05-2025 até 31-05-2025"},
        {std::nullopt, QDate(2025, 5, 31), "Até 31-05-2025"},
        {std::nullopt, std::nullopt, "Até 15-06-2025"},
        {QDate(2025, 5, 1), std::nullopt, "De 01-05-2025 até 15-06-2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChequeDepositRequest r;
        r.period = {c.de, c.ate};
        EXPECT_EQ(report(run(r)).values.text(QStringLiteral("mensagem1")), QString::fromUtf8(c.text));
    }
}

TEST_P(ChequeDepositTest, AGeneralUseAccountListsItsCondominiumsAndTheRevenuesReceivedIntoIt)
{
    receipt("C001", ana_, QDate(2025, 5, 2), 12000, "1001");
    document("TCredito", "C002", rui_, QDate(2025, 5, 3), 2500, "1003");
    receipt("C003", rui_, QDate(2025, 5, 4), 7000, "1002");
    revenue("C002", geral_, QDate(2025, 5, 10), 30000, "1004");
    revenue("C001", outra_, QDate(2025, 5, 12), 4000, "1005");   // into another account
    ChequeDepositRequest r;
    r.conta = geral_;
    r.contaTexto = QStringLiteral("Banco Geral - PT50000100020003000400");
    // The account filter takes receipts and credits of every condominium linked to it, C001 and
    // C002, but not C003. It takes revenues only when CodContaBancaria is this account, so C001's
    // revenue into outra_ is dropped.
    EXPECT_EQ(rows(r), (QStringList{QStringLiteral("C001|R1001|Millennium|Ana|120,00"),
                                    QStringLiteral("C002|C1003|Millennium|Rui|25,00"),
                                    QStringLiteral("C002|D1004||Obras Lda|300,00")}));
    const ListingOutcome outcome = run(r);
    // The heading is the typed contaTexto after "Banco :" and two spaces. An account deposit has
    // no condominium heading and no per-condominium split.
    EXPECT_EQ(report(outcome).values.text(QStringLiteral("mensagem3")),
              QStringLiteral("Banco :  Banco Geral - PT50000100020003000400"));
    EXPECT_EQ(report(outcome).values.text(QStringLiteral("mensagem2")), QString());
    EXPECT_FALSE(report(outcome).values.flag(QStringLiteral("separarCondominio")));
}

TEST_P(ChequeDepositTest, ACondominiumShowsItsMainAccountAndKeepsAReceiptWithoutPayer)
{
    // The receipt with payer 0 is kept with an empty entity. C002's receipt on the same day is
    // left out because the request names C001.
    receipt("C001", 0, QDate(2025, 5, 2), 12000, "1001");
    receipt("C002", ana_, QDate(2025, 5, 2), 5000, "1006");
    ChequeDepositRequest r;
    // Both this "code - name" form and the bare code below select a condominium, and the heading
    // prints the stored name.
    r.condominio = QStringLiteral("C001 - Aurora");
    r.numerario = Money::fromCents(1234);
    r.temNumerario = true;
    const ListingOutcome outcome = run(r);
    const ListingReport& rep = report(outcome);
    EXPECT_EQ(rows(r), QStringList{QStringLiteral("C001|R1001|Millennium||120,00")});
    EXPECT_EQ(rep.values.text(QStringLiteral("mensagem2")), QStringLiteral("Condomínio :  Aurora"));
    // The bank heading is C001's main account, BPI - 0001, not the shared general-use account it
    // is also linked to.
    EXPECT_EQ(rep.values.text(QStringLiteral("mensagem3")), QStringLiteral("Banco :  BPI - 0001"));
    EXPECT_TRUE(rep.values.flag(QStringLiteral("temNumerario")));
    EXPECT_FALSE(rep.values.flag(QStringLiteral("separarCondominio")));
    // A condominium without a main account prints no bank.
    r.condominio = QStringLiteral("C002");
    // C002 is linked only to a non-main account, so mensagem3 comes back empty.
    EXPECT_EQ(report(run(r)).values.text(QStringLiteral("mensagem3")), QString());
}

TEST_P(ChequeDepositTest, RefusesWhatCannotBeReadAndAnEmptyDeposit)
{
    receipt("C001", ana_, QDate(2025, 5, 2), 12000, "1001");
    struct Case {
        const char* condominio;
        const char* gestor;
        std::optional<QDate> de;
        int text;
    };
    // An unknown code and an unknown manager both give RegistoInexistente, and C009 is refused as
    // inactive. C003 exists but has no cheques, and a start of 1 June leaves the only receipt (2
    // May) outside, so both of those give the no-condominium refusal.
    const Case cases[] = {
        {"C404", "", std::nullopt, txt::RegistoInexistente},
        {"C009", "", std::nullopt, txt::EsteCondominioNaoEstaActivo},
        {"", "Ninguém", std::nullopt, txt::RegistoInexistente},
        {"C003", "", std::nullopt, txt::NaoExisteNenhumCondominioNestasCondicoes},
        {"", "", QDate(2025, 6, 1), txt::NaoExisteNenhumCondominioNestasCondicoes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condominio);
        ChequeDepositRequest r;
        r.condominio = QString::fromUtf8(c.condominio);
        r.gestor = QString::fromUtf8(c.gestor);
        r.period.start = c.de;
        EXPECT_EQ(refusal(r), c.text);
    }
}

TEST_P(ChequeDepositTest, TheSlipTotalsEachCondominiumTheChequesAndTheCash)
{
    // Groups come out by code even though C002's receipt is inserted first. The C002 totals are
    // 50,00 + 25,50 = 75,50, the cheques total 120,00 + 75,50 = 195,50, and adding 100,00 cash
    // gives 295,50.
    receipt("C002", ana_, QDate(2025, 5, 2), 5000, "2");
    receipt("C001", ana_, QDate(2025, 5, 2), 12000, "1");
    document("TCredito", "C002", rui_, QDate(2025, 5, 3), 2550, "3");
    ChequeDepositRequest r;
    r.numerario = Money::fromCents(10000);
    r.temNumerario = true;
    const ListingOutcome outcome = run(r);
    const ListingReport& rep = report(outcome);
    const report::BuiltReport built = builtReport(rep, {{}, asRows(rep.criterios)}, 0);
    QStringList groups;
    // grupos holds one entry per condominium with its code and its total.
    for (const report::Values& g : *built.values.findList(QStringLiteral("grupos")))
        groups << g.text(QStringLiteral("codigo")) + u' ' + g.text(QStringLiteral("total_valor"));
    EXPECT_EQ(groups, (QStringList{QStringLiteral("C001 120,00"), QStringLiteral("C002 75,50")}));
    EXPECT_EQ(built.values.text(QStringLiteral("totalCheques")), QStringLiteral("195,50"));
    EXPECT_EQ(built.values.text(QStringLiteral("totalGeral")), QStringLiteral("295,50"));
    // Cash that is not shown is not deposited.
    r.temNumerario = false;
    const ListingOutcome second = run(r);
    const ListingReport& without = report(second);
    EXPECT_EQ(builtReport(without, {{}, asRows(without.criterios)}, 0).values.text(QStringLiteral("totalGeral")),
              QStringLiteral("195,50"));
}

TEST(ChequeDepositCashBox, ReadsTheTypedAmountOrZero)
{
    struct Case {
        const char* typed;
        std::int64_t cents;
        const char* shown;
    };
    // Only digits with an optional comma and at most two decimals are read, e.g. "1234,5" becomes
    // 123450 cents shown as 1234,50. Anything else is zero: blank input, a lone comma, letters, a
    // dot thousands separator or three decimals. Eleven digits still fit, as the last case shows.
    const Case cases[] = {
        {"7", 700, "7,00"},       {"1234,5", 123450, "1234,50"}, {"", 0, "0,00"},    {"  ", 0, "0,00"},
        {"0,5", 50, "0,50"},      {",", 0, "0,00"},              {"abc", 0, "0,00"}, {"1.234,50", 0, "0,00"},
        {"12,345", 0, "0,00"},    {"123456789,99", 12345678999, "123456789,99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const CashValue v = readCashBox(QString::fromUtf8(c.typed));
        EXPECT_EQ(v.value, Money::fromCents(c.cents));
        EXPECT_EQ(v.shown, QString::fromUtf8(c.shown));
    }
}

TEST(MiscellaneousRules, PaymentMethodsAndTheDepositPageBoxes)
{
    // With nothing ticked, effective() treats every payment method as ticked. A non-empty
    // selection is kept as it is.
    PaymentMethods none;
    none.ticked.fill(false);
    EXPECT_EQ(none.effective().ticked, PaymentMethods::all().ticked);
    PaymentMethods two = none;
    two.ticked[std::size_t(PaymentMethod::Cheque)] = true;
    two.ticked[std::size_t(PaymentMethod::Transferencia)] = true;
    EXPECT_EQ(two.effective().ticked, two.ticked);

    // A condominium hides the account and shows the cash; clearing it
    // brings the account back and hides the cash.
    DepositBoxes b;
    // A fresh page shows the account box and hides the cash box.
    EXPECT_TRUE(b.contaVisible);
    EXPECT_FALSE(b.numerarioVisible);
    // Choosing an account shows the cash box, and clearing the account hides it again.
    b.accountChosen(true);
    EXPECT_TRUE(b.numerarioVisible);
    b.accountCleared();
    EXPECT_FALSE(b.numerarioVisible);
    // Choosing a condominium hides the account box and shows the cash box. Clearing the
    // condominium key restores the account box and hides the cash.
    b.condominiumChosen(true, false);
    EXPECT_FALSE(b.contaVisible);
    EXPECT_TRUE(b.numerarioVisible);
    b.condominiumKeyCleared();
    EXPECT_TRUE(b.contaVisible);
    EXPECT_FALSE(b.numerarioVisible);
    b.condominiumChosen(false, true);
    EXPECT_TRUE(b.numerarioVisible);

    // The year box must hold four digits. A '_' in any position fails it.
    EXPECT_TRUE(validYearBox(QStringLiteral("2025")));
    EXPECT_FALSE(validYearBox(QStringLiteral("202_")));
    EXPECT_FALSE(validYearBox(QStringLiteral("____")));
    // Dates count as inverted only when the start is strictly after the end. A missing start never
    // counts.
    EXPECT_TRUE(datesInverted(QDate(2025, 5, 2), QDate(2025, 5, 1)));
    EXPECT_FALSE(datesInverted(QDate(2025, 5, 2), QDate(2025, 5, 2)));
    EXPECT_FALSE(datesInverted(std::nullopt, QDate(2025, 5, 1)));
}

} // namespace
