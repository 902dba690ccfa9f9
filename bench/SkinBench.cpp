// Reading a skin as ApplySkin does, on the demo skin "ember" (37 pictures, 1.5 MB): the
// settings text, the container's records, and decoding every picture, which is what a user
// waits for when picking a skin; and refusing a skin of four of the largest pictures whose
// image data goes on past their rows with 4 GiB of zeros each.

#include "appearance/SkinFile.h"
#include "appearance/SkinSettings.h"
#include "library/FileBytes.h"
#include "support/SkinFixture.h"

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

void RefuseInflationBomb(benchmark::State& state) {
    static const QByteArray skin = [] {
        fixture::Skin s;
        for (int n = 0; n < 4; ++n)
            s.pictures[n] = fixture::bombPng({2048, 2048}, 4096);
        return s.bytes();
    }();
    for (auto _ : state) {
        const auto pictures = SkinFile::readPictures({skin.constData(), std::size_t(skin.size())});
        if (pictures)
            state.SkipWithError("the bomb was not refused");
    }
}
BENCHMARK(RefuseInflationBomb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
