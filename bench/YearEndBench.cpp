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
// over ten years, and an extraordinary and an interest processing of its
// exercise and a multi-year one of five years before are added to its
// monthly budget runs, each with a notice per fraction, half of them paid.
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

// Reads every row of each query, counting the values fetched.
void readAll(db::Database& db, std::initializer_list<std::pair<const char*, db::Params>> queries)
{
    std::int64_t n = 0;
    for (const auto& [sql, params] : queries)
        db.forEach(QString::fromLatin1(sql), params, [&n](const db::Row& r) {
            n += r.size();
            return true;
        });
    benchmark::DoNotOptimize(n);
}

// The rows the justification reads, read raw: the budget's lines and the
// period's documents with their zone lines, every row fetched.
void rawJustification(Firm& f)
{
    readAll(f.session.db(),
            {{"SELECT o.CodZona, o.CodRubrica, o.Valor, o.Comum FROM TOrcRubrica o "
              "INNER JOIN TOrcamento b ON b.CodOrcamento = o.CodOrcamento WHERE b.CodCondominio = ? AND b.Periodo = ?",
              {f.condominio, QString::number(f.dia.year())}},
             {"SELECT d.CodRubrica, d.E, d.DtPag, l.CodZona, l.Valor FROM TDespesa d "
              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa "
              "WHERE d.CodCondominio = ? AND d.DtDesp >= ? AND d.DtDesp <= ?",
              {f.condominio, QDate(f.dia.year(), 1, 1), QDate(f.dia.year(), 12, 31)}},
             {"SELECT CodRubrica, Nome, NOrdem FROM TRubrica", {}}});
}

// The rows the analysis reads, read raw: every notice, receipt line,
// credit, document and processing of the condominium and the movements of
// its accounts.
void rawAnalysis(Firm& f)
{
    const db::Params c{f.condominio};
    readAll(f.session.db(),
            {{"SELECT TipoProc, CodProc, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?", c},
             {"SELECT a.TipoProc, a.CodProc, a.DtEmissao, r.Data, l.TipoDoc, l.Valor FROM TLinhasRecibo l "
              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
              "LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc AND l.TipoDoc = 'A' WHERE r.CodCondominio = ?",
              c},
             {"SELECT Data, Valor FROM TCredito WHERE CodCondominio = ?", c},
             {"SELECT E, TipoProc, CodProc, DtDesp, DtPag, Valor FROM TDespesa WHERE CodCondominio = ?", c},
             {"SELECT CodProcessamento, TipoProc, Exercicio, PluriAnual FROM TProcessamento WHERE CodCondominio = ?", c},
             {"SELECT m.DataMov, m.Valor FROM contas.TMovimentos m "
              "INNER JOIN TContaCondom cc ON cc.CodConta = m.nidConta WHERE cc.CodCondominio = ?",
              c}});
}

// The rows the analysis by zones reads, read raw: every notice, receipt
// line and credit of the condominium with its fraction, every document's
// zone lines, the fractions' and zones' rows and the processings.
void rawZoneAnalysis(Firm& f)
{
    const db::Params c{f.condominio};
    readAll(f.session.db(),
            {{"SELECT CodFraccao, TipoProc, CodProc, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?", c},
             {"SELECT a.CodFraccao, k.CodFraccao, a.TipoProc, a.CodProc, a.DtEmissao, r.Data, l.TipoDoc, l.Valor "
              "FROM TLinhasRecibo l INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
              "LEFT JOIN TAviso a ON a.CodAviso = l.CodDoc AND l.TipoDoc = 'A' "
              "LEFT JOIN TCredito k ON k.CodCredito = l.CodDoc AND l.TipoDoc = 'C' WHERE r.CodCondominio = ?",
              c},
             {"SELECT CodFraccao, Data, Valor FROM TCredito WHERE CodCondominio = ?", c},
             {"SELECT l.CodZona, d.E, d.TipoProc, d.CodProc, d.DtDesp, d.DtPag, l.Valor FROM TDespesa d "
              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE d.CodCondominio = ?",
              c},
             {"SELECT CodProcessamento, TipoProc, Exercicio, PluriAnual FROM TProcessamento WHERE CodCondominio = ?", c},
             {"SELECT CodFraccao, CodZona FROM TFraccao WHERE CodCondominio = ?", c},
             {"SELECT CodZona, Nome, SaldoInicial, SaldoInicialFR FROM TZona WHERE CodCondominio = ?", c}});
}

// The rows the trial balance reads beyond the analysis', read raw: the
// period's documents with their headings.
void rawTrialBalance(Firm& f)
{
    rawAnalysis(f);
    readAll(f.session.db(), {{"SELECT r.CodRubrica, r.Nome, d.TipoProc, d.E, d.Valor FROM TDespesa d "
                              "INNER JOIN TRubrica r ON d.CodRubrica = r.CodRubrica "
                              "WHERE d.CodCondominio = ? AND d.DtPag >= ? AND d.DtPag <= ?",
                              {f.condominio, QDate(f.dia.year(), 1, 1), QDate(f.dia.year(), 12, 31)}}});
}

// The rows the fractions' balance reads, read raw.
void rawFractions(Firm& f)
{
    const db::Params c{f.condominio};
    readAll(f.session.db(),
            {{"SELECT CodFraccao, CodPagador, DtEmissao, Valor FROM TAviso WHERE CodCondominio = ?", c},
             {"SELECT a.CodFraccao, a.CodPagador, r.Data, l.Valor FROM TLinhasRecibo l "
              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
              "INNER JOIN TAviso a ON a.CodAviso = l.CodDoc WHERE r.CodCondominio = ? AND l.TipoDoc = 'A'",
              c},
             {"SELECT k.CodFraccao, r.CodPagador, r.Data, k.Data, l.Valor FROM TLinhasRecibo l "
              "INNER JOIN TRecibo r ON r.CodRecibo = l.CodRecibo "
              "INNER JOIN TCredito k ON k.CodCredito = l.CodDoc WHERE r.CodCondominio = ? AND l.TipoDoc = 'C'",
              c},
             {"SELECT CodFraccao, CodPagador, Data, Valor FROM TCredito WHERE CodCondominio = ?", c},
             {"SELECT CodFraccao, Nome, CodZona FROM TFraccao WHERE CodCondominio = ?", c}});
}

// The rows the third parties' balance reads, read raw.
void rawThirdParties(Firm& f)
{
    readAll(f.session.db(), {{"SELECT l.CodZona, d.CodFornecedor, d.E, d.DtDesp, d.DtPag, l.Valor FROM TDespesa d "
                              "INNER JOIN TLinhasDespesa l ON l.CodDespesa = d.CodDespesa WHERE d.CodCondominio = ?",
                              {f.condominio}}});
}

// A request for the exercise of the firm's day, of its condominium.
template <typename Request>
Request exerciseRequest(const Firm& f)
{
    Request request;
    request.condominio = f.condominio;
    request.exercicio = f.dia.year();
    return request;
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
                auto request = exerciseRequest<yearend::JustificationRequest>(f);
                request.layout = yearend::JustificationLayout::PorZonas;
                request.somenteOrcamento = false;
                request.separar = separar;
                return yearend::justificationListing(d, request, c);
            },
            rawJustification);
    // Analysis (2) with its balance rows, and analysis (1) by zones.
    for (const bool porZonas : {false, true})
        registerReport(
            backend, porZonas ? "analysis_zones" : "analysis", "the exercise analysis was refused",
            [porZonas](db::Database& d, Firm& f, const listings::ListingContext& c) {
                auto request = exerciseRequest<yearend::AnalysisRequest>(f);
                request.analiseEcon = true;
                request.comBalanco = !porZonas;
                request.porZonas = porZonas;
                return yearend::analysisListing(d, request, c);
            },
            porZonas ? rawZoneAnalysis : rawAnalysis);
    registerReport(
        backend, "trial_balance", "the trial balance was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            return yearend::trialBalanceListing(d, exerciseRequest<yearend::TrialBalanceRequest>(f), c);
        },
        rawTrialBalance);
    for (const bool porPagador : {false, true})
        registerReport(
            backend, porPagador ? "fraction_balance_payers" : "fraction_balance", "the fractions' balance was refused",
            [porPagador](db::Database& d, Firm& f, const listings::ListingContext& c) {
                auto request = exerciseRequest<yearend::FractionBalanceRequest>(f);
                request.porPagador = porPagador;
                request.porZonas = true;
                return yearend::fractionBalanceListing(d, request, c);
            },
            rawFractions);
    registerReport(
        backend, "third_party_balance", "the third parties' balance was refused",
        [](db::Database& d, Firm& f, const listings::ListingContext& c) {
            auto request = exerciseRequest<yearend::ThirdPartyBalanceRequest>(f);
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

// Gives the condominium processings with rows of their own in the analysis
// (once): an extraordinary and an interest processing of its exercise and a
// multi-year extraordinary one of five years before, each with a notice per
// fraction in March of its year, every other one paid ten days later.
void addProcessings(Firm& f)
{
    db::Database& db = f.session.db();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TProcessamento WHERE CodCondominio = ? AND TipoProc <> 'O'"),
                  {f.condominio})
            .toInt()
        > 0)
        return;
    const auto next = [&db](const char* sql) { return db.scalar(QString::fromLatin1(sql)).toInt() + 1; };
    std::int64_t processamento = next("SELECT COALESCE(MAX(CodProcessamento), 0) FROM TProcessamento");
    std::int64_t aviso = next("SELECT COALESCE(MAX(CodAviso), 0) FROM TAviso");
    std::int64_t recibo = next("SELECT COALESCE(MAX(CodRecibo), 0) FROM TRecibo");
    std::int64_t nAviso = db.scalar(QStringLiteral("SELECT COALESCE(MAX(NAviso), 0) FROM TAviso WHERE CodCondominio = ?"),
                                    {f.condominio})
                              .toInt();
    std::int64_t nRecibo = db.scalar(QStringLiteral("SELECT COALESCE(MAX(NRecibo), 0) FROM TRecibo WHERE CodCondominio = ?"),
                                     {f.condominio})
                               .toInt();
    const std::vector<db::Row> fractions = db.query(
        QStringLiteral("SELECT CodFraccao, CodZona, CodProprietario FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
        {f.condominio});
    const int year = f.dia.year();
    const struct {
        const char* tipo;
        int exercicio;
        bool pluriAnual;
        const char* descricao;
    } runs[] = {{"E", year, false, "Obras da fachada"}, {"J", year, false, "Juros de mora"}, {"E", year - 5, true, "Elevador"}};
    db::Transaction t(db);
    for (const auto& run : runs) {
        const QDate emissao(run.exercicio, 3, 1);
        const Money valor = Money::fromUnits(run.tipo[0] == 'J' ? 5 : 50);
        db.exec(QStringLiteral("INSERT INTO TProcessamento (CodProcessamento, CodCondominio, TipoProc, Descricao, Data, "
                               "Exercicio, Valor, PluriAnual) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {processamento, f.condominio, QString::fromLatin1(run.tipo), QString::fromLatin1(run.descricao), emissao,
                 QString::number(run.exercicio), valor * std::int64_t(fractions.size()), run.pluriAnual});
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            const db::Row& fr = fractions[i];
            const bool paid = i % 2 == 0;
            db.exec(QStringLiteral("INSERT INTO TAviso (CodAviso, NAviso, CodCondominio, CodFraccao, CodZona, CodPagador, CodProc, "
                                   "TipoProc, DtEmissao, DtVencimento, Mes, Ano, Valor, Debito) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {aviso, ++nAviso, f.condominio, fr.at(0), fr.at(1), fr.at(2), processamento, QString::fromLatin1(run.tipo),
                     emissao, emissao.addDays(7), 3, run.exercicio, valor, paid ? Money() : valor});
            if (paid) {
                db.exec(QStringLiteral("INSERT INTO TRecibo (CodRecibo, NRecibo, CodCondominio, CodPagador, Data, Valor) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {recibo, ++nRecibo, f.condominio, fr.at(2), emissao.addDays(10), valor});
                db.exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, ?, ?)"),
                        {recibo, aviso, QStringLiteral("A"), valor});
                ++recibo;
            }
            ++aviso;
        }
        ++processamento;
    }
    t.commit();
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
    addProcessings(f);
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
