/*
 * Tests the debt-ageing listing against a seeded database, instantiated for both engines. The
 * fixture seeds two users, an active C001 and an inactive C009, one payer and one fraction. Its
 * helpers insert notices, credits and receipts. A receipt both records a line and lowers the open
 * balance of the document it pays, so the stored balances match the payments. run calls
 * verAntiguidadeDividas through readListing with today pinned, values builds the report, and lines
 * flattens each row to text. A separate pure test pins the bucket boundaries of ageBucket.
 */
#include "listings/DebtAgeing.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
// Amounts are given in cents, so eur(1000) prints as 10,00.
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}
// A fixed today makes the default end date and the ages in the expected rows reproducible.
const QDate kToday(2025, 6, 30);
} // namespace FILE_LOCAL

TEST(AgeBucket, DaysOverdueAtTheEndChooseTheBucket)
{
    // Days overdue at fim choose the bucket, and a due date on or after fim is not overdue. The
    // boundaries are 31-05 (30 days, Ate30) against 30-05 (31 days, Ate60), 01-04 (90 days, Ate90)
    // and 01-01 (180 days, Ate180) against 31-12-2024 (181 days, Mais180).
    const QDate fim(2025, 6, 30);
    const struct {
        QDate vencimento;
        AgeBucket bucket;
    } cases[] = {
        {{2025, 7, 15}, AgeBucket::NaoVencido}, {{2025, 6, 30}, AgeBucket::NaoVencido}, {{2025, 6, 29}, AgeBucket::Ate30},
        {{2025, 5, 31}, AgeBucket::Ate30},      {{2025, 5, 30}, AgeBucket::Ate60},      {{2025, 5, 1}, AgeBucket::Ate60},
        {{2025, 4, 30}, AgeBucket::Ate90},      {{2025, 4, 1}, AgeBucket::Ate90},       {{2025, 3, 1}, AgeBucket::Ate180},
        {{2025, 1, 1}, AgeBucket::Ate180},      {{2024, 12, 31}, AgeBucket::Mais180},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ageBucket(c.vencimento, fim), c.bucket) << c.vencimento.toString(Qt::ISODate).toStdString();
}

// Active C001 managed by "Gestora"; C009 inactive, managed by "Outra".
class DebtAgeingTest : public test::EngineTest {
protected:
    void seed() override
    {
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora'), ('08', 'Outra')"));
        test::addCondominium(
            db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Sol"), .codGestor = QStringLiteral("07")});
        test::addCondominium(db(),
                             {.codigo = QStringLiteral("C009"),
                              .nome = QStringLiteral("Fechado"),
                              .estado = QStringLiteral("3"),
                              .codGestor = QStringLiteral("08")});
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        test::addFraction(db(), QStringLiteral("C001"), {.codigo = QStringLiteral("   A")});
    }
    // The issue date is 20 days before the due date, and the debit starts equal to the value, so
    // the whole notice is open. numero_ is shared with credits and receipts, so every document
    // gets a distinct number.
    std::int64_t notice(QDate vencimento, Money valor, const char* condominio = "C001")
    {
        return test::addNotice(db(), QString::fromLatin1(condominio),
                               {.dtEmissao = vencimento.addDays(-20),
                                .numero = ++numero_,
                                .fraccao = QStringLiteral("   A"),
                                .pagador = ana_,
                                .dtVencimento = vencimento,
                                .valor = valor,
                                .debito = valor});
    }
    // Returns the CodCredito key so a receipt can later draw on this credit.
    std::int64_t credit(QDate data, Money valor)
    {
        return test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("CodPagador"), ana_)
            .set(QStringLiteral("NCredito"), ++numero_)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), valor)
            .set(QStringLiteral("Credito"), valor)
            .insert(db(), QStringLiteral("CodCredito"));
    }
    // kind 'A' pays a notice and 'C' consumes a credit. The matching UPDATE lowers that document's
    // open Debito or Credito by the same amount, as a real payment would.
    void receipt(QDate data, char kind, std::int64_t doc, Money valor)
    {
        const std::int64_t recibo = test::addReceipt(
            db(), QStringLiteral("C001"), {.data = data, .numero = ++numero_, .pagador = ana_, .valor = valor});
        test::RowBuilder(QStringLiteral("TLinhasRecibo"))
            .set(QStringLiteral("CodRecibo"), recibo)
            .set(QStringLiteral("CodDoc"), doc)
            .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(kind)))
            .set(QStringLiteral("Valor"), valor)
            .insert(db());
        db().exec(kind == 'A' ? QStringLiteral("UPDATE TAviso SET Debito = Debito - ? WHERE CodAviso = ?")
                              : QStringLiteral("UPDATE TCredito SET Credito = Credito - ? WHERE CodCredito = ?"),
                  {valor, doc});
    }
    ListingOutcome run(const AgeingRequest& r)
    {
        ListingContext context;
        context.today = FILE_LOCAL::kToday;
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return verAntiguidadeDividas(d, r, c);
        });
    }
    report::Values values(const AgeingRequest& r)
    {
        const ListingOutcome outcome = run(r);
        // A refusal records a test failure and yields empty values, so the caller's comparison
        // fails instead of crashing.
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        report::Values v = builtReport(*report, {asRows(report->tabela1), {}}, 0).values;
        return v;
    }
    // The rows of the report as "kind amount age".
    QStringList lines(const AgeingRequest& r)
    {
        QStringList out;
        const report::Values v = values(r);
        // Credit rows show as "C", antigo rows as "Antigo" with their anterior amount, and others
        // as "A" with divida. trimmed drops the trailing blank left when idade is empty, as it is
        // for credits.
        for (const report::Values& l : *v.findList(QStringLiteral("linhas"))) {
            const QString kind = l.flag(QStringLiteral("credito")) ? QStringLiteral("C")
                                 : l.flag(QStringLiteral("antigo")) ? QStringLiteral("Antigo")
                                                                    : QStringLiteral("A");
            const QString amount = l.flag(QStringLiteral("antigo")) ? l.text(QStringLiteral("anterior"))
                                                                    : l.text(QStringLiteral("divida"));
            out << QStringLiteral("%1 %2 %3").arg(kind, amount, l.text(QStringLiteral("idade"))).trimmed();
        }
        return out;
    }

    // Key of the seeded payer, used by every notice, credit and receipt.
    std::int64_t ana_ = 0;
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(DebtAgeingTest);

TEST_P(DebtAgeingTest, EachNoticesOpenPartIsAgedAtTheEndAndCreditsCarryTheirBalance)
{
    // The notices are 10,00 not yet due, 20,00 at 30 days, 30,00 at 31 days with 10,00 paid (20,00
    // open) and 40,00 at 181 days. The credit of 50,00 has 20,00 used, leaving -30,00. The rows
    // come out oldest first with the credit last.
    notice(QDate(2025, 6, 30), FILE_LOCAL::eur(1000));
    notice(QDate(2025, 5, 31), FILE_LOCAL::eur(2000));
    const std::int64_t partly = notice(QDate(2025, 5, 30), FILE_LOCAL::eur(3000));
    notice(QDate(2024, 12, 31), FILE_LOCAL::eur(4000));
    receipt(QDate(2025, 6, 1), 'A', partly, FILE_LOCAL::eur(1000));
    const std::int64_t c = credit(QDate(2025, 6, 2), FILE_LOCAL::eur(5000));
    receipt(QDate(2025, 6, 3), 'C', c, FILE_LOCAL::eur(2000));
    AgeingRequest r;
    r.fim = QDate(2025, 6, 30);
    EXPECT_EQ(lines(r), (QStringList{QStringLiteral("A 40,00 Mais de 180 dias"), QStringLiteral("A 20,00 De 31 a 60 dias"),
                                     QStringLiteral("A 20,00 Até 30 dias"), QStringLiteral("A 10,00 Não vencido"),
                                     QStringLiteral("C -30,00")}));
    const report::Values v = values(r);
    // The total is 90,00 of open notices minus the 30,00 credit, and total_b5 is the 40,00 in the
    // oldest bucket.
    EXPECT_EQ(v.text(QStringLiteral("total_divida")), QStringLiteral("60,00"));
    EXPECT_EQ(v.text(QStringLiteral("total_b5")), QStringLiteral("40,00"));
    EXPECT_EQ(v.text(QStringLiteral("total_creditos")), QStringLiteral("30,00"));
    // The summary form prints under a different report number.
    r.resumida = true;
    EXPECT_EQ(std::get<ListingReport>(run(r)).number, 6);
}

TEST_P(DebtAgeingTest, WithoutAnEndTheDebtsStopAtTodayAndAreAgedThere)
{
    notice(QDate(2025, 6, 30), FILE_LOCAL::eur(1000));
    notice(QDate(2025, 7, 1), FILE_LOCAL::eur(2000));
    // With no fim, the 01-07 notice falls after today and is left out, and fim is reported as
    // today's date.
    const ListingOutcome outcome = run({});
    const auto& report = std::get<ListingReport>(outcome);
    EXPECT_EQ(report.tabela1.rows.size(), 1u);
    EXPECT_EQ(report.values.text(QStringLiteral("fim")), QStringLiteral("30-06-2025"));
}

TEST_P(DebtAgeingTest, AnOlderNoticePaidInThePeriodIsListedApartEvenSettledWhenAsked)
{
    // The older notice is due before inicio but paid inside the period. The 20-04 notice is 10
    // days overdue at 30-04.
    const std::int64_t older = notice(QDate(2025, 3, 20), FILE_LOCAL::eur(3000));
    receipt(QDate(2025, 4, 10), 'A', older, FILE_LOCAL::eur(3000));
    notice(QDate(2025, 4, 20), FILE_LOCAL::eur(1000));
    AgeingRequest r;
    r.inicio = QDate(2025, 4, 1);
    r.fim = QDate(2025, 4, 30);
    // Settled by now: only with "Excluir pagamentos posteriores".
    EXPECT_EQ(lines(r), QStringList{QStringLiteral("A 10,00 Até 30 dias")});
    r.excluirPagPosteriores = true;
    EXPECT_EQ(lines(r), (QStringList{QStringLiteral("A 10,00 Até 30 dias"), QStringLiteral("Antigo 30,00")}));
}

TEST_P(DebtAgeingTest, EachActiveCondominiumChosenKeepsItsOwnDocumentsAndPayments)
{
    test::addCondominium(
        db(), {.codigo = QStringLiteral("C002"), .nome = QStringLiteral("Mar"), .codGestor = QStringLiteral("08")});
    test::addFraction(db(), QStringLiteral("C002"), {.codigo = QStringLiteral("   A")});
    // C001 owes 100,00 with 40,00 paid, leaving 60,00, and C002 owes 60,00 with 15,00 paid,
    // leaving 45,00. Each group's paid and open totals come only from its own documents.
    const std::int64_t first = notice(QDate(2025, 5, 31), FILE_LOCAL::eur(10000));
    const std::int64_t second = notice(QDate(2025, 5, 31), FILE_LOCAL::eur(6000), "C002");
    notice(QDate(2025, 5, 31), FILE_LOCAL::eur(7000), "C009");
    receipt(QDate(2025, 6, 1), 'A', first, FILE_LOCAL::eur(4000));
    receipt(QDate(2025, 6, 1), 'A', second, FILE_LOCAL::eur(1500));
    // Per condominium: "code paid open".
    auto groups = [&](const char* condominio, const char* gestor) {
        AgeingRequest r;
        r.fim = QDate(2025, 6, 30);
        r.condominio = QString::fromLatin1(condominio);
        r.gestor = QString::fromLatin1(gestor);
        QStringList out;
        const report::Values v = values(r);
        for (const report::Values& g : *v.findList(QStringLiteral("grupos")))
            out << QStringLiteral("%1 %2 %3").arg(g.text(QStringLiteral("condominio")), g.text(QStringLiteral("total_pago")),
                                                  g.text(QStringLiteral("total_divida")));
        return out;
    };
    // The inactive condominium's notice is never listed.
    EXPECT_EQ(groups("", ""), (QStringList{QStringLiteral("C001 40,00 60,00"), QStringLiteral("C002 15,00 45,00")}));
    // The condominium filter takes the "code - name" text, and the gestor filter takes the user's
    // name.
    EXPECT_EQ(groups("C002 - Mar", ""), QStringList{QStringLiteral("C002 15,00 45,00")});
    EXPECT_EQ(groups("", "Outra"), QStringList{QStringLiteral("C002 15,00 45,00")});
    EXPECT_EQ(groups("", "Gestora"), QStringList{QStringLiteral("C001 40,00 60,00")});
}

TEST_P(DebtAgeingTest, RefusesWhatLeavesNoActiveCondominiumOrNothingToList)
{
    notice(QDate(2025, 6, 1), FILE_LOCAL::eur(1000), "C009");
    struct Case {
        const char* condominio;
        const char* gestor;
        int text;
    };
    // An unknown gestor name is refused as a missing record. C001 exists and is active but has no
    // notices or credits, since the only notice belongs to C009.
    const Case cases[] = {
        {"", "Outra", txt::NaoExisteNenhumCondominioNestasCondicoes},   // its only condominium is inactive
        {"C009 - Fechado", "", txt::NaoExisteNenhumCondominioNestasCondicoes},
        {"", "Ninguém", txt::RegistoInexistente},
        {"C001", "", txt::NaoExistemAvisosNemCreditosPara},
    };
    for (const Case& c : cases) {
        AgeingRequest r;
        r.condominio = QString::fromLatin1(c.condominio);
        r.gestor = QString::fromUtf8(c.gestor);
        const ListingOutcome outcome = run(r);
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.condominio << c.gestor;
        EXPECT_EQ(std::get<Refusal>(outcome).textId, c.text) << c.condominio << c.gestor;
    }
}

} // namespace
