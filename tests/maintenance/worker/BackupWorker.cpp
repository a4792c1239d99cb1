// Backs up or restores the databases from a process of its own, as an
// administrator's workstation does, and stops dead at a named moment. The
// installation settings come from $LUMIRO_SETTINGS.
//
//   backup_worker backup|restore <main copy> [<step> <n>]
//   backup_worker repair - [<step> <n>]
//   backup_worker hold
//   backup_worker write <code>
//
// With a step, the process kills itself (SIGKILL) the n-th time the
// operation reaches it; otherwise it prints "done <1 or 0>" at the end.
// "hold" opens the databases, prints "ready" and keeps them open until a
// line comes on its input. "write" prints "writing", then adds an
// action and a bank account of that code in one transaction (waiting
// for the files as long as its settings say) and prints "done 1".
#include "maintenance/Backup.h"
#include "maintenance/Repair.h"

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/db/Database.h"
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
    const QStringList args = app.arguments().mid(1);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.database = db::openDatabases(session.install);
        session.userLevel = 5;
        if (args.value(0) == QLatin1String("hold")) {
            out << "ready\n";
            out.flush();
            QTextStream(stdin).readLine();
            return 0;
        }
        if (args.value(0) == QLatin1String("write")) {
            out << "writing\n";
            out.flush();
            const QString code = args.value(1);
            db::Transaction tx(*session.database);
            session.database->exec(QStringLiteral("INSERT INTO TAccao (Descricao) VALUES (?)"), {code});
            session.database->exec(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta) VALUES (?, ?)"),
                                   {QStringLiteral("Banco ") + code, code});
            tx.commit();
            out << "done 1\n";
            out.flush();
            return 0;
        }
        const QString stopAt = args.value(2);
        const int nth = args.value(3).toInt();
        int reached = 0;
        const maintenance::Steps steps = [&](const QString& step) {
            if (step == stopAt && ++reached == nth)
                std::raise(SIGKILL);
        };
        if (args.value(0) == QLatin1String("repair")) {
            const maintenance::Outcome o = maintenance::repairDatabases(session, steps);
            out << "done " << (o.done ? 1 : 0) << '\n';
            out.flush();
            return 0;
        }
        const bool restoring = args.value(0) == QLatin1String("restore");
        const maintenance::CopyChoice choice = restoring ? maintenance::chooseRestoreSource(session.install, args.value(1))
                                                         : maintenance::chooseBackupTarget(session.install, args.value(1));
        if (!choice.accepted()) {
            std::fprintf(stderr, "refused: %d\n", choice.refusal);
            return 2;
        }
        const maintenance::Outcome o = restoring ? maintenance::restore(session, choice, steps)
                                                 : maintenance::backup(session, choice, steps);
        out << "done " << (o.done ? 1 : 0) << '\n';
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
