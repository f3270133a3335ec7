// fuzz_glyphs.h: draws every code of a font slot, as a caller of a loaded font
// sheet does: one text item with codes 1 to 255, laid out over the whole screen
// and then a narrow box, and drawn through the glyph blitters.
#pragma once

#include <cstdint>

#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/text/text.h>

using namespace handheld;

inline void fuzz_draw_every_glyph(uint8_t slot) {
    constexpr uint8_t LAYER = 1;
    static bool ready = false;
    if (!ready) {
        clip_set(0, 0, 0, 239, 319);
        viewport_set(0, 0, 239, 319);
        compose_frame(0, 1023);  // effective clip rectangles for the blitters
        ready = true;
    }
    text_layer_create(LAYER);
    static char codes[256];
    for (int i = 1; i < 256; ++i) codes[i - 1] = static_cast<char>(i);
    text_put(LAYER, 0, 0, 0, 239, 319, codes, 0xFFFF, slot, 32, 1, 0, ALIGN_LEFT, 0, 2000);
    text_put(LAYER, 1, -7, 300, 20, 330, codes, 0xFFFF, slot, 16, -3, -2, ALIGN_JUSTIFY, 0, 2000);
    text_layer_render(LAYER);
    text_layer_clear(LAYER);
}
