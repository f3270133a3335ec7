// stroke_bench.cpp: the stroke recognizer.
//
// BM_StrokeRecognize: one recognition of a 2000-point stroke (a spiral drawn
// through the capture's line rasteriser) against the 30 built-in rows and a
// full table of 255 taught rows. BM_AngleSearch: one direction search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include <handheld/stroke/stroke.h>
#include "stroke/stroke_impl.h"

using namespace handheld;

namespace {

// A spiral from the screen centre until the buffer holds `points` points.
void draw_spiral(uint32_t points) {
    stroke_clear();
    int32_t x = 120, y = 160;
    stroke_buffer.points[1] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    stroke_buffer.count = 1;
    for (int i = 1; stroke_buffer.count < points; ++i) {
        const double t = i * 0.2, r = 2.0 + i * 0.35;
        const int32_t nx = 120 + static_cast<int32_t>(r * std::cos(t));
        const int32_t ny = 160 + static_cast<int32_t>(r * std::sin(t));
        stroke_detail::stroke_line_to(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    stroke_buffer.count = points;
}

// 255 taught rows, each a shifted copy of a built-in row.
void teach_full_table() {
    for (int i = 0; i < STROKE_USER_TEMPLATE_COUNT; ++i) {
        uint8_t codes[STROKE_CODES + 1] = {};
        const StrokeTemplate& row = STROKE_TEMPLATES[1 + i % 27];
        for (int k = 0; k < STROKE_CODES; ++k) codes[k] = static_cast<uint8_t>(48 + (row.codes[k] - 48 + i / 27 + 1) % 32);
        stroke_add_template(static_cast<uint8_t>('A' + i % 26), codes);
    }
}

void BM_StrokeRecognize(benchmark::State& state) {
    draw_spiral(2000);
    teach_full_table();
    for (auto _ : state) {
        stroke_result.min_x = stroke_result.max_x = 120;  // the box restarts at the pen-down point
        stroke_result.min_y = stroke_result.max_y = 160;
        benchmark::DoNotOptimize(stroke_recognize());
    }
    state.counters["templates"] = STROKE_BUILTIN_COUNT + user_template_count;
    stroke_clear();
}
BENCHMARK(BM_StrokeRecognize);

void BM_AngleSearch(benchmark::State& state) {
    int32_t x1 = 137, y1 = 52;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(y1);
        benchmark::DoNotOptimize(angle_search(20, 180, x1, y1));
    }
}
BENCHMARK(BM_AngleSearch);

}  // namespace
