// Bills months of a batch of condominiums from a process of its own, as a
// workstation's periodic run does. The installation settings come from
// $LUMIRO_SETTINGS.
//
//   processing_worker <first month> <last month> <year> <codes, comma-separated> <user>
//
// With first month 0 it reads the month and year to bill from a line of its
// input ("<month> <year>") once the database is open: a test starts it ahead
// and tells it what to bill when its turn comes.
//
// Prints "ready" once the database is open, then one line per month:
// "month <m> estado <e>" when the run went through, "month <m> locked" when
// it was refused for a lock held too long elsewhere, "month <m> anomaly" for
// a numbering anomaly; "done" at the end.
#include "processing/PeriodicRun.h"

#include "core/InstallSettings.h"
#include "core/Numbering.h"
#include "core/db/DatabaseOpener.h"

#include "support/WorkerDatabases.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: processing_worker <first month> <last month> <year> <codes> <user>\n");
        return 2;
    }
    int first = args[1].toInt();
    int last = args[2].toInt();
    int year = args[3].toInt();
    const QStringList codes = args[4].split(QLatin1Char(','), Qt::SkipEmptyParts);

    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[5];
        session.database = test::openWorkerDatabases(session.install);
        out << "ready\n";
        out.flush();
        if (first == 0) {
            QTextStream in(stdin);
            const QStringList told = in.readLine().split(QLatin1Char(' '));
            first = last = told.value(0).toInt();
            year = told.value(1).toInt();
        }

        processing::RunRequest request;
        request.mode = processing::RunMode::Batch;
        for (const QString& code : codes)
            request.lote.push_back({code, QString(), true});
        request.ano = year;
        processing::InsuranceStep noInsurance;
        for (int month = first; month <= last; ++month) {
            request.mes = month;
            try {
                processing::PeriodicRun run(session, noInsurance);
                const processing::RunResult r = run.run(request, [](const processing::RunQuestion&) { return true; });
                out << "month " << month << " estado " << r.estado << '\n';
            } catch (const NumberingError&) {
                out << "month " << month << " anomaly\n";
            } catch (const db::DbError& e) {
                if (!e.isLock())
                    throw;
                out << "month " << month << " locked\n";
            }
            out.flush();
        }
        out << "done\n";
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %d: %s\n", e.legacyNumber(), e.engineMessage().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}
