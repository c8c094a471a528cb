// Writing the PDF of 1k, 10k and 100k report rows: the write alone from prepared pages,
// and the report build followed by the write, as the "PDF" command runs them.
#include "benchexport.h"
#include "benchtable.h"

#include "pdf/pdfwriter.h"
#include "platform/progress.h"
#include "tests/report/reportfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

void writeOnly(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bench.pdf"_s);
    // The readings memo hidden, as for the PDF.
    const BuiltReport build(BenchTable(int(state.range(0)), BenchTable::Values::Varied), false);
    NullProgress progress;
    for (auto _ : state) {
        if (!writePdf(fileName, build.report, progress))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["pages"] = double(build.report.pages.size());
    state.counters["fileMB"] = double(QFileInfo(fileName).size()) / 1e6;
}

void buildAndWrite(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString fileName = dir.filePath(u"bench.pdf"_s);
    const BenchTable table(int(state.range(0)), BenchTable::Values::Varied);
    for (auto _ : state) {
        if (!exportAsTheCommandDoes(table, false, std::make_unique<PdfOutput>(fileName)))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(writeOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
