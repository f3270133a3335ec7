// text_fuzz.cpp: text_put and drawing over arbitrary text, boxes and settings.
//
// The first 14 bytes choose the settings (font, box, spacings, alignment,
// glyph limit); the rest is the text. Layout must stay inside its scratch
// buffer and the item's glyph array, end on every input, and drawing must stay
// inside the screen; the sanitizers report any slip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/blit.h"
#include "render/layer.h"
#include "text/font.h"
#include "text/text.h"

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
    const int32_t max_glyphs = read16(data + 12) * 2;

    std::vector<char> text(data + SETTINGS, data + size);
    text.push_back(0);
    const int16_t n = text_put(1, 0, x0, y0, x1, y1, text.data(), 0xFFFF, font, 16, letter, line, align, 0,
                               max_glyphs);
    const TextItem& it = text_items[1][0];
    if (n < 0 || n > TEXT_LAYOUT_CAPACITY || n != it.glyph_count || (max_glyphs >= 0 && n > max_glyphs) ||
        it.glyph_count > it.capacity)
        std::abort();
    text_layer_render(1);
    return 0;
}
