// Runs the consistency check's document checks, repairs included, from a
// process of its own, as an administrator's workstation does. The
// installation settings come from $LUMIRO_SETTINGS.
//
//   maintenance_worker [valores]
//
// Prints "ready" once the database is open, waits for a line of its input,
// then runs every document check (with "valores": the values check of every
// condominium instead) and prints "done <rows repaired>".
#include "maintenance/ConsistencyCheck.h"

#include "core/InstallSettings.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/db/DatabaseOpener.h"

#include "support/WorkerDatabases.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.database = test::openWorkerDatabases(session.install);
        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        in.readLine();

        maintenance::ConsistencyRequest request;
        if (app.arguments().contains(QStringLiteral("valores"))) {
            request.checks = {maintenance::Check::Valores};
            for (const BatchCondominium& c : maintenance::everyCondominium(session.db()))
                request.valores << c.codigo;
        } else {
            request.checks = {maintenance::Check::Avisos, maintenance::Check::Recibos, maintenance::Check::Creditos,
                              maintenance::Check::Despesas};
        }
        request.hoje = QDate::currentDate();
        // The checks run as the administrator, who may repair.
        session.userLevel = rights::kAdministratorLevel;
        request.repairer = &session;
        const maintenance::ConsistencyResult r = maintenance::runConsistencyCheck(session.db(), request);
        out << "done " << r.repairs.total() << '\n';
        out.flush();
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %d: %s\n", e.legacyNumber(), e.engineMessage().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}
