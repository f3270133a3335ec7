// text.cpp: the five built-in fonts in a text layer, text_put with a TextFormat (alignment,
// colour, spacing) and text_measure sizing a label's box.
//
// A text layer holds up to 256 items; text_put lays a text out once into an
// item's box (word-wrapped, aligned) and the layer draws it every frame until
// the item is put again. Its settings come in a TextFormat record whose
// defaults are the usual ones: font 2, white, left-aligned, solid. Fonts 0 to
// 4 are built in, from 6 to 14 pixels high. text_measure gives the width and
// height text_put would show, so a box can be fitted round a text before it
// is drawn.
#include <cstdint>
#include <cstdio>
#include <handheld/handheld.h>

namespace text_example {
using namespace handheld;

constexpr uint8_t LAYER_BOXES = 1, LAYER_TEXT = 0;

int run() {
    engine_start();
    window_set_caption("Fonts and text layers");
    background_colour = rgb565(245, 240, 225);
    vector_layer_create(LAYER_BOXES);
    layers[LAYER_BOXES].depth = 100;  // behind the text layer, which lies at its own number, 0
    text_layer_create(LAYER_TEXT);

    // One line in each built-in font, its height measured.
    int16_t y = 8;
    for (uint8_t font = 0; font < BUILTIN_FONT_COUNT; ++font) {
        TextFormat format;
        format.font = font;
        format.colour = rgb565(40, 40, 90);
        char line[48];
        const TextSize probe = text_measure("Font", format);
        std::snprintf(line, sizeof line, "Font %d is %d pixels high", font, static_cast<int>(probe.height));
        text_put(LAYER_TEXT, font, 8, y, SCREEN_WIDTH - 8, y + 20, line, format);
        y = static_cast<int16_t>(y + probe.height + 6);
    }

    // The same paragraph, wrapped in a narrow box, four ways.
    const char* paragraph = "Text wraps at the box's right edge, between words.";
    const uint8_t aligns[] = {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTRE, ALIGN_JUSTIFY};
    for (int i = 0; i < 4; ++i) {
        TextFormat format;
        format.align = aligns[i];
        format.colour = rgb565(20, 20, 20);
        format.font = 1;
        const auto x0 = static_cast<int16_t>(8 + (i % 2) * 116), y0 = static_cast<int16_t>(y + 8 + (i / 2) * 64);
        vector_add_rect(LAYER_BOXES, x0 - 3, y0 - 3, x0 + 105, y0 + 50, 1, rgb565(150, 150, 150), rgb565(255, 255, 255), 32);
        text_put(LAYER_TEXT, static_cast<uint8_t>(10 + i), x0, y0, x0 + 102, y0 + 50, paragraph, format);
    }

    // A label whose box is measured to fit it, with letters spaced out.
    TextFormat label;
    label.font = 3;
    label.letter_spacing = 3;
    label.colour = rgb565(255, 255, 255);
    const char* caption = "MEASURED";
    const TextSize size = text_measure(caption, label);
    const int16_t lx = static_cast<int16_t>((SCREEN_WIDTH - size.width) / 2), ly = 280;
    vector_add_rect(LAYER_BOXES, lx - 6, ly - 5, lx + size.width + 5, ly + size.height + 4, 2, rgb565(250, 200, 60),
                    rgb565(200, 60, 60), 32);
    text_put(LAYER_TEXT, 20, lx, ly, SCREEN_WIDTH - 1, static_cast<int16_t>(screen_height - 1), caption, label);

    for (;;) frame_sync();
}

}  // namespace text_example

int main() { return text_example::run(); }
