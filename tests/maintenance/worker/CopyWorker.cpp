// Copies a condominium from a process of its own, as an administrator's
// workstation does. The installation settings come from $LUMIRO_SETTINGS.
//
//   copy_worker copy <source> <new code> [<stage text> [hold]]
//
// With a stage text the process kills itself (SIGKILL) when the copy reaches
// that stage, or with "hold" prints "inside" there and waits for a line on
// its input before going on. Without, it prints "ready" once the databases
// are open and waits for a line before copying. At the end it prints
// "done <text>", the text id the window would show.
#include "maintenance/CondominiumCopy.h"

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/db/DatabaseOpener.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream in(stdin);
    const QStringList args = app.arguments().mid(1);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.database = db::openDatabases(session.install);
        session.userLevel = 5;
        const int stopAt = args.value(3).toInt();
        const bool hold = args.value(4) == QLatin1String("hold");
        if (stopAt == 0) {
            out << "ready\n";
            out.flush();
            in.readLine();
        }
        const maintenance::CopyStages stages = [&](int stage) {
            if (stage != stopAt)
                return;
            if (!hold)
                std::raise(SIGKILL);
            out << "inside\n";
            out.flush();
            in.readLine();
        };
        const maintenance::CopyOutcome o = maintenance::copyCondominium(session, args.value(1), args.value(2), {}, stages);
        out << "done " << o.text << '\n';
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
