// Benchmarks of the current accounts of condominiums and of third parties on
// the large database of a management firm:
//   - the condominiums' account of every active condominium (report 32, both
//     scopes, at the last day of the firm's history), its rows read and its
//     values laid out, beside raw reads of the notices, documents, receipt
//     lines, credits and zones its sums cover;
//   - the account of the firm's cleaning company, the third party with
//     documents in a quarter of its condominiums (50 on the full firm), over
//     every year of the firm and inactive condominiums included
//     (report 33), beside a raw read of the same documents with the names
//     they print;
//   - for a condominium of 30 fractions, every fraction marked, over every
//     year: its current account excluding later payments (report 40), its
//     values overdue (report 41) and its payers' statement (report 63),
//     beside raw reads of its notices, receipt lines and credits.
// Each reports `raw_ms` and the ratio `to_raw` of the same run, and the
// processor time of this thread, `cpu_ms` and `cpu_to_raw` (a server's own
// time is not in it).
//
//   lumiro_accounts_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                         [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench. The goals on the full firm
// (200 condominiums, ten years): the condominiums' account within 2 s, the
// third party's and each of the fraction listings within 300 ms, each
// within three times the raw reads.
#include "BenchFirm.h"

#include "listings/AccountStatement.h"
#include "listings/CondominiumsAccount.h"
#include "listings/FractionAccountAtDate.h"
#include "listings/ThirdPartyAccount.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    QDate dia;                    // the last day of the history
    std::int64_t fornecedor = 0;  // the third party in a quarter of the condominiums
    int condominiosFornecedor = 0;
    int anosFornecedor = 0;       // the years of its documents
    std::size_t activos = 0;      // active condominiums
    QString condominio;           // a condominium of 30 fractions
    QStringList fraccoes;         // its fractions
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

std::size_t countRows(db::Database& db, const QString& sql, const db::Params& params)
{
    std::size_t n = 0;
    db.forEach(sql, params, [&n](const db::Row& row) {
        benchmark::DoNotOptimize(row.size());
        ++n;
        return true;
    });
    return n;
}

// The rows the condominiums' sums cover, read raw.
std::size_t rawCondominiums(Firm& f)
{
    db::Database& db = f.session.db();
    const QString active = QStringLiteral(" IN (SELECT CodCondominio FROM TCondominio WHERE Estado = '2')");
    return countRows(db, QStringLiteral("SELECT CodCondominio, TipoProc, Valor FROM TAviso WHERE DtEmissao <= ? AND CodCondominio") + active,
                     {f.dia})
        + countRows(db, QStringLiteral("SELECT CodCondominio, E, TipoProc, DtPag, Valor FROM TDespesa WHERE DtDesp <= ? "
                                       "AND CodCondominio") + active,
                    {f.dia})
        + countRows(db, QStringLiteral("SELECT R.CodCondominio, A.TipoProc, L.Valor FROM TLinhasRecibo L "
                                       "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo "
                                       "INNER JOIN TAviso A ON L.CodDoc = A.CodAviso WHERE L.TipoDoc = 'A' AND R.Data <= ? "
                                       "AND R.CodCondominio") + active,
                    {f.dia})
        + countRows(db, QStringLiteral("SELECT CodCondominio, Valor FROM TCredito WHERE Data <= ? AND CodCondominio") + active,
                    {f.dia})
        + countRows(db, QStringLiteral("SELECT CodCondominio, SaldoInicial, SaldoInicialFR FROM TZona WHERE CodCondominio") + active,
                    {});
}

// The third party's documents, read raw with the names they print.
std::size_t rawThirdParty(Firm& f)
{
    return countRows(f.session.db(),
                     QStringLiteral("SELECT D.CodFornecedor, F.Nome, D.CodCondominio, K.Nome, D.E, D.DtDesp, D.DtPag, D.Valor, "
                                    "D.NDespesa, D.NReceita, D.NDocumento, R.Nome FROM TDespesa D "
                                    "INNER JOIN TCondominio K ON D.CodCondominio = K.CodCondominio "
                                    "LEFT JOIN TFornecedor F ON D.CodFornecedor = F.CodFornecedor "
                                    "LEFT JOIN TRubrica R ON D.CodRubrica = R.CodRubrica "
                                    "WHERE D.CodFornecedor = ? AND D.DtDesp >= ? AND D.DtDesp <= ?"),
                     {f.fornecedor, QDate(1900, 1, 1), f.dia});
}

// The condominium's notices, receipt lines and credits, read raw.
std::size_t rawFractions(Firm& f)
{
    db::Database& db = f.session.db();
    return countRows(db, QStringLiteral("SELECT A.CodAviso, A.NAviso, A.CodFraccao, A.CodPagador, A.Descricao, A.Valor, A.Debito, "
                                        "A.DtEmissao, P.Descricao FROM TAviso A LEFT JOIN TProcessamento P "
                                        "ON A.CodProc = P.CodProcessamento WHERE A.CodCondominio = ?"),
                     {f.condominio})
        + countRows(db, QStringLiteral("SELECT L.CodDoc, L.TipoDoc, L.Valor, R.Data, R.NRecibo, R.CodPagador FROM TLinhasRecibo L "
                                       "INNER JOIN TRecibo R ON L.CodRecibo = R.CodRecibo WHERE R.CodCondominio = ?"),
                    {f.condominio})
        + countRows(db, QStringLiteral("SELECT CodCredito, NCredito, CodFraccao, CodPagador, Data, Valor, Descricao FROM TCredito "
                                       "WHERE CodCondominio = ?"),
                    {f.condominio});
}

template <typename Request>
void registerListing(db::Backend backend, const std::string& name,
                     listings::ListingOutcome (*listing)(db::Database&, const Request&, const listings::ListingContext&),
                     Request (*request)(const Firm&), std::size_t (*raw)(Firm&), bool rowsAreRaw)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        const Request r = request(f);
        listings::ListingContext context;
        context.today = f.dia;
        double total = 0;
        double rawTotal = 0;
        double cpu = 0;
        double rawCpu = 0;
        std::size_t rows = 0;
        std::size_t rawRows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const double c0 = bench::threadMilliseconds();
            const listings::ListingOutcome outcome =
                listings::readListing(f.session.db(), context, [&](db::Database& d, const listings::ListingContext& c) {
                    return listing(d, r, c);
                });
            const auto* report = std::get_if<listings::ListingReport>(&outcome);
            if (!report) {
                state.SkipWithError("the listing was refused");
                return;
            }
            const report::BuiltReport built = listings::builtReport(*report, {listings::asRows(report->tabela1), {}}, 0);
            rows = std::size_t(built.values.text(QStringLiteral("contagem")).toInt());
            const double c1 = bench::threadMilliseconds();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
            cpu += c1 - c0;
            QElapsedTimer u;
            u.start();
            rawRows = raw(f);
            rawCpu += bench::threadMilliseconds() - c1;
            rawTotal += milliseconds(u);
        }
        const double n = double(state.iterations());
        state.counters["rows"] = double(rows);
        state.counters["raw_rows"] = double(rawRows);
        state.counters["raw_ms"] = rawTotal / n;
        state.counters["to_raw"] = rawTotal > 0 ? total / rawTotal : 0;
        state.counters["cpu_ms"] = cpu / n;
        state.counters["cpu_to_raw"] = rawCpu > 0 ? cpu / rawCpu : 0;
        // The third party's documents are the rows read raw; the condominiums are the active ones.
        if (rows == 0 || (rowsAreRaw && rows != rawRows) || (raw == &rawCondominiums && rows != f.activos))
            state.SkipWithError("the listing does not list what was read raw");
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

listings::CondominiumsAccountRequest everyCondominium(const Firm& f)
{
    listings::CondominiumsAccountRequest r;
    r.ate = f.dia;
    r.correntes = true;
    r.fundoReserva = true;
    return r;
}

listings::ThirdPartyAccountRequest thirdParty(const Firm& f)
{
    listings::ThirdPartyAccountRequest r;
    r.fornecedor = f.fornecedor;
    r.detalhada = true;
    r.incluirInactivos = true;
    return r;
}

listings::FractionAccountRequest fractions(const Firm& f, listings::AccountListing listagem)
{
    listings::FractionAccountRequest r;
    r.condominio = f.condominio;
    r.fraccoes = f.fraccoes;
    r.listagem = listagem;
    r.detalhada = true;
    return r;
}
listings::FractionAccountRequest currentAccount(const Firm& f)
{
    return fractions(f, listings::AccountListing::ContaCorrente);
}
listings::FractionAccountRequest overdue(const Firm& f)
{
    listings::FractionAccountRequest r = fractions(f, listings::AccountListing::PorLiquidar);
    r.agruparEntidade = true;
    return r;
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    registerListing<listings::CondominiumsAccountRequest>(backend, "condominiums_account/" + engine,
                                                          &listings::listaContaCorrenteCondominios, &everyCondominium,
                                                          &rawCondominiums, false);
    registerListing<listings::ThirdPartyAccountRequest>(backend, "third_party_account/" + engine,
                                                        &listings::listaContaCorrenteTerceiros, &thirdParty,
                                                        &rawThirdParty, true);
    registerListing<listings::FractionAccountRequest>(backend, "fraction_account_at_date/" + engine,
                                                      &listings::listaContaCorrenteExclPagPost, &currentAccount,
                                                      &rawFractions, false);
    registerListing<listings::FractionAccountRequest>(backend, "fraction_values_overdue/" + engine,
                                                      &listings::listaContaCorrenteExclPagPost, &overdue, &rawFractions,
                                                      false);
    registerListing<listings::FractionAccountRequest>(backend, "fraction_statement/" + engine, &listings::listaExtractoCC,
                                                      &currentAccount, &rawFractions, false);
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    f.dia = db.scalar(QStringLiteral("SELECT MAX(DtEmissao) FROM TAviso")).toDate();
    // The third party nearest to a quarter of the condominiums (the firm's
    // cleaning company), the one of most documents among those as near.
    const int quarter = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCondominio")).toInt() / 4;
    const auto party = db.queryOne(QStringLiteral("SELECT CodFornecedor, COUNT(DISTINCT CodCondominio) AS n, "
                                                  "COUNT(DISTINCT Exercicio) AS anos FROM TDespesa "
                                                  "WHERE CodFornecedor IS NOT NULL GROUP BY CodFornecedor "
                                                  "ORDER BY ABS(COUNT(DISTINCT CodCondominio) - ?), COUNT(*) DESC, "
                                                  "CodFornecedor")
                                       + db.dialect().limit(1),
                                   {quarter});
    if (!f.dia.isValid() || !party)
        throw std::runtime_error("the firm has no notices or no third parties' documents");
    f.fornecedor = party->integer(u"CodFornecedor");
    f.condominiosFornecedor = int(party->integer(u"n"));
    f.anosFornecedor = int(party->integer(u"anos"));
    const auto thirty = db.queryOne(QStringLiteral("SELECT CodCondominio FROM TFraccao GROUP BY CodCondominio "
                                                   "HAVING COUNT(*) = 30 ORDER BY CodCondominio")
                                    + db.dialect().limit(1));
    if (!thirty)
        throw std::runtime_error("the firm has no condominium of 30 fractions");
    f.condominio = thirty->text(u"CodCondominio");
    for (const db::Row& r : db.query(QStringLiteral("SELECT CodFraccao FROM TFraccao WHERE CodCondominio = ? ORDER BY CodFraccao"),
                                     {f.condominio}))
        f.fraccoes << r.text(u"CodFraccao");
    f.activos = std::size_t(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCondominio WHERE Estado = '2'")).toInt());
    std::printf("[%s] at %s: %zu active condominiums; third party %lld in %d condominiums over %d years; "
                "fractions of %s\n",
                backend == db::Backend::Sqlite ? "sqlite" : "postgres", qPrintable(f.dia.toString(Qt::ISODate)),
                f.activos, static_cast<long long>(f.fornecedor), f.condominiosFornecedor, f.anosFornecedor,
                qPrintable(f.condominio));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
