// Benchmarks of lists read block by block in a real list window, on the large
// database of a management firm: the notice list of its largest condominium
// (every notice, with its processing and payer, the notice ledger's columns,
// marks and totals), opened, re-sorted in each of its orders and scrolled,
// and a list of 100,000 notices of the firm marked whole ("Selecionar
// tudo") and handed over. Each benchmark reports, beside its time, the time
// of reading the same list whole into texts in the same run (`whole_ms`) and
// their ratio (`to_whole`); a first screen (the first block painted) also
// its time in this thread's processor (`cpu_ms`), the time until its totals
// are shown after it (`totals_ms`) and what the first screen took before
// the totals followed it, measured in the same run (the first block by one
// ordered query, the totals through the display joins, and painting the
// window: `before_ms`, `before_cpu_ms`, and the ratios `to_before`,
// `cpu_to_before`); the memory benchmark reports what
// opening each list adds to the program's resident memory, beside reading
// the long list whole.
//
//   lumiro_list_bench [--scale=S] [--seed=N] [--engine=sqlite|postgres|both]
//                     [--data-folder=DIR] [--server-database=NAME] [benchmark flags]
//
// The options are those of lumiro_startup_bench; a firm made beforehand by
// lumiro_generate is given with --data-folder (SQLite) or --server-database
// (PostgreSQL). The goals: the first screen in every order within 100 ms,
// "Selecionar tudo" on 100,000 rows within 200 ms, memory independent of the
// list's length.
#include "BenchFirm.h"

#include "core/ListColumns.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/db/DatabaseOpener.h"
#include "core/ui/ListWindow.h"
#include "core/ui/MarkColumn.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace lumiro;

namespace {

enum Column { Chave, Numero, Data, Fraccao, Processamento, Condomino, Valor, Debito, Marca };

// The notice ledger's columns: number and date newest first, the others
// ascending, every order ending with the key.
const lists::Columns& noticeTable()
{
    using lists::Cell;
    static const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const lists::Columns table{
        .from = QStringLiteral("TAviso a"),
        .lookups = {{QStringLiteral("LEFT JOIN TPagador g ON g.CodPagador = a.CodPagador"), QStringLiteral("g")},
                    {QStringLiteral("LEFT JOIN TProcessamento p ON p.CodProcessamento = a.CodProc"),
                     QStringLiteral("p")}},
        .key = {QStringLiteral("a.CodAviso")},
        .columns = {{.select = QStringLiteral("a.CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = 43, .select = QStringLiteral("a.NAviso"), .cell = Cell::Integer,
                     .order = {QStringLiteral("a.NAviso")}, .descending = true},
                    {.caption = txt::Data, .width = 63, .alignment = Qt::AlignCenter,
                     .select = QStringLiteral("a.DtEmissao"), .cell = Cell::Date,
                     .order = {QStringLiteral("a.DtEmissao")}, .descending = true},
                    {.caption = txt::Fraccao, .width = 41, .select = QStringLiteral("a.CodFraccao"),
                     .order = {QStringLiteral("a.CodFraccao")}},
                    {.caption = txt::Processamento, .width = 232, .select = QStringLiteral("p.Descricao"),
                     .order = {QStringLiteral("p.Descricao")}},
                    {.caption = txt::Condomino, .width = 180, .select = QStringLiteral("g.Nome"),
                     .order = {QStringLiteral("g.Nome")}},
                    {.caption = txt::Valor, .width = 67, .alignment = right, .select = QStringLiteral("a.Valor"),
                     .cell = Cell::Amount, .order = {QStringLiteral("a.Valor")}, .total = true},
                    {.caption = txt::EmDebito, .width = 67, .alignment = right, .select = QStringLiteral("a.Debito"),
                     .cell = Cell::Amount, .order = {QStringLiteral("a.Debito")}, .total = true},
                    {.caption = txt::Imprimir, .width = 27, .alignment = Qt::AlignCenter, .cell = Cell::Mark}},
        .sortColumn = Numero,
    };
    return table;
}

// A notice list window: the table's notices of one fixed condition, listed
// and shown (painted by the event loop).
class NoticeList : public ui::ListWindow {
public:
    NoticeList(Session& session, QString condition, db::Value value)
        : ListWindow(session, setup(session), rights::RightsRow{true, true, true, true})
        , condition_(std::move(condition))
        , value_(std::move(value))
    {
        resize(1000, 700);
        search();
        show();
    }

    lists::ListQuery query() const override
    {
        lists::ListQuery q = noticeTable().query();
        q.where(condition_, {value_});
        return q;
    }

protected:
    ui::RecordWindow* createRecord(records::Mode, const QStringList&, const QString&) override { return nullptr; }

private:
    static Setup setup(const Session& s)
    {
        Setup setup;
        setup.objectName = QStringLiteral("frmAvisos");
        setup.captionText = txt::Aviso;
        setup.table = &noticeTable();
        setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar),
                              s.text(txt::Imprimir)};
        setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                              QStringLiteral("Imprimir")};
        setup.searchLocation = QStringLiteral("1");
        return setup;
    }

    QString condition_;
    db::Value value_;
};

// One engine's firm, with a session of its own for the windows.
struct Firm : bench::FirmSession {
    QString largest;           // the condominium with the most notices
    std::int64_t notices = 0;  // its notices
    std::int64_t lastOfLong = 0; // the key of the 100,000th notice of the firm (or of its last)
    std::int64_t longLength = 0;
};

std::map<db::Backend, std::unique_ptr<Firm>> firms;

double milliseconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The lists opened, not yet painted, their totals to come.
std::unique_ptr<NoticeList> openCondominiumList(Firm& f)
{
    return std::make_unique<NoticeList>(f.session, QStringLiteral("a.CodCondominio = ?"), db::Value(f.largest));
}

std::unique_ptr<NoticeList> openLongList(Firm& f)
{
    return std::make_unique<NoticeList>(f.session, QStringLiteral("a.CodAviso <= ?"), db::Value(f.lastOfLong));
}

// The lists opened and shown, their totals read.
std::unique_ptr<NoticeList> settled(std::unique_ptr<NoticeList> list)
{
    QApplication::processEvents();
    return list;
}

std::unique_ptr<NoticeList> condominiumList(Firm& f)
{
    return settled(openCondominiumList(f));
}

std::unique_ptr<NoticeList> longList(Firm& f)
{
    return settled(openLongList(f));
}

// A time on the clock and in this thread's processor (where the embedded
// engine works), which still compares like with like on a busy machine.
struct Took {
    double ms = 0;
    double cpu = 0;
    Took& operator+=(const Took& o)
    {
        ms += o.ms;
        cpu += o.cpu;
        return *this;
    }
};

class Stopwatch {
public:
    Stopwatch() { t_.start(); }
    Took took() const { return {milliseconds(t_), bench::threadMilliseconds() - cpu_}; }

private:
    QElapsedTimer t_;
    double cpu_ = bench::threadMilliseconds();
};

// What a list's first screen took before its totals followed it: the first
// block of `list`'s query in `column`'s order by one ordered query, and the
// totals of the whole filter through the list's joins (the window's
// painting is added to it).
Took readBefore(Firm& f, const NoticeList& list, int column)
{
    db::Database& db = f.session.db();
    const Stopwatch w;
    const lists::SortOrder order = noticeTable().order(column, list.query());
    const QString direction = order.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    lists::ListQuery block = list.query();
    block.nulls(order.valued(), false);
    block.orderBy(order.columns.join(direction + QStringLiteral(", ")) + direction);
    block.limit(100);
    benchmark::DoNotOptimize(db.query(block.sql(db.dialect()), block.params()).size());
    const lists::ListQuery totals = list.query().withSelect(QStringLiteral("SUM(a.Valor), SUM(a.Debito)"));
    benchmark::DoNotOptimize(db.queryOne(totals.sql(db.dialect()), totals.params()));
    return w.took();
}

struct Screen {
    Took first;        // the first screen
    double totals = 0; // until the totals are shown
    Took paint;        // painting the window alone, once more
};

// The first screen, then the totals shown after it, from `w`'s start: the
// window painted as the event loop paints it next, then the loop run.
Screen firstScreenThenTotals(ui::ListWindow& list, const Stopwatch& w)
{
    Screen s;
    list.repaint();
    s.first = w.took();
    QApplication::processEvents();
    if (!list.listGrid()->totalsRead())
        throw std::runtime_error("the list's totals were not read");
    s.totals = w.took().ms;
    const Stopwatch p;
    list.repaint();
    s.paint = p.took();
    return s;
}

// The counters of a first screen beside what it took before, over the run.
void reportBefore(benchmark::State& state, const Took& first, double totals, const Took& before)
{
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = first.cpu / n;
    state.counters["totals_ms"] = totals / n;
    state.counters["before_ms"] = before.ms / n;
    state.counters["before_cpu_ms"] = before.cpu / n;
    state.counters["to_before"] = before.ms > 0 ? first.ms / before.ms : 0;
    state.counters["cpu_to_before"] = before.cpu > 0 ? first.cpu / before.cpu : 0;
}

// Reading the same list whole into texts, as a list read at once does.
double wholeReading(Firm& f, const NoticeList& list, int column)
{
    QElapsedTimer t;
    t.start();
    const std::vector<QStringList> all = noticeTable().rows(f.session.db(), list.query(), column);
    benchmark::DoNotOptimize(all.size());
    return milliseconds(t);
}

void report(benchmark::State& state, double total, double whole)
{
    const double n = double(state.iterations());
    state.counters["whole_ms"] = whole;
    state.counters["to_whole"] = whole > 0 ? total / n / whole : 0;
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

// Before any other benchmark, so that what the others took is not there to
// be taken again.
void registerMemory(db::Backend backend)
{
    // What opening a list adds to the resident memory: the condominium's
    // and the long list, each beside the other, then the long list read
    // whole.
    registerBenchmark("notices_memory", backend, [](Firm& f, benchmark::State& state) {
        // A first window sets up what every window shares (styles, fonts).
        condominiumList(f).reset();
        for (auto _ : state) {
            const double before = residentMegabytes();
            auto shortList = condominiumList(f);
            const double afterShort = residentMegabytes();
            auto list = longList(f);
            const double afterLong = residentMegabytes();
            QElapsedTimer t;
            t.start();
            const std::vector<QStringList> all = noticeTable().rows(f.session.db(), list->query(), Numero);
            const std::size_t rows = all.size();
            const double afterWhole = residentMegabytes();
            state.SetIterationTime(milliseconds(t) / 1000);
            state.counters["condominium_mb"] = afterShort - before;
            state.counters["long_list_mb"] = afterLong - afterShort;
            state.counters["whole_long_list_mb"] = afterWhole - afterLong;
            state.counters["long_list_rows"] = double(rows);
        }
    })->Iterations(1);
}

void registerAll(db::Backend backend)
{
    // Opening the list: the window and its first block in the first order,
    // painted, then its totals shown after it; the condominium's list and
    // the long one.
    auto firstScreen = [](std::unique_ptr<NoticeList> (*open)(Firm&)) {
        return [open](Firm& f, benchmark::State& state) {
            double total = 0;
            Took first;
            double totals = 0;
            Took before;
            double whole = 0;
            for (auto _ : state) {
                const Stopwatch w;
                auto list = open(f);
                const Screen screen = firstScreenThenTotals(*list, w);
                state.SetIterationTime(screen.first.ms / 1000);
                total += screen.first.ms;
                first += screen.first;
                totals += screen.totals;
                before += readBefore(f, *list, Numero);
                before += screen.paint;
                if (whole == 0) {
                    whole = wholeReading(f, *list, Numero);
                    state.counters["notices"] = double(list->listGrid()->keys().size());
                }
                state.counters["rows_read"] = list->grid()->rowCount();
            }
            report(state, total, whole);
            reportBefore(state, first, totals, before);
        };
    };
    registerBenchmark("notices_first_screen", backend, firstScreen(&openCondominiumList));
    registerBenchmark("notices_first_screen_long_list", backend, firstScreen(&openLongList));
    // A click on each ordering label: the list read again from its start.
    for (const int column : {Numero, Data, Fraccao, Processamento, Condomino, Valor, Debito}) {
        const std::string name = "notices_resort_" + noticeTable().order(column).columns.first().mid(2).toStdString();
        registerBenchmark(name, backend, [column](Firm& f, benchmark::State& state) {
            auto list = condominiumList(f);
            double total = 0;
            Took first;
            double totals = 0;
            Took before;
            for (auto _ : state) {
                const Stopwatch w;
                list->grid()->horizontalHeader()->sectionClicked(column);
                const Screen screen = firstScreenThenTotals(*list, w);
                state.SetIterationTime(screen.first.ms / 1000);
                total += screen.first.ms;
                first += screen.first;
                totals += screen.totals;
                before += readBefore(f, *list, column);
                before += screen.paint;
            }
            report(state, total, wholeReading(f, *list, column));
            reportBefore(state, first, totals, before);
        });
    }
    // Scrolling: each next block, ever deeper into the list.
    registerBenchmark("notices_next_block", backend, [](Firm& f, benchmark::State& state) {
        auto list = condominiumList(f);
        ui::BlockListModel* model = list->listGrid()->listModel();
        double total = 0;
        for (auto _ : state) {
            if (!model->canFetchMore({}))
                list->search();
            QElapsedTimer t;
            t.start();
            model->fetchMore({});
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        state.counters["block_ms"] = total / double(state.iterations());
    });
    // "Selecionar tudo" on the long list, its marks shown; the keys handed
    // over once.
    registerBenchmark("notices_select_all", backend, [](Firm& f, benchmark::State& state) {
        auto list = longList(f);
        QMenu* menu = list->listGrid()->markColumn()->menu();
        QAction* all = menu->findChild<QAction*>(QStringLiteral("mnuSelecionarTudo"));
        QAction* none = menu->findChild<QAction*>(QStringLiteral("mnuLimparTudo"));
        double total = 0;
        for (auto _ : state) {
            none->trigger();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            all->trigger();
            QApplication::processEvents();
            const double ms = milliseconds(t);
            state.SetIterationTime(ms / 1000);
            total += ms;
        }
        QElapsedTimer t;
        t.start();
        const QStringList keys = list->markedKeys();
        state.counters["handover_ms"] = milliseconds(t);
        state.counters["keys"] = double(keys.size());
        state.counters["rows_read"] = list->grid()->rowCount();
        report(state, total, wholeReading(f, *list, Numero));
    });
}

void prepare(Firm& f, db::Backend backend, const bench::Config& config)
{
    f.open(backend, config);
    db::Database& db = f.session.db();
    const auto largest = db.queryOne(QStringLiteral("SELECT CodCondominio, COUNT(*) AS n FROM TAviso "
                                                    "GROUP BY CodCondominio ORDER BY COUNT(*) DESC, CodCondominio")
                                     + db.dialect().limit(1));
    if (!largest)
        throw std::runtime_error("the firm has no notices");
    f.largest = largest->text(u"CodCondominio");
    f.notices = largest->integer(u"n");
    const auto last = db.queryOne(QStringLiteral("SELECT CodAviso FROM TAviso ORDER BY CodAviso")
                                  + db.dialect().limit(1) + QStringLiteral(" OFFSET 99999"));
    f.lastOfLong = last ? last->integer(u"CodAviso") : db.scalar(QStringLiteral("SELECT MAX(CodAviso) FROM TAviso")).toInt();
    f.longLength = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodAviso <= ?"), {f.lastOfLong}).toInt();
    std::printf("[%s] largest condominium %s: %lld notices; the long list: %lld notices\n",
                backend == db::Backend::Sqlite ? "sqlite" : "postgres", qPrintable(f.largest),
                static_cast<long long>(f.notices), static_cast<long long>(f.longLength));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::windowsOffscreen();
    QApplication app(argc, argv);
    return bench::runFirmBenchmarks(argc, argv, firms, prepare, {registerMemory, registerAll});
}
