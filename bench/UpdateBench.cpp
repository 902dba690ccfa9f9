// Applying an update to a big library, beside the floor of copying that library with fsync.
// Generates, in a temporary directory, a library of 100,000 items with about 100 MB of item
// texts and an update that brings a new header, the whole new index and 100 new texts, then
// measures:
//   CopyWithFsync           read the library in 1 MiB blocks, write a copy, fsync it, rename it
//                           to a new name and fsync the folder: the floor
//   CopyWithFsyncReplacing  the same, renamed over a file as big as the library, which the
//                           file system then frees, as it must free the old library after an
//                           update (on a file system mounted with "discard" that is not cheap)
//   ApplyUpdate             UpdateApplier on the same folder (the library is put back between
//                           runs)
// and prints ApplyUpdate as a multiple of both floors and the peak memory the update took
// above the process's memory at start. Files are written a block at a time, so generating them does
// not raise the peak either.

#include "BigLibrary.h"
#include "ProcessStatus.h"
#include "library/TextSubstitution.h"
#include "update/DirectoryFiles.h"
#include "update/UpdateApplier.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr std::size_t kTextBytes = 1000;
constexpr int kNewTexts = 100;
constexpr std::size_t kBlock = std::size_t(1) << 20;

const long g_startKb = ProcessStatus::kib("VmRSS");

// Writes stored bytes through a 1 MiB buffer.
class StoredWriter {
public:
    explicit StoredWriter(const QString& path) : m_file(std::fopen(QFile::encodeName(path), "wb")) {
        if (!m_file)
            std::exit(1);
        std::setvbuf(m_file, nullptr, _IOFBF, kBlock);
    }
    ~StoredWriter() { std::fclose(m_file); }
    void raw(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), m_file); }
    void raw(unsigned char byte) { std::fputc(byte, m_file); }
    void text(std::string_view decoded) {
        for (char c : decoded)
            std::fputc(*TextSubstitution::encode(static_cast<unsigned char>(c)), m_file);
    }

private:
    std::FILE* m_file;
};

void header(StoredWriter& w, const char* version) {
    w.text(version);
    w.raw(0x03);
    w.text("12/2026");
    w.raw(0x03);
    w.text("Cheaty");
    w.raw(0x03);
    w.text("100000");
    w.raw(0x03);
    w.text("1");
    w.raw(0x04);
}

void index(StoredWriter& w, char flag) {
    for (int i = 0; i < kItems; ++i) {
        w.text("Game number " + std::to_string(i) + " - the adventure");
        w.raw(0x1C);
        w.raw(0);
        w.text(BigLibrary::codeFor(i));
        w.raw(0);
        w.text(std::string(1, flag));
        w.raw(std::string_view("\0\0\0", 3));
    }
    w.raw(0xFE);
    w.text(" ");
}

void texts(StoredWriter& w, int count, const std::string& content) {
    for (int i = 0; i < count; ++i) {
        w.text("[" + BigLibrary::codeFor(i) + "]" + content);
        w.raw(0xFA);
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString pristine, library, update;

    Fixture() {
        pristine = dir.filePath(QStringLiteral("pristine.vex"));
        library = dir.filePath(QStringLiteral("cheaty.vex"));
        update = dir.filePath(QStringLiteral("a.upd"));
        std::string content;
        for (std::size_t k = 0; content.size() < kTextBytes; ++k)
            content += "Cheat: press F" + std::to_string(k % 12 + 1) + " and type IDKFA\\par ";
        content.resize(kTextBytes);
        {
            StoredWriter w(pristine);
            w.raw("VEX-DATA\x03");
            header(w, "1.30");
            index(w, ' ');
            texts(w, kItems, content);
        }
        StoredWriter u(update);
        u.raw("VEX-UPDATE\x03");
        u.text("1.30");
        u.raw(0x03);
        u.text("cheaty.vex");
        u.raw(0x03);
        header(u, "1.31");
        index(u, '+');
        texts(u, kNewTexts, "Changed: " + content);
        u.raw(0xFF);
    }

    std::string root() const { return QFile::encodeName(dir.path()).toStdString(); }

    // The library as it was before any update, flushed so no write-back of it is left to
    // slow the measured step.
    void restore() const {
        QFile::remove(library);
        QFile::copy(pristine, library);
        ::sync();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double g_copySeconds = 0;
double g_replacingCopySeconds = 0;
double g_applySeconds = 0;
long g_peakAboveStartKb = 0;

// The floor: what any update that rewrites the library crash-safely must at least do.
void copyWithFsync(const std::string& dir, const char* from, const char* to) {
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    const int in = ::openat(folder, from, O_RDONLY);
    const int out = ::openat(folder, "copy.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    std::vector<char> buffer(kBlock);
    for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), std::size_t(got)) != got)
            std::exit(1);
    }
    ::fsync(out);
    ::close(out);
    ::close(in);
    ::renameat(folder, "copy.tmp", folder, to);
    ::fsync(folder);
    ::close(folder);
}

void CopyWithFsync(benchmark::State& state) {
    Fixture& f = fixture();
    const bool replacing = state.range(0) == 1;
    const QString copy = f.dir.filePath(QStringLiteral("copy.vex"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        if (replacing)
            QFile::copy(f.pristine, copy);
        f.restore();
        state.ResumeTiming();
        copyWithFsync(f.root(), "cheaty.vex", "copy.vex");
    }
}

void ApplyUpdate(benchmark::State& state) {
    Fixture& f = fixture();
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        ProcessStatus::resetPeak();
        state.ResumeTiming();
        DirectoryFiles files(f.root());
        const UpdateOutcome o = UpdateApplier(files).apply("a.upd");
        if (!o.applied()) {
            state.SkipWithError(describe(o).c_str());
            return;
        }
        state.PauseTiming();
        peak = std::max(peak, ProcessStatus::kib("VmHWM") - g_startKb);
        state.ResumeTiming();
    }
    g_peakAboveStartKb = std::max(g_peakAboveStartKb, peak);
    state.counters["peak_MB_above_start"] = double(peak) / 1024.0;
}

BENCHMARK(CopyWithFsync)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("replacing")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);
BENCHMARK(ApplyUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// Collects the two timings the ratio is made of.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions, the mean of them.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
                continue;
            const double seconds = r.GetAdjustedRealTime() / 1e3;
            if (r.benchmark_name().rfind("CopyWithFsync/replacing:0", 0) == 0)
                g_copySeconds = seconds;
            if (r.benchmark_name().rfind("CopyWithFsync/replacing:1", 0) == 0)
                g_replacingCopySeconds = seconds;
            if (r.benchmark_name().rfind("ApplyUpdate", 0) == 0)
                g_applySeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_copySeconds > 0 && g_replacingCopySeconds > 0 && g_applySeconds > 0)
        std::printf("ApplyUpdate / CopyWithFsync: %.2f (target at most 1.3); "
                    "ApplyUpdate / CopyWithFsync replacing a file: %.2f\n",
                    g_applySeconds / g_copySeconds, g_applySeconds / g_replacingCopySeconds);
    std::printf("Peak memory of an update above the process's start: %.1f MB (target under 16)\n",
                double(g_peakAboveStartKb) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
