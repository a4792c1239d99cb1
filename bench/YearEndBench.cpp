// Benchmark of the balance sheet of a condominium on the large database of
// a management firm: the eight figures at the day of its latest notice, as
// the report makes them (one read transaction, every stored amount rounded
// to cents before it is added), beside raw sums of the same rows in the
// same run (`raw_ms`, and the ratio `to_raw`).
//
//   lumiro_yearend_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench. The goal: within 300 ms
// and within three times the raw sums. The condominium is the firm's one
// with the most fractions.
#include "BenchFirm.h"

#include "yearend/BalanceSheet.h"

#include "core/Session.h"
#include "core/db/DatabaseOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    QString condominio;
    QDate dia;
    int fraccoes = 0;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The same rows summed raw, without rounding each value.
void rawSums(Firm& f)
{
    db::Database& db = f.session.db();
    const db::Params cd{f.condominio, f.dia};
    const QString sums[] = {
        QStringLiteral("SELECT SUM(Valor) FROM TRecibo WHERE CodCondominio = ? AND Data <= ?"),
        QStringLiteral("SELECT SUM(Valor) FROM TCredito WHERE CodCondominio = ? AND Data <= ?"),
        QStringLiteral("SELECT SUM(Valor) FROM TAviso WHERE CodCondominio = ? AND DtEmissao <= ?"),
        QStringLiteral("SELECT SUM(Valor) FROM TAviso WHERE CodCondominio = ? AND DtEmissao <= ? AND TipoProc = 'F'"),
        QStringLiteral("SELECT SUM(l.Valor) FROM TLinhasRecibo l INNER JOIN TRecibo r ON l.CodRecibo = r.CodRecibo "
                       "WHERE r.CodCondominio = ? AND r.Data <= ? AND l.TipoDoc = 'A'"),
        QStringLiteral("SELECT SUM(l.Valor) FROM TLinhasRecibo l INNER JOIN TRecibo r ON l.CodRecibo = r.CodRecibo "
                       "WHERE r.CodCondominio = ? AND r.Data <= ? AND l.TipoDoc = 'C'"),
        QStringLiteral("SELECT SUM(Valor) FROM TDespesa WHERE CodCondominio = ? AND DtDesp <= ? AND E = 1"),
        QStringLiteral("SELECT SUM(Valor) FROM TDespesa WHERE CodCondominio = ? AND DtDesp <= ? AND E = 0"),
        QStringLiteral("SELECT SUM(Valor) FROM TDespesa WHERE CodCondominio = ? AND DtDesp <= ? AND TipoProc = 'F'"),
        QStringLiteral("SELECT SUM(m.Valor) FROM contas.TMovimentos m INNER JOIN TContaCondom c ON m.nidConta = c.CodConta "
                       "WHERE c.CodCondominio = ? AND m.DataMov <= ?"),
    };
    for (const QString& sql : sums)
        benchmark::DoNotOptimize(db.scalar(sql, cd));
    benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT SUM(SaldoInicial) FROM TZona WHERE CodCondominio = ?"),
                                       {f.condominio}));
}

void registerAll(db::Backend backend)
{
    const std::string name = std::string("balance_sheet/") + (backend == db::Backend::Sqlite ? "sqlite" : "postgres");
    benchmark::RegisterBenchmark(name.c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        const yearend::BalanceSheetRequest request{f.condominio, f.dia, true};
        double total = 0;
        double raw = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return yearend::balanceSheetListing(d, request, c);
                });
            const double ms = milliseconds(t);
            if (!std::holds_alternative<listings::ListingReport>(outcome)) {
                state.SkipWithError("the balance sheet was refused");
                return;
            }
            state.SetIterationTime(ms / 1000);
            total += ms;
            QElapsedTimer u;
            u.start();
            rawSums(f);
            raw += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["fractions"] = f.fraccoes;
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TFraccao "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no fractions");
    f.condominio = largest->text(u"CodCondominio");
    f.fraccoes = int(largest->integer(u"n"));
    const auto last = db.queryOne(QStringLiteral("SELECT MAX(DtEmissao) AS d FROM TAviso WHERE CodCondominio = ?"),
                                  {f.condominio});
    f.dia = last && last->date(u"d").isValid() ? last->date(u"d") : QDate::currentDate();
    std::printf("[%s] condominium %s: %d fractions, balance at %s\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                qPrintable(f.condominio), f.fraccoes, qPrintable(f.dia.toString(Qt::ISODate)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
