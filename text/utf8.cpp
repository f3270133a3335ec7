// utf8.cpp: UTF-8 text turned into the single-byte codes of a font.
#include "text/utf8_impl.h"

#include <handheld/text/font.h>
#include <handheld/text/text.h>

namespace handheld {

namespace utf8_detail {

namespace {

struct Lead {
    int length;         // bytes of the whole sequence, 0 for a byte that cannot start one
    uint8_t low, high;  // range of the second byte
};

Lead lead_of(uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};  // a continuation byte, or the start of an overlong pair
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

uint32_t next_code_point(const uint8_t* p, int& used) {
    const Lead lead = lead_of(p[0]);
    used = 1;
    if (lead.length == 1) return p[0];
    if (lead.length == 0) return MALFORMED;
    uint32_t code = p[0] & (0x7Fu >> lead.length);
    for (int k = 1; k < lead.length; ++k) {
        const uint8_t low = k == 1 ? lead.low : 0x80, high = k == 1 ? lead.high : 0xBF;
        if (p[k] < low || p[k] > high) return MALFORMED;
        code = code << 6 | (p[k] & 0x3Fu);
        used = k + 1;
    }
    return code;
}

}  // namespace utf8_detail

size_t text_decode_utf8(const char* utf8, uint8_t font, char* out, size_t out_size) {
    // A built-in font's widths are read from its description, expanded or not.
    const int8_t* widths = font < BUILTIN_FONT_COUNT              ? packed_fonts[font].widths
                           : font < FONT_COUNT && fonts[font] ? fonts[font]->widths
                                                                  : nullptr;
    return utf8_detail::decode(utf8, out, out_size, FONT_STAND_IN,
                               [widths](uint32_t code) { return widths && widths[code] > 0; });
}

}  // namespace handheld
