// blit_glyph.cpp: the blitters of font glyphs (mask, keyed sheet, alpha sheet).
//
// A mask glyph is w x h words of 0 or 0xFFFF; a keyed sheet glyph is w x h
// colours followed by w x h such mask words; an alpha sheet glyph is w x h
// colours followed by w x h weights 0..32.
#include <handheld/image/image.h>
#include <handheld/render/blit.h>
#include "render/blit_impl.h"

namespace handheld {

using namespace blit_detail;

namespace {

// Opaque: every window pixel becomes (colour & m) | (screen & ~m).
// Blended: pixels with a non-zero mask word blend towards the colour.
template <bool OPAQUE, bool SHEET>
void mask_rows(const uint16_t* glyph, uint16_t colour, int32_t w, int32_t h, int32_t x, int32_t y, uint32_t alpha) {
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    const uint16_t* masks = SHEET ? glyph + static_cast<ptrdiff_t>(w) * h : glyph;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        uint16_t* d = screen_row(x, y, r, win.col0);
        const ptrdiff_t at = source_index(w, r, win.col0);
        const uint16_t* m = masks + at;
        const uint16_t* c = glyph + at;
        for (int32_t i = 0; i < n; ++i) {
            const uint16_t col = SHEET ? c[i] : colour;
            if (OPAQUE) {
                d[i] = static_cast<uint16_t>((col & m[i]) | (d[i] & ~m[i]));
            } else if (m[i] != 0) {
                d[i] = blend(d[i], col, alpha);
            }
        }
    }
}

}  // namespace

void blit_glyph_mask(const uint16_t* glyph, uint16_t colour, int32_t w, int32_t h, int32_t x, int32_t y,
                     uint8_t alpha) {
    if (alpha == 0 || !clip_visible(x, y, w, h)) return;
    if (alpha >= ALPHA_OPAQUE) mask_rows<true, false>(glyph, colour, w, h, x, y, 0);
    else mask_rows<false, false>(glyph, colour, w, h, x, y, alpha);
}

void blit_glyph_keyed(const uint16_t* glyph, uint16_t, int32_t w, int32_t h, int32_t x, int32_t y, uint8_t alpha) {
    if (alpha == 0 || !clip_visible(x, y, w, h)) return;
    if (alpha >= ALPHA_OPAQUE) mask_rows<true, true>(glyph, 0, w, h, x, y, 0);
    else mask_rows<false, true>(glyph, 0, w, h, x, y, alpha);
}

// Weight (alpha * plane value) >> 5: 32 copies the glyph colour, 0 leaves the
// screen, anything else blends.
void blit_glyph_alpha(const uint16_t* glyph, uint16_t, int32_t w, int32_t h, int32_t x, int32_t y, uint8_t alpha) {
    if (alpha == 0 || !clip_visible(x, y, w, h)) return;
    const uint32_t a = alpha >= ALPHA_OPAQUE ? ALPHA_OPAQUE : alpha;
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    const uint16_t* plane = glyph + static_cast<ptrdiff_t>(w) * h;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        uint16_t* d = screen_row(x, y, r, win.col0);
        const ptrdiff_t at = source_index(w, r, win.col0);
        const uint16_t* c = glyph + at;
        const uint16_t* v = plane + at;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t weight = (a * v[i]) >> 5;
            if (weight == ALPHA_OPAQUE) {
                d[i] = c[i];
            } else if (weight != 0) {
                d[i] = blend(d[i], c[i], weight);
            }
        }
    }
}

}  // namespace handheld
