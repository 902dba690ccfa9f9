// The in-memory text index that vexlib grep builds and queries, on the generated 100,000-item,
// 100 MB library (the kept index the program searches is KeptSearchBench's):
//   PlainTextExtraction  our RTF reader's plain-text path over every searched item, documents
//                        made beforehand (the floor the index build is measured against)
//   BuildIndex           the whole build as grep runs it: body read from the open file, records
//                        found, documents made, plain text, folded, indexed
//   Query                a two-word query over the whole index, with the results in list order;
//                        bytes/s is folded text covered per second
// and prints the build as a multiple of the floor, and the index's memory beside the body's size
// (measured first, in a fresh process, as resident memory before and after one build).

#include "BigLibrary.h"
#include "PlainTextFloor.h"
#include "ProcessStatus.h"
#include "appearance/FontSubstitutions.h"
#include "library/LibraryLoader.h"
#include "textsearch/ListMatches.h"
#include "textsearch/TextIndexBuilder.h"
#include "textsearch/TextQuery.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

struct Fixture {
    QTemporaryDir dir;
    LoadedLibrary library;
    std::vector<ItemCode> codes;

    Fixture() {
        if (!BigLibrary::writeTo(dir.path()))
            std::exit(1);
        library.loadLibraries(dir.filePath(QStringLiteral("texty.vex")),
                              dir.filePath(QStringLiteral("cheaty.vex")), 1, {});
        codes = TextIndexBuilder::searchedCodes(library.index);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const TextIndex& builtIndex() {
    static const TextIndex index =
        *TextIndexBuilder::build(fixture().library.libraryText, fixture().codes);
    return index;
}

double g_extractSeconds = 0;
double g_buildSeconds = 0;

void PlainTextExtraction(benchmark::State& state) {
    const auto docs = PlainTextFloor::documents(fixture().library);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainTextFloor::extract(docs));
    state.counters["items"] = double(docs.size());
}

void BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        auto index = TextIndexBuilder::build(fixture().library.libraryText, fixture().codes);
        benchmark::DoNotOptimize(index->textCount());
    }
    state.counters["items"] = double(fixture().codes.size());
}

void Query(benchmark::State& state, const char* words) {
    const TextIndex& index = builtIndex();
    const ListMatches rows(fixture().library.index, index);
    const TextQuery query{QString::fromUtf8(words)};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto results = rows.inListOrder(index.search(query));
        found = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(index.foldedBytes()));
    state.counters["results"] = double(found);
}

// Every item has both words many times: the most work a two-word query can make here.
void QueryEverywhere(benchmark::State& state) {
    Query(state, "idkfa PRESS");
}

// Neither word is anywhere: the first is looked for in all the text.
void QueryNowhere(benchmark::State& state) {
    Query(state, "nesmrtelnost životy");
}

BENCHMARK(PlainTextExtraction)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(QueryEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryNowhere)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double seconds = r.GetAdjustedRealTime() / 1e3;
            if (r.benchmark_name().rfind("PlainTextExtraction", 0) == 0)
                g_extractSeconds = seconds;
            if (r.benchmark_name().rfind("BuildIndex", 0) == 0)
                g_buildSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Memory given back to the system first, and the peak reset, so neither the memory freed after
// generating the library nor its peak hides or inflates the build's.
void measureMemory() {
    const std::uint64_t body = fixture().library.libraryText.storedSize();
    malloc_trim(0);
    ProcessStatus::resetPeak();
    const long before = ProcessStatus::kib("VmRSS");
    const auto index = TextIndexBuilder::build(fixture().library.libraryText, fixture().codes);
    const long peak = ProcessStatus::kib("VmHWM");
    const long after = ProcessStatus::kib("VmRSS");
    malloc_trim(0);
    const long kept = ProcessStatus::kib("VmRSS");
    const double mb = 1024.0 * 1024.0;
    std::printf("body: %.1f MB; index holds %.1f MB (%.2f of the body), %d texts, %.1f MB of "
                "folded text\n",
                double(body) / mb, double(index->memoryBytes()) / mb,
                double(index->memoryBytes()) / double(body), index->textCount(),
                double(index->foldedBytes()) / mb);
    const auto share = [body](long kib) { return double(kib) * 1024.0 / double(body); };
    std::printf("resident memory after the build: +%.1f MB (%.2f of the body), +%.1f MB once "
                "free memory is given back (%.2f); peak during the build +%.1f MB (%.2f)\n",
                double(after - before) / 1024.0, share(after - before),
                double(kept - before) / 1024.0, share(kept - before),
                double(peak - before) / 1024.0, share(peak - before));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FontSubstitutions::install();
    benchmark::Initialize(&argc, argv);
    fixture();
    std::printf("library: %lld bytes, %zu searched items\n",
                static_cast<long long>(QFile(fixture().dir.filePath("cheaty.vex")).size()),
                fixture().codes.size());
    measureMemory();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_extractSeconds > 0 && g_buildSeconds > 0)
        std::printf("BuildIndex / PlainTextExtraction = %.2f (target at most 1.5)\n",
                    g_buildSeconds / g_extractSeconds);
    benchmark::Shutdown();
    return 0;
}
