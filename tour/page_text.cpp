// page_text.cpp: the five built-in fonts, the four alignments, text typed
// out glyph by glyph, and a font cut from a PNG sheet with soft alpha.
//
// text_put lays a text out once into an item of a text layer; the layer
// then only draws the placed glyphs. Its settings come in a TextFormat
// record, whose max_glyphs shows only the first glyphs, which is all
// typing-out takes. A font sheet is a picture of 32 x 8
// cells, one glyph per cell; a PNG sheet keeps each pixel's opacity, so the
// glyphs' soft edges blend into whatever lies behind them.
#include <handheld/image/image.h>
#include <handheld/image/png.h>
#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/render/vector.h>
#include <handheld/text/font.h>
#include <handheld/text/font_load.h>
#include <handheld/text/text.h>
#include "tour/pictures.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_BACK = 3, LAYER_WRITING = 4;
constexpr uint8_t PNG_FONT = 5;  // sheet fonts live in slots 5..15
constexpr uint16_t INK = rgb565(40, 24, 48), CREAM = rgb565(252, 248, 228), PLUM = rgb565(72, 44, 92);
constexpr const char* TYPED = "Typing out: text_put shows only the first glyphs, one more every frame.";
constexpr int TYPED_LENGTH = 71;

// One item in a box, wrapped and aligned.
void put(uint8_t item, int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* text, uint16_t colour, uint8_t font,
         uint8_t align, int32_t glyphs = 9999) {
    const TextFormat format{.font = font, .colour = colour, .align = align, .line_spacing = 1, .clip = CLIP_PAGE,
                            .max_glyphs = glyphs};
    text_put(LAYER_WRITING, item, x0, y0, x1, y1, text, format);
}

bool png_font = false;

void enter() {
    vector_layer_create(LAYER_BACK);
    layers[LAYER_BACK].depth = 60;
    layers[LAYER_BACK].clip = CLIP_PAGE;
    vector_add_rect(LAYER_BACK, 0, PAGE_TOP, SCREEN_WIDTH - 1, PAGE_BOTTOM, 0, 0, CREAM, 32);
    text_layer_create(LAYER_WRITING);
    layers[LAYER_WRITING].depth = 20;

    // The five built-in fonts, smallest first.
    const int16_t tops[BUILTIN_FONT_COUNT] = {26, 35, 46, 58, 73};
    for (uint8_t f = 0; f < BUILTIN_FONT_COUNT; ++f) {
        font_expand_builtin(f);
        static const char* const lines[] = {"Font 0: six pixels, for small print", "Font 1: eight pixels high",
                                            "Font 2: nine pixels", "Font 3: twelve pixels", "Font 4: fourteen"};
        put(f, 6, tops[f], 236, tops[f] + 14, lines[f], f & 1 ? PLUM : INK, f, ALIGN_LEFT);
    }

    // The four alignments, each in a framed box.
    static const char* const names[] = {"Left: lines start at the box's left edge and end ragged.",
                                        "Right: lines end at the box's right edge, ragged on the left.",
                                        "Centre: every line sits in the middle of its box.",
                                        "Justify: spaces and letters spread so both edges are straight."};
    for (int i = 0; i < 4; ++i) {
        const int16_t x0 = static_cast<int16_t>(6 + (i % 2) * 116), y0 = static_cast<int16_t>(94 + (i / 2) * 50);
        vector_add_rect(LAYER_BACK, x0, y0, x0 + 111, y0 + 45, 1, PLUM, rgb565(244, 232, 206), 32);
        put(static_cast<uint8_t>(8 + i), x0 + 5, y0 + 5, x0 + 106, y0 + 42, names[i], INK, 1, static_cast<uint8_t>(i));
    }

    // A band of colours behind the PNG font, so its soft edges show.
    vector_add_gradient(LAYER_BACK, 0, 240, SCREEN_WIDTH - 1, PAGE_BOTTOM, rgb565(60, 140, 240), rgb565(40, 24, 80), 32);
    png_font = font_load_png(PNG_FONT, TOUR_FONT.data, static_cast<int32_t>(TOUR_FONT.size)) != nullptr;
    if (png_font) {
        put(13, 6, 252, 234, 292, "A PNG FONT SHEET WITH SOFT EDGES!", CREAM, PNG_FONT, ALIGN_CENTRE);
    } else {
        put(13, 6, 258, 234, 292, "The PNG font sheet could not be loaded.", CREAM, 2, ALIGN_CENTRE);
    }
}

void frame(uint32_t t) {
    // One glyph more every frame, then a pause of two seconds, then again.
    const int32_t shown = static_cast<int32_t>(t % (TYPED_LENGTH + 80));
    put(20, 8, 198, 232, 236, TYPED, rgb565(200, 40, 50), 2, ALIGN_LEFT, shown);
}

void leave() {}

}  // namespace

const Page TEXT_PAGE = {"Text", enter, frame, leave};

}  // namespace tour
