// Benchmarks of the notices ledger (frmAvisos) and the list of a
// condominium's documents (report 72) on the large database of a management
// firm, over its condominium with the most notices: the ledger's first
// screen in each of its seven orders (the list read from its start in the
// order of the label clicked and its first block painted), then its totals
// of the whole filter shown after it (`totals_ms`, from the click), with
// the first screen's time in this thread's processor (`cpu_ms`), beside what
// the first screen took before the totals followed it, measured in the same
// run: the first block read by the plain ordered query, the totals through
// the display joins and painting the window (`before_ms`, `before_cpu_ms`;
// the ratios `to_before`, `cpu_to_before`), and reading the
// same list whole into texts (`whole_ms`, `to_whole`); and report 72 of
// every document of that condominium (its years of notices, receipts and
// credits) built and laid out in pages, beside the raw reads of its rows
// (`raw_ms`, `to_raw`).
//
//   lumiro_ledger_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                       [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The goals: the first screen within 100 ms in every order, report 72
// within 3 s, an insertion within 3 times the raw writes and 10 ms on the
// embedded engine.
#include "BenchFirm.h"

#include "receivables/DocumentListReport.h"
#include "receivables/NoticeLedger.h"
#include "receivables/NoticeRecord.h"
#include "receivables/ui/NoticeLedgerWindow.h"

#include "budgets/DalOrcamento.h"
#include "core/Dates.h"
#include "core/ListColumns.h"
#include "core/report/ReportRegistry.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ListGrid.h"
#include "core/ui/report/ReportPresenter.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace lumiro;

namespace {

struct Firm : bench::FirmSession {
    report::ReportRegistry reports;
    QString largest;          // the condominium with the most notices
    std::int64_t notices = 0; // its notices
    receivables::NoticeForm nova; // a notice of its current exercise to its first owner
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

// The ledger over the condominium, every notice ("ver todos"), listed.
std::unique_ptr<receivables::ui::NoticeLedgerWindow> ledgerOf(Firm& f)
{
    auto w = std::make_unique<receivables::ui::NoticeLedgerWindow>(f.session, nullptr,
                                                                   rights::RightsRow{true, true, true, true});
    w->resize(1000, 700);
    w->show();
    QComboBox* condominio = w->findChild<QComboBox*>(QStringLiteral("CmbCondominio"));
    condominio->setEditText(f.largest);
    w->findChild<QComboBox*>(QStringLiteral("cmbdebito"))->setCurrentIndex(1);
    if (!w->mostrarAvisos())
        throw std::runtime_error("the ledger did not list the condominium");
    QApplication::processEvents();
    return w;
}

// The processor time of this thread, where the embedded engine works: it
// still compares like with like on a busy machine.
double cpuMilliseconds()
{
    return bench::threadMilliseconds();
}

// What the ledger's first screen read before its totals followed it: the
// first block of `query` in `column`'s order by one ordered query, and the
// totals of the whole filter through the list's joins. Adds to `ms` and `cpu`.
void readBefore(Firm& f, const lists::ListQuery& query, int column, double& ms, double& cpu)
{
    const lists::Columns& table = receivables::noticeLedger();
    db::Database& db = f.session.db();
    QElapsedTimer t;
    t.start();
    const double c = cpuMilliseconds();
    const lists::SortOrder order = table.order(column, query);
    const QString direction = order.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    lists::ListQuery block = query;
    block.nulls(order.valued(), false);
    block.orderBy(order.columns.join(direction + QStringLiteral(", ")) + direction);
    block.limit(100);
    benchmark::DoNotOptimize(db.query(block.sql(db.dialect()), block.params()).size());
    QStringList sums;
    for (int col : table.totalColumns())
        sums << QStringLiteral("SUM(%1)").arg(table.columns[std::size_t(col)].select);
    const lists::ListQuery totals = query.withSelect(sums.join(QStringLiteral(", ")));
    benchmark::DoNotOptimize(db.queryOne(totals.sql(db.dialect()), totals.params()));
    ms += milliseconds(t);
    cpu += cpuMilliseconds() - c;
}

// The raw reads of the report's rows: each table's documents of the
// condominium with the payer's name.
std::size_t rawDocuments(Firm& f)
{
    std::size_t rows = 0;
    db::Database& db = f.session.db();
    for (const char* sql :
         {"SELECT r.NRecibo, r.Data, r.Valor, g.Nome FROM TRecibo r LEFT JOIN TPagador g ON g.CodPagador = r.CodPagador "
          "WHERE r.CodCondominio = ?",
          "SELECT a.NAviso, a.DtEmissao, a.CodFraccao, a.Valor, a.Debito, a.Descricao, g.Nome FROM TAviso a "
          "LEFT JOIN TPagador g ON g.CodPagador = a.CodPagador WHERE a.CodCondominio = ?",
          "SELECT k.NCredito, k.Data, k.CodFraccao, k.Valor, k.Credito, g.Nome FROM TCredito k "
          "LEFT JOIN TPagador g ON g.CodPagador = k.CodPagador WHERE k.CodCondominio = ?"})
        db.forEach(QString::fromLatin1(sql), {f.largest}, [&](const db::Row&) {
            ++rows;
            return true;
        });
    return rows;
}

// The rows of a notice kept by hand written directly: the counter and the notice.
void rawNotice(Firm& f)
{
    db::Database& db = f.session.db();
    const receivables::NoticeForm& n = f.nova;
    db::Transaction tx(db);
    const std::int64_t numero =
        db.scalar(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = ?"), {f.largest}).toInt() + 1;
    db.exec(QStringLiteral("UPDATE TContador SET NAviso = ? WHERE CodCondominio = ?"), {numero, f.largest});
    const Money valor = *Money::parse(n.valor);
    db.insert(QStringLiteral("INSERT INTO TAviso (NAviso, CodCondominio, CodFraccao, CodPagador, CodProc, DtEmissao, "
                             "DtVencimento, Valor, Debito, Descricao, CriadoPor, CriadoEm) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {numero, f.largest, n.fraccao, n.codPagador, n.codProcessamento, *dates::parse(n.dtEmissao),
               *dates::parse(n.dtVencimento), valor, valor, n.descricao, f.session.userCode,
               QDateTime::currentDateTime()},
              QStringLiteral("CodAviso"));
    tx.commit();
}

void registerAll(db::Backend backend)
{
    registerBenchmark("notice_insert", backend, [](Firm& f, benchmark::State& state) {
        double saveMs = 0;
        double rawMs = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const records::Result r =
                receivables::NoticeRecord::save(f.session, f.largest, records::Mode::Insert, f.nova);
            const double ms = milliseconds(t);
            if (!r.isDone())
                throw std::runtime_error("the notice was not saved");
            state.SetIterationTime(ms / 1000);
            saveMs += ms;
            t.restart();
            rawNotice(f);
            rawMs += milliseconds(t);
        }
        const double n = double(state.iterations());
        state.counters["save_ms"] = saveMs / n;
        state.counters["raw_ms"] = rawMs / n;
        state.counters["save_to_raw"] = rawMs > 0 ? saveMs / rawMs : 0;
    });
    for (int column = receivables::LedgerNumero; column <= receivables::LedgerDebito; ++column) {
        const std::string name =
            "ledger_first_screen_" + receivables::noticeLedger().order(column).columns.first().section(QLatin1Char('.'), 1).toStdString();
        registerBenchmark(name, backend, [column](Firm& f, benchmark::State& state) {
            auto w = ledgerOf(f);
            QHeaderView* header = w->grid()->horizontalHeader();
            double total = 0;
            double cpu = 0;
            double totals = 0;
            double before = 0;
            double beforeCpu = 0;
            for (auto _ : state) {
                QElapsedTimer t;
                t.start();
                const double c = cpuMilliseconds();
                emit header->sectionClicked(column);
                // The first screen: painted as the event loop paints it next.
                w->repaint();
                const double ms = milliseconds(t);
                cpu += cpuMilliseconds() - c;
                QApplication::processEvents();
                if (!w->grid()->totalsRead())
                    throw std::runtime_error("the ledger's totals were not read");
                totals += milliseconds(t);
                state.SetIterationTime(ms / 1000);
                total += ms;
                // The window painted once more, as the first screen before.
                t.restart();
                const double p = cpuMilliseconds();
                w->repaint();
                before += milliseconds(t);
                beforeCpu += cpuMilliseconds() - p;
                readBefore(f, w->grid()->query(), column, before, beforeCpu);
            }
            const double n = double(state.iterations());
            state.counters["cpu_ms"] = cpu / n;
            state.counters["totals_ms"] = totals / n;
            state.counters["before_ms"] = before / n;
            state.counters["before_cpu_ms"] = beforeCpu / n;
            state.counters["to_before"] = before > 0 ? total / before : 0;
            state.counters["cpu_to_before"] = beforeCpu > 0 ? cpu / beforeCpu : 0;
            QElapsedTimer t;
            t.start();
            const std::vector<QStringList> all =
                receivables::noticeLedger().rows(f.session.db(), w->grid()->query(), column);
            const double whole = milliseconds(t);
            state.counters["rows_read"] = w->grid()->rowCount();
            state.counters["blocks_read"] = w->grid()->listModel()->blocksRead();
            state.counters["notices"] = double(all.size());
            state.counters["whole_ms"] = whole;
            state.counters["to_whole"] = whole > 0 ? total / n / whole : 0;
        });
    }
    registerBenchmark("document_list_72", backend, [](Firm& f, benchmark::State& state) {
        double total = 0;
        int pages = 0;
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            receivables::DocumentListOptions o;
            o.condominio = f.largest;
            const auto presented = ui::report::buildReport(nullptr, f.session, receivables::kDocumentListReport, o);
            if (!presented)
                throw std::runtime_error("report 72 was not built");
            pages = ui::report::layOut(f.session, *presented)->pageCount();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        QElapsedTimer t;
        t.start();
        const std::size_t rows = rawDocuments(f);
        const double raw = milliseconds(t);
        state.counters["documents"] = double(rows);
        state.counters["pages"] = pages;
        state.counters["raw_ms"] = raw;
        state.counters["to_raw"] = raw > 0 ? total / double(state.iterations()) / raw : 0;
    });
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    receivables::registerDocumentList(f.reports);
    f.session.reports = &f.reports;
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TAviso "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no notices");
    f.largest = largest->text(u"CodCondominio");
    f.notices = largest->integer(u"n");
    const auto span = db.queryOne(QStringLiteral("SELECT MIN(DtEmissao) AS de, MAX(DtEmissao) AS ate FROM TAviso "
                                                 "WHERE CodCondominio = ?"),
                                  {f.largest});
    std::printf("[%s] largest condominium %s: %lld notices from %s to %s\n",
                backend == db::Backend::Sqlite ? "sqlite" : "postgres", qPrintable(f.largest),
                static_cast<long long>(f.notices), qPrintable(dates::format(span->date(u"de"))),
                qPrintable(dates::format(span->date(u"ate"))));
    std::fflush(stdout);

    // A notice of the condominium's current exercise to the owner of its first fraction that has one.
    const QString exercicio = receivables::NoticeRecord::exercicioDoCondominio(db, f.largest);
    const std::vector<receivables::NoticeProcessing> procs =
        receivables::NoticeRecord::processamentos(db, f.largest, exercicio);
    const auto budget = budgets::DalOrcamento::budgetOf(db, f.largest, exercicio.toInt());
    const auto owner = db.queryOne(QStringLiteral("SELECT CodFraccao, CodProprietario FROM TFraccao WHERE CodCondominio = ? "
                                                  "AND CodProprietario IS NOT NULL ORDER BY CodFraccao")
                                       + db.dialect().limit(1),
                                   {f.largest});
    if (procs.empty() || !budget || !owner)
        throw std::runtime_error("the condominium has no processing, budget or owner of its exercise");
    f.nova.fraccao = owner->text(u"CodFraccao");
    f.nova.codPagador = owner->integer(u"CodProprietario");
    f.nova.codProcessamento = procs.front().codProcessamento;
    // Dated on the latest notice's day: a notice may not be dated before the
    // condominium's last one.
    const QDate ultimo = span->date(u"ate");
    const QDate emissao = ultimo.isValid() && ultimo > budget->dtInicio ? ultimo : budget->dtInicio;
    f.nova.dtEmissao = dates::format(emissao);
    f.nova.dtVencimento = dates::format(emissao.addDays(10));
    f.nova.descricao = QStringLiteral("Aviso avulso de ensaio");
    f.nova.valor = QStringLiteral("12,50");
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerAll});
}
