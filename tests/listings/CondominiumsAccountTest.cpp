/*
 * Checks the condominiums current-account listing, which gives each condominium an economic
 * figure, cash, an amount to receive and an amount to pay as of a day. Each figure can cover the
 * current scope, the reserve-fund scope or both. A hand-seeded fixture pins exact figures and
 * refusals, and shows that documents count by their own date while payments count by the payment
 * date. A generated-firm fixture checks a larger database: every row must keep economic = cash +
 * to receive − to pay and match the year-end balance sheet. The last test lists while a second
 * session commits receipts and payments on another thread.
 */
#include "listings/CondominiumsAccount.h"

#include "yearend/BalanceSheet.h"

#include "core/TextIds.h"

#include "generator/LargeDatabase.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001 "Aurora" (managed by "Gestora"): opening balances 200,00 (current)
// and 50,00 (reserve fund); notices of 700,00 (budget) and 100,00 (reserve
// fund) of which 440,00 and 60,00 were received; expenses of 400,00 of
// which 150,00 paid; a revenue of 30,00 not received; a credit of 40,00 of
// which 10,00 used. C002 "Brisa" has no documents; C009 is inactive.
class CondominiumsAccountTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Gestora manages C001 and Outro manages C002, which the manager refusal case and the
        // single Gestora row rely on.
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Outro')"));
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .codGestor = QStringLiteral("07")});
        test::addCondominium(
            db(),
            {.codigo = QStringLiteral("C002"), .nome = QStringLiteral("Brisa"), .codGestor = QStringLiteral("08")});
        // C009 is inactive, so listings of every condominium leave it out, and naming it is
        // refused.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        // Opening balances sit on the zone and count from before any document. On 28 February they
        // are all that C001 shows.
        test::addZone(db(), QStringLiteral("C001"),
                      {.nome = QStringLiteral("Única"),
                       .saldoInicial = Money::fromCents(20000),
                       .saldoInicialFR = Money::fromCents(5000)});
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana"));
        // Both notices are issued 1 March to Ana for fraction A. debito is what remains owed, e.g.
        // 700,00 − 440,00 = 260,00 on the budget notice.
        auto notice = [&](const char* tipo, std::int64_t valor, std::int64_t debito) {
            return test::addNotice(db(), QStringLiteral("C001"),
                                   {.dtEmissao = QDate(2025, 3, 1),
                                    .fraccao = QStringLiteral("   A"),
                                    .pagador = ana,
                                    .tipoProc = QString::fromLatin1(tipo),
                                    .valor = Money::fromCents(valor),
                                    .debito = Money::fromCents(debito)});
        };
        const std::int64_t quota = notice("O", 70000, 26000);
        const std::int64_t fundo = notice("F", 10000, 4000);
        // Valor is the credit's amount and Credito what is left of it: 40,00 − 10,00 = 30,00.
        const std::int64_t credito = test::RowBuilder(QStringLiteral("TCredito"))
                                         .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                         .set(QStringLiteral("CodPagador"), ana)
                                         .set(QStringLiteral("Data"), QDate(2025, 3, 2))
                                         .set(QStringLiteral("Valor"), Money::fromCents(4000))
                                         .set(QStringLiteral("Credito"), Money::fromCents(3000))
                                         .insert(db(), QStringLiteral("CodCredito"));
        // The 490,00 receipt equals its notice lines less its credit line, 440,00 + 60,00 − 10,00.
        // expectBalanceSheet relies on that.
        const std::int64_t recibo =
            test::addReceipt(db(), QStringLiteral("C001"),
                             {.data = QDate(2025, 3, 10), .pagador = ana, .valor = Money::fromCents(49000)});
        // Type A lines settle the two notices, and the type C line draws 10,00 on the credit.
        for (const auto& [tipo, doc, cents] : {std::tuple{"A", quota, 44000}, std::tuple{"A", fundo, 6000},
                                               std::tuple{"C", credito, 1000}})
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("TipoDoc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("CodDoc"), doc)
                .set(QStringLiteral("Valor"), Money::fromCents(cents))
                .insert(db());
        // Expenses and revenues are dated 5 March. An invalid pago leaves DtPag unset, so the
        // document is not yet paid or received.
        auto document = [&](bool receita, std::int64_t cents, QDate pago, const char* tipo) {
            test::RowBuilder row{QStringLiteral("TDespesa")};
            row.set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                .set(QStringLiteral("E"), receita)
                .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
                .set(QStringLiteral("DtDesp"), QDate(2025, 3, 5))
                .set(QStringLiteral("Valor"), Money::fromCents(cents));
            if (pago.isValid())
                row.set(QStringLiteral("DtPag"), pago);
            row.insert(db());
        };
        document(false, 15000, QDate(2025, 3, 20), "O");
        // Paid on 20 April, after the default day of 31 March, so it is still owed on that day.
        // That is the 250,00 to pay.
        document(false, 25000, QDate(2025, 4, 20), "");   // paid after the date: still to pay
        document(true, 3000, QDate(), "");
    }

    // Today, 31 March, is the day used when a request sets no ate, and the header shows it as "Até
    // 31-03-2025".
    ListingOutcome run(const CondominiumsAccountRequest& r)
    {
        ListingContext context;
        context.today = QDate(2025, 3, 31);
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteCondominios(d, r, c);
        });
    }
    // The figures of every condominium listed for `r`, by code.
    std::map<QString, CondominiumBalances> balances(const CondominiumsAccountRequest& r)
    {
        std::map<QString, CondominiumBalances> out;
        // Campo1 is the code, and Campo3 to Campo6 are economic, cash, to receive and to pay, in
        // CondominiumBalances' order. std::get throws if the listing refused.
        for (const db::Row& row : asRows(std::get<ListingReport>(run(r)).tabela1))
            out[row.text(u"Campo1")] = {row.money(u"Campo3"), row.money(u"Campo4"), row.money(u"Campo5"),
                                        row.money(u"Campo6")};
        return out;
    }
    // With both scopes at `dia`, where no document is paid before it is
    // dated and each receipt's value is its notice lines less its credit
    // lines: the cash is the balance sheet's cash and banks, what is to be
    // received is what owners and third parties owe less the owners'
    // advances, and what is to be paid is owed to suppliers. Answers the
    // condominiums checked.
    int expectBalanceSheet(const QDate& dia)
    {
        CondominiumsAccountRequest r;
        r.ate = dia;
        r.fundoReserva = true;
        int checked = 0;
        for (const auto& [code, b] : balances(r)) {
            SCOPED_TRACE(code.toStdString() + " at " + dia.toString(Qt::ISODate).toStdString());
            // The listing's cash must equal the sheet's cash box plus both bank figures, current
            // and reserve fund.
            const yearend::BalanceSheet sheet = yearend::balanco(db(), code, dia);
            EXPECT_EQ(b.caixa, sheet.caixa + sheet.bancoGC + sheet.bancoFR);
            EXPECT_EQ(b.aReceber, sheet.divCondominos - sheet.adiantCondominos + sheet.divTerceiros);
            EXPECT_EQ(b.aPagar, sheet.divFornecedores);
            ++checked;
        }
        return checked;
    }
    // Each row as "code economic cash to-receive to-pay".
    QStringList rows(const CondominiumsAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        QStringList out;
        // A refusal becomes a single "refused <id>" row, so refusal cases compare like any other
        // rows.
        if (const auto* refused = std::get_if<Refusal>(&outcome)) {
            out << QStringLiteral("refused %1").arg(refused->textId);
            return out;
        }
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1))
            out << QStringList{row.text(u"Campo1"), row.money(u"Campo3").format(), row.money(u"Campo4").format(),
                               row.money(u"Campo5").format(), row.money(u"Campo6").format()}
                       .join(u' ');
        return out;
    }
};

LUMIRO_BOTH_ENGINES(CondominiumsAccountTest);

TEST_P(CondominiumsAccountTest, TheFourBalancesOfEachScope)
{
    struct Case {
        bool correntes, fundo;
        const char* expected;
    };
    // Current scope: economic 200 + 700 − 400 + 30 = 530, which equals cash + to receive − to pay,
    // 520 + 260 − 250. Reserve fund: economic 50 + 100 = 150, cash 50 + 60 = 110, to receive 100 −
    // 60 = 40. Both scopes add the two column by column.
    const Case cases[] = {
        {true, false, "C001 530,00 520,00 260,00 250,00"},
        {false, true, "C001 150,00 110,00 40,00 0,00"},
        {true, true, "C001 680,00 630,00 300,00 250,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CondominiumsAccountRequest r;
        r.condominio = QStringLiteral("C001");
        r.correntes = c.correntes;
        r.fundoReserva = c.fundo;
        EXPECT_EQ(rows(r), QStringList{QString::fromUtf8(c.expected)});
    }
    // Every active condominium; one without documents shows nothing owed.
    CondominiumsAccountRequest all;
    // With no condominium named, C001 and C002 are listed and C009 is not. C002 has no documents,
    // so all four of its figures are zero.
    EXPECT_EQ(rows(all), (QStringList{QStringLiteral("C001 530,00 520,00 260,00 250,00"),
                                      QStringLiteral("C002 0,00 0,00 0,00 0,00")}));
    // Before the documents: the opening balance alone.
    all.ate = QDate(2025, 2, 28);
    // On 28 February no notice, receipt or expense exists yet, so economic and cash are the 200,00
    // opening balance and nothing is owed either way.
    EXPECT_EQ(rows(all).first(), QStringLiteral("C001 200,00 200,00 0,00 0,00"));
}

// Expenses and revenues count by their own date, payments by the payment
// date: a document paid before the day but dated after it is cash gone (or
// come) and owed the other way, in its own scope only.
TEST_P(CondominiumsAccountTest, ADocumentPaidBeforeItIsDatedCountsAsPaidOnly)
{
    // Writes straight into C002, which the fixture leaves empty, so only these rows shape its
    // figures.
    auto document = [&](bool receita, std::int64_t cents, QDate data, QDate pago, const char* tipo) {
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C002"))
            .set(QStringLiteral("E"), receita)
            .set(QStringLiteral("TipoProc"), QString::fromLatin1(tipo))
            .set(QStringLiteral("DtDesp"), data)
            .set(QStringLiteral("DtPag"), pago)
            .set(QStringLiteral("Valor"), Money::fromCents(cents))
            .insert(db());
    };
    // The three documents are a 100,00 current expense paid 25 March but dated 5 April, a 20,00
    // revenue received 28 March but dated 2 April, and a 7,00 reserve-fund expense dated and paid
    // in March.
    document(false, 10000, QDate(2025, 4, 5), QDate(2025, 3, 25), "O");
    document(true, 2000, QDate(2025, 4, 2), QDate(2025, 3, 28), "O");
    document(false, 700, QDate(2025, 3, 3), QDate(2025, 3, 4), "F");
    struct Case {
        bool correntes, fundo;
        QDate ate;
        const char* expected;
    };
    // On 31 March the current scope has paid 100,00 and received 20,00 for undated documents. Cash
    // is −80,00, economic is 0,00, the 20,00 is owed back (−20,00) and the 100,00 is prepaid
    // (−100,00): −80 − 20 + 100 = 0. By 30 April everything is dated: −100 + 20 − 7 = −87, and
    // nothing is owed.
    const Case cases[] = {
        {true, false, QDate(2025, 3, 31), "C002 0,00 -80,00 -20,00 -100,00"},
        {false, true, QDate(2025, 3, 31), "C002 -7,00 -7,00 0,00 0,00"},
        {true, true, QDate(2025, 3, 31), "C002 -7,00 -87,00 -20,00 -100,00"},
        {true, true, QDate(2025, 4, 30), "C002 -87,00 -87,00 0,00 0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CondominiumsAccountRequest r;
        r.condominio = QStringLiteral("C002");
        r.correntes = c.correntes;
        r.fundoReserva = c.fundo;
        r.ate = c.ate;
        EXPECT_EQ(rows(r), QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_P(CondominiumsAccountTest, BothScopesMeetTheBalanceSheet)
{
    // Each day checks C001 and C002, with C009 left out as inactive. The days fall on the notices'
    // issue, on the receipt, and before and after the 20 April payment.
    for (const QDate& dia : {QDate(2025, 3, 1), QDate(2025, 3, 10), QDate(2025, 3, 31), QDate(2025, 4, 30)})
        EXPECT_EQ(expectBalanceSheet(dia), 2);
}

TEST_P(CondominiumsAccountTest, RefusesWhatCannotBeListed)
{
    struct Case {
        const char* condominio;
        const char* gestor;
        bool correntes, fundo;
        int text;
    };
    // Gestora, not Outro, manages C001, so that pairing matches nothing. Ticking neither scope
    // asks for one.
    const Case cases[] = {
        {"C001", "Outro", true, false, txt::NaoExisteNenhumCondominioNestasCondicoes},
        {"", "", false, false, txt::SeleccioneUmDosValores},
        {"", "Ninguém", true, false, txt::RegistoInexistente},
        {"C009", "", true, false, txt::EsteCondominioNaoEstaActivo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CondominiumsAccountRequest r;
        r.condominio = QString::fromUtf8(c.condominio);
        r.gestor = QString::fromUtf8(c.gestor);
        r.correntes = c.correntes;
        r.fundoReserva = c.fundo;
        EXPECT_EQ(rows(r), QStringList{QStringLiteral("refused %1").arg(c.text)});
    }
    CondominiumsAccountRequest r;
    // Gestora manages only C001, so one row. Without ate the date header uses today.
    r.gestor = QStringLiteral("Gestora");
    EXPECT_EQ(rows(r).size(), 1);
    const ListingOutcome outcome = run(r);
    EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("gestor")), QStringLiteral("Gestor: Gestora"));
    EXPECT_EQ(std::get<ListingReport>(outcome).values.text(QStringLiteral("data")), QStringLiteral("Até 31-03-2025"));
}

// A small generated firm: two years of notices, receipts, credit notes,
// expenses and revenues over its condominiums.
class CondominiumsAccountFirmTest : public CondominiumsAccountTest {
protected:
    void seed() override
    {
        // Empties these tables so only the generated firm's rows remain in them.
        for (const char* table : {"TFraccao", "TZona", "TOrcamento", "TCondominio", "TContador"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        bench::GeneratorOptions o;
        o.seed = 5;
        o.scale = 0.02;
        o.years = 2;
        bench::generateLargeDatabase(db(), o);
        // The receipts whose lines were lost on purpose hold money no line accounts for.
        db().exec(QStringLiteral("DELETE FROM TRecibo WHERE CodRecibo NOT IN (SELECT CodRecibo FROM TLinhasRecibo)"));
    }
};

LUMIRO_BOTH_ENGINES(CondominiumsAccountFirmTest);

TEST_P(CondominiumsAccountFirmTest, EveryRowMeetsTheIdentityAndTheBalanceSheet)
{
    // expectBalanceSheet assumes no document is paid before it is dated, so the generated data
    // must hold that first.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE DtPag < DtDesp")).toInt(), 0);
    int rows = 0;
    for (const QDate& dia : {QDate(2023, 6, 30), QDate(2024, 12, 31)}) {
        for (const auto& [correntes, fundo] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            CondominiumsAccountRequest r;
            r.ate = dia;
            r.correntes = correntes;
            r.fundoReserva = fundo;
            for (const auto& [code, b] : balances(r)) {
                // The identity every row must keep in each scope and on each day.
                EXPECT_EQ(b.economico, b.caixa + b.aReceber - b.aPagar) << code.toStdString();
                ++rows;
            }
        }
        // At least three condominiums per day. Over three scopes and two days that yields the 18
        // rows required below.
        EXPECT_GE(expectBalanceSheet(dia), 3);
    }
    EXPECT_GE(rows, 18);
    // The figures are not all nothing.
    CondominiumsAccountRequest r;
    r.ate = QDate(2024, 12, 31);
    // Default request, so current scope on the last day: every condominium has a nonzero economic
    // figure.
    for (const auto& [code, b] : balances(r))
        EXPECT_NE(b.economico, Money()) << code.toStdString();
}

// While another program saves receipts for open notices and pays open
// expenses, each listing shows one state of the database: every
// condominium's figures are those of the balance sheet read in the same
// transaction, and economic = cash + to receive - to pay.
TEST_P(CondominiumsAccountFirmTest, WhileReceiptsAreSavedAndExpensesPaidEachListingShowsOneState)
{
    const QDate dia(2025, 1, 31);
    const QDate paidOn(2025, 1, 15);
    // Open notices of condominiums in state '2'. Each one becomes a receipt for its remaining
    // debit.
    std::vector<std::int64_t> avisos;
    for (const db::Row& r : db().query(QStringLiteral("SELECT A.CodAviso FROM TAviso A INNER JOIN TCondominio K "
                                                      "ON A.CodCondominio = K.CodCondominio WHERE A.Debito <> 0 "
                                                      "AND K.Estado = '2' ORDER BY A.CodAviso")))
        avisos.push_back(r.integer(u"CodAviso"));
    std::vector<std::int64_t> despesas;
    for (const db::Row& r : db().query(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE DtPag IS NULL ORDER BY CodDespesa")))
        despesas.push_back(r.integer(u"CodDespesa"));
    // Enough writes that listings run while they are being committed.
    ASSERT_GT(avisos.size(), 20u);
    ASSERT_GT(despesas.size(), 2u);
    // Receipts and payments in turn while both last: a notice's key, or an
    // expense's key negated.
    std::vector<std::int64_t> actions;
    // The sign alone tells an expense from a notice in the single list, so notice keys must be
    // positive.
    for (std::size_t i = 0; i < std::max(avisos.size(), despesas.size()); ++i) {
        if (i < avisos.size())
            actions.push_back(avisos[i]);
        if (i < despesas.size())
            actions.push_back(-despesas[i]);
    }
    // A second session on the same database folder, used only by the writer thread.
    auto other = test::secondSession(folder(), QStringLiteral("02"));
    std::atomic<bool> stop = false;
    std::atomic<int> saved = 0;
    std::thread writer([&] {
        db::Database& w = other->db();
        for (const std::int64_t action : actions) {
            if (stop)
                break;
            // Each action commits in its own transaction, so a listing sees it wholly or not at
            // all.
            db::Transaction tx(w);
            if (action < 0) {
                // paidOn, 15 January, is before dia, so each payment changes the figures on 31
                // January.
                w.exec(QStringLiteral("UPDATE TDespesa SET DtPag = ? WHERE CodDespesa = ?"), {paidOn, -action});
            } else {
                const db::Row a = *w.queryOne(
                    QStringLiteral("SELECT CodCondominio, CodPagador, Debito FROM TAviso WHERE CodAviso = ?"), {action});
                // The receipt covers the notice's whole remaining debit, and the debit is then
                // zeroed, so the notice is settled within one commit.
                const std::int64_t recibo = test::addReceipt(
                    w, a.text(u"CodCondominio"),
                    {.data = paidOn, .pagador = a.integer(u"CodPagador"), .valor = a.money(u"Debito")});
                test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                    .set(QStringLiteral("CodRecibo"), recibo)
                    .set(QStringLiteral("CodDoc"), action)
                    .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
                    .set(QStringLiteral("Valor"), a.money(u"Debito"))
                    .insert(w);
                w.exec(QStringLiteral("UPDATE TAviso SET Debito = 0 WHERE CodAviso = ?"), {action});
            }
            tx.commit();
            ++saved;
        }
    });
    const int writes = int(actions.size());
    CondominiumsAccountRequest request;
    request.ate = dia;
    request.fundoReserva = true;
    int listings = 0;
    do {
        std::map<QString, yearend::BalanceSheet> sheets;
        // The balance sheets are read through d inside the same readListing call, so listing and
        // sheets reflect one state even while the writer commits.
        const ListingOutcome outcome = readListing(db(), {}, [&](db::Database& d, const ListingContext& c) {
            ListingOutcome o = listaContaCorrenteCondominios(d, request, c);
            if (const auto* report = std::get_if<ListingReport>(&o))
                for (const db::Row& row : asRows(report->tabela1))
                    sheets[row.text(u"Campo1")] = yearend::balanco(d, row.text(u"Campo1"), dia);
            return o;
        });
        if (!std::holds_alternative<ListingReport>(outcome)) {
            ADD_FAILURE() << "listing " << listings << " refused";
            break;
        }
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1)) {
            const yearend::BalanceSheet& s = sheets.at(row.text(u"Campo1"));
            const Money caixa = row.money(u"Campo4");
            EXPECT_EQ(row.money(u"Campo3"), caixa + row.money(u"Campo5") - row.money(u"Campo6")) << "listing " << listings;
            EXPECT_EQ(caixa, s.caixa + s.bancoGC + s.bancoFR) << "listing " << listings;
            EXPECT_EQ(row.money(u"Campo5"), s.divCondominos - s.adiantCondominos + s.divTerceiros) << "listing " << listings;
            EXPECT_EQ(row.money(u"Campo6"), s.divFornecedores) << "listing " << listings;
        }
        ++listings;
        if (HasFailure())
            break;   // the writer is stopped and joined below
    } while (saved < writes && listings < 200);
    // The writer captures locals by reference, so it must be stopped and joined before they go out
    // of scope, including after a failure.
    stop = true;
    writer.join();
}

} // namespace
