/*
 * Checks the current-account listing that leaves out later payments, run for May 2025 with today
 * set to 30-06-2025, against a seeded set of seven notices, two credits and seven receipts. seed()
 * writes the documents and keeps their database codes by number in avisos_ and creditos_, and
 * receipt() resolves its lines through those maps. may() builds the request and run() reads the
 * listing. rows() turns each written row into "kind number debit credit" text, so that whole
 * listings can be compared as string lists.
 */
#include "listings/FractionAccountAtDate.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

// C001, fractions 1 and 2 of Ana; the period is May 2025. Notices by number:
//   1  issued 01-04, 100,00, paid 40,00 on 05-05                 (older, paid in the period)
//   2  issued 02-05, 60,00, nothing paid
//   3  issued 03-05, 80,00, paid 30,00 on 15-05 and 50,00 on 05-06
//   4  issued 04-05, 70,00, paid on 10-06 only
//   5  issued 06-05, 45,00, paid on 20-05
//   6  issued 07-05, 25,00 "Obras extra", of a processing that is gone, unpaid
//   7  issued 08-05, 33,00 on fraction 2, unpaid
// Credits: 11 dated 02-05, 50,00, used 20,00 on 10-05 and 15,00 on 20-05;
// 12 dated 10-04, 30,00, used 25,00 on 12-05.
class FractionAccountAtDateTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Only fraction "   1" is marked by may(), so the notice of fraction "   2" can appear
        // only when a test marks that fraction too.
        test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Aurora"));
        const std::int64_t zona = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Única"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana"));
        for (const char* f : {"   1", "   2"})
            test::addFraction(db(), QStringLiteral("C001"),
                              {.codigo = QString::fromLatin1(f), .zona = zona, .proprietario = ana});
        // The one processing the notices point to; its description "Quota" is what a notice row
        // shows when the notice's own description is empty.
        const std::int64_t quota = test::RowBuilder(QStringLiteral("TProcessamento"))
                                       .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                       .set(QStringLiteral("Descricao"), QStringLiteral("Quota"))
                                       .insert(db(), QStringLiteral("CodProcessamento"));
        struct Notice {
            int numero;
            const char* fraccao;
            QDate emissao;
            // The debit is what the notice still owes today, for example 10000 less the 4000 paid
            // on notice 1 gives 6000. Notices 3, 4 and 5 are fully paid by receipts in or after
            // May, so their debit is 0.
            std::int64_t valor, debito;
            std::int64_t proc;
            const char* descricao;
        };
        const Notice notices[] = {
            {1, "   1", {2025, 4, 1}, 10000, 6000, quota, ""},
            {2, "   1", {2025, 5, 2}, 6000, 6000, quota, ""},
            {3, "   1", {2025, 5, 3}, 8000, 0, quota, ""},
            {4, "   1", {2025, 5, 4}, 7000, 0, quota, ""},
            {5, "   1", {2025, 5, 6}, 4500, 0, quota, ""},
            {6, "   1", {2025, 5, 7}, 2500, 2500, 999, "Obras extra"},
            {7, "   2", {2025, 5, 8}, 3300, 3300, quota, ""},
        };
        // The notice number is the key later used by receipt() to find the notice's database code.
        for (const Notice& n : notices)
            avisos_[n.numero] = test::addNotice(db(), QStringLiteral("C001"),
                                                {.dtEmissao = n.emissao,
                                                 .numero = n.numero,
                                                 .fraccao = QString::fromLatin1(n.fraccao),
                                                 .zona = zona,
                                                 .pagador = ana,
                                                 .codProc = n.proc,
                                                 .valor = Money::fromCents(n.valor),
                                                 .debito = Money::fromCents(n.debito),
                                                 .descricao = QString::fromUtf8(n.descricao)});
        // The credit's remaining balance is passed separately from its value, because the receipts
        // below only add lines and do not lower the balance.
        auto credit = [&](int numero, QDate data, std::int64_t cents, std::int64_t left) {
            creditos_[numero] = test::RowBuilder(QStringLiteral("TCredito"))
                                    .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                                    .set(QStringLiteral("CodFraccao"), QStringLiteral("   1"))
                                    .set(QStringLiteral("CodPagador"), ana)
                                    .set(QStringLiteral("NCredito"), numero)
                                    .set(QStringLiteral("Data"), data)
                                    .set(QStringLiteral("Valor"), Money::fromCents(cents))
                                    .set(QStringLiteral("Credito"), Money::fromCents(left))
                                    .insert(db(), QStringLiteral("CodCredito"));
        };
        // 5000 less its uses of 2000 and 1500 leaves 1500.
        credit(11, {2025, 5, 2}, 5000, 1500);
        // 3000 less its use of 2500 leaves 500.
        credit(12, {2025, 4, 10}, 3000, 500);
        // Receipts: their date and lines ("A" notice, "C" credit, number, cents).
        receipt({2025, 5, 5}, {{'A', 1, 4000}});
        // The zero-cents notice line is skipped by receipt(), so this receipt holds only the use
        // of credit 11 and notice 2 keeps no payment.
        receipt({2025, 5, 10}, {{'A', 2, 0}, {'C', 11, 2000}});
        receipt({2025, 5, 12}, {{'C', 12, 2500}});
        receipt({2025, 5, 15}, {{'A', 3, 3000}});
        receipt({2025, 5, 20}, {{'A', 5, 4500}, {'C', 11, 1500}});
        // Paid after the end of May, so the listing must not count this 50,00 for notice 3.
        receipt({2025, 6, 5}, {{'A', 3, 5000}});
        receipt({2025, 6, 10}, {{'A', 4, 7000}});
    }

    // One receipt line: tipo 'A' points at a notice and 'C' at a credit, both by their number in
    // the seed.
    struct Line {
        char tipo;
        int numero;
        std::int64_t cents;
    };
    void receipt(QDate data, std::initializer_list<Line> lines)
    {
        const std::int64_t recibo = test::addReceipt(db(), QStringLiteral("C001"), {.data = data});
        for (const Line& l : lines) {
            // A zero amount writes no line at all.
            if (l.cents == 0)
                continue;
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("TipoDoc"), QString(QLatin1Char(l.tipo)))
                .set(QStringLiteral("CodDoc"), l.tipo == 'A' ? avisos_.at(l.numero) : creditos_.at(l.numero))
                .set(QStringLiteral("Valor"), Money::fromCents(l.cents))
                .insert(db());
        }
    }

    static FractionAccountRequest may(AccountListing listagem)
    {
        FractionAccountRequest r;
        r.condominio = QStringLiteral("C001");
        r.fraccoes = {QStringLiteral("   1")};
        r.listagem = listagem;
        r.period = {QDate(2025, 5, 1), QDate(2025, 5, 31)};
        return r;
    }
    ListingOutcome run(const FractionAccountRequest& r)
    {
        ListingContext context;
        // Today lies after every receipt, so the June payments exist at the time of the listing
        // but fall outside the period.
        context.today = QDate(2025, 6, 30);
        return readListing(db(), context, [&](db::Database& d, const ListingContext& c) {
            return listaContaCorrenteExclPagPost(d, r, c);
        });
    }
    // Each row as "kind number debit credit", in the order written.
    QStringList rows(const FractionAccountRequest& r)
    {
        const ListingOutcome outcome = run(r);
        // A refusal becomes a single row holding its text id, which lets a test compare it like
        // any other listing.
        if (const auto* refused = std::get_if<Refusal>(&outcome))
            return {QStringLiteral("refused %1").arg(refused->textId)};
        QStringList out;
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1))
            out << QStringList{row.text(u"Campo10"), row.text(u"Campo11"), row.money(u"Campo3").format(),
                               row.money(u"Campo4").format()}
                       .join(u' ');
        return out;
    }

    std::map<int, std::int64_t> avisos_;
    std::map<int, std::int64_t> creditos_;
};

LUMIRO_BOTH_ENGINES(FractionAccountAtDateTest);

TEST_P(FractionAccountAtDateTest, TheCurrentAccountAsItStoodAtTheEnd)
{
    // The kinds come out in order a to g, and within each kind in notice or credit order.
    EXPECT_EQ(rows(may(AccountListing::ContaCorrente)),
              (QStringList{
                  // Paid in the period (3 also after the end, 5 settled).
                  "a 3 80,00 30,00", "a 5 45,00 45,00",
                  // Paid after the end: 3 already counted, 4 owing its whole value.
                  "b 3 0,00 0,00", "b 4 70,00 0,00",
                  // Nothing paid; 6 lost its processing and keeps its own description.
                  "c 2 60,00 0,00", "c 6 25,00 0,00",
                  // Issued before the start, paid 40,00 in the period.
                  "d 1 0,00 40,00",
                  // A credit of the period and its two uses.
                  "e 11 0,00 50,00", "f 11 20,00 0,00", "f 11 15,00 0,00",
                  // An older credit used 25,00 in the period.
                  "g 12 25,00 0,00"}));
    const ListingReport report = std::get<ListingReport>(run(may(AccountListing::ContaCorrente)));
    // The plain current account is printed with report 40.
    EXPECT_EQ(report.number, 40);
    // Row 5 is "c 6", whose processing is gone; row 4 is "c 2", which takes its text from the
    // "Quota" processing.
    EXPECT_EQ(asRows(report.tabela1)[5].text(u"Campo2"), QStringLiteral("Obras extra"));
    EXPECT_EQ(asRows(report.tabela1)[4].text(u"Campo2"), QStringLiteral("Quota"));
    EXPECT_EQ(report.values.text(QStringLiteral("periodo")), QStringLiteral("De 01-05-2025 a 31-05-2025"));
}

TEST_P(FractionAccountAtDateTest, TheValuesOverdueOweWhatWasOwedAtTheEnd)
{
    // Values overdue keep the notices still owing at the end of May and the period's credit; the
    // older notice 1 and the older credit 12 drop out.
    const FractionAccountRequest r = may(AccountListing::PorLiquidar);
    EXPECT_EQ(rows(r), (QStringList{// 5 was settled in the period; 4 owed its debit and what was paid later.
                                    "a 3 80,00 30,00", "b 3 0,00 0,00", "b 4 70,00 0,00", "c 2 60,00 0,00",
                                    "c 6 25,00 0,00", "e 11 0,00 50,00", "f 11 20,00 0,00", "f 11 15,00 0,00"}));
    EXPECT_EQ(std::get<ListingReport>(run(r)).values.text(QStringLiteral("tituloListagem")),
              QStringLiteral("Valores em atraso excluindo pagamentos posteriores"));
}

TEST_P(FractionAccountAtDateTest, CreditsLeftOutAndAPeriodWithoutStart)
{
    FractionAccountRequest r = may(AccountListing::ContaCorrente);
    // Leaving credits out must remove kinds e, f and g, so every row left is of kinds a to d.
    r.excluirCreditos = true;
    for (const QString& row : rows(r))
        EXPECT_TRUE(row.startsWith(u'a') || row.startsWith(u'b') || row.startsWith(u'c') || row.startsWith(u'd')) << row.toStdString();
    // From 01-01-1900: nothing is older than the start.
    r = may(AccountListing::ContaCorrente);
    // With no start there is nothing older than the period, so notice 1 becomes an "a" row that
    // shows its full value and its May payment.
    r.period.start.reset();
    QStringList kinds;
    for (const QString& row : rows(r))
        kinds << row.left(1);
    EXPECT_FALSE(kinds.contains(QStringLiteral("d")));
    EXPECT_FALSE(kinds.contains(QStringLiteral("g")));
    EXPECT_TRUE(rows(r).contains(QStringLiteral("a 1 100,00 40,00")));
    // Fraction 2 marked too: its unpaid notice; none marked is refused.
    r.fraccoes << QStringLiteral("   2");
    // Notice 7 is unpaid, so once fraction "   2" is marked it shows as a "c" row.
    EXPECT_TRUE(rows(r).contains(QStringLiteral("c 7 33,00 0,00")));
    r.fraccoes.clear();
    // An empty fraction list is refused, not listed as empty.
    EXPECT_EQ(rows(r), QStringList{QStringLiteral("refused %1").arg(txt::SeleccioneUmaFraccao)});
    // Nothing in the period is still printed.
    r = may(AccountListing::ContaCorrente);
    r.period = {QDate(2020, 1, 1), QDate(2020, 12, 31)};
    // A period with no documents gives a report with no rows rather than a refusal.
    EXPECT_TRUE(rows(r).isEmpty());
}

TEST_P(FractionAccountAtDateTest, TheGroupsCarryTheirRunningBalance)
{
    FractionAccountRequest r = may(AccountListing::ContaCorrente);
    // Grouping by payer with detail switches to report 41.
    r.agruparEntidade = true;
    r.detalhada = true;
    const ListingReport report = std::get<ListingReport>(run(r));
    EXPECT_EQ(report.number, 41);
    // All rows belong to Ana, so layout() makes a single payer group.
    const report::Values v = report.layout(asRows(report.tabela1), {});
    const auto& grupos = *v.findList(QStringLiteral("grupos"));
    ASSERT_EQ(grupos.size(), 1u);
    EXPECT_EQ(grupos[0].text(QStringLiteral("pagador")), QStringLiteral("Ana"));
    // Debits 80 + 45 + 70 + 60 + 25 + 20 + 15 + 25, credits 30 + 45 + 40 + 50.
    EXPECT_EQ(grupos[0].text(QStringLiteral("total_debito")), QStringLiteral("340,00"));
    EXPECT_EQ(grupos[0].text(QStringLiteral("total_credito")), QStringLiteral("165,00"));
    // The last running balance is total debit less total credit, 340,00 - 165,00 = 175,00.
    EXPECT_EQ(grupos[0].findList(QStringLiteral("linhas"))->back().text(QStringLiteral("saldo")), QStringLiteral("175,00"));
}

} // namespace
