// gif_bench.cpp: decoding a 240 x 160 picture of 256 colours from memory,
// into an indexed Image (sprites) and into an RGB565 layer; and a hostile
// 1.6 MB file whose one 65535 x 65535 image covers a 16 x 16 screen, which
// must cost about the time of reading its bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_common.h"
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include "tests/support/gif_fixtures.h"

using namespace handheld;

namespace {

const std::vector<uint8_t>& photo() {
    static const std::vector<uint8_t> gif = gif_fixtures::photo_240x160();
    return gif;
}

// image_from_gif with the file's size.
Image* gif_to_image(const uint8_t* data, size_t size) { return image_from_gif(data, static_cast<uint32_t>(size)); }

void BM_GifToImage(benchmark::State& state) {
    bench_image_decode(state, photo(), gif_to_image, "image_from_gif failed");
    state.SetItemsProcessed(state.iterations() * 240 * 160);
}
BENCHMARK(BM_GifToImage);

void BM_GifToLayer(benchmark::State& state) {
    const auto& gif = photo();
    for (auto _ : state) {
        layer_load_gif_rgb565(0, gif.data(), static_cast<uint32_t>(gif.size()));
        if (!layers[0].active) {
            state.SkipWithError("layer_load_gif_rgb565 failed");
            break;
        }
        benchmark::DoNotOptimize(layers[0].pixels);
    }
    layer_free(0);
    state.SetItemsProcessed(state.iterations() * 240 * 160);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gif.size()));
}
BENCHMARK(BM_GifToLayer);

void BM_GifHostileOffscreen(benchmark::State& state) {
    static const std::vector<uint8_t> gif = gif_fixtures::hostile_offscreen();
    bench_image_decode(state, gif, gif_to_image, "image_from_gif failed");
}
BENCHMARK(BM_GifHostileOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
