// Issues receipt numbers in one condominium, one transaction per receipt, as
// a document writer does: banner, number, receipt and its line, check,
// commit. The installation settings come from $LUMIRO_SETTINGS.
//
//   numbering_worker <condominium> <count> <user> [fail-every]
//
// With fail-every k, every k-th attempt fails after writing (a failure
// injected before the commit) and must leave nothing behind. A refused
// attempt (lock held too long elsewhere) is tried again. Prints one line per
// receipt issued ("N <number>") and a summary ("issued <n> locked <n>
// injected <n> anomalies <n>").
#include "core/InstallSettings.h"
#include "core/Log.h"
#include "core/Numbering.h"
#include "core/db/DatabaseOpener.h"

#include "support/WorkerDatabases.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: numbering_worker <condominium> <count> <user> [fail-every]\n");
        return 2;
    }
    const QString cod = args[1];
    const int count = args[2].toInt();
    const QString user = args[3];
    const int failEvery = args.size() > 4 ? args[4].toInt() : 0;

    QTextStream out(stdout);
    try {
        const InstallSettings settings = InstallSettings::load();
        std::unique_ptr<db::Database> db = test::openWorkerDatabases(settings);
        WorkstationLog log(*db, settings.dataFolder, QStringLiteral("worker-") + user);
        DocumentNumbering numbering(*db, log, user);
        int issued = 0, locked = 0, injected = 0, anomalies = 0, attempt = 0;
        while (issued < count) {
            ++attempt;
            try {
                db::Transaction tx(*db);
                const int n = numbering.issue(ContadorRecibo, cod, QStringLiteral("Recebimento por Fracção"));
                const std::int64_t codRecibo = db->insert(
                    QStringLiteral("INSERT INTO TRecibo (NRecibo, CodCondominio, Data, Valor, CriadoPor) VALUES (?, ?, ?, ?, ?)"),
                    {n, cod, QDate::currentDate(), Money::fromCents(1000), user}, QStringLiteral("CodRecibo"));
                db->exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, 'A', ?)"),
                         {codRecibo, attempt, Money::fromCents(1000)});
                if (failEvery > 0 && attempt % failEvery == 0)
                    throw std::runtime_error("injected failure");
                numbering.confirm(ContadorRecibo, cod, n);
                tx.commit();
                numbering.closeBanner();
                ++issued;
                out << "N " << n << '\n';
            } catch (const NumberingError&) {
                ++anomalies;
            } catch (const db::DbError& e) {
                numbering.closeBanner(e.engineMessage());
                if (!e.isLock())
                    throw;
                ++locked;
            } catch (const std::runtime_error& e) {
                numbering.closeBanner(QString::fromUtf8(e.what()));
                ++injected;
            }
        }
        out << "issued " << issued << " locked " << locked << " injected " << injected << " anomalies " << anomalies
            << '\n';
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "database error %d: %s\n", e.legacyNumber(), e.engineMessage().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}
