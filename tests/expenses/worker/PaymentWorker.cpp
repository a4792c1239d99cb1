// Pays a third party's open expenses in runs from a process of its own, as
// a workstation's payment window does. The installation settings come from
// $LUMIRO_SETTINGS.
//
//   payments_worker <runs> <documents per run> <user>
//
// Takes the first third party and account, lists the third party's open
// expenses, prints "ready", and on the line "go" makes <runs> runs one
// after the other, each over the first <documents per run> documents
// listed: every other one in full, the others in half, by transfer TR-1.
// The first run pays the documents listed before "ready"; each later run
// lists them again. Prints "paid <documents>" for a committed run,
// "refused" for a run a check refused, "failed" for one rolled back by an
// engine failure (a lock held too long elsewhere); "done" at the end.
#include "expenses/PaymentRun.h"

#include "banking/FormaPagamento.h"
#include "core/InstallSettings.h"
#include "core/db/DatabaseOpener.h"

#include "support/WorkerDatabases.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace lumiro;
using namespace lumiro::expenses;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: payments_worker <runs> <documents per run> <user>\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[3];
        session.database = test::openWorkerDatabases(session.install);
        db::Database& db = session.db();
        const int runs = args[1].toInt();
        const int porRun = args[2].toInt();
        FiltroPagamento filtro;
        filtro.codFornecedor = db.scalar(QStringLiteral("SELECT MIN(CodFornecedor) FROM TFornecedor")).toInt();
        filtro.ordem = OrdemPagamento::Numero;
        const std::int64_t conta = db.scalar(QStringLiteral("SELECT MIN(CodConta) FROM contas.TConta")).toInt();
        const auto pedido = [&] {
            PedidoPagamento p;
            p.codFornecedor = filtro.codFornecedor;
            p.fornecedor = QStringLiteral("Worker");
            p.dtPag = QDate(2024, 6, 1);
            p.formaPagamento = banking::forma::Transferencia;
            p.codConta = conta;
            p.nDocPagam = QStringLiteral("TR-1");
            int i = 0;
            for (const DocumentoAberto& d : documentosAbertos(db, filtro)) {
                QString valor;
                if (i < porRun)
                    valor = (i % 2 == 0 ? d.valor : money::share(d.valor, Money::fromUnits(1), Money::fromUnits(2),
                                                                 Money::Rounding::HalfEven))
                                .format(2, false);
                p.linhas.push_back({d, valor});
                ++i;
            }
            return p;
        };
        PedidoPagamento primeiro = pedido();

        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        if (in.readLine().trimmed() != QLatin1String("go"))
            return 3;
        for (int i = 0; i < runs; ++i) {
            const ResultadoPagamento r = PaymentRun::paga(session, i == 0 ? primeiro : pedido());
            switch (r.desfecho) {
            case ResultadoPagamento::Desfecho::Pago: out << "paid " << r.liquidados.size() << "\n"; break;
            case ResultadoPagamento::Desfecho::Recusado: out << "refused\n"; break;
            case ResultadoPagamento::Desfecho::Falhou:
                out << "failed\n";
                std::fprintf(stderr, "%s\n", qPrintable(r.mensagens.at(0).texto));
                break;
            }
            out.flush();
        }
        out << "done\n";
        out.flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
