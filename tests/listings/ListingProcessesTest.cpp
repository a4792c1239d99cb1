// Listings made by programs of their own: killed at random moments, and run
// while another program saves receipts.
#include "listings/FractionAccount.h"

#include "core/report/WorkTables.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"
#include "support/Workers.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumiro;
using namespace lumiro::listings;

namespace {

using test::digest;

// A condominium of `fractions` fractions with `perFraction` notices each,
// half of them paid by one receipt each.
void makeCondominium(db::Database& db, int fractions, int perFraction)
{
    // All seeding happens in one transaction, committed at the end.
    db::Transaction tx(db);
    test::addCondominium(db, QStringLiteral("C001"), QStringLiteral("Sol"));
    const std::int64_t payer = test::addPayer(db, QStringLiteral("Ana"));
    for (int f = 1; f <= fractions; ++f) {
        // Codes are right-justified to four characters, e.g. 1 becomes "   1".
        const QString code = QString::number(f).rightJustified(4, QLatin1Char(' '));
        test::addFraction(db, QStringLiteral("C001"), {.codigo = code});
        for (int n = 0; n < perFraction; ++n) {
            const QDate day = QDate(2020, 1, 1).addMonths(n);
            // Notice n is issued n months after 01-01-2020 and is worth 10,00 + 0,37·n, so the
            // values differ from one another.
            const Money value = Money::fromCents(1000 + 37 * n);
            // Even-numbered notices are paid, by one receipt of their full value ten days after
            // issue, and owe nothing; the odd ones owe their whole value.
            const bool paid = n % 2 == 0;
            const std::int64_t aviso = test::addNotice(db, QStringLiteral("C001"),
                                                       {.dtEmissao = day,
                                                        .fraccao = code,
                                                        .pagador = payer,
                                                        .dtVencimento = day.addDays(20),
                                                        .valor = value,
                                                        .debito = paid ? Money() : value});
            if (!paid)
                continue;
            const std::int64_t recibo =
                test::addReceipt(db, QStringLiteral("C001"), {.data = day.addDays(10), .valor = value});
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("CodDoc"), aviso)
                .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
                .set(QStringLiteral("Valor"), value)
                .insert(db);
        }
    }
    tx.commit();
}

FractionAccountRequest everyFraction(int fractions)
{
    FractionAccountRequest r;
    r.condominio = QStringLiteral("C001");
    // The same padded codes as makeCondominium, so every fraction is marked.
    for (int f = 1; f <= fractions; ++f)
        r.fraccoes << QString::number(f).rightJustified(4, QLatin1Char(' '));
    r.detalhada = true;
    return r;
}

} // namespace

// A listing killed at random moments (reading, writing its rows, between
// runs) leaves both database files as they were, and the next listing of
// the workstation opens the work tables at once and shows only its rows.
TEST(ListingCrash, KilledAtRandomMomentsTheFilesStayUnchangedAndTheNextListingIsWhole)
{
    test::ensureApplication();
    test::TestDataFolder folder(db::Backend::Sqlite);
    constexpr int kFractions = 6, kNotices = 40, kKills = 20;
    {
        auto db = folder.open();
        makeCondominium(*db, kFractions, kNotices);
    }
    const InstallSettings& settings = folder.settings();
    // Digests of both database files taken before any worker runs; every kill must leave them the
    // same.
    const QByteArray main = digest(settings.mainDatabasePath());
    const QByteArray accounts = digest(settings.accountsDatabasePath());
    ASSERT_FALSE(main.isEmpty());
    const QProcessEnvironment env = test::workerEnvironment(settings, folder.path(), 5000);
    QStringList codes;
    for (int f = 1; f <= kFractions; ++f)
        codes << QString::number(f);
    const auto startWorker = [&](QProcess& worker, const QString& listings) {
        worker.setProcessEnvironment(env);
        // The arguments are condominium, fraction codes and how many listings to run.
        worker.start(QStringLiteral(LUMIRO_LISTING_WORKER),
                     {QStringLiteral("C001"), codes.join(QLatin1Char(',')), listings});
    };

    // Three listings in a row first: the worker then runs them until it is
    // killed, at a moment among its first three or so.
    QProcess calibration;
    startWorker(calibration, QStringLiteral("3"));
    // The time of three listings bounds the random kill moments.
    const double threeUs = test::timedRun(calibration);
    ASSERT_GT(threeUs, 0) << calibration.readAllStandardError().toStdString();
    // The first killed listing creates the work tables again.
    ASSERT_TRUE(QFile::remove(report::WorkTables::databasePath(settings)));
    test::KillMoments moments{threeUs};
    SCOPED_TRACE("seed " + std::to_string(moments.seed()));
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        QProcess worker;
        // A count of -1 keeps the worker listing until it is killed.
        startWorker(worker, QStringLiteral("-1"));
        ASSERT_TRUE(test::goAndKill(worker, moments)) << worker.readAllStandardError().toStdString();

        EXPECT_EQ(digest(settings.mainDatabasePath()), main);
        EXPECT_EQ(digest(settings.accountsDatabasePath()), accounts);
        report::WorkTables tables(settings);
        // After any kill the next opening of the work tables must succeed at once.
        ASSERT_EQ(tables.open(), report::WorkTables::OpenResult::Opened);
        ListingReport own;
        own.number = 35;
        own.tabela1.columns = {QStringLiteral("Campo1")};
        own.tabela1.add({QStringLiteral("mine %1").arg(i)});
        // Writing a one-row report and reading it back shows that no rows or criteria of the
        // killed listing are left behind.
        const RowsReadBack back = writeWorkRows(tables, own);
        ASSERT_EQ(back.tabela1.size(), 1u);
        EXPECT_EQ(back.tabela1.front().text(u"Campo1"), QStringLiteral("mine %1").arg(i));
        EXPECT_TRUE(back.criterios.empty());
    }
}

class ListingConcurrency : public test::EngineTest {};

// While another program saves receipts, each listing shows one state of the
// database: what its rows say was paid is what the receipts of that state hold.
TEST_P(ListingConcurrency, WhileReceiptsAreSavedEachReportsRowsAddUpToItsTotals)
{
    constexpr int kFractions = 4, kNotices = 30;
    makeCondominium(db(), kFractions, kNotices);
    auto other = test::secondSession(folder(), QStringLiteral("02"));
    std::vector<std::int64_t> open;
    // The open notices are read before the writer starts, so it pays exactly the notices that
    // still owed something.
    for (const db::Row& r : db().query(QStringLiteral("SELECT CodAviso FROM TAviso WHERE Debito <> 0 ORDER BY CodAviso")))
        open.push_back(r.integer(u"CodAviso"));

    std::atomic<bool> stop = false;
    std::atomic<int> saved = 0;
    std::thread writer([&] {
        db::Database& w = other->db();
        for (std::int64_t aviso : open) {
            if (stop)
                break;
            // Each notice is paid in its own transaction: receipt, line and zero debit are
            // committed together, so a reader sees all three or none.
            db::Transaction tx(w);
            const Money value = w.scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"), {aviso}).toMoney();
            const std::int64_t recibo =
                test::addReceipt(w, QStringLiteral("C001"), {.data = QDate(2024, 1, 1), .valor = value});
            test::RowBuilder(QStringLiteral("TLinhasRecibo"))
                .set(QStringLiteral("CodRecibo"), recibo)
                .set(QStringLiteral("CodDoc"), aviso)
                .set(QStringLiteral("TipoDoc"), QStringLiteral("A"))
                .set(QStringLiteral("Valor"), value)
                .insert(w);
            w.exec(QStringLiteral("UPDATE TAviso SET Debito = 0 WHERE CodAviso = ?"), {aviso});
            tx.commit();
            ++saved;
        }
    });
    const FractionAccountRequest request = everyFraction(kFractions);
    int listings = 0;
    // Stops when the writer has saved every receipt, or after 400 listings at most.
    while (saved < int(open.size()) && listings < 400) {
        Money receipts;
        const ListingOutcome outcome = readListing(db(), {}, [&](db::Database& d, const ListingContext& c) {
            ListingOutcome o = listaContaCorrenteFraccoes(d, request, c);
            // The receipt total is read inside the same readListing call as the listing, so both
            // come from one state of the database.
            receipts = d.scalar(QStringLiteral("SELECT SUM(Valor) FROM TRecibo")).toMoney();
            return o;
        });
        ASSERT_TRUE(std::holds_alternative<ListingReport>(outcome));
        Money paid;
        for (const db::Row& row : asRows(std::get<ListingReport>(outcome).tabela1))
            paid += row.money(u"Campo3");
        ASSERT_EQ(paid, receipts) << "listing " << listings;
        ++listings;
    }
    // Stops the writer early if the loop ended on its listing cap.
    stop = true;
    writer.join();
    EXPECT_GT(listings, 0);
}

LUMIRO_BOTH_ENGINES(ListingConcurrency);
