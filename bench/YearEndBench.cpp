// Benchmarks of the year-end reports of a condominium on the large database
// of a management firm, each beside a raw read of the same rows in the same
// run (`raw_ms`, and the ratio `to_raw`):
// - balance_sheet: the eight figures at the day of its latest notice, as the
//   report makes them (one read transaction, every stored amount rounded to
//   cents before it is added), beside raw sums of the same rows;
// - justification (joint and separated): the budget justification of the
//   exercise of that day, every heading of every zone, beside a raw read of
//   the budget's lines and of the period's documents with their zone lines.
//
//   lumiro_yearend_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench. The goals: the balance
// sheet within 300 ms, the justification within 1 s, each within three times
// its raw read. The condominium is the firm's one with the most fractions
// (100 fractions in four zones).
#include "BenchFirm.h"

#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"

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

// The rows the justification reads, read raw: the budget's lines and the
// period's documents with their zone lines, every row fetched.
void rawJustification(Firm& f)
{
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    const auto count = [&n](const db::Row& r) {
        n += r.size();
        return true;
    };
    db.forEach(QStringLiteral("SELECT o.CodZona, o.CodRubrica, o.Valor, o.Comum FROM TOrcRubrica o "
                              "INNER JOIN TOrcamento b ON b.CodOrcamento = o.CodOrcamento "
                              "WHERE b.CodCondominio = ? AND b.Periodo = ?"),
               {f.condominio, QString::number(f.dia.year())}, count);
    db.forEach(QStringLiteral("SELECT d.CodRubrica, d.E, d.DtPag, l.CodZona, l.Valor FROM TDespesa d "
                              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa "
                              "WHERE d.CodCondominio = ? AND d.DtDesp >= ? AND d.DtDesp <= ?"),
               {f.condominio, QDate(f.dia.year(), 1, 1), QDate(f.dia.year(), 12, 31)}, count);
    db.forEach(QStringLiteral("SELECT CodRubrica, Nome, NOrdem FROM TRubrica"), {}, count);
    benchmark::DoNotOptimize(n);
}

void registerJustification(db::Backend backend, bool separar)
{
    const std::string name = std::string("justification_") + (separar ? "separated/" : "joint/")
                             + (backend == db::Backend::Sqlite ? "sqlite" : "postgres");
    benchmark::RegisterBenchmark(name.c_str(), [backend, separar](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        yearend::JustificationRequest request;
        request.condominio = f.condominio;
        request.exercicio = f.dia.year();
        request.layout = yearend::JustificationLayout::PorZonas;
        request.somenteOrcamento = false;
        request.separar = separar;
        double total = 0;
        double raw = 0;
        std::size_t rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return yearend::justificationListing(d, request, c);
                });
            const double ms = milliseconds(t);
            const auto* report = std::get_if<listings::ListingReport>(&outcome);
            if (!report) {
                state.SkipWithError("the budget justification was refused");
                return;
            }
            rows = report->tabela1.rows.size();
            state.SetIterationTime(ms / 1000);
            total += ms;
            QElapsedTimer u;
            u.start();
            rawJustification(f);
            raw += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["raw_ms"] = raw / n;
        state.counters["to_raw"] = raw > 0 ? total / raw : 0;
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerBalanceSheet(db::Backend backend)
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

void registerAll(db::Backend backend)
{
    registerJustification(backend, false);
    registerJustification(backend, true);
    registerBalanceSheet(backend);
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
