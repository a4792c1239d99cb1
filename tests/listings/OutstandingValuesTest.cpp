/*
 * Tests listaValoresPorLiquidar, the outstanding values per payer. The listing's rows come back in
 * `criterios`; builtReport lays them out in groups, one per addressee, with a total. The tests
 * cover ordering by total or by name, the minimum and maximum bounds on that total, credits
 * offsetting notices, and choosing notices by due or issue date while credits go by their own
 * date. They also cover addressing a proxy, falling back to a processing's description, and
 * filters that widen or narrow the condominiums or stop the run with a refusal.
 */
#include "listings/OutstandingValues.h"

#include "core/TextIds.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

namespace FILE_LOCAL {
// Takes cents: eur(30000) is 300,00.
Money eur(std::int64_t cents)
{
    return Money::fromCents(cents);
}
} // namespace FILE_LOCAL

// Active C001 (managed by user "Gestora") and inactive C009; payers
// Ana, Bruno and Carla, and Duarte whose mail goes to his proxy.
class OutstandingValuesTest : public test::EngineTest {
protected:
    void seed() override
    {
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora')"));
        test::addCondominium(
            db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Sol"), .codGestor = QStringLiteral("07")});
        // The fourth argument "3" makes C009 inactive, so its notices are left out unless asked
        // for or chosen.
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Fechado"), QStringLiteral("3"));
        const std::int64_t proxy = test::RowBuilder(QStringLiteral("TProcurador"))
                                       .set(QStringLiteral("Nome"), QStringLiteral("Eva Procuradora"))
                                       .set(QStringLiteral("Morada"), QStringLiteral("Rua do Ouro 1"))
                                       .insert(db(), QStringLiteral("CodProcurador"));
        ana_ = test::addPayer(db(), QStringLiteral("Ana"));
        bruno_ = test::addPayer(db(), QStringLiteral("Bruno"));
        carla_ = test::addPayer(db(), QStringLiteral("Carla"));
        // Duarte's row points to a proxy, so his rows are addressed to the proxy's name and
        // address.
        duarte_ = test::payerRow(QStringLiteral("Duarte"))
                      .set(QStringLiteral("CodProcurador"), proxy)
                      .insert(db(), QStringLiteral("CodPagador"));
        // Its Descricao is what a notice with a blank description and this processing falls back
        // to.
        processing_ = test::RowBuilder(QStringLiteral("TProcessamento"))
                          .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
                          .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
                          .set(QStringLiteral("Descricao"), QStringLiteral("Quotas de Abril"))
                          .insert(db(), QStringLiteral("CodProcessamento"));
    }

    // Each notice gets the next number from numero_, shared with credit(), so document numbers
    // never repeat within a test. Valor and Debito are equal, so the whole amount is still owed.
    void notice(const char* condominio, std::int64_t payer, Money debito, QDate emissao = QDate(2025, 4, 1),
                QDate vencimento = QDate(2025, 4, 20), const QString& descricao = QStringLiteral("Quota"),
                std::int64_t proc = 0)
    {
        test::addNotice(db(), QString::fromLatin1(condominio),
                        {.dtEmissao = emissao,
                         .numero = ++numero_,
                         .fraccao = QStringLiteral("   A"),
                         .pagador = payer,
                         .codProc = proc,
                         .dtVencimento = vencimento,
                         .valor = debito,
                         .debito = debito,
                         .descricao = descricao});
    }
    // Valor and Credito are equal, so the whole credit is still unused and counts against the
    // payer's total.
    void credit(std::int64_t payer, Money saldo, QDate data = QDate(2025, 4, 1))
    {
        test::RowBuilder(QStringLiteral("TCredito"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("CodFraccao"), QStringLiteral("   A"))
            .set(QStringLiteral("CodPagador"), payer)
            .set(QStringLiteral("NCredito"), ++numero_)
            .set(QStringLiteral("Data"), data)
            .set(QStringLiteral("Valor"), saldo)
            .set(QStringLiteral("Credito"), saldo)
            .insert(db());
    }

    ListingOutcome run(const OutstandingRequest& r)
    {
        return readListing(db(), ListingContext{}, [&](db::Database& d, const ListingContext& c) {
            return listaValoresPorLiquidar(d, r, c);
        });
    }
    // The report's payers as "addressee: total".
    QStringList payers(const OutstandingRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* report = std::get_if<ListingReport>(&outcome);
        if (!report) {
            ADD_FAILURE() << "no report";
            return {};
        }
        // The rows go in as the second table, with the first table empty.
        const report::BuiltReport built = builtReport(*report, {{}, asRows(report->criterios)}, 0);
        QStringList out;
        for (const report::Values& g : *built.values.findList(QStringLiteral("grupos")))
            out << g.text(QStringLiteral("destinatario")) + QStringLiteral(": ") + g.text(QStringLiteral("total_valor"));
        return out;
    }
    // A refused outcome yields no rows, so the count checks fail instead of the lookups crashing.
    std::vector<db::Row> rows(const OutstandingRequest& r)
    {
        const ListingOutcome outcome = run(r);
        const auto* report = std::get_if<ListingReport>(&outcome);
        return report ? asRows(report->criterios) : std::vector<db::Row>{};
    }

    std::int64_t ana_ = 0, bruno_ = 0, carla_ = 0, duarte_ = 0, processing_ = 0;
    int numero_ = 0;
};

LUMIRO_BOTH_ENGINES(OutstandingValuesTest);

TEST_P(OutstandingValuesTest, PayersAreOrderedByTotalOrNameAndKeptWithinTheBounds)
{
    // Bruno's two notices sum to 1.200,00. Duarte's 80,00 less his 100,00 credit gives -20,00,
    // which ranks last when ordered by total.
    notice("C001", ana_, FILE_LOCAL::eur(30000));
    notice("C001", bruno_, FILE_LOCAL::eur(100000));
    notice("C001", bruno_, FILE_LOCAL::eur(20000));
    notice("C001", carla_, FILE_LOCAL::eur(5000));
    // Duarte owes 80,00 and has a credit of 100,00.
    notice("C001", duarte_, FILE_LOCAL::eur(8000));
    credit(duarte_, FILE_LOCAL::eur(10000));
    OutstandingRequest r;
    r.ordemValor = true;
    EXPECT_EQ(payers(r), (QStringList{QStringLiteral("Bruno: 1.200,00"), QStringLiteral("Ana: 300,00"),
                                      QStringLiteral("Carla: 50,00"), QStringLiteral("Duarte: -20,00")}));
    // Both bounds are inclusive: Ana's 300,00 and Carla's 50,00 stay, Bruno's 1.200,00 is above
    // and Duarte's -20,00 below.
    r.minimo = FILE_LOCAL::eur(5000);
    r.maximo = FILE_LOCAL::eur(30000);
    EXPECT_EQ(payers(r), (QStringList{QStringLiteral("Ana: 300,00"), QStringLiteral("Carla: 50,00")}));
    // Resetting the request orders the payers by name.
    r = {};
    EXPECT_EQ(payers(r), (QStringList{QStringLiteral("Ana: 300,00"), QStringLiteral("Bruno: 1.200,00"),
                                      QStringLiteral("Carla: 50,00"), QStringLiteral("Duarte: -20,00")}));
    // With credits left out, Duarte's total is his notice alone, 80,00.
    r.excluirCreditos = true;
    EXPECT_EQ(payers(r).last(), QStringLiteral("Duarte: 80,00"));
}

TEST_P(OutstandingValuesTest, NoticesAreTakenByTheChosenDateAndCreditsByTheirOwn)
{
    // The first notice is issued 20-04 and due 05-05; the second, a negative debit, is issued
    // 02-05 and due 20-05. The two credits are dated 20-04 and 03-05.
    notice("C001", ana_, FILE_LOCAL::eur(1000), QDate(2025, 4, 20), QDate(2025, 5, 5));
    notice("C001", ana_, FILE_LOCAL::eur(-500), QDate(2025, 5, 2), QDate(2025, 5, 20));   // over-paid
    credit(ana_, FILE_LOCAL::eur(700), QDate(2025, 4, 20));
    credit(ana_, FILE_LOCAL::eur(900), QDate(2025, 5, 3));
    OutstandingRequest r;
    // By due date from 01-05, both notices count (due 05-05 and 20-05). Credits still go by their
    // own date, so only the 03-05 credit of 9,00 appears. Its Campo7 is non-zero, and it is marked
    // " C".
    r.porVencimento = true;
    r.period.start = QDate(2025, 5, 1);
    QStringList seen;
    for (const db::Row& row : rows(r))
        seen << row.money(u"Campo6").format() + (row.money(u"Campo7") != Money() ? QStringLiteral(" C") : QString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("10,00"), QStringLiteral("-5,00"), QStringLiteral("9,00 C")}));
    // By issue date, the 20-04 notice falls before the start; the -5,00 notice and the 9,00 credit
    // remain.
    r.porVencimento = false;
    seen.clear();
    for (const db::Row& row : rows(r))
        seen << row.money(u"Campo6").format();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("-5,00"), QStringLiteral("9,00")}));
}

TEST_P(OutstandingValuesTest, RowsNameTheAddresseeAndFallBackToTheProcessingsDescription)
{
    // A description of only spaces, with a processing set, takes the processing's "Quotas de
    // Abril".
    notice("C001", duarte_, FILE_LOCAL::eur(1000), QDate(2025, 4, 1), QDate(2025, 4, 20), QStringLiteral("  "), processing_);
    // Processing 999999 does not exist, and the description is empty.
    notice("C001", ana_, FILE_LOCAL::eur(1000), QDate(2025, 4, 1), QDate(2025, 4, 20), QString(), 999999);
    const std::vector<db::Row> written = rows({});
    ASSERT_EQ(written.size(), 2u);
    // A proxy's addressee is written as "Ao c. de " plus the proxy's name, a line break and the
    // proxy's address.
    EXPECT_EQ(written[0].text(u"Campo1"), QStringLiteral("Ao c. de Eva Procuradora\nRua do Ouro 1"));
    EXPECT_EQ(written[0].text(u"Campo4"), QStringLiteral("Quotas de Abril"));
    // A processing that is gone leaves the description blank; the row stays.
    EXPECT_EQ(written[1].text(u"Campo2"), QStringLiteral("Ana"));
    EXPECT_TRUE(written[1].text(u"Campo4").trimmed().isEmpty());
}

TEST_P(OutstandingValuesTest, FiltersStopTheRunWhenTheyCannotBeReadAndInactiveCondominiumsCountWhenAsked)
{
    notice("C001", ana_, FILE_LOCAL::eur(1000));
    // Bruno owes only in the inactive C009.
    notice("C009", bruno_, FILE_LOCAL::eur(2000));
    OutstandingRequest r;
    EXPECT_EQ(payers(r), QStringList{QStringLiteral("Ana: 10,00")});
    r.incluirInactivos = true;
    EXPECT_EQ(payers(r), (QStringList{QStringLiteral("Ana: 10,00"), QStringLiteral("Bruno: 20,00")}));
    // Gestora manages C001 only, so even with inactive condominiums included Bruno's C009 notice
    // drops out.
    r.gestor = QStringLiteral("Gestora");
    EXPECT_EQ(payers(r), QStringList{QStringLiteral("Ana: 10,00")});
    r = {};
    // Choosing C009 outright lists it even though incluirInactivos is false.
    r.condominio = QStringLiteral("C009 - Fechado");
    EXPECT_EQ(payers(r), QStringList{QStringLiteral("Bruno: 20,00")});

    struct Case {
        const char* condominio;
        const char* gestor;
        std::int64_t minimo;
        std::int64_t maximo;
        int text;
        OutstandingField field;
    };
    // An unknown condominium code, an unknown manager name and a minimum of 500,00 over a maximum
    // of 100,00 each refuse and name the field to correct.
    const Case cases[] = {
        {"C777 - Antigo", "", 0, 0, txt::RegistoInexistente, OutstandingField::Condominio},
        {"", "Ninguém", 0, 0, txt::RegistoInexistente, OutstandingField::Gestor},
        {"", "", 50000, 10000, txt::OValorMinimoNaoPodeSer, OutstandingField::Valores},
    };
    for (const Case& c : cases) {
        OutstandingRequest bad;
        bad.condominio = QString::fromLatin1(c.condominio);
        bad.gestor = QString::fromUtf8(c.gestor);
        // Bounds are set only for the case that tests them, so the other cases keep the request's
        // defaults.
        if (c.minimo || c.maximo) {
            bad.minimo = FILE_LOCAL::eur(c.minimo);
            bad.maximo = FILE_LOCAL::eur(c.maximo);
        }
        const auto outcome = run(bad);
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.condominio << c.gestor;
        EXPECT_EQ(std::get<Refusal>(outcome).textId, c.text);
        EXPECT_EQ(std::get<Refusal>(outcome).field, int(c.field));
    }
}

} // namespace
