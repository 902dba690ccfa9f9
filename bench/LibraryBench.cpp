// Reading a large library as the program does, against the floor of reading its bytes: a
// library of 100,000 items with a body of about 100 MB is generated in a temporary directory,
// then the catalogue's header read, the load (header and index read block by block, the body
// left in the file), the index scan alone, decoding a whole body as vexlib does, and reading the
// last item's record from the open file as the viewer does are timed in the same run, and the
// peak memory of one load is measured in a child process.

#include "ProcessStatus.h"
#include "library/Catalogue.h"
#include "library/DecodedText.h"
#include "library/FileBytes.h"
#include "library/LibraryFormat.h"
#include "library/LibraryLoader.h"
#include "library/LibraryWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr std::size_t kTextBytes = 1000; // per item: a body of about 100 MB

std::string codeOf(int i) {
    static const char kFirst[] = "ABCDEFGHIJKLMNOPQSTUVWXYZ0123456789"; // no "R": help codes
    static const char kOther[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code(4, ' ');
    for (int k = 3; k > 0; --k, i /= 36)
        code[std::size_t(k)] = kOther[i % 36];
    code[0] = kFirst[i % 35];
    return code;
}

// A plain record much like the demo ones: heading, information block, RTF fragment.
std::string textOf(int i) {
    std::string t = "Hra " + std::to_string(i) + "\x16\x17\x18Vantrel Soft#CZ#akce#3\r\n~~~~~";
    static const std::string kLine = "\\cf1 Heslo:\\cf0  zadejte v menu kod \\b XYZZY\\b0 "
                                     "a stisknete Enter; hra pak ukaze vsechny mistnosti.\\par\r\n";
    while (t.size() + kLine.size() < kTextBytes)
        t += kLine;
    return t;
}

struct GeneratedLibrary {
    static constexpr const char* kFileName = "velka.vex";
    QTemporaryDir dir;
    QString path;
    std::string lastCode, beforeLastCode;
    std::size_t fileBytes = 0, bodyBytes = 0;

    GeneratedLibrary() {
        LibrarySource src;
        src.libraryVersion = "1.0";
        src.releaseDate = "1/2027";
        src.libraryName = "Velka";
        src.itemCountText = "99999";
        src.pictureField = "1";
        for (int i = 0; i < kItems; ++i) {
            src.entries.push_back(
                {"Hra cislo " + std::to_string(i), codeOf(i), i % 10 ? ' ' : '*'});
            src.body.push_back({false, codeOf(i), textOf(i)});
        }
        lastCode = codeOf(kItems - 1);
        beforeLastCode = codeOf(kItems - 2);
        auto bytes = writeLibrary(src);
        if (!bytes)
            throw std::runtime_error(bytes.error().message);
        path = dir.filePath(QString::fromLatin1(kFileName));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.value()) != bytes.value().size())
            throw std::runtime_error("cannot write the library");
        fileBytes = std::size_t(bytes.value().size());
        bodyBytes = fileBytes - std::size_t(bytes.value().indexOf('\xFE')) - 1;
    }
};

GeneratedLibrary* g_library = nullptr;

std::string_view view(const QByteArray& b) {
    return {b.constData(), std::size_t(b.size())};
}

QByteArray readAll(const QString& path) {
    auto bytes = readWholeFile(path);
    if (!bytes)
        throw std::runtime_error(bytes.error().message);
    return bytes.take();
}

// The load a category choice makes: the header and index read, the body left in the file.
LoadedLibrary load(const QString& path) {
    LoadedLibrary l;
    if (l.loadChosenLibrary(path, {}) != LoadOutcome::Loaded)
        throw std::runtime_error("cannot load the library");
    return l;
}

void BM_ReadFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(g_library->path).size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(g_library->fileBytes));
}

// As the catalogue reads a header at start-up: the file's start through the header's end.
void BM_HeaderRead(benchmark::State& state) {
    LibraryCatalogue catalogue(g_library->dir.path());
    for (auto _ : state) {
        catalogue.reset();
        catalogue.scanLibraryFile(GeneratedLibrary::kFileName);
        benchmark::DoNotOptimize(catalogue.slot(0).libraryName.size());
    }
}

void BM_FullLoad(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(load(g_library->path).index.count());
}

// The parts of a load, to see where its time goes.
void BM_DecodeBody(benchmark::State& state) {
    QByteArray bytes = readAll(g_library->path);
    for (auto _ : state) {
        // Decoding twice gives back other bytes, which is all right for timing.
        DecodedText text = DecodedText::fromFile(std::move(bytes), 0);
        benchmark::DoNotOptimize(text.view().data());
        state.PauseTiming();
        bytes = QByteArray(text.view().data(), qsizetype(text.view().size()));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(g_library->fileBytes));
}

// The index scan alone, on bytes already in memory: what a load spends beyond reading.
void BM_IndexScan(benchmark::State& state) {
    const QByteArray bytes = readAll(g_library->path);
    const LibraryLayout layout = findLibraryLayout(view(bytes)).value();
    for (auto _ : state) {
        std::vector<std::string> names;
        scanIndex(view(bytes), layout,
                  [&](const IndexEntryView& e) { names.emplace_back(e.name); });
        benchmark::DoNotOptimize(names.data());
    }
}

// The viewer's read of the last item, searched for through the open file. Two codes take
// turns, since the text keeps the record it read last.
void BM_LocateLast(benchmark::State& state) {
    const LoadedLibrary loaded = load(g_library->path);
    bool last = false;
    for (auto _ : state) {
        last = !last;
        const auto record =
            loaded.libraryText.record(last ? g_library->lastCode : g_library->beforeLastCode);
        if (!record)
            state.SkipWithError("last item not found");
        benchmark::DoNotOptimize(record->data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(loaded.libraryText.storedSize()));
}

// Peak resident memory that one load adds, measured in a fresh process of this program, so
// that memory this one generated and freed can't be reused unseen.
int printLoadPeak(const char* path) {
    const long before = ProcessStatus::kib("VmRSS");
    const LoadedLibrary loaded = load(QString::fromLocal8Bit(path));
    benchmark::DoNotOptimize(loaded.index.count());
    std::printf("%ld\n", ProcessStatus::kib("VmHWM") - before);
    return 0;
}

long loadPeakKb(const QString& path) {
    QProcess child;
    child.start(QFile::symLinkTarget("/proc/self/exe"), {"--load-peak", path});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

// Keeps each benchmark's median time for the closing summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms; // real time per iteration
    std::map<std::string, double> bytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            const std::string name = r.run_name.function_name;
            ms[name] = r.GetAdjustedRealTime();
            auto bps = r.counters.find("bytes_per_second");
            if (bps != r.counters.end())
                bytesPerSecond[name] = bps->second;
        }
    }
};

void printSummary(const SummaryReporter& r, long peakKb) {
    const double floor = r.ms.at("ReadFloor");
    const double mb = double(g_library->fileBytes) / 1e6;
    std::printf("\nLibrary of %d items: file %.1f MB, body %.1f MB\n", kItems, mb,
                double(g_library->bodyBytes) / 1e6);
    std::printf("  floor: read the whole file   %8.2f ms\n", floor);
    std::printf("  header read                  %8.2f ms  %5.2fx floor\n", r.ms.at("HeaderRead"),
                r.ms.at("HeaderRead") / floor);
    std::printf("  load: header and index       %8.2f ms  %5.2fx floor  (target at most 2x)\n",
                r.ms.at("FullLoad"), r.ms.at("FullLoad") / floor);
    std::printf("    index scan in memory       %8.2f ms\n", r.ms.at("IndexScan"));
    std::printf("  decode a whole body          %8.2f ms\n", r.ms.at("DecodeBody"));
    std::printf("  locate the last item         %8.2f ms  %5.2f GB/s of body scanned  (target at "
                "least 2 GB/s)\n",
                r.ms.at("LocateLast"), r.bytesPerSecond.at("LocateLast") / 1e9);
    std::printf(
        "  peak memory of one load      %8.1f MB  %5.2fx file size  (target at most 1.2x)\n",
        double(peakKb) * 1024 / 1e6, double(peakKb) * 1024 / double(g_library->fileBytes));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-peak")
        return printLoadPeak(argv[2]);
    benchmark::Initialize(&argc, argv);
    GeneratedLibrary library;
    g_library = &library;
    const long peakKb = loadPeakKb(library.path);
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> benches[] = {
        {"ReadFloor", BM_ReadFloor}, {"HeaderRead", BM_HeaderRead}, {"FullLoad", BM_FullLoad},
        {"IndexScan", BM_IndexScan}, {"DecodeBody", BM_DecodeBody}, {"LocateLast", BM_LocateLast}};
    for (const auto& [name, fn] : benches)
        // The machine is shared: medians of several runs, not one run, make the ratios.
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ms.size() == std::size(benches))
        printSummary(reporter, peakKb);
    benchmark::Shutdown();
    return 0;
}
