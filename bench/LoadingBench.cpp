// Loading a big library into the item list, and the list's searches and filter on it.
// Generates, in a temporary directory, a help library and a library of 100,000 items with
// about 100 MB of item texts, then measures:
//   Floor          reading both files into memory
//   LoadLibraries  help + chosen library: index in list order, bodies decoded
//   QuickSearch    one keystroke's search when nothing matches (the whole list is scanned)
//   ApplyFilter / RemoveFilter
//   CatalogueScan  the start-up scan of nineteen libraries, all 100 MB (links to the big one)
//                  or all small
// and prints LoadLibraries as a multiple of the floor, and the big scan as a multiple of the
// small one.

#include "BigLibrary.h"
#include "library/Catalogue.h"
#include "library/FileBytes.h"
#include "library/ItemFilter.h"
#include "library/ItemSearch.h"
#include "library/LibraryLoader.h"
#include "library/LibraryWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using BigLibrary::kItems;

void writeFile(const QString& path, const LibrarySource& src) {
    auto bytes = writeLibrary(src);
    if (!bytes) {
        std::fprintf(stderr, "cannot generate: %s\n", bytes.error().message.c_str());
        std::exit(1);
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.value()) != bytes.value().size())
        std::exit(1);
}

struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir bigCatalogue, smallCatalogue;
    QString help, library;

    Fixture() {
        help = dir.filePath(QStringLiteral("texty.vex"));
        library = dir.filePath(QStringLiteral("cheaty.vex"));
        if (!BigLibrary::writeTo(dir.path()))
            std::exit(1);
        fillCatalogues();
    }

    void fillCatalogues() {
        LibrarySource small;
        small.libraryVersion = "1.0";
        small.libraryName = "Malá";
        small.entries.push_back({"Game", "A001", ' '});
        small.body.push_back({false, "A001", "text"});
        for (const std::string& name : LibraryCatalogue::fileNames()) {
            const QString file = QString::fromStdString(name);
            writeFile(smallCatalogue.filePath(file), small);
            if (!QFile::link(library, bigCatalogue.filePath(file)) &&
                !QFile::copy(library, bigCatalogue.filePath(file)))
                std::exit(1);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double g_floorSeconds = 0;
double g_loadSeconds = 0;

void Floor(benchmark::State& state) {
    for (auto _ : state) {
        auto h = readWholeFile(fixture().help);
        auto l = readWholeFile(fixture().library);
        benchmark::DoNotOptimize(h.value().data());
        benchmark::DoNotOptimize(l.value().data());
    }
}

void LoadLibraries(benchmark::State& state) {
    for (auto _ : state) {
        LoadedLibrary lib;
        lib.loadLibraries(fixture().help, fixture().library, 1, {});
        benchmark::DoNotOptimize(lib.index.count());
    }
}

LoadedLibrary& loaded() {
    static LoadedLibrary lib = [] {
        LoadedLibrary l;
        l.loadLibraries(fixture().help, fixture().library, 1, {});
        return l;
    }();
    return lib;
}

void QuickSearchNoMatch(benchmark::State& state) {
    const ItemIndex& index = loaded().index;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ItemSearch::quickSearch(index, "game number 99999 - the adventurX"));
}

void ApplyAndRemoveFilter(benchmark::State& state) {
    LoadedLibrary& lib = loaded();
    const bool apply = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!apply)
            ItemFilter::apply(lib);
        state.ResumeTiming();
        if (apply)
            ItemFilter::apply(lib);
        else
            ItemFilter::remove(lib);
        state.PauseTiming();
        if (apply)
            ItemFilter::remove(lib);
        state.ResumeTiming();
    }
}

double g_scanMicros[2] = {0, 0};

void CatalogueScan(benchmark::State& state) {
    const bool big = state.range(0) == 1;
    const QString dir = big ? fixture().bigCatalogue.path() : fixture().smallCatalogue.path();
    for (auto _ : state) {
        LibraryCatalogue catalogue(dir);
        catalogue.scanCatalogue();
        benchmark::DoNotOptimize(catalogue.slotCount());
    }
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoadLibraries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QuickSearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyAndRemoveFilter)->Arg(1)->Arg(0)->ArgName("apply")->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueScan)->Arg(0)->Arg(1)->ArgName("big")->Unit(benchmark::kMicrosecond);

// Collects the two timings the ratio is made of.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double seconds = r.GetAdjustedRealTime() / 1e3; // reported in ms
            if (r.benchmark_name() == "Floor/min_time:2.000")
                g_floorSeconds = seconds;
            if (r.benchmark_name() == "LoadLibraries/min_time:2.000")
                g_loadSeconds = seconds;
            if (r.benchmark_name() == "CatalogueScan/big:0")
                g_scanMicros[0] = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "CatalogueScan/big:1")
                g_scanMicros[1] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    std::printf("library: %lld bytes, %d items\n",
                static_cast<long long>(QFile(fixture().library).size()), kItems);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_floorSeconds > 0 && g_loadSeconds > 0)
        std::printf("LoadLibraries / floor = %.2f (target at most 2)\n",
                    g_loadSeconds / g_floorSeconds);
    if (g_scanMicros[0] > 0 && g_scanMicros[1] > 0)
        std::printf("CatalogueScan of 19 x 100 MB / of 19 small = %.2f (target at most 1.2)\n",
                    g_scanMicros[1] / g_scanMicros[0]);
    benchmark::Shutdown();
    return 0;
}
