// Benchmark of a payment run on the large database of a management firm:
// 200 open expenses of one third party in 20 condominiums, half paid in full
// and half in part (each part leaving a new open expense numbered in its
// condominium), paid in cash in one run as the window pays them, beside the
// raw writes of the same rows in the same run (`run_ms`, `raw_ms`,
// `run_to_raw`). Each iteration writes its own 200 open expenses first,
// outside the time.
//
//   lumiro_payment_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: within 3 times the raw writes, and 1 s on the embedded engine.
#include "BenchFirm.h"

#include "expenses/ExpenseRecords.h"
#include "expenses/PaymentRun.h"

#include "banking/FormaPagamento.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "core/db/RowWrite.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

using namespace lumiro;

namespace {

// Each iteration opens this many expenses, both for the run and for the raw writes; abreDespesas
// deals them round-robin over `condominios`, so 20 condominiums get ten each and fewer
// condominiums get more each.
constexpr int kDocumentos = 200;

// The generated firm's session, plus the third party and heading that every benchmark expense
// uses, all filled once by prepare.
struct Firm : bench::FirmSession {
    std::int64_t fornecedor = 0;
    std::int64_t rubrica = 0;
    // The condominiums, each with its exercise and two zones.
    struct Condominio {
        QString codigo;
        QString exercicio;
        // The condominium's two lowest zone codes. Every expense gets one line per zone, so its
        // value is split into two equal halves.
        std::int64_t zonas[2] = {0, 0};
    };
    // At most 20 condominiums, most fractions first. Each has a counter row and at least two
    // zones.
    std::vector<Condominio> condominios;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Used as both the expense date and the payment date.
const QDate kData(2024, 6, 1);
const Money kValor = Money::fromUnits(100);
// The amount paid on a partial row. It leaves 100 - 40 = 60 for the remainder expense.
const Money kParte = Money::fromUnits(40);

// The next number of a condominium's expenses, taken from its counter.
std::int64_t proximoNumero(db::Database& db, const QString& cod)
{
    // Reads the counter and stores it back plus one; e.g. NDespesa 57 returns and stores 58. Both
    // callers run it inside their own transaction, so the read and the update commit with the
    // expense that uses the number.
    const std::int64_t n =
        db.scalar(QStringLiteral("SELECT NDespesa FROM TContador WHERE CodCondominio = ?"), {cod}).toInt() + 1;
    db.exec(QStringLiteral("UPDATE TContador SET NDespesa = ? WHERE CodCondominio = ?"), {n, cod});
    return n;
}

std::int64_t insereDespesa(db::Database& db, const Firm& f, const Firm::Condominio& c, std::int64_t numero,
                           Money valor, Money linha, const db::Value& dtPag)
{
    // Callers pass an empty db::Value() for dtPag, so the expense is written with no payment date.
    // The returned key is the generated CodDespesa.
    const std::int64_t cod = db::insertRow(db, QStringLiteral("TDespesa"),
                                           {{QStringLiteral("CodCondominio"), c.codigo},
                                            {QStringLiteral("E"), false},
                                            {QStringLiteral("NDespesa"), numero},
                                            {QStringLiteral("NReceita"), 0},
                                            {QStringLiteral("Exercicio"), c.exercicio},
                                            {QStringLiteral("CodRubrica"), f.rubrica},
                                            {QStringLiteral("CodFornecedor"), f.fornecedor},
                                            {QStringLiteral("DtDesp"), kData},
                                            {QStringLiteral("DtPag"), dtPag},
                                            {QStringLiteral("Valor"), valor},
                                            {QStringLiteral("CriadoPor"), QStringLiteral("1")},
                                            {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()}},
                                           QStringLiteral("CodDespesa"));
    // One line per zone, each worth `linha`: a 100 expense gets 50 + 50, and a 60 remainder gets
    // 30 + 30.
    for (const std::int64_t zona : c.zonas)
        db::insertRow(db, QStringLiteral("TLinhasDespesa"),
                      {{QStringLiteral("CodDespesa"), cod}, {QStringLiteral("CodZona"), zona},
                       {QStringLiteral("Valor"), linha}});
    return cod;
}

// 200 open expenses of the third party, ten in each condominium; their keys.
std::set<std::int64_t> abreDespesas(Firm& f)
{
    db::Database& db = f.session.db();
    std::set<std::int64_t> out;
    // A single transaction covers all 200 expenses and their counter bumps, so they commit
    // together.
    db::Transaction tx(db);
    for (int i = 0; i < kDocumentos; ++i) {
        // Round-robin over the condominiums: with 20 of them, i = 23 goes to condominium 3.
        const Firm::Condominio& c = f.condominios[std::size_t(i) % f.condominios.size()];
        out.insert(insereDespesa(db, f, c, proximoNumero(db, c.codigo), kValor, Money::fromUnits(50), db::Value()));
    }
    tx.commit();
    return out;
}

// The run's rows: the listed open expenses that are `abertas`, every other
// one paid in part.
std::vector<expenses::LinhaPagamento> linhas(Firm& f, const std::set<std::int64_t>& abertas)
{
    expenses::FiltroPagamento filtro;
    filtro.codFornecedor = f.fornecedor;
    std::vector<expenses::LinhaPagamento> out;
    // The filter by third party also lists remainders and rows from earlier iterations. Only this
    // batch's keys are kept, in the order documentosAbertos returns them.
    for (const expenses::DocumentoAberto& d : expenses::documentosAbertos(f.session.db(), filtro))
        if (abertas.count(d.codDespesa))
            out.push_back({d, out.size() % 2 ? QStringLiteral("40,00") : QStringLiteral("100,00")});
    return out;
}

// The rows the run writes, written directly: each expense read and its
// lines read, its lines and itself updated; for a part, the counter, the
// remainder and its lines.
void escreveDirecto(Firm& f, const std::set<std::int64_t>& abertas)
{
    db::Database& db = f.session.db();
    db::Transaction tx(db);
    int i = 0;
    // The set yields keys in ascending order. `i` picks the condominium by the same i % size rule
    // as abreDespesas, and its parity chooses full or part as linhas does.
    for (const std::int64_t cod : abertas) {
        const Firm::Condominio& c = f.condominios[std::size_t(i) % f.condominios.size()];
        const bool parte = i++ % 2 == 1;
        db.queryOne(QStringLiteral("SELECT * FROM TDespesa WHERE CodDespesa = ?"), {cod});
        db.query(QStringLiteral("SELECT CodZona, Valor FROM TLinhasDespesa WHERE CodDespesa = ?"), {cod});
        const Money pago = parte ? kParte : kValor;
        for (const std::int64_t zona : c.zonas)
            db.exec(QStringLiteral("UPDATE TLinhasDespesa SET Valor = ? WHERE CodDespesa = ? AND CodZona = ?"),
                    {parte ? Money::fromUnits(20) : Money::fromUnits(50), cod, zona});
        // Marks the expense paid on kData, cuts its value to the amount paid and clears its bank
        // account.
        db.exec(QStringLiteral("UPDATE TDespesa SET DtPag = ?, FormPagam = ?, Valor = ?, NDocPagam = ?, "
                               "CodContaBancaria = NULL WHERE CodDespesa = ?"),
                {kData, QStringLiteral("N"), pago, QString(), cod});
        if (parte)
            insereDespesa(db, f, c, proximoNumero(db, c.codigo), kValor - kParte, Money::fromUnits(30), db::Value());
    }
    tx.commit();
}

void registerAll(db::Backend backend)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    // Manual time counts only PaymentRun::paga. Opening the batches and the raw writes stay
    // outside it.
    benchmark::RegisterBenchmark(("payment_run_200/" + engine).c_str(), [backend](benchmark::State& state) {
        Firm& f = *firms.at(backend);
        double runMs = 0;
        double rawMs = 0;
        std::size_t remainders = 0;
        for (auto _ : state) {
            // A fresh batch every iteration, because the run pays the previous one.
            const std::set<std::int64_t> abertas = abreDespesas(f);
            expenses::PedidoPagamento p;
            p.codFornecedor = f.fornecedor;
            p.fornecedor = QStringLiteral("Bench");
            p.dtPag = kData;
            p.formaPagamento = banking::forma::Numerario;
            p.linhas = linhas(f, abertas);
            // Guards the comparison: if documentosAbertos leaves out any of this batch, the run
            // would pay fewer rows than the raw writes do.
            if (p.linhas.size() != abertas.size())
                throw std::runtime_error("the open expenses are not all listed");
            QElapsedTimer t;
            t.start();
            const expenses::ResultadoPagamento r = expenses::PaymentRun::paga(f.session, p);
            const double ms = milliseconds(t);
            if (!r.pago())
                throw std::runtime_error("the run did not pay: "
                                         + (r.mensagens.empty() ? std::string() : r.mensagens[0].texto.toStdString()));
            // Taken from the last iteration. Every other row of 200 being partial, 100 is
            // expected.
            remainders = r.remanescentes.size();
            state.SetIterationTime(ms / 1000);
            runMs += ms;

            // A second fresh batch of the same shape, so the raw writes touch open expenses and
            // not the ones the run has just paid.
            const std::set<std::int64_t> outras = abreDespesas(f);
            t.restart();
            escreveDirecto(f, outras);
            rawMs += milliseconds(t);
        }
        const double n = double(state.iterations());
        state.counters["run_ms"] = runMs / n;
        state.counters["raw_ms"] = rawMs / n;
        // Both sums cover the same iterations, so their ratio equals the ratio of the averages.
        // The guard keeps an empty raw time from dividing by zero.
        state.counters["run_to_raw"] = rawMs > 0 ? runMs / rawMs : 0;
        state.counters["remainders"] = double(remainders);
    })->Unit(benchmark::kMillisecond)->UseManualTime();
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    // Takes the lowest code of each table. The check further down treats a result of 0 as none.
    f.fornecedor = db.scalar(QStringLiteral("SELECT MIN(CodFornecedor) FROM TFornecedor")).toInt();
    f.rubrica = db.scalar(QStringLiteral("SELECT MIN(CodRubrica) FROM TRubrica")).toInt();
    // Keeps condominiums that have a counter row and at least two zones, ordered by fraction count
    // and then code, at most 20.
    db.forEach(QStringLiteral("SELECT c.CodCondominio, c.Exercicio FROM TCondominio c WHERE "
                              "EXISTS (SELECT 1 FROM TContador k WHERE k.CodCondominio = c.CodCondominio) "
                              "AND (SELECT COUNT(*) FROM TZona z WHERE z.CodCondominio = c.CodCondominio) >= 2 "
                              "ORDER BY (SELECT COUNT(*) FROM TFraccao x WHERE x.CodCondominio = c.CodCondominio) DESC, "
                              "c.CodCondominio")
                   + db.dialect().limit(20),
               {}, [&f](const db::Row& r) {
                   // The exercise text is trimmed before use. Zones are left at 0 here and read
                   // just below.
                   f.condominios.push_back({r.text(u"CodCondominio"), r.text(u"Exercicio").trimmed(), {0, 0}});
                   return true;
               });
    // A small firm has fewer: the 200 expenses go over those it has.
    if (f.condominios.empty() || f.fornecedor == 0 || f.rubrica == 0)
        throw std::runtime_error("the firm has no condominium with a counter and two zones, or no third party");
    for (Firm::Condominio& c : f.condominios) {
        int i = 0;
        // The query above ensured at least two zones, so both entries are overwritten, lowest
        // codes first.
        db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? ORDER BY CodZona") + db.dialect().limit(2),
                   {c.codigo}, [&](const db::Row& r) {
                       c.zonas[i++] = r.integer(u"CodZona");
                       return true;
                   });
    }
    // Deleting first makes prepare repeatable on the same data: the session user ends with exactly
    // one expenses rights row, with all four rights granted.
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"),
            {f.session.userCode, expenses::kRightsKey});
    db::insertRow(db, QStringLiteral("TAcessos"),
                  {{QStringLiteral("CodUtilizador"), f.session.userCode}, {QStringLiteral("Menu"), expenses::kRightsKey},
                   {QStringLiteral("Consultar"), 1}, {QStringLiteral("Alterar"), 1},
                   {QStringLiteral("Inserir"), 1}, {QStringLiteral("Eliminar"), 1}});
    std::printf("[%s] third party %lld, %zu condominiums\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                static_cast<long long>(f.fornecedor), f.condominios.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing here shows a window, so a core application is enough.
    QCoreApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
