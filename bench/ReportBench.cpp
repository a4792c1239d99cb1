// Rendering of a large listing: the condominium list filled with N rows,
// laid out in pages and written to a PDF file (BM_ReportToPdf), beside the
// toolkit's own print of the same body (one text document printed to a PDF
// writer) measured once in the same run: `toolkit_ms`, and `to_toolkit`, the
// report's time over the toolkit's; `toolkit_cpu_ms` and `to_toolkit_cpu` the
// same in the program's thread's time, which a loaded machine disturbs less.
// The parts on their own: filling the
// template, laying out, and painting a laid-out report into a PDF file. The
// CPU column is the program's thread; the layout shares its work with the
// layout threads. The goal: 2,000 rows to PDF within 0.4 s.
#include "core/Money.h"
#include "core/gui/report/PagedReport.h"
#include "core/report/ReportTemplate.h"
#include "core/report/Tabulation.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace lumiro;
using namespace lumiro::report;

namespace {

Values condominiumRows(int n)
{
    Tabulation table;
    for (int i = 1; i <= n; ++i) {
        Values row;
        row.set(QStringLiteral("CodCondominio"), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
        row.set(QStringLiteral("Nome"), QStringLiteral("Edifício %1 & Filhos").arg(i));
        row.set(QStringLiteral("NZonas"), i % 5 + 1);
        row.set(QStringLiteral("NFraccoes"), i % 40 + 2);
        row.set(QStringLiteral("Permilagem"), Money::fromCents(100000 - i % 100));
        row.set(QStringLiteral("Exercicio"), 2024);
        row.set(QStringLiteral("Estado"), QStringLiteral("Activo"));
        table.add(row);
    }
    Values v;
    table.writeTo(v);
    v.set(QStringLiteral("empresa"), QStringLiteral("Gestão de Condomínios, Lda"));
    v.set(QStringLiteral("titulo"), QStringLiteral("Condomínios"));
    return v;
}

// The time the calling thread has run, in milliseconds.
double threadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Times {
    double ms = 0;
    double cpuMs = 0;
};

// The toolkit's own print of the same body: one text document in the
// report's font and style sheet, laid out in A4 pages and printed to a PDF
// file.
Times toolkitPrint(const ReportDocument& doc, const QString& pdf)
{
    QElapsedTimer t;
    t.start();
    const double cpu = threadMs();
    QTextDocument text;
    text.setUndoRedoEnabled(false);
    text.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    text.setDefaultStyleSheet(doc.styleSheet());
    text.setHtml(doc.bodyHtml());
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(28, 28, 28, 28),
                                     QPageLayout::Point));
    text.print(&writer);
    return {double(t.nsecsElapsed()) / 1e6, threadMs() - cpu};
}

void BM_ReportToPdf(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const ReportTemplate tmpl = ReportTemplate::load(30, QString());
    const Values values = condominiumRows(rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    Times total;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu = threadMs();
        ui::report::PagedReport report(tmpl.render(values, 0));
        report.writePdf(pdf);
        total.ms += double(t.nsecsElapsed()) / 1e6;
        total.cpuMs += threadMs() - cpu;
        pages = report.pageCount();
    }
    const Times toolkit = toolkitPrint(tmpl.render(values, 0), dir.filePath(QStringLiteral("toolkit.pdf")));
    const double n = double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["toolkit_ms"] = toolkit.ms;
    state.counters["to_toolkit"] = toolkit.ms > 0 ? total.ms / n / toolkit.ms : 0;
    state.counters["toolkit_cpu_ms"] = toolkit.cpuMs;
    state.counters["to_toolkit_cpu"] = toolkit.cpuMs > 0 ? total.cpuMs / n / toolkit.cpuMs : 0;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReportToPdf)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_TemplateFill(benchmark::State& state)
{
    const ReportTemplate tmpl = ReportTemplate::load(30, QString());
    const Values values = condominiumRows(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tmpl.render(values, 0).bodyHtml().size());
}
BENCHMARK(BM_TemplateFill)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
void BM_LayoutOnly(benchmark::State& state)
{
    const ReportTemplate tmpl = ReportTemplate::load(30, QString());
    const Values values = condominiumRows(int(state.range(0)));
    const ReportDocument doc = tmpl.render(values, 0);
    for (auto _ : state) {
        ui::report::PagedReport report(doc);
        benchmark::DoNotOptimize(report.pageCount());
    }
}
BENCHMARK(BM_LayoutOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

// Painting alone: a report laid out once, written to a PDF file again and again.
void BM_PaintOnly(benchmark::State& state)
{
    const ReportTemplate tmpl = ReportTemplate::load(30, QString());
    const ui::report::PagedReport report(tmpl.render(condominiumRows(int(state.range(0))), 0));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    for (auto _ : state)
        report.writePdf(pdf);
    state.counters["pages"] = report.pageCount();
}
BENCHMARK(BM_PaintOnly)->Arg(2000)->Unit(benchmark::kMillisecond);
}
