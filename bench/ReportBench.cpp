// Rendering of a large listing: the condominium list filled with N rows,
// laid out in pages and written to a PDF file.
#include "core/Money.h"
#include "core/report/ReportTemplate.h"
#include "core/report/Tabulation.h"
#include "core/ui/report/PagedReport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_ReportToPdf(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const ReportTemplate tmpl = ReportTemplate::load(30, QString());
    const Values values = condominiumRows(rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ui::report::PagedReport report(tmpl.render(values, 0));
        report.writePdf(pdf);
        pages = report.pageCount();
    }
    state.counters["pages"] = pages;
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
}
