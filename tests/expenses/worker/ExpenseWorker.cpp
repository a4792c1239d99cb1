// Saves expenses and revenues from a process of its own, as a workstation's
// expense record does. The installation settings come from $LUMIRO_SETTINGS.
//
//   expenses_worker <condominium> <documents> <user> [alter|delete]
//
// Reads the condominium's first third party, heading, processing, account
// and two zones, prints "ready", and on the line "go" saves <documents>
// documents one after the other, an expense and a revenue in turn, each of
// 30,00 split 10,00 and 20,00 over the two zones and paid by transfer;
// with "alter" every third save alters the document saved before it to
// 45,00 (15,00 and 30,00). With "delete" it deletes <documents> documents
// instead, the newest expense and the newest revenue in turn. Prints
// "saved <E|R> <number>" for each new document, "altered" for an
// alteration, "deleted" for a deletion, "none" when nothing was left to
// delete, "refused" for a save or deletion a check refused, "locked" when
// the lock was held too long elsewhere; "done" at the end.
#include "expenses/ExpenseDeletion.h"
#include "expenses/ExpenseSave.h"

#include "banking/FormaPagamento.h"
#include "budgets/Exercise.h"
#include "core/InstallSettings.h"
#include "core/Numbering.h"
#include "core/db/DatabaseOpener.h"
#include "core/db/DbError.h"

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
        std::fprintf(stderr, "usage: expenses_worker <condominium> <documents> <user> [alter]\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        Session session;
        session.install = InstallSettings::load();
        session.userCode = args[3];
        session.database = test::openWorkerDatabases(session.install);
        db::Database& db = session.db();
        const QString cod = args[1];
        const int documentos = args[2].toInt();
        const bool altera = args.size() > 4 && args[4] == QLatin1String("alter");
        const bool elimina = args.size() > 4 && args[4] == QLatin1String("delete");
        const auto primeiro = [&db](const QString& sql, const db::Params& params = {}) {
            return db.scalar(sql, params).toInt();
        };
        PedidoGravacao base;
        base.codCondominio = cod;
        base.exercicio = QString::number(budgets::currentExercise(db, cod).value_or(0));
        base.codFornecedor = primeiro(QStringLiteral("SELECT MIN(CodFornecedor) FROM TFornecedor"));
        base.fornecedor = QStringLiteral("Worker");
        base.codRubrica = primeiro(QStringLiteral("SELECT MIN(CodRubrica) FROM TRubrica"));
        base.codProcessamento =
            primeiro(QStringLiteral("SELECT MIN(CodProcessamento) FROM TProcessamento WHERE CodCondominio = ?"), {cod});
        base.codConta = primeiro(QStringLiteral("SELECT MIN(CodConta) FROM TContaCondom WHERE CodCondominio = ?"), {cod});
        base.metodo = Metodo::Manual;
        base.dtDesp = QDate(base.exercicio.toInt(), 3, 10);
        base.dtPag = QDate(base.exercicio.toInt(), 3, 12);
        base.formaPagamento = banking::forma::Transferencia;
        base.nDocPagam = QStringLiteral("TR-1");
        const std::int64_t zonaA = primeiro(QStringLiteral("SELECT MIN(CodZona) FROM TZona WHERE CodCondominio = ?"), {cod});
        const std::int64_t zonaB = primeiro(QStringLiteral("SELECT MAX(CodZona) FROM TZona WHERE CodCondominio = ?"), {cod});
        const auto reparte = [&](PedidoGravacao& p, const char* total, const char* a, const char* b) {
            p.valor = QString::fromLatin1(total);
            p.grelha = {{zonaA, {}, 0, true, QString::fromLatin1(a)}, {zonaB, {}, 0, true, QString::fromLatin1(b)}};
        };
        const Perguntar sim = [](const Questao&) { return Resposta{true, AcertoZonas::Cancelar}; };

        out << "ready\n";
        out.flush();
        QTextStream in(stdin);
        if (in.readLine().trimmed() != QLatin1String("go"))
            return 3;
        std::optional<PedidoGravacao> anterior;
        for (int i = 0; i < documentos; ++i) {
            try {
                if (elimina) {
                    const bool receita = i % 2 == 1;
                    const std::optional<db::Row> ultimo = db.queryOne(
                        QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodCondominio = ? AND E = ? ORDER BY %1 DESC")
                                .arg(receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa"))
                            + db.dialect().limit(1),
                        {cod, receita});
                    if (!ultimo)
                        out << "none\n";
                    else
                        out << (ExpenseDeletion::elimina(session, ultimo->integer(u"CodDespesa"), sim).eliminado
                                    ? "deleted\n"
                                    : "refused\n");
                } else if (altera && anterior && i % 3 == 2) {
                    PedidoGravacao p = *anterior;
                    p.modo = records::Mode::Alter;
                    p.valorInicial = *Money::parse(p.valor);
                    p.dataPagamentoInicial = p.dtPag;
                    reparte(p, "45", "15,00", "30,00");
                    const ResultadoGravacao r = ExpenseSave::grava(session, p, sim);
                    out << (r.gravado() ? "altered\n" : "refused\n");
                    anterior.reset();
                } else {
                    PedidoGravacao p = base;
                    p.receita = i % 2 == 1;
                    reparte(p, "30", "10,00", "20,00");
                    const ResultadoGravacao r = ExpenseSave::grava(session, p, sim);
                    if (r.gravado()) {
                        out << "saved " << (p.receita ? "R " : "E ") << r.numero << "\n";
                        p.codDespesa = r.codDespesa;
                        anterior = p;
                    } else {
                        out << "refused\n";
                    }
                }
            } catch (const db::DbError& e) {
                out << (e.isLock() ? "locked\n" : "error\n");
                if (!e.isLock())
                    std::fprintf(stderr, "%s\n", e.what());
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
