// vector_bench.cpp: display-list drawing against SDL_gfx's primitives on the
// same random primitives (fixed seed) and a 240 x 320 16-bit target.
//
// Ours draws a vector layer's list with vector_layer_render into the
// ScreenBuffer; the SDL_gfx peer draws the same shapes into an RGB565
// software surface: lineColor, aalineColor, filledCircleColor, and boxColor
// plus rectangleColor for a filled rectangle with a 1-pixel border.
#include <SDL/SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_common.h"
#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/render/vector.h>

using namespace handheld;

namespace {

constexpr int LINES = 1000;
constexpr int CIRCLES = 200;
constexpr int RECTS = 200;
constexpr uint8_t LAYER = 1;

struct Shape {
    int x0, y0, x1, y1, r;
    uint16_t colour, edge;
};

struct Lcg {
    uint32_t seed;
    int next(int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    }
};

// Shapes spread over the screen (a few cut by its edges), fixed seed.
std::vector<Shape> shapes(int count, uint32_t seed) {
    Lcg g{seed};
    std::vector<Shape> v;
    for (int i = 0; i < count; ++i) {
        Shape s{};
        s.x0 = g.next(260) - 10;
        s.y0 = g.next(340) - 10;
        s.x1 = g.next(260) - 10;
        s.y1 = g.next(340) - 10;
        s.r = 2 + g.next(59);
        s.colour = static_cast<uint16_t>(g.next(0x10000) | 0x0821);
        s.edge = static_cast<uint16_t>(g.next(0x10000) | 0x0821);
        if (s.colour == COLOUR_KEY) s.colour = 0xFFFF;
        if (s.edge == COLOUR_KEY) s.edge = 0xFFFF;
        v.push_back(s);
    }
    return v;
}

// RGB565 as SDL_gfx's 0xRRGGBBAA, opaque.
Uint32 rgba(uint16_t c) {
    const Uint32 r = (c >> 11) << 3, g = ((c >> 5) & 63) << 2, b = (c & 31) << 3;
    return r << 24 | g << 16 | b << 8 | 0xFF;
}

// A fresh vector layer, the whole screen as viewport and clip.
void layer_start() {
    layer_free_all();
    screen_height = 320;
    screen_state_reset();
    clear_background = 0;
    compose_frame(DEPTH_COUNT - 1, DEPTH_COUNT - 1);
    clear_background = 1;
    vector_layer_create(LAYER);
    current_clip = 0;
    current_sprite = -1;
}

void run_ours(benchmark::State& state, int items) {
    for (auto _ : state) {
        vector_layer_render(LAYER);
        benchmark::DoNotOptimize(ScreenBuffer[0]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items);
    layer_free_all();
    line_antialias = 1;
}

template <class Draw>
void run_gfx(benchmark::State& state, int items, Draw draw) {
    SDL_Surface* dst = sdl_screen_surface();
    if (dst == nullptr) {
        state.SkipWithError("SDL_CreateRGBSurface failed");
        return;
    }
    for (auto _ : state) {
        draw(dst);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * items);
    SDL_FreeSurface(dst);
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

void lines_ours(benchmark::State& state, uint8_t antialias) {
    layer_start();
    line_antialias = antialias;
    for (const Shape& s : shapes(LINES, 1)) vector_add_line(LAYER, s.x0, s.y0, s.x1, s.y1, s.colour, 32);
    run_ours(state, LINES);
}

void BM_VectorLines(benchmark::State& state) { lines_ours(state, 0); }
void BM_VectorLinesAA(benchmark::State& state) { lines_ours(state, 1); }

void BM_VectorLinesGfx(benchmark::State& state) {
    const auto list = shapes(LINES, 1);
    run_gfx(state, LINES, [&](SDL_Surface* dst) {
        for (const Shape& s : list)
            lineColor(dst, static_cast<Sint16>(s.x0), static_cast<Sint16>(s.y0), static_cast<Sint16>(s.x1),
                      static_cast<Sint16>(s.y1), rgba(s.colour));
    });
}

void BM_VectorLinesAAGfx(benchmark::State& state) {
    const auto list = shapes(LINES, 1);
    run_gfx(state, LINES, [&](SDL_Surface* dst) {
        for (const Shape& s : list)
            aalineColor(dst, static_cast<Sint16>(s.x0), static_cast<Sint16>(s.y0), static_cast<Sint16>(s.x1),
                        static_cast<Sint16>(s.y1), rgba(s.colour));
    });
}

// ---------------------------------------------------------------------------
// Circles
// ---------------------------------------------------------------------------

void BM_VectorFilledCircles(benchmark::State& state) {
    layer_start();
    for (const Shape& s : shapes(CIRCLES, 2))
        vector_add_circle(LAYER, s.x0, s.y0, static_cast<int16_t>(s.r), s.colour, s.colour, 32);
    run_ours(state, CIRCLES);
}

void BM_VectorFilledCirclesGfx(benchmark::State& state) {
    const auto list = shapes(CIRCLES, 2);
    run_gfx(state, CIRCLES, [&](SDL_Surface* dst) {
        for (const Shape& s : list)
            filledCircleColor(dst, static_cast<Sint16>(s.x0), static_cast<Sint16>(s.y0), static_cast<Sint16>(s.r),
                              rgba(s.colour));
    });
}

// ---------------------------------------------------------------------------
// Rectangles and gradient
// ---------------------------------------------------------------------------

void BM_VectorRects(benchmark::State& state) {
    layer_start();
    for (const Shape& s : shapes(RECTS, 3)) vector_add_rect(LAYER, s.x0, s.y0, s.x1, s.y1, 1, s.edge, s.colour, 32);
    run_ours(state, RECTS);
}

void BM_VectorRectsGfx(benchmark::State& state) {
    const auto list = shapes(RECTS, 3);
    run_gfx(state, RECTS, [&](SDL_Surface* dst) {
        for (const Shape& s : list) {
            const auto x0 = static_cast<Sint16>(s.x0), y0 = static_cast<Sint16>(s.y0);
            const auto x1 = static_cast<Sint16>(s.x1), y1 = static_cast<Sint16>(s.y1);
            boxColor(dst, x0, y0, x1, y1, rgba(s.colour));
            rectangleColor(dst, x0, y0, x1, y1, rgba(s.edge));
        }
    });
}

void BM_VectorGradient(benchmark::State& state) {
    layer_start();
    vector_add_gradient(LAYER, 0, 0, SCREEN_WIDTH - 1, 319, 0x001F, 0xFFE0, 32);
    run_ours(state, 1);
}

// ---------------------------------------------------------------------------
// Building a list
// ---------------------------------------------------------------------------

// Appending n lines to an empty list, then clearing it: the time a node
// (s_per_node) stays the same from 1,000 to 50,000 nodes when each append
// takes constant time; a list walked to its end at every append would take
// 50 times longer a node at 50,000 than at 1,000.
void BM_VectorListBuild(benchmark::State& state) {
    layer_start();
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(vector_add_line(LAYER, i & 255, 0, 0, i & 255, 0xFFFF, 32));
        vector_layer_clear(LAYER);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["s_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    layer_free_all();
}

}  // namespace

BENCHMARK(BM_VectorListBuild)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_VectorLines);
BENCHMARK(BM_VectorLinesGfx);
BENCHMARK(BM_VectorLinesAA);
BENCHMARK(BM_VectorLinesAAGfx);
BENCHMARK(BM_VectorFilledCircles);
BENCHMARK(BM_VectorFilledCirclesGfx);
BENCHMARK(BM_VectorRects);
BENCHMARK(BM_VectorRectsGfx);
BENCHMARK(BM_VectorGradient);
