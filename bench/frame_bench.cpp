// frame_bench.cpp: the frame's fixed costs against plain memory operations of
// the same size, in the same run: the compositor's background clear of an
// empty scene against a memset of the 153,600-byte screen, and the doubled
// present into the 480 x 640 surface against a memcpy of 614,400 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_common.h"
#include <handheld/platform/frame.h>
#include "platform/video_impl.h"
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>

using namespace handheld;

namespace {

constexpr size_t SCREEN_BYTES = SCREEN_WIDTH * 320 * 2;  // 153,600
constexpr size_t DOUBLED_BYTES = 4 * SCREEN_BYTES;       // 614,400

// An empty scene: no layers, no sprites, no fade; only the background clear.
void BM_ComposeClear(benchmark::State& state) {
    layer_free_all();
    sprite_free_all();
    screen_height = 320;
    screen_state_reset();
    uint16_t colour = 0;
    for (auto _ : state) {
        background_colour = colour++;
        compose_frame(0, 1023);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SCREEN_BYTES);
}
BENCHMARK(BM_ComposeClear);

void BM_MemsetScreen(benchmark::State& state) {
    std::vector<uint8_t> screen(SCREEN_BYTES);
    int value = 0;
    for (auto _ : state) {
        std::memset(screen.data(), value++ & 0xFF, SCREEN_BYTES);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SCREEN_BYTES);
}
BENCHMARK(BM_MemsetScreen);

// screen_present into the dummy driver's 480 x 640 surface: lock, copy with
// every pixel doubled, unlock and flip.
void BM_PresentDoubled(benchmark::State& state) {
    if (!bench_video_ready()) {
        state.SkipWithError("no video");
        return;
    }
    window_doubled = 1;
    for (int i = 0; i < SCREEN_WIDTH * 320; ++i) ScreenBuffer[i] = static_cast<uint16_t>(i * 37);
    for (auto _ : state) {
        screen_present();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * DOUBLED_BYTES);
}
BENCHMARK(BM_PresentDoubled);

void BM_MemcpyDoubledSurface(benchmark::State& state) {
    std::vector<uint8_t> from(DOUBLED_BYTES, 0x5A);
    std::vector<uint8_t> to(DOUBLED_BYTES);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), DOUBLED_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * DOUBLED_BYTES);
}
BENCHMARK(BM_MemcpyDoubledSurface);

}  // namespace
