// CSV export of 1k, 10k and 100k rows of the basic table: the writer alone on built pages,
// and build + write as the CSV command does both. Goals: 10k rows within 0.2 s, 100k rows
// within 2 s.

#include "benchexport.h"
#include "benchtable.h"

#include "csv/csvwriter.h"
#include "platform/codepages.h"
#include "platform/progress.h"
#include "tests/report/reportfixture.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Also reports how far writing raised the peak memory above what building had reached: the
// writer holds one page's grid and bytes at a time, whatever the page count.
void writeOnly(benchmark::State &state)
{
    const std::unique_ptr<AnsiCodePage> ansi = makeCodePage(1251);
    const QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bench.csv"_s);
    const BuiltReport build(BenchTable(int(state.range(0)), BenchTable::Values::Typical), true);
    NullProgress progress;
    const long peakBeforeKiB = peakResidentKiB();
    for (auto _ : state) {
        if (!writeCsv(fileName, build.report, *ansi, progress))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peakGrowthKiB"] = double(peakResidentKiB() - peakBeforeKiB);
}

void buildAndWrite(benchmark::State &state)
{
    const std::unique_ptr<AnsiCodePage> ansi = makeCodePage(1251);
    const QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bench.csv"_s);
    const BenchTable table(int(state.range(0)), BenchTable::Values::Typical);
    for (auto _ : state) {
        if (!exportAsTheCommandDoes(table, true, std::make_unique<CsvOutput>(fileName, *ansi)))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(writeOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
