// Report building and page painting at 1k, 10k and 100k rows of the basic table.
// Goals: 100k rows build, and every page is made once from the build, within 1.0 s; one page
// paints within 20 ms.

#include "benchmemory.h"
#include "benchtable.h"

#include "preview/reportpainter.h"
#include "report/reportjob.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Build
{
    ReportJob job;

    // As the preview command does it: copy at the start, then build in slices of 500.
    void run(const CellSource &table)
    {
        job.prepare(table, TableKind::Basic, false, u"09.12.2026"_s);
        job.copyRows();
        job.start();
        while (!job.step(500)) {
        }
        job.abandon();
    }
    const ReportPages &report() const { return job.pages(); }
};

// Boxes in all pages, each page made once in order, as printing and the exports read them.
std::size_t makeEveryPage(const PageSource &report)
{
    std::size_t boxes = 0;
    for (int index = 0; index < report.pageCount(); ++index)
        boxes += report.page(index).boxes().size();
    return boxes;
}

void BM_BuildReport(benchmark::State &state)
{
    const BenchTable table(int(state.range(0)), BenchTable::Values::Typical);
    int pages = 0;
    std::size_t boxes = 0;
    for (auto _ : state) {
        Build build;
        build.run(table);
        boxes = makeEveryPage(build.report());
        pages = build.report().pageCount();
    }
    state.counters["pages"] = double(pages);
    state.counters["boxes"] = double(boxes);
}
BENCHMARK(BM_BuildReport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A full later page (38 lines) at the preview's 100 % into an A4 image.
void BM_PaintPage(benchmark::State &state)
{
    const BenchTable table(int(state.range(0)), BenchTable::Values::Typical);
    Build build;
    build.run(table);
    const ReportPages &pages = build.report();
    const PreparedPage &page = pages.page(pages.pageCount() > 1 ? 1 : 0);
    QImage image(1123, 794, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(37.8, 37.8);
        paintPage(painter, page);
    }
    state.counters["boxes"] = double(page.boxes().size());
}
BENCHMARK(BM_PaintPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window's "Отчет" of a loaded table: its rows copied and every page laid out for the
// preview, in the controller's slices, then every page made once as printing makes them.
// Memory is stated against what the table alone holds, as the window holds it after the load:
// the peak while building and printing, and what stays while the preview shows the pages.
// Goals for 1M rows: all pages within 4 s; peak and held memory at most 1.8 times the table's.
void BM_WindowReport(benchmark::State &state)
{
    benchmemory::resetPeak();
    const double emptyMiB = benchmemory::mib("VmRSS:");
    const BenchTable table(int(state.range(0)), BenchTable::Values::Typical);
    const double tableMiB = benchmemory::mib("VmRSS:") - emptyMiB;
    double peakMiB = 0;
    double heldMiB = 0;
    double seconds = 0;
    double printSeconds = 0;
    int pages = 0;
    for (auto _ : state) {
        std::optional<Build> build;
        benchmemory::resetPeak();
        const auto start = std::chrono::steady_clock::now();
        build.emplace();
        build->run(table);
        const auto built = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(built - start).count();
        benchmark::DoNotOptimize(makeEveryPage(build->report()));
        printSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
        peakMiB = benchmemory::mib("VmHWM:") - emptyMiB;
        heldMiB = benchmemory::mib("VmRSS:") - emptyMiB;
        pages = build->report().pageCount();
        state.PauseTiming();
        build.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["seconds"] = seconds;
    state.counters["print_seconds"] = printSeconds;
    state.counters["table_MiB"] = tableMiB;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["held_MiB"] = heldMiB;
    state.counters["peak_per_table"] = peakMiB / tableMiB;
}
BENCHMARK(BM_WindowReport)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
