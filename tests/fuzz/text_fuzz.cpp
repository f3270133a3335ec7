// text_fuzz.cpp: text_put and drawing over arbitrary text, boxes and settings.
//
// The first 14 bytes choose the settings (font, box, spacings, alignment and,
// from the same byte, the item 0-3 and what follows the drawing: the item
// removed, the whole layer cleared, each drawn again; glyph limit); the rest is
// the text. Items live across inputs, so a put may reuse an array a removed
// item kept or a cleared one released. Layout must stay inside its scratch
// buffer and the item's glyph array, end on every input, and drawing must stay
// inside the screen; the sanitizers report any slip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <handheld/render/blit.h>
#include <handheld/render/layer.h>
#include <handheld/text/font.h>
#include <handheld/text/text.h>

using namespace handheld;

namespace {

int16_t read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t SETTINGS = 14;
    if (size < SETTINGS || size > (1u << 16)) return 0;
    static bool ready = false;
    if (!ready) {
        clip_set(0, 0, 0, 239, 319);
        viewport_set(0, 0, 239, 319);
        text_layer_create(1);
        compose_frame(0, 1023);  // effective clip rectangles for the blitters
        ready = true;
    }
    const uint8_t font = data[0] % BUILTIN_FONT_COUNT;
    const int16_t x0 = read16(data + 1), y0 = read16(data + 3), x1 = read16(data + 5), y1 = read16(data + 7);
    const auto letter = static_cast<int8_t>(data[9]);
    const auto line = static_cast<int8_t>(data[10]);
    const auto align = static_cast<int8_t>(data[11] % 5);
    const uint8_t after = data[11] / 5;  // bits 0-1 the item, bit 4 remove it, bit 5 clear the layer
    const auto item = static_cast<uint8_t>(after & 3);
    const int32_t max_glyphs = read16(data + 12) * 2;

    std::vector<char> text(data + SETTINGS, data + size);
    text.push_back(0);
    const int16_t n = text_put(1, item, x0, y0, x1, y1, text.data(), 0xFFFF, font, 16, letter, line, align, 0,
                               max_glyphs);
    const TextItem& it = text_items[1][item];
    if (n < 0 || n > TEXT_LAYOUT_CAPACITY || n != it.glyph_count || (max_glyphs >= 0 && n > max_glyphs) ||
        it.glyph_count > it.capacity)
        std::abort();
    text_layer_render(1);
    if (after & 16) {
        text_item_remove(item);
        if (it.glyph_count != 0) std::abort();
        text_layer_render(1);
    }
    if (after & 32) {
        text_layer_clear(1);
        for (int k = 0; k < TEXT_ITEMS_PER_LAYER; ++k) {
            const TextItem& cleared = text_items[1][k];
            if (cleared.glyph_count != 0 || cleared.placed != nullptr || cleared.capacity != 0) std::abort();
        }
        text_layer_render(1);
    }
    return 0;
}
