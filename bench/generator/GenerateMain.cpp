// lumiro_generate: builds the large database of a management firm, for
// benchmarks and for trying the program on realistic volumes.
#include "LargeDatabase.h"

#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lumiro;

// Reads the options, lays those given over the installation settings, checks the numbers,
// generates the firm and prints what was written; exits with 2 on bad arguments, 1 on any error
// while generating and 0 on success.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumiro_generate"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a new Lumiro database with the data of a condominium-management firm. "
        "The server's password is the database password of the installation settings."));
    parser.addHelpOption();
    // Defaults are given as text and converted only after parsing, so every number is checked in
    // one place below.
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("1.0 is 200 condominiums (default 1.0)."), QStringLiteral("S"), QStringLiteral("1.0"));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years of monthly history (default 10)."), QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption lastYear(QStringLiteral("last-year"), QStringLiteral("Last year of the history (default 2024)."), QStringLiteral("YYYY"), QStringLiteral("2024"));
    // Has no default: only when given does it replace the backend of the installation settings.
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite or postgres (default: the installation's)."), QStringLiteral("ENGINE"));
    const QCommandLineOption dataFolder(QStringLiteral("data-folder"), QStringLiteral("Data folder of the new database files (sqlite)."), QStringLiteral("DIR"));
    const QCommandLineOption host(QStringLiteral("server-host"), QStringLiteral("Database server (postgres)."), QStringLiteral("HOST"));
    const QCommandLineOption port(QStringLiteral("server-port"), QStringLiteral("Server port (postgres)."), QStringLiteral("PORT"));
    const QCommandLineOption database(QStringLiteral("server-database"), QStringLiteral("An empty database on the server (postgres)."), QStringLiteral("NAME"));
    const QCommandLineOption user(QStringLiteral("server-user"), QStringLiteral("Server login (postgres)."), QStringLiteral("USER"));
    const QCommandLineOption longAccounts(QStringLiteral("long-accounts"),
                                          QStringLiteral("Accounts of general use of this many movements each, "
                                                         "comma-separated (default none)."),
                                          QStringLiteral("N,N..."));
    parser.addOptions({seed, scale, years, lastYear, engine, dataFolder, host, port, database, user, longAccounts});
    // Handles --help itself, and stops the program on an unknown option, before any settings are
    // read.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Each server or folder option replaces one field of the loaded settings; the fields of
    // options not given keep the installation's values.
    InstallSettings settings = InstallSettings::load();
    if (parser.isSet(engine)) {
        // Lowered first, so "Postgres" or "SQLITE" are accepted as well.
        const QString e = parser.value(engine).toLower();
        if (e != QLatin1String("sqlite") && e != QLatin1String("postgres")) {
            err << "--engine must be sqlite or postgres\n";
            return 2;
        }
        settings.backend = e == QLatin1String("postgres") ? db::Backend::Postgres : db::Backend::Sqlite;
    }
    if (parser.isSet(dataFolder))
        settings.dataFolder = parser.value(dataFolder);
    if (parser.isSet(host))
        settings.server.host = parser.value(host);
    if (parser.isSet(port))
        settings.server.port = parser.value(port).toInt();
    if (parser.isSet(database))
        settings.server.database = parser.value(database);
    if (parser.isSet(user))
        settings.server.user = parser.value(user);

    bench::GeneratorOptions options;
    bool ok = true;
    // The seed is read as unsigned, so a negative seed fails the conversion and is reported below.
    options.seed = parser.value(seed).toULongLong(&ok);
    bool scaleOk = true;
    options.scale = parser.value(scale).toDouble(&scaleOk);
    bool yearsOk = true, lastOk = true;
    options.years = parser.value(years).toInt(&yearsOk);
    options.lastYear = parser.value(lastYear).toInt(&lastOk);
    bool longOk = true;
    // Each comma-separated piece is trimmed and must be a number above zero: "5000, 20000" gives
    // two accounts, while "5000," fails on its empty piece and "0" fails the sign test.
    if (parser.isSet(longAccounts))
        for (const QString& n : parser.value(longAccounts).split(QLatin1Char(','))) {
            bool numberOk = false;
            options.longAccounts.push_back(n.trimmed().toInt(&numberOk));
            longOk = longOk && numberOk && options.longAccounts.back() > 0;
        }
    // One message covers every bad number, so the user sees the rules of all five options at once.
    if (!ok || !scaleOk || !yearsOk || !lastOk || !longOk || options.scale <= 0 || options.years < 1) {
        err << "--seed, --scale, --years, --last-year and --long-accounts take positive numbers\n";
        return 2;
    }

    try {
        // Started before the databases are opened, so the time printed includes opening as well as
        // generating.
        QElapsedTimer timer;
        timer.start();
        auto db = db::openDatabases(settings);
        // The callback flushes after each line, so progress shows at once even when the output
        // goes to a file or a pipe.
        const bench::GeneratedCounts c = bench::generateLargeDatabase(*db, options, [&out](const QString& m) {
            out << m << '\n';
            out.flush();
        });
        // Counts come from the generator's own tally, not from reading the tables back.
        out << "condominiums " << c.condominiums << ", zones " << c.zones << ", fractions " << c.fractions
            << ", payers " << c.payers << ", third parties " << c.suppliers << '\n'
            << "charge runs " << c.processings << ", notices " << c.notices << ", receipts " << c.receipts
            << " (lines " << c.receiptLines << "), credits " << c.credits << '\n'
            << "expenses and revenues " << c.expenses << " (zone lines " << c.expenseLines << "), bank movements "
            << c.movements << '\n'
            << "documents " << c.documents() << " in " << timer.elapsed() / 1000.0 << " s\n";
        // The damaged documents are printed so the start-up checks can later be compared against
        // exactly these numbers.
        const bench::PlantedFaults& f = c.faults;
        out << "planted faults: notices without fraction " << f.noticesWithoutFraction << ", without payer "
            << f.noticesWithoutPayer << "; receipts without payer " << f.receiptsRepairable << " (+"
            << f.receiptsUnrepairable << " unrepairable); credits without payer " << f.creditsWithoutPayer
            << "; expenses unbalanced " << f.expensesUnbalanced << ", without lines " << f.expensesWithoutLines
            << ", without charge run " << f.expensesWithoutRun << "; payers with \"_\" " << f.payersWithPlaceholders
            << '\n';
    } catch (const db::OpenError& e) {
        err << e.message() << '\n';
        return 1;
    } catch (const db::DbError& e) {
        err << "database error " << e.legacyNumber() << ": " << e.engineMessage() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
