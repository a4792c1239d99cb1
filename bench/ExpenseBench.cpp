// Benchmarks of the expense list and the transfer orders on the large
// database of a management firm: the first screen of the expense list with
// no filter (the window, its first block over every active condominium's
// expenses and the total of the whole filter), beside reading the same list
// whole in the same run (`whole_ms`, `to_whole`); and report 101 of 200
// marked expenses of the condominium with the most, built and written to a
// PDF file. Saving one expense (its number, three zone lines and its bank
// movement, paid by transfer) as the record saves it, beside the raw writes
// of the same rows in the same run (`save_ms`, `raw_ms`, `save_to_raw`).
// The summary of expenses by heading and zone (report 58) and the detailed
// listing with zones (56) of that condominium over all its years, each
// built and written to a PDF file.
//
//   lumiro_expense_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                        [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: the first screen within 100 ms, the report within 2 s, a save
// within 3 times the raw writes and 20 ms on the embedded engine, each
// listing within 2 s.
#include "BenchFirm.h"

#include "expenses/ExpenseList.h"
#include "expenses/ExpenseListings.h"
#include "expenses/ExpenseSave.h"
#include "expenses/TransferOrders.h"
#include "expenses/ui/ExpenseListWindow.h"

#include "budgets/DalOrcamento.h"
#include "core/Session.h"
#include "core/SetupRow.h"
#include "core/db/RowWrite.h"
#include "core/db/DatabaseOpener.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    report::ReportRegistry reports;
    QString largest;          // the condominium with the most expenses
    QStringList marked;       // 200 of its expenses
    expenses::PedidoGravacao pedido; // an expense of a condominium with a budget, three zones and an account
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

template <typename Body>
benchmark::internal::Benchmark* registerBenchmark(const std::string& name, db::Backend backend, Body body)
{
    const std::string engine = backend == db::Backend::Sqlite ? "sqlite" : "postgres";
    return benchmark::RegisterBenchmark((name + "/" + engine).c_str(), [backend, body](benchmark::State& state) {
               body(*firms.at(backend), state);
           })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// The rows of an expense written directly: the counter, the document, its
// three lines, the movement and its link.
void rawExpense(Firm& f)
{
    db::Database& db = f.session.db();
    const expenses::PedidoGravacao& p = f.pedido;
    db::Transaction tx(db);
    const std::int64_t n =
        db.scalar(QStringLiteral("SELECT NDespesa FROM TContador WHERE CodCondominio = ?"), {p.codCondominio}).toInt() + 1;
    db.exec(QStringLiteral("UPDATE TContador SET NDespesa = ? WHERE CodCondominio = ?"), {n, p.codCondominio});
    const Money valor = *Money::parse(p.valor);
    const std::int64_t cod = db::insertRow(db, QStringLiteral("TDespesa"),
                                           {{QStringLiteral("CodCondominio"), p.codCondominio},
                                            {QStringLiteral("E"), false},
                                            {QStringLiteral("NDespesa"), n},
                                            {QStringLiteral("NReceita"), 0},
                                            {QStringLiteral("Exercicio"), p.exercicio},
                                            {QStringLiteral("CodRubrica"), p.codRubrica},
                                            {QStringLiteral("CodFornecedor"), p.codFornecedor},
                                            {QStringLiteral("CodProc"), *p.codProcessamento},
                                            {QStringLiteral("DtDesp"), p.dtDesp},
                                            {QStringLiteral("DtPag"), p.dtPag},
                                            {QStringLiteral("Valor"), valor},
                                            {QStringLiteral("FormPagam"), QStringLiteral("T")},
                                            {QStringLiteral("CodContaBancaria"), p.codConta},
                                            {QStringLiteral("CriadoPor"), QStringLiteral("1")},
                                            {QStringLiteral("CriadoEm"), QDateTime::currentDateTime()}},
                                           QStringLiteral("CodDespesa"));
    for (const expenses::ZonaGrelha& z : p.grelha)
        db::insertRow(db, QStringLiteral("TLinhasDespesa"),
                      {{QStringLiteral("CodDespesa"), cod}, {QStringLiteral("CodZona"), z.codZona},
                       {QStringLiteral("Valor"), *Money::parse(z.valor)}});
    const std::int64_t nid = db.insert(QStringLiteral("INSERT INTO contas.TMovimentos "
                                                      "(nidConta, DataMov, Valor, Descricao, nidRubrica, Aplicacao) "
                                                      "VALUES (?, ?, ?, ?, ?, 'LM')"),
                                       {p.codConta, p.dtPag, -valor, QStringLiteral("D 0 - T TR-1 Bench"), p.codRubrica},
                                       QStringLiteral("nid"));
    db::insertRow(db, QStringLiteral("contas.TMovimentosDocumentos"),
                  {{QStringLiteral("NIDMovimento"), nid}, {QStringLiteral("NidDocumento"), cod},
                   {QStringLiteral("TipoDoc"), QStringLiteral("D")}});
    tx.commit();
}

// The statements the server runs for `work`, counted by its
// pg_stat_statements; nullopt on the embedded engine, on a server that does
// not count them, or when it forgot counts meanwhile.
std::optional<std::int64_t> serverStatements(Firm& f, const std::function<void()>& work)
{
    db::Database& db = f.session.db();
    if (db.backend() != db::Backend::Postgres
        || !db.scalar(QStringLiteral("SELECT current_setting('shared_preload_libraries')"))
                .toText()
                .contains(QLatin1String("pg_stat_statements")))
        return std::nullopt;
    db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
    const auto calls = [&db] {
        return db.scalar(QStringLiteral("SELECT COALESCE(SUM(calls), 0) FROM pg_stat_statements WHERE dbid = "
                                        "(SELECT oid FROM pg_database WHERE datname = current_database())"))
            .toInt();
    };
    const auto forgotten = [&db] { return db.scalar(QStringLiteral("SELECT dealloc FROM pg_stat_statements_info")).toInt(); };
    const std::int64_t forgottenBefore = forgotten();
    const std::int64_t before = calls();
    work();
    // The count read before is itself counted once it ends.
    const std::int64_t statements = calls() - before - 1;
    if (forgotten() != forgottenBefore)
        return std::nullopt;
    return statements;
}

void registerAll(db::Backend backend)
{
    registerBenchmark("expense_save", backend, [](Firm& f, benchmark::State& state) {
        double saveMs = 0;
        double rawMs = 0;
        const expenses::Perguntar sim = [](const expenses::Questao&) {
            return expenses::Resposta{true, expenses::AcertoZonas::Cancelar};
        };
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const expenses::ResultadoGravacao r = expenses::ExpenseSave::grava(f.session, f.pedido, sim);
            const double ms = milliseconds(t);
            if (!r.gravado() || !r.movimento || !r.movimento->ok)
                throw std::runtime_error("the expense was not saved whole: "
                                         + (r.mensagens.empty() ? std::string() : r.mensagens[0].texto.toStdString()));
            state.SetIterationTime(ms / 1000);
            saveMs += ms;
            t.restart();
            rawExpense(f);
            rawMs += milliseconds(t);
        }
        const double n = double(state.iterations());
        state.counters["save_ms"] = saveMs / n;
        state.counters["raw_ms"] = rawMs / n;
        state.counters["save_to_raw"] = rawMs > 0 ? saveMs / rawMs : 0;
        // The statements the server ran for one save and for the raw
        // writes, where it counts them.
        if (const std::optional<std::int64_t> statements =
                serverStatements(f, [&f, &sim] { expenses::ExpenseSave::grava(f.session, f.pedido, sim); }))
            state.counters["save_statements"] = double(*statements);
        if (const std::optional<std::int64_t> statements = serverStatements(f, [&f] { rawExpense(f); }))
            state.counters["raw_statements"] = double(*statements);
    });
    registerBenchmark("expenses_first_screen", backend, [](Firm& f, benchmark::State& state) {
        double total = 0;
        int rows = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            expenses::ui::ExpenseListWindow w(f.session, nullptr, false, rights::RightsRow{true, true, true, true});
            w.show();
            w.verCommand()->trigger();
            QApplication::processEvents();
            const double ms = milliseconds(t);
            rows = w.grid()->rowCount();
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        QElapsedTimer t;
        t.start();
        const expenses::ExpenseList list(false);
        const std::vector<QStringList> all = list.table().rows(f.session.db(), list.query({}), -1);
        const double whole = milliseconds(t);
        state.counters["rows_read"] = rows;
        state.counters["expenses"] = double(all.size());
        state.counters["whole_ms"] = whole;
        state.counters["to_whole"] = whole > 0 ? total / double(state.iterations()) / whole : 0;
    });
    // The summary (58) and the detailed listing with zones (56) of the
    // condominium with the most expenses over all its years, built and
    // written to a PDF file.
    for (const auto& [name, numero] : {std::pair{"expense_summary_58", expenses::kResumoDespesas},
                                       std::pair{"expense_listing_56", expenses::kListagemComZonas}})
        registerBenchmark(name, backend, [numero](Firm& f, benchmark::State& state) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
            expenses::FiltroListagem filtro;
            filtro.condominio = f.largest;
            std::size_t documentos = 0;
            for (auto _ : state) {
                QElapsedTimer t;
                t.start();
                const auto presented = ui::report::buildReport(nullptr, f.session, numero, filtro);
                if (!presented)
                    throw std::runtime_error("an expense listing was not built");
                ui::report::reportPresenter().writePdf(f.session, *presented, pdf);
                state.SetIterationTime(milliseconds(t) / 1000);
                if (const auto* l = presented->built.values.findList(QStringLiteral("documentos")))
                    documentos = l->size();
            }
            state.counters["documents"] = double(documentos);
        });
    registerBenchmark("transfer_orders_200", backend, [](Firm& f, benchmark::State& state) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ordens.pdf"));
        std::size_t lines = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const auto presented = ui::report::buildReport(nullptr, f.session, expenses::kTransferOrders,
                                                           expenses::TransferOrdersOptions{f.largest, f.marked});
            if (!presented)
                throw std::runtime_error("report 101 was not built");
            ui::report::reportPresenter().writePdf(f.session, *presented, pdf);
            state.SetIterationTime(milliseconds(t) / 1000);
            if (const auto* l = presented->built.values.findList(QStringLiteral("linhas")))
                lines = l->size();
        }
        state.counters["lines"] = double(lines);
    });
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    expenses::registerReports(f.reports);
    f.session.reports = &f.reports;
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TDespesa WHERE E = ? "
                                                    "AND CodFornecedor IS NOT NULL GROUP BY CodCondominio "
                                                    "ORDER BY COUNT(*) DESC, CodCondominio")
                                         + db.dialect().limit(1),
                                     {false});
    if (!largest)
        throw std::runtime_error("the firm has no expenses");
    f.largest = largest->text(u"CodCondominio");
    db.forEach(QStringLiteral("SELECT CodDespesa FROM TDespesa WHERE CodCondominio = ? AND E = ? "
                              "AND CodFornecedor IS NOT NULL ORDER BY CodDespesa DESC")
                   + db.dialect().limit(200),
               {f.largest, false}, [&f](const db::Row& r) {
                   f.marked << QString::number(r.integer(u"CodDespesa"));
                   return true;
               });
    // An expense to save: a condominium with a budget for its exercise,
    // three zones and an account; transfers post by themselves.
    expenses::PedidoGravacao& p = f.pedido;
    std::optional<budgets::DalOrcamento::Budget> orcamento;
    std::vector<std::pair<QString, QString>> candidatos;
    db.forEach(QStringLiteral("SELECT c.CodCondominio, c.Exercicio FROM TCondominio c WHERE "
                              "EXISTS (SELECT 1 FROM TContaCondom k WHERE k.CodCondominio = c.CodCondominio) "
                              "AND (SELECT COUNT(*) FROM TZona z WHERE z.CodCondominio = c.CodCondominio) >= 3 "
                              "AND EXISTS (SELECT 1 FROM TProcessamento p WHERE p.CodCondominio = c.CodCondominio) "
                              "ORDER BY c.CodCondominio"),
               {}, [&](const db::Row& r) {
                   candidatos.emplace_back(r.text(u"CodCondominio"), r.text(u"Exercicio").trimmed());
                   return true;
               });
    for (const auto& [codigo, exercicio] : candidatos) {
        orcamento = budgets::DalOrcamento::budgetOf(db, codigo, exercicio.toInt());
        if (orcamento) {
            p.codCondominio = codigo;
            p.exercicio = exercicio;
            break;
        }
    }
    if (!orcamento)
        throw std::runtime_error("no condominium with a budget, three zones and an account");
    p.codFornecedor = db.scalar(QStringLiteral("SELECT MIN(CodFornecedor) FROM TFornecedor")).toInt();
    p.fornecedor = QStringLiteral("Bench");
    p.codRubrica = db.scalar(QStringLiteral("SELECT MIN(CodRubrica) FROM TRubrica")).toInt();
    p.codProcessamento =
        db.scalar(QStringLiteral("SELECT MIN(CodProcessamento) FROM TProcessamento WHERE CodCondominio = ?"),
                  {p.codCondominio})
            .toInt();
    p.codConta = db.scalar(QStringLiteral("SELECT MIN(CodConta) FROM TContaCondom WHERE CodCondominio = ?"),
                           {p.codCondominio})
                     .toInt();
    p.dtDesp = orcamento->dtInicio;
    p.dtPag = orcamento->dtInicio;
    p.formaPagamento = 2; // transfer
    p.nDocPagam = QStringLiteral("TR-1");
    p.metodo = expenses::Metodo::Manual;
    p.valor = QStringLiteral("60");
    db.forEach(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = ? ORDER BY CodZona") + db.dialect().limit(3),
               {p.codCondominio}, [&p](const db::Row& r) {
                   p.grelha.push_back({r.integer(u"CodZona"), {}, 0, true, QStringLiteral("20,00")});
                   return true;
               });
    SetupRow::write(db, {{QStringLiteral("DT"), true}, {QStringLiteral("ConfAlt"), false}});
    db.exec(QStringLiteral("DELETE FROM TAcessos WHERE CodUtilizador = ? AND Menu = ?"),
            {f.session.userCode, expenses::kRightsKey});
    db::insertRow(db, QStringLiteral("TAcessos"),
                  {{QStringLiteral("CodUtilizador"), f.session.userCode}, {QStringLiteral("Menu"), expenses::kRightsKey},
                   {QStringLiteral("Consultar"), 1}, {QStringLiteral("Alterar"), 1},
                   {QStringLiteral("Inserir"), 1}, {QStringLiteral("Eliminar"), 1}});
    std::printf("[%s] condominium %s: %lld expenses, %lld marked\n", backend == db::Backend::Sqlite ? "sqlite" : "postgres",
                qPrintable(f.largest), static_cast<long long>(largest->integer(u"n")),
                static_cast<long long>(f.marked.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
