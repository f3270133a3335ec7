// blit_rgb565.cpp: the blitters of RGB565 pictures, plain, keyed, spanned
// and with a per-pixel alpha plane.
#include <cstring>

#include <handheld/image/image.h>
#include <handheld/render/blit.h>
#include "render/blit_impl.h"

namespace handheld {

using namespace blit_detail;

namespace {

// Source row for visible row r: the visible rows in reverse order when flipped.
template <bool FLIP_Y>
inline int32_t flipped_row(const ClipWindow& win, int32_t r) {
    // With rows 2 to 5 visible, row 2 reads 5 and row 5 reads 2. The result stays inside the
    // window, so a clipped picture shows the same rows, only reversed.
    return FLIP_Y ? win.row0 + win.row1 - 1 - r : r;
}

// Keyed copy or blend of the visible window; when flipped horizontally the
// visible columns appear in reverse order.
template <bool FLIP_X, bool FLIP_Y, bool OPAQUE>
void keyed_rows(const uint16_t* pixels, int32_t w, int32_t x, int32_t y, uint32_t alpha) {
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        uint16_t* d = screen_row(x, y, r, win.col0);
        const int32_t sr = flipped_row<FLIP_Y>(win, r);
        // With columns 2 to 5 visible, the mirrored source starts at column 5 and reads 5, 4, 3,
        // 2. The picture width plays no part in the mirroring, only in the row stride.
        const uint16_t* s = pixels + source_index(w, sr, FLIP_X ? win.col1 - 1 : win.col0);
        for (int32_t i = 0; i < n; ++i) {
            const uint16_t p = FLIP_X ? s[-i] : s[i];
            // The key is compared with the source pixel before blending, so a keyed pixel leaves
            // the screen as it was at every alpha.
            if (p == COLOUR_KEY) continue;
            d[i] = OPAQUE ? p : blend(d[i], p, alpha);
        }
    }
}

// Per-pixel alpha: weight = byte at alpha 32, (alpha * byte) >> 5 below;
// 32 copies, 0 leaves the screen, anything else blends.
template <bool FLIP_X, bool FLIP_Y, bool OPAQUE>
void alpha_rows(const uint16_t* pixels, const uint8_t* plane, int32_t w, int32_t x, int32_t y, uint32_t alpha) {
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        uint16_t* d = screen_row(x, y, r, win.col0);
        // One offset serves both pointers, because the plane holds one byte per pixel in the same
        // row order as the colours. Both are then read in the same direction, which keeps each
        // weight with its own pixel.
        const ptrdiff_t at = source_index(w, flipped_row<FLIP_Y>(win, r), FLIP_X ? win.col1 - 1 : win.col0);
        const uint16_t* s = pixels + at;
        const uint8_t* a = plane + at;
        for (int32_t i = 0; i < n; ++i) {
            const uint16_t p = FLIP_X ? s[-i] : s[i];
            const uint32_t byte = FLIP_X ? a[-i] : a[i];
            // At alpha 16, a byte of 20 gives 320 >> 5 = 10, while a byte of 1 rounds down to 0
            // and the pixel is skipped. For bytes up to 32, the copy branch is reached only in the
            // OPAQUE form, since 31 * 32 >> 5 is 31.
            const uint32_t weight = OPAQUE ? byte : (alpha * byte) >> 5;
            if (weight == ALPHA_OPAQUE) {
                d[i] = p;
            } else if (weight != 0) {
                d[i] = blend(d[i], p, weight);
            }
        }
    }
}

template <bool OPAQUE>
void keyed_dispatch(const uint16_t* pixels, int32_t w, int32_t x, int32_t y, uint32_t alpha, bool fx, bool fy) {
    // The flips are resolved once per blit, so the row loops carry no run-time flip test.
    flip_dispatch(fx, fy, [&](auto flip_x, auto flip_y) {
        keyed_rows<decltype(flip_x)::value, decltype(flip_y)::value, OPAQUE>(pixels, w, x, y, alpha);
    });
}

template <bool OPAQUE>
void alpha_dispatch(const uint16_t* pixels, const uint8_t* plane, int32_t w, int32_t x, int32_t y, uint32_t alpha,
                    bool fx, bool fy) {
    flip_dispatch(fx, fy, [&](auto flip_x, auto flip_y) {
        alpha_rows<decltype(flip_x)::value, decltype(flip_y)::value, OPAQUE>(pixels, plane, w, x, y, alpha);
    });
}

}  // namespace

void blit_rgb565(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha) {
    // h is needed only for clipping; past this point the window bounds the rows.
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    const ClipWindow win = clip_window;
    const int32_t n = win.col1 - win.col0;
    if (alpha >= ALPHA_OPAQUE) {
        // All three conditions matter: the picture must have the screen's stride and no column may
        // be clipped. Only then does the end of each row touch the start of the next in both
        // buffers. Rows 10 to 13 would go as one copy of 4 * SCREEN_WIDTH pixels.
        if (w == SCREEN_WIDTH && win.col0 == 0 && win.col1 == SCREEN_WIDTH) {
            // Full-width picture: the visible rows are one block on both sides.
            std::memcpy(screen_row(x, y, win.row0, 0), pixels + source_index(w, win.row0, 0),
                        static_cast<size_t>(win.row1 - win.row0) * SCREEN_WIDTH * sizeof(uint16_t));
            return;
        }
        for (int32_t r = win.row0; r < win.row1; ++r)
            copy_run(screen_row(x, y, r, win.col0), pixels + source_index(w, r, win.col0), n);
        return;
    }
    // alpha is 1 to 31 here, inside the range blend_run needs for its 16-bit lanes. At alpha 16, a
    // channel going from 10 to 20 becomes 10 + (160 >> 5) = 15.
    for (int32_t r = win.row0; r < win.row1; ++r)
        blend_run(screen_row(x, y, r, win.col0), pixels + source_index(w, r, win.col0), n, alpha);
}

void blit_rgb565_keyed(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha,
                       uint8_t flip_x, uint8_t flip_y) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    // The opaque form never reads its alpha argument, so 0 is passed.
    if (alpha >= ALPHA_OPAQUE) keyed_dispatch<true>(pixels, w, x, y, 0, flip_x, flip_y);
    else keyed_dispatch<false>(pixels, w, x, y, alpha, flip_x, flip_y);
}

void blit_rgb565_spans(const uint16_t* pixels, const uint8_t* spans, const uint16_t* row_offsets, int32_t w,
                       int32_t h, int32_t x, int32_t y, int32_t alpha) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    const ClipWindow win = clip_window;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        const uint16_t* srow = pixels + source_index(w, r, 0);
        // row_offsets is indexed by picture row and counts bytes into spans, so rows clipped off
        // the top are skipped without walking their lists.
        const uint8_t* list = spans + row_offsets[r];
        if (alpha >= ALPHA_OPAQUE) {
            // COLOUR_KEY is not tested: every pixel inside a draw run is copied, and transparency
            // comes from the skips alone.
            spans_walk(list, win.col0, win.col1, [&](int32_t c, int32_t n) {
                copy_run(screen_row(x, y, r, c), srow + c, n);
            });
        } else {
            spans_walk(list, win.col0, win.col1, [&](int32_t c, int32_t n) {
                blend_run(screen_row(x, y, r, c), srow + c, n, alpha);
            });
        }
    }
}

void blit_rgb565_alpha(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    // blit_alpha_plane must point at this picture's weights before the call, as layer_render
    // arranges for its layers. It is shared state, so a value left from another picture would
    // supply the wrong weights.
    if (alpha >= ALPHA_OPAQUE) alpha_dispatch<true>(pixels, blit_alpha_plane, w, x, y, 0, false, false);
    else alpha_dispatch<false>(pixels, blit_alpha_plane, w, x, y, alpha, false, false);
}

void blit_rgb565_alpha_flip(const uint16_t* pixels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t alpha,
                            uint8_t flip_x, uint8_t flip_y) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    // Flipping reverses the visible window in both directions, for the colours and the weights
    // together.
    if (alpha >= ALPHA_OPAQUE) alpha_dispatch<true>(pixels, blit_alpha_plane, w, x, y, 0, flip_x, flip_y);
    else alpha_dispatch<false>(pixels, blit_alpha_plane, w, x, y, alpha, flip_x, flip_y);
}

void blit_rgb565_alpha_spans(const uint16_t* pixels, const uint8_t* spans, const uint16_t* row_offsets, int32_t w,
                             int32_t h, int32_t x, int32_t y, int32_t alpha) {
    if (alpha <= 0 || !clip_visible(x, y, w, h)) return;
    const ClipWindow win = clip_window;
    const uint8_t* plane = blit_alpha_plane;
    for (int32_t r = win.row0; r < win.row1; ++r) {
        const ptrdiff_t row = source_index(w, r, 0);
        const uint16_t* srow = pixels + row;
        const uint8_t* arow = plane + row;
        const uint8_t* list = spans + row_offsets[r];
        if (alpha >= ALPHA_OPAQUE) {
            // The plane is read only in blend runs; solid runs are copied without looking at it.
            // For a triple 2, 3, 4 and columns 4 to 6, blend_part gets (4, 1) and solid_part gets
            // (5, 2).
            triples_walk(
                list, win.col0, win.col1,
                [&](int32_t c, int32_t n) {
                    uint16_t* d = screen_row(x, y, r, c);
                    // The plane byte is the weight itself. It is not tested for 0 or 32 as in
                    // alpha_rows, since the list has already split off the skipped and solid
                    // pixels.
                    for (int32_t i = 0; i < n; ++i) d[i] = blend(d[i], srow[c + i], arow[c + i]);
                },
                [&](int32_t c, int32_t n) { copy_run(screen_row(x, y, r, c), srow + c, n); });
        } else {
            const uint32_t a = static_cast<uint32_t>(alpha);
            triples_walk(
                list, win.col0, win.col1,
                [&](int32_t c, int32_t n) {
                    uint16_t* d = screen_row(x, y, r, c);
                    // Both weights combine by multiplication: alpha 16 with a byte of 24 gives 384
                    // >> 5 = 12. Solid runs have no byte to scale, so they blend at the layer's
                    // alpha alone.
                    for (int32_t i = 0; i < n; ++i) d[i] = blend(d[i], srow[c + i], (a * arow[c + i]) >> 5);
                },
                [&](int32_t c, int32_t n) { blend_run(screen_row(x, y, r, c), srow + c, n, a); });
        }
    }
}

}  // namespace handheld
