// Runs the current account of a condominium's fractions again and again
// from a process of its own, as a workstation prints it: the listing read
// from the database, its rows written to the workstation's work tables and
// read back. The installation settings come from $LUMIRO_SETTINGS.
//
//   listing_worker <condominium> <fractions, comma-separated> [<listings>]
//
// Prints "ready" once the database is open; on the line "go" from its input
// it runs that many listings and ends, or runs them until it is killed.
// Prints "rows <n>" after each listing whose rows it wrote and read back,
// and "busy" when another program held the work tables.
#include "listings/FractionAccount.h"

#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/WorkTables.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: listing_worker <condominium> <fractions>\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        const InstallSettings settings = InstallSettings::load();
        std::unique_ptr<db::Database> database = db::openDatabases(settings);
        out << "ready\n";
        out.flush();
        if (QTextStream(stdin).readLine().trimmed() != QLatin1String("go"))
            return 4;
        const int runs = args.size() > 3 ? args[3].toInt() : -1;
        listings::FractionAccountRequest request;
        request.condominio = args[1];
        for (const QString& f : args[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
            request.fraccoes << f.rightJustified(4, QLatin1Char(' '));
        request.detalhada = true;
        for (int run = 0; runs < 0 || run < runs; ++run) {
            const listings::ListingOutcome outcome =
                listings::readListing(*database, {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return listings::listaContaCorrenteFraccoes(d, request, c);
                });
            const auto* report = std::get_if<listings::ListingReport>(&outcome);
            if (!report)
                return 3;
            report::WorkTables tables(settings);
            if (tables.open() != report::WorkTables::OpenResult::Opened) {
                out << "busy\n";
                out.flush();
                continue;
            }
            const listings::RowsReadBack rows = listings::writeWorkRows(tables, *report);
            tables.close();
            out << "rows " << rows.tabela1.size() << '\n';
            out.flush();
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
