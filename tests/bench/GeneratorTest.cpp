/*
 * Builds a synthetic database from a seed, scale and number of years, then checks the result on
 * each engine. The checks cover the counts it reports, that the start-up checks find exactly the
 * faults the generator planted, that a second generation into the same database throws, and that
 * new inserts get keys above the generated ones. A separate test compares a fingerprint of the
 * data across SQLite and, when a server is available, Postgres, and against another seed. The
 * fingerprint is a list of text lines, so two databases compare line by line.
 */
#include "generator/LargeDatabase.h"

#include "generator/FirmChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace lumiro;

namespace {

// A fingerprint of the generated data: counts and sums that any difference
// in the generation would change.
QStringList fingerprint(db::Database& db)
{
    QStringList out;
    // The queries run in a fixed order, so equal data always yields equal lists. The last two
    // queries add text columns, so a difference in generated names or bank numbers shows as well
    // as one in amounts.
    for (const char* sql : {
             "SELECT COUNT(*), SUM(Valor), SUM(Debito), MAX(NAviso) FROM TAviso",
             "SELECT COUNT(*), SUM(Valor), SUM(CodPagador), MAX(NRecibo) FROM TRecibo",
             "SELECT COUNT(*), SUM(Valor) FROM TLinhasRecibo",
             "SELECT COUNT(*), SUM(Valor), SUM(Credito) FROM TCredito",
             "SELECT COUNT(*), SUM(Valor), SUM(NDespesa), SUM(NReceita) FROM TDespesa",
             "SELECT COUNT(*), SUM(Valor) FROM TLinhasDespesa",
             "SELECT COUNT(*), SUM(Valor) FROM contas.TMovimentos",
             "SELECT COUNT(*), SUM(Permilagem) FROM TFraccao",
             "SELECT Nome, Morada, NContribuinte FROM TCondominio ORDER BY CodCondominio",
             "SELECT Nome, NIB FROM TPagador WHERE CodPagador = (SELECT MAX(CodPagador) FROM TPagador)",
         }) {
        // Each row becomes one line, with its cells turned to text and joined by '|'. Aggregate
        // queries give exactly one line each.
        for (const db::Row& r : db.query(QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i)
                cells << r.at(i).toText();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

bench::GeneratorOptions small()
{
    bench::GeneratorOptions o;
    // A fixed seed makes the counts checked below reproducible on every run.
    o.seed = 7;
    o.scale = 0.005; // one condominium
    // Three years is 36 months; the notice count below is 30 fractions times 36.
    o.years = 3;
    return o;
}

} // namespace

class Generator : public test::EngineTest {};
LUMIRO_BOTH_ENGINES(Generator);

// The start-up checks find exactly what was planted, and the server's key
// generators continue after the generated keys.
TEST_P(Generator, StartupChecksFindThePlantedFaults)
{
    const bench::GeneratedCounts c = bench::generateLargeDatabase(db(), small());
    EXPECT_EQ(c.condominiums, 1);
    EXPECT_EQ(c.fractions, 30);
    // One notice per fraction per month: 30 × 36 = 1080.
    EXPECT_EQ(c.notices, 30 * 36);
    EXPECT_GT(c.receipts, 0);
    EXPECT_GT(c.expenses, 0);
    EXPECT_GT(c.movements, 0);

    const bench::PlantedFaults& f = c.faults;
    const bench::FirmChecks found;
    // An empty result means the checks left nothing unresolved. The counters on `found` then hold
    // what the run repaired or listed, and these are compared with the planted counts.
    EXPECT_TRUE(found.checks.run(db()).empty());
    EXPECT_EQ(found.documents->repairedReceipts, f.receiptsRepairable);
    EXPECT_EQ(*found.payersCleaned, f.payersWithPlaceholders);
    EXPECT_EQ(std::int64_t(found.documents->all().size()),
              f.noticesWithoutFraction + f.noticesWithoutPayer + f.receiptsUnrepairable + f.creditsWithoutPayer);
    EXPECT_EQ(std::int64_t(found.expenseDocuments->size()), f.expensesUnbalanced + f.expensesWithoutLines + f.expensesWithoutRun);

    // Generating into a database that already holds generated data is refused with
    // std::runtime_error.
    EXPECT_THROW(bench::generateLargeDatabase(db(), small()), std::runtime_error);
    const std::int64_t before = db().scalar(QStringLiteral("SELECT MAX(CodAviso) FROM TAviso")).toInt();
    // CodAviso is left out, so the engine picks the key. It must come out above the largest
    // generated key, which shows that the key generator was moved past the keys the generator
    // wrote itself.
    const std::int64_t key = db().insert(QStringLiteral("INSERT INTO TAviso (NAviso, CodCondominio) VALUES (?, ?)"),
                                         {9999, QStringLiteral("0001")}, QStringLiteral("CodAviso"));
    EXPECT_GT(key, before);
}

// The same seed gives the same data on both engines; another seed does not.
// Two condominiums: the second is a large building of 100 fractions in four
// zones, billed every month like the first.
TEST(GeneratorSeed, SameSeedSameDataOnBothEngines)
{
    bench::GeneratorOptions o = small();
    // Scale 0.01 gives two condominiums: 30 + 100 = 130 fractions. Over two years that is 130 × 24
    // = 3120 notices.
    o.scale = 0.01;
    o.years = 2;
    test::TestSession sqlite(db::Backend::Sqlite);
    const bench::GeneratedCounts c = bench::generateLargeDatabase(sqlite.db(), o);
    const QStringList expected = fingerprint(sqlite.db());
    EXPECT_EQ(c.condominiums, 2);
    EXPECT_EQ(c.fractions, 130);
    EXPECT_EQ(c.notices, 130 * 24);
    const auto large = sqlite.db().queryOne(
        QStringLiteral("SELECT COUNT(*) AS n, SUM(Permilagem) AS p, COUNT(DISTINCT CodZona) AS z FROM TFraccao "
                       "WHERE CodCondominio = '0002'"));
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->integer(u"n"), 100);
    EXPECT_EQ(large->integer(u"z"), 4);
    // The 100 fractions of the large building share a per-mille total of exactly 1000.
    EXPECT_EQ(large->money(u"p"), Money::fromUnits(1000));

    // The Postgres comparison runs only when a server is reachable; otherwise only the SQLite side
    // and the other-seed check run.
    if (test::postgresAvailable()) {
        test::TestSession server(db::Backend::Postgres);
        bench::generateLargeDatabase(server.db(), o);
        EXPECT_EQ(fingerprint(server.db()), expected);
    }

    test::TestSession other(db::Backend::Sqlite);
    // With seed 8, at least one fingerprint line must differ from the seed 7 run.
    o.seed = 8;
    bench::generateLargeDatabase(other.db(), o);
    EXPECT_NE(fingerprint(other.db()), expected);
}
