// blit_bench.cpp: the span and opaque blitters against SDL 1.2's software
// blitter (colour key with RLE, per-surface alpha) and against memcpy, on the
// same pictures in the same run.
//
// Each span benchmark draws a 50 x 50 round creature (transparent corners)
// 100 times at spread positions on a 240 x 320 16-bit target.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_common.h"
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>

using namespace handheld;

namespace {

// Times drawing one generated creature at a fixed list of positions, through the engine's span
// blitters and through SDL, plus a full-screen copy through the opaque blitter and through memcpy.
// The pictures and the position list are built once and shared, so both sides draw the same pixels
// in the same places. The engine's benchmarks write to the global ScreenBuffer and need the clip
// state set first, while the SDL ones draw on a surface of their own.
constexpr int CREATURE = 50;
constexpr int DRAWS = 100;

struct Place {
    int x, y;
};

// Positions spread over the screen, a few of them cut by its edges.
const std::vector<Place>& places() {
    static const std::vector<Place> list = [] {
        std::vector<Place> v;
        uint32_t seed = 12345;
        for (int i = 0; i < DRAWS; ++i) {
            // Unsigned wrap-around is well defined, so the fixed seed gives the same list on every
            // run. The shift drops the low bits, which repeat with short periods in this kind of
            // generator.
            seed = seed * 1103515245u + 12345u;
            // x runs from -10 to 209 and y from -10 to 289, so a creature is cut at the right once
            // x passes 190 and at the bottom once y passes 270.
            const int x = int((seed >> 8) % 220) - 10;
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % 300) - 10;
            v.push_back({x, y});
        }
        return v;
    }();
    return list;
}

// The creature as palette indices: a disc with a darker rim and two eyes, 0 outside.
std::vector<uint8_t> creature_indices() {
    std::vector<uint8_t> px(CREATURE * CREATURE, 0);
    for (int y = 0; y < CREATURE; ++y)
        for (int x = 0; x < CREATURE; ++x) {
            // Doubled coordinates measured from the picture's centre keep the maths in integers,
            // as the centre falls between pixels 24 and 25. Pixel (0, 0) gives dx = dy = -49 and
            // d2 = 4802, not below 2500, so it stays transparent.
            const int dx = 2 * x + 1 - CREATURE, dy = 2 * y + 1 - CREATURE;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= CREATURE * CREATURE) continue;
            uint8_t i = d2 > (CREATURE - 6) * (CREATURE - 6) ? 2 : 1;
            // Taking abs(dx) mirrors one eye into two: each has a radius of 3 pixels and sits 8
            // pixels to the side of the centre and 5 above it.
            const int ex = std::abs(dx) - 16, ey = dy + 10;
            if (ex * ex + ey * ey < 36) i = 3;
            px[y * CREATURE + x] = i;
        }
    return px;
}

// Entry 0 is the colour key, so index 0 and the keyed 16-bit picture mark the same pixels as
// transparent.
const uint16_t PALETTE4[4] = {COLOUR_KEY, 0x2E8B, 0x1A45, 0xFFFF};

struct Pictures {
    Image* keyed = nullptr;
    Image* indexed = nullptr;
    std::vector<uint16_t> rgb;  // the keyed picture's pixels, for SDL's surface
    std::vector<uint16_t> screen_src;
    Pictures() {
        const auto idx = creature_indices();
        rgb.resize(idx.size());
        for (size_t i = 0; i < idx.size(); ++i) rgb[i] = PALETTE4[idx[i]];
        auto* kp = static_cast<uint16_t*>(std::malloc(rgb.size() * 2));
        std::memcpy(kp, rgb.data(), rgb.size() * 2);
        keyed = image_make_keyed(kp, CREATURE, CREATURE, 0);
        auto* ip = static_cast<uint8_t*>(std::malloc(idx.size()));
        std::memcpy(ip, idx.data(), idx.size());
        // A full 256 entries, zeroed beyond the first four, so any 8-bit index stays inside the
        // palette.
        auto* pal = static_cast<uint16_t*>(std::calloc(256, 2));
        std::memcpy(pal, PALETTE4, sizeof PALETTE4);
        indexed = image_make_indexed(ip, pal, CREATURE, CREATURE, 0);
        screen_src.resize(SCREEN_WIDTH * 320);
        // Keeps bits 16 to 31 of the product, a varied but repeatable fill: i = 1 gives 0x9E37.
        for (size_t i = 0; i < screen_src.size(); ++i) screen_src[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    }
};

// Built on the first call; the benchmarks call it before their timed loops, so making the pictures
// is not measured.
const Pictures& pictures() {
    static const Pictures p;
    return p;
}

// Resets the clip globals that other drawing may have changed. The rectangle's edges are
// inclusive, hence the last column and row rather than the width and height.
void full_screen_clip() {
    clip_effective[0] = {0, 0, SCREEN_WIDTH - 1, 319};
    current_clip = 0;
    current_sprite = -1;
}

// alpha counts in 32nds, with 32 opaque, unlike SDL's 0 to 255.
void ours_spans(benchmark::State& state, int alpha) {
    const Pictures& p = pictures();
    full_screen_clip();
    const auto* px = static_cast<const uint16_t*>(p.keyed->pixels);
    for (auto _ : state) {
        for (const Place& at : places())
            blit_rgb565_spans(px, p.keyed->spans, p.keyed->row_offsets, CREATURE, CREATURE, at.x, at.y, alpha);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

// SDL surfaces over the same creature: 16-bit RGB565, colour key with RLE.
void sdl_spans(benchmark::State& state, int surface_alpha) {
    const Pictures& p = pictures();
    SDL_Surface* src = sdl_surface_565(CREATURE, CREATURE);
    SDL_Surface* dst = sdl_screen_surface();
    if (!src || !dst) {
        state.SkipWithError("SDL_CreateRGBSurface failed");
        return;
    }
    // Copied row by row because a surface's pitch may be wider than its pixels. This comes before
    // the key and alpha are set, while the surface still holds plain pixels.
    for (int y = 0; y < CREATURE; ++y)
        std::memcpy(sdl_row(src, y), &p.rgb[y * CREATURE], CREATURE * 2);
    sdl_key_and_alpha(src, surface_alpha);
    for (auto _ : state) {
        for (const Place& at : places()) {
            // Made anew for each draw because SDL_BlitSurface writes the clipped rectangle back
            // into it; its width and height are ignored on input.
            SDL_Rect r{static_cast<Sint16>(at.x), static_cast<Sint16>(at.y), 0, 0};
            SDL_BlitSurface(src, nullptr, dst, &r);
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_BlitSpansRGB565(benchmark::State& state) { ours_spans(state, 32); }
void BM_BlitSpansSDL(benchmark::State& state) { sdl_spans(state, 255); }
// 16 of 32 is half opacity, matched by 128 of 255 on the SDL side.
void BM_BlitSpansRGB565Alpha16(benchmark::State& state) { ours_spans(state, 16); }
void BM_BlitSpansSDLAlpha128(benchmark::State& state) { sdl_spans(state, 128); }

// Same shape, positions and opacity as BM_BlitSpansRGB565, so the gap between the two shows the
// price of looking colours up in a palette.
void BM_BlitIndexedSpans(benchmark::State& state) {
    const Pictures& p = pictures();
    full_screen_clip();
    const auto* px = static_cast<const uint8_t*>(p.indexed->pixels);
    for (auto _ : state) {
        for (const Place& at : places())
            blit_indexed_spans(px, p.indexed->palette, p.indexed->spans, p.indexed->row_offsets, CREATURE, CREATURE,
                               at.x, at.y, 32);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

void BM_BlitOpaqueFullScreen(benchmark::State& state) {
    const Pictures& p = pictures();
    full_screen_clip();
    for (auto _ : state) {
        blit_rgb565(p.screen_src.data(), SCREEN_WIDTH, 320, 0, 0, 32);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SCREEN_WIDTH * 320 * 2);
}

// The lower bound for BM_BlitOpaqueFullScreen: the same source and destination, with no clipping
// involved.
void BM_MemcpyScreen(benchmark::State& state) {
    const Pictures& p = pictures();
    for (auto _ : state) {
        std::memcpy(ScreenBuffer, p.screen_src.data(), SCREEN_WIDTH * 320 * 2);
        benchmark::DoNotOptimize(ScreenBuffer);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * SCREEN_WIDTH * 320 * 2);
}

}  // namespace

BENCHMARK(BM_BlitSpansRGB565);
BENCHMARK(BM_BlitSpansSDL);
BENCHMARK(BM_BlitSpansRGB565Alpha16);
BENCHMARK(BM_BlitSpansSDLAlpha128);
BENCHMARK(BM_BlitIndexedSpans);
BENCHMARK(BM_BlitOpaqueFullScreen);
BENCHMARK(BM_MemcpyScreen);
