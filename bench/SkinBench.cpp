// Reading a skin as ApplySkin does, on the demo skin "ember" (37 pictures, 1.5 MB): the
// settings text, the container's records, and decoding every picture, which is what a user
// waits for when picking a skin.

#include "appearance/SkinFile.h"
#include "appearance/SkinSettings.h"
#include "library/FileBytes.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray& demoSkin() {
    static const QByteArray bytes = [] {
        auto file = readWholeFile(QStringLiteral(BRINDLEMAR_SOURCE_DIR "/demo/ember.vsk"));
        if (!file) {
            std::fprintf(stderr, "SkinBench: demo/ember.vsk missing (the build packs it)\n");
            std::exit(1);
        }
        return file.take();
    }();
    return bytes;
}

std::string_view view() {
    return {demoSkin().constData(), std::size_t(demoSkin().size())};
}

void SettingsText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SkinSettings::read(SkinFile::settingsText(view())));
}
BENCHMARK(SettingsText)->Unit(benchmark::kMicrosecond);

void PictureRecords(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SkinFile::pictureRecords(view()));
}
BENCHMARK(PictureRecords)->Unit(benchmark::kMicrosecond);

void DecodePictures(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SkinFile::readPictures(view()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * demoSkin().size());
}
BENCHMARK(DecodePictures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
