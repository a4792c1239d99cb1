// Receives payments from a process of its own, as a workstation's receiving
// window does. The installation settings come from $LUMIRO_SETTINGS.
//
//   receipts_worker <condominium> <payer> <date yyyy-MM-dd> <notices, comma-separated> <user> [nota]
//   receipts_worker <condominium> <payer> <date yyyy-MM-dd> loop:<receipts> <user>
//
// With "nota" the payment is 1,00 above the notices and the surplus is kept
// as the payer's credit note.
//
// The second form, on "go", saves receipts one after the other until it has
// saved <receipts> of them or nothing is left to pay: each pays the oldest
// notice still owing whole and uses up to 3,00 of the oldest credit left,
// and every other one pays 2,00 more, kept as a credit note; it prints
// "saved <number>" for each.
//
// Lists the notices' debits once the database is open and prints "ready";
// on the line "go" from its input it pays each notice's debit as listed in
// one receipt and prints "saved <number>", or "refused" when a notice was
// paid meanwhile, "locked" when the lock was held too long elsewhere,
// "anomaly" for a numbering anomaly; "done" at the end.
#include "receivables/ReceiptSave.h"

#include "banking/FormaPagamento.h"
#include "core/InstallSettings.h"
#include "core/Numbering.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/DbError.h"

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
        std::fprintf(stderr, "usage: receipts_worker <condominium> <payer> <date> <notices> <user>\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[5];
        session.database = test::openWorkerDatabases(session.install);
        if (args[4].startsWith(QLatin1String("loop:"))) {
            out << "ready\n";
            out.flush();
            QTextStream in(stdin);
            if (in.readLine().trimmed() != QLatin1String("go"))
                return 3;
            const int receipts = args[4].mid(5).toInt();
            db::Database& db = session.db();
            for (int i = 0; i < receipts; ++i) {
                const std::optional<db::Row> aviso = db.queryOne(
                    QStringLiteral("SELECT CodAviso, Debito FROM TAviso WHERE CodCondominio = ? AND Debito > 0 "
                                   "ORDER BY CodAviso"),
                    {args[1]});
                if (!aviso)
                    break;
                receivables::PedidoRecibo p;
                p.modo = receivables::ModoRecebimento::PorFraccao;
                p.condominio = args[1];
                p.codPagador = args[2].toLongLong();
                p.nomePagador = QStringLiteral("Worker");
                p.data = QDate::fromString(args[3], Qt::ISODate);
                p.fraccao = QStringLiteral("1");
                p.pagamento.forma = banking::forma::Cheque;
                p.avisos.push_back({aviso->integer(u"CodAviso"), p.condominio, aviso->money(u"Debito")});
                if (const std::optional<db::Row> credito = db.queryOne(
                        QStringLiteral("SELECT CodCredito, Credito FROM TCredito WHERE CodCondominio = ? AND Credito > 0 "
                                       "ORDER BY CodCredito"),
                        {args[1]})) {
                    const Money c = credito->money(u"Credito");
                    const Money three = *Money::parse(QStringLiteral("3"));
                    p.creditos.push_back({credito->integer(u"CodCredito"), p.condominio, c < three ? c : three});
                }
                if (i % 2 == 1) {
                    Money pago = p.avisos.front().valor + *Money::parse(QStringLiteral("2"));
                    for (const receivables::CreditoAUsar& u : p.creditos)
                        pago -= u.valor;
                    p.nota = receivables::ReceiptSave::propostaCredito(p, pago);
                }
                const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(session, p);
                out << "saved " << (r.recibos.empty() ? 0 : r.recibos[0].nRecibo) << "\n";
                out.flush();
            }
            out << "done\n";
            out.flush();
            return 0;
        }
        receivables::PedidoRecibo p;
        p.modo = receivables::ModoRecebimento::PorFraccao;
        p.condominio = args[1];
        p.codPagador = args[2].toLongLong();
        p.nomePagador = QStringLiteral("Worker");
        p.data = QDate::fromString(args[3], Qt::ISODate);
        p.pagamento.forma = banking::forma::Cheque;
        for (const QString& code : args[4].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const Money debito = session.db()
                                     .scalar(QStringLiteral("SELECT Debito FROM TAviso WHERE CodAviso = ?"),
                                             {code.toLongLong()})
                                     .toMoney();
            p.avisos.push_back({code.toLongLong(), p.condominio, debito});
        }
        if (args.size() > 6 && args[6] == QLatin1String("nota")) {
            Money pago = *Money::parse(QStringLiteral("1"));
            for (const receivables::AvisoAPagar& a : p.avisos)
                pago += a.valor;
            p.fraccao = QStringLiteral("1");
            p.nota = receivables::ReceiptSave::propostaCredito(p, pago);
        }
        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        if (in.readLine().trimmed() != QLatin1String("go"))
            return 3;
        try {
            const receivables::ResultadoRecibo r = receivables::ReceiptSave::grava(session, p);
            if (r.recusa.textId != 0 || r.recibos.size() != 1)
                out << "error refused " << r.recusa.textId << "\n";
            else
                out << "saved " << r.recibos[0].nRecibo << "\n";
        } catch (const NumberingError&) {
            out << "anomaly\n";
        } catch (const db::DbError& e) {
            if (e.isLock())
                out << "locked\n";
            else if (e.legacyNumber() == db::legacy::ValidationRule)
                out << "refused\n";
            else
                out << "error " << e.what() << "\n";
        }
        out << "done\n";
        out.flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
