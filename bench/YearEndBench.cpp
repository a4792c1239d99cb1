// Benchmarks of the year-end reports of a condominium on the large database
// of a management firm, each beside a raw read of the same rows in the same
// run (`raw_ms`, and the ratio `to_raw`):
// - balance_sheet: the eight figures at the day of its latest notice, as the
//   report makes them (one read transaction, every stored amount rounded to
//   cents before it is added), beside raw sums of the same rows;
// - justification (joint and separated): the budget justification of the
//   exercise of that day, every heading of every zone, beside a raw read of
//   the budget's lines and of the period's documents with their zone lines;
// - analysis: the exercise analysis (2) of that exercise (its rows, cash and
//   economic figures and balance rows), beside a raw read of the
//   condominium's notices, receipt lines, credits, documents, processings
//   and the movements of its accounts;
// - analysis_zones: the exercise analysis (1) by zones (every zone's rows
//   and its cash and economic figures), beside a raw read of the
//   condominium's notices, receipt lines and credits with their fractions,
//   its documents' zone lines, processings, fractions and zones;
// - trial_balance: the trial balance of that exercise (its results, the
//   headings' expenses and revenues, its three accounts at both ends of the
//   period), beside the analysis' raw read and a raw read of the period's
//   documents by heading;
// - fraction_balance (and per payer): every fraction's account over that
//   exercise, beside a raw read of the condominium's notices, receipt lines
//   and credits;
// - third_party_balance: every zone and third party, beside a raw read of
//   the condominium's documents with their zone lines.
//
//   lumiro_yearend_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench. The goals: the balance
// sheet within 300 ms, the justification and the analyses within 1 s, each
// within three times its raw read. The condominium is the firm's one with the most fractions
// (100 fractions in four zones); a term deposit and the reserve fund's savings
// are linked to it beside its current account, each with a movement a month
// over ten years.
#include "BenchFirm.h"

#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"
#include "yearend/ExerciseAnalysis.h"
#include "yearend/FractionBalance.h"
#include "yearend/ThirdPartyBalance.h"
#include "yearend/TrialBalance.h"

#include "core/Session.h"
#include "core/db/DatabaseOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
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

// The rows the analysis reads, read raw: every notice, receipt line,
// credit, document and processing of the condominium and the movements of
// its accounts.
void rawAnalysis(Firm& f)
{
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    const auto count = [&n](const db::Row& r) {
        n += r.size();
        return true;
    };
    const db::Params c{f.condominio};
    db.forEach(QStringLiteral("SELECT TipoProc, CodProc, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT a.TipoProc, a.CodProc, a.DtEmissao, r.Data, l.TipoDoc, l.Valor FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
                              "LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc AND l.TipoDoc = 'A' WHERE r.CodCondominio = ?"),
               c, count);
    db.forEach(QStringLiteral("SELECT Data, Valor FROM TCredito WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT E, TipoProc, CodProc, DtDesp, DtPag, Valor FROM TDespesa WHERE CodCondominio = ?"), c,
               count);
    db.forEach(QStringLiteral("SELECT CodProcessamento, TipoProc, Exercicio, PluriAnual FROM TProcessamento "
                              "WHERE CodCondominio = ?"),
               c, count);
    db.forEach(QStringLiteral("SELECT m.DataMov, m.Valor FROM contas.TMovimentos m "
                              "INNER JOIN TContaCondom cc ON cc.CodConta = m.nidConta WHERE cc.CodCondominio = ?"),
               c, count);
    benchmark::DoNotOptimize(n);
}

// The rows the analysis by zones reads, read raw: every notice, receipt
// line and credit of the condominium with its fraction, every document's
// zone lines, the fractions' and zones' rows and the processings.
void rawZoneAnalysis(Firm& f)
{
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    const auto count = [&n](const db::Row& r) {
        n += r.size();
        return true;
    };
    const db::Params c{f.condominio};
    db.forEach(QStringLiteral("SELECT CodFraccao, TipoProc, CodProc, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?"), c,
               count);
    db.forEach(QStringLiteral("SELECT a.CodFraccao, k.CodFraccao, a.TipoProc, a.CodProc, a.DtEmissao, r.Data, l.TipoDoc, l.Valor "
                              "FROM TLinhasRecibo l INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
                              "LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc AND l.TipoDoc = 'A' "
                              "LEFT JOIN TCredito k ON k.CodCredito = l.CodDoc AND l.TipoDoc = 'C' WHERE r.CodCondominio = ?"),
               c, count);
    db.forEach(QStringLiteral("SELECT CodFraccao, Data, Valor FROM TCredito WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT l.CodZona, d.E, d.TipoProc, d.CodProc, d.DtDesp, d.DtPag, l.Valor FROM TDespesa d "
                              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE d.CodCondominio = ?"),
               c, count);
    db.forEach(QStringLiteral("SELECT CodProcessamento, TipoProc, Exercicio, PluriAnual FROM TProcessamento "
                              "WHERE CodCondominio = ?"),
               c, count);
    db.forEach(QStringLiteral("SELECT CodFraccao, CodZona FROM TFraccao WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT CodZona, Nome, SaldoInicial, SaldoInicialFR FROM TZona WHERE CodCondominio = ?"), c, count);
    benchmark::DoNotOptimize(n);
}

// The rows the trial balance reads beyond the analysis', read raw: the
// period's documents with their headings.
void rawTrialBalance(Firm& f)
{
    rawAnalysis(f);
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    db.forEach(QStringLiteral("SELECT r.CodRubrica, r.Nome, d.TipoProc, d.E, d.Valor FROM TDespesa d "
                              "INNER JOIN TRubrica r ON d.CodRubrica = r.CodRubrica "
                              "WHERE d.CodCondominio = ? AND d.DtPag >= ? AND d.DtPag <= ?"),
               {f.condominio, QDate(f.dia.year(), 1, 1), QDate(f.dia.year(), 12, 31)}, [&n](const db::Row& r) {
                   n += r.size();
                   return true;
               });
    benchmark::DoNotOptimize(n);
}

// The rows the fractions' balance reads, read raw.
void rawFractions(Firm& f)
{
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    const auto count = [&n](const db::Row& r) {
        n += r.size();
        return true;
    };
    const db::Params c{f.condominio};
    db.forEach(QStringLiteral("SELECT CodFraccao, CodPagador, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT a.CodFraccao, a.CodPagador, r.Data, l.Valor FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
                              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc WHERE r.CodCondominio = ? AND l.TipoDoc = 'A'"),
               c, count);
    db.forEach(QStringLiteral("SELECT k.CodFraccao, r.CodPagador, r.Data, k.Data, l.Valor FROM TLinhasRecibo l "
                              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
                              "INNER JOIN TCredito k ON k.CodCredito = l.CodDoc WHERE r.CodCondominio = ? AND l.TipoDoc = 'C'"),
               c, count);
    db.forEach(QStringLiteral("SELECT CodFraccao, CodPagador, Data, Valor FROM TCredito WHERE CodCondominio = ?"), c, count);
    db.forEach(QStringLiteral("SELECT CodFraccao, Nome, CodZona FROM TFraccao WHERE CodCondominio = ?"), c, count);
    benchmark::DoNotOptimize(n);
}

// The rows the third parties' balance reads, read raw.
void rawThirdParties(Firm& f)
{
    db::Database& db = f.session.db();
    std::int64_t n = 0;
    db.forEach(QStringLiteral("SELECT l.CodZona, d.CodFornecedor, d.E, d.DtDesp, d.DtPag, l.Valor FROM TDespesa d "
                              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE d.CodCondominio = ?"),
               {f.condominio}, [&n](const db::Row& r) {
                   n += r.size();
                   return true;
               });
    benchmark::DoNotOptimize(n);
}

// Registers `name` on the engine's firm: each iteration times the report's
// listing alone, then its raw read; the counters "raw_ms" and "to_raw", and
// "rows" (Tabela1's rows of the last run).
void registerReport(db::Backend backend, const char* name, const char* refused,
                    std::function<listings::ListingOutcome(db::Database&, Firm&, const listings::ListingContext&)> report,
                    std::function<void(Firm&)> raw)
{
    const std::string full = std::string(name) + (backend == db::Backend::Sqlite ? "/sqlite" : "/postgres");
    benchmark::RegisterBenchmark(full.c_str(), [backend, refused, report, raw](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        double total = 0;
        double rawTotal = 0;
        std::size_t rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), {}, [&](db::Database& d, const listings::ListingContext& c) {
                    return report(d, f, c);
                });
            const double ms = milliseconds(t);
            const auto* built = std::get_if<listings::ListingReport>(&outcome);
            if (!built) {
                state.SkipWithError(refused);
                return;
            }
            rows = built->tabela1.rows.size();
            state.SetIterationTime(ms / 1000);
            total += ms;
            QElapsedTimer u;
            u.start();
            raw(f);
            rawTotal += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["fractions"] = f.fraccoes;
        state.counters["rows"] = double(rows);
        state.counters["raw_ms"] = rawTotal / n;
        state.counters["to_raw"] = rawTotal > 0 ? total / rawTotal : 0;
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void registerAll(db::Backend backend)
{
    for (const bool separar : {false, true})
        registerReport(
            backend, separar ? "justification_separated" : "justification_joint", "the budget justification was refused",
            [separar](db::Database& d, Firm& f, const listings::ListingContext& c) {
                yearend::JustificationRequest request;
                request.condominio = f.condominio;
                request.exercicio = f.dia.year();
                request.layout = yearend::JustificationLayout::PorZonas;
                request.somenteOrcamento = false;
                request.separar = separar;
                return yearend::justificationListing(d, request, c);
            },
            rawJustification);
    registerReport(
        backend, "analysis", "the exercise analysis was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            yearend::AnalysisRequest request;
            request.condominio = f.condominio;
            request.exercicio = f.dia.year();
            request.analiseEcon = true;
            request.comBalanco = true;
            return yearend::analysisListing(d, request, c);
        },
        rawAnalysis);
    registerReport(
        backend, "analysis_zones", "the exercise analysis by zones was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            yearend::AnalysisRequest request;
            request.condominio = f.condominio;
            request.exercicio = f.dia.year();
            request.analiseEcon = true;
            request.porZonas = true;
            return yearend::analysisListing(d, request, c);
        },
        rawZoneAnalysis);
    registerReport(
        backend, "trial_balance", "the trial balance was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            yearend::TrialBalanceRequest request;
            request.condominio = f.condominio;
            request.exercicio = f.dia.year();
            return yearend::trialBalanceListing(d, request, c);
        },
        rawTrialBalance);
    for (const bool porPagador : {false, true})
        registerReport(
            backend, porPagador ? "fraction_balance_payers" : "fraction_balance", "the fractions' balance was refused",
            [porPagador](db::Database& d, Firm& f, const listings::ListingContext& c) {
                yearend::FractionBalanceRequest request;
                request.condominio = f.condominio;
                request.exercicio = f.dia.year();
                request.porPagador = porPagador;
                request.porZonas = true;
                return yearend::fractionBalanceListing(d, request, c);
            },
            rawFractions);
    registerReport(
        backend, "third_party_balance", "the third parties' balance was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            yearend::ThirdPartyBalanceRequest request;
            request.condominio = f.condominio;
            request.exercicio = f.dia.year();
            request.porZonas = true;
            return yearend::thirdPartyBalanceListing(d, request, c);
        },
        rawThirdParties);
    registerReport(
        backend, "balance_sheet", "the balance sheet was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            return yearend::balanceSheetListing(d, {f.condominio, f.dia, true}, c);
        },
        rawSums);
}

// Links a term deposit and a savings account to the condominium, each with
// a movement a month over the ten years before its day (once: a firm made
// beforehand may have them already).
void linkAccounts(Firm& f)
{
    db::Database& db = f.session.db();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TContaCondom WHERE CodCondominio = ?"), {f.condominio}).toInt() >= 3)
        return;
    const auto next = [&db](const QString& sql) { return db.scalar(sql).toInt() + 1; };
    for (const std::int64_t tipo : {2, 3}) {
        const std::int64_t conta = next(QStringLiteral("SELECT COALESCE(MAX(CodConta), 0) FROM contas.TConta"));
        db.exec(QStringLiteral("INSERT INTO contas.TConta (CodConta, Banco, Conta, CodTipoConta) VALUES (?, ?, ?, ?)"),
                {conta, QStringLiteral("Banco"), QString::number(conta), tipo});
        db.exec(QStringLiteral("INSERT INTO TContaCondom (CodContaCondom, CodCondominio, CodConta, ContaPrincipal) "
                               "VALUES (?, ?, ?, ?)"),
                {next(QStringLiteral("SELECT COALESCE(MAX(CodContaCondom), 0) FROM TContaCondom")), f.condominio, conta, false});
        std::int64_t nid = next(QStringLiteral("SELECT COALESCE(MAX(nid), 0) FROM contas.TMovimentos"));
        for (QDate dia = f.dia.addYears(-10); dia <= f.dia; dia = dia.addMonths(1))
            db.exec(QStringLiteral("INSERT INTO contas.TMovimentos (nid, nidConta, DataMov, Valor, Descricao, nidRubrica, Aplicacao) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {nid++, conta, dia, Money::fromUnits(tipo * 25), QStringLiteral("Movimento"), std::int64_t(0),
                     QStringLiteral("MR")});
    }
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
    linkAccounts(f);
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
