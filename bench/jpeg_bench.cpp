// jpeg_bench.cpp: the engine's JPEG decoder against libjpeg-turbo on the same
// file, both decoding from memory into an RGB565 buffer of the picture's size.
// Libjpeg-turbo runs at its fastest settings for this job: RGB565 output, the
// fast integer inverse DCT, chroma replicated (no smoothing), no dithering.
// Both sides do their whole set-up inside the timed loop.
//
// BM_JpegDecode*: the game's top background (240 x 160, Y sampled 2 x 1).
// BM_JpegDecode*Scene: a busier synthetic photograph of the same layout.
// BM_JpegDecode*Large: that synthetic photograph at 1024 x 768.
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/assets.h"
#include <handheld/image/jpeg.h>
#include "tests/support/jpeg_fixtures.h"

using namespace handheld;
using namespace virusflood;

namespace {

using jpeg_fixtures::EncodeOptions;
using jpeg_fixtures::Pattern;

enum class Source { Game, Scene };

// 3 components, Y sampled 2 x 1 (the game's layout).
const std::vector<uint8_t>& file(Source source, int width, int height) {
    static std::vector<uint8_t> game, small, large;
    if (source == Source::Game) {
        if (game.empty()) game.assign(ASSET_TOP_BACKGROUND.data, ASSET_TOP_BACKGROUND.data + ASSET_TOP_BACKGROUND.size);
        return game;
    }
    std::vector<uint8_t>& f = width == 240 ? small : large;
    if (f.empty()) {
        EncodeOptions o;
        o.quality = 90;
        f = jpeg_fixtures::encode(jpeg_fixtures::make_picture(Pattern::Scene, width, height, 11), o);
    }
    return f;
}

void decode_ours(benchmark::State& state, Source source, int width, int height) {
    const std::vector<uint8_t>& f = file(source, width, height);
    std::vector<uint16_t> out(static_cast<size_t>(width) * height);
    for (auto _ : state) {
        const int ok = jpeg_decode(f.data(), static_cast<uint32_t>(f.size()), out.data(), width, height);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(f.size());
    state.SetItemsProcessed(state.iterations() * width * height);
}

void decode_turbo(benchmark::State& state, Source source, int width, int height) {
    const std::vector<uint8_t>& f = file(source, width, height);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 2);
    const jpeg_fixtures::LibjpegOptions fastest{JCS_RGB565, JDCT_IFAST, false};
    for (auto _ : state) {
        jpeg_fixtures::libjpeg_decode(f.data(), f.size(), fastest, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(f.size());
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_JpegDecode(benchmark::State& state) { decode_ours(state, Source::Game, 240, 160); }
void BM_JpegDecodeTurbo(benchmark::State& state) { decode_turbo(state, Source::Game, 240, 160); }
void BM_JpegDecodeScene(benchmark::State& state) { decode_ours(state, Source::Scene, 240, 160); }
void BM_JpegDecodeTurboScene(benchmark::State& state) { decode_turbo(state, Source::Scene, 240, 160); }
void BM_JpegDecodeLarge(benchmark::State& state) { decode_ours(state, Source::Scene, 1024, 768); }
void BM_JpegDecodeTurboLarge(benchmark::State& state) { decode_turbo(state, Source::Scene, 1024, 768); }

}  // namespace

BENCHMARK(BM_JpegDecode);
BENCHMARK(BM_JpegDecodeTurbo);
BENCHMARK(BM_JpegDecodeScene);
BENCHMARK(BM_JpegDecodeTurboScene);
BENCHMARK(BM_JpegDecodeLarge);
BENCHMARK(BM_JpegDecodeTurboLarge);
