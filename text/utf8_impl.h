// utf8_impl.h: the UTF-8 walk that turns text into single-byte glyph codes,
// shared by the text layers' fonts and the console.
#pragma once

#include <cstddef>
#include <cstdint>

namespace handheld {

namespace utf8_detail {

constexpr uint32_t MALFORMED = 0xFFFFFFFF;

// The code point of the sequence at p, or MALFORMED; `used` gets the bytes it
// took: a whole sequence, or the longest start of one that is still valid (at
// least one byte), so the byte that broke it, the terminator included, starts
// the next sequence. The second byte's range after E0, ED, F0 and F4 keeps out
// overlong forms, the surrogates and code points past U+10FFFF.
uint32_t next_code_point(const uint8_t* p, int& used);

// One code per sequence of utf8 into out (at most out_size bytes, the
// terminator included): printable ASCII as it is, U+00A0..U+00FF as its
// Latin-1 code when has_glyph(code) says so, anything else `stand_in`.
template <typename HasGlyph>
size_t decode(const char* utf8, char* out, size_t out_size, uint8_t stand_in, HasGlyph has_glyph) {
    if (!out || out_size == 0) return 0;
    size_t n = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8 ? utf8 : "");
    while (*p != 0 && n + 1 < out_size) {
        int used = 1;
        const uint32_t code = next_code_point(p, used);
        const bool kept = (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF && has_glyph(code));
        out[n++] = static_cast<char>(kept ? code : stand_in);
        p += used;
    }
    out[n] = 0;
    return n;
}

}  // namespace utf8_detail

}  // namespace handheld
