/*
 * Tests readListing, which hands a callback the database and returns its ListingOutcome: a
 * ListingReport, a Refusal or Cancelled. The tests show the callback sees one state of the data
 * and cannot write, and that a failure inside ends the read and reaches the caller. They also show
 * that buildByNumber turns a report outcome into a BuiltReport, and that registerListing ties a
 * report number to a function whose request is filled from "key=value" arguments.
 * LUMIRO_BOTH_ENGINES runs every test on both database engines.
 */
#include "listings/Listing.h"

#include "core/TextIds.h"
#include "core/Texts.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

class ListingTest : public test::EngineTest {
protected:
    // Every receipt the helpers write refers to condominium C001, so it must exist before any test
    // runs.
    void seed() override { test::addCondominium(db(), QStringLiteral("C001"), QStringLiteral("Sol")); }

    // Takes the connection to count on, so one helper can read through the listing's handle, the
    // second session or the test's own handle.
    std::int64_t receipts(db::Database& on)
    {
        return on.scalar(QStringLiteral("SELECT COUNT(*) FROM TRecibo")).toInt();
    }
    // Static and committed at once, so the 5,00 receipt is visible to other sessions as soon as
    // this returns.
    static void receipt(db::Database& on)
    {
        db::Transaction t(on);
        test::addReceipt(on, QStringLiteral("C001"), {.valor = Money::fromCents(500)});
        t.commit();
    }
};

// A listing of the receipts' amounts: one row each, laid out as "linhas".
ListingReport receiptsReport(db::Database& db)
{
    // Number 35 is what buildByNumber is asked for later; asking it for 36 with this outcome
    // throws.
    ListingReport report{.number = 35, .captionText = txt::ContasCorrentes};
    // Each add must supply one value per column: the `wrong` case below, with one column and two
    // values, throws invalid_argument.
    report.tabela1.columns = {QStringLiteral("Campo1"), QStringLiteral("Campo3"), QStringLiteral("Campo14")};
    db.forEach(QStringLiteral("SELECT CodRecibo, Valor FROM TRecibo ORDER BY CodRecibo"), {}, [&](const db::Row& r) {
        // Every row gets the same date, 01-03-2025, which the layout test reads back as
        // "01-03-2025".
        report.tabela1.add({r.text(u"CodRecibo"), r.money(u"Valor"), QDate(2025, 3, 1)});
        return true;
    });
    report.values.set(QStringLiteral("periodo"), QStringLiteral("Até 31-12-2025"));
    // The layout receives tabela1 as typed rows named after the columns, so Campo3 reads back as
    // money and Campo14 as a date. Each row becomes one entry of the list "linhas", and the second
    // table is ignored.
    report.layout = [](const std::vector<db::Row>& tabela1, const std::vector<db::Row>&) {
        report::Values v;
        for (const db::Row& r : tabela1) {
            report::Values& item = v.append(QStringLiteral("linhas"));
            item.set(QStringLiteral("valor"), r.money(u"Campo3"));
            item.set(QStringLiteral("data"), r.date(u"Campo14"));
        }
        return v;
    };
    return report;
}

} // namespace

TEST_P(ListingTest, AListingSeesOneStateOfTheDatabaseAndWritesNothing)
{
    receipt(db());
    // With no busy timeout, the embedded engine turns the second session's blocked write into an
    // immediate DbError instead of a wait.
    folder().settings().busyTimeoutMs = 0;
    auto other = test::secondSession(folder(), QStringLiteral("02"));
    std::int64_t before = -1;
    std::int64_t after = -1;
    bool otherSaved = false;
    // The callback returns Cancelled, so the test can check that readListing hands the callback's
    // outcome back unchanged.
    const ListingOutcome outcome = readListing(db(), {}, [&](db::Database& d, const ListingContext&) -> ListingOutcome {
        before = receipts(d);
        // Another workstation saves a receipt meanwhile: on the server it is
        // stored but not seen here; the embedded engine keeps it waiting.
        try {
            receipt(other->db());
            otherSaved = true;
        } catch (const db::DbError&) {
        }
        after = receipts(d);
        // A listing never writes.
        EXPECT_THROW(d.exec(QStringLiteral("DELETE FROM TRecibo")), db::DbError);
        return Cancelled{};
    });
    EXPECT_TRUE(std::holds_alternative<Cancelled>(outcome));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // Only the Postgres backend lets the second session commit during the read. The embedded
    // engine throws, and the catch above records that.
    EXPECT_EQ(otherSaved, GetParam() == db::Backend::Postgres);
    // Once it ended, writes go through again and the other's receipt is seen.
    if (!otherSaved)
        receipt(other->db());
    receipt(db());
    EXPECT_EQ(receipts(db()), 3);
}

TEST_P(ListingTest, AFailureInsideEndsTheReadAndGoesThrough)
{
    // The query on a table that does not exist throws inside the callback, and that DbError must
    // reach the caller.
    EXPECT_THROW(readListing(db(), {},
                             [](db::Database& d, const ListingContext&) -> ListingOutcome {
                                 d.scalar(QStringLiteral("SELECT COUNT(*) FROM TNaoExiste"));
                                 return Cancelled{};
                             }),
                 db::DbError);
    // No transaction is left open after the failure, so the next write commits normally.
    EXPECT_FALSE(db().inTransaction());
    receipt(db());
    EXPECT_EQ(receipts(db()), 1);
}

TEST_P(ListingTest, TheReportIsLaidOutFromItsTypedRowsAndRefusalsBecomeMessages)
{
    receipt(db());
    // Raw units are finer than cents: 5000 raw formats as "0,50", while fromCents(500) in
    // receipt() gives "5,00".
    test::addReceipt(db(), QStringLiteral("C001"), {.valor = Money::fromRaw(5000)}); // 0,50: never ",50"
    const ListingOutcome outcome = readListing(db(), {}, [](db::Database& d, const ListingContext&) -> ListingOutcome {
        return receiptsReport(d);
    });
    // Language offset 0 selects the caption text "Contas correntes" for txt::ContasCorrentes.
    const report::BuiltReport built = buildByNumber(35, outcome, 0);
    EXPECT_EQ(built.title, QStringLiteral("Contas correntes"));
    EXPECT_EQ(built.values.text(QStringLiteral("periodo")), QStringLiteral("Até 31-12-2025"));
    const auto& rows = *built.values.findList(QStringLiteral("linhas"));
    ASSERT_EQ(rows.size(), 2u);
    // Rows follow CodRecibo order: the committed 5,00 receipt first, then 0,50.
    EXPECT_EQ(rows[0].text(QStringLiteral("valor")), QStringLiteral("5,00"));
    EXPECT_EQ(rows[1].text(QStringLiteral("valor")), QStringLiteral("0,50"));
    EXPECT_EQ(rows[1].text(QStringLiteral("data")), QStringLiteral("01-03-2025"));

    // Asked for another number, or refused: the reason, not a report.
    EXPECT_THROW(buildByNumber(36, outcome, 0), std::invalid_argument);
    try {
        // A refusal builds no report. Its text id, resolved at offset 0, becomes the exception's
        // message.
        buildByNumber(35, ListingOutcome(Refusal{txt::SeleccioneUmaFraccao, 1}), 0);
        ADD_FAILURE() << "a refusal built a report";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Seleccione uma fracção!"));
    }
    ListingReport wrong;
    wrong.tabela1.columns = {QStringLiteral("Campo1")};
    EXPECT_THROW(wrong.tabela1.add({1, 2}), std::invalid_argument);
}

TEST_P(ListingTest, ARegisteredListingPrintsFromTheCommandLine)
{
    struct Request {
        QString condominio;
    };
    report::ReportRegistry registry;
    // Report 35 is bound to a function that refuses when condominio is empty and otherwise lists
    // the receipts. OptionFields maps the argument key "condominio" onto Request::condominio.
    registerListing<Request>(
        registry, report::ReportNumber<Request>{35},
        [](db::Database& d, const Request& request, const ListingContext&) -> ListingOutcome {
            if (request.condominio.isEmpty())
                return Refusal{txt::CondominioEDePreenchimentoObrigatorio, 1};
            return receiptsReport(d);
        },
        report::OptionFields<Request>().field("condominio", &Request::condominio));
    receipt(db());
    const report::BuiltReport built =
        registry.buildFromArguments(35, db(), {QStringLiteral("condominio=C001")}, {.languageOffset = 0, .userName = QString(), .printedAt = QDateTime::currentDateTime()});
    EXPECT_EQ(built.values.findList(QStringLiteral("linhas"))->size(), 1u);
    EXPECT_FALSE(built.values.text(QStringLiteral("dataImpressao")).isEmpty());
    // Without arguments condominio stays empty, so the function refuses and buildFromArguments
    // throws invalid_argument.
    EXPECT_THROW(registry.buildFromArguments(35, db(), {}, {}), std::invalid_argument);
}

LUMIRO_BOTH_ENGINES(ListingTest);
