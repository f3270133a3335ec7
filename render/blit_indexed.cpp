// blit_indexed.cpp: the blitters of 8-bit pictures drawn through a palette.
#include <handheld/image/image.h>
#include <handheld/render/blit.h>
#include "render/blit_impl.h"

namespace handheld {

using namespace blit_detail;

namespace {

// Index 0 is skipped. Vertically the visible rows appear in reverse order;
// horizontally the picture is mirrored about its whole width (source column
// w - 1 - c), which differs from the RGB565 members when clipped.
template <bool FLIP_X, bool FLIP_Y, bool OPAQUE>
void keyed_rows(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t x, int32_t y, uint32_t alpha) {
    // The window is in picture rows and columns, with row1 and col1 exclusive; screen_row adds x
    // and y to reach the screen. It must describe this blit, so callers run clip_visible first.
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        uint16_t* d = screen_row(x, y, r, win.col0);
        const int32_t sr = FLIP_Y ? win.row0 + win.row1 - 1 - r : r;
        // Mirrored, the source starts at the far side and is read backwards. With w 10 and visible
        // columns 2 to 5, it starts at column 7 and reads 7, 6, 5, 4, so clipping never shifts the
        // mirrored image.
        const uint8_t* s = pixels + source_index(w, sr, FLIP_X ? w - 1 - win.col0 : win.col0);
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t index = FLIP_X ? s[-i] : s[i];
            // The test is on the index, not the colour: another index whose palette colour equals
            // entry 0 is still drawn.
            if (index == 0) continue;
            d[i] = OPAQUE ? palette[index] : blend(d[i], palette[index], alpha);
        }
    }
}

template <bool OPAQUE>
void keyed_dispatch(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t x, int32_t y, uint32_t alpha,
                    bool fx, bool fy) {
    // The flips arrive as types, so their values can serve as template arguments.
    flip_dispatch(fx, fy, [&](auto flip_x, auto flip_y) {
        keyed_rows<decltype(flip_x)::value, decltype(flip_y)::value, OPAQUE>(pixels, palette, w, x, y, alpha);
    });
}

}  // namespace

void blit_indexed(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t alpha) {
    // Rejecting alpha at or below zero first keeps the later cast to unsigned within range.
    // clip_window is read only after this test.
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    if (alpha >= ALPHA_OPAQUE) {
        // Index 0 is drawn here like any other, unlike in the keyed blitter.
        for (int32_t r = win.row0; r < win.row1; ++r)
            palette_copy_run(screen_row(x, y, r, win.col0), pixels + source_index(w, r, win.col0), palette, n);
    } else {
        for (int32_t r = win.row0; r < win.row1; ++r)
            palette_blend_run(screen_row(x, y, r, win.col0), pixels + source_index(w, r, win.col0), palette, n,
                              static_cast<uint32_t>(alpha));
    }
}

void blit_indexed_keyed(const uint8_t* pixels, const uint16_t* palette, int32_t w, int32_t h, int32_t x, int32_t y,
                        int32_t alpha, uint8_t flip_x, uint8_t flip_y) {
    // Any non-zero flip byte counts as set, since both convert to bool in the dispatch.
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    if (alpha >= ALPHA_OPAQUE) keyed_dispatch<true>(pixels, palette, w, x, y, 0, flip_x, flip_y);
    else keyed_dispatch<false>(pixels, palette, w, x, y, static_cast<uint32_t>(alpha), flip_x, flip_y);
}

void blit_indexed_spans(const uint8_t* pixels, const uint16_t* palette, const uint8_t* spans,
                        const uint16_t* row_offsets, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    const ClipWindow win = clip_window;
    if (alpha >= ALPHA_OPAQUE) {
        for (int32_t r = win.row0; r < win.row1; ++r) {
            const uint8_t* srow = pixels + source_index(w, r, 0);
            // The list alone decides what is drawn, so index 0 inside a run is painted. For a list
            // 3, 4, 2, 5 and columns 5 to 9, the callback gets (5, 2) and then (9, 1).
            spans_walk(spans + row_offsets[r], win.col0, win.col1, [&](int32_t c, int32_t n) {
                palette_copy_run(screen_row(x, y, r, c), srow + c, palette, n);
            });
        }
    } else {
        const uint32_t a = static_cast<uint32_t>(alpha);
        for (int32_t r = win.row0; r < win.row1; ++r) {
            // srow starts at column 0 because the walker passes picture columns, already clipped.
            const uint8_t* srow = pixels + source_index(w, r, 0);
            spans_walk(spans + row_offsets[r], win.col0, win.col1, [&](int32_t c, int32_t n) {
                palette_blend_run(screen_row(x, y, r, c), srow + c, palette, n, a);
            });
        }
    }
}

}  // namespace handheld
