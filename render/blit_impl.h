// blit_impl.h: pieces shared by the blitter sources (not a public header).
//
// The window of a blit, the screen and source addressing, the run primitives
// (copy, uniform blend, palette copy), the flip dispatch and the span
// walkers. The walkers call back once per visible part of a run, so the
// per-run work is chosen when the template is instantiated, never per pixel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <handheld/base/screen.h>
#include <handheld/render/blit.h>

namespace handheld {

namespace blit_detail {

// clip_compute, telling whether anything is visible.
bool clip_visible(int32_t x, int32_t y, int32_t w, int32_t h);

// The blend of s over d at weight a, on the spread channels.
inline uint16_t blend(uint32_t d, uint32_t s, uint32_t a) {
    uint32_t D = (d | d << 16) & 0x07E0F81Fu;
    uint32_t S = (s | s << 16) & 0x07E0F81Fu;
    uint32_t R = (D + (((S - D) * a) >> 5)) & 0x07E0F81Fu;
    return static_cast<uint16_t>(R | R >> 16);
}

// First screen pixel of picture row r at picture column col0.
inline uint16_t* screen_row(int32_t x, int32_t y, int32_t r, int32_t col0) {
    return ScreenBuffer + (static_cast<ptrdiff_t>(y + r) * SCREEN_WIDTH + x + col0);
}

// Offset of picture pixel (c, r) in a picture w pixels wide.
inline ptrdiff_t source_index(int32_t w, int32_t r, int32_t c) {
    return static_cast<ptrdiff_t>(r) * w + c;
}

// n pixels of s blended over d at one weight a in 0..32. Each channel is
// worked separately in 16-bit lanes (d + floor((s - d) * a / 32)), which
// equals the spread blend for these weights and vectorises.
inline void blend_run(uint16_t* __restrict d, const uint16_t* __restrict s, int32_t n, uint32_t a) {
    const int16_t w = static_cast<int16_t>(a);
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t du = d[i], su = s[i];
        const int16_t dr = static_cast<int16_t>(du >> 11), sr = static_cast<int16_t>(su >> 11);
        const int16_t dg = static_cast<int16_t>((du >> 5) & 63), sg = static_cast<int16_t>((su >> 5) & 63);
        const int16_t db = static_cast<int16_t>(du & 31), sb = static_cast<int16_t>(su & 31);
        const int16_t r = static_cast<int16_t>(dr + (static_cast<int16_t>((sr - dr) * w) >> 5));
        const int16_t g = static_cast<int16_t>(dg + (static_cast<int16_t>((sg - dg) * w) >> 5));
        const int16_t b = static_cast<int16_t>(db + (static_cast<int16_t>((sb - db) * w) >> 5));
        d[i] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
}

inline void copy_run(uint16_t* d, const uint16_t* s, int32_t n) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint16_t));
}

// n palette colours copied, eight at a time with the rest singly.
inline void palette_copy_run(uint16_t* __restrict d, const uint8_t* __restrict s, const uint16_t* __restrict pal,
                             int32_t n) {
    for (; n >= 8; n -= 8, d += 8, s += 8) {
        d[0] = pal[s[0]];
        d[1] = pal[s[1]];
        d[2] = pal[s[2]];
        d[3] = pal[s[3]];
        d[4] = pal[s[4]];
        d[5] = pal[s[5]];
        d[6] = pal[s[6]];
        d[7] = pal[s[7]];
    }
    for (; n > 0; --n) *d++ = pal[*s++];
}

inline void palette_blend_run(uint16_t* __restrict d, const uint8_t* __restrict s, const uint16_t* __restrict pal,
                              int32_t n, uint32_t a) {
    for (int32_t i = 0; i < n; ++i) d[i] = blend(d[i], pal[s[i]], a);
}

// Calls rows(fx, fy) with std::true_type / std::false_type standing for the
// two flips, so every combination is its own instantiation and the row loops
// test neither flip per pixel.
template <class Rows>
inline void flip_dispatch(bool flip_x, bool flip_y, Rows&& rows) {
    if (flip_x) {
        if (flip_y) rows(std::true_type{}, std::true_type{});
        else rows(std::true_type{}, std::false_type{});
    } else {
        if (flip_y) rows(std::false_type{}, std::true_type{});
        else rows(std::false_type{}, std::false_type{});
    }
}

// Walks one row's skip/run list and calls draw(col, n) for the part of every
// draw run that lies inside columns col0..col1-1. Reads no byte past the
// row's list when the list covers at least col1 pixels.
template <class Draw>
inline void spans_walk(const uint8_t* p, int32_t col0, int32_t col1, Draw&& draw) {
    int32_t pos = *p++;
    for (;;) {
        if (pos >= col1) return;
        const int32_t end = pos + *p++;
        if (end > col0) {
            const int32_t from = std::max(pos, col0);
            draw(from, std::min(end, col1) - from);
        }
        if (end >= col1) return;
        pos = end + *p++;
    }
}

// Walks one row's skip/blend/solid triples and calls blend_part(col, n) and
// solid_part(col, n) for the visible parts of the blend and solid runs.
template <class BlendPart, class SolidPart>
inline void triples_walk(const uint8_t* p, int32_t col0, int32_t col1, BlendPart&& blend_part,
                         SolidPart&& solid_part) {
    int32_t pos = 0;
    for (;; p += 3) {
        pos += p[0];
        if (pos >= col1) return;
        const int32_t blend_end = pos + p[1];
        if (blend_end > col0 && blend_end > pos) {
            const int32_t from = std::max(pos, col0);
            blend_part(from, std::min(blend_end, col1) - from);
        }
        if (blend_end >= col1) return;
        const int32_t solid_end = blend_end + p[2];
        if (solid_end > col0 && solid_end > blend_end) {
            const int32_t from = std::max(blend_end, col0);
            solid_part(from, std::min(solid_end, col1) - from);
        }
        if (solid_end >= col1) return;
        pos = solid_end;
    }
}

}  // namespace blit_detail

}  // namespace handheld
