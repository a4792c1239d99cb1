// Enters, alters and deletes hand-made notices from a process of its own, as
// a workstation's notice record does. The installation settings come from
// $LUMIRO_SETTINGS.
//
//   notice_record_worker <condominium> <user> <operations> <fraction> <payer> <processing> <paid notice>
//
// Prints "ready" once the database is open; on the line "go" from its input
// it repeats five operations: a notice of 10,00 entered for the fraction's
// payer under the processing, another one, the newest notice altered (its
// value and description), the deletion of the paid notice tried (refused),
// and the newest notice deleted. One line after each: "inserted <number>",
// "altered <number>", "refused <key>" or "deleted <number>"; "done" at the
// end. Before it sends each statement it prints "sql" and waits for a line
// of its input: the test that kills it chooses the statement it dies at.
#include "receivables/NoticeRecord.h"

#include "core/InstallSettings.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"

#include "support/TwoWorkstations.h"
#include "support/WorkerDatabases.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using namespace lumiro;
using receivables::NoticeForm;
using receivables::NoticeRecord;

namespace {

[[noreturn]] void refused(const char* what, const records::Result& r)
{
    throw std::runtime_error(std::string(what) + " refused: " + std::to_string(r.refusal.textId));
}

// The condominium's newest notice (the highest number).
std::int64_t newest(db::Database& db, const QString& cod)
{
    return db.scalar(QStringLiteral("SELECT MAX(CodAviso) FROM TAviso WHERE CodCondominio = ? AND NAviso = "
                                    "(SELECT MAX(NAviso) FROM TAviso WHERE CodCondominio = ?)"),
                     {cod, cod})
        .toInt();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 8) {
        std::fprintf(stderr, "usage: notice_record_worker <condominium> <user> <operations> <fraction> <payer> "
                             "<processing> <paid notice>\n");
        return 2;
    }
    const QString cod = args[1];
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[2];
        auto watched = std::make_unique<test::WatchedDatabase>(test::openWorkerDatabases(session.install));
        test::WatchedDatabase* connection = watched.get();
        session.database = std::move(watched);
        db::Database& db = session.db();
        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        if (in.readLine().trimmed() != QLatin1String("go"))
            return 3;
        connection->listen([&](const QString&) {
            out << "sql\n";
            out.flush();
            if (in.readLine().isNull())
                std::exit(4);
        });
        const int operations = args[3].toInt();
        NoticeRecord record(session, cod);
        for (int i = 0; i < operations; ++i) {
            switch (i % 5) {
            case 0:
            case 1: {
                NoticeForm f;
                f.fraccao = args[4];
                f.codPagador = args[5].toLongLong();
                f.codProcessamento = args[6].toLongLong();
                f.dtEmissao = QStringLiteral("01-03-2024");
                f.dtVencimento = QStringLiteral("10-03-2024");
                f.descricao = QStringLiteral("Limpeza extra");
                f.valor = QStringLiteral("10,00");
                if (const records::Refusal r = record.validate(records::Mode::Insert, f))
                    throw std::runtime_error("insertion refused by its checks: " + std::to_string(r.textId));
                const records::Result r = record.save(records::Mode::Insert, f);
                if (!r.isDone())
                    refused("insertion", r);
                out << "inserted " << record.lastNumber() << "\n";
                break;
            }
            case 2: {
                std::optional<NoticeForm> f = record.read(QString::number(newest(db, cod)));
                if (!f)
                    throw std::runtime_error("no notice to alter");
                f->valor = QString::number(i) + QStringLiteral(",50");
                f->descricao = QStringLiteral("Alterado %1").arg(i);
                const records::Result r = record.save(records::Mode::Alter, *f);
                if (!r.isDone())
                    refused("alteration", r);
                out << "altered " << f->nAviso << "\n";
                break;
            }
            case 3: {
                const std::optional<NoticeForm> f = record.read(args[7]);
                if (!f)
                    throw std::runtime_error("the paid notice is gone");
                const records::Result r = record.remove(*f);
                if (r.isDone() || r.refusal.textId != txt::ExistemRecibosComEsteAviso)
                    throw std::runtime_error("the paid notice's deletion was not refused for its receipts");
                out << "refused " << args[7] << "\n";
                break;
            }
            default: {
                const std::optional<NoticeForm> f = record.read(QString::number(newest(db, cod)));
                if (!f)
                    throw std::runtime_error("no notice to delete");
                const records::Result r = record.remove(*f);
                if (!r.isDone())
                    refused("deletion", r);
                if (!record.lastRemovalConsistent())
                    throw std::runtime_error("the counter disagrees after a deletion");
                out << "deleted " << f->nAviso << "\n";
                break;
            }
            }
            out.flush();
        }
        out << "done\n";
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
