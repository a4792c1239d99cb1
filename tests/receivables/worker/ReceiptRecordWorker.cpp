// Alters and deletes receipts from a process of its own, as a workstation's
// receipt record does. The installation settings come from $LUMIRO_SETTINGS.
//
//   receipt_record_worker <condominium> <user> <operations>
//   receipt_record_worker <condominium> <user> <operations> credits <payer> <fraction> <account>
//
// Prints "ready" once the database is open; on the line "go" from its input
// it takes the condominium's newest receipt again and again: every other
// time it moves the receipt's date on by one day (a new bank movement),
// otherwise it deletes it; "altered <number>" or "deleted <number>" after
// each, "done" at the end or when no receipt is left.
//
// With "credits" it enters the payer's advances of 10,00 by transfer to the
// account instead, deleting the newest credit after every second one;
// "inserted <number>" or "deleted <number>" after each.
#include "receivables/CreditRecord.h"
#include "receivables/ReceiptRecord.h"

#include "banking/FormaPagamento.h"

#include "core/Dates.h"
#include "core/InstallSettings.h"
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
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: receipt_record_worker <condominium> <user> <operations>\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[2];
        session.database = test::openWorkerDatabases(session.install);
        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        if (in.readLine().trimmed() != QLatin1String("go"))
            return 3;
        const int operations = args[3].toInt();
        if (args.size() > 7 && args[4] == QLatin1String("credits")) {
            receivables::CreditRecord credits(session, args[1]);
            for (int i = 0; i < operations; ++i) {
                if (i % 3 == 2) {
                    const db::Value newest = session.db().scalar(
                        QStringLiteral("SELECT MAX(CodCredito) FROM TCredito WHERE CodCondominio = ? AND NCredito = "
                                       "(SELECT MAX(NCredito) FROM TCredito WHERE CodCondominio = ?)"),
                        {args[1], args[1]});
                    const std::optional<receivables::CreditoForm> form =
                        newest.isNull() ? std::nullopt : credits.read(QString::number(newest.toInt()));
                    if (!form)
                        continue;
                    const records::Result r = credits.remove(*form);
                    if (!r.isDone())
                        throw std::runtime_error("deletion refused: " + std::to_string(r.refusal.textId));
                    out << "deleted " << form->nCredito << "\n";
                } else {
                    receivables::CreditoForm f = credits.cleared(records::Mode::Insert, {});
                    f.fraccao = args[6];
                    f.codPagador = args[5].toLongLong();
                    f.pagador = QStringLiteral("Worker");
                    f.data = QStringLiteral("10-06-2024");
                    f.valor = QStringLiteral("10");
                    f.forma = banking::forma::Transferencia;
                    f.codConta = args[7].toLongLong();
                    const records::Result r = credits.save(records::Mode::Insert, f);
                    if (!r.isDone())
                        throw std::runtime_error("insertion refused: " + std::to_string(r.refusal.textId));
                    out << "inserted " << r.key << "\n";
                }
                out.flush();
            }
            out << "done\n";
            out.flush();
            return 0;
        }
        receivables::ReceiptRecord record(session);
        for (int i = 0; i < operations; ++i) {
            const db::Value newest = session.db().scalar(
                QStringLiteral("SELECT MAX(CodRecibo) FROM TRecibo WHERE CodCondominio = ? AND NRecibo = "
                               "(SELECT MAX(NRecibo) FROM TRecibo WHERE CodCondominio = ?)"),
                {args[1], args[1]});
            if (newest.isNull())
                break;
            std::optional<receivables::ReciboForm> form = record.read(QString::number(newest.toInt()));
            if (!form)
                break;
            if (i % 2 == 0) {
                form->data = dates::format(dates::readBox(form->data).value().addDays(1));
                const records::Result r = record.save(records::Mode::Alter, *form);
                if (!r.isDone())
                    throw std::runtime_error("alteration refused: " + std::to_string(r.refusal.textId));
                out << "altered " << form->nRecibo << "\n";
            } else {
                const records::Result r = record.remove(*form);
                if (!r.isDone())
                    throw std::runtime_error("deletion refused: " + std::to_string(r.refusal.textId));
                out << "deleted " << form->nRecibo << "\n";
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
