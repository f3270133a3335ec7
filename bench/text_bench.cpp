// text_bench.cpp: laying out and drawing the rules screen's text.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/game.h"
#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>

using namespace handheld;
using namespace virusflood;

namespace {

int16_t put_rules() {
    return text_put(1, 0, 24, 10, 216, 160, RULES_TEXT, 0xC800, 2, 32, 1, 0, ALIGN_CENTRE, 0, 10000);
}

void set_up_layer() {
    clip_set(0, 0, 0, 239, 319);
    viewport_set(0, 0, 239, 319);
    text_layer_create(1);
}

// Layout of the whole text and the copy into the item.
void BM_TextPutRules(benchmark::State& state) {
    set_up_layer();
    for (auto _ : state) benchmark::DoNotOptimize(put_rules());
    state.SetItemsProcessed(state.iterations() * std::strlen(RULES_TEXT));
    layer_free(1);
}
BENCHMARK(BM_TextPutRules);

// Drawing the laid-out item into the ScreenBuffer.
void BM_TextRenderRules(benchmark::State& state) {
    set_up_layer();
    const int16_t glyphs = put_rules();
    compose_frame(0, 1023);  // computes the effective clip rectangles
    for (auto _ : state) {
        text_layer_render(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
    layer_free(1);
}
BENCHMARK(BM_TextRenderRules);

}  // namespace
